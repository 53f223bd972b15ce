#include "wordindex/form_tokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kelidon::wordindex {
namespace {

// A form with the bytes of the text it came from, counted from `from`: "A)XILH=OS@1-10".
std::string Placed(std::string_view form, std::size_t start, std::size_t end,
                   std::size_t from = 0) {
  return std::string(form) + "@" + std::to_string(start - from) + "-" + std::to_string(end - from);
}

// Each form of a text, placed.
std::vector<std::string> Forms(text::IndexOrder order, std::string_view text) {
  FormTokenizer tokenizer(order);
  std::vector<std::string> out;
  tokenizer.ForEachForm(text, [&](std::string_view form, std::size_t start, std::size_t end) {
    out.push_back(Placed(form, start, end));
  });
  return out;
}

// The same, read byte by byte.
std::vector<std::string> FormsByteByByte(text::IndexOrder order, std::string_view text) {
  FormTokenizer tokenizer(order);
  std::vector<std::string> out;
  tokenizer.ReadForms(text, 0, [&](std::string_view form, std::size_t start, std::size_t end) {
    out.push_back(Placed(form, start, end));
  });
  return out;
}

// Text of every kind of byte the reader tells apart, mostly letters as in a text, so that
// words grow long enough to cross the 64-byte steps of the run scan.
std::string RandomText(std::mt19937& random, std::size_t length) {
  static const std::string alphabet = "AEKNOSWaekqz)(/\\=+|'*?[]<>{}0123 ,.-\x80";
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += random() % 3 == 0 ? alphabet[random() % alphabet.size()] : "AEKNOSWaekz"[random() % 11];
  return text;
}

TEST(FormTokenizer, SplitsLinesIntoForms) {
  struct Case {
    text::IndexOrder order;
    std::string text;
    std::vector<std::string> forms;
  } cases[] = {
      // Diacritics stay in the word; a capital's diacritics move behind its letter and
      // its "*" counts to the word's bytes; elision keeps the apostrophe.
      {text::IndexOrder::kGreek,
       "*)AXILH=OS, MURI/' A)LGE'",
       {"A)XILH=OS@0-10", "MURI/'@12-18", "A)LGE'@19-25"}},
      {text::IndexOrder::kGreek, "mh=nin *)/ai+di", {"MH=NIN@0-6", "A)/I+DI@7-15"}},
      // A dot below is dropped inside a word; an apostrophe or diacritic before any letter
      // belongs to no word; punctuation, digits and ID bytes separate words.
      {text::IndexOrder::kGreek, "QE?OS 'A )B", {"QEOS@0-5", "A@7-8", "B@10-11"}},
      {text::IndexOrder::kGreek,
       "AB,CD.EF1GH\x80IJ",
       {"AB@0-2", "CD@3-5", "EF@6-8", "GH@9-11", "IJ@12-14"}},
      // A capital mark within a word goes on with it: an all-capitals word is one form.
      {text::IndexOrder::kGreek, "KAI*)AQHNA", {"KAIA)QHNA@0-10"}},
      {text::IndexOrder::kGreek,
       "*K*A*T*A*L*O*G*O*S *)IHSOU=S",
       {"KATALOGOS@0-18", "I)HSOU=S@19-28"}},
      {text::IndexOrder::kGreek, "* ) ?", {}},
      // Punctuation separates words without a blank.
      {text::IndexOrder::kGreek, "KAI,DE.TE;", {"KAI@0-3", "DE@4-6", "TE@7-9"}},
      // Latin: letters in lower case, the accents of the word dropped; everything else
      // separates.
      {text::IndexOrder::kLatin,
       "Gallia e/st omnis divi\\sa",
       {"gallia@0-6", "est@7-11", "omnis@12-17", "divisa@18-25"}},
      {text::IndexOrder::kLatin,
       "Arma*virum'que? cano",
       {"arma@0-4", "virum@5-10", "que@11-14", "cano@16-20"}},
      // The edition's brackets with their numbers stand inside a word without parting it,
      // and before or after it without belonging to it; a dash parts words.
      {text::IndexOrder::kLatin,
       "quae[que] <a>b{1c}1 d[2e]2f h--i",
       {"quaeque@0-8", "abc@11-17", "def@20-27", "h@28-29", "i@31-32"}},
      {text::IndexOrder::kGreek, "A)NQRW/[POU]S [*)A]NHR", {"A)NQRW/POUS@0-13", "A)NHR@15-22"}},
      // Only the digits right after a bracket are its number.
      {text::IndexOrder::kGreek,
       "AB[12CD 3EF KAI--A)NHR",
       {"ABCD@0-7", "EF@9-11", "KAI@12-15", "A)NHR@17-22"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Forms(c.order, c.text), c.forms) << c.text;
}

TEST(FormTokenizer, CutsLongWordsToTheLongestForm) {
  // A word longer than a form holds is cut, its bytes still counted to the end; so are
  // diacritics written before a capital.
  const std::string letters(kMaxFormLength + 50, 'A');
  const std::vector<std::string> forms = Forms(text::IndexOrder::kGreek, letters + "/ B");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0],
            std::string(kMaxFormLength, 'A') + "@0-" + std::to_string(letters.size() + 1));
  EXPECT_EQ(forms[1],
            "B@" + std::to_string(letters.size() + 2) + "-" + std::to_string(letters.size() + 3));

  const std::string marks(kMaxFormLength + 10, ')');
  const std::vector<std::string> capital = Forms(text::IndexOrder::kGreek, "*" + marks + "AB");
  ASSERT_EQ(capital.size(), 1u);
  EXPECT_EQ(capital[0],
            "A" + std::string(kMaxFormLength - 1, ')') + "@0-" + std::to_string(marks.size() + 3));
}

TEST(FormTokenizer, PlainRunsGiveTheFormsOfReadingByteByByte) {
  // Random lines, long and short: the forms and their places must be the same as those
  // read byte by byte.
  std::mt19937 random(7);
  for (const text::IndexOrder order : {text::IndexOrder::kGreek, text::IndexOrder::kLatin}) {
    for (int round = 0; round < 3000; ++round) {
      const std::string line = RandomText(random, random() % (round % 10 == 0 ? 600 : 140));
      ASSERT_EQ(Forms(order, line), FormsByteByByte(order, line)) << line;
    }
  }
  // Words longer than a form, and a bracket's number that joins two runs.
  for (const std::string& line :
       std::vector<std::string>{std::string(300, 'A') + "/ B", "A]1B]2C D", std::string(130, 'e'),
                                "AB[12 3CD]45E *)A", "[*)A]NHR"})
    for (const text::IndexOrder order : {text::IndexOrder::kGreek, text::IndexOrder::kLatin})
      EXPECT_EQ(Forms(order, line), FormsByteByByte(order, line)) << line;
}

TEST(FormTokenizer, LinesOfAMarkedTextGiveTheFormsOfEachLineAlone) {
  // A block is marked once and its lines cut from the marks: a line must give the forms it
  // gives on its own, words running up to its ends or beyond them not joined to it, and a
  // bracket's number not taken from past its end.
  std::mt19937 random(11);
  for (const text::IndexOrder order : {text::IndexOrder::kGreek, text::IndexOrder::kLatin}) {
    FormTokenizer marked(order);
    for (int round = 0; round < 400; ++round) {
      const std::string text = RandomText(random, random() % 700);
      marked.Mark(text);
      for (int line = 0; line < 20; ++line) {
        const std::size_t from = text.empty() ? 0 : random() % text.size();
        const std::size_t to = from + random() % (text.size() - from + 1);
        std::vector<std::string> cut;
        marked.ForEachFormIn(from, to, [&](std::string_view form, std::size_t s, std::size_t e) {
          cut.push_back(Placed(form, s, e, from));
        });
        ASSERT_EQ(cut, Forms(order, std::string_view(text).substr(from, to - from)))
            << text << " [" << from << ", " << to << ")";
      }
    }
  }
}

// Where a form of LineForms begins: its line and its place there.
struct LinePlace {
  std::size_t line = 0, at = 0;
};

// The forms of lines through LineForms, each placed "FORM@LINE.AT"; `breaks[i]` says that
// line i is no neighbour of the line before it. The lines stand in one marked text, parted
// by an ID byte, or are marked one by one.
std::vector<std::string> LineFormsOf(text::IndexOrder order, const std::vector<std::string>& lines,
                                     const std::vector<bool>& breaks, bool one_text) {
  LineForms<LinePlace> forms(order);
  std::string text;
  std::vector<std::size_t> starts;
  for (const std::string& line : lines) {
    starts.push_back(text.size() + 1);
    text += '\x80' + line;
  }
  if (one_text) forms.Mark(text);
  std::vector<std::string> out;
  const auto joined = [&](std::string_view form, const LinePlace& place, std::size_t) {
    out.push_back(std::string(form) + "@" + std::to_string(place.line) + "." +
                  std::to_string(place.at));
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t from = one_text ? starts[i] : 0;
    const auto place = [&](std::size_t start) { return LinePlace{i, start - from}; };
    if (breaks[i]) forms.Break(joined);
    if (!one_text) forms.Mark(lines[i]);
    forms.Line(
        from, from + lines[i].size(), place,
        [&](std::string_view form, std::size_t start, std::size_t) {
          joined(form, place(start), 0);
        },
        joined);
  }
  forms.Break(joined);
  return out;
}

// The same forms from the lines written out as one text in which a hyphen that ends a line
// after a word with a letter is taken out together with the line's end: the word goes on
// in the next line, unless that line is no neighbour, or begins with a digit, which no
// bracket's number carries over a line's end. Lines of no byte are not there at all.
std::vector<std::string> JoinedTextFormsOf(text::IndexOrder order,
                                           const std::vector<std::string>& lines,
                                           const std::vector<bool>& breaks) {
  const bool latin = order == text::IndexOrder::kLatin;
  std::string text;
  std::vector<LinePlace> places;  // of each byte of the text
  bool joining = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (breaks[i]) joining = false;
    if (line.empty()) continue;
    if (!joining || text::IsWordDigit(line[0])) {
      text += ' ';
      places.push_back({i, 0});
    }
    for (std::size_t at = 0; at < line.size(); ++at) {
      text += line[at];
      places.push_back({i, at});
    }
    joining = false;
    if (text.back() == '-') {
      const std::size_t start = text::WordStartBefore(text, text.size() - 1, latin);
      bool letter = false;
      text::WordEnd(text, start, latin, &letter);
      if (letter) {
        text.pop_back();
        places.pop_back();
        joining = true;
      }
    }
  }
  std::vector<std::string> out;
  FormTokenizer tokenizer(order);
  tokenizer.ReadForms(text, 0, [&](std::string_view form, std::size_t start, std::size_t) {
    out.push_back(std::string(form) + "@" + std::to_string(places[start].line) + "." +
                  std::to_string(places[start].at));
  });
  return out;
}

TEST(LineForms, AHyphenatedWordGoesOnInTheNextLineAsInOneText) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> forms;
  } cases[] = {
      {{"KAI A)NQRW-", "PWN E)/XEI"}, {"KAI@0.0", "A)NQRWPWN@0.4", "E)/XEI@1.4"}},
      // Through a line of the word's middle alone, and one of a hyphen alone.
      {{"A)N-", "QRW/-", "-", "POS KAI"}, {"A)NQRW/POS@0.0", "KAI@3.4"}},
      // A hyphen after a blank, or after marks alone, joins nothing; nor does one that a
      // blank follows; a next line that begins with a blank ends the word.
      {{"KAI -", "DE [1-", "TE- ", "GE-", " MEN"},
       {"KAI@0.0", "DE@1.0", "TE@2.0", "GE@3.0", "MEN@4.1"}},
      // A capital with its breathing, and brackets, across the line's end.
      {{"*)AXI-", "[LLEU/S]"}, {"A)XILLEU/S@0.0"}},
  };
  for (const Case& c : cases) {
    const std::vector<bool> breaks(c.lines.size(), false);
    for (const bool one_text : {true, false})
      EXPECT_EQ(LineFormsOf(text::IndexOrder::kGreek, c.lines, breaks, one_text), c.forms)
          << c.lines[0] << (one_text ? " (one text)" : " (line by line)");
  }
  // A line that is no neighbour of the one before takes no word from it.
  EXPECT_EQ(LineFormsOf(text::IndexOrder::kGreek, {"TELOS-", "ARXH"}, {false, true}, true),
            (std::vector<std::string>{"TELOS@0.0", "ARXH@1.0"}));
}

TEST(LineForms, RandomLinesGiveTheFormsOfTheTextTheirHyphensJoin) {
  std::mt19937 random(5);
  for (const text::IndexOrder order : {text::IndexOrder::kGreek, text::IndexOrder::kLatin}) {
    for (int round = 0; round < 2000; ++round) {
      std::vector<std::string> lines(1 + random() % 8);
      std::vector<bool> breaks;
      for (std::string& line : lines) {
        line = RandomText(random, random() % 12);
        line.erase(std::remove(line.begin(), line.end(), '\x80'), line.end());
        if (random() % 2 == 0) line += '-';
        breaks.push_back(random() % 6 == 0);
      }
      const std::vector<std::string> want = JoinedTextFormsOf(order, lines, breaks);
      std::string shown;
      for (const std::string& line : lines) shown += "|" + line;
      for (const bool one_text : {true, false})
        ASSERT_EQ(LineFormsOf(order, lines, breaks, one_text), want) << shown;
    }
  }
}

}  // namespace
}  // namespace kelidon::wordindex
