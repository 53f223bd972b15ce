#include "text/concordance_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelidon::wordindex {
namespace {

using namespace kelidon::text;  // the concordance reader the writer's files are read with

TEST(ConcordanceExport, LeftPartIsCutAtTheFirstBlankOfItsLastHundredCharacters) {
  const std::string a(50, 'a'), b(60, 'b'), c(39, 'c');
  struct Case {
    std::string left, exported;
  } cases[] = {
      // 150 characters whose only blank among the last 100 stands 40 from the end: the
      // 40 characters from the blank are kept, and the blank then goes as a leading one.
      {a + b + " " + c, c},
      {a + " " + b + " " + c, c},  // a blank before the last 100 does not count
      // Up to 100 characters, or no blank among the last 100: whole, but for leading
      // blanks and then one leading "@".
      {"   @" + b, b},
      {"@@x", "@x"},
      {std::string(101, 'x'), std::string(101, 'x')},
      {"  " + std::string(120, 'x'), std::string(120, 'x')},
      {"", ""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ExportedLeftPart(k.left), k.exported) << k.left.size();
  }
  ASSERT_EQ((a + b + " " + c).size(), 150u);
}

TEST(ConcordanceExport, RightPartStartsWithOneMarkAndKeepsAHundredCharacters) {
  const std::string long_text(150, 'r');
  struct Case {
    std::string right, exported;
  } cases[] = {
      {"arma virumque", "@arma virumque"},
      {"@arma", "@arma"},
      {"", ""},
      {long_text, "@" + long_text.substr(0, 99)},
  };
  for (const Case& k : cases) EXPECT_EQ(ExportedRightPart(k.right), k.exported) << k.right;
}

}  // namespace
}  // namespace kelidon::wordindex
