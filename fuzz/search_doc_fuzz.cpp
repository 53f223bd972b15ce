// The search document's file (.SCH): the framework archive, the result authors with their
// works and hits, and the fields of the last run. A document that loads is saved and loaded
// again: what it saves must load, and load to the same document.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "search/archive.h"
#include "search/search_doc.h"

using namespace kelidon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  search::Csearch_doc doc(nullptr, nullptr, 0);
  if (doc.LoadBytes(std::span<const std::uint8_t>(data, size)) != search::kArchiveOk) return 0;
  (void)doc.TotalHits();
  (void)doc.LatinFlag();
  (void)doc.SameAuthors();
  (void)doc.elapsed_text();
  const std::vector<std::uint8_t> saved = doc.SaveBytes();
  search::Csearch_doc again(nullptr, nullptr, 0);
  if (again.LoadBytes(saved) != search::kArchiveOk || again.SaveBytes() != saved ||
      again.TotalHits() != doc.TotalHits()) {
    std::fprintf(stderr, "a loaded search document does not load back as saved\n");
    std::abort();
  }
  doc.set_spec("LO/GOS", 1);
  (void)doc.discard_results();
  (void)doc.SaveBytes();
  return 0;
}
