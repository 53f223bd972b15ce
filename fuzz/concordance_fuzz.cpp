// An author's concordance file (stem + ".MSO"): the header and block index, positioning at
// an offset, paging forward and back through the entries, and the word lookup.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"
#include "text/concordance_file.h"

using namespace kelidon;

namespace {

constexpr int kMaxSteps = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::UserProfile profile = fuzzing::ScratchProfile();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile("LAT0448.MSO", bytes);
  text::ConcordanceFile file(profile, "LAT0448", corpus::kPhi5);
  if (file.Open() != text::kConcordanceUsable) return 0;
  // Offsets: the start, the middle, the end and a word taken from the input's last bytes.
  const std::int64_t offsets[] = {0, file.first_node(), file.size() / 2, file.size() - 4,
                                  file.size() + 100};
  text::ConcordanceCursor cursor;
  for (std::int64_t offset : offsets) {
    if (file.PositionAt(offset, cursor) != 0) continue;
    for (int i = 0; i < kMaxSteps && file.Next(cursor) == 0; ++i) {
    }
    (void)file.Back(cursor, kMaxSteps / 2);
    (void)file.EntryOfNode(cursor, cursor.count);
    (void)file.EntryOfNode(cursor, 1);
    (void)file.WordOfNode(cursor.node);
    (void)file.WordOfNode(cursor.next_node);
  }
  const std::int32_t key =
      size >= 4 ? static_cast<std::int32_t>(data[size - 1] | data[size - 2] << 8) : 1;
  for (std::int32_t k : {file.first_word(), file.last_word(), key, file.last_word() + 1}) {
    if (file.FindKey(k, cursor) != 0) continue;
    for (int i = 0; i < kMaxSteps && file.Next(cursor) == 0; ++i) {
    }
    (void)file.Back(cursor, 1);
  }
  (void)text::ConcordanceFile::StepEntry(static_cast<std::int64_t>(size));
  return 0;
}
