#include "wordindex/form_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelidon::wordindex {
namespace {

// Each form with the bytes of the text it came from: "A)XILH=OS@1-10".
std::vector<std::string> Forms(IndexOrder order, std::string_view text) {
  FormTokenizer tokenizer(order);
  std::vector<std::string> out;
  tokenizer.ForEachForm(text, [&](std::string_view form, std::size_t start, std::size_t end) {
    out.push_back(std::string(form) + "@" + std::to_string(start) + "-" + std::to_string(end));
  });
  return out;
}

TEST(FormTokenizer, SplitsLinesIntoForms) {
  struct Case {
    IndexOrder order;
    std::string text;
    std::vector<std::string> forms;
  } cases[] = {
      // Diacritics stay in the word; a capital's diacritics move behind its letter and
      // its "*" counts to the word's bytes; elision keeps the apostrophe.
      {IndexOrder::kGreek,
       "*)AXILH=OS, MURI/' A)LGE'",
       {"A)XILH=OS@0-10", "MURI/'@12-18", "A)LGE'@19-25"}},
      {IndexOrder::kGreek, "mh=nin *)/ai+di", {"MH=NIN@0-6", "A)/I+DI@7-15"}},
      // A dot below is dropped inside a word; an apostrophe or diacritic before any letter
      // belongs to no word; punctuation, digits and ID bytes separate words.
      {IndexOrder::kGreek, "QE?OS 'A )B", {"QEOS@0-5", "A@7-8", "B@10-11"}},
      {IndexOrder::kGreek,
       "AB,CD.EF1GH\x80IJ",
       {"AB@0-2", "CD@3-5", "EF@6-8", "GH@9-11", "IJ@12-14"}},
      // A capital mark within a word starts the next one.
      {IndexOrder::kGreek, "KAI*)AQHNA", {"KAI@0-3", "A)QHNA@3-10"}},
      {IndexOrder::kGreek, "* ) ?", {}},
      // Latin: letters only, in lower case; everything else separates.
      {IndexOrder::kLatin,
       "Gallia est omnis divisa",
       {"gallia@0-6", "est@7-10", "omnis@11-16", "divisa@17-23"}},
      {IndexOrder::kLatin,
       "Arma*virum'que? cano",
       {"arma@0-4", "virum@5-10", "que@11-14", "cano@16-20"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Forms(c.order, c.text), c.forms) << c.text;
}

TEST(FormTokenizer, CutsLongWordsToTheLongestForm) {
  // A word longer than a form holds is cut, its bytes still counted to the end; so are
  // diacritics written before a capital.
  const std::string letters(kMaxFormLength + 50, 'A');
  const std::vector<std::string> forms = Forms(IndexOrder::kGreek, letters + "/ B");
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_EQ(forms[0],
            std::string(kMaxFormLength, 'A') + "@0-" + std::to_string(letters.size() + 1));
  EXPECT_EQ(forms[1],
            "B@" + std::to_string(letters.size() + 2) + "-" + std::to_string(letters.size() + 3));

  const std::string marks(kMaxFormLength + 10, ')');
  const std::vector<std::string> capital = Forms(IndexOrder::kGreek, "*" + marks + "AB");
  ASSERT_EQ(capital.size(), 1u);
  EXPECT_EQ(capital[0],
            "A" + std::string(kMaxFormLength - 1, ')') + "@0-" + std::to_string(marks.size() + 3));
}

}  // namespace
}  // namespace kelidon::wordindex
