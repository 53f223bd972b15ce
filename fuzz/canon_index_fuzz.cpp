// A canon index file (list key + ".BIN"): its directory of sub-lists and the author and
// work items of each, named from a small author table as the canon window names them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "canon/canon_index.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

using namespace kelidon;

namespace {

// Two authors, so that items find a name or fall back to the number.
constexpr std::string_view kAuthors =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0012 g &1Homerus\n@work 1 Ilias\n@levels line\n1 MH=NIN\n"
    "@author TLG0059 g &1Plato\n@work 2 Apologia\n@levels line\n1 O(/TI\n";

const corpus::AuthorTable& Authors(config::UserProfile& profile) {
  static const std::unique_ptr<corpus::AuthorTable> table = [&] {
    writer::CorpusSource source;
    writer::CorpusWriter writer;
    if (!source.Parse(kAuthors, "authors.txt") || !source.Check() ||
        !writer.Write(source, fuzzing::ScratchDirectory()))
      std::abort();
    profile.SetCurrentCorpusKind(corpus::kTlg);
    return std::make_unique<corpus::AuthorTable>(profile, corpus::kTlg);
  }();
  return *table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static config::UserProfile profile = fuzzing::ScratchProfile();
  const corpus::AuthorTable& authors = Authors(profile);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile("CENT05.BIN", bytes);
  const canon::CanonIndex index(profile, "CENT05");
  (void)index.condition();
  std::vector<canon::ListEntry> entries;
  const int count = static_cast<int>(index.sub_lists().size());
  for (int i = -1; i <= count; ++i) {
    entries.clear();
    (void)index.ReadSubList(i, i % 2 ? &authors : nullptr, entries);
    for (const canon::ListEntry& entry : entries) (void)entry.Text();
  }
  // The same bytes through the static readers, whatever their length.
  std::int64_t d = 0;
  bool damaged = false;
  const auto sub_lists = canon::CanonIndex::ReadDirectory(bytes, d, &damaged);
  for (const canon::SubList& sub_list : sub_lists) {
    entries.clear();
    (void)canon::CanonIndex::ReadData(bytes, d + sub_list.data_offset, &authors, entries);
  }
  return 0;
}
