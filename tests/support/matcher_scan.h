#pragma once
// A text searched as every search runs it: block by block through the matcher into a sink,
// the text ended after its last block.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "corpus/paged_file.h"
#include "text/hit_sink.h"
#include "text/text_matcher.h"

namespace kelidon::testing {

// The hits of `pattern` in `mode` in `bytes` (8192-byte blocks); `status`, when given, gets
// the pattern's compile status.
inline std::vector<std::int64_t> ScanText(std::string_view pattern, int mode,
                                          std::span<const unsigned char> bytes, int latin,
                                          int* status = nullptr) {
  struct Collect : text::HitSink {
    void Take(std::int64_t offset) override { hits.push_back(offset); }
    std::vector<std::int64_t> hits;
  } sink;
  text::TextMatcher matcher(latin);
  const int compiled = matcher.Compile(pattern, mode);
  if (status) *status = compiled;
  for (std::size_t b = 0; b < bytes.size(); b += corpus::kBlockSize)
    matcher.Scan(bytes.subspan(b, std::min(corpus::kBlockSize, bytes.size() - b)),
                 static_cast<std::int64_t>(b), sink);
  matcher.Finish(sink);
  return sink.hits;
}

}  // namespace kelidon::testing
