#pragma once
// Opening a file that comes from outside (a corpus file, a settings file, a search
// document, a source text) for reading, and refusing at once anything but a regular file.
// A plain open() of a named pipe waits for a writer that may never come, and a device
// reads without end; every reader opens through here, so that such a name yields a
// message instead. Symbolic links are followed: corpora are often linked into place.
//
//   what stands under the name          what a reader is told
//   a file, or a link to one            opened
//   nothing                             "not found"
//   a link to nothing                   "not found (a symbolic link to a missing file)"
//   a named pipe                        "not a regular file (a named pipe)"
//   a directory, a link to /dev/null    "not a regular file (a directory)", "(a character device)"
//   a link to itself                    "cannot be read (a symbolic link that loops)"
//   a file of mode 000                  "cannot be read (permission denied)"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kelidon::config {

// Why a file could not be had for reading.
struct FileProblem {
  enum Kind : unsigned char {
    kNone,        // the file was opened
    kNotFound,    // nothing under the name, or a symbolic link to nothing
    kNotRegular,  // a directory, named pipe, device or socket
    kUnreadable,  // there, but refused: permission, an I/O error, a link that loops
    kTooLarge,    // more bytes than the reader takes
  };

  Kind kind = kNone;
  // kNotRegular: what stands under the name (S_IFDIR, S_IFIFO ...); kNotFound: S_IFLNK for
  // a symbolic link to nothing, 0 for nothing at all.
  unsigned file_type = 0;
  // kUnreadable: the system's error number (EACCES, EIO; ELOOP for a link that loops).
  int error_number = 0;
  // kTooLarge: the most bytes the reader takes.
  std::uint64_t limit = 0;

  // Nothing at all stands under the name: a new file may be made there.
  bool Absent() const { return kind == kNotFound && file_type == 0; }
  // The problem in words, as the table above shows; "" for kNone.
  std::string Describe() const;
};

// Opens the regular file at `path` for reading (close-on-exec) without waiting, whatever
// stands there. Returns the descriptor, which the caller closes, or -1 with `problem` set.
int OpenRegularFile(const std::filesystem::path& path, FileProblem* problem);

// What tells one state of a file or directory from another, for keeping what was read of
// it: a write changes the times and mostly the size, a file written through a temporary
// one is another inode, a file added to a directory changes the directory's times, a
// change of permissions the status time.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;  // the last change of its contents, in ns since 1970
  std::int64_t status_ns = 0;    // the last change of its contents, name or permissions

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
  // A copy taken at `read_ns` (the clock's time when the reading began) still holds while
  // the stamp is unchanged, unless the file had changed so shortly before that a change
  // after the reading may have kept the same time: file systems keep times in steps of up
  // to kTimeStepNs (two seconds on FAT).
  bool SettledBefore(std::int64_t read_ns) const { return modified_ns + kTimeStepNs <= read_ns; }
  static constexpr std::int64_t kTimeStepNs = 2'000'000'000;
};
// The stamp of what stands at the path (a link followed), nullopt when nothing does.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);
// The clock that file times are kept by, in ns since 1970.
std::int64_t FileClockNs();

// The bytes of the regular file at `path`, read whole into `out` when it holds at most
// `limit` of them. A longer file gives kTooLarge with its first `limit` bytes in `out`;
// any other problem leaves `out` empty. Memory is only ever taken for `limit` bytes.
// `stamp`, when given, receives the stamp of the file that was read.
FileProblem ReadWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& out,
                          FileStamp* stamp = nullptr);

// Reads up to `count` bytes of the opened file `fd` (named `path`) at `offset`, or at the
// descriptor's position when `offset` is negative: pread(2) or read(2), retried when a
// signal interrupts it. Every reader of outside files reads through here, so that a test
// can stand in for a failing disc.
long ReadFrom(int fd, const std::string& path, std::int64_t offset, void* destination,
              std::size_t count);

// A failing disc, for tests: asked before each read through ReadFrom (path, offset or -1,
// bytes wanted), it answers how many of them the read delivers: `count` for a sound read,
// fewer for a read that ends early (0 as at the end of the file), kFailedRead for an I/O
// error (EIO). Null (the default) reads the disc as it is.
inline constexpr std::size_t kFailedRead = static_cast<std::size_t>(-1);
using ReadFault = std::size_t (*)(const std::string& path, std::int64_t offset, std::size_t count);
void SetReadFault(ReadFault fault);

}  // namespace kelidon::config
