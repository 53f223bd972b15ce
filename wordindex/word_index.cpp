/*
 * Finds a word form in a sorted word list kept in blocks of fixed size, and walks the works it
 * occurs in. A lookup turns the form into a key and the key into a bucket; the sums of the bucket
 * table give a range of blocks, and a search of these gives a byte position that later calls start
 * from. From a position the count index and the counts file lead to the form's record, whose
 * entries are decoded into pairs of the author-work list. The files are opened on first use, and
 * one decoded block is held at a time, so a call that loads another block replaces the entries of
 * the one before.
 */
#include "wordindex/word_index.h"

#include <algorithm>
#include <limits>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"

namespace kelidon::wordindex {

namespace {

// Reader settings of the five files: buffer bytes and the smallest acceptable size.
constexpr std::size_t kWordListCapacity = 16400;
constexpr std::size_t kBucketTableCapacity = 4096;
constexpr std::size_t kBucketTableMinimum = 128;
constexpr std::size_t kCountIndexCapacity = 16384;
// One entry of the count index is four bytes: a file below this size has no start for block 0.
constexpr std::size_t kCountIndexMinimum = 4;
constexpr std::size_t kCountsCapacity = 16400;
constexpr std::size_t kAuthorWorkCapacity = 65536;
constexpr std::size_t kAuthorWorkMinimum = 128;
// A whole-read file larger than its buffer is read whole up to this size, so that a large
// index is not cut off at its buffer.
constexpr std::size_t kLargestWholeFile = std::size_t{64} << 20;
// Signed, since it is combined with 64-bit positions that are negative for "none"; with an
// unsigned size, / and % would turn such a position into a huge one.
constexpr std::int64_t kBlock = static_cast<std::int64_t>(kWordBlockSize);
// A counts record's work list of this length or more is read differently by the two
// windows; blocks that hold one are not checked against the count index.
constexpr std::int64_t kLongWorkList = 16384;

// Four bytes, highest first: 00 01 02 03 gives 65536 + 512 + 3 = 66051. The first byte is widened
// before its shift, so a value from 2^31 up stays positive. Nothing is checked here: the caller
// keeps n below loaded() / 4.
std::int64_t CountIndexEntry(const corpus::PagedFile& index, std::int64_t n) {
  const unsigned char* p = index.data() + n * 4;
  return (std::int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

std::string Number(std::int64_t n) {
  return std::to_string(n);
}

}  // namespace

WordIndex::WordIndex(const config::UserProfile& settings, int kind)
    : settings_(settings), kind_(kind), order_(text::OrderOfKind(kind)) {}

WordIndex::~WordIndex() = default;

// A file larger than its buffer is opened a second time with a buffer of its own size: a count
// index of 40000 bytes, against a capacity of 16384, gets one of 40000. Above 64 MiB the buffer
// stops at that limit, so callers go by loaded() and not by the file's size. A reader that is not
// usable is returned as it is, for its status to be told.
std::unique_ptr<corpus::PagedFile> WordIndex::OpenWhole(std::string_view name, std::size_t capacity,
                                                        std::size_t minimum) {
  auto reader = std::make_unique<corpus::PagedFile>(settings_, capacity, name, kind_, true,
                                                    corpus::PagedFile::kWhole, minimum);
  if (reader->status() != corpus::kUsable) return reader;
  const std::int64_t size = reader->size();
  if (size > static_cast<std::int64_t>(capacity)) {
    const std::size_t larger = std::min(static_cast<std::size_t>(size), kLargestWholeFile);
    reader = std::make_unique<corpus::PagedFile>(settings_, larger, name, kind_, true,
                                                 corpus::PagedFile::kWhole, minimum);
  }
  return reader;
}

// The flag serves the files not opened yet: WordList and Counts look at it when they make their
// readers. The whole files are left out, as their bytes stay in memory once read.
void WordIndex::hold_files_open() {
  hold_open_ = true;
  if (word_list_) word_list_->file().open_now();
  if (counts_) counts_->file().open_now();
}

corpus::PagedFile* WordIndex::WordList() {
  // One attempt only: the reader is kept even when the file is missing, so that file_status can
  // tell why, and later calls do not try the disk again.
  if (!word_list_tried_) {
    word_list_tried_ = true;
    word_list_ =
        std::make_unique<corpus::PagedFile>(settings_, kWordListCapacity, kWordListName, kind_,
                                            true, corpus::PagedFile::kPaged, kWordBlockSize);
    if (hold_open_) word_list_->file().open_now();
  }
  // A paged file is handed out even if its status is not usable, as long as it was found and has a
  // buffer; each block then answers for itself when it is loaded.
  return word_list_->file().found() && word_list_->status() != corpus::kNoBuffer ? word_list_.get()
                                                                                 : nullptr;
}

corpus::PagedFile* WordIndex::BucketTable() {
  if (!bucket_table_tried_) {
    bucket_table_tried_ = true;
    bucket_table_ = OpenWhole(kBucketTableName, kBucketTableCapacity, kBucketTableMinimum);
  }
  // Unlike the paged files, a whole file must have read well, because its bytes are used directly
  // without a status for each access.
  return bucket_table_->status() == corpus::kUsable ? bucket_table_.get() : nullptr;
}

corpus::PagedFile* WordIndex::CountIndex() {
  if (!count_index_tried_) {
    count_index_tried_ = true;
    count_index_ = OpenWhole(kCountIndexName, kCountIndexCapacity, kCountIndexMinimum);
  }
  return count_index_->status() == corpus::kUsable ? count_index_.get() : nullptr;
}

corpus::PagedFile* WordIndex::Counts() {
  if (!counts_tried_) {
    counts_tried_ = true;
    counts_ = std::make_unique<corpus::PagedFile>(settings_, kCountsCapacity, kCountsName, kind_,
                                                  true, corpus::PagedFile::kPaged, kWordBlockSize);
    if (hold_open_) counts_->file().open_now();
    // Taken once, as the bound that CountsByte, SkipRecords and WalkWorks check offsets against. A
    // negative size counts as an empty file.
    if (counts_->status() == corpus::kUsable)
      counts_size_ = std::max<std::int64_t>(0, counts_->size());
  }
  return counts_->file().found() && counts_->status() != corpus::kNoBuffer ? counts_.get()
                                                                           : nullptr;
}

corpus::PagedFile* WordIndex::AuthorWorkList() {
  if (!author_work_list_tried_) {
    author_work_list_tried_ = true;
    author_work_list_ = OpenWhole(kAuthorWorkListName, kAuthorWorkCapacity, kAuthorWorkMinimum);
  }
  return author_work_list_->status() == corpus::kUsable ? author_work_list_.get() : nullptr;
}

std::string WordIndex::file_name(IndexFile file) const {
  // The names stand in the order of the IndexFile values, which index this array: a file added to
  // one must take the same place in the other.
  static constexpr std::string_view kNames[] = {kWordListName, kBucketTableName, kCountIndexName,
                                                kCountsName, kAuthorWorkListName};
  return corpus::ExpandFileName(kNames[static_cast<int>(file)], kind_);
}

// Gives the reader without opening anything, so it is null until the file has first been asked
// for.
const corpus::PagedFile* WordIndex::Reader(IndexFile file) const {
  switch (file) {
    case IndexFile::kWordList:
      return word_list_.get();
    case IndexFile::kBucketTable:
      return bucket_table_.get();
    case IndexFile::kCountIndex:
      return count_index_.get();
    case IndexFile::kCounts:
      return counts_.get();
    case IndexFile::kAuthorWorkList:
      return author_work_list_.get();
  }
  return nullptr;
}

int WordIndex::file_status(IndexFile file) const {
  const corpus::PagedFile* reader = Reader(file);
  // A file nobody has asked for yet has no failure to tell. Callers that report a missing file
  // therefore try to open it first.
  if (!reader) return corpus::kUsable;
  // A reader may be usable by its status although its file was not found; that must not come out
  // as success.
  if (!reader->file().found())
    return reader->status() == corpus::kUsable ? corpus::kNotFound : reader->status();
  if (reader->read_failed()) return corpus::kUnreadable;
  // The paged files load block by block; only the whole files must have read well.
  const bool paged = file == IndexFile::kWordList || file == IndexFile::kCounts;
  if (paged) return reader->status() == corpus::kNoBuffer ? corpus::kNoBuffer : corpus::kUsable;
  return reader->status();
}

config::FileProblem WordIndex::file_problem(IndexFile file) const {
  const corpus::PagedFile* reader = Reader(file);
  return reader ? reader->file().problem() : config::FileProblem{};
}

// For this kind the checks that compare the extent of one file with that of another are left out,
// as are the notes on what its files lack.
bool WordIndex::Sample() const {
  return kind_ == corpus::kLatinSampleIndex;
}

// The verdict is kept in buckets_checked_: negative for not checked, 0 for damaged, 1 for passed.
// It stays open while either file is missing. The check may load the word list's last block, so
// callers run it before they load the block they want.
bool WordIndex::CheckBuckets() {
  if (buckets_checked_ >= 0) {
    // The notes are made once, but the failure is set again on each call, so that a later lookup
    // reports it as its own.
    if (buckets_checked_ == 0) Fail(IndexFile::kBucketTable, kIndexDamaged);
    return buckets_checked_ == 1;
  }
  corpus::PagedFile* table = BucketTable();
  corpus::PagedFile* list = WordList();
  if (!table || !list) return true;  // told by their statuses
  buckets_checked_ = 1;
  // A short table is used as far as it goes: bucket_blocks gives 0 for the buckets it lacks, and
  // bucket_start stops its sum at the table's end.
  if (table->loaded() < kBucketCount)
    Note(IndexFile::kBucketTable,
         "holds " + Number(static_cast<std::int64_t>(table->loaded())) + " of its " +
             Number(kBucketCount) + " buckets",
         kBucketCount - table->loaded());
  // Each byte is the number of blocks in one bucket. The sum is kept, as LoadBlock uses it to tell
  // whether a block without entries lies within the buckets.
  bucket_sum_ = 0;
  for (std::size_t i = 0; i < table->loaded(); ++i) bucket_sum_ += table->data()[i];
  const std::int64_t size = std::max<std::int64_t>(0, list->size());
  const std::int64_t blocks = size / kBlock;
  if (size % kBlock != 0)
    Note(IndexFile::kWordList, "its last block is cut short at " + Number(size % kBlock) + " of " +
                                   Number(kBlock) + " bytes");
  if (bucket_sum_ == 0 && blocks > 0) {
    Note(IndexFile::kBucketTable, "no bucket holds a block of the word list");
    buckets_checked_ = 0;
    Fail(IndexFile::kBucketTable, kIndexDamaged);
    return false;
  }
  // With buckets that sum to 120 and a list of 100 blocks, block 99 decides. If its last entry is
  // the marked end, the table is wrong and the index is refused. If not, the list lost its tail:
  // 20 blocks are noted as missing and the rest stays in use.
  if (bucket_sum_ > blocks && !Sample()) {
    // The index's last form, marked by its end byte, closes the word list: when the last
    // block holds it, the buckets point past the list's end; else the list was cut short.
    const bool list_ends = blocks > 0 && LoadBlock(blocks - 1) == corpus::kUsable &&
                           !entries_.empty() && entries_.back().end_of_index;
    if (list_ends) {
      Note(IndexFile::kBucketTable, "its buckets hold " + Number(bucket_sum_) +
                                        " blocks, past the end of the word list's " +
                                        Number(blocks));
      buckets_checked_ = 0;
      Fail(IndexFile::kBucketTable, kIndexDamaged);
      return false;
    }
    Note(IndexFile::kWordList,
         "shorter than its bucket table says: " + Number(blocks) + " of " + Number(bucket_sum_) +
             " blocks",
         static_cast<std::uint64_t>(bucket_sum_ - blocks));
  }
  return true;
}

// Keeps its verdict as CheckBuckets does. The starts must begin at 0 and rise strictly: 0, 900,
// 1750 passes, while 0, 900, 900 fails at block 2, since block 1 would then have no records.
bool WordIndex::CheckCountIndex() {
  if (count_index_checked_ >= 0) {
    if (count_index_checked_ == 0) Fail(IndexFile::kCountIndex, kIndexDamaged);
    return count_index_checked_ == 1;
  }
  corpus::PagedFile* index = CountIndex();
  corpus::PagedFile* list = WordList();
  if (!index || !list) return true;
  count_index_checked_ = 1;
  const std::int64_t blocks = std::max<std::int64_t>(0, list->size()) / kBlock;
  const std::int64_t entries = static_cast<std::int64_t>(index->loaded() / 4);
  // Records are packed from the counts file's start in word-list order, and every block
  // holds an entry: block 0's records begin at 0 and each block's after the one before.
  // Entries past the word list's blocks are not looked at.
  std::int64_t before = -1;
  for (std::int64_t n = 0; n < std::min(entries, blocks); ++n) {
    const std::int64_t v = CountIndexEntry(*index, n);
    if ((n == 0 && v != 0) || (n > 0 && v <= before)) {
      Note(IndexFile::kCountIndex,
           n == 0 ? "block 0's records begin at " + Number(v) + ", not at the counts file's start"
                  : "block " + Number(n) + "'s records begin at " + Number(v) +
                        ", not after block " + Number(n - 1) + "'s at " + Number(before));
      count_index_checked_ = 0;
      Fail(IndexFile::kCountIndex, kIndexDamaged);
      return false;
    }
    before = v;
  }
  // The order of the starts is checked for the sample too; only the comparisons of sizes below are
  // not.
  if (Sample()) return true;
  if (entries < blocks)
    Note(IndexFile::kCountIndex,
         "holds " + Number(entries) + " entries for the word list's " + Number(blocks) + " blocks",
         static_cast<std::uint64_t>(blocks - entries));
  // Only noted: the blocks whose records begin before the end can still be read, and
  // occurrence_range refuses the others one by one. With no entry looked at, `before` is still -1
  // and there is nothing to compare.
  if (Counts() && before >= 0 && before >= std::max<std::int64_t>(0, counts_->size()))
    Note(IndexFile::kCounts, "shorter than its count index says: block " +
                                 Number(std::min(entries, blocks) - 1) + "'s records begin at " +
                                 Number(before) + ", the file ends at " +
                                 Number(std::max<std::int64_t>(0, counts_->size())));
  return true;
}

// Adds up the records of block n, one for each entry, and expects to arrive where the next block's
// begin: from 900, records of 10, 24 and 6 bytes must lead to 940. The caller has opened the count
// index and loaded block n, since entries_ gives the number of records.
bool WordIndex::CheckBlockRecords(std::int64_t n, std::int64_t first) {
  const corpus::PagedFile* index = count_index_.get();
  // The last block in the count index has no next start to compare with, so it passes unchecked.
  if (Sample() || n + 1 >= static_cast<std::int64_t>(index->loaded() / 4)) return true;
  // A block noted once keeps failing without a second note. occurrence_range adds to the same list
  // when a record runs past the file's end, which makes the block's other entries fail here as
  // well.
  if (std::find(records_noted_.begin(), records_noted_.end(), n) != records_noted_.end())
    return false;
  const auto block = static_cast<std::size_t>(n);
  if (block < records_sound_.size() && records_sound_[block]) return true;
  const std::int64_t next = CountIndexEntry(*index, n + 1);
  std::int64_t offset = first;
  for (std::size_t r = 0; r < entries_.size(); ++r) {
    const auto header = ReadRecordHeader([&](int i) { return CountsByte(offset + i); });
    if (!header) break;  // told by SkipRecords
    // Passed but not remembered in records_sound_, so such a block is walked up to this record
    // again at the next lookup.
    if (header->length >= kLongWorkList) return true;
    offset += header->size + header->length;
  }
  if (offset == next) {
    // A block's records are walked once: a batch of lookups comes back to its blocks.
    if (block >= records_sound_.size()) records_sound_.resize(block + 1);
    records_sound_[block] = true;
    return true;
  }
  records_noted_.push_back(n);
  Note(IndexFile::kCounts, "block " + Number(n) + "'s records end at " + Number(offset) +
                               ", where the count index begins block " + Number(n + 1) + "'s at " +
                               Number(next));
  return false;
}

int WordIndex::bucket_blocks(int bucket) {
  corpus::PagedFile* table = BucketTable();
  if (!table || bucket < 0 || static_cast<std::size_t>(bucket) >= table->loaded()) return 0;
  return table->data()[bucket];
}

// The table holds counts, not starts, so the start is the sum of the counts before the bucket:
// counts of 3, 0 and 5 give the starts 0, 3 and 3. A negative bucket starts at 0, and one past the
// table's end at the sum of the whole table.
std::int64_t WordIndex::bucket_start(int bucket) {
  corpus::PagedFile* table = BucketTable();
  if (!table) return 0;
  const std::size_t end = std::min(static_cast<std::size_t>(std::max(bucket, 0)), table->loaded());
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < end; ++i) sum += table->data()[i];
  return sum;
}

int WordIndex::block_count() {
  if (!BucketTable() || !CheckBuckets()) return 0;
  const int last = text::LastBucket(order_);
  return static_cast<int>(bucket_start(last) + bucket_blocks(last) + 1);
}

void WordIndex::ForgetBlock() {
  block_number_ = -1;
  entries_.clear();
  first_form_.clear();
  last_form_.clear();
  last_entry_ = -1;
}

// Drops the current position along with the block, so that after a failure step(-1 as position)
// gives kStepError rather than going on from an earlier lookup.
void WordIndex::Invalidate() {
  ForgetBlock();
  current_valid_ = false;
  current_ = -1;
}

// Makes n the held block and decodes it; asking for the held block again costs no read. Success
// does not mean that the block has entries, so callers test entries_ as well.
int WordIndex::LoadBlock(std::int64_t n) {
  if (n == block_number_ && n >= 0) return corpus::kUsable;
  corpus::PagedFile* list = WordList();
  if (!list) return corpus::kNotFound;
  // Forgotten before the read, so that a failed load cannot leave the entries of the former block
  // to be taken for those of n.
  ForgetBlock();
  // The upper limit keeps n * kBlock and the end of that block within 64 bits, whatever position a
  // caller passes.
  if (n < 0 || n > std::numeric_limits<std::int64_t>::max() / kBlock - 2) return corpus::kTooShort;
  const int status = list->load(n * kBlock, kWordBlockSize);
  ++block_reads_;
  // A read that failed is told as such, not taken for a block beyond the index's end.
  if (status == corpus::kUnreadable) return status;
  // A block that is only partly there is refused before decoding, so the cut tail of a list gives
  // no entries.
  if (list->page_start() != n * kBlock || list->loaded() < kWordBlockSize) return corpus::kTooShort;
  if (status != corpus::kUsable) return status;
  // The entries are decoded from this copy and not from the reader's page, and find passes both to
  // FirstNotBelow: the two must change together.
  std::copy_n(list->data(), kWordBlockSize, block_.begin());
  block_number_ = n;

  entries_ = DecodeWordBlock(block_);
  // A block that the buckets hold is a block of words.
  if (entries_.empty() && n < bucket_sum_ &&
      std::find(blocks_noted_.begin(), blocks_noted_.end(), n) == blocks_noted_.end()) {
    blocks_noted_.push_back(n);
    Note(IndexFile::kWordList, "block " + Number(n) + " holds no entry");
  }
  if (!entries_.empty()) {
    first_form_ = std::string(FormAt(entries_.front()));
    last_form_ = std::string(FormAt(entries_.back()));
    last_entry_ = entries_.back().offset;
  }
  return corpus::kUsable;
}

int WordIndex::WordListFailure(int status) {
  Invalidate();
  return Fail(IndexFile::kWordList, status);
}

// A position is the block's number times the block size plus the entry's offset in it. The current
// position is set only when the block has loaded and has an entry; each failure before that clears
// it.
int WordIndex::position_at_block(std::int64_t n, bool at_end) {
  if (!WordList()) {
    Invalidate();
    return Fail(IndexFile::kWordList, file_status(IndexFile::kWordList));
  }
  if (!CheckBuckets()) {
    Invalidate();
    return kIndexDamaged;
  }
  if (const int status = LoadBlock(n); status != corpus::kUsable) return WordListFailure(status);
  if (entries_.empty()) return WordListFailure(corpus::kTooShort);
  current_ = n * kBlock + (at_end ? entries_.back().offset : entries_.front().offset);
  current_valid_ = true;
  return corpus::kUsable;
}

// Success means that the current position is set, not that the form was found: it stands at the
// first entry not below the key, which may be another form. The caller compares the entry's text
// to know.
int WordIndex::find(std::string_view form) {
  if (!WordList() || !BucketTable()) {
    Invalidate();
    const IndexFile missing = WordList() ? IndexFile::kBucketTable : IndexFile::kWordList;
    return Fail(missing, file_status(missing));
  }
  if (!CheckBuckets()) {
    Invalidate();
    return kIndexDamaged;
  }
  const std::string key = text::NormaliseKey(form, order_);
  const int bucket = text::BucketOf(key, order_);
  std::int64_t lo = bucket_start(bucket);
  std::int64_t hi = lo + bucket_blocks(bucket);

  // The callback hands out views of first_form_ and last_form_, which the next LoadBlock changes.
  // They hold only until the search asks for another block.
  const BlockSearch search = SearchBlocks(
      key, order_, lo, hi, [this](std::int64_t n, std::string_view& first, std::string_view& last) {
        const int status = LoadBlock(n);
        first = first_form_;
        last = last_form_;
        return status;
      });
  if (search.status != corpus::kUsable) return WordListFailure(search.status);
  lo = search.block;
  // The search may have looked at another block last, so the chosen one is loaded again; if it is
  // still held, nothing is read.
  if (const int status = LoadBlock(lo); status != corpus::kUsable) return WordListFailure(status);
  if (entries_.empty()) return WordListFailure(corpus::kTooShort);
  // Within the block: the first entry not below the key.
  const std::size_t at = FirstNotBelow(key, order_, block_, entries_);
  current_valid_ = true;
  if (at < entries_.size()) {
    current_ = lo * kBlock + entries_[at].offset;
    return corpus::kUsable;
  }
  // Every form of the block lies below the key (only in a block out of order): the next
  // entry, or the block's last when the index ends here.
  current_ = lo * kBlock + entries_.back().offset;
  // The step works on a copy, so current_ stays on the block's last entry when there is none after
  // it.
  std::int64_t position = current_, frequency = 0;
  if (const std::string next = step(1, position, frequency);
      next != kAfterLast && next != kStepError)
    current_ = position;
  return corpus::kUsable;
}

// Moves k entries on, or back when k is negative; k = 0 reads the entry itself. A position of -1
// stands for the current one, which is not moved. Failure is told by the returned string, and
// position and frequency are written only on success. The index's last form comes back with the
// end byte added, which callers must strip before comparing.
std::string WordIndex::step(int k, std::int64_t& position, std::int64_t& frequency) {
  std::int64_t from = position;
  if (from == -1) {
    if (!current_valid_) return std::string(kStepError);
    from = current_;
  }
  if (from < 0) return std::string(kStepError);
  std::int64_t block = from / kBlock;
  if (LoadBlock(block) != corpus::kUsable || entries_.empty()) return std::string(kStepError);
  std::size_t i = EntryHolding(entries_, from % kBlock);

  for (; k > 0; --k) {
    // The marked entry ends the index even if more entries or blocks follow it in the file.
    if (entries_[i].end_of_index) return std::string(kAfterLast);
    if (i + 1 < entries_.size()) {
      ++i;
      continue;
    }
    // The following blocks, passing any that hold no entry; the file's end ends the walk.
    do {
      if (LoadBlock(++block) != corpus::kUsable) return std::string(kAfterLast);
    } while (entries_.empty());
    i = 0;
  }
  for (; k < 0; ++k) {
    if (i > 0) {
      --i;
      continue;
    }
    do {
      // Block 0 is tested first, so the number never falls to -1.
      if (block == 0 || LoadBlock(--block) != corpus::kUsable) return std::string(kBeforeFirst);
    } while (entries_.empty());
    i = entries_.size() - 1;
  }
  const WordEntry& e = entries_[i];
  position = block * kBlock + e.offset;
  frequency = e.frequency;
  std::string form(FormAt(e));
  if (e.end_of_index) form += static_cast<char>(kEndOfIndex);
  return form;
}

// A form may take several entries in a row, even across blocks. Whichever of them the position
// lies in, all are gathered: two entries of 40 and 25 give two positions and a frequency of 65.
// Unlike step, this refuses -1 as a position.
std::optional<WordIndex::FormEntries> WordIndex::form_entries(std::int64_t position) {
  // Without its end byte the index's last entry compares equal to earlier entries of the same
  // form.
  const auto bare = [](std::string form) {
    if (!form.empty() && form.back() == static_cast<char>(kEndOfIndex)) form.pop_back();
    return form;
  };
  const auto no_entry = [](const std::string& form) {
    return form == kStepError || form == kBeforeFirst || form == kAfterLast;
  };
  std::int64_t at = position, frequency = 0;
  const std::string form = step(0, at, frequency);
  if (position < 0 || no_entry(form)) return std::nullopt;
  FormEntries entries{bare(form), 0, {}};
  // Back to the form's first entry, then forward over all of them.
  for (;;) {
    // Tried on a copy: `at` moves back only once the entry before is known to hold the same form.
    std::int64_t before = at;
    const std::string previous = step(-1, before, frequency);
    if (no_entry(previous) || bare(previous) != entries.form) break;
    at = before;
  }
  // Read again, because the last step back may have left the frequency of a different form behind.
  std::string next = step(0, at, frequency);
  do {
    entries.positions.push_back(at);
    // Frequencies of a damaged list may be any size: the sum stops at the largest.
    entries.frequency = frequency > std::numeric_limits<std::int64_t>::max() - entries.frequency
                            ? std::numeric_limits<std::int64_t>::max()
                            : entries.frequency + frequency;
    if (!next.empty() && next.back() == static_cast<char>(kEndOfIndex)) {
      entries.ends_index = true;
      break;
    }
    next = step(1, at, frequency);
  } while (!no_entry(next) && bare(next) == entries.form);
  return entries;
}

// Gathers the works of all the form's entries. False means that a record could not be located or
// that the author-work list is unusable, and `works` then holds what was gathered so far. Reaching
// the limit is no failure: it returns true and sets `more`.
bool WordIndex::form_works(const FormEntries& entries, std::size_t limit,
                           std::vector<FormWork>& works, bool& more) {
  works.clear();
  more = false;
  for (const std::int64_t entry : entries.positions) {
    std::int64_t start = -1, end = -1;
    occurrence_range(entry, start, end);
    if (start < 0) return false;
    std::int64_t cursor = start, count = 0, author = 0, work = 0;
    while (next_work(start, end, cursor, count, author, work) == 0) {
      // A record without works comes as one entry with a count of 0.
      if (count == 0) continue;
      if (author < 0) {
        if (file_status(IndexFile::kAuthorWorkList) != corpus::kUsable) return false;
        continue;  // a pair of a damaged list, noted
      }
      // Where one entry's record ends and the next begins with the same work, the counts are
      // joined. Only neighbours are compared, so this relies on equal works coming together.
      if (!works.empty() && works.back().author == author && works.back().work == work) {
        works.back().count += count;
        continue;
      }
      // Tested only when a new work comes up: at the limit, a further count for the last work is
      // still added, and `more` is set only if a work was really left out.
      if (works.size() == limit) {
        more = true;
        return true;
      }
      works.push_back({count, author, work});
    }
  }
  return true;
}

// Gives -1 outside the file. A read may bring another page into the reader, after which pointers
// into the former page no longer hold.
int WordIndex::CountsByte(std::int64_t offset) {
  if (offset < 0 || offset >= counts_size_) return -1;
  return counts_->byte(offset);
}

// Records have no table of their own, so reaching one means reading the header of each before it:
// a header of 2 bytes and a length of 30 lead from 100 to 132. An offset equal to the file's size
// is accepted, as the last record may end there; with no records to skip, the offset comes back
// unchanged.
std::int64_t WordIndex::SkipRecords(std::int64_t offset, std::int64_t records) {
  for (std::int64_t r = 0; r < records; ++r) {
    const auto header = ReadRecordHeader([&](int i) { return CountsByte(offset + i); });
    if (!header) return -1;
    offset += header->size + header->length;
    if (offset > counts_size_) return -1;
  }
  return offset;
}

// Finds the bytes of the entry's record, header included, with `end` one past the last. Both stay
// -1 until every check has passed, so a caller needs to test only `start`.
void WordIndex::occurrence_range(std::int64_t position, std::int64_t& start, std::int64_t& end) {
  start = end = -1;
  if (position < 0) return;
  // All three are opened before anything is read: the first one missing is the one reported, and
  // the code below may use count_index_ and counts_ directly.
  for (const IndexFile file : {IndexFile::kWordList, IndexFile::kCountIndex, IndexFile::kCounts}) {
    const bool open = file == IndexFile::kWordList     ? WordList() != nullptr
                      : file == IndexFile::kCountIndex ? CountIndex() != nullptr
                                                       : Counts() != nullptr;
    if (!open) {
      Fail(file, file_status(file));
      return;
    }
  }
  if (!CheckCountIndex()) return;
  corpus::PagedFile* index = count_index_.get();
  const std::int64_t n = position / kBlock;
  if (const int status = LoadBlock(n); status != corpus::kUsable) {
    WordListFailure(status);
    return;
  }
  // CountIndexEntry does not check its number, so this must come before it.
  if (n > static_cast<std::int64_t>(index->loaded() / 4) - 1) {
    Fail(IndexFile::kCountIndex, kIndexDamaged);
    if (!damage(IndexFile::kCountIndex).any() && !Sample())
      Note(IndexFile::kCountIndex, "holds no entry for word-list block " + Number(n));
    return;
  }
  const std::int64_t first = CountIndexEntry(*index, n);
  if (first >= counts_size_) {
    Fail(IndexFile::kCounts, kIndexDamaged);
    if (!damage(IndexFile::kCounts).any() && !Sample())
      Note(IndexFile::kCounts, "block " + Number(n) + "'s records begin at " + Number(first) +
                                   ", past the file's end at " +
                                   Number(std::max<std::int64_t>(0, counts_->size())));
    return;
  }
  // Entries of the block that begin before the position.
  const std::int64_t s = SkipRecords(first, EntriesBefore(entries_, position % kBlock));
  const std::int64_t e = s < 0 ? -1 : SkipRecords(s, 1);
  if (e < 0) {
    Fail(IndexFile::kCounts, kIndexDamaged);
    if (std::find(records_noted_.begin(), records_noted_.end(), n) == records_noted_.end() &&
        !Sample()) {
      records_noted_.push_back(n);
      Note(IndexFile::kCounts, "a record of block " + Number(n) + " runs past the file's end");
    }
    return;
  }
  // The record itself can be read, but a wrong length in the block shifts each record after it,
  // and the range could then belong to another form.
  if (!CheckBlockRecords(n, first)) {
    Fail(IndexFile::kCounts, kIndexDamaged);
    return;
  }
  start = s;
  end = e;
}

// Hands up to `most` entries of one record to `take`. A cursor at `start` means that the header is
// still to be read, one further on points at the next entry, and -1 is the end, by failure too.
// Entries are coded as steps from the one before, and the sum lives in running_sum_ between calls:
// a record must be walked to its end, or started again, before another one is walked.
template <typename Take>
void WordIndex::WalkWorks(std::int64_t start, std::int64_t end, std::int64_t& cursor,
                          std::size_t most, Take take) {
  const auto finish = [&cursor] { cursor = -1; };
  if (most == 0) return;
  // The usual end as well: after the last entry the cursor equals `end`, and the next call turns
  // it into -1.
  if (!Counts() || cursor < 0 || cursor < start || cursor >= end || end > counts_size_)
    return finish();
  if (cursor == start) {
    const auto header = ReadRecordHeader([&](int i) { return CountsByte(cursor + i); });
    if (!header) return finish();
    cursor += header->size;
    running_sum_ = 0;
    // The header fills the whole record: the form has no works, which is told as a single entry of
    // zeros.
    if (cursor == end) {
      take(0, 0, 0);
      // A further entry would be the end.
      if (most > 1) finish();
      return;
    }
    if (cursor > end) return finish();
  }
  // Bytes of the entries, none at or past the record's end; those of the loaded page are
  // read in place, and the next page is loaded through CountsByte.
  const unsigned char* page = nullptr;
  std::int64_t page_start = 0, page_end = 0;
  const auto next = [&]() -> int {
    // An entry cut off by the record's end stops here instead of reading on into the next record.
    if (cursor >= end) return -1;
    if (cursor >= page_start && cursor < page_end) return page[cursor++ - page_start];
    const int b = CountsByte(cursor++);
    // CountsByte may have changed the page, so its address and bounds are taken anew before the
    // next byte is read in place.
    page = counts_->data();
    page_start = counts_->page_start();
    page_end = page_start + static_cast<std::int64_t>(counts_->loaded());
    return b;
  };
  ByteSpan pairs;  // the author-work list, once an entry needs it
  bool listed = false;
  for (std::size_t taken = 0; taken < most; ++taken) {
    const auto entry = DecodeWorkEntry(next);
    if (!entry) return finish();
    // Steps of 5, 3 and 1 name the pairs 5, 8 and 9.
    const std::int64_t sum = running_sum_ += entry->step;
    if (!listed) {
      listed = true;
      if (const corpus::PagedFile* list = AuthorWorkList()) pairs = {list->data(), list->loaded()};
    }
    // A pair the list names, read in place; any other is told by NamePair.
    const auto named = PairOf(pairs, sum);
    if (named && (kind_ != corpus::kTlgIndex || named->author <= kLastTlgAuthor)) {
      take(entry->count, named->author, named->work);
      continue;
    }
    // The count is still handed on when the pair has no name, with -1 for author and work, so the
    // caller can decide whether to drop it.
    std::int64_t author = -1, work = -1;
    NamePair(sum, author, work);
    take(entry->count, author, work);
  }
}

// Looks the pair up again to find out why it has no name. An unusable list is a failure; a pair
// outside the list or a TLG author number too large is only noted, and the walk goes on. In each
// of these cases both results stay -1.
void WordIndex::NamePair(std::int64_t pair, std::int64_t& author, std::int64_t& work) {
  author = work = -1;
  corpus::PagedFile* list = AuthorWorkList();
  if (!list) {
    Fail(IndexFile::kAuthorWorkList, file_status(IndexFile::kAuthorWorkList));
    return;
  }
  const auto named = PairOf({list->data(), list->loaded()}, pair);
  if (!named) {
    if (!Sample())
      Note(IndexFile::kAuthorWorkList,
           "pair " + Number(pair) + " lies past the file's end (it holds " +
               Number(static_cast<std::int64_t>(list->loaded() / kPairBytes)) + " pairs)");
  } else if (kind_ == corpus::kTlgIndex && named->author > kLastTlgAuthor) {
    Note(IndexFile::kAuthorWorkList, "pair " + Number(pair) + " names author " +
                                         Number(named->author) +
                                         ", not a TLG author number of four digits");
  } else {
    author = named->author;
    work = named->work;
  }
}

// Returns 0 for the last entry too, leaving the cursor at `end`; the call after it gives
// kNoMoreWorks and leaves count, author and work as they were. A broken record ends in the same
// way as a finished one.
int WordIndex::next_work(std::int64_t start, std::int64_t end, std::int64_t& cursor,
                         std::int64_t& count, std::int64_t& author, std::int64_t& work) {
  WalkWorks(start, end, cursor, 1, [&](std::int64_t c, std::int64_t a, std::int64_t w) {
    count = c;
    author = a;
    work = w;
  });
  return cursor == -1 ? kNoMoreWorks : 0;
}

// Adds to `works` without clearing it. When exactly `most` entries were left, the cursor stands at
// `end` and one more call, which adds nothing, sets it to -1.
void WordIndex::next_works(std::int64_t start, std::int64_t end, std::int64_t& cursor,
                           std::size_t most, std::vector<FormWork>& works) {
  WalkWorks(start, end, cursor, most, [&works](std::int64_t c, std::int64_t a, std::int64_t w) {
    works.push_back({c, a, w});
  });
}

}  // namespace kelidon::wordindex
