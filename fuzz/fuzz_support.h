#pragma once
// What the harnesses share: one scratch directory per process (in memory under /dev/shm
// when the machine has it), an input cut into the files a reader takes, and a profile
// whose every corpus location is that directory.
//
// A reader that takes several files gets them packed one after another, each but the last
// ended by kFileSeparator; missing parts are files that do not exist:
//
//   <TLG0012.IDT bytes> "\n~~KFILE~~\n" <TLG0012.TXT bytes>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/user_profile.h"

namespace kelidon::fuzzing {

inline constexpr std::string_view kFileSeparator = "\n~~KFILE~~\n";

// The first `count` parts of the input; fewer when it holds fewer separators.
std::vector<std::string_view> SplitFiles(const std::uint8_t* data, std::size_t size,
                                         std::size_t count);
std::string PackFiles(const std::vector<std::string>& files);

// Created on first use, removed when the process exits normally.
const std::filesystem::path& ScratchDirectory();

// Writes the parts under the names into the scratch directory; a name without a part is
// removed, so that what an earlier input left never stands in for a missing file.
void WriteFiles(const std::vector<std::string_view>& names,
                const std::vector<std::string_view>& parts);
void WriteFile(std::string_view name, std::string_view bytes);

// A profile whose settings files and every corpus location (hard disk, CD, autoselection)
// are the scratch directory.
config::UserProfile ScratchProfile();

// A small number taken from the front of the input, to choose among a harness's paths.
struct Choice {
  const std::uint8_t* data;
  std::size_t size;
  unsigned Take(unsigned range);  // 0 when the input is used up
};

// Reads a whole file, "" when it cannot be read (the seed generator's and the harnesses'
// one way of reading back).
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace kelidon::fuzzing
