/*
 * Checks how a stored author name with markup codes becomes the name shown, for marked, plain,
 * empty and overlong input.
 */
#include "corpus/display_name.h"

#include <gtest/gtest.h>

#include <string>

namespace kelidon::corpus {
namespace {

TEST(AuthorDisplayName, MovesTheProperNameToTheFront) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"Aaa Bbb &1Ccc&", "Ccc, Aaa Bbb "},
      {"&1Homerus&", "Homerus"},
      {"Homerus", "Homerus"},
      {"Anonymi [2Epici]2", "Anonymi <Epici>"},
      {"Lyr+ica [3x]4", "Lyrica [x]"},
      {"Aaa [&1Bbb&]", "[Bbb], Aaa "},
      {"Aaa &1Bbb&3 Ccc$ Ddd", "Bbb Ccc, Aaa "},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AuthorDisplayName(c.stored), c.shown) << c.stored;
  // One character over the limit comes back unconverted: its plus signs stay, though the one in
  // "Lyr+ica" is dropped.
  const std::string long_name(kMaxConvertedName + 1, '+');
  EXPECT_EQ(AuthorDisplayName(long_name), long_name);
}

}  // namespace
}  // namespace kelidon::corpus
