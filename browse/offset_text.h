#pragma once
// What the "Go to Offset" dialog makes of its edit: blanks around the text are dropped and
// the leading decimal number is the offset.
//
//   "  12ab "  →  offset 12        "   "  →  empty (the dialog cancels)
//   "ab12"     →  no number        "99999999999999999999"  →  no number (too large)

#include <cstdint>
#include <string_view>

namespace kelidon::browse {

struct OffsetText {
  enum class Kind { kEmpty, kOffset, kNoNumber };
  Kind kind = Kind::kEmpty;
  std::int64_t offset = 0;
};

OffsetText ReadOffsetText(std::string_view text);

}  // namespace kelidon::browse
