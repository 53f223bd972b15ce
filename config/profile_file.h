#pragma once
// Profile files: sections in square brackets with key=value lines, read and written
// one key at a time. This is the settings store of every part of Kelidon.
//
//   ; comment lines and lines without "=" are kept but never match a key
//   [Settings]
//   FavoriteCD=TLG
//   InfixMode=3
//
// A bare file name ("KELIDON.INI") lives in the settings directory; a name with a
// directory part is used as it stands. Section and key names match without regard to
// case. Reads never fail: a missing file, section or key yields the default, and so does
// a name that is no regular file (a named pipe, a directory), which no write replaces.
// A write rewrites the file through a temporary file renamed over the old one, so a
// crash never leaves half a file, and it changes only the one line it concerns.
//
// A file read whole is kept and read again only once it changes (its time, size or inode:
// another program's edit, this one's write), so that reading key after key costs one look
// at the file each. Any thread may read and write; the writes of one process come one
// after another, each on what the one before left. Copies share what was read.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/regular_file.h"
#include "ui/ascii_case.h"

namespace kelidon::config {

class ProfileFiles {
 public:
  // Settings files larger than this are read up to it and never rewritten, so a
  // damaged giant file can neither exhaust memory nor be truncated by a write.
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  explicit ProfileFiles(std::filesystem::path settings_dir);

  const std::filesystem::path& directory() const { return dir_; }
  std::filesystem::path Resolve(std::string_view file_name) const;

  // The value of the key, cut to buffer_size - 1 characters (a buffer of n holds n - 1
  // characters and its terminating zero); the default, cut the same way, when missing.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view default_value, std::size_t buffer_size,
                        std::string_view file_name) const;
  // An optional sign and the leading decimal digits of the value; the default when the
  // key is missing or its value starts with no digit. Values beyond 32 bits saturate.
  std::int32_t GetInt(std::string_view section, std::string_view key, std::int32_t default_value,
                      std::string_view file_name) const;

  // Sets one key (adding the section or key at the end when missing); false when the
  // file could not be written.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                   std::string_view file_name) const;
  // Sets several keys in one rewrite of the file: either all of them land or none.
  struct Assignment {
    std::string_view section;
    std::string_view key;
    std::string_view value;
  };
  bool WriteStrings(const std::vector<Assignment>& assignments, std::string_view file_name) const;
  bool DeleteKey(std::string_view section, std::string_view key, std::string_view file_name) const;
  bool DeleteSection(std::string_view section, std::string_view file_name) const;

  // Key names of a section in file order; empty when the section is missing.
  std::vector<std::string> Keys(std::string_view section, std::string_view file_name) const;
  // The keys of a section in file order with the value GetString gives each (a key met
  // again, in any case, has its first value), from one read of the file where Keys and
  // GetString read it for each key; empty when the section is missing. Values are whole.
  struct Entry {
    std::string key;
    std::string value;
  };
  std::vector<Entry> Entries(std::string_view section, std::string_view file_name) const;
  std::vector<std::string> Sections(std::string_view file_name) const;

  // Why the file cannot be read whole: kNone when it can, kNotFound when there is none
  // (reads then give the defaults), kTooLarge past kMaxFileBytes, and so on.
  FileProblem ReadProblem(std::string_view file_name) const;
  // The last read of a value, key list or section list that failed in mid-file (an I/O
  // error): the reads it answered gave the defaults. kNone while every read went well.
  FileProblem FailedRead() const;

 private:
  struct Contents;
  struct Cache;
  // The file's lines as read last while it is unchanged, else as read now.
  std::shared_ptr<const Contents> Read(const std::filesystem::path& path) const;
  // The same, noting a read that failed in mid-file.
  std::shared_ptr<const Contents> ReadNoted(std::string_view file_name) const;
  // A change of the lines, written: false when the file may not be rewritten or the
  // change or the write fails.
  template <typename Change>
  bool Rewrite(std::string_view file_name, Change change) const;

  std::filesystem::path dir_;
  std::shared_ptr<Cache> cache_;
};

// Where the settings files live: the --settings-dir option, else KELIDON_SETTINGS_DIR,
// else $XDG_CONFIG_HOME/kelidon, else ~/.config/kelidon. Empty texts count as absent.
std::filesystem::path ChooseSettingsDirectory(std::string_view option_value,
                                              std::string_view env_settings_dir,
                                              std::string_view env_xdg_config_home,
                                              std::string_view env_home);
// The same, from this process's environment; creates the directory when missing.
// Returns the path, or nullopt with a message when it cannot be created.
std::optional<std::filesystem::path> OpenSettingsDirectory(std::string_view option_value,
                                                           std::string* error);

// Settings names are compared without regard to ASCII case.
using ui::EqualsIgnoringCase;

}  // namespace kelidon::config
