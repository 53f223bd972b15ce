#pragma once
// A run of bytes [begin, end) in a text: a hit in a line of Beta Code, or the display
// text that draws it.

#include <cstddef>

namespace kelidon::betacode {

struct ByteRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const ByteRange&) const = default;
};

}  // namespace kelidon::betacode
