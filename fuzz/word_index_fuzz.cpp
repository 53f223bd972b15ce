// A word index's five files (word list, bucket table, count index, counts, author-work
// list), read both ways: by WordIndex, which the concordance and the index builder use,
// and by the TLG Word Index window's reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"
#include "wordindex/tlg_index_reader.h"
#include "wordindex/word_index.h"

using namespace kelidon;

namespace {

constexpr int kMaxWorksRead = 64;
const std::string_view kKeys[] = {"A)NHR", "A", "LO/GOS", "AE", "ZZ", "W)=", ""};

// The works read one at a time and many at once agree.
void ReadWorks(wordindex::WordIndex& index, std::int64_t position) {
  std::int64_t start = -1, end = -1;
  index.occurrence_range(position, start, end);
  if (start < 0) return;
  std::vector<wordindex::FormWork> one_by_one, at_once;
  std::int64_t cursor = start, count = 0, author = 0, work = 0;
  for (int n = 0; n < kMaxWorksRead; ++n) {
    if (index.next_work(start, end, cursor, count, author, work) != 0) break;
    one_by_one.push_back({count, author, work});
  }
  const std::int64_t one_by_one_cursor = cursor;
  cursor = start;
  index.next_works(start, end, cursor, kMaxWorksRead, at_once);
  if (at_once != one_by_one || cursor != one_by_one_cursor) std::abort();
}

void UseWordIndex(const config::UserProfile& profile, fuzzing::Choice& choice) {
  wordindex::WordIndex index(profile, corpus::kTlgIndex);
  const int blocks = index.block_count();
  (void)index.bucket_blocks(static_cast<int>(choice.Take(800)));
  (void)index.bucket_start(static_cast<int>(choice.Take(800)));
  std::int64_t position = -1, frequency = 0;
  if (index.position_at_block(choice.Take(static_cast<unsigned>(blocks) + 2), choice.Take(2)) ==
      0) {
    for (int k : {-1, 1, 3, -2}) {
      (void)index.step(k, position, frequency);
      ReadWorks(index, position);
    }
  }
  for (std::string_view key : kKeys) {
    if (index.find(key) != 0) continue;
    position = index.current_position();
    if (const auto entries = index.form_entries(position)) {
      std::vector<wordindex::FormWork> works;
      bool more = false;
      (void)index.form_works(*entries, kMaxWorksRead, works, more);
    }
    (void)index.step(-1, position, frequency);
    ReadWorks(index, position);
    (void)index.step(static_cast<int>(choice.Take(9)) - 4, position, frequency);
  }
}

void UseTlgReader(const config::UserProfile& profile, fuzzing::Choice& choice) {
  wordindex::TlgIndexReader reader(profile);
  if (reader.Open() != 0) return;
  for (std::string_view key : kKeys) {
    (void)wordindex::TlgIndexReader::BucketOfKey(key);
    (void)wordindex::FormSearchPattern(key);
    if (reader.Find(key) != 0 || !reader.has_current()) continue;
    const auto rows = reader.Fill(static_cast<int>(choice.Take(12)) + 1);
    for (const auto& word : rows) {
      (void)reader.Previous(word);
      (void)reader.Next(word);
      (void)reader.Works(word, choice.Take(3), kMaxWorksRead);
      (void)wordindex::FormSearchPattern(word.form, wordindex::FormEnd::kWordEnd);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::UserProfile profile = fuzzing::ScratchProfile();
  // The first byte chooses among the lookups' variants; the files follow it.
  fuzzing::Choice choice{data, size > 0 ? 1u : 0u};
  const auto parts = fuzzing::SplitFiles(data + (size > 0), size - (size > 0), 5);
  fuzzing::WriteFiles(
      {"TLGWLIST.INX", "TLGWLINX.INX", "TLGWCINX.INX", "TLGWCNTS.INX", "TLGAWLST.INX"}, parts);
  // Further choices come from the word list's own bytes, so that they vary with it.
  fuzzing::Choice more =
      parts.empty() ? choice
                    : fuzzing::Choice{reinterpret_cast<const std::uint8_t*>(parts[0].data()),
                                      parts[0].size()};
  const unsigned first = choice.Take(256);
  more.Take(first % 7);
  UseWordIndex(profile, more);
  UseTlgReader(profile, more);
  return 0;
}
