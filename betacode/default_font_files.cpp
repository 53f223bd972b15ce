#include "betacode/default_font_files.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <system_error>

#include "config/profile_file.h"
#include "config/regular_file.h"

namespace kelidon::betacode {

namespace fs = std::filesystem;

namespace {

// Earlier versions of the shipped files, by FNV-1a hash of their bytes. A settings copy
// that is byte for byte one of them was never changed by the user, so the current version
// replaces it: an older Greek font lacks the characters the converter now draws.
struct EarlierVersion {
  std::string_view file_name;
  std::uint64_t hash;
};
constexpr EarlierVersion kEarlierVersions[] = {
    {"BETACONV.INI", 0xb9d137975a7e2032u},
    {"fontgrk.ini", 0xeae63fd2c39054b0u},
    {"fontlat.ini", 0x2b22ec8b46995e6eu},
};
// Font files are a few kilobytes; a larger file is the user's own.
constexpr std::size_t kMaxShippedFileBytes = 1 << 20;

std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return h;
}

bool IsEarlierShippedVersion(const fs::path& file) {
  const std::string name = file.filename().string();
  std::string bytes;
  if (config::ReadWholeFile(file, kMaxShippedFileBytes, bytes).kind != config::FileProblem::kNone)
    return false;
  const std::uint64_t hash = Fnv1a(bytes);
  for (const EarlierVersion& v : kEarlierVersions)
    if (v.file_name == name && v.hash == hash) return true;
  return false;
}

}  // namespace

int InstallDefaultFontFiles(const fs::path& data_dir, const fs::path& settings_dir,
                            std::string* error) {
  std::error_code ec;
  fs::directory_iterator it(data_dir, ec);
  if (ec) {
    if (error) *error = data_dir.string() + ": " + ec.message();
    return -1;
  }
  int copied = 0;
  for (const fs::directory_entry& entry : it) {
    const fs::path& from = entry.path();
    if (!entry.is_regular_file(ec) ||
        !config::EqualsIgnoringCase(from.extension().string(), ".ini"))
      continue;
    const fs::path to = settings_dir / from.filename();
    const bool replace = fs::exists(to, ec) && IsEarlierShippedVersion(to);
    if (fs::exists(to, ec) && !replace) continue;
    if (!fs::copy_file(from, to,
                       replace ? fs::copy_options::overwrite_existing : fs::copy_options::none,
                       ec) ||
        ec) {
      if (error) *error = to.string() + ": " + ec.message();
      return -1;
    }
    ++copied;
  }
  return copied;
}

std::filesystem::path ShippedFontDirectory() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("KELIDON_FONT_DIR"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const fs::path& dir : {exe.parent_path() / ".." / "share" / "kelidon" / "fonts",
                              exe.parent_path() / "share" / "kelidon" / "fonts"}) {
    if (fs::is_directory(dir, ec)) return dir.lexically_normal();
  }
  return {};
}

}  // namespace kelidon::betacode
