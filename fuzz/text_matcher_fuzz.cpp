// The matcher's pattern compiler, and the compiled pattern run over a short text: scanned
// into the hit lists, into a sink, and asked where a match ends.
//
// Input: one byte of options (bits 0-1 the search mode, bit 2 Latin, bit 3 a second
// block), the pattern up to the first line feed, then the text, cut into 8192-byte blocks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "corpus/paged_file.h"
#include "text/hit_sink.h"
#include "text/text_matcher.h"

using namespace kelidon;

namespace {

class CountingSink : public text::HitSink {
 public:
  void Take(std::int64_t) override { ++hits_; }

 private:
  std::size_t hits_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] & 3;
  const int latin = data[0] >> 2 & 1;
  const bool two_blocks = data[0] >> 3 & 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t line_feed = input.find('\n');
  const std::string_view pattern = input.substr(0, line_feed);
  const std::string_view text =
      line_feed == std::string_view::npos ? std::string_view() : input.substr(line_feed + 1);
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                             text.size());
  const std::size_t first = std::min(bytes.size(), corpus::kBlockSize);

  text::TextMatcher sunk(latin);
  (void)sunk.Compile(pattern, mode);
  for (int t = 0; t < sunk.TermCount(); ++t) {
    (void)sunk.TermText(t);
    for (int row = 0; row < text::TextMatcher::kRows; row += 7)
      (void)sunk.ActionAt(t, row, static_cast<unsigned char>(pattern.empty() ? 'A' : pattern[0]));
  }
  if (sunk.Status() != 0) return 0;
  for (std::size_t start = 0; start < text.size() && start < 64; ++start)
    (void)sunk.MatchEnd(text, start);
  CountingSink sink;
  sunk.Scan(bytes.first(first), 0, sink);
  if (two_blocks)
    sunk.Scan(bytes.subspan(first), static_cast<std::int64_t>(corpus::kBlockSize), sink);
  sunk.Finish(sink);
  return 0;
}
