#pragma once
// A read-only view of a corpus file through one buffer: the whole file (whole mode) or
// one page of it (paged mode: the 8192-byte block holding an offset and the next one).
// Nothing raises; every failure is a status that the reader's users check.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/located_file.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::corpus {

// Reader statuses. Any value but kUsable makes the reader unavailable.
enum FileStatus : int {
  kNotOpened = -1,
  kUsable = 0,
  kNoBuffer = 1,      // the buffer could not be allocated
  kNoName = 2,        // no file name was given
  kNotFound = 3,      // not in either location (or shorter than 4 bytes when verified)
  kNotLocked = 5,     // kept for the table's sake: buffers here are never unlocked
  kTooShort = 6,      // whole mode: fewer bytes than the minimum
  kShortRead = 7,     // paged mode: a page read below the minimum; whole mode: offset past the data
  kBeforeBuffer = 9,  // record stepping: the position lies before the buffer
  kChanged = 10,      // verify: the first 4 bytes differ (another disk was put in)
  kEndOfBlockRecord = 11,  // record stepping: the record at the position begins with 0xFE
  // Not opened, file().problem() telling more: a directory, named pipe, device or socket
  // stands under the name, or a file that refuses to be read (permission, I/O error, a
  // link that loops).
  kNotRegular = 16,
  kUnreadable = 17,
  // A text position past a citation run that breaks the format (the error flag) in its
  // block: the lines there, and so the position's line and citation, are unknown. Said of
  // the position asked for, not of the file, which stays usable.
  kDamagedRun = 18,
};

// The status of a file that could not be opened: kNotRegular, kUnreadable or kNotFound.
int StatusOfProblem(const config::FileProblem& problem);

inline constexpr std::size_t kBlockSize = 8192;
// Two blocks and 8 bytes: a record starting near the end of a block reads in one load.
inline constexpr std::size_t kPageCapacity = 2 * kBlockSize + 16;
inline constexpr std::size_t kScratchSize = 1024;
// Whole mode with this capacity: a buffer as long as the file, however long it is, so that
// nothing is cut off and memory stays in proportion to the file.
inline constexpr std::size_t kWholeFile = static_cast<std::size_t>(-1);

class PagedFile {
 public:
  enum Mode { kWhole = 0, kPaged = 1 };

  PagedFile(const config::UserProfile& settings, std::size_t capacity, std::string_view file_name,
            int kind, bool open_now, Mode mode, std::size_t minimum,
            std::size_t block_size = kBlockSize);
  virtual ~PagedFile() = default;
  PagedFile(const PagedFile&) = delete;
  PagedFile& operator=(const PagedFile&) = delete;

  // Looks the file up (a leading "*" takes the kind's prefix), allocates the buffer and,
  // in whole mode, reads the file up to the capacity (all of it with kWholeFile). Returns
  // the status.
  int open(std::string_view file_name);

  int status() const { return status_; }
  // Some read of the file failed in mid-file since it was opened (the status tells only of
  // the last load, which a later read may have mended): whoever shows what was read says so.
  bool read_failed() const { return read_failed_; }
  std::int64_t page_start() const { return page_start_; }
  std::size_t loaded() const { return loaded_; }
  std::size_t capacity() const { return capacity_; }
  int kind() const { return kind_; }
  const std::string& file_name() const { return file_name_; }
  LocatedFile& file() { return file_; }
  const LocatedFile& file() const { return file_; }
  // The buffer: loaded() bytes from page_start(), followed in whole mode by a zero byte.
  const unsigned char* data() const { return buffer_.data(); }

  // 0 when [offset, offset + count) is in the buffer; in paged mode the page holding the
  // offset is loaded when it is not. Whole mode accepts any offset up to the data's end.
  int ensure(std::int64_t offset, std::size_t count);
  // Fills the buffer from the offset rounded down to the alignment unit. A paged-mode count
  // of 0 or of the block size stands for a full page. Returns the status.
  int load(std::int64_t offset, std::size_t count);
  // Up to 1023 bytes at the offset, copied into the scratch area and followed by a zero;
  // the view covers the bytes that could be had (an empty view over zeros when none).
  std::string_view bytes(std::int64_t offset, std::size_t count);
  // The byte at the offset, 0 when it cannot be had. A byte of the loaded page is had
  // without a call: readers walk records byte by byte.
  unsigned char byte(std::int64_t offset) {
    const std::int64_t i = offset - page_start_;
    if (i >= 0 && i < static_cast<std::int64_t>(loaded_))
      return buffer_[static_cast<std::size_t>(i)];
    const int b = At(offset, /*may_load=*/true);
    return b < 0 ? 0 : static_cast<unsigned char>(b);
  }
  std::int64_t size() { return file_.length(); }
  // A whole file's length when it was opened (-1 in paged mode, or before it is opened):
  // what its load covers, known without asking the disk again.
  std::int64_t opened_length() const { return opened_length_; }
  // Re-reads the first 4 bytes: kNotFound when unreadable, kChanged when they differ.
  int verify();

 protected:
  // The byte at the offset, loading its page in paged mode when allowed; -1 when unavailable.
  int At(std::int64_t offset, bool may_load);

 private:
  const config::UserProfile& settings_;
  std::vector<unsigned char> scratch_;
  std::size_t block_size_;
  std::size_t loaded_ = 0;
  std::int64_t opened_length_ = -1;
  int kind_;
  LocatedFile file_;
  std::vector<unsigned char> buffer_;
  std::string file_name_;
  std::size_t capacity_;
  bool whole_file_;  // capacity_ follows the file's length at each open
  std::size_t minimum_;
  Mode mode_;
  int status_ = kNotOpened;
  bool read_failed_ = false;
  std::int64_t page_start_ = 0;
};

}  // namespace kelidon::corpus
