#include "wordindex/word_index.h"

#include <algorithm>
#include <limits>

#include "config/user_profile.h"

namespace kelidon::wordindex {

namespace {

// Reader settings of the five files: buffer bytes and the smallest acceptable size.
constexpr std::size_t kWordListCapacity = 16400;
constexpr std::size_t kBucketTableCapacity = 4096;
constexpr std::size_t kBucketTableMinimum = 128;
constexpr std::size_t kCountIndexCapacity = 16384;
constexpr std::size_t kCountIndexMinimum = 4;
constexpr std::size_t kCountsCapacity = 16400;
constexpr std::size_t kAuthorWorkCapacity = 65536;
constexpr std::size_t kAuthorWorkMinimum = 128;
// A whole-read file larger than its buffer is read whole up to this size, so that a large
// index is not cut off at its buffer.
constexpr std::size_t kLargestWholeFile = std::size_t{64} << 20;
constexpr std::int64_t kBlock = static_cast<std::int64_t>(kWordBlockSize);

}  // namespace

WordIndex::WordIndex(const config::UserProfile& settings, int kind)
    : settings_(settings), kind_(kind), order_(text::OrderOfKind(kind)) {}

WordIndex::~WordIndex() = default;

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

corpus::PagedFile* WordIndex::WordList() {
  if (!word_list_tried_) {
    word_list_tried_ = true;
    word_list_ =
        std::make_unique<corpus::PagedFile>(settings_, kWordListCapacity, kWordListName, kind_,
                                            true, corpus::PagedFile::kPaged, kWordBlockSize);
  }
  return word_list_->file().found() && word_list_->status() != corpus::kNoBuffer ? word_list_.get()
                                                                                 : nullptr;
}

corpus::PagedFile* WordIndex::BucketTable() {
  if (!bucket_table_tried_) {
    bucket_table_tried_ = true;
    bucket_table_ = OpenWhole(kBucketTableName, kBucketTableCapacity, kBucketTableMinimum);
  }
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

int WordIndex::bucket_blocks(int bucket) {
  corpus::PagedFile* table = BucketTable();
  if (!table || bucket < 0 || static_cast<std::size_t>(bucket) >= table->loaded()) return 0;
  return table->data()[bucket];
}

std::int64_t WordIndex::bucket_start(int bucket) {
  corpus::PagedFile* table = BucketTable();
  if (!table) return 0;
  const std::size_t end = std::min(static_cast<std::size_t>(std::max(bucket, 0)), table->loaded());
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < end; ++i) sum += table->data()[i];
  return sum;
}

int WordIndex::block_count() {
  if (!BucketTable()) return 0;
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

void WordIndex::Invalidate() {
  ForgetBlock();
  current_valid_ = false;
  current_ = -1;
}

int WordIndex::LoadBlock(std::int64_t n) {
  if (n == block_number_ && n >= 0) return corpus::kUsable;
  corpus::PagedFile* list = WordList();
  if (!list) return corpus::kNotFound;
  ForgetBlock();
  if (n < 0 || n > std::numeric_limits<std::int64_t>::max() / kBlock - 2) return corpus::kTooShort;
  const int status = list->load(n * kBlock, kWordBlockSize);
  ++block_reads_;
  if (list->page_start() != n * kBlock || list->loaded() < kWordBlockSize) return corpus::kTooShort;
  if (status != corpus::kUsable) return status;
  std::copy_n(list->data(), kWordBlockSize, block_.begin());
  block_number_ = n;

  entries_ = DecodeWordBlock(block_);
  if (!entries_.empty()) {
    first_form_ = std::string(FormAt(entries_.front()));
    last_form_ = std::string(FormAt(entries_.back()));
    last_entry_ = entries_.back().offset;
  }
  return corpus::kUsable;
}

int WordIndex::position_at_block(std::int64_t n, bool at_end) {
  if (!WordList()) {
    Invalidate();
    return corpus::kNotFound;
  }
  if (const int status = LoadBlock(n); status != corpus::kUsable) {
    Invalidate();
    return status;
  }
  if (entries_.empty()) {
    Invalidate();
    return corpus::kTooShort;
  }
  current_ = n * kBlock + (at_end ? entries_.back().offset : entries_.front().offset);
  current_valid_ = true;
  return corpus::kUsable;
}

int WordIndex::find(std::string_view form) {
  if (!WordList() || !BucketTable()) {
    Invalidate();
    return corpus::kNotFound;
  }
  const std::string key = text::NormaliseKey(form, order_);
  const int bucket = text::BucketOf(key, order_);
  std::int64_t lo = bucket_start(bucket);
  std::int64_t hi = lo + bucket_blocks(bucket);

  const BlockSearch search = SearchBlocks(
      key, order_, lo, hi, [this](std::int64_t n, std::string_view& first, std::string_view& last) {
        const int status = LoadBlock(n);
        first = first_form_;
        last = last_form_;
        return status;
      });
  if (search.status != corpus::kUsable) {
    Invalidate();
    return search.status;
  }
  lo = search.block;
  if (const int status = LoadBlock(lo); status != corpus::kUsable) {
    Invalidate();
    return status;
  }
  if (entries_.empty()) {
    Invalidate();
    return corpus::kTooShort;
  }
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
  std::int64_t position = current_, frequency = 0;
  if (const std::string next = step(1, position, frequency);
      next != kAfterLast && next != kStepError)
    current_ = position;
  return corpus::kUsable;
}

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

int WordIndex::CountsByte(std::int64_t offset) {
  if (offset < 0 || offset >= counts_size_) return -1;
  return counts_->byte(offset);
}

std::int64_t WordIndex::SkipRecords(std::int64_t offset, std::int64_t records) {
  for (std::int64_t r = 0; r < records; ++r) {
    const auto header = ReadRecordHeader([&](int i) { return CountsByte(offset + i); });
    if (!header) return -1;
    offset += header->size + header->length;
    if (offset > counts_size_) return -1;
  }
  return offset;
}

void WordIndex::occurrence_range(std::int64_t position, std::int64_t& start, std::int64_t& end) {
  start = end = -1;
  corpus::PagedFile* index = CountIndex();
  if (position < 0 || !index || !Counts() || !WordList()) return;
  const std::int64_t n = position / kBlock;
  if (LoadBlock(n) != corpus::kUsable) return;
  if (n > static_cast<std::int64_t>(index->loaded() / 4) - 1) return;
  const unsigned char* p = index->data() + n * 4;
  const std::int64_t first = (std::int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
  // Entries of the block that begin before the position.
  const std::int64_t s = SkipRecords(first, EntriesBefore(entries_, position % kBlock));
  if (s < 0) return;
  const std::int64_t e = SkipRecords(s, 1);
  if (e < 0) return;
  start = s;
  end = e;
}

int WordIndex::next_work(std::int64_t start, std::int64_t end, std::int64_t& cursor,
                         std::int64_t& count, std::int64_t& author, std::int64_t& work) {
  const auto finish = [&cursor] {
    cursor = -1;
    return kNoMoreWorks;
  };
  if (!Counts() || cursor < 0 || cursor < start || cursor >= end || end > counts_size_)
    return finish();
  if (cursor == start) {
    const auto header = ReadRecordHeader([&](int i) { return CountsByte(cursor + i); });
    if (!header) return finish();
    cursor += header->size;
    running_sum_ = 0;
    if (cursor == end) {
      count = author = work = 0;
      return 0;
    }
    if (cursor > end) return finish();
  }
  // Bytes of the entry, none at or past the record's end.
  const auto entry =
      DecodeWorkEntry([&]() -> int { return cursor < end ? CountsByte(cursor++) : -1; });
  if (!entry) return finish();
  count = entry->count;
  running_sum_ += entry->step;
  author = work = -1;
  if (corpus::PagedFile* list = AuthorWorkList()) {
    if (const auto pair = PairOf({list->data(), list->loaded()}, running_sum_)) {
      author = pair->author;
      work = pair->work;
    }
  }
  return 0;
}

}  // namespace kelidon::wordindex
