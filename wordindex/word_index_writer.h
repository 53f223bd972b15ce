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
// A step beyond 8191 is bridged by entries of step 8191 and count 0; a count beyond 65535
// goes on in entries of step 0, of the same pair (70000: 04 00 FF FF  00 00 11 71).
//
// A record's work list holds at most 16382 bytes, which every reader reads whole (see
// kLongestWorkListRead). A form whose work list is longer is written as several entries of
// the form, one after another, each with a record of its own that holds the next of the
// form's works (its running sum starting again from 0) and, as its frequency, their
// occurrences. A form in 16383 works, once in each:
//
//   word list:  FF FE "A)LL'"  81 "A)LL'"                         (16382, then 1)
//   counts:     00 BF FE  05 05 ... 05                            (16382 entries of 1 byte)
//               00 0B  FC FF 00 00 00  FC FF 00 00 00  05         (pair 16383: 8191 + 8191 + 1)
//
// A reader takes the entries of one form together (WordIndex::form_entries).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/index_order.h"
#include "wordindex/word_counts.h"
#include "wordindex/word_index_format.h"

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
  static constexpr std::size_t kMaxWorkListLength = kLongestWorkListRead;
  // What a record's length field holds (15 bits).
  static constexpr std::size_t kLengthFieldLimit = 0x7FFF;
  static constexpr int kMaxBlocksPerBucket = 255;
  static constexpr std::int64_t kMaxCount = 0xFFFF;
  static constexpr std::int64_t kMaxStep = 8191;
  // The bucket table reaches bucket 729 ("zz") whatever the order.
  static constexpr std::size_t kBucketTableSize = text::kLastLatinBucket + 1;
  static constexpr std::string_view kPartSuffix = ".part";
  // An earlier index's file while the new one takes its name.
  static constexpr std::string_view kOldSuffix = ".old";

  explicit WordIndexWriter(text::IndexOrder order) : order_(order) {}

  // Keep only the first `limit` forms in index order (a sample index); 0 keeps all.
  void set_form_limit(std::size_t limit) { form_limit_ = limit; }
  // The longest work list of a record, kMaxWorkListLength unless set; a record holds one
  // work at least, whatever its length. Tests set it: low, to split the works of a form
  // of few; up to kLengthFieldLimit, to write records longer than the windows read alike.
  void set_work_list_limit(std::size_t bytes) {
    work_list_limit_ = std::clamp<std::size_t>(bytes, 1, kLengthFieldLimit);
  }

  // The five files in memory; false with a reason in error(), which names the file by the
  // prefix (by default TLG for the Greek order, LAT for the Latin) and the field that
  // cannot hold what the counts need.
  bool Build(const WordCounts& counts, WordIndexFiles& files, std::string_view prefix = {});
  // Builds and writes PREFIX + "WLIST.INX" and the others into the directory, each
  // first as its name + kPartSuffix; the earlier files are replaced only when all five
  // were written, and are put back when one of them cannot be (false, error() naming it).
  bool Write(const WordCounts& counts, const std::filesystem::path& directory,
             std::string_view prefix);

  std::size_t forms_written() const { return forms_written_; }
  std::int64_t occurrences_written() const { return occurrences_written_; }
  const std::string& error() const { return error_; }

  // The bytes of one work entry (a bridged step or a count past 65535 gives several).
  static void AppendWorkEntry(std::int64_t step, std::int64_t count, std::string& out);
  // A frequency as 7-bit groups with bit 7 set, most significant first.
  static void AppendFrequency(std::int64_t value, std::string& out);

 private:
  // The prefix given, else the order's own (TLG, LAT).
  std::string PrefixOr(std::string_view prefix) const;

  text::IndexOrder order_;
  std::size_t form_limit_ = 0;
  std::size_t work_list_limit_ = kMaxWorkListLength;
  std::size_t forms_written_ = 0;
  std::int64_t occurrences_written_ = 0;
  std::string error_;
};

}  // namespace kelidon::wordindex
