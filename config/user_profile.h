#pragma once
// The current user's settings, held in memory and stored key by key in the user's
// settings file: "KELIDON.INI" for the system profile "sys", "KEL" + id + ".INI" for
// every other user identifier.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile_file.h"

namespace kelidon::config {

inline constexpr std::string_view kMainSettingsFile = "KELIDON.INI";
inline constexpr std::string_view kSystemUser = "sys";
inline constexpr std::string_view kRawDisplay = "Beta Code";
inline constexpr std::string_view kStandardDisplay = "Standard";

// The corpora that have a hard-disk and a CD location each.
enum class Store : int { kPhi5, kPhi6, kTlgTexts, kTlgIndex, kFounders };

enum SearchMode : std::int32_t { kAnyMode = 0, kPrefixMode = 1, kSuffixMode = 2, kExactMode = 3 };

enum WordProcessor : std::int32_t {
  kNoWordProcessor = 0,
  kWordForWindows = 1,
  kWordPerfect = 2,
  kAmiPro = 3,
};

// "MultiUser" of section "Kelidon" in KELIDON.INI begins with "Y" or "y".
bool IsMultiUser(const ProfileFiles& files);

class UserProfile {
 public:
  explicit UserProfile(ProfileFiles files);

  const ProfileFiles& files() const { return files_; }

  void SetUserId(std::string id) { user_id_ = std::move(id); }
  const std::string& UserId() const { return user_id_; }

  // "KELIDON.INI" for exactly "sys", else "KEL" + id + ".INI".
  std::string SettingsFileName() const;
  // "KEL" + id + ".INI" for every identifier, "sys" included.
  std::string UserFileName() const;
  // The file of the last load or save.
  const std::string& LastFileName() const { return last_file_; }

  // 1 when the settings file is configured (its UserID has 3 characters or more), else 0
  // with every field left as it was.
  int Load();
  // Both write their keys in one rewrite of the file: it holds all of them or none.
  void Save();
  void SaveSettings();
  // The defaults of a new installation (the autoselection location set just before),
  // saved at once. Locations lie under the user's home directory here.
  void SetNewProfileDefaults();

  // Corpus choice and locations.
  const std::string& ChosenCorpus() const { return chosen_corpus_; }
  void SetChosenCorpus(std::string v) { chosen_corpus_ = std::move(v); }
  const std::string& AutoselectionLocation() const { return autoselection_; }
  void SetAutoselectionLocation(std::string v) { autoselection_ = std::move(v); }
  const std::string& HardDisk(Store s) const { return hard_disk_[Index(s)]; }
  void SetHardDisk(Store s, std::string v) { hard_disk_[Index(s)] = std::move(v); }
  const std::string& CompactDisk(Store s) const { return compact_disk_[Index(s)]; }
  void SetCompactDisk(Store s, std::string v) { compact_disk_[Index(s)] = std::move(v); }
  int CurrentCorpusKind() const { return current_kind_; }
  void SetCurrentCorpusKind(int kind) { current_kind_ = kind; }


  // Display and output.
  const std::string& ConversionType() const { return conversion_type_; }
  void SetConversionType(std::string v) { conversion_type_ = std::move(v); }
  bool IsRawDisplay() const { return conversion_type_ == kRawDisplay; }
  const std::string& OutputFilesPath() const { return output_files_path_; }
  void SetOutputFilesPath(std::string v) { output_files_path_ = std::move(v); }
  const std::string& OutputFile() const { return output_file_; }
  void SetOutputFile(std::string v) { output_file_ = std::move(v); }
  std::int32_t Maximize() const { return maximize_; }
  void SetMaximize(std::int32_t v) { maximize_ = v; }
  // The text windows show citations in a margin beside the text (on unless the settings
  // say "0"); copies and exports carry them only when asked ("1").
  bool MarginCitations() const { return margin_citations_; }
  void SetMarginCitations(bool v) { margin_citations_ = v; }
  bool MarginCitationsInCopies() const { return margin_citations_in_copies_; }
  void SetMarginCitationsInCopies(bool v) { margin_citations_in_copies_ = v; }
  // The size of the text in the text and word index windows, in percent of the display
  // font's size (one of the sizes of config/text_size.h; any other stored value reads 100).
  int TextSize() const { return text_size_; }
  void SetTextSize(int percent);

  // Working settings of the search and find dialogs.
  const std::string& SearchString() const { return search_string_; }
  void SetSearchString(std::string v) { search_string_ = std::move(v); }
  std::int32_t SearchModeValue() const { return search_mode_; }
  void SetSearchMode(std::int32_t v) { search_mode_ = v; }
  char SearchLanguage() const { return search_language_; }
  void SetSearchLanguage(char v) { search_language_ = v; }
  const std::string& LastCdSearched() const { return last_cd_searched_; }
  void SetLastCdSearched(std::string v) { last_cd_searched_ = std::move(v); }
  void SetLastKnownCd(std::string v) { last_known_cd_ = std::move(v); }
  // The word last entered in "Move Concordance To:" (Beta Code) and its language letter
  // ("g" Greek, "l" Latin; 0 when none), offered again for an author of that language.
  const std::string& ConcordanceWord() const { return concordance_word_; }
  void SetConcordanceWord(std::string v) { concordance_word_ = std::move(v); }
  char ConcordanceLanguage() const { return concordance_language_; }
  void SetConcordanceLanguage(char v) { concordance_language_ = v; }

  // The word processor bridge.
  std::int32_t WordProcessorValue() const { return word_processor_; }
  void SetWordProcessor(std::int32_t v) { word_processor_ = v; }
  const std::string& WordProcessorPath() const { return word_processor_path_; }
  void SetWordProcessorPath(std::string v) { word_processor_path_ = std::move(v); }

  // Every stored key as (section, key, value) in the order Save writes them.
  struct Entry {
    std::string_view section;
    std::string_view key;
    std::string value;
  };
  std::vector<Entry> SavedEntries() const;

 private:
  static std::size_t Index(Store s) { return static_cast<std::size_t>(s); }
  std::string Get(std::string_view section, std::string_view key, std::size_t buffer) const;
  // "1" is true and "0" false; anything else, or no key, gives `default_value`.
  bool GetFlag(std::string_view section, std::string_view key, bool default_value) const;
  std::vector<Entry> SettingsEntries() const;

  ProfileFiles files_;
  std::string user_id_;
  std::string chosen_corpus_;
  std::string autoselection_;
  std::array<std::string, 5> hard_disk_;
  std::array<std::string, 5> compact_disk_;
  std::string output_files_path_;
  std::string conversion_type_;
  std::string reference_type_;
  std::string output_device_;
  std::string output_file_;
  std::string append_file_;
  std::int32_t maximize_ = 1;
  bool margin_citations_ = true;
  bool margin_citations_in_copies_ = false;
  int text_size_ = 100;
  std::string search_string_;
  std::int32_t search_mode_ = kAnyMode;
  char search_language_ = 0;
  std::string last_cd_searched_;
  std::string last_known_cd_;
  std::string concordance_word_;
  char concordance_language_ = 0;
  std::int32_t word_processor_ = kNoWordProcessor;
  std::string word_processor_path_;
  std::string last_file_;
  int current_kind_ = 0;
};

// The program's working directory as the locations use it (a path, cut only at 1023 characters).
std::string WorkingDirectory();
// Joins a location and a file name with one separator; "\" and "/" both separate, and
// a trailing separator on the location makes no difference: C:\TLG\ and C:\TLG agree.
std::string JoinLocation(std::string_view location, std::string_view file_name);

}  // namespace kelidon::config
