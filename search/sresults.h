#pragma once
// The result set of the dialog search: the search string, mode and language in a section of
// the user's settings file, and every author, work and hit as one line of a data file that
// lives next to that settings file. While the live flag is set, every change also goes to a
// listener (the "Search Results" dialog) as a (section, key, value) entry.
//
//   KELABC.INI  [TLGSearchResults]  SearchString=LO/GOS  InfixMode=1  SearchLanguage=g
//   ABCTLGS.txt, each line ending in CR LF:
//     A|TLG0012:  Homerus                            author: identifier (at most 7), name
//     W|TLG0012,1: Homerus, Ilias                    work: identifier, number, author name
//     R|TLG0012,1:1234                                     (17 + "..." past 20), title
//                                                    hit: identifier, work number, offset
//
// A work takes the identifier and name of the last author added, a hit the identifier and
// number of the last work added. Reading back finds separators from the left, so an author
// name holding ", " ends the name there and the rest becomes part of the title.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile_file.h"

namespace kelidon::search {

inline constexpr std::size_t kHitOffsetEntries = 4096;
inline constexpr std::size_t kMaxWorkHitOffsets = kHitOffsetEntries - 1;  // then a 0
inline constexpr std::size_t kMaxDataLine = 8192;
inline constexpr std::size_t kSearchSettingBuffer = 64;  // settings read back: 63 characters
inline constexpr std::size_t kMaxResultIdentifier = 7;
inline constexpr std::size_t kMaxWorkAuthorName = 20;  // longer: its first 17 + "..."
inline constexpr std::size_t kShortWorkAuthorName = 17;
// A set read back holds at most this many records from at most this many bytes, whatever
// the data file holds: a dialog run stops near 50000 hits, so a longer file is damaged.
inline constexpr std::size_t kMaxLoadedRecords = 1u << 18;
inline constexpr std::uintmax_t kMaxDataFileBytes = 32u << 20;

inline constexpr std::string_view kSearchStringKey = "SearchString";
inline constexpr std::string_view kInfixModeKey = "InfixMode";
inline constexpr std::string_view kSearchLanguageKey = "SearchLanguage";
inline constexpr std::string_view kAuthorCountKey = "AuthorCount";
inline constexpr std::string_view kWorkCountKey = "WorkCount";
inline constexpr std::string_view kResultsCountKey = "ResultsCount";

// Receives the live entries of a result set: the three settings, the counts ("0" at the
// start of a set) and "A1", "W1", "R1", ... with each new line without its "A|" prefix.
class ResultSetListener {
 public:
  virtual ~ResultSetListener() = default;
  virtual void Entry(std::string_view section, std::string_view key, std::string_view value) = 0;
};

// The data file's name: the settings file name from its fourth character up to its first
// ".", the first four characters of the section, ".txt". KELABC.INI with TLGSearchResults
// gives ABCTLGS.txt; with "PHI6 / 7SearchResults" it gives ABCPHI6.txt. A path separator
// that a section might bring in becomes "_", so the file never leaves its folder.
std::string DataFileName(std::string_view settings_file, std::string_view section);

struct SrAuthor {
  std::string identifier;
  std::string display_name;
};
struct SrWork {
  std::string identifier;
  std::string author_name;  // as written: already cut to 17 + "..."
  int number = 0;
  std::string title;
};
struct SrHit {
  std::string identifier;
  int work_number = 0;
  std::int64_t offset = 0;
};

// The lines as written, without their prefix letter and "|".
std::string AuthorLine(const SrAuthor& a);
std::string WorkLine(const SrWork& w);
std::string HitLine(const SrHit& h);

// The parsers of a data file line; false when a separator or a number is missing (numbers
// must fit: a work number in an int, an offset in 32 bits unsigned, as hit offsets are held).
bool ParseAuthorLine(std::string_view line, SrAuthor* out);
bool ParseWorkLine(std::string_view line, SrWork* out);
bool ParseHitLine(std::string_view line, SrHit* out);

class Csresults {
 public:
  explicit Csresults(const config::ProfileFiles& files);
  Csresults(const Csresults&) = delete;
  Csresults& operator=(const Csresults&) = delete;

  // Not owned; nullptr for none.
  void set_listener(ResultSetListener* listener) { listener_ = listener; }
  bool live() const { return live_; }

  // Starts a new set: empties the lists, truncates the data file, writes the three settings
  // and, when live, sends them and the three counts "0". When the data file cannot be
  // opened, the lines are kept in memory only.
  void begin_set(std::string_view settings_file, std::string_view section, std::string_view string,
                 std::string_view mode_text, std::string_view language_text, bool live);
  void add_author(std::string_view identifier, std::string_view display_name);
  void add_work(int number, std::string_view title);
  void add_hit(std::int64_t offset);

  // Reads the set back from the two files and returns the number of hits. Another file or
  // section first ends the current set; the same one keeps its data file open for writing,
  // so a run still going on loses nothing. Lines are read until the end or an empty line;
  // unparsable lines and lines of unknown kind are skipped; a missing data file gives an
  // empty set with whatever the settings hold.
  int load_set(std::string_view settings_file, std::string_view section);

  // Lines by index from 0, without prefix; empty when out of range. hit_line also makes
  // the hit the current one.
  std::string author_line(int i) const;
  std::string work_line(int i) const;
  std::string hit_line(int i);
  // The key is identifier "," work number ("TLG0012,1"); the first such work's line.
  std::string work_line_for(std::string_view key) const;

  int current_hit() const { return current_hit_; }
  // Empty, -1 and -1 while there is no current hit.
  std::string current_hit_identifier() const;
  int current_hit_work() const;
  std::int64_t current_hit_offset() const;

  int author_count() const { return static_cast<int>(authors_.size()); }
  int work_count() const { return static_cast<int>(works_.size()); }
  int hit_count() const { return static_cast<int>(hits_.size()); }
  const std::string& search_string() const { return string_; }
  const std::string& mode_text() const { return mode_; }
  const std::string& language_text() const { return language_; }
  const std::string& settings_file() const { return settings_file_; }
  const std::string& section() const { return section_; }
  // Where the data file is (or would be) for the current settings file and section.
  std::filesystem::path data_file_path() const;

  // Loads the set, then fills the hit-offset block with the offsets of hit n (from 1) and
  // the hits after it of the same work number, at most 4095, followed by a 0. Returns how
  // many were written; 0 and an all-zero block when n is out of range.
  int work_hit_offsets(std::string_view settings_file, std::string_view section, int n);
  const std::array<std::uint32_t, kHitOffsetEntries>& hit_offsets() const { return offsets_; }

 private:
  void Clear();
  void WriteLine(char prefix, const std::string& line);
  void Send(std::string_view key, std::string_view value);
  void ReadDataFile();

  const config::ProfileFiles& files_;
  ResultSetListener* listener_ = nullptr;
  std::string settings_file_;
  std::string section_;
  std::string string_;
  std::string mode_;
  std::string language_;
  bool live_ = true;
  std::ofstream out_;
  std::vector<SrAuthor> authors_;
  std::vector<SrWork> works_;
  std::vector<SrHit> hits_;
  int current_hit_ = -1;
  std::array<std::uint32_t, kHitOffsetEntries> offsets_{};
};

}  // namespace kelidon::search
