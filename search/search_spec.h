#pragma once
// What a multi-author search looks for and where, as the Prepare Search dialog and
// the search document's author page build it: the authors of one corpus chosen into a list,
// the favourite list of that corpus kept in the user's settings file, and the language.
// The windows draw this model and forward clicks to it; it never shows anything itself but
// leaves the message to show.
//
//   KELabc.INI
//   [TLGFavoriteAuthors]
//   AuthorCount=2
//   A0=Homerus
//   A1=Plato
//   A2=Aristoteles        left from a longer list saved earlier: read stops at the count

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"

namespace kelidon::search {

inline constexpr std::size_t kMaxDialogAuthors = 4096;
inline constexpr std::size_t kMaxPageAuthors = 1024;
inline constexpr std::size_t kUserIdInFileName = 8;
inline constexpr std::string_view kFavoriteSectionSuffix = "FavoriteAuthors";
inline constexpr std::string_view kFavoriteCountKey = "AuthorCount";
inline constexpr std::string_view kSearchResultsSuffix = "SearchResults";
inline constexpr std::string_view kDialogMissingEntry = "FAILS";
inline constexpr std::string_view kPageMissingEntry = "None";
inline constexpr std::size_t kDialogEntryBuffer = 128;  // 127 characters
inline constexpr std::size_t kPageEntryBuffer = 129;    // 128 characters

// The two front ends differ in a few rules: which file holds the favourites, Add All,
// Remove without a highlight, how many authors a run takes.
enum class Front { kDialog, kAuthorPage };

// "KELabcdefgh.INI" for "abcdefghij" from the dialog; the author page keeps the whole id.
std::string FavoriteFileName(Front front, std::string_view user_id);
// "TLGFavoriteAuthors", "PHI6 / 7FavoriteAuthors".
std::string FavoriteSection(int corpus_kind);
// "TLGSearchResults": the result set's section for the corpus.
std::string SearchResultsSection(int corpus_kind);

// The dialog's language: 'g' for the TLG and PHI 6/7, 'l' for any other corpus.
char DialogLanguage(int corpus_kind);
// "Search:  " + the corpus title for PHI 5, PHI 6/7 and the TLG, else "CD ROM:  " + the
// corpus name.
std::string DialogCaption(int corpus_kind);
bool IsGreekLanguage(char letter);

// An author of the corpus's table as the combo box holds it.
struct AuthorChoice {
  std::string display_name;
  int number = -1;         // position in the author table
  std::string identifier;  // file stem: "TLG0012"
  char language = '?';     // the table's letter, '?' when it carries none
};
// Every author of the table in table order.
std::vector<AuthorChoice> AuthorChoices(const corpus::AuthorTable& table);

struct ListedAuthor {
  AuthorChoice author;
  bool highlighted = false;
};

struct ButtonStates {
  bool add = false;
  bool add_all = false;
  bool remove = false;
  bool remove_all = false;
  bool deselect = false;
  bool save = false;
  bool retrieve = false;
  bool start = false;  // "&Search" in the dialog, "&Continue >>" on the author page
};

// A message box the window is to show: text and caption by string id, box type.
struct Notice {
  int text = 0;
  int caption = 0;
  unsigned type = 0;
};

// A captured author of a dialog run: its place in the list and its author number.
struct CapturedAuthor {
  int position = 0;
  int number = 0;
};

// An author of the search document's chosen authors.
struct SpecAuthor {
  std::string display_name;
  std::string identifier;
  int corpus_kind = 0;
  bool latin = true;
};

class AuthorListEditor {
 public:
  AuthorListEditor(Front front, const config::ProfileFiles& files, std::string user_id);

  // Replaces the combo box's authors with the table's and empties the list.
  void FillChoices(int corpus_kind, std::vector<AuthorChoice> choices);
  bool filled() const { return filled_; }
  int corpus_kind() const { return corpus_kind_; }
  std::string_view corpus_name() const { return corpus::CorpusName(corpus_kind_); }

  // The canon lists hand authors over: the next Retrieve reads their section and file.
  void SetCanonMode(bool canon);
  bool canon_mode() const { return canon_; }
  // The file Save and Retrieve use now.
  const std::string& settings_file() const { return settings_file_; }

  const std::vector<AuthorChoice>& choices() const { return choices_; }
  const std::vector<ListedAuthor>& list() const { return list_; }
  int selected_choice() const { return selected_; }
  const ButtonStates& buttons() const { return buttons_; }
  bool favorite_list() const { return favorite_list_; }

  // Selection changes as the user makes them; -1 for none.
  void SelectChoice(int index);
  void SetHighlight(int position, bool highlighted);

  void Add();
  void AddAll();
  void Remove();
  void RemoveAll();
  void Deselect();
  void SaveDefault();
  void RetrieveDefault();

  // Whether an entry of the list begins with the name, without regard to case: the list's
  // own prefix search, by which "Plato" counts as listed when "PLATO Comicus" is.
  bool IsListed(std::string_view display_name) const;

  // The message the last action left to show, if any; taking it clears it.
  std::optional<Notice> TakeNotice();

  // The authors of a dialog run: the highlighted positions, or all when none is, at most
  // 4096. An empty list gives message 159 and nothing.
  std::vector<CapturedAuthor> CaptureForRun();
  // The author page's chosen authors: the same rule, at most 1024.
  std::vector<SpecAuthor> CaptureDocumentAuthors() const;
  // The authors the front's capture would leave out: of the highlighted ones (or of all,
  // when none is) those past its 4096 or 1024. 0 when it takes them all.
  std::size_t LeftOutOfCapture() const;
  std::size_t CaptureLimit() const;
  // The author page's language on leaving it: the profile's when no table was read, else
  // the letter of author number 0, else 'G' for the TLG and PHI 6/7 and 'L' otherwise.
  char ListLanguage(char profile_language) const;

 private:
  void Append(const AuthorChoice& choice);
  std::vector<int> PositionsToTake(std::size_t limit) const;
  void NoAuthorSelected();
  void AfterEmptied();

  Front front_;
  const config::ProfileFiles& files_;
  std::string user_id_;
  std::string settings_file_;
  bool canon_ = false;
  bool filled_ = false;
  int corpus_kind_ = corpus::kUnknownCorpus;
  std::vector<AuthorChoice> choices_;
  int selected_ = -1;
  std::vector<ListedAuthor> list_;
  ButtonStates buttons_;
  bool favorite_list_ = false;
  std::optional<Notice> notice_;
};

// Takes the author list's language into the profile when it differs from the remembered
// one, emptying the remembered search string and resetting the mode to Any. True when it
// changed.
bool TakeListLanguage(config::UserProfile& profile, char language);

}  // namespace kelidon::search
