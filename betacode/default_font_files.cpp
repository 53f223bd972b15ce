#include "betacode/default_font_files.h"

#include <cstdlib>

#include <system_error>

#include "config/profile_file.h"

namespace kelidon::betacode {

namespace fs = std::filesystem;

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
    if (fs::exists(to, ec)) continue;
    if (!fs::copy_file(from, to, ec) || ec) {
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
