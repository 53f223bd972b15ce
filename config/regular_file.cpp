#include "config/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace kelidon::config {

namespace {

FileProblem NotRegular(mode_t mode) {
  FileProblem problem;
  problem.kind = FileProblem::kNotRegular;
  problem.file_type = static_cast<unsigned>(mode & S_IFMT);
  return problem;
}

// What an error of stat() or open() on the path means to a reader.
FileProblem FromError(const char* path, int error) {
  FileProblem problem;
  if (error == ENOENT || error == ENOTDIR) {
    problem.kind = FileProblem::kNotFound;
    struct stat link {};
    if (::lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) problem.file_type = S_IFLNK;
    return problem;
  }
  problem.kind = FileProblem::kUnreadable;
  problem.error_number = error;
  return problem;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

FileStamp StampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                      static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  stamp.status_ns = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 +
                    static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  return stamp;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

std::int64_t FileClockNs() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 +
         static_cast<std::int64_t>(now.tv_nsec);
}

std::string FileProblem::Describe() const {
  switch (kind) {
    case kNone:
      return "";
    case kNotFound:
      return file_type == S_IFLNK ? "not found (a symbolic link to a missing file)" : "not found";
    case kNotRegular: {
      const char* what = "a file of an unknown type";
      switch (file_type) {
        case S_IFDIR:
          what = "a directory";
          break;
        case S_IFIFO:
          what = "a named pipe";
          break;
        case S_IFCHR:
          what = "a character device";
          break;
        case S_IFBLK:
          what = "a block device";
          break;
        case S_IFSOCK:
          what = "a socket";
          break;
        default:
          break;
      }
      return std::string("not a regular file (") + what + ")";
    }
    case kUnreadable: {
      if (error_number == ELOOP) return "cannot be read (a symbolic link that loops)";
      std::string reason = std::generic_category().message(error_number);
      if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
      return "cannot be read (" + reason + ")";
    }
    case kTooLarge:
      return "too large (more than " + std::to_string(limit) + " bytes)";
  }
  return "";
}

int OpenRegularFile(const std::filesystem::path& path, FileProblem* problem) {
  FileProblem unused;
  FileProblem& out = problem ? *problem : unused;
  out = {};
  const char* name = path.c_str();
  // Looked at before it is opened: opening a device can act on it (a tape rewinds, a
  // watchdog starts), and a named pipe would wait for a writer.
  struct stat st {};
  if (::stat(name, &st) != 0) {
    out = FromError(name, errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    out = NotRegular(st.st_mode);
    return -1;
  }
  // The name may be replaced between the look and the open: O_NONBLOCK keeps a named pipe
  // put there from waiting, and the descriptor's own type decides.
  int fd = -1;
  do {
    fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    out = FromError(name, errno);
    return -1;
  }
  const int fstat_error = ::fstat(fd, &st) == 0 ? 0 : errno;
  if (fstat_error != 0 || !S_ISREG(st.st_mode)) {
    out = fstat_error != 0 ? FromError(name, fstat_error) : NotRegular(st.st_mode);
    ::close(fd);
    return -1;
  }
  // Regular files are read blocking, as every reader expects of them. Of the flags F_SETFL
  // changes, the open set O_NONBLOCK alone: clearing them all clears it, in one call.
  ::fcntl(fd, F_SETFL, 0);
  return fd;
}

namespace {
ReadFault read_fault = nullptr;
}  // namespace

void SetReadFault(ReadFault fault) {
  read_fault = fault;
}

long ReadFrom(int fd, const std::string& path, std::int64_t offset, void* destination,
              std::size_t count) {
  if (read_fault) {
    const std::size_t allowed = read_fault(path, offset, count);
    if (allowed == kFailedRead) {
      errno = EIO;
      return -1;
    }
    count = std::min(count, allowed);
    if (count == 0) return 0;
  }
  for (;;) {
    const ssize_t n = offset < 0 ? ::read(fd, destination, count)
                                 : ::pread(fd, destination, count, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

FileProblem ReadWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& out,
                          FileStamp* stamp) {
  out.clear();
  FileProblem problem;
  const Descriptor fd(OpenRegularFile(path, &problem));
  if (fd.get() < 0) return problem;
  struct stat st {};
  const bool known = ::fstat(fd.get(), &st) == 0;
  const std::size_t length = known && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  if (stamp) *stamp = known ? StampOfStat(st) : FileStamp{};
  out.reserve(std::min(length, limit));
  std::array<char, 65536> piece;
  const std::string name = path.string();
  for (;;) {
    const long n = ReadFrom(fd.get(), name, -1, piece.data(), piece.size());
    if (n < 0) {
      problem.kind = FileProblem::kUnreadable;
      problem.error_number = errno;
      out.clear();
      return problem;
    }
    if (n == 0) {
      // A file that ends before its length (a failing disc, a dropped network mount) is not
      // passed off as a shorter one.
      if (out.size() < length) {
        problem.kind = FileProblem::kUnreadable;
        problem.error_number = EIO;
        out.clear();
      }
      return problem;
    }
    const std::size_t got = static_cast<std::size_t>(n);
    const std::size_t room = limit - out.size();
    if (got > room) {
      out.append(piece.data(), room);
      problem.kind = FileProblem::kTooLarge;
      problem.limit = limit;
      return problem;
    }
    out.append(piece.data(), got);
  }
}

}  // namespace kelidon::config
