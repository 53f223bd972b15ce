// The settings file (KELabc.INI, and KELIDON.INI for the system profile): the profile
// reader's sections, keys and numbers, and the user's settings loaded from it. Settings
// that load are saved and loaded again: the second load must give what the first gave.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "fuzz/fuzz_support.h"

using namespace kelidon;

namespace {

std::string Describe(const std::vector<config::UserProfile::Entry>& entries) {
  std::string out;
  for (const auto& e : entries)
    out += std::string(e.section) + "/" + std::string(e.key) + "=" + e.value + "\n";
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const config::ProfileFiles files(fuzzing::ScratchDirectory());
  // The first byte chooses the system profile or a user's.
  const bool system = size > 0 && (data[0] & 1);
  const std::string_view file_name = system ? config::kMainSettingsFile : "KELabc.INI";
  fuzzing::WriteFile(file_name, bytes);

  (void)files.ReadProblem(file_name);
  (void)config::IsMultiUser(files);
  const std::vector<std::string> sections = files.Sections(file_name);
  for (std::size_t s = 0; s < sections.size() && s < 4; ++s) {
    const std::vector<std::string> keys = files.Keys(sections[s], file_name);
    for (std::size_t k = 0; k < keys.size() && k < 4; ++k) {
      (void)files.GetString(sections[s], keys[k], "", 64, file_name);
      (void)files.GetInt(sections[s], keys[k], -7, file_name);
    }
  }

  config::UserProfile profile{files};
  profile.SetUserId(system ? std::string(config::kSystemUser) : "abc");
  if (profile.Load() != 1) return 0;
  const std::string loaded = Describe(profile.SavedEntries());
  profile.Save();
  config::UserProfile reloaded{files};
  reloaded.SetUserId(profile.UserId());
  if (reloaded.Load() != 1 || Describe(reloaded.SavedEntries()) != loaded) {
    std::fprintf(stderr, "saved settings load back otherwise:\n%s---\n%s", loaded.c_str(),
                 Describe(reloaded.SavedEntries()).c_str());
    std::abort();
  }
  return 0;
}
