// kelidon-cli's fields and numbers: names and lines read from a damaged file must reach the
// terminal as text, never as raw bytes or as a control byte that moves the cursor; numbers
// typed are taken whole or refused.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/cli.h"

namespace kelidon::cli {
namespace {

TEST(Field, KeepsTextAndWritesWhatIsNoTextAsHex) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"Homerus\tIlias\r\n", "Homerus Ilias  "},  // separators become blanks
      {"\xCE\xBC\xE1\xBF\x86\xCE\xBD\xCE\xB9\xCE\xBD",
       "\xCE\xBC\xE1\xBF\x86\xCE\xBD\xCE\xB9\xCE\xBD"},
      {"\xF0\x9D\x88\x80", "\xF0\x9D\x88\x80"},  // four bytes, kept whole
      {"A\xFF\xFF"
       "B",
       "A\\xFF\\xFFB"},  // bytes UTF-8 never holds
      {"\x80"
       "A",
       "\\x80A"},                           // a continuation with no lead
      {"\xC0\x80", "\\xC0\\x80"},           // an overlong zero
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xE1\xBF", "\\xE1\\xBF"},           // cut off at the field's end
      {std::string("a\0b", 3), "a\\x00b"},  // control bytes
      {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
      {"A\\ E)/", "A\\ E)/"},  // Beta Code's own backslash stays
      // Within runs of printable text, taken eight bytes at a time: its bounds kept, the
      // first byte beyond either bound written as hex wherever it stands.
      {" !~ ~~~~~~~~ !  ~", " !~ ~~~~~~~~ !  ~"},
      {"Homerus Ilias\x1B[2J and more", "Homerus Ilias\\x1B[2J and more"},
      {"abcdefgh\x7Fijklmnop", "abcdefgh\\x7Fijklmnop"},
      {"abcdefg\x1Fhijklmno", "abcdefg\\x1Fhijklmno"},
      {"abcdefg\x80hijklmno", "abcdefg\\x80hijklmno"},
      {"abcdefghij\xCE\xBC\xCE", "abcdefghij\xCE\xBC\\xCE"},  // a lead cut off
      // Greek of both blocks, and their sequences cut short or broken.
      {"\xE1\xBC\x80\xCE\xB1 \xE1\xBF\xB6", "\xE1\xBC\x80\xCE\xB1 \xE1\xBF\xB6"},
      {"\xE1\xBC\x80\xE1\xBC", "\xE1\xBC\x80\\xE1\\xBC"},
      {"\xE1\xBC"
       "A\xE1"
       "A\x80",
       "\\xE1\\xBCA\\xE1A\\x80"},
      {"\xCE\xCE\xB1", "\\xCE\xCE\xB1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.in), c.out) << c.in;
}

// Every number an option or argument takes: digits only, within its bounds, and no more
// digits than the largest has (so nothing overflows on the way).
TEST(WholeNumber, TakesDigitsWithinBoundsAndRefusesTheRest) {
  const struct {
    const char* text;
    std::int64_t least, most;
    std::int64_t value;  // -1: a usage error
  } cases[] = {
      {"5", 0, 999, 5},
      {"0", 0, 999, 0},
      {"999", 0, 999, 999},
      {"007", 0, 999, 7},
      {"1000", 0, 999, -1},
      {"0", 1, 9999, -1},
      {"", 0, 999, -1},
      {"-1", 0, 999, -1},
      {"+1", 0, 999, -1},
      {"1.5", 0, 999, -1},
      {" 1", 0, 999, -1},
      {"99999999999999999999", 0, 999, -1},
      {"999999999", 0, kLargestNumber, kLargestNumber},
  };
  for (const auto& c : cases) {
    if (c.value >= 0) {
      EXPECT_EQ(WholeNumber(c.text, "--n", c.least, c.most), c.value) << c.text;
      continue;
    }
    try {
      WholeNumber(c.text, "--n", c.least, c.most);
      ADD_FAILURE() << "'" << c.text << "' was taken";
    } catch (const UsageError& e) {
      EXPECT_EQ(e.message, "--n must be a number from " + std::to_string(c.least) + " to " +
                               std::to_string(c.most) + ", not '" + c.text + "'");
    }
  }
  EXPECT_EQ(NumberOption(std::nullopt, "--n", 1, 9), std::nullopt);
  EXPECT_EQ(NumberOption(std::string("3"), "--n", 1, 9), 3);
}

}  // namespace
}  // namespace kelidon::cli
