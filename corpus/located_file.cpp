#include "corpus/located_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "ui/ascii_case.h"

namespace kelidon::corpus {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = ui::AsciiLower(c);
  return lower;
}

// The names of one directory by their lower case (of names alike but for case, the first
// the scan met), and the directory's stamp when it was scanned.
struct Listing {
  config::FileStamp stamp;
  std::unordered_map<std::string, std::string> names;
};

// Directories scanned for a name whatever its case, kept by their path: every text of a
// corpus copied with lower-case names is found through one, by every search worker at
// once. A listing holds while its directory's stamp is unchanged (a file added, removed or
// renamed changes the directory's time); one scanned so soon after a change that another
// may have kept the time is not kept. The few corpus directories are kept, a directory of
// very many names never.
class Listings {
 public:
  static constexpr std::size_t kDirectories = 64;
  static constexpr std::size_t kNames = std::size_t{1} << 16;

  // The name in the directory that equals `name` but for case; empty when there is none
  // or the directory cannot be read.
  std::string Find(const fs::path& dir, std::string_view name) {
    const std::string key = dir.string();
    const std::string lower = Lower(name);
    const std::optional<config::FileStamp> stamp = config::StampOf(dir);
    if (stamp) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (const auto it = listings_.find(key);
          it != listings_.end() && it->second.stamp == *stamp) {
        const auto at = it->second.names.find(lower);
        return at == it->second.names.end() ? std::string() : at->second;
      }
    }
    // Scanned without the lock, so that one slow directory holds up no other.
    const std::int64_t scanned_at = config::FileClockNs();
    Listing listing;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return {};
    std::string found;
    bool whole = true;  // every name is in the listing
    for (const fs::directory_entry& entry : it) {
      std::string candidate = entry.path().filename().string();
      std::string folded = Lower(candidate);
      if (found.empty() && folded == lower) found = candidate;
      if (listing.names.size() < kNames)
        listing.names.try_emplace(std::move(folded), std::move(candidate));
      else
        whole = false;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stamp && stamp->SettledBefore(scanned_at) && whole) {
      if (listings_.size() >= kDirectories && !listings_.count(key)) listings_.clear();
      listing.stamp = *stamp;
      listings_[key] = std::move(listing);
    } else {
      listings_.erase(key);
    }
    return found;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

Listings listings;

}  // namespace

std::string FindIgnoringCase(const std::string& directory_and_name) {
  std::error_code ec;
  const fs::path wanted(directory_and_name);
  if (fs::exists(wanted, ec)) return directory_and_name;
  const fs::path dir = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
  const std::string name = listings.Find(dir, wanted.filename().string());
  return name.empty() ? directory_and_name : (dir / name).string();
}

LocatedFile::LocatedFile(const config::UserProfile& settings, std::string_view file_name, int kind,
                         bool close_after_opening) {
  Find(FirstLocation(settings, kind), SecondLocation(settings, kind), file_name,
       close_after_opening);
}

LocatedFile::LocatedFile(std::string_view first_location, std::string_view second_location,
                         std::string_view file_name, bool close_after_opening) {
  Find(first_location, second_location, file_name, close_after_opening);
}

LocatedFile::~LocatedFile() {
  close_now();
}

LocatedFile::LocatedFile(LocatedFile&& other) noexcept
    : path_(std::move(other.path_)),
      problem_(other.problem_),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      found_(other.found_),
      read_failed_(other.read_failed_) {}

LocatedFile& LocatedFile::operator=(LocatedFile&& other) noexcept {
  // On self-assignment, close_now would close the very descriptor that is to be kept.
  if (this != &other) {
    close_now();
    path_ = std::move(other.path_);
    problem_ = other.problem_;
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    found_ = other.found_;
    read_failed_ = other.read_failed_;
  }
  return *this;
}

void LocatedFile::Find(std::string_view first, std::string_view second, std::string_view file_name,
                       bool close_after_opening) {
  for (std::string_view location : {first, second}) {
    if (location.empty() || file_name.empty()) continue;
    // The name as given first; a listing of the directory only when it is not there.
    const std::string exact = config::JoinLocation(location, file_name);
    bool opened = TryOpen(exact);
    if (!opened) {
      const std::string found = FindIgnoringCase(exact);
      opened = found != exact && TryOpen(found);
    }
    if (opened) {
      found_ = true;
      error_ = kFound;
      if (close_after_opening) close_now();
      return;
    }
  }
}

bool LocatedFile::TryOpen(const std::string& path) {
  config::FileProblem problem;
  const int fd = config::OpenRegularFile(path, &problem);
  if (fd >= 0) {
    path_ = path;
    problem_ = {};
    fd_ = fd;
    return true;
  }
  // A named pipe on the hard disk is worth telling even when the CD has no copy either.
  if (problem_.kind == config::FileProblem::kNone || problem_.Absent()) {
    // An absent file's problem gives way to a later one, while any other problem stays: a pipe in
    // the first folder is still reported after the second has nothing.
    path_ = path;
    problem_ = problem;
  }
  return false;
}

bool LocatedFile::open_now() {
  if (fd_ >= 0) return true;
  if (!found_) return false;
  fd_ = config::OpenRegularFile(path_, &problem_);
  if (fd_ < 0) {
    // found_ stays true, so a later call tries the same path again.
    error_ = kReopenFailed;
    return false;
  }
  return true;
}

void LocatedFile::close_now() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting the descriptor makes a second call harmless; the system may have given the old
  // number to another file by then.
  fd_ = -1;
}

namespace {
// One observer serves all LocatedFile objects.
LocatedFile::ReadObserver read_observer = nullptr;
}  // namespace

void LocatedFile::SetReadObserver(ReadObserver observer) {
  read_observer = observer;
}

std::size_t LocatedFile::read(std::uint64_t offset, std::size_t count, void* destination) {
  read_failed_ = false;
  if (!found_ || count == 0) return 0;
  const bool was_open = is_open();
  if (!open_now()) {
    // A file gone since it was found is told as not found (another disk was put in);
    // one that is there but refuses to open is a failed read.
    read_failed_ = problem_.kind != config::FileProblem::kNotFound;
    return 0;
  }
  auto* out = static_cast<unsigned char*>(destination);
  std::size_t done = 0;
  int error_number = 0;
  // One read may deliver fewer bytes than asked, so the loop goes on until the count is reached or
  // nothing more comes.
  while (done < count) {
    const long n = config::ReadFrom(fd_, path_, static_cast<std::int64_t>(offset + done),
                                    out + done, count - done);
    // errno is saved at once, because the later fstat may change it.
    if (n < 0) error_number = errno;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done < count) {
    // Short of the end of the file, a read that stops is a failing disc, not the end.
    struct stat st {};
    // In a file of 1000 bytes, a read of 200 at 900 ends properly after 100, since 900 + 100 is
    // the size. Stopping after 50 leaves 950 below 1000 and counts as a failure.
    const bool before_end =
        ::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) > offset + done;
    if (error_number != 0 || before_end) {
      read_failed_ = true;
      problem_.kind = config::FileProblem::kUnreadable;
      problem_.error_number = error_number != 0 ? error_number : EIO;
    }
  }
  if (!was_open) close_now();
  // The observer gets the bytes actually read, even after a failure, but hears nothing of calls
  // that returned before reading.
  if (read_observer) read_observer(path_, offset, done);
  return done;
}

// The size is asked of the system at each call; -1 stands for a file not found, not reopened or
// not measurable, while 0 is a real empty file.
std::int64_t LocatedFile::length() {
  if (!found_) return -1;
  const bool was_open = is_open();
  if (!open_now()) return -1;
  struct stat st {};
  const std::int64_t size = ::fstat(fd_, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
  if (!was_open) close_now();
  return size;
}

}  // namespace kelidon::corpus
