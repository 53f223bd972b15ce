/*
 * Turns a fuzz input into files that a reader can open by name. SplitFiles cuts the bytes into
 * parts, WriteFiles stores them in the scratch directory, and ScratchProfile points a reader's
 * settings and corpus locations there. The directory is shared by the whole process, so a file
 * stays until a later call overwrites or removes it.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kelidon::fuzzing {

// The parts are views into `data` and last only as long as it does. With count 2 and two
// separators in the input, the second part keeps the second separator as plain bytes.
std::vector<std::string_view> SplitFiles(const std::uint8_t* data, std::size_t size,
                                         std::size_t count) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (parts.size() + 1 < count) {
    const std::size_t end = input.find(kFileSeparator, at);
    if (end == std::string_view::npos) break;
    parts.push_back(input.substr(at, end - at));
    at = end + kFileSeparator.size();
  }
  parts.push_back(input.substr(at));
  return parts;
}

// SplitFiles gives the same files back only if none of them contains the separator.
std::string PackFiles(const std::vector<std::string>& files) {
  std::string out;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += kFileSeparator;
    out += files[i];
  }
  return out;
}

namespace {

std::filesystem::path MakeScratchDirectory() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
  std::string pattern = (base / "kelidon-fuzz-XXXXXX").string();
  // mkdtemp fills in the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("kelidon fuzz: cannot create the scratch directory");
    std::abort();
  }
  return pattern;
}

struct Scratch {
  std::filesystem::path path = MakeScratchDirectory();
  ~Scratch() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::filesystem::path& ScratchDirectory() {
  static const Scratch scratch;
  return scratch.path;
}

void WriteFile(std::string_view name, std::string_view bytes) {
  const std::string path = (ScratchDirectory() / name).string();
  // Mode "wb" truncates, so a shorter input keeps no tail of a longer one.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  // An empty part still leaves an empty file, unlike a missing part, whose file is removed.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void WriteFiles(const std::vector<std::string_view>& names,
                const std::vector<std::string_view>& parts) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i < parts.size()) {
      WriteFile(names[i], parts[i]);
    } else {
      std::error_code ec;
      std::filesystem::remove(ScratchDirectory() / names[i], ec);
    }
  }
}

config::UserProfile ScratchProfile() {
  const std::string dir = ScratchDirectory().string();
  config::UserProfile profile{config::ProfileFiles(ScratchDirectory())};
  for (config::Store store : {config::Store::kPhi5, config::Store::kPhi6, config::Store::kTlgTexts,
                              config::Store::kTlgIndex, config::Store::kFounders}) {
    profile.SetHardDisk(store, dir);
    profile.SetCompactDisk(store, dir);
  }
  profile.SetAutoselectionLocation(dir);
  return profile;
}

unsigned Choice::Take(unsigned range) {
  if (size == 0 || range == 0) return 0;
  // One byte per choice: 200 with range 64 gives 8, and results never exceed 255.
  const unsigned value = *data % range;
  ++data;
  --size;
  return value;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kelidon::fuzzing
