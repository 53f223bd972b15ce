#pragma once
// A corpus file looked for in a first and a second location and opened only for the
// duration of each read, so that a CD can stay mountable with no handle open between
// reads. On a file system that tells case apart, the file is found whatever the case
// of its name on disk (copies of the CDs often carry names such as tlg0012.txt). Only a
// regular file (or a link to one) is taken: a named pipe, a directory or a device under
// the name is passed over, never waited on, and told by problem().

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/regular_file.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::corpus {

class LocatedFile {
 public:
  // Error codes.
  static constexpr int kFound = 0;
  static constexpr int kNotTried = 1;
  static constexpr int kReopenFailed = 4;

  LocatedFile() = default;
  // The kind's two locations from the profile (no "*" expansion here).
  LocatedFile(const config::UserProfile& settings, std::string_view file_name, int kind,
              bool close_after_opening);
  LocatedFile(std::string_view first_location, std::string_view second_location,
              std::string_view file_name, bool close_after_opening);
  ~LocatedFile();
  LocatedFile(const LocatedFile&) = delete;
  LocatedFile& operator=(const LocatedFile&) = delete;
  LocatedFile(LocatedFile&& other) noexcept;
  LocatedFile& operator=(LocatedFile&& other) noexcept;

  // Told of every read that reaches the disk (offset and bytes read), for measuring what
  // a window reads; none unless set.
  using ReadObserver = void (*)(const std::string& path, std::uint64_t offset, std::size_t count);
  static void SetReadObserver(ReadObserver observer);

  // Bytes read at the offset, 0 when the file was never found or cannot be read there.
  // Fewer than asked at the end of the file; fewer before it when the disc fails, which
  // read_failed() then tells.
  std::size_t read(std::uint64_t offset, std::size_t count, void* destination);
  // The last read ended before the end of the file: an I/O error, or a disc or network
  // mount that stopped delivering. problem() tells it as "cannot be read".
  bool read_failed() const { return read_failed_; }
  // The length in bytes, -1 when the file was never found.
  std::int64_t length();
  bool open_now();
  void close_now();

  bool found() const { return found_; }
  bool is_open() const { return fd_ >= 0; }
  int error() const { return error_; }
  // Why the file is not found or could not be reopened; kNone while it is had. Of two
  // locations, the first one's problem is told unless nothing at all stood there.
  const config::FileProblem& problem() const { return problem_; }
  // The path the file was found at, or the one its problem concerns.
  const std::string& path() const { return path_; }

 private:
  void Find(std::string_view first, std::string_view second, std::string_view file_name,
            bool close_after_opening);
  bool TryOpen(const std::string& path);

  std::string path_;
  config::FileProblem problem_;
  int fd_ = -1;
  int error_ = kNotTried;
  bool found_ = false;
  bool read_failed_ = false;
};

// The path of a file in a directory, matched without regard to case when no file of
// exactly that name exists; the exact path when nothing matches. The directory's names are
// listed once and kept while the directory is unchanged, for every thread.
std::string FindIgnoringCase(const std::string& directory_and_name);

}  // namespace kelidon::corpus
