#pragma once
// The lookup engine over the five files of a word index (kind 9 TLG, 5 Latin, 6 sample
// Latin; the prefix TLG, LAT or LSP stands for "*"):
//
//   *WLIST.INX  8192-byte blocks of entries: frequency (7-bit groups, bit 7 set, most
//               significant first), the form (bytes 0x03-0x7F), and after the very last
//               form of the index one byte 0x01; filler below 0x80 after a block's last
//                 81 0C "A)NH/R"   83 62 "A)NHR" 01 00 00 ...    (frequencies 140, 482)
//   *WLINX.INX  one byte per bucket: how many word-list blocks hold it
//   *WCINX.INX  4 bytes (big-endian) per word-list block: the counts-file offset of the
//               record of the block's first entry
//   *WCNTS.INX  one record per entry: a byte passed over, the work list's length (one
//               byte, or two with bit 7 of the first set), the work entries:
//                 05            step 1, count 1
//                 04 00 01 2C   step 1, count 300 (00: two count bytes follow)
//                 89 02         step (0x89 >> 2 & 0x1F) * 256 + 2 = 514, count 1
//               the running sum of the steps numbers the (author, work) pair
//   *AWLST.INX  3 bytes per pair from pair 1: author number (top 14 bits), work (low 10)
//
// Every file is read through a PagedFile; lengths, offsets and counts are checked against
// what was read, so a damaged index gives statuses, never a read outside its bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/damage.h"
#include "config/regular_file.h"
#include "corpus/paged_file.h"
#include "text/index_order.h"
#include "wordindex/word_index_format.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

inline constexpr std::string_view kWordListName = "*WLIST.INX";
inline constexpr std::string_view kBucketTableName = "*WLINX.INX";
inline constexpr std::string_view kCountIndexName = "*WCINX.INX";
inline constexpr std::string_view kCountsName = "*WCNTS.INX";
inline constexpr std::string_view kAuthorWorkListName = "*AWLST.INX";

// What step answers instead of a form.
inline constexpr std::string_view kBeforeFirst = "*BOF*";
inline constexpr std::string_view kAfterLast = "*EOF*";
inline constexpr std::string_view kStepError = "Error";

// next_work: no further work entry in the record.
inline constexpr int kNoMoreWorks = 7;

// One work entry of a counts record: how often the form occurs in the work, and the
// work's author and number (as next_work gives them).
struct FormWork {
  std::int64_t count;
  std::int64_t author;
  std::int64_t work;
  friend bool operator==(const FormWork&, const FormWork&) = default;
};

// The five files, to name the one at fault.
enum class IndexFile { kWordList, kBucketTable, kCountIndex, kCounts, kAuthorWorkList };
inline constexpr int kIndexFileCount = 5;
// A failure status beside the reader's: a file of the index breaks a rule of its format,
// and damage(failed_file()) says which rule.
inline constexpr int kIndexDamaged = 20;
// The bucket table holds buckets 0 to 728.
inline constexpr std::size_t kBucketCount = 729;

class WordIndex {
 public:
  // Nothing is opened until an operation needs a file.
  WordIndex(const config::UserProfile& settings, int kind);
  ~WordIndex();
  WordIndex(const WordIndex&) = delete;
  WordIndex& operator=(const WordIndex&) = delete;

  int kind() const { return kind_; }
  text::IndexOrder order() const { return order_; }

  // The word list and counts file are read a page at a time, each read opening the file
  // anew, so that a CD can be taken out between lookups. For a batch of lookups they are
  // held open instead, from their first read to the end of this index's life: a lookup
  // then opens no file.
  void hold_files_open();

  // Scroll positions of the word list: S(b) + blocks(b) + 1 for the bucket b of "WW" or
  // "zz"; 0 when the bucket table cannot be opened.
  int block_count();
  // Makes the first (or, with at_end, the last) entry of block n current. 0, 3 when the
  // word list cannot be opened, 6 when the block is not a whole 8192 bytes or holds no
  // entry, else the reader's status; on failure there is no current entry.
  int position_at_block(std::int64_t n, bool at_end);
  // Makes the first entry whose form is not below the key current (of equal forms, the
  // first). 0, 3 when the word list or bucket table cannot be opened, else as
  // position_at_block.
  int find(std::string_view form);
  // The form k entries after (before, for negative k) `position`, or the current entry
  // for -1; the entry reached is stored in position and frequency. "Error" without a
  // place to start, "*BOF*" / "*EOF*" past the first / last entry (position unchanged).
  // The last form of the index keeps its end byte 0x01.
  std::string step(int k, std::int64_t& position, std::int64_t& frequency);
  // A form whose works fill more than one counts record is written as entries of the
  // form one after another, each with its record (see word_index_writer.h): together they
  // are the form, their frequencies summed.
  struct FormEntries {
    std::string form;  // without the end-of-index byte
    std::int64_t frequency = 0;
    std::vector<std::int64_t> positions;  // in order
    bool ends_index = false;              // the last carries the end-of-index byte
  };
  // The entries of the form of the entry at `position`, those before it too; none when
  // there is no entry there.
  std::optional<FormEntries> form_entries(std::int64_t position);
  // The works of a form's entries in order, at most `limit` (`more` says whether it holds
  // more). A work's counts in entries one after another are added up: a count past what
  // a work entry holds goes on in the next. An entry of count 0 (an empty work list, a
  // bridge between distant pairs) is no work, nor is a pair that names no author (noted).
  // False when a record cannot be found or the author-work list cannot be read
  // (failed_file() tells which), with the works read before.
  bool form_works(const FormEntries& entries, std::size_t limit, std::vector<FormWork>& works,
                  bool& more);
  // The counts record [start, end) of the entry at the position; both -1 when a file
  // cannot be opened, the count index has no entry for the block or a record runs past
  // the counts file (failed_file() tells which file).
  void occurrence_range(std::int64_t position, std::int64_t& start, std::int64_t& end);
  // The next work entry of the record [start, end); the first call passes cursor ==
  // start. 0 with count, author and work (an empty work list: count 0, author and work
  // 0; -1 for both when the author-work list cannot be read), or kNoMoreWorks with the
  // cursor -1 at the record's end or at a damaged entry.
  int next_work(std::int64_t start, std::int64_t end, std::int64_t& cursor, std::int64_t& count,
                std::int64_t& author, std::int64_t& work);
  // Up to `most` work entries from the cursor, appended to `works` as as many calls of
  // next_work give them, in one call: a frequent form's record holds thousands. The cursor
  // is -1 once the record's end or a damaged entry was reached.
  void next_works(std::int64_t start, std::int64_t end, std::int64_t& cursor, std::size_t most,
                  std::vector<FormWork>& works);

  // "TLGWLINX.INX": the file's name for messages.
  std::string file_name(IndexFile file) const;
  // What was passed over in the file because it breaks a rule of its format.
  const config::Damage& damage(IndexFile file) const { return damage_[static_cast<int>(file)]; }
  // The reader's status of a file that was tried and could not be opened, else 0; with
  // why, when the system said.
  int file_status(IndexFile file) const;
  config::FileProblem file_problem(IndexFile file) const;
  // The file that made the last failing operation fail, and its status then (kIndexDamaged
  // when it breaks a rule of its format).
  IndexFile failed_file() const { return failed_; }
  int failed_status() const { return failed_status_; }

  bool has_current() const { return current_valid_; }
  std::int64_t current_position() const { return current_valid_ ? current_ : -1; }
  // Word-list blocks read from the file so far (a block already loaded costs nothing).
  std::int64_t block_reads() const { return block_reads_; }
  // The bucket table: blocks of bucket b and the first block S(b); 0 when unreadable.
  int bucket_blocks(int bucket);
  std::int64_t bucket_start(int bucket);

 private:
  corpus::PagedFile* WordList();
  corpus::PagedFile* BucketTable();
  corpus::PagedFile* CountIndex();
  corpus::PagedFile* Counts();
  corpus::PagedFile* AuthorWorkList();
  std::unique_ptr<corpus::PagedFile> OpenWhole(std::string_view name, std::size_t capacity,
                                               std::size_t minimum);

  int LoadBlock(std::int64_t n);
  void ForgetBlock();
  void Invalidate();
  std::string_view FormAt(const WordEntry& e) const { return FormOf(block_, e); }
  // Advances the counts-file offset over `records` records; -1 when one runs past the file.
  std::int64_t SkipRecords(std::int64_t offset, std::int64_t records);
  int CountsByte(std::int64_t offset);
  // The walk of next_work and next_works: up to `most` entries, each given to take(count,
  // author, work).
  template <typename Take>
  void WalkWorks(std::int64_t start, std::int64_t end, std::int64_t& cursor, std::size_t most,
                 Take take);
  // The author and work of pair `pair` of the author-work list; -1 for both when the list
  // cannot be read or does not name it (noted when it breaks a rule of the list).
  void NamePair(std::int64_t pair, std::int64_t& author, std::int64_t& work);
  const corpus::PagedFile* Reader(IndexFile file) const;
  void Note(IndexFile file, std::string what, std::uint64_t passed_over = 1) {
    damage_[static_cast<int>(file)].Note(std::move(what), passed_over);
  }
  int Fail(IndexFile file, int status) {
    failed_ = file;
    failed_status_ = status;
    return status;
  }
  // The bucket table against the word list, once both are open: false when one of them
  // breaks the layout so that no lookup can be trusted (failed_ names it).
  bool CheckBuckets();
  // A sample index covers the first forms of a full one only, so its files may stop short
  // of what one another say: that is no damage there.
  bool Sample() const;
  // The count index's entries, once: the first at 0, each after the one before.
  bool CheckCountIndex();
  // Block n's records against the count index's entry for block n + 1.
  bool CheckBlockRecords(std::int64_t n, std::int64_t first);
  // A failed word-list load: no current entry, and the word list named as at fault.
  int WordListFailure(int status);

  const config::UserProfile& settings_;
  int kind_;
  text::IndexOrder order_;

  std::unique_ptr<corpus::PagedFile> word_list_;
  std::unique_ptr<corpus::PagedFile> bucket_table_;
  std::unique_ptr<corpus::PagedFile> count_index_;
  std::unique_ptr<corpus::PagedFile> counts_;
  std::unique_ptr<corpus::PagedFile> author_work_list_;
  bool hold_open_ = false;
  bool word_list_tried_ = false, bucket_table_tried_ = false, count_index_tried_ = false,
       counts_tried_ = false, author_work_list_tried_ = false;
  std::int64_t counts_size_ = 0;
  std::array<config::Damage, kIndexFileCount> damage_;
  IndexFile failed_ = IndexFile::kWordList;
  int failed_status_ = 0;
  int buckets_checked_ = -1;                 // -1 not yet; 0 damaged; 1 sound
  int count_index_checked_ = -1;             // likewise
  std::int64_t bucket_sum_ = 0;              // word-list blocks that the buckets hold
  std::vector<std::int64_t> blocks_noted_;   // word-list blocks noted as holding no entry
  std::vector<std::int64_t> records_noted_;  // blocks whose records were noted as damaged
  std::vector<bool> records_sound_;          // blocks whose records were found as they should be

  // The loaded word-list block and its entries in order.
  std::array<unsigned char, kWordBlockSize> block_{};
  std::int64_t block_number_ = -1;
  std::vector<WordEntry> entries_;
  std::string first_form_;
  std::string last_form_;
  std::int64_t last_entry_ = -1;

  bool current_valid_ = false;
  std::int64_t current_ = -1;
  std::int64_t running_sum_ = 0;
  std::int64_t block_reads_ = 0;
};

}  // namespace kelidon::wordindex
