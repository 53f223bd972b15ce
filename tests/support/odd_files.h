#pragma once
// Names under which something other than a regular file stands: a named pipe, a directory,
// symbolic links to nothing, to themselves, to a device, and (the one that must read) to a
// regular file. Every reader of outside files is tried on each, in a child process, so that
// a reader that waits on a named pipe fails its test instead of hanging the suite.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::testing {

enum class OddKind {
  kNamedPipe,
  kDirectory,
  kDanglingLink,
  kLoopingLink,
  kLinkToDevice,
  kLinkToFile
};

struct OddFile {
  OddKind kind;
  std::string_view what;
  // What a reader says of it; empty for the link to a regular file, which reads.
  std::string_view problem;
};

// Every odd file; the link to a device only where /dev/null is one.
std::vector<OddFile> OddFiles();

// Puts the odd file at `path`, creating its folder; kLinkToFile links to `regular`.
void MakeOddFile(OddKind kind, const std::filesystem::path& path,
                 const std::filesystem::path& regular = {});

// What `run` answers, computed in a child process; nullopt when the child takes longer than
// `limit` (it is then killed) or dies.
std::optional<std::string> AnswerWithin(const std::function<std::string()>& run,
                                        std::chrono::seconds limit = std::chrono::seconds(10));

}  // namespace kelidon::testing
