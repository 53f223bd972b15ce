/*
 * Trims blanks from both ends, then adds up the leading digits, ignoring whatever follows them.
 */
#include "browse/offset_text.h"

#include <limits>

namespace kelidon::browse {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

OffsetText ReadOffsetText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return {};
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    const int d = text[digits] - '0';
    // Tested before multiplying, since signed overflow is undefined: after 922337203685477580 a 7
    // still fits, an 8 does not.
    if (value > (kMax - d) / 10) return {OffsetText::Kind::kNoNumber, 0};
    value = value * 10 + d;
  }
  // A sign is no digit, so "-5" ends here.
  if (digits == 0) return {OffsetText::Kind::kNoNumber, 0};
  return {OffsetText::Kind::kOffset, value};
}

}  // namespace kelidon::browse
