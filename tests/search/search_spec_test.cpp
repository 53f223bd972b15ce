/*
 * Exercises the author-list editor and the functions around it: how names and sections are formed,
 * how edits change the list and the buttons, and what is captured for a run. The fixture gives a
 * test its own directory and profile files, and the editors built on them share those files, so
 * one editor can retrieve what another saved. The usual path is to fill the choices, select or add
 * authors, save or retrieve, then compare the list, the button states and any notice. Expected
 * values are spelled out in full, so changed spacing or order fails a test.
 */
#include "search/search_spec.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "canon/canon_hand_over.h"
#include "support/temp_dir.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::search {
namespace {

// The user ID and the file name built from it go together: "KEL", then "abc", then ".INI". The ID
// is under nine characters, so both fronts arrive at the same file.
constexpr std::string_view kUser = "abc";
constexpr std::string_view kUserFile = "KELabc.INI";
// Must equal FavoriteSection(corpus::kTlg), because tests write and read keys in this section
// directly.
constexpr std::string_view kTlgFavorites = "TLGFavoriteAuthors";

// Four TLG authors; "Plato" is a prefix of "PLATO Comicus".
std::vector<AuthorChoice> TlgChoices() {
  // The order matters. "PLATO Comicus" stands before "Plato", so the dialog's Add All passes over
  // "Plato", and a search for a name beginning with "Plato" meets the longer name first. The
  // numbers equal the combo indexes.
  return {{"Homerus", 0, "TLG0012", 'g'},
          {"PLATO Comicus", 1, "TLG0497", 'g'},
          {"Plato", 2, "TLG0059", 'g'},
          {"Aristoteles", 3, "TLG0086", 'g'}};
}

// Number and index agree, so a captured number shows which entry it came from. "Author 1" comes
// before "Author 10", so the prefix rule drops nothing when they are added in order.
std::vector<AuthorChoice> ManyChoices(int n) {
  std::vector<AuthorChoice> choices;
  for (int i = 0; i < n; ++i) choices.push_back({"Author " + std::to_string(i), i, "X", 'l'});
  return choices;
}

// Keeps the list's own order, so comparisons check positions as well as members.
std::vector<std::string> Names(const AuthorListEditor& editor) {
  std::vector<std::string> names;
  for (const ListedAuthor& a : editor.list()) names.push_back(a.author.display_name);
  return names;
}

// The enabled buttons by name, so that a mismatch reads plainly.
std::string Enabled(const ButtonStates& b) {
  // Names come out in the order of the table below, parted by single spaces: add_all and start
  // alone give "add_all start", and no enabled button gives an empty string. Expected strings must
  // keep that order.
  std::string s;
  for (auto [on, name] :
       std::initializer_list<std::pair<bool, const char*>>{{b.add, "add"},
                                                           {b.add_all, "add_all"},
                                                           {b.remove, "remove"},
                                                           {b.remove_all, "remove_all"},
                                                           {b.deselect, "deselect"},
                                                           {b.save, "save"},
                                                           {b.retrieve, "retrieve"},
                                                           {b.start, "start"}})
    if (on) s += s.empty() ? name : std::string(" ") + name;
  return s;
}

class AuthorListTest : public ::testing::Test {
 protected:
  // Declared before files, whose initializer calls dir.path(); members are initialized in order of
  // declaration.
  testing::TempDir dir;
  config::ProfileFiles files{dir.path()};

  // Fills the combo as the TLG corpus, with nothing selected and nothing listed yet.
  AuthorListEditor Editor(Front front, std::vector<AuthorChoice> choices = TlgChoices()) {
    AuthorListEditor editor(front, files, std::string(kUser));
    editor.FillChoices(corpus::kTlg, std::move(choices));
    return editor;
  }
  // Add works on the selected choice, so the selection must come first. Static, so the captureless
  // lambdas of the button table can call it.
  static void AddChoice(AuthorListEditor& editor, int index) {
    editor.SelectChoice(index);
    editor.Add();
  }
};

TEST(SearchSpecNames, FilesSectionsCaptionsAndLanguageByCorpus) {
  // The dialog keeps only the first eight characters of the user ID, so "abcdefghij" loses "ij";
  // the author page keeps all ten.
  EXPECT_EQ(FavoriteFileName(Front::kDialog, "abcdefghij"), "KELabcdefgh.INI");
  EXPECT_EQ(FavoriteFileName(Front::kAuthorPage, "abcdefghij"), "KELabcdefghij.INI");
  EXPECT_EQ(FavoriteFileName(Front::kDialog, "sys"), "KELsys.INI");
  // The last two kinds show the fallback caption, "CD ROM:  " and the corpus name. A kind without
  // a name of its own, here kLatin, goes under UNKNOWN.
  struct Case {
    int kind;
    std::string favorites, results, caption;
    char language;
  } cases[] = {
      {corpus::kPhi5, "PHI5FavoriteAuthors", "PHI5SearchResults",
       "Search:  PHI 5: Latin Texts and Bible Versions", 'l'},
      {corpus::kPhi6, "PHI6 / 7FavoriteAuthors", "PHI6 / 7SearchResults",
       "Search:  PHI 6 or 7: Inscriptions, Papyri, and Coptic Texts", 'g'},
      {corpus::kTlg, "TLGFavoriteAuthors", "TLGSearchResults",
       "Search:  Thesaurus Linguae Graecae:  Greek Texts", 'g'},
      {corpus::kFounders, "FOUNDERSFavoriteAuthors", "FOUNDERSSearchResults", "CD ROM:  FOUNDERS",
       'l'},
      {corpus::kLatin, "UNKNOWNFavoriteAuthors", "UNKNOWNSearchResults", "CD ROM:  UNKNOWN", 'l'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(FavoriteSection(c.kind), c.favorites);
    EXPECT_EQ(SearchResultsSection(c.kind), c.results);
    EXPECT_EQ(DialogCaption(c.kind), c.caption);
    EXPECT_EQ(DialogLanguage(c.kind), c.language);
  }
}

TEST_F(AuthorListTest, AnAuthorWhoseNameBeginsAListedEntryCountsAsListed) {
  AuthorListEditor editor = Editor(Front::kDialog);
  AddChoice(editor, 1);  // "PLATO Comicus"
  AddChoice(editor, 2);  // "Plato": the listed entry begins with it, without regard to case
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"PLATO Comicus"}));

  AuthorListEditor other = Editor(Front::kDialog);
  AddChoice(other, 2);
  AddChoice(other, 1);  // the longer name is not a prefix of "Plato"
  EXPECT_EQ(Names(other), (std::vector<std::string>{"Plato", "PLATO Comicus"}));

  // Add All in the dialog passes over listed authors; on the author page it starts afresh.
  other.AddAll();
  // The two authors already listed keep their places, and the missing ones follow in combo order.
  EXPECT_EQ(Names(other),
            (std::vector<std::string>{"Plato", "PLATO Comicus", "Homerus", "Aristoteles"}));
  AuthorListEditor page = Editor(Front::kAuthorPage);
  AddChoice(page, 3);
  page.AddAll();
  // Aristoteles was listed first but now stands last, since the old list is dropped. "Plato" stays
  // beside "PLATO Comicus": the prefix rule does not thin out the page's Add All.
  EXPECT_EQ(Names(page),
            (std::vector<std::string>{"Homerus", "PLATO Comicus", "Plato", "Aristoteles"}));
}

TEST_F(AuthorListTest, AddAndAddAllWithoutAnAuthorGiveMessage159) {
  AuthorListEditor editor = Editor(Front::kDialog);
  editor.Add();
  std::optional<Notice> notice = editor.TakeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text, ui::kIdNoAuthorSelected);
  EXPECT_EQ(notice->caption, ui::kIdCaption);
  EXPECT_EQ(notice->type, ui::kBoxOk | ui::kIconError);
  EXPECT_FALSE(editor.TakeNotice());  // taken once

  // The explicit {} passes an empty table in place of the default four authors, so Add All has
  // nothing to add.
  AuthorListEditor empty = Editor(Front::kAuthorPage, {});
  empty.AddAll();
  ASSERT_TRUE(empty.TakeNotice());
  EXPECT_TRUE(empty.list().empty());
}

TEST_F(AuthorListTest, RemoveDeletesTheHighlightedOrTheOnlyEntry) {
  AuthorListEditor editor = Editor(Front::kDialog);
  editor.AddAll();  // "Plato" counts as listed once "PLATO Comicus" is
  ASSERT_EQ(Names(editor), (std::vector<std::string>{"Homerus", "PLATO Comicus", "Aristoteles"}));
  // Both highlights are set before the one Remove. If deleting entry 0 shifted the rest before
  // entry 2 was handled, Aristoteles would survive.
  editor.SetHighlight(0, true);
  editor.SetHighlight(2, true);
  editor.Remove();
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"PLATO Comicus"}));
  editor.Remove();  // the only entry goes without a highlight
  EXPECT_TRUE(editor.list().empty());
  EXPECT_FALSE(editor.TakeNotice());
}

TEST_F(AuthorListTest, RemoveWithNothingHighlightedDeletesNothing) {
  for (Front front : {Front::kDialog, Front::kAuthorPage}) {
    SCOPED_TRACE(front == Front::kDialog ? "dialog" : "page");
    AuthorListEditor editor = Editor(front);
    AddChoice(editor, 0);
    AddChoice(editor, 3);
    // Adding authors enables Save and Retrieve. Without this save they would be on for both
    // fronts, and the difference checked below could not show.
    editor.SaveDefault();  // Save and Retrieve now disabled
    editor.Remove();
    std::optional<Notice> notice = editor.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, ui::kIdNoAuthorSelected);
    EXPECT_EQ(Names(editor), (std::vector<std::string>{"Homerus", "Aristoteles"}));
    // The dialog stops there; the page goes on to update its buttons.
    EXPECT_EQ(Enabled(editor.buttons()), front == Front::kDialog
                                             ? "add_all remove remove_all start"
                                             : "add_all remove remove_all save retrieve start");
  }
}

TEST_F(AuthorListTest, ButtonsFollowEachEdit) {
  using Steps = std::function<void(AuthorListEditor&)>;
  // Each case runs its steps on a new editor with the four TLG choices; enabled follows the order
  // used by Enabled(), and favorite_list is the flag expected after the last step.
  struct Case {
    const char* what;
    Front front;
    Steps steps;
    std::string enabled;
    bool favorite_list;
  } cases[] = {
      {"a combo author selected", Front::kDialog, [](auto& e) { e.SelectChoice(0); }, "add add_all",
       false},
      {"selection cleared", Front::kDialog,
       [](auto& e) {
         e.SelectChoice(0);
         // An index of -1 clears the selection, which turns Add off again.
         e.SelectChoice(-1);
       },
       "add_all", false},
      {"added", Front::kDialog, [](auto& e) { AddChoice(e, 0); },
       "add_all remove remove_all save retrieve start", false},
      {"added all", Front::kDialog, [](auto& e) { e.AddAll(); },
       "remove remove_all save retrieve start", false},
      {"highlighted", Front::kDialog,
       [](auto& e) {
         // Add All lists three of the four authors here, since "Plato" is passed over, so entry 1
         // is "PLATO Comicus".
         e.AddAll();
         e.SetHighlight(1, true);
       },
       "remove remove_all deselect save retrieve start", false},
      {"deselected", Front::kDialog,
       [](auto& e) {
         e.AddAll();
         e.SetHighlight(1, true);
         e.Deselect();
       },
       "remove remove_all save retrieve start", false},
      {"removed, some left", Front::kDialog,
       [](auto& e) {
         e.AddAll();
         // Saving turns Save and Retrieve off; the removal that follows must turn them on again,
         // while the favourite flag stays set.
         e.SaveDefault();
         e.SetHighlight(1, true);
         e.Remove();
       },
       "add_all remove remove_all save retrieve start", true},
      {"removed the last, no favourites", Front::kDialog,
       [](auto& e) {
         AddChoice(e, 0);
         e.Remove();
       },
       "add_all", false},
      {"removed the last, favourites saved", Front::kDialog,
       [](auto& e) {
         AddChoice(e, 0);
         // With favourites saved, Save and Retrieve stay enabled even when the list becomes empty;
         // compare the case before, which saves nothing.
         e.SaveDefault();
         e.Remove();
       },
       "add_all save retrieve", true},
      {"removed all, no favourites", Front::kDialog,
       [](auto& e) {
         e.AddAll();
         // The highlight must go with the entries, or Deselect would stay enabled on an empty
         // list.
         e.SetHighlight(0, true);
         e.RemoveAll();
       },
       "add_all", false},
      {"removed all, favourites saved", Front::kAuthorPage,
       [](auto& e) {
         e.AddAll();
         e.SaveDefault();
         e.RemoveAll();
       },
       "add_all save retrieve", true},
      {"saved", Front::kDialog,
       [](auto& e) {
         AddChoice(e, 0);
         e.SaveDefault();
       },
       "add_all remove remove_all start", true},
      {"saved empty", Front::kDialog, [](auto& e) { e.SaveDefault(); }, "add_all", false},
      {"retrieved", Front::kDialog,
       [](auto& e) {
         AddChoice(e, 0);
         e.SaveDefault();
         e.RemoveAll();
         e.RetrieveDefault();
       },
       "add_all remove remove_all start", true},
      {"retrieved on the page", Front::kAuthorPage,
       [](auto& e) {
         AddChoice(e, 0);
         e.SaveDefault();
         e.RemoveAll();
         e.RetrieveDefault();
       },
       "add_all remove remove_all start", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A directory for each case keeps favourites saved by one from reaching the cases that expect
    // none.
    testing::TempDir fresh;
    config::ProfileFiles own{fresh.path()};
    AuthorListEditor editor(c.front, own, std::string(kUser));
    editor.FillChoices(corpus::kTlg, TlgChoices());
    c.steps(editor);
    EXPECT_EQ(Enabled(editor.buttons()), c.enabled);
    EXPECT_EQ(editor.favorite_list(), c.favorite_list);
  }
}

TEST_F(AuthorListTest, SavingAShorterListLeavesOldKeysThatRetrieveIgnores) {
  AuthorListEditor editor = Editor(Front::kDialog, ManyChoices(5));
  editor.AddAll();
  editor.SaveDefault();
  editor.RemoveAll();
  // Added as 3 then 1, against combo order, to show that the saved order is that of the list.
  AddChoice(editor, 3);
  AddChoice(editor, 1);
  editor.SaveDefault();
  // The default of -1 cannot be mistaken for a stored count, so a missing key fails the check.
  EXPECT_EQ(files.GetInt(kTlgFavorites, "AuthorCount", -1, kUserFile), 2);
  EXPECT_EQ(files.GetString(kTlgFavorites, "A0", "", 128, kUserFile), "Author 3");
  // Left from the first save, which wrote five names; the second save replaced only the first two.
  EXPECT_EQ(files.GetString(kTlgFavorites, "A4", "", 128, kUserFile), "Author 4");

  AuthorListEditor again = Editor(Front::kDialog, ManyChoices(5));
  again.RetrieveDefault();
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Author 3", "Author 1"}));
  EXPECT_EQ(again.list()[0].author.number, 3);
}

TEST_F(AuthorListTest, RetrieveTakesOnlyAuthorsOfTheTable) {
  // A count of 6 covers A0 to A5. The missing A4 must not end the reading, or Homerus at A5 would
  // be lost.
  files.WriteStrings({{kTlgFavorites, "AuthorCount", "6"},
                      {kTlgFavorites, "A0", "Galenus"},      // not in this table
                      {kTlgFavorites, "A1", "aristot"},      // begins a combo name
                      {kTlgFavorites, "A2", "FAILS"},        // the default: skipped
                      {kTlgFavorites, "A3", "Aristoteles"},  // listed already
                      {kTlgFavorites, "A5", "Homerus"}},     // A4 missing
                     kUserFile);
  AuthorListEditor editor = Editor(Front::kDialog);
  editor.RetrieveDefault();
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"Aristoteles", "Homerus"}));
  EXPECT_TRUE(editor.buttons().start);
}

TEST_F(AuthorListTest, RetrieveOfAnEmptyOrHugeCount) {
  // Zero and a negative count must both clear the list. The largest 32-bit signed count must still
  // end, yielding the authors whose keys exist.
  for (std::string_view count : {"0", "-3", "2147483647"}) {
    SCOPED_TRACE(count);
    files.WriteStrings({{kTlgFavorites, "AuthorCount", count}, {kTlgFavorites, "A0", "Plato"}},
                       kUserFile);
    AuthorListEditor editor = Editor(Front::kAuthorPage);
    // Puts an entry in the list first, so an empty result shows that Retrieve cleared it.
    AddChoice(editor, 0);
    editor.SaveDefault();  // sets the favourite flag and writes AuthorCount 1 ...
    files.WriteString(kTlgFavorites, "AuthorCount", count, kUserFile);  // ... overwritten
    editor.RetrieveDefault();
    const bool empty = count != "2147483647";
    EXPECT_EQ(editor.list().empty(), empty);
    EXPECT_EQ(editor.favorite_list(), !empty);
    EXPECT_EQ(editor.buttons().start, !empty);  // the page's Continue
  }
}

TEST_F(AuthorListTest, CanonRetrieveReadsTheHandOverOnceAndSwitchesBack) {
  ASSERT_TRUE(canon::WriteHandOver(files, kUser, {"Aristoteles", "Homerus"}));
  // The user's own favourites name a different author from the hand-over, so the list shows which
  // file was read.
  files.WriteStrings({{kTlgFavorites, "AuthorCount", "1"}, {kTlgFavorites, "A0", "Plato"}},
                     kUserFile);
  AuthorListEditor editor = Editor(Front::kDialog);
  editor.SetCanonMode(true);
  EXPECT_EQ(editor.settings_file(), canon::HandOverFileName(kUser));
  editor.RetrieveDefault();
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"Aristoteles", "Homerus"}));
  EXPECT_TRUE(editor.buttons().save);  // canon lists stay savable
  EXPECT_FALSE(editor.canon_mode());
  EXPECT_EQ(editor.settings_file(), kUserFile);
  // Canon mode is now off, so the same call reads the user's file and replaces the two authors
  // from the hand-over.
  editor.RetrieveDefault();
  // A saved name finds the first author of the table that begins with it.
  EXPECT_EQ(Names(editor), (std::vector<std::string>{"PLATO Comicus"}));

  // An empty hand-over leaves canon mode on.
  files.WriteString("TLGCanonListsAuthors", "AuthorCount", "0", canon::HandOverFileName(kUser));
  editor.SetCanonMode(true);
  editor.RetrieveDefault();
  EXPECT_TRUE(editor.list().empty());
  EXPECT_TRUE(editor.canon_mode());
}

TEST_F(AuthorListTest, CaptureTakesTheHighlightedOrAllUpToTheLimit) {
  AuthorListEditor dialog = Editor(Front::kDialog, ManyChoices(5000));
  // An empty list gives an empty capture and raises a notice, but counts nobody as left out.
  EXPECT_TRUE(dialog.CaptureForRun().empty());
  ASSERT_TRUE(dialog.TakeNotice());
  EXPECT_EQ(dialog.LeftOutOfCapture(), 0u);
  dialog.AddAll();
  std::vector<CapturedAuthor> all = dialog.CaptureForRun();
  ASSERT_EQ(all.size(), 4096u);
  // The limit is 4096 authors and positions start at 0, so the last one taken is 4095.
  EXPECT_EQ(all.back().position, 4095);
  EXPECT_EQ(all.back().number, 4095);
  EXPECT_EQ(dialog.LeftOutOfCapture(), 5000u - 4096u) << "what the dialog says it leaves out";
  dialog.SetHighlight(10, true);
  // Entry 4500 lies beyond the first 4096 but is still captured: the limit applies to the authors
  // taken, not to their place in the list. The position reported is that in the whole list.
  dialog.SetHighlight(4500, true);
  all = dialog.CaptureForRun();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].position, 4500);
  EXPECT_EQ(all[1].number, 4500);
  EXPECT_EQ(dialog.LeftOutOfCapture(), 0u);

  AuthorListEditor page = Editor(Front::kAuthorPage, ManyChoices(1500));
  page.AddAll();
  // The page's document capture has a lower limit, 1024, so 476 of the 1500 are left out.
  EXPECT_EQ(page.CaptureDocumentAuthors().size(), 1024u);
  EXPECT_EQ(page.LeftOutOfCapture(), 1500u - 1024u);
}

TEST_F(AuthorListTest, DocumentAuthorsAndListLanguage) {
  // The two authors' letters differ in the first case, which separates the list's language, 'g',
  // from the second author's own latin flag, true for 'l'. With '?' both answers come from the
  // corpus kind.
  struct Case {
    int kind;
    char letter0, letter1;
    char language;
    bool latin1;
  } cases[] = {
      {corpus::kTlg, 'g', 'l', 'g', true},  // the letters decide
      {corpus::kPhi5, 'G', 'g', 'G', false},
      {corpus::kTlg, '?', '?', 'G', false},  // no letters: the corpus decides
      {corpus::kPhi6, '?', '?', 'G', false},
      {corpus::kPhi5, '?', '?', 'L', true},
      {corpus::kFounders, '?', '?', 'L', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + c.letter0 + c.letter1);
    // Built directly, not through Editor(), so that ListLanguage can be asked before FillChoices
    // and the corpus kind can vary. Until then it hands back its argument.
    AuthorListEditor page(Front::kAuthorPage, files, std::string(kUser));
    EXPECT_EQ(page.ListLanguage('x'), 'x');  // no table read yet
    page.FillChoices(c.kind, {{"One", 0, "AUT0001", c.letter0}, {"Two", 1, "AUT0002", c.letter1}});
    page.AddAll();
    EXPECT_EQ(page.ListLanguage('x'), c.language);
    const std::vector<SpecAuthor> spec = page.CaptureDocumentAuthors();
    ASSERT_EQ(spec.size(), 2u);
    EXPECT_EQ(spec[1].display_name, "Two");
    EXPECT_EQ(spec[1].identifier, "AUT0002");
    EXPECT_EQ(spec[1].corpus_kind, c.kind);
    EXPECT_EQ(spec[1].latin, c.latin1);
  }
}

TEST(SearchSpecLanguage, ChangingTheListLanguageForgetsTheSearch) {
  config::UserProfile profile{config::ProfileFiles("/nowhere")};
  // Language, string and mode are set to values that differ from what a change leaves behind, so
  // each reset is visible.
  profile.SetSearchLanguage('L');
  profile.SetSearchString("AMOR");
  profile.SetSearchMode(config::kExactMode);
  // The same language again reports no change and keeps "AMOR"; only the switch from 'L' to 'G'
  // clears the string and returns the mode to kAnyMode.
  EXPECT_FALSE(TakeListLanguage(profile, 'L'));
  EXPECT_EQ(profile.SearchString(), "AMOR");
  EXPECT_TRUE(TakeListLanguage(profile, 'G'));
  EXPECT_EQ(profile.SearchLanguage(), 'G');
  EXPECT_EQ(profile.SearchString(), "");
  EXPECT_EQ(profile.SearchModeValue(), config::kAnyMode);
}

}  // namespace
}  // namespace kelidon::search
