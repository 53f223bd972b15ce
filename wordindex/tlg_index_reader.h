#pragma once
// The TLG word index as the TLG Word Index window reads it: the small files held whole in
// memory, one word-list block at a time in a block area, and the counts file through a
// window of 16384 bytes. Where it reads differently from WordIndex:
//
//   - the bucket table (first 4000 bytes), the count index (first 16000 bytes, so 4000
//     blocks) and the author-work list (first 64000 bytes) are read once when opened;
//   - a lookup whose key has E as its second letter searches the next bucket's blocks
//     too ("AE" 34 → 34 and 35);
//   - a block is read whole into the block area and usable from 2 bytes read, so that a
//     short last block is accepted; a block that cannot be read ends a lookup leaving the
//     current entry as it was;
//   - a counts record's work list is read at most 16382 bytes long, and its works are
//     listed only while their pair lies at most 0x8000 bytes into the author-work list.
//
// Entries are named by block and offset within the block, as the window's rows keep them
// (item data = offset + block * 65536).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/damage.h"
#include "corpus/located_file.h"
#include "text/index_order.h"
#include "wordindex/word_index_format.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

// The search pattern that finds a form as a whole word in the text: the form and a
// character that is neither a letter nor a mark that may follow one. A capitalised form
// writes its breathing (and the marks with it) before the letter, so a form with its
// first breathing at index 1 or 2 gets that spelling as a second alternative:
//
//   A)NHR   →  A)NHR[^A-Z|=\)(+]||)ANHR[^A-Z|=\)(+]
//   AI)/DWS →  AI)/DWS[^A-Z|=\)(+]||)/AIDWS[^A-Z|=\)(+]
//   LO/GOS  →  LO/GOS[^A-Z|=\)(+]
//
// The class needs a character after the form on its line: the ID bytes that follow a
// line's last word pass unnoticed, and the next line's first letter does not match it, so
// a form that ends a line is never found. Ended with kWordEnd, the spellings stand alone
// and the search's word-end anchor (suffix mode) ends them, at a line's end too:
//
//   A)NHR   →  A)NHR||)ANHR
enum class FormEnd { kClass, kWordEnd };
std::string FormSearchPattern(std::string_view form, FormEnd end = FormEnd::kClass);

class TlgIndexReader {
 public:
  // The file names at the TLG word index locations (kind 9), matched without regard to case.
  static constexpr std::string_view kWordListFile = "tlgwlist.inx";
  static constexpr std::string_view kCountsFile = "tlgwcnts.inx";
  static constexpr std::string_view kBucketTableFile = "tlgwlinx.inx";
  static constexpr std::string_view kCountIndexFile = "tlgwcinx.inx";
  static constexpr std::string_view kAuthorWorkFile = "tlgawlst.inx";

  // The memory areas and how much of each small file they take.
  static constexpr std::size_t kBucketTableArea = 4096;
  static constexpr std::size_t kBucketTableRead = 4000;
  static constexpr std::size_t kCountIndexArea = 16384;
  static constexpr std::size_t kCountIndexRead = 16000;
  static constexpr std::size_t kAuthorWorkArea = 65536;
  static constexpr std::size_t kAuthorWorkRead = 64000;
  static constexpr std::size_t kBlockArea = kWordBlockSize + 1;
  static constexpr std::size_t kSmallestBlock = 2;
  // The counts window: 16384 bytes read, moved on once more than 16300 have been passed;
  // a record is read 256 bytes first, then whole up to a work list of 16382 bytes.
  static constexpr std::size_t kCountsWindow = 16384;
  static constexpr std::size_t kCountsWindowArea = 16390;
  static constexpr std::int64_t kCountsWindowPassed = 16300;
  static constexpr std::size_t kRecordFirstRead = 256;
  static constexpr std::int64_t kMaxWorkList = kLongestWorkListRead;
  static constexpr std::size_t kRecordSlack = 6;
  // Works whose pair lies further into the author-work list are not listed.
  static constexpr std::int64_t kLastPairOffset = 0x8000;
  // The smallest small files that hold what a lookup needs: every bucket of the bucket
  // table, one count-index entry, one pair.
  static constexpr std::size_t kBucketTableMinimum = text::kLastLatinBucket;
  static constexpr std::size_t kCountIndexMinimum = 4;
  static constexpr std::size_t kAuthorWorkMinimum = kPairBytes;

  // Open: 0, kFilesMissing when an index file is in neither location, kFilesDamaged when
  // a small file is shorter than what a lookup needs.
  enum OpenStatus : int { kOpened = 0, kFilesMissing = 3, kFilesDamaged = 6 };

  explicit TlgIndexReader(const config::UserProfile& settings);

  int Open();
  bool opened() const { return opened_; }
  // The name of the first file that could not be found, after Open.
  const std::string& missing_file() const { return missing_; }
  // The first file found breaking its layout (too short after Open, or a pair naming no
  // four-digit author, passed over by Works), and what was wrong.
  const std::string& damaged_file() const { return damaged_file_; }
  const config::Damage& damage() const { return damage_; }

  struct Word {
    std::string form;  // without the end-of-index byte
    std::int64_t frequency = 0;
    std::int64_t block = -1;
    int offset = -1;
    // The row's item data: the offset in its block + the block * 65536.
    std::int64_t row_data() const { return offset + block * 65536; }
    friend bool operator==(const Word&, const Word&) = default;
  };

  // Makes the first entry not below the key current (the key upper-cased and padded as
  // WordIndex::find does). A key beyond the index's last form lands on its last entry.
  // 0, or the failure of the block that could not be read (the current entry stays).
  int Find(std::string_view key);
  // The bucket of a key as Find computes it.
  static int BucketOfKey(std::string_view key);
  bool has_current() const { return current_.has_value(); }

  // Up to `rows` entries from the current one, in order.
  std::vector<Word> Fill(int rows);
  // The entry before / after the word's entry; none at the index's start / end.
  std::optional<Word> Previous(const Word& word);
  std::optional<Word> Next(const Word& word);

  struct Work {
    std::int64_t count = 0;
    std::int64_t author = 0;
    std::int64_t work = 0;
    // The row's item data.
    std::int64_t row_data() const { return author * 1024 + work; }
    friend bool operator==(const Work&, const Work&) = default;
  };
  // The works of the word's entry after the first `skip`, at most `limit` of them. An
  // entry of count 0 (a bridge between distant pairs) is no work and is not listed.
  std::vector<Work> Works(const Word& word, std::size_t skip, std::size_t limit);
  // Whether the last Works left works of the entry out for this reader's reach: a work
  // list longer than 16382 bytes, or a pair more than 0x8000 bytes into the author-work
  // list (the works of the later authors of a large corpus).
  bool works_cut() const { return works_cut_; }

  // Word-list blocks and counts windows read from the files so far.
  std::int64_t block_reads() const { return block_reads_; }
  std::int64_t counts_reads() const { return counts_reads_; }

 private:
  struct Entry {
    std::int64_t block;
    std::size_t index;  // in the block's entries
  };
  // Reads block n into the block area; 0, or the failure (the loaded block stays).
  int LoadBlock(std::int64_t n);
  ByteSpan Block() const { return {block_.data(), block_length_}; }
  Word WordOf(const Entry& e) const;
  std::optional<Entry> EntryOf(const Word& word);
  std::optional<Entry> After(Entry e);
  std::optional<Entry> Before(Entry e);
  int BucketBlocks(int bucket) const;
  std::int64_t BucketStart(int bucket) const;
  std::int64_t WordListBlocks();
  // The counts-file offset of the word's record; -1 when it cannot be found.
  std::int64_t RecordOffset(const Word& word);
  // Reads `count` bytes of the counts file at the offset into the counts window.
  std::size_t ReadCounts(std::int64_t offset, std::size_t count);

  const config::UserProfile& settings_;
  bool opened_ = false;
  std::string missing_;
  std::string damaged_file_;
  config::Damage damage_;
  void Note(std::string_view file, std::string what) {
    if (damaged_file_.empty()) damaged_file_ = file;
    damage_.Note(std::move(what));
  }
  corpus::LocatedFile word_list_;
  corpus::LocatedFile counts_;
  std::vector<unsigned char> bucket_table_;
  std::vector<unsigned char> count_index_;
  std::vector<unsigned char> author_work_;

  std::vector<unsigned char> block_;
  std::size_t block_length_ = 0;
  std::int64_t block_number_ = -1;
  std::vector<WordEntry> entries_;
  std::optional<Entry> current_;

  std::vector<unsigned char> window_;
  // The record found last, for the word it belongs to.
  std::int64_t record_row_ = -1;
  std::int64_t record_offset_ = -1;

  std::int64_t block_reads_ = 0;
  bool works_cut_ = false;
  std::int64_t counts_reads_ = 0;
};

}  // namespace kelidon::wordindex
