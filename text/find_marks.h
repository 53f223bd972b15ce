#pragma once
// The hits of a text window's find, marked in the lines it shows: for a line of raw Beta
// Code that begins at a file offset, the bytes each hit of the find covers there.
//
//   find AXAI (any) found at offset 1005; the line "KAI\\ A)XAIOI/" begins at 1000
//   →  [5, 10) "A)XAI"
//
// The matcher that found the hits tells where each one ends, with the find's own pattern,
// mode and alphabet; a hit on a capital is marked from its "*".

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "betacode/byte_range.h"

namespace kelidon::text {

class TextMatcher;

class FindMarks {
 public:
  FindMarks();  // marks nothing
  // latin: 1 for a Latin text (I/J and U/V alike); hits: file offsets of the hits' first
  // bytes, as the find reported them.
  FindMarks(std::string_view pattern, int mode, int latin, std::vector<std::int64_t> hits);
  ~FindMarks();
  FindMarks(FindMarks&&) noexcept;
  FindMarks& operator=(FindMarks&&) noexcept;

  bool empty() const { return hits_.empty(); }
  // The ranges of `text`, a line whose first byte lies at file offset `offset`, that hits
  // cover, in text order.
  std::vector<betacode::ByteRange> InLine(std::string_view text, std::int64_t offset) const;

 private:
  std::unique_ptr<TextMatcher> matcher_;
  std::vector<std::int64_t> hits_;  // sorted
};

}  // namespace kelidon::text
