#include "wordindex/form_tokenizer.h"

#include <gtest/gtest.h>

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
      // A capital mark within a word starts the next one.
      {text::IndexOrder::kGreek, "KAI*)AQHNA", {"KAI@0-3", "A)QHNA@3-10"}},
      {text::IndexOrder::kGreek, "* ) ?", {}},
      // Latin: letters only, in lower case; everything else separates.
      {text::IndexOrder::kLatin,
       "Gallia est omnis divisa",
       {"gallia@0-6", "est@7-10", "omnis@11-16", "divisa@17-23"}},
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

}  // namespace
}  // namespace kelidon::wordindex
