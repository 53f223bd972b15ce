/*
 * Looks up Greek word forms in the index's word list and lists the works that hold a form, with
 * their counts. Open comes first: it finds the files and takes the small tables into memory, and
 * until it answers kOpened, Find and Works give nothing. Find turns a key into a bucket, the
 * bucket into a range of blocks, and leaves the entry it reaches in current_, where Fill starts.
 * Previous, Next and Works go out from a Word handed back earlier. The lookups share one loaded
 * block with its decoded entries and one counts window, so an entry's index has meaning only while
 * its own block is loaded. FormSearchPattern stands apart and needs no reader.
 */
#include "wordindex/tlg_index_reader.h"

#include <algorithm>
#include <limits>

#include "corpus/corpus_kind.h"
#include "corpus/paged_file.h"

namespace kelidon::wordindex {

namespace {

constexpr std::int64_t kBlock = static_cast<std::int64_t>(kWordBlockSize);
constexpr text::IndexOrder kOrder = text::IndexOrder::kGreek;
constexpr std::string_view kWholeFormClass = "[^A-Z|=\\)(+]";
constexpr std::string_view kBreathings = ")(";
constexpr std::string_view kMarksAfterLetter = ")(/\\=|+";
constexpr std::string_view kAlternative = "||";
// The collation value of E: a key with E second also looks in the next bucket.
constexpr int kValueOfE = 6;

}  // namespace

// The second spelling moves the run of marks that starts at the breathing to the front. For
// AI)/DWS the breathing is at 2 and the run ends at 4, so the parts ")/", "AI" and "DWS" are
// joined as )/AIDWS.
std::string FormSearchPattern(std::string_view form, FormEnd end) {
  const std::string_view ending = end == FormEnd::kClass ? kWholeFormClass : std::string_view();
  std::string pattern = std::string(form) + std::string(ending);
  const std::size_t breathing = form.find_first_of(kBreathings);
  // A form without a breathing gives npos and leaves here too, as does one whose breathing already
  // stands first.
  if (breathing != 1 && breathing != 2) return pattern;
  std::size_t marks_end = breathing;
  while (marks_end < form.size() &&
         kMarksAfterLetter.find(form[marks_end]) != std::string_view::npos)
    ++marks_end;
  pattern += kAlternative;
  pattern += form.substr(breathing, marks_end - breathing);
  pattern += form.substr(0, breathing);
  pattern += form.substr(marks_end);
  pattern += ending;
  return pattern;
}

// The settings are kept by reference, so they must outlive the reader.
TlgIndexReader::TlgIndexReader(const config::UserProfile& settings) : settings_(settings) {}

int TlgIndexReader::Open() {
  opened_ = false;
  missing_.clear();
  damaged_file_.clear();
  damage_ = {};
  const auto locate = [this](std::string_view name) {
    corpus::LocatedFile file(settings_, name, corpus::kTlgIndex, true);
    if (!file.found() && missing_.empty()) missing_ = name;
    return file;
  };
  // The word list and the counts stay open as members, since lookups go on reading them. The other
  // three are needed only until their bytes are in memory.
  word_list_ = locate(kWordListFile);
  counts_ = locate(kCountsFile);
  corpus::LocatedFile bucket_table = locate(kBucketTableFile);
  corpus::LocatedFile count_index = locate(kCountIndexFile);
  corpus::LocatedFile author_work = locate(kAuthorWorkFile);
  if (!missing_.empty()) return kFilesMissing;

  // The small files whole, as far as their areas take them.
  const auto read_whole = [](corpus::LocatedFile& file, std::vector<unsigned char>& area,
                             std::size_t capacity, std::size_t limit) {
    area.assign(capacity, 0);
    // Shrinking the area to the bytes read makes size() the count of real bytes, which the minimum
    // checks below and the later bounds checks rely on.
    area.resize(file.read(0, limit, area.data()));
  };
  read_whole(bucket_table, bucket_table_, kBucketTableArea, kBucketTableRead);
  read_whole(count_index, count_index_, kCountIndexArea, kCountIndexRead);
  read_whole(author_work, author_work_, kAuthorWorkArea, kAuthorWorkRead);
  const struct {
    std::string_view name;
    std::size_t size, minimum;
  } small_files[] = {{kBucketTableFile, bucket_table_.size(), kBucketTableMinimum},
                     {kCountIndexFile, count_index_.size(), kCountIndexMinimum},
                     {kAuthorWorkFile, author_work_.size(), kAuthorWorkMinimum}};
  for (const auto& f : small_files)
    if (f.size < f.minimum)
      Note(f.name, "holds " + std::to_string(f.size) + " bytes, fewer than the " +
                       std::to_string(f.minimum) + " a lookup needs");
  if (damage_.any()) return kFilesDamaged;

  // A second Open must not answer from the files read before, so the loaded block, the current
  // entry and the remembered record are all dropped.
  block_.assign(kBlockArea, 0);
  window_.assign(kCountsWindowArea, 0);
  block_length_ = 0;
  block_number_ = -1;
  entries_.clear();
  current_.reset();
  record_row_ = record_offset_ = -1;
  opened_ = true;
  return kOpened;
}

// One byte a bucket: a bucket has at most 255 blocks, and one outside the table has none.
int TlgIndexReader::BucketBlocks(int bucket) const {
  if (bucket < 0 || static_cast<std::size_t>(bucket) >= bucket_table_.size()) return 0;
  return bucket_table_[bucket];
}

// The table holds only sizes, so a bucket's first block is the sum of the sizes before it: with
// sizes 2, 0, 3, bucket 2 starts at block 2. A bucket past the table starts where the last one
// ends.
std::int64_t TlgIndexReader::BucketStart(int bucket) const {
  const std::size_t end =
      std::min(static_cast<std::size_t>(std::max(bucket, 0)), bucket_table_.size());
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < end; ++i) sum += bucket_table_[i];
  return sum;
}

// Rounded up, so that a short last block counts as one.
std::int64_t TlgIndexReader::WordListBlocks() {
  const std::int64_t length = word_list_.length();
  return length <= 0 ? 0 : (length + kBlock - 1) / kBlock;
}

// Success replaces block_ and entries_, which ends every view into the former block and makes
// indexes into its entries void.
int TlgIndexReader::LoadBlock(std::int64_t n) {
  // With nothing loaded block_number_ is -1, so without the test of n a request for block -1 would
  // pass as loaded.
  if (n == block_number_ && n >= 0) return corpus::kUsable;
  if (!opened_) return corpus::kNotFound;
  // Keeps n * kBlock below from overflowing.
  if (n < 0 || n > std::numeric_limits<std::int64_t>::max() / kBlock - 2) return corpus::kTooShort;
  // Read into a fresh area: a failed read leaves the loaded block as it was.
  std::vector<unsigned char> area(kBlockArea, 0);
  const std::size_t read =
      word_list_.read(static_cast<std::uint64_t>(n * kBlock), kWordBlockSize, area.data());
  ++block_reads_;
  if (read < kSmallestBlock) return corpus::kTooShort;
  block_ = std::move(area);
  block_length_ = read;
  block_number_ = n;
  entries_ = DecodeWordBlock(Block());
  return corpus::kUsable;
}

int TlgIndexReader::BucketOfKey(std::string_view key) {
  return text::BucketOf(text::NormaliseKey(key, kOrder), kOrder);
}

int TlgIndexReader::Find(std::string_view key_typed) {
  if (!opened_) return corpus::kNotFound;
  const std::string key = text::NormaliseKey(key_typed, kOrder);
  const int bucket = text::BucketOf(key, kOrder);
  const std::int64_t lo = BucketStart(bucket);
  std::int64_t hi = lo + BucketBlocks(bucket);
  // The next bucket's blocks follow directly, so raising the upper bound is enough: with 2 blocks
  // in the key's bucket and 1 in the next, the search covers 3.
  if (text::CollationValue(key[1], kOrder) == kValueOfE) hi += BucketBlocks(bucket + 1);

  // The views given back point into block_ and last until the next load. After a failed load they
  // still show the block loaded before, so the status has to be looked at first.
  const BlockSearch search = SearchBlocks(
      key, kOrder, lo, hi, [this](std::int64_t n, std::string_view& first, std::string_view& last) {
        const int status = LoadBlock(n);
        first = entries_.empty() ? std::string_view() : FormOf(Block(), entries_.front());
        last = entries_.empty() ? std::string_view() : FormOf(Block(), entries_.back());
        return status;
      });
  if (search.status != corpus::kUsable) return search.status;

  // A key beyond the last form lands past the word list: on its last entry.
  const std::int64_t blocks = WordListBlocks();
  // An empty word list makes this -1, which LoadBlock refuses as too short.
  const std::int64_t block = std::min(search.block, blocks - 1);
  if (const int status = LoadBlock(block); status != corpus::kUsable) return status;
  if (entries_.empty()) return corpus::kTooShort;
  if (block < search.block) {
    current_ = Entry{block, entries_.size() - 1};
    return corpus::kUsable;
  }
  const std::size_t at = FirstNotBelow(key, kOrder, Block(), entries_);
  if (at < entries_.size()) {
    current_ = Entry{block, at};
    return corpus::kUsable;
  }
  // Every form of the block lies below the key: the next entry, or this block's last.
  const Entry last{block, entries_.size() - 1};
  // After may load the next block and replace entries_, so the fallback entry is made before the
  // call.
  current_ = After(last).value_or(last);
  return corpus::kUsable;
}

// The entry's block must be the loaded one. The form is copied, so a Word stays good after other
// blocks are loaded.
TlgIndexReader::Word TlgIndexReader::WordOf(const Entry& e) const {
  const WordEntry& w = entries_[e.index];
  return Word{std::string(FormOf(Block(), w)), w.frequency, e.block, w.offset};
}

// Loads the entry's own block first, as another may have been loaded since. When it answers an
// entry, that entry's block is the loaded one, so WordOf can follow at once.
std::optional<TlgIndexReader::Entry> TlgIndexReader::After(Entry e) {
  if (LoadBlock(e.block) != corpus::kUsable || e.index >= entries_.size()) return std::nullopt;
  if (entries_[e.index].end_of_index) return std::nullopt;
  if (e.index + 1 < entries_.size()) return Entry{e.block, e.index + 1};
  if (LoadBlock(e.block + 1) != corpus::kUsable || entries_.empty()) return std::nullopt;
  return Entry{e.block + 1, 0};
}

// Unlike After, this trusts the caller to have the entry's block loaded: within a block it only
// counts down. Previous sees to that through EntryOf.
std::optional<TlgIndexReader::Entry> TlgIndexReader::Before(Entry e) {
  if (e.index > 0) return Entry{e.block, e.index - 1};
  if (e.block == 0 || LoadBlock(e.block - 1) != corpus::kUsable || entries_.empty())
    return std::nullopt;
  return Entry{e.block - 1, entries_.size() - 1};
}

// Turns a row's block and offset back into an index and leaves that block loaded. An offset that
// is not exactly an entry's start gives none.
std::optional<TlgIndexReader::Entry> TlgIndexReader::EntryOf(const Word& word) {
  if (LoadBlock(word.block) != corpus::kUsable || entries_.empty()) return std::nullopt;
  const std::size_t i = EntryHolding(entries_, word.offset);
  if (entries_[i].offset != word.offset) return std::nullopt;
  return Entry{word.block, i};
}

// Walks on a copy of current_, so repeated calls give the same rows.
std::vector<TlgIndexReader::Word> TlgIndexReader::Fill(int rows) {
  std::vector<Word> words;
  std::optional<Entry> e = current_;
  while (e && static_cast<int>(words.size()) < rows) {
    if (LoadBlock(e->block) != corpus::kUsable || e->index >= entries_.size()) break;
    words.push_back(WordOf(*e));
    // Leaves before After, which could read another block for a row nobody asked for.
    if (static_cast<int>(words.size()) == rows) break;
    e = After(*e);
  }
  return words;
}

std::optional<TlgIndexReader::Word> TlgIndexReader::Previous(const Word& word) {
  const std::optional<Entry> at = EntryOf(word);
  if (!at) return std::nullopt;
  const std::optional<Entry> before = Before(*at);
  if (!before) return std::nullopt;
  return WordOf(*before);
}

std::optional<TlgIndexReader::Word> TlgIndexReader::Next(const Word& word) {
  const std::optional<Entry> at = EntryOf(word);
  if (!at) return std::nullopt;
  const std::optional<Entry> after = After(*at);
  if (!after) return std::nullopt;
  return WordOf(*after);
}

// The window is cleared first, so no bytes of an earlier read remain behind a short one. The count
// is cut to the window's size.
std::size_t TlgIndexReader::ReadCounts(std::int64_t offset, std::size_t count) {
  ++counts_reads_;
  std::fill(window_.begin(), window_.end(), 0);
  if (offset < 0) return 0;
  return counts_.read(static_cast<std::uint64_t>(offset), std::min(count, window_.size()),
                      window_.data());
}

// The count index gives only where a block's first record starts. Records follow the order of the
// block's entries, so the word's record is reached by stepping over as many records as entries
// stand before it.
std::int64_t TlgIndexReader::RecordOffset(const Word& word) {
  if (word.row_data() == record_row_) return record_offset_;
  const std::optional<Entry> at = EntryOf(word);
  if (!at) return -1;
  const std::int64_t n = word.block;
  // Only whole four-byte entries count; a block past them has no known record.
  if (n < 0 || static_cast<std::size_t>(n) >= count_index_.size() / 4) return -1;
  const unsigned char* p = count_index_.data() + n * 4;
  // Highest byte first: 00 01 02 03 gives 66051. The first byte is widened before its shift, so
  // offsets from 2^31 up stay positive.
  std::int64_t window_start = (std::int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  const std::int64_t records = static_cast<std::int64_t>(at->index);

  // Stepping over the records before the word's: the window moves on once most of it has
  // been passed, or when a record's header lies past what it holds.
  std::size_t read = ReadCounts(window_start, kCountsWindow);
  std::int64_t pos = 0;
  for (std::int64_t r = 0; r < records; ++r) {
    if (pos > kCountsWindowPassed || pos + 3 > static_cast<std::int64_t>(read)) {
      window_start += pos;
      pos = 0;
      read = ReadCounts(window_start, kCountsWindow);
    }
    const auto header = ReadRecordHeader([&](int i) -> int {
      return pos + i < static_cast<std::int64_t>(read) ? window_[pos + i] : -1;
    });
    if (!header) return -1;
    // This may carry pos far past the window when a work list is long; the next turn then moves
    // the window straight to that place.
    pos += header->size + header->length;
  }
  // Remembered only on success, so a failed search is tried again. Paging through one word's works
  // then steps over the records once.
  record_row_ = word.row_data();
  record_offset_ = window_start + pos;
  return record_offset_;
}

// Each call decodes the list from its start, because a work's pair number is the sum of all steps
// before it. It stops at the limit, so works_cut_ tells of a pair out of reach only if the call
// got that far.
std::vector<TlgIndexReader::Work> TlgIndexReader::Works(const Word& word, std::size_t skip,
                                                        std::size_t limit) {
  std::vector<Work> works;
  works_cut_ = false;
  if (!opened_ || limit == 0) return works;
  const std::int64_t record = RecordOffset(word);
  if (record < 0) return works;

  // The record: 256 bytes first, whole when its work list is longer (at most 16382 bytes).
  std::size_t read = ReadCounts(record, kRecordFirstRead);
  const auto byte_at = [&](int i) -> int {
    return i < static_cast<int>(read) ? window_[static_cast<std::size_t>(i)] : -1;
  };
  std::optional<RecordHeader> header = ReadRecordHeader(byte_at);
  if (!header) return works;
  std::int64_t length = std::min(header->length, kMaxWorkList);
  works_cut_ = header->length > kMaxWorkList;
  // A 2-byte header with a list of 300 needs 302 bytes, more than the first 256, so 306 are read.
  // The length is then cut to what the file really gave.
  if (header->size + length > static_cast<std::int64_t>(read)) {
    read = ReadCounts(record, static_cast<std::size_t>(length) + kRecordSlack);
    length = std::min<std::int64_t>(length, static_cast<std::int64_t>(read) - header->size);
  }
  if (length <= 0) return works;

  std::int64_t cursor = header->size;
  const std::int64_t end = header->size + length;
  std::int64_t pair = 0;
  std::size_t seen = 0;
  while (works.size() < limit) {
    const auto entry =
        DecodeWorkEntry([&]() -> int { return cursor < end ? window_[cursor++] : -1; });
    if (!entry) break;
    // The step is added before the count is tested: a step of 100 with count 0 and then one of 5
    // with count 2 lists pair 105, not pair 5.
    pair += entry->step;
    if (entry->count == 0) continue;
    // Pairs are numbered from 1, so the first lies at offset 0.
    if (kPairBytes * (pair - 1) > kLastPairOffset) {
      works_cut_ = true;
      break;
    }
    const std::optional<AuthorAndWork> aw = PairOf(author_work_, pair);
    if (!aw) break;
    // Passed over before the skip counts, which counts listed works.
    if (aw->author > kLastTlgAuthor) {
      // Later pages pass the same pairs again, so only the call that starts at the first work
      // makes the note.
      if (!skip)
        Note(kAuthorWorkFile, "pair " + std::to_string(pair) + " names author " +
                                  std::to_string(aw->author) +
                                  ", not a TLG author number of four digits");
      continue;
    }
    if (seen++ < skip) continue;
    works.push_back({entry->count, aw->author, aw->work});
  }
  return works;
}

}  // namespace kelidon::wordindex
