// The matcher's pattern compiler, and the compiled pattern run over a text, block by block,
// into a sink and asked where a match ends; its hits are held to the plain reference
// (tests/support/plain_matcher.h): a text on which the two differ is a finding.
//
// Input: one byte of options (bits 0-1 the search mode, bit 2 Latin), the pattern up to the
// first line feed, then the text, cut into 8192-byte blocks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "corpus/paged_file.h"
#include "support/plain_matcher.h"
#include "text/hit_sink.h"
#include "text/text_matcher.h"

using namespace kelidon;

namespace {

class CollectingSink : public text::HitSink {
 public:
  void Take(std::int64_t offset) override { hits.push_back(offset); }
  std::vector<std::int64_t> hits;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] & 3;
  const int latin = data[0] >> 2 & 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t line_feed = input.find('\n');
  const std::string_view pattern = input.substr(0, line_feed);
  const std::string_view text =
      line_feed == std::string_view::npos ? std::string_view() : input.substr(line_feed + 1);
  const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                             text.size());

  text::TextMatcher matcher(latin);
  (void)matcher.Compile(pattern, mode);
  for (int t = 0; t < matcher.TermCount(); ++t) {
    (void)matcher.TermText(t);
    for (int row = 0; row < text::TextMatcher::kRows; row += 7)
      (void)matcher.ActionAt(t, row,
                             static_cast<unsigned char>(pattern.empty() ? 'A' : pattern[0]));
  }
  if (matcher.Status() != 0) return 0;
  for (std::size_t start = 0; start < text.size() && start < 64; ++start)
    (void)matcher.MatchEnd(text, start);
  CollectingSink sink;
  for (std::size_t b = 0; b < bytes.size(); b += corpus::kBlockSize)
    matcher.Scan(bytes.subspan(b, std::min(corpus::kBlockSize, bytes.size() - b)),
                 static_cast<std::int64_t>(b), sink);
  matcher.Finish(sink);

  // A pattern that names a hyphen reads a line-end hyphen otherwise than the plain reading,
  // and one that names ID bytes matches a line's start: they are left out of the comparison.
  if (pattern.find('-') != std::string_view::npos ||
      std::any_of(pattern.begin(), pattern.end(), [](char c) { return (c & 0x80) != 0; }))
    return 0;
  const std::vector<std::int64_t> plain = testing::PlainMatcher::Find(pattern, mode, bytes, latin);
  if (sink.hits != plain) {
    std::fprintf(stderr, "the matcher found %zu hits, the plain reading %zu\n", sink.hits.size(),
                 plain.size());
    std::abort();
  }
  return 0;
}
