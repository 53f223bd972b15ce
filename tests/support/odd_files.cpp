/*
 * Creates file-system entries that code expecting a regular file may stumble over, and runs such
 * code without letting it hang the tests. OddFiles lists the kinds with the problem text expected
 * for them, and MakeOddFile puts one at a path. AnswerWithin runs a function in a forked child,
 * which sends its answer back through a pipe while the parent watches the clock.
 */
#include "support/odd_files.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kelidon::testing {

namespace fs = std::filesystem;

std::vector<OddFile> OddFiles() {
  std::vector<OddFile> files = {
      {OddKind::kNamedPipe, "a named pipe", "not a regular file (a named pipe)"},
      {OddKind::kDirectory, "a directory", "not a regular file (a directory)"},
      {OddKind::kDanglingLink, "a link to nothing",
       "not found (a symbolic link to a missing file)"},
      {OddKind::kLoopingLink, "a link to itself", "cannot be read (a symbolic link that loops)"},
      {OddKind::kLinkToFile, "a link to a regular file", ""},
  };
  struct stat st {};
  // Listed only where /dev/null really is a character device, as the expected text says.
  if (::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode))
    files.push_back(
        {OddKind::kLinkToDevice, "a link to /dev/null", "not a regular file (a character device)"});
  return files;
}

void MakeOddFile(OddKind kind, const fs::path& path, const fs::path& regular) {
  fs::create_directories(path.parent_path());
  switch (kind) {
    case OddKind::kNamedPipe:
      if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path.string());
      break;
    case OddKind::kDirectory:
      fs::create_directory(path);
      break;
    case OddKind::kDanglingLink:
      fs::create_symlink(path.parent_path() / "gone", path);
      break;
    case OddKind::kLoopingLink:
      // A relative target is resolved from the link's own folder, so the bare file name leads back
      // to the link.
      fs::create_symlink(path.filename(), path);
      break;
    case OddKind::kLinkToDevice:
      fs::create_symlink("/dev/null", path);
      break;
    case OddKind::kLinkToFile:
      fs::create_symlink(regular, path);
      break;
  }
}

std::optional<std::string> AnswerWithin(const std::function<std::string()>& run,
                                        std::chrono::seconds limit) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(ends[0]);
    int code = 0;
    try {
      const std::string answer = run();
      for (std::size_t done = 0; done < answer.size();) {
        const ssize_t n = ::write(ends[1], answer.data() + done, answer.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
    } catch (...) {
      // The exception must not unwind further into the child's copy of the test program; status 1
      // makes the parent discard the answer.
      code = 1;
    }
    ::_exit(code);
  }
  ::close(ends[1]);
  // The parent's write end has to be closed by now, or read would never report the end of the
  // answer.
  std::string answer;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Measured afresh against one deadline, so an answer arriving in many pieces cannot stretch
    // the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{ends[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char piece[4096];
    const ssize_t n = ::read(ends[0], piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended = true;
      break;
    }
    answer.append(piece, static_cast<std::size_t>(n));
  }
  ::close(ends[0]);
  // Without the kill, waitpid would wait for a stuck child without limit.
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A partial answer is dropped, while an empty one from a child that exited with 0 still counts
  // as an answer.
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

}  // namespace kelidon::testing
