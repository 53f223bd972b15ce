// A field of kelidon-cli's output: names and lines read from a damaged file must reach the
// terminal as text, never as raw bytes or as a control byte that moves the cursor.

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) EXPECT_EQ(Field(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kelidon::cli
