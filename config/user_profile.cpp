/*
 * Moves a user's settings between memory and a settings file whose name is derived from the user
 * identifier, so the identifier must be set before a load or a save. Loading reads key by key from
 * last_file_, cutting long texts and bringing some values into range. Saving goes the other way:
 * the fields become a list of entries, which is handed to the file in a single write. The key
 * names and text forms used in the two directions must stay in step, or a saved value will not be
 * read back.
 */
#include "config/user_profile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "config/text_size.h"

namespace kelidon::config {
namespace {

// Read buffers of the stored texts (a buffer of n keeps n - 1 characters).
constexpr std::size_t kShortBuffer = 15;  // "UserID"
constexpr std::size_t kTextBuffer = 64;   // the other texts
// Locations and paths: a directory on a modern disk is longer than the 14 or 63 characters
// a drive letter or an 8.3 path needed, and a cut path silently names another place.
constexpr std::size_t kPathBuffer = 1024;
// A read with kPathBuffer keeps one character less than its size, so a directory of this length
// still comes back whole.
constexpr std::size_t kWorkingDirMax = kPathBuffer - 1;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// The position of a name is the number held in word_processor_: Load searches for the name and
// SavedEntries indexes by the number. Reordering the names would change what existing settings
// mean.
constexpr std::array<std::string_view, 4> kWordProcessorNames = {"None", "WordForWindows",
                                                                 "WordPerfect", "First and Last"};

// Indexed by the Store value, as hard_disk_ and compact_disk_ are, so the order must follow that
// enum.
constexpr std::array<std::string_view, 5> kStoreKeys = {"PHI5", "PHI6", "TLGC", "TLGINX",
                                                        "Founders"};

// An empty HOME counts as unset; both fall back to the working directory.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  return WorkingDirectory();
}

}  // namespace

// Asks the main settings file whichever user is current. A missing key reads as empty and means
// no; the test for empty must come first, since front() needs a character.
bool IsMultiUser(const ProfileFiles& files) {
  const std::string v = files.GetString("Kelidon", "MultiUser", "", 16, kMainSettingsFile);
  return !v.empty() && (v.front() == 'Y' || v.front() == 'y');
}

// The error_code overload reports failure without throwing; the path is then empty, and so is the
// result. Callers must be ready for that.
std::string WorkingDirectory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  if (dir.size() > kWorkingDirMax) dir.resize(kWorkingDirMax);
  return dir;
}

// Separators are first unified to the platform's own, then trailing ones dropped, so where "/"
// separates, "C:\TLG\" and "A.TXT" give "C:/TLG/A.TXT". An empty location gives the separator
// followed by the name.
std::string JoinLocation(std::string_view location, std::string_view file_name) {
  std::string dir(location);
  for (char& c : dir)
    if (c == '\\' || c == '/') c = kSeparator;
  while (dir.size() > 1 && dir.back() == kSeparator) dir.pop_back();
  // The loop above leaves a lone root separator standing; adding another here would turn "/A.TXT"
  // into "//A.TXT".
  if (dir.size() == 1 && dir.front() == kSeparator) return dir + std::string(file_name);
  return dir + kSeparator + std::string(file_name);
}

// Nothing is read yet: the fields keep their initial values until Load or a setter changes them.
UserProfile::UserProfile(ProfileFiles files) : files_(std::move(files)) {}

std::string UserProfile::SettingsFileName() const {
  return user_id_ == kSystemUser ? std::string(kMainSettingsFile) : UserFileName();
}

std::string UserProfile::UserFileName() const { return "KEL" + user_id_ + ".INI"; }

// Reads from last_file_, so that must name the right file before the first call. A missing key
// gives an empty text, and a value keeps at most buffer - 1 characters.
std::string UserProfile::Get(std::string_view section, std::string_view key,
                             std::size_t buffer) const {
  return files_.GetString(section, key, "", buffer, last_file_);
}

bool UserProfile::GetFlag(std::string_view section, std::string_view key,
                          bool default_value) const {
  const std::string value = Get(section, key, kShortBuffer);
  if (value == "1") return true;
  if (value == "0") return false;
  return default_value;
}

// Both Load and outside callers come through here, so text_size_ is at all times one of
// kTextSizes: 110 is kept, 105 becomes 100.
void UserProfile::SetTextSize(int percent) {
  text_size_ = UsableTextSize(percent);
}

int UserProfile::Load() {
  // Must come before the first Get, which reads from this file. The name stays set even when the
  // load returns 0.
  last_file_ = SettingsFileName();
  // The stored UserID serves only to show that the file is configured; user_id_ keeps what the
  // caller set.
  if (Get("Configuration", "UserID", kShortBuffer).size() < 3) return 0;

  autoselection_ = Get("Configuration", "DriveLetter", kPathBuffer);
  // The founders locations are written but never read back.
  for (std::size_t i = 0; i < 4; ++i) hard_disk_[i] = Get("HardDisk", kStoreKeys[i], kPathBuffer);
  for (std::size_t i = 0; i < 4; ++i)
    compact_disk_[i] = Get("CompactDisk", kStoreKeys[i], kPathBuffer);
  reference_type_ = Get("Default", "ReferenceType", kTextBuffer);
  output_device_ = Get("Default", "OutputDevice", kTextBuffer);
  output_files_path_ = Get("Default", "OutputFilesPath", kPathBuffer);
  output_file_ = Get("Default", "OutputFile", kPathBuffer);
  append_file_ = Get("Default", "AppendFile", kTextBuffer);
  maximize_ = files_.GetInt("Default", "Maximize", 1, last_file_);
  conversion_type_ = Get("Settings", "ConversionType", kTextBuffer);
  chosen_corpus_ = Get("Settings", "FavoriteCD", kTextBuffer);
  search_string_ = Get("Settings", "SearchString", kTextBuffer);
  // A hand-edited number goes to the nearest mode: 9 becomes 3 and -1 becomes 0. std::clamp needs
  // its three arguments to be of one type, hence the conversions of the enumerators.
  search_mode_ = std::clamp(files_.GetInt("Settings", "InfixMode", 0, last_file_),
                            std::int32_t{kAnyMode}, std::int32_t{kExactMode});
  // Just the first letter counts. No letter is held as '\0', which SettingsEntries writes back as
  // an empty text.
  const std::string language = Get("Settings", "SearchLanguage", kTextBuffer);
  search_language_ = language.empty() ? '\0' : language.front();
  last_cd_searched_ = Get("Settings", "LastCDSearched", kTextBuffer);
  last_known_cd_ = Get("Settings", "LastKnownCD", kTextBuffer);
  concordance_word_ = Get("Settings", "ConcordanceWord", kTextBuffer);
  const std::string concordance_language = Get("Settings", "ConcordanceLanguage", kTextBuffer);
  concordance_language_ = concordance_language.empty() ? '\0' : concordance_language.front();
  margin_citations_ = GetFlag("Settings", "MarginCitations", true);
  margin_citations_in_copies_ = GetFlag("Settings", "MarginCitationsInCopies", false);
  SetTextSize(files_.GetInt("Settings", "TextSize", kNormalTextSize, last_file_));
  const std::string processor = Get("Default", "WordProcessor", kTextBuffer);
  if (processor.empty()) {
    word_processor_ = kNoWordProcessor;
  } else {
    // The comparison is exact, case included. A name that is not in the table leaves
    // word_processor_ as it was before the load.
    for (std::size_t i = 0; i < kWordProcessorNames.size(); ++i)
      if (processor == kWordProcessorNames[i]) word_processor_ = static_cast<std::int32_t>(i);
  }
  word_processor_path_ = Get("Default", "WordProcessorPath", kPathBuffer);
  return 1;
}

// The part of the profile that SaveSettings writes alone and SavedEntries appends to its own list;
// a new key of section "Settings" added here reaches both. Section and key are views, so they must
// refer to text that outlives the list, as literals do.
std::vector<UserProfile::Entry> UserProfile::SettingsEntries() const {
  return {
      {"Settings", "FavoriteCD", chosen_corpus_},
      {"Settings", "ConversionType", conversion_type_},
      {"Settings", "SearchString", search_string_},
      {"Settings", "InfixMode", std::to_string(search_mode_)},
      {"Settings", "SearchLanguage", search_language_ ? std::string(1, search_language_) : ""},
      {"Settings", "LastCDSearched", last_cd_searched_},
      {"Settings", "LastKnownCD", last_known_cd_},
      {"Settings", "ConcordanceWord", concordance_word_},
      {"Settings", "ConcordanceLanguage",
       concordance_language_ ? std::string(1, concordance_language_) : ""},
      {"Settings", "MarginCitations", margin_citations_ ? "1" : "0"},
      {"Settings", "MarginCitationsInCopies", margin_citations_in_copies_ ? "1" : "0"},
      {"Settings", "TextSize", std::to_string(text_size_)},
  };
}

std::vector<UserProfile::Entry> UserProfile::SavedEntries() const {
  std::vector<Entry> entries = {
      {"Configuration", "UserID", user_id_},
      {"Configuration", "DriveLetter", autoselection_},
  };
  for (std::size_t i = 0; i < kStoreKeys.size(); ++i)
    entries.push_back({"HardDisk", kStoreKeys[i], hard_disk_[i]});
  for (std::size_t i = 0; i < kStoreKeys.size(); ++i)
    entries.push_back({"CompactDisk", kStoreKeys[i], compact_disk_[i]});
  entries.push_back({"Default", "ReferenceType", reference_type_});
  entries.push_back({"Default", "OutputDevice", output_device_});
  entries.push_back({"Default", "OutputFilesPath", output_files_path_});
  entries.push_back({"Default", "OutputFile", output_file_});
  entries.push_back({"Default", "AppendFile", append_file_});
  // Maximize may hold any integer in memory, but is stored as a flag: 5 is written as "1".
  entries.push_back({"Default", "Maximize", maximize_ ? "1" : "0"});
  // An out-of-range word processor leaves the stored value alone.
  if (word_processor_ >= 0 && word_processor_ < static_cast<std::int32_t>(kWordProcessorNames.size()))
    entries.push_back({"Default", "WordProcessor",
                       std::string(kWordProcessorNames[static_cast<std::size_t>(word_processor_)])});
  entries.push_back({"Default", "WordProcessorPath", word_processor_path_});
  // The temporary list lives until the loop ends, so its strings can be moved out instead of
  // copied.
  for (Entry& e : SettingsEntries()) entries.push_back(std::move(e));
  return entries;
}

namespace {

// One rewrite of the file for all keys, so that a profile is never saved by halves.
void WriteAll(const ProfileFiles& files, const std::vector<UserProfile::Entry>& entries,
              const std::string& file) {
  std::vector<ProfileFiles::Assignment> assignments;
  assignments.reserve(entries.size());
  for (const auto& e : entries) assignments.push_back({e.section, e.key, e.value});
  files.WriteStrings(assignments, file);
}

}  // namespace

// The file name is worked out afresh, so after a change of user identifier the values in memory go
// to the new user's file.
void UserProfile::Save() {
  last_file_ = SettingsFileName();
  WriteAll(files_, SavedEntries(), last_file_);
}

// Hands over the keys of section "Settings" alone; changed locations and output choices stay in
// memory until Save.
void UserProfile::SaveSettings() {
  last_file_ = SettingsFileName();
  WriteAll(files_, SettingsEntries(), last_file_);
}

// Needs the user identifier as well as the autoselection location beforehand, because the closing
// Save derives the file name from it. Search texts, margin flags and text size are not reset here
// and are saved with the values they hold.
void UserProfile::SetNewProfileDefaults() {
  chosen_corpus_.clear();
  current_kind_ = 0;  // autoselection

  // The output path ends in a separator, so that a file name can be appended directly. The test
  // for empty guards back() when the working directory could not be had.
  std::string working = WorkingDirectory();
  if (working.empty() || working.back() != kSeparator) working += kSeparator;
  const std::string root = HomeDirectory();
  // With the home directory "/home/sys" this gives "/home/sys/PHI5". The TLG texts and the TLG
  // index share one directory.
  hard_disk_[Index(Store::kPhi5)] = JoinLocation(root, "PHI5");
  hard_disk_[Index(Store::kPhi6)] = JoinLocation(root, "PHI6");
  hard_disk_[Index(Store::kTlgTexts)] = JoinLocation(root, "TLG");
  hard_disk_[Index(Store::kTlgIndex)] = JoinLocation(root, "TLG");
  hard_disk_[Index(Store::kFounders)] = JoinLocation(root, "FOUNDERS");
  // All five CD locations start as copies of the autoselection location; later changes to that
  // location do not reach them.
  compact_disk_.fill(autoselection_);

  output_files_path_ = working;
  conversion_type_ = kStandardDisplay;
  reference_type_ = "WordPerfect";
  output_device_ = "File";
  // The directory alone, with its closing separator and no file name yet.
  output_file_ = output_files_path_;
  append_file_ = "1";
  maximize_ = 1;
  word_processor_ = kNoWordProcessor;
  word_processor_path_.clear();
  Save();
}

}  // namespace kelidon::config
