/*
 * Keeps the list of authors a search will cover and works out which buttons its window may enable.
 * FillChoices supplies a corpus's authors and resets the list; the adding, removing and retrieving
 * methods then change list_ and update buttons_ along with it. SaveDefault and RetrieveDefault
 * exchange the list with a profile file, and the two capture methods turn it into input for a
 * search. Complaints are not shown here but wait in notice_ until the caller takes them. The Front
 * given at construction decides file names, limits and several differences in behaviour between
 * the dialog and the author page.
 */
#include "search/search_spec.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "canon/canon_hand_over.h"
#include "corpus/corpus_kind.h"
#include "ui/ascii_case.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::search {

namespace {

constexpr std::string_view kSearchCaption = "Search:  ";
constexpr std::string_view kOtherCorpusCaption = "CD ROM:  ";

bool IsGreekCorpus(int corpus_kind) {
  return corpus_kind == corpus::kTlg || corpus_kind == corpus::kPhi6;
}

// The order of the arguments matters: "Homerus" starts with "HOM", but not the other way round.
// The size test keeps a text shorter than the prefix from matching.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         ui::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The indexes n of the keys "A" + n in the section, ascending: a count far beyond the keys
// present then costs nothing.
std::vector<int> EntryIndexes(const config::ProfileFiles& files, std::string_view section,
                              std::string_view file) {
  // The set sorts by number, so A10 listed before A2 still comes out after it, and it drops
  // repeated keys. RetrieveDefault relies on the ascending order to stop early.
  std::set<int> indexes;
  for (const std::string& key : files.Keys(section, file)) {
    if (key.size() < 2 || ui::AsciiUpper(key[0]) != 'A') continue;
    int n = 0;
    const char* end = key.data() + key.size();
    // Parsing stops at the first character that is no digit, so "A7x" leaves `at` short of the
    // end, and a number too large for int comes back as an error. Both are skipped, as is "A-1" by
    // the sign test.
    const auto [at, error] = std::from_chars(key.data() + 1, end, n);
    // Only the key's own spelling ("A7", not "A07") is the one read back.
    if (error == std::errc() && at == end && n >= 0 && key.substr(1) == std::to_string(n))
      indexes.insert(n);
  }
  return {indexes.begin(), indexes.end()};
}

}  // namespace

// The dialog uses only the first kUserIdInFileName characters of the id, the author page all of
// them, so for a longer id the two fronts work with different files. A shorter id is taken whole.
std::string FavoriteFileName(Front front, std::string_view user_id) {
  const std::string_view id =
      front == Front::kDialog ? user_id.substr(0, kUserIdInFileName) : user_id;
  return "KEL" + std::string(id) + ".INI";
}

std::string FavoriteSection(int corpus_kind) {
  return std::string(corpus::CorpusName(corpus_kind)) + std::string(kFavoriteSectionSuffix);
}

std::string SearchResultsSection(int corpus_kind) {
  return std::string(corpus::CorpusName(corpus_kind)) + std::string(kSearchResultsSuffix);
}

char DialogLanguage(int corpus_kind) {
  return IsGreekCorpus(corpus_kind) ? 'g' : 'l';
}

std::string DialogCaption(int corpus_kind) {
  switch (corpus_kind) {
    case corpus::kPhi5:
      return std::string(kSearchCaption) + std::string(ui::LoadString(ui::kIdTitlePhi5));
    case corpus::kPhi6:
      return std::string(kSearchCaption) + std::string(ui::LoadString(ui::kIdTitlePhi6));
    case corpus::kTlg:
      return std::string(kSearchCaption) + std::string(ui::LoadString(ui::kIdTitleTlg));
    default:
      return std::string(kOtherCorpusCaption) + std::string(corpus::CorpusName(corpus_kind));
  }
}

bool IsGreekLanguage(char letter) {
  return letter == 'g' || letter == 'G';
}

// Each choice carries its table entry number, so a capture can later name the author by entry,
// whatever its place in the list.
std::vector<AuthorChoice> AuthorChoices(const corpus::AuthorTable& table) {
  std::vector<AuthorChoice> choices;
  for (const corpus::AuthorTable::ListItem& item : table.Listing(-1))
    choices.push_back({item.display_name, item.entry, table.entry_key(item.entry),
                       table.language_code(item.entry)});
  return choices;
}

// user_id_ is moved into place first and then read for settings_file_. Members are initialised in
// the order they are declared, so user_id_ has to be declared before settings_file_.
AuthorListEditor::AuthorListEditor(Front front, const config::ProfileFiles& files,
                                   std::string user_id)
    : front_(front),
      files_(files),
      user_id_(std::move(user_id)),
      settings_file_(FavoriteFileName(front, user_id_)) {}

void AuthorListEditor::FillChoices(int corpus_kind, std::vector<AuthorChoice> choices) {
  corpus_kind_ = corpus_kind;
  choices_ = std::move(choices);
  // The old selection was an index into the replaced choices and would now point at another author
  // or past the end.
  selected_ = -1;
  list_.clear();
  // Until this is set, the author page neither saves nor retrieves and ListLanguage answers with
  // the profile's letter.
  filled_ = true;
  // A fresh list: nothing to remove or search yet, every author there to add.
  buttons_.add = false;
  buttons_.deselect = false;
  buttons_.remove = buttons_.remove_all = buttons_.start = false;
  buttons_.add_all = !choices_.empty();
}

void AuthorListEditor::SetCanonMode(bool canon) {
  // Only the dialog reads the hand-over file; on the author page the flag changes neither the file
  // nor the section used.
  canon_ = canon;
  settings_file_ = canon && front_ == Front::kDialog ? canon::HandOverFileName(user_id_)
                                                     : FavoriteFileName(front_, user_id_);
}

void AuthorListEditor::SelectChoice(int index) {
  // An index outside the choices, such as -1 for no selection, clears the selection, so Add can
  // index choices_ after testing only for a negative value.
  selected_ = index >= 0 && index < static_cast<int>(choices_.size()) ? index : -1;
  buttons_.add = selected_ >= 0;
}

void AuthorListEditor::SetHighlight(int position, bool highlighted) {
  if (position < 0 || position >= static_cast<int>(list_.size())) return;
  list_[position].highlighted = highlighted;
  // Looked up over the whole list, because taking the highlight off one author may leave others
  // highlighted.
  buttons_.deselect =
      std::any_of(list_.begin(), list_.end(), [](const ListedAuthor& a) { return a.highlighted; });
}

bool AuthorListEditor::IsListed(std::string_view display_name) const {
  return std::any_of(list_.begin(), list_.end(), [&](const ListedAuthor& a) {
    return StartsWithIgnoringCase(a.author.display_name, display_name);
  });
}

void AuthorListEditor::Append(const AuthorChoice& choice) {
  list_.push_back({choice, false});
}

void AuthorListEditor::NoAuthorSelected() {
  // Only recorded here. A second complaint before TakeNotice replaces the first, so at most one
  // box is waiting.
  notice_ = Notice{ui::kIdNoAuthorSelected, ui::kIdCaption, ui::kBoxOk | ui::kIconError};
}

// Hands the notice over once; a second call gives nothing until a new complaint is made.
std::optional<Notice> AuthorListEditor::TakeNotice() {
  std::optional<Notice> notice = notice_;
  notice_.reset();
  return notice;
}

void AuthorListEditor::Add() {
  if (selected_ < 0) return NoAuthorSelected();
  const AuthorChoice& choice = choices_[selected_];
  // An author already in the list is passed over without a notice, and the selection and buttons
  // stay as they were.
  if (IsListed(choice.display_name)) return;
  Append(choice);
  // The selection is used up, so another Add complains until a new choice is selected. `choice`
  // stays valid, as it refers to the element and not to selected_.
  selected_ = -1;
  buttons_.remove = buttons_.remove_all = buttons_.save = buttons_.retrieve = true;
  buttons_.add = false;
  buttons_.start = !list_.empty();
}

void AuthorListEditor::AddAll() {
  if (choices_.empty()) return NoAuthorSelected();
  // The author page starts afresh and takes every author; the dialog adds the missing ones.
  if (front_ == Front::kAuthorPage) {
    // Highlights on the page's earlier entries go with them; the dialog's branch keeps its
    // entries, their order and their highlights.
    list_.clear();
    for (const AuthorChoice& choice : choices_) Append(choice);
  } else {
    for (const AuthorChoice& choice : choices_)
      if (!IsListed(choice.display_name)) Append(choice);
  }
  buttons_.remove = buttons_.remove_all = buttons_.save = buttons_.retrieve = true;
  buttons_.add = buttons_.add_all = false;
  buttons_.deselect =
      std::any_of(list_.begin(), list_.end(), [](const ListedAuthor& a) { return a.highlighted; });
  // Search (or Continue) needs only a list that is not empty, whichever button filled it.
  buttons_.start = !list_.empty();
}

// Highlighted authors are taken if there are any, otherwise the list from its top, in both cases
// in list order and up to the limit. With five authors and a limit of 3, highlights at 1 and 4
// give {1, 4}; no highlights give {0, 1, 2}.
std::vector<int> AuthorListEditor::PositionsToTake(std::size_t limit) const {
  std::vector<int> positions;
  for (std::size_t i = 0; i < list_.size() && positions.size() < limit; ++i)
    if (list_[i].highlighted) positions.push_back(static_cast<int>(i));
  if (positions.empty())
    for (std::size_t i = 0; i < list_.size() && i < limit; ++i)
      positions.push_back(static_cast<int>(i));
  return positions;
}

std::size_t AuthorListEditor::CaptureLimit() const {
  return front_ == Front::kDialog ? kMaxDialogAuthors : kMaxPageAuthors;
}

// Follows the same choice as PositionsToTake, so the caller can tell how many authors a capture
// passes over. With a limit of 100, 130 listed authors and no highlight give 30, while 5
// highlighted ones give 0.
std::size_t AuthorListEditor::LeftOutOfCapture() const {
  const auto highlighted = static_cast<std::size_t>(std::count_if(
      list_.begin(), list_.end(), [](const ListedAuthor& a) { return a.highlighted; }));
  const std::size_t chosen = highlighted > 0 ? highlighted : list_.size();
  // The comparison comes first because the unsigned difference would wrap for a list within the
  // limit.
  return chosen > CaptureLimit() ? chosen - CaptureLimit() : 0;
}

void AuthorListEditor::Remove() {
  const std::size_t limit = CaptureLimit();
  std::vector<int> positions;
  for (std::size_t i = 0; i < list_.size() && positions.size() < limit; ++i)
    if (list_[i].highlighted) positions.push_back(static_cast<int>(i));
  // A single listed author is removed whether it is highlighted or not.
  if (list_.size() == 1) {
    positions = {0};
  } else if (list_.size() > 1 && positions.empty()) {
    // With several authors and no highlight there is nothing to remove. The dialog stops after the
    // complaint; the author page goes on with no positions, which leaves the list alone but still
    // refreshes the buttons.
    NoAuthorSelected();
    if (front_ == Front::kDialog) return;
  }
  // From the last to the first, so the earlier positions stay where they are.
  for (auto p = positions.rbegin(); p != positions.rend(); ++p) list_.erase(list_.begin() + *p);
  buttons_.add_all = true;
  if (!list_.empty()) {
    buttons_.save = buttons_.retrieve = true;
  } else {
    AfterEmptied();
  }
  buttons_.deselect = false;
}

void AuthorListEditor::AfterEmptied() {
  buttons_.remove = buttons_.remove_all = false;
  // With a saved list known, both stay enabled on an empty list: retrieving brings the saved
  // authors back, and saving stores the empty list in their place.
  buttons_.save = buttons_.retrieve = favorite_list_;
  buttons_.start = false;
}

void AuthorListEditor::RemoveAll() {
  list_.clear();
  AfterEmptied();
  buttons_.deselect = false;
  buttons_.add_all = true;
}

void AuthorListEditor::Deselect() {
  for (ListedAuthor& a : list_) a.highlighted = false;
  buttons_.deselect = false;
}

void AuthorListEditor::SaveDefault() {
  // Before its table is read the page's list is empty, and saving it would put a count of 0 over
  // the favourites.
  if (front_ == Front::kAuthorPage && !filled_) return;
  const std::string section = FavoriteSection(corpus_kind_);
  std::vector<std::string> keys;
  keys.reserve(list_.size());
  for (std::size_t i = 0; i < list_.size(); ++i) keys.push_back("A" + std::to_string(i));
  const std::string count = std::to_string(list_.size());
  // Two authors are written as a count of 2 with A0 and A1. Should higher keys remain from a
  // longer list, the count makes RetrieveDefault stop before them.
  std::vector<config::ProfileFiles::Assignment> assignments = {{section, kFavoriteCountKey, count}};
  for (std::size_t i = 0; i < list_.size(); ++i)
    assignments.push_back({section, keys[i], list_[i].author.display_name});
  files_.WriteStrings(assignments, settings_file_);
  favorite_list_ = !list_.empty();
  // List and file now agree, so both buttons go off until the list changes.
  buttons_.save = buttons_.retrieve = false;
}

void AuthorListEditor::RetrieveDefault() {
  // The author page has no list to retrieve into until its table is read.
  if (front_ == Front::kAuthorPage && !filled_) return;
  // The present list is given up even when nothing turns out to be saved.
  list_.clear();
  const bool canon = canon_ && front_ == Front::kDialog;
  const std::string section =
      canon ? std::string(canon::kHandOverSection) : FavoriteSection(corpus_kind_);
  // A list handed over is not the saved favourite, so saving it or retrieving the favourite still
  // makes sense. After an ordinary retrieval the list comes from that very file.
  buttons_.save = buttons_.retrieve = canon;
  // The default of 0 makes a missing count behave like an empty saved list.
  const int count = files_.GetInt(section, kFavoriteCountKey, 0, settings_file_);
  if (count <= 0) {
    favorite_list_ = false;
    if (front_ == Front::kAuthorPage) buttons_.start = false;
    return;
  }
  favorite_list_ = true;
  const bool dialog = front_ == Front::kDialog;
  const std::string_view missing = dialog ? kDialogMissingEntry : kPageMissingEntry;
  const std::size_t buffer = dialog ? kDialogEntryBuffer : kPageEntryBuffer;
  for (int i : EntryIndexes(files_, section, settings_file_)) {
    // The indexes ascend, so the first one at or past the count ends the work. With a count of 3
    // and keys A0, A2 and A5, entries 0 and 2 are read and 5 stops the loop; the gap at 1 does no
    // harm.
    if (i >= count) break;
    const std::string name =
        files_.GetString(section, "A" + std::to_string(i), missing, buffer, settings_file_);
    // `missing` was passed as the default, so getting it back means there is no name to look up.
    if (name == missing) continue;
    // Names are resolved against the choices of the current corpus, the first match winning.
    // Comparing by prefix lets a name stored or read back shortened still find its author.
    const auto choice = std::find_if(choices_.begin(), choices_.end(), [&](const AuthorChoice& c) {
      return StartsWithIgnoringCase(c.display_name, name);
    });
    // The end test must come first, as the second one dereferences the iterator. Names without a
    // choice are dropped silently.
    if (choice == choices_.end() || IsListed(choice->display_name)) continue;
    Append(*choice);
    buttons_.remove = buttons_.remove_all = true;
  }
  buttons_.deselect = false;
  buttons_.add_all = true;
  buttons_.start = dialog ? !list_.empty() : true;
  // Back to the user's own file once the handed-over list is in, so that a later save goes there
  // and not to the hand-over file.
  if (canon) SetCanonMode(false);
}

std::vector<CapturedAuthor> AuthorListEditor::CaptureForRun() {
  if (list_.empty()) {
    NoAuthorSelected();
    return {};
  }
  std::vector<CapturedAuthor> captured;
  // Each captured author pairs its position in list_ with its table entry number, so the positions
  // hold only while the list is unchanged.
  for (int p : PositionsToTake(kMaxDialogAuthors)) captured.push_back({p, list_[p].author.number});
  return captured;
}

// An empty list gives an empty result without a notice, unlike CaptureForRun.
std::vector<SpecAuthor> AuthorListEditor::CaptureDocumentAuthors() const {
  std::vector<SpecAuthor> spec;
  for (int p : PositionsToTake(kMaxPageAuthors)) {
    const AuthorChoice& a = list_[p].author;
    // Without a letter in the table the corpus decides.
    const bool greek =
        a.language == '?' ? IsGreekCorpus(corpus_kind_) : IsGreekLanguage(a.language);
    spec.push_back({a.display_name, a.identifier, corpus_kind_, !greek});
  }
  return spec;
}

// The letter comes from the author with table entry 0, wherever it stands among the choices, and
// not from the authors listed for the search. A '?' there falls back on the corpus.
char AuthorListEditor::ListLanguage(char profile_language) const {
  if (!filled_) return profile_language;
  const auto first = std::find_if(choices_.begin(), choices_.end(),
                                  [](const AuthorChoice& c) { return c.number == 0; });
  if (first != choices_.end() && first->language != '?') return first->language;
  return IsGreekCorpus(corpus_kind_) ? 'G' : 'L';
}

// The stored string was entered for the earlier language, so a change empties it and sets the mode
// to kAnyMode. With the same letter nothing is touched, and the false answer tells the caller so.
bool TakeListLanguage(config::UserProfile& profile, char language) {
  if (profile.SearchLanguage() == language) return false;
  profile.SetSearchLanguage(language);
  profile.SetSearchString("");
  profile.SetSearchMode(config::kAnyMode);
  return true;
}

}  // namespace kelidon::search
