/*
 * Serves bytes of a corpus file from one buffer that holds either the whole file or a movable
 * page. open() finds the file and sizes the buffer; whole mode fills it there, while paged mode
 * waits for the first access, when ensure() or At() misses and calls load(). page_start_ and
 * loaded_ say which stretch of the file the buffer stands for, and lookups are checked against
 * them.
 */
#include "corpus/paged_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"

namespace kelidon::corpus {

namespace {
constexpr std::size_t kMaxFileName = 255;
}

int StatusOfProblem(const config::FileProblem& problem) {
  switch (problem.kind) {
    case config::FileProblem::kNotRegular:
      return kNotRegular;
    case config::FileProblem::kUnreadable:
      return kUnreadable;
    default:
      return kNotFound;
  }
}

// settings is kept by reference and used again at each open(), so it must outlive this object.
PagedFile::PagedFile(const config::UserProfile& settings, std::size_t capacity,
                     std::string_view file_name, int kind, bool open_now, Mode mode,
                     std::size_t minimum, std::size_t block_size)
    : settings_(settings),
      scratch_(kScratchSize, 0),
      block_size_(block_size == 0 ? kBlockSize : block_size),
      kind_(kind),
      capacity_(capacity),
      whole_file_(mode == kWhole && capacity == kWholeFile),
      minimum_(minimum),
      mode_(mode) {
  file_name_ = ExpandFileName(file_name.substr(0, kMaxFileName), kind);
  if (open_now) open(file_name);
}

int PagedFile::open(std::string_view file_name) {
  // The former file's state is dropped before the first return, so after a failed open At() and
  // bytes() find none of its bytes.
  file_ = LocatedFile();
  loaded_ = 0;
  read_failed_ = false;
  page_start_ = 0;
  file_name_ = ExpandFileName(file_name.substr(0, kMaxFileName), kind_);
  if (file_name_.empty()) return status_ = kNoName;

  file_ = LocatedFile(settings_, file_name_, kind_, /*close_after_opening=*/false);
  if (!file_.found()) return status_ = StatusOfProblem(file_.problem());
  // The handle the look opened serves the length and a whole file's load, and is closed
  // once the file is open: none stays open between reads, and none is opened thrice.
  struct CloseWhenOpen {
    LocatedFile& file;
    // Runs after the return expression is evaluated, so load(0, capacity_) below still reads
    // through the open handle.
    ~CloseWhenOpen() { file.close_now(); }
  } close_when_open{file_};

  std::int64_t length = 0;
  opened_length_ = -1;
  if (mode_ == kWhole) {
    length = file_.length();
    if (length < 0) return status_ = StatusOfProblem(file_.problem());
    opened_length_ = length;
    if (whole_file_) {
      // A file longer than memory can address cannot be held whole.
      if (static_cast<std::uint64_t>(length) >= static_cast<std::uint64_t>(kWholeFile))
        return status_ = kNoBuffer;
      capacity_ = static_cast<std::size_t>(length);
    }
  }
  try {
    // Whole mode keeps room for a terminating zero after the data.
    buffer_.assign(capacity_ + 1, 0);
  } catch (const std::bad_alloc&) {
    // load(), ensure() and At() take an empty buffer as nothing to serve from. A file of 0 bytes
    // still gets a buffer of one byte and is not mistaken for this.
    buffer_.clear();
    return status_ = kNoBuffer;
  }
  if (mode_ == kWhole) {
    if (static_cast<std::uint64_t>(length) < minimum_) return status_ = kTooShort;
    return load(0, capacity_);
  }
  return status_ = kUsable;
}

int PagedFile::load(std::int64_t offset, std::size_t count) {
  if (buffer_.empty())
    return status_ = (file_.found() ? kNoBuffer : StatusOfProblem(file_.problem()));
  if (offset < 0) offset = 0;
  // Noted before count is rewritten: only a count of 0 places the page by direction, while a count
  // of one block keeps the plain rounding.
  const bool miss = count == 0;
  std::size_t unit = count;
  if (mode_ == kPaged && (count == 0 || count == block_size_)) {
    count = capacity_ > 8 ? capacity_ - 8 : capacity_;
    unit = block_size_;
  }
  count = std::min(count, capacity_);
  // An empty file in whole mode arrives with a count of 0, and the rounding below would divide by
  // zero.
  if (unit == 0) unit = 1;
  std::int64_t start = offset - offset % static_cast<std::int64_t>(unit);
  if (mode_ == kPaged && miss) {
    // A miss keeps the block next to the one needed in the page: going forward the one
    // before it, going back the one after it. A window of text whose lines straddle two
    // blocks is then served from one page, instead of reloading at every line.
    const auto block = static_cast<std::int64_t>(kBlockSize);
    const std::int64_t blocks = std::max<std::int64_t>(1, static_cast<std::int64_t>(count) / block);
    const std::int64_t needed = offset / block;
    // Compares with the page about to be replaced, so page_start_ must be set only afterwards.
    // With nothing loaded, the miss counts as forward.
    const bool backward = loaded_ != 0 && offset < page_start_;
    const std::int64_t behind = blocks >= 2 ? 1 : 0;
    const std::int64_t first =
        backward ? needed - std::max<std::int64_t>(0, blocks - 2) : needed - behind;
    // With a capacity of 16400, count is 16392 and blocks is 2. Offset 20000 lies in block 2:
    // going forward the page starts at 8192 (block 1), going back at 16384 (block 2).
    start = std::max<std::int64_t>(0, std::min(first, needed)) * block;
  }

  page_start_ = start;
  loaded_ = file_.read(static_cast<std::uint64_t>(start), count, buffer_.data());
  if (file_.read_failed()) {
    // Bytes that arrived before the failure are given up too, so a partial page is never served.
    read_failed_ = true;
    loaded_ = 0;
    buffer_[0] = 0;
    return status_ = kUnreadable;
  }
  if (mode_ == kPaged) {
    status_ = loaded_ < minimum_ ? kShortRead : kUsable;
  } else {
    buffer_[loaded_] = 0;
    status_ = kUsable;
  }
  return status_;
}

int PagedFile::ensure(std::int64_t offset, std::size_t count) {
  if (buffer_.empty()) return status_ == kUsable ? kNoBuffer : status_;
  if (mode_ == kWhole) {
    // The end itself counts: with 100 bytes loaded from 0, offset 100 is usable and 101 is not.
    // count plays no part here.
    return offset >= page_start_ && offset <= page_start_ + static_cast<std::int64_t>(loaded_)
               ? kUsable
               : kShortRead;
  }
  const bool inside =
      loaded_ != 0 && loaded_ >= count && offset >= page_start_ &&
      offset + static_cast<std::int64_t>(count) <= page_start_ + static_cast<std::int64_t>(loaded_);
  if (inside) return kUsable;
  return load(offset, 0);
}

int PagedFile::At(std::int64_t offset, bool may_load) {
  if (offset < 0 || buffer_.empty()) return -1;
  const auto in_buffer = [&] {
    return offset >= page_start_ && offset < page_start_ + static_cast<std::int64_t>(loaded_);
  };
  if (!in_buffer()) {
    if (mode_ == kWhole || !may_load) return -1;
    load(offset, 0);
    // A load can end as kUsable without reaching the offset, as past the end of the file when
    // minimum_ is 0, so the range is tested again.
    if (!in_buffer()) return -1;
  }
  return buffer_[static_cast<std::size_t>(offset - page_start_)];
}

std::string_view PagedFile::bytes(std::int64_t offset, std::size_t count) {
  // The view returned points into scratch_ and holds only until the next call. Clearing it all
  // also supplies the zero after the copied bytes.
  std::fill(scratch_.begin(), scratch_.end(), 0);
  const std::string_view none(reinterpret_cast<const char*>(scratch_.data()), 0);
  count = std::min(count, kScratchSize - 1);
  if (offset < 0 || count == 0) return none;
  if (mode_ == kPaged) ensure(offset, count);
  if (offset < page_start_ || offset >= page_start_ + static_cast<std::int64_t>(loaded_))
    return none;
  const std::size_t from = static_cast<std::size_t>(offset - page_start_);
  const std::size_t n = std::min(count, loaded_ - from);
  std::memcpy(scratch_.data(), buffer_.data() + from, n);
  return {reinterpret_cast<const char*>(scratch_.data()), n};
}

int PagedFile::verify() {
  unsigned char head[4] = {};
  // Reads past the buffer, straight from file_, so that the buffered bytes remain to compare with.
  if (file_.read(0, sizeof head, head) < sizeof head) {
    read_failed_ = read_failed_ || file_.read_failed();
    return status_ = file_.read_failed() ? kUnreadable : kNotFound;
  }
  if (buffer_.empty() || page_start_ != 0 || loaded_ < sizeof head ||
      std::memcmp(head, buffer_.data(), sizeof head) != 0)
    return status_ = kChanged;
  // status_ is left alone, so a match does not clear an earlier failure.
  return kUsable;
}

}  // namespace kelidon::corpus
