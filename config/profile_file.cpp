#include "config/profile_file.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include <unistd.h>

#include "config/regular_file.h"

namespace kelidon::config {
namespace {

namespace fs = std::filesystem;

// Text plus ending gives back the exact bytes read, which lets a rewrite keep mixed line endings.
// As read, only the last line can have an empty ending; code that adds a line after it must give
// it one first, or the two would run together.
struct Line {
  std::string text;  // without its line ending
  std::string eol;   // "\r\n", "\n" or "" for a last line without one
};

// The views point into the text handed to Parse, so a result is valid only while that line stays
// alive and unchanged.
struct ParsedLine {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;   // section or key name, trimmed
  std::string_view value;  // key value, cut at a zero byte or lone CR, trimmed
};

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  // Without this return a text of blanks alone would reach substr with npos as its start, which
  // throws.
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

ParsedLine Parse(std::string_view text) {
  ParsedLine out;
  const std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return out;
  if (t.front() == '[') {
    const auto close = t.find(']');
    out.kind = ParsedLine::kSection;
    out.name =
        Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return out;
  }
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return out;
  out.name = Trim(t.substr(0, eq));
  if (out.name.empty()) return out;
  out.kind = ParsedLine::kKey;
  // Cut at a zero byte or a lone carriage return (which a write turns into a blank) before
  // trimming: the value ends there as at its line's end, so the value read is the one a
  // write of it gives back.
  std::string_view value = t.substr(eq + 1);
  if (const auto end = value.find_first_of(std::string_view("\0\r", 2));
      end != std::string_view::npos)
    value = value.substr(0, end);
  out.value = Trim(value);
  return out;
}

// Reads at most kMaxFileBytes; `problem` tells why that is not the whole file (kTooLarge)
// or why nothing was read.
std::vector<Line> ReadLines(const fs::path& path, FileProblem* problem, FileStamp* stamp) {
  std::vector<Line> lines;
  std::string data;
  *problem = ReadWholeFile(path, ProfileFiles::kMaxFileBytes, data, stamp);
  std::size_t pos = 0;
  while (pos < data.size()) {
    const auto nl = data.find('\n', pos);
    Line line;
    if (nl == std::string::npos) {
      line.text = data.substr(pos);
      pos = data.size();
    } else {
      line.text = data.substr(pos, nl - pos);
      line.eol = "\n";
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.eol = "\r\n";
      }
      pos = nl + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// A file read whole, or none at all, may be rewritten. Anything else stays as it is: a
// part read would lose the rest, and a named pipe, a directory or a link to nothing would
// be replaced by a file.
bool Rewritable(const FileProblem& problem) {
  return problem.kind == FileProblem::kNone || problem.Absent();
}

bool WriteLinesAtomically(const fs::path& path, const std::vector<Line>& lines) {
  fs::path tmp = path;
  // The temporary name extends the target's own path, so both are in the same directory and the
  // rename does not have to cross file systems. The process id keeps two processes from writing
  // the same temporary file.
  tmp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const Line& line : lines) {
      out.write(line.text.data(), static_cast<std::streamsize>(line.text.size()));
      out.write(line.eol.data(), static_cast<std::streamsize>(line.eol.size()));
    }
    // Write errors may surface only when the buffer is flushed, so the stream is tested after this
    // and before the old file is replaced. The enclosing block closes the stream before the
    // rename.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(tmp, ignored);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    return false;
  }
  return true;
}

// New lines take the first ending found in the file, so a file with "\r\n" lines stays that way;
// an empty or new file gets "\n".
std::string NewLineEnding(const std::vector<Line>& lines) {
  for (const Line& line : lines)
    if (!line.eol.empty()) return line.eol;
  return "\n";
}

// A name that would change the file's structure when written.
bool UnsafeName(std::string_view name) {
  // Names with blanks around them are refused because Parse trims names: " a" would never match
  // its own line, and each write would add another one.
  return name.empty() || name.find_first_of("[]=\r\n") != std::string_view::npos ||
         name.find('\0') != std::string_view::npos || Trim(name) != name;
}

// Index of the first line of the first section called `section`, or lines.size().
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
  // Only the first section of a name is found, so keys under a later header of the same name are
  // not seen by lookups or single-key edits.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ParsedLine p = Parse(lines[i].text);
    if (p.kind == ParsedLine::kSection && EqualsIgnoringCase(p.name, section)) return i;
  }
  return lines.size();
}

// One past the last line of the section whose header is at `header`.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t header) {
  // Blank and comment lines in front of the next header still belong to this section, so they go
  // with it when it is deleted.
  std::size_t i = header + 1;
  while (i < lines.size() && Parse(lines[i].text).kind != ParsedLine::kSection) ++i;
  return i;
}

std::optional<std::string> FindValue(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key) {
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) return std::nullopt;
  const std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const ParsedLine p = Parse(lines[i].text);
    if (p.kind == ParsedLine::kKey && EqualsIgnoringCase(p.name, key)) return std::string(p.value);
  }
  return std::nullopt;
}

std::string CutToBuffer(std::string_view s, std::size_t buffer_size) {
  // Without this test 0 - 1 would wrap around to a huge size and nothing would be cut. A size of 4
  // turns "ABCDE" into "ABC".
  if (buffer_size == 0) return {};
  return std::string(s.substr(0, std::min(s.size(), buffer_size - 1)));
}

// The writes of this process, one after another: each reads the file, changes it and
// renames its new copy over it, so two at once would lose one of the changes.
std::mutex writing;

// How a change of a file's lines went.
enum class Changed { kNothing, kLines, kRefused };

}  // namespace

struct ProfileFiles::Contents {
  std::vector<Line> lines;
  FileProblem problem;
};

// What was read of each file, by its path. A copy is kept while the file's stamp stays as
// it was when it was read, and only when the file had not changed just before, within a
// step of the file system's clock: a change in the same step would keep the stamp.
struct ProfileFiles::Cache {
  struct File {
    FileStamp stamp;
    std::shared_ptr<const Contents> contents;
  };
  // Settings files are few: the profile, the user's files, the fonts' descriptions.
  static constexpr std::size_t kFiles = 64;

  std::mutex mutex;  // files and failed_read
  std::unordered_map<std::string, File> files;
  FileProblem failed_read;
};

ProfileFiles::ProfileFiles(std::filesystem::path settings_dir)
    : dir_(std::move(settings_dir)), cache_(std::make_shared<Cache>()) {}

std::shared_ptr<const ProfileFiles::Contents> ProfileFiles::Read(const fs::path& path) const {
  const std::string key = path.string();
  if (const std::optional<FileStamp> stamp = StampOf(path)) {
    const std::lock_guard<std::mutex> lock(cache_->mutex);
    if (const auto it = cache_->files.find(key);
        it != cache_->files.end() && it->second.stamp == *stamp)
      return it->second.contents;
  }
  auto contents = std::make_shared<Contents>();
  FileStamp stamp;
  const std::int64_t read_ns = FileClockNs();
  contents->lines = ReadLines(path, &contents->problem, &stamp);
  // What could not be read whole is read again next time, as it always was.
  const bool keep = (contents->problem.kind == FileProblem::kNone ||
                     contents->problem.kind == FileProblem::kTooLarge) &&
                    stamp.SettledBefore(read_ns);
  const std::lock_guard<std::mutex> lock(cache_->mutex);
  if (keep) {
    if (cache_->files.size() >= Cache::kFiles && !cache_->files.count(key)) cache_->files.clear();
    cache_->files[key] = {stamp, contents};
  } else {
    cache_->files.erase(key);
  }
  return contents;
}

std::shared_ptr<const ProfileFiles::Contents> ProfileFiles::ReadNoted(
    std::string_view file_name) const {
  auto contents = Read(Resolve(file_name));
  if (contents->problem.kind == FileProblem::kUnreadable) {
    const std::lock_guard<std::mutex> lock(cache_->mutex);
    cache_->failed_read = contents->problem;
  }
  return contents;
}

FileProblem ProfileFiles::FailedRead() const {
  const std::lock_guard<std::mutex> lock(cache_->mutex);
  return cache_->failed_read;
}

template <typename Change>
bool ProfileFiles::Rewrite(std::string_view file_name, Change change) const {
  const fs::path path = Resolve(file_name);
  const std::lock_guard<std::mutex> one_write(writing);
  const auto contents = Read(path);
  if (!Rewritable(contents->problem)) return false;
  std::vector<Line> lines = contents->lines;
  switch (change(lines)) {
    case Changed::kNothing:
      return true;
    case Changed::kRefused:
      return false;
    case Changed::kLines:
      break;
  }
  const bool written = WriteLinesAtomically(path, lines);
  // Whatever came of it, the next read looks at the file.
  const std::lock_guard<std::mutex> lock(cache_->mutex);
  cache_->files.erase(path.string());
  return written;
}

std::filesystem::path ProfileFiles::Resolve(std::string_view file_name) const {
  const fs::path name{std::string(file_name)};
  // Even "./X.INI" has a directory part, so it is taken relative to the working directory and not
  // to the settings directory.
  if (name.has_parent_path() || name.is_absolute()) return name;
  return dir_ / name;
}

std::string ProfileFiles::GetString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    std::string_view file_name) const {
  const auto value = FindValue(ReadNoted(file_name)->lines, section, key);
  return CutToBuffer(value ? std::string_view(*value) : default_value, buffer_size);
}

std::int32_t ProfileFiles::GetInt(std::string_view section, std::string_view key,
                                  std::int32_t default_value, std::string_view file_name) const {
  const auto value = FindValue(ReadNoted(file_name)->lines, section, key);
  if (!value) return default_value;
  std::string_view v = *value;
  bool negative = false;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  if (v.empty() || v.front() < '0' || v.front() > '9') return default_value;
  std::int64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') break;
    n = std::min<std::int64_t>(n * 10 + (c - '0'), std::int64_t{1} << 32);
  }
  if (negative) n = -n;
  n = std::clamp<std::int64_t>(n, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(n);
}

namespace {

// Sets one key in the lines; false when a name would break the file's format.
bool Assign(std::vector<Line>& lines, std::string_view section, std::string_view key,
            std::string_view value) {
  if (UnsafeName(section) || UnsafeName(key)) return false;
  // A value never spans lines: a line break in it would forge keys of its own.
  std::string clean(value.substr(0, value.find('\0')));
  std::replace_if(
      clean.begin(), clean.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');

  const std::string eol = NewLineEnding(lines);
  Line entry{std::string(key) + "=" + clean, eol};
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) {
    if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol;
    lines.push_back(Line{"[" + std::string(section) + "]", eol});
    lines.push_back(std::move(entry));
    return true;
  }
  const std::size_t end = SectionEnd(lines, header);
  std::size_t insert_at = header + 1;
  for (std::size_t i = header + 1; i < end; ++i) {
    const ParsedLine p = Parse(lines[i].text);
    if (p.kind == ParsedLine::kKey && EqualsIgnoringCase(p.name, key)) {
      lines[i].text = std::move(entry.text);
      if (lines[i].eol.empty() && i + 1 < lines.size()) lines[i].eol = eol;
      return true;
    }
    if (!Trim(lines[i].text).empty()) insert_at = i + 1;
  }
  if (lines[insert_at - 1].eol.empty()) lines[insert_at - 1].eol = eol;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(entry));
  return true;
}

}  // namespace

bool ProfileFiles::WriteString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file_name) const {
  return WriteStrings({{section, key, value}}, file_name);
}

bool ProfileFiles::WriteStrings(const std::vector<Assignment>& assignments,
                                std::string_view file_name) const {
  return Rewrite(file_name, [&](std::vector<Line>& lines) {
    for (const Assignment& a : assignments)
      if (!Assign(lines, a.section, a.key, a.value)) return Changed::kRefused;
    return Changed::kLines;
  });
}

bool ProfileFiles::DeleteKey(std::string_view section, std::string_view key,
                             std::string_view file_name) const {
  return Rewrite(file_name, [&](std::vector<Line>& lines) {
    const std::size_t header = FindSection(lines, section);
    if (header == lines.size()) return Changed::kNothing;
    const std::size_t end = SectionEnd(lines, header);
    for (std::size_t i = header + 1; i < end; ++i) {
      const ParsedLine p = Parse(lines[i].text);
      if (p.kind == ParsedLine::kKey && EqualsIgnoringCase(p.name, key)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
        return Changed::kLines;
      }
    }
    return Changed::kNothing;
  });
}

bool ProfileFiles::DeleteSection(std::string_view section, std::string_view file_name) const {
  return Rewrite(file_name, [&](std::vector<Line>& lines) {
    Changed changed = Changed::kNothing;
    for (std::size_t header = FindSection(lines, section); header < lines.size();
         header = FindSection(lines, section)) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                  lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(lines, header)));
      changed = Changed::kLines;
    }
    return changed;
  });
}

std::vector<std::string> ProfileFiles::Keys(std::string_view section,
                                            std::string_view file_name) const {
  const auto contents = ReadNoted(file_name);
  const std::vector<Line>& lines = contents->lines;
  std::vector<std::string> keys;
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) return keys;
  const std::size_t end = SectionEnd(lines, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const ParsedLine p = Parse(lines[i].text);
    if (p.kind == ParsedLine::kKey) keys.emplace_back(p.name);
  }
  return keys;
}

std::vector<ProfileFiles::Entry> ProfileFiles::Entries(std::string_view section,
                                                       std::string_view file_name) const {
  const auto contents = ReadNoted(file_name);
  const std::vector<Line>& lines = contents->lines;
  std::vector<Entry> entries;
  const std::size_t header = FindSection(lines, section);
  if (header == lines.size()) return entries;
  const std::size_t end = SectionEnd(lines, header);
  std::map<std::string, std::size_t> first;  // a key, in lower case, and its first entry
  for (std::size_t i = header + 1; i < end; ++i) {
    const ParsedLine p = Parse(lines[i].text);
    if (p.kind != ParsedLine::kKey) continue;
    std::string lower(p.name);
    for (char& c : lower) c = ui::AsciiLower(c);
    const auto [at, added] = first.emplace(std::move(lower), entries.size());
    entries.push_back(
        {std::string(p.name), std::string(added ? p.value : entries[at->second].value)});
  }
  return entries;
}

FileProblem ProfileFiles::ReadProblem(std::string_view file_name) const {
  return Read(Resolve(file_name))->problem;
}

std::vector<std::string> ProfileFiles::Sections(std::string_view file_name) const {
  const auto contents = ReadNoted(file_name);
  std::vector<std::string> sections;
  for (const Line& line : contents->lines) {
    const ParsedLine p = Parse(line.text);
    if (p.kind == ParsedLine::kSection) sections.emplace_back(p.name);
  }
  return sections;
}

std::filesystem::path ChooseSettingsDirectory(std::string_view option_value,
                                              std::string_view env_settings_dir,
                                              std::string_view env_xdg_config_home,
                                              std::string_view env_home) {
  // The option and the first variable name the directory itself; "kelidon" is appended only to the
  // shared configuration folders. The last fallback is relative to the working directory.
  if (!option_value.empty()) return fs::path(std::string(option_value));
  if (!env_settings_dir.empty()) return fs::path(std::string(env_settings_dir));
  if (!env_xdg_config_home.empty()) return fs::path(std::string(env_xdg_config_home)) / "kelidon";
  if (!env_home.empty()) return fs::path(std::string(env_home)) / ".config" / "kelidon";
  return fs::path(".kelidon");
}

std::optional<std::filesystem::path> OpenSettingsDirectory(std::string_view option_value,
                                                           std::string* error) {
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string_view(v ? v : "");
  };
  fs::path dir = ChooseSettingsDirectory(option_value, env("KELIDON_SETTINGS_DIR"),
                                         env("XDG_CONFIG_HOME"), env("HOME"));
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    if (error)
      *error = "cannot create the settings directory " + dir.string() + ": " +
               (ec ? ec.message() : std::string("not a directory"));
    return std::nullopt;
  }
  return dir;
}

}  // namespace kelidon::config
