/*
 * Checks how typed text is sorted into an offset, blank input or text without a number, the last
 * two with offset 0.
 */
#include "browse/offset_text.h"

#include <gtest/gtest.h>

namespace kelidon::browse {
namespace {

TEST(OffsetText, TheLeadingNumberBetweenBlanksIsTheOffset) {
  using Kind = OffsetText::Kind;
  // INT64_MAX is still read, while one more is refused and neither wrapped nor clamped. A minus
  // sign does not start a number, so "-5" has none.
  struct Case {
    const char* text;
    Kind kind;
    std::int64_t offset;
  } cases[] = {
      {"  12ab ", Kind::kOffset, 12},
      {"8192", Kind::kOffset, 8192},
      {"\t0", Kind::kOffset, 0},
      {"9223372036854775807", Kind::kOffset, INT64_MAX},
      {"", Kind::kEmpty, 0},
      {"   ", Kind::kEmpty, 0},  // only blanks: the dialog cancels
      {"ab12", Kind::kNoNumber, 0},
      {"-5", Kind::kNoNumber, 0},
      {"9223372036854775808", Kind::kNoNumber, 0},  // beyond any file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const OffsetText read = ReadOffsetText(c.text);
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.offset, c.offset);
  }
}

}  // namespace
}  // namespace kelidon::browse
