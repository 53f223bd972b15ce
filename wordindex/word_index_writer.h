#pragma once
// Writes the five files of a word index from counted forms (see word_index.h for the
// layout). Each bucket starts a new word-list block; a block holds whole entries and is
// filled up with zeros; the last entry of the index carries the end byte 0x01:
//
//   block of bucket "A " (28):  81 0C "A)NH/R" 83 62 "A)NHR" 00 00 ... 00
//   the index's last block:      ... 85 "W)=" 01 00 ... 00
//
// Counts records: 00, the work list's length (LL, or 80|hi lo from 128 on), the work
// entries with the steps between pair numbers:
//   step 1..31 count 1..3:   one byte  step << 2 | count                 05
//   count 4..127:            head with count bits 0, then the count       04 2A
//   count 128..65535:        head, 00, count high, count low              04 00 01 2C
//   step 32..8191:           two head bytes 80 | (step >> 8) << 2 | c, step & FF
// A step beyond 8191 is bridged by entries of step 8191 and count 0.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/index_order.h"
#include "wordindex/word_counts.h"

namespace kelidon::wordindex {

struct WordIndexFiles {
  std::string word_list;
  std::string bucket_table;
  std::string count_index;
  std::string counts;
  std::string author_work_list;
};

class WordIndexWriter {
 public:
  static constexpr std::size_t kMaxWorkListLength = 0x7FFF;
  static constexpr int kMaxBlocksPerBucket = 255;
  static constexpr std::int64_t kMaxCount = 0xFFFF;
  static constexpr std::int64_t kMaxStep = 8191;
  // The bucket table reaches bucket 729 ("zz") whatever the order.
  static constexpr std::size_t kBucketTableSize = text::kLastLatinBucket + 1;
  static constexpr std::string_view kPartSuffix = ".part";

  explicit WordIndexWriter(text::IndexOrder order) : order_(order) {}

  // Keep only the first `limit` forms in index order (a sample index); 0 keeps all.
  void set_form_limit(std::size_t limit) { form_limit_ = limit; }

  // The five files in memory; false with a reason in error().
  bool Build(const WordCounts& counts, WordIndexFiles& files);
  // Builds and writes PREFIX + "WLIST.INX" and the others into the directory, each
  // first as its name + kPartSuffix; nothing is replaced unless all five were written.
  bool Write(const WordCounts& counts, const std::filesystem::path& directory,
             std::string_view prefix);

  std::size_t forms_written() const { return forms_written_; }
  std::int64_t occurrences_written() const { return occurrences_written_; }
  const std::string& error() const { return error_; }

  // The bytes of one work entry (a bridged step gives several entries).
  static void AppendWorkEntry(std::int64_t step, std::int64_t count, std::string& out);
  // A frequency as 7-bit groups with bit 7 set, most significant first.
  static void AppendFrequency(std::int64_t value, std::string& out);

 private:
  text::IndexOrder order_;
  std::size_t form_limit_ = 0;
  std::size_t forms_written_ = 0;
  std::int64_t occurrences_written_ = 0;
  std::string error_;
};

}  // namespace kelidon::wordindex
