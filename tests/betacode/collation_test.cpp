#include "betacode/collation.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kelidon::betacode {
namespace {

using namespace std::literals;

struct OrderCase {
  std::string_view a;
  std::string_view b;
  int greek;
  int latin;
};

TEST(CollationTest, ComparesByRankPassingOverOtherCharacters) {
  const OrderCase cases[] = {
      {"S", "J", 0, 1},
      {"A)", "A", 1, 1},
      {"A", "A)", -1, -1},
      {"a", "B", -1, -1},
      {"", "", 0, 0},
      {"", "A", -1, -1},
      {"A", "", 1, 1},
      {"'A", "A", -1, 0},
      {"G", "D", -1, 1},
      {"C", "O", -1, -1},
      {"J", "T", -1, -1},
      {"W", "Y", 1, -1},
      {"A)/NQR", "A(NQR", 0, 0},
      {"caesar", "CAESAR", -1, 0},
      // A word ends at a zero byte, as stored words do.
      {"AB\0C"sv, "AB", 0, 0},
      {"AB\0"sv, "AB)", -1, -1},
      {"AB)\0D"sv, "AB)", 0, 0},
      {"AB", "AB\0\0"sv, 0, 0},
  };
  for (const OrderCase& c : cases) {
    EXPECT_EQ(CompareGreek(c.a, c.b), c.greek) << c.a << " / " << c.b;
    EXPECT_EQ(CompareLatin(c.a, c.b), c.latin) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace kelidon::betacode
