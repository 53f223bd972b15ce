#include "betacode/collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// -1, 0 or 1 as a is before, with or after b.
int Sign(int c) {
  return (c > 0) - (c < 0);
}

TEST(CollationTest, KeysCompareAsTheirWords) {
  // Random words of letters of both cases, diacritics, the apostrophe and zero bytes, many
  // alike but for what a word's running out decides: every pair's keys compare as the
  // words do, in either order.
  std::mt19937 random(7);
  const std::string_view alphabet("ABSJWabz')/=\0", 14);
  std::vector<std::string> words;
  for (int i = 0; i < 400; ++i) {
    std::string word;
    for (std::size_t n = random() % 7; n > 0; --n) word += alphabet[random() % alphabet.size()];
    words.push_back(word);
  }
  for (const auto& [compare, append] :
       {std::pair{&CompareGreek, &AppendGreekKey}, std::pair{&CompareLatin, &AppendLatinKey}}) {
    std::vector<std::string> keys(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) append(words[i], keys[i]);
    for (std::size_t i = 0; i < words.size(); ++i)
      for (std::size_t j = 0; j < words.size(); ++j)
        ASSERT_EQ(Sign(keys[i].compare(keys[j])), compare(words[i], words[j]))
            << testing::PrintToString(words[i]) << " / " << testing::PrintToString(words[j]);
  }
}

}  // namespace
}  // namespace kelidon::betacode
