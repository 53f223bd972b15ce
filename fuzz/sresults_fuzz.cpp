// The dialog search's result set: its settings section and the data file beside it, read
// back line by line, with the lookups the "Search Results" dialog makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "search/sresults.h"

using namespace kelidon;

namespace {

constexpr std::string_view kSettings = "KELabc.INI";
constexpr std::string_view kSection = "TLGSearchResults";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::ProfileFiles files(fuzzing::ScratchDirectory());
  const std::string data_file = search::DataFileName(kSettings, kSection);
  const auto parts = fuzzing::SplitFiles(data, size, 2);
  fuzzing::WriteFiles({kSettings, data_file}, parts);
  search::Csresults set(files);
  set.set_listener(nullptr);
  const int hits = set.load_set(kSettings, kSection);
  for (int i = -1; i <= set.author_count(); ++i) (void)set.author_line(i);
  for (int i = -1; i <= set.work_count(); ++i) {
    const std::string line = set.work_line(i);
    search::SrWork work;
    if (search::ParseWorkLine(line, &work))
      (void)set.work_line_for(work.identifier + "," + std::to_string(work.number));
  }
  for (int i = -1; i <= hits && i < 64; ++i) {
    (void)set.hit_line(i);
    (void)set.current_hit_identifier();
    (void)set.current_hit_work();
    (void)set.current_hit_offset();
  }
  for (int n : {0, 1, hits / 2 + 1, hits, hits + 1})
    (void)set.work_hit_offsets(kSettings, kSection, n);
  // Every line of the data file through the three line parsers.
  if (parts.size() > 1) {
    std::string_view rest = parts[1];
    search::SrAuthor author;
    search::SrWork work;
    search::SrHit hit;
    for (int lines = 0; !rest.empty() && lines < 256; ++lines) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      (void)search::ParseAuthorLine(line, &author);
      (void)search::ParseWorkLine(line, &work);
      (void)search::ParseHitLine(line, &hit);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  return 0;
}
