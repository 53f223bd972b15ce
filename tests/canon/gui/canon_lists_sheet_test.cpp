// The TLG canon lists sheet on the sample library, driven as a user drives it: Ctrl+F9,
// a group and a list chosen, its sub-lists displayed and added, the authors handed to the
// Prepare Search dialog; and what it says of missing and damaged canon files.

#include "canon/gui/canon_lists_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "canon/canon_hand_over.h"
#include "canon/canon_writer.h"
#include "config/profile_file.h"
#include "support/gui/sample_library.h"

namespace kelidon::canon::gui {
namespace {

using namespace kelidon::testing::gui;
using kelidon::testing::TempDir;

const QString kNoListsFile = "The TLG Canon Lists File (LSTSCDCN.DIR) cannot be found.";
const QString kNoIndexFile = "The specified Canon Index File cannot be found.";
const QString kIndexDamaged = "The specified Canon Index File is damaged and cannot be read.";
const QString kSubListDamaged =
    "A chosen sub-list is damaged:  only its entries before the damage are listed.";
const QString kNoneInTable =
    "None of the chosen authors is in the TLG author table, so none can be searched.";

std::vector<std::string> Lines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

// Answers the next message box with OK and keeps its text.
ModalScript::Step Message(QString* text) {
  return {"Kelidon 2002", [text](QWidget* box) {
            *text = qobject_cast<QMessageBox*>(box)->text();
            Ok(box);
          }};
}

// The text of the message box the action brings up, answered with OK; fails when none
// or more than one comes up.
QString MessageOf(const std::function<void()>& action) {
  QString said, again;
  ModalScript script({Message(&said), Message(&again)});
  action();
  EXPECT_TRUE(WaitFor([&] { return !said.isEmpty(); })) << "no message";
  WaitFor([] { return false; }, 100);  // time for a second box to come up, if one would
  EXPECT_EQ(script.seen.size(), 1u) << again.toStdString();
  return said;
}

// The sheet as the tests see it: its two pages and their controls by id.
struct Sheet {
  Clstscdcn_sheet* window = nullptr;

  QWidget* Page(int page) const {
    return window->findChild<QWidget*>(page == Clstscdcn_sheet::kListsPage ? "page209" : "page212");
  }
  QListWidget* List(int page, const char* name) const {
    return Page(page)->findChild<QListWidget*>(name);
  }
  QAbstractButton* Button(int page, const char* name) const {
    return Page(page)->findChild<QAbstractButton*>(name);
  }
  int CurrentPage() const { return window->findChild<QTabWidget*>("pages")->currentIndex(); }
  QListWidget* Groups() const { return List(Clstscdcn_sheet::kListsPage, "list239"); }
  QListWidget* Lists() const { return List(Clstscdcn_sheet::kListsPage, "list261"); }
  QListWidget* SubLists() const { return List(Clstscdcn_sheet::kContentsPage, "list239"); }
  QListWidget* Entries() const { return List(Clstscdcn_sheet::kContentsPage, "list261"); }
  QString Label() const { return Page(0)->findChild<QLabel*>("static176")->text(); }

  void Click(int page, const char* name) const {
    QAbstractButton* button = Button(page, name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  bool Enabled(int page, const char* name) const { return Button(page, name)->isEnabled(); }
};

void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  ASSERT_LT(row, list->count());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                    list->visualItemRect(list->item(row)).center());
}

void DoubleClickRow(QListWidget* list, int row) {
  ASSERT_LT(row, list->count());
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Whether the keyboard is back in the text window the sheet was opened over.
bool KeyboardIn(QWidget* view) {
  return WaitFor([&] { return QApplication::focusWidget() == view; });
}

class CanonListsSheet : public ::testing::Test {
 protected:
  explicit CanonListsSheet(const std::filesystem::path& tlg = kSample / "tlg") : library_(tlg) {}

  // Ctrl+F9 from the focused window; the sheet once it is up, its lists filled when the
  // canon lists file can be read.
  Sheet PressCtrlF9() {
    EXPECT_TRUE(Press(QKeySequence(Qt::CTRL | Qt::Key_F9)));
    Sheet sheet{library_.frame.findChild<Clstscdcn_sheet*>("canonListsSheet")};
    EXPECT_NE(sheet.window, nullptr);
    if (sheet.window) {
      EXPECT_TRUE(WaitFor([&] { return sheet.window->isVisible(); }));
      // The page fills on a zero-delay timer.
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    return sheet;
  }
  // Chooses group and list on the first page and opens the list's contents.
  void ViewContents(const Sheet& sheet, int group, int list) {
    ClickRow(sheet.Groups(), group);
    ClickRow(sheet.Lists(), list);
    sheet.Click(Clstscdcn_sheet::kListsPage, "button1");
    ASSERT_EQ(sheet.CurrentPage(), Clstscdcn_sheet::kContentsPage);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  std::string HandOver(const char* key) {
    return config::ProfileFiles(library_.dir.path())
        .GetString(kHandOverSection, key, "none", 128, HandOverFileName("sys"));
  }

  Library library_;
};

TEST_F(CanonListsSheet, CtrlF9ListsTheGroupsAndTheirListsAndEscapeHidesTheSheet) {
  Cbrowse_view* view = library_.Open("[TLG0012-001]");
  ASSERT_NE(view, nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  EXPECT_EQ(sheet.window->windowTitle(), "TLG Canon Lists");
  EXPECT_EQ(Lines(sheet.Groups()), (std::vector<std::string>{
                                       "Lists pertaining to works on CD (chronological)",
                                       "Lists pertaining to entire canon (chronological)",
                                       "Lists pertaining to works on CD (by TLG number)",
                                       "Lists pertaining to entire canon (by TLG number)",
                                   }));
  EXPECT_EQ(sheet.Groups()->currentRow(), 0);
  EXPECT_EQ(Lines(sheet.Lists()),
            (std::vector<std::string>{"[CENT08]\t8th century B.C.", "[CENT05]\t5th century B.C."}));
  EXPECT_TRUE(sheet.Lists()->item(0)->isSelected());
  EXPECT_EQ(sheet.Label(), "Lists pertaining to works on CD (chronological):");
  EXPECT_EQ(QApplication::focusWidget(), sheet.Lists());
  EXPECT_TRUE(sheet.Enabled(0, "button1"));

  ClickRow(sheet.Groups(), 3);
  EXPECT_EQ(Lines(sheet.Lists()),
            (std::vector<std::string>{"[GENRE02]\tEpic poets and philosophers"}));
  EXPECT_EQ(sheet.Label(), "Lists pertaining to entire canon (by TLG number):");
  EXPECT_TRUE(sheet.Lists()->item(0)->isSelected());

  // Return opens the chosen list ("&View Contents >>" is the page's default button).
  ClickRow(sheet.Lists(), 0);
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Return)));
  EXPECT_EQ(sheet.CurrentPage(), Clstscdcn_sheet::kContentsPage);
  sheet.Click(1, "button151");
  EXPECT_EQ(sheet.CurrentPage(), Clstscdcn_sheet::kListsPage);
  DoubleClickRow(sheet.Lists(), 0);
  EXPECT_EQ(sheet.CurrentPage(), Clstscdcn_sheet::kContentsPage);
  sheet.Click(1, "button151");

  // Escape hides the sheet and gives the keyboard back; the next Ctrl+F9 finds it as it was.
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Escape)));
  EXPECT_FALSE(sheet.window->isVisible());
  EXPECT_TRUE(KeyboardIn(view));
  sheet = PressCtrlF9();
  EXPECT_EQ(sheet.Groups()->currentRow(), 3);
  EXPECT_EQ(Lines(sheet.Lists()),
            (std::vector<std::string>{"[GENRE02]\tEpic poets and philosophers"}));

  // "&Close" does the same, and so does the window's own Close.
  sheet.Click(0, "button2");
  EXPECT_FALSE(sheet.window->isVisible());
  EXPECT_TRUE(KeyboardIn(view));
  sheet = PressCtrlF9();
  sheet.window->close();
  EXPECT_FALSE(sheet.window->isVisible());
  EXPECT_TRUE(KeyboardIn(view));
  EXPECT_EQ(PressCtrlF9().Groups()->currentRow(), 3);
}

TEST_F(CanonListsSheet, SubListsAreDisplayedAddedOnceRemovedAndKeptUntilTheListChanges) {
  Cbrowse_view* view = library_.Open("[TLG0012-001]");
  ASSERT_NE(view, nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ViewContents(sheet, 1, 0);  // 4th century B.C.
  EXPECT_EQ(sheet.window->windowTitle(), "4th century B.C.");
  EXPECT_EQ(Lines(sheet.SubLists()),
            (std::vector<std::string>{"Philosophi", "Philosophi (Respublica)"}));
  for (const char* b : {"button263", "button264", "button265", "button266", "button1"})
    EXPECT_FALSE(sheet.Enabled(1, b)) << b << " with nothing chosen";
  EXPECT_TRUE(sheet.Enabled(1, "button2"));

  DoubleClickRow(sheet.SubLists(), 0);
  EXPECT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Plato w. 002", "Plato w. 030"}));
  EXPECT_TRUE(sheet.Enabled(1, "button266"));
  EXPECT_TRUE(sheet.Enabled(1, "button1"));
  EXPECT_FALSE(sheet.Enabled(1, "button265")) << "no entry selected";

  // Added again, the sub-list adds nothing; the other adds only what is not listed yet.
  sheet.Click(1, "button264");
  EXPECT_EQ(sheet.Entries()->count(), 2);
  ClickRow(sheet.SubLists(), 1);
  sheet.Click(1, "button264");
  EXPECT_EQ(sheet.Entries()->count(), 2);

  ClickRow(sheet.Entries(), 0);
  EXPECT_TRUE(sheet.Enabled(1, "button265"));
  sheet.Click(1, "button265");
  EXPECT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Plato w. 030"}));
  EXPECT_FALSE(sheet.Enabled(1, "button265"));

  // Both sub-lists added (Alt+A) append what is missing; displayed (Alt+D) they take the
  // place of the entries, each entry once.
  ClickRow(sheet.SubLists(), 0, Qt::ControlModifier);
  // A button's key clicks it a moment later, as the button is seen pressed.
  ASSERT_TRUE(Press(QKeySequence(Qt::ALT | Qt::Key_A)));
  EXPECT_TRUE(WaitFor([&] {
    return Lines(sheet.Entries()) == std::vector<std::string>{"Plato w. 030", "Plato w. 002"};
  }));
  ASSERT_TRUE(Press(QKeySequence(Qt::ALT | Qt::Key_D)));
  EXPECT_TRUE(WaitFor([&] {
    return Lines(sheet.Entries()) == std::vector<std::string>{"Plato w. 002", "Plato w. 030"};
  }));
  ClickRow(sheet.Entries(), 0);
  sheet.Click(1, "button265");

  // The same list shown again keeps its entries; another list starts afresh.
  sheet.Click(1, "button151");
  EXPECT_EQ(sheet.CurrentPage(), Clstscdcn_sheet::kListsPage);
  EXPECT_EQ(sheet.window->windowTitle(), "TLG Canon Lists");
  sheet.Click(0, "button1");
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(sheet.window->windowTitle(), "4th century B.C.");
  EXPECT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Plato w. 030"}));
  sheet.Click(1, "button266");
  EXPECT_EQ(sheet.Entries()->count(), 0);
  for (const char* b : {"button265", "button266", "button1"})
    EXPECT_FALSE(sheet.Enabled(1, b)) << b;

  DoubleClickRow(sheet.SubLists(), 0);
  sheet.Click(1, "button151");
  ViewContents(sheet, 3, 0);  // Epic poets and philosophers
  EXPECT_EQ(Lines(sheet.SubLists()), (std::vector<std::string>{"Epici", "Philosophi"}));
  EXPECT_EQ(sheet.Entries()->count(), 0);
  DoubleClickRow(sheet.SubLists(), 0);
  EXPECT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Homerus w. 001-002"}));

  // "Close", the page's default button, hides the sheet.
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Return)));
  EXPECT_FALSE(sheet.window->isVisible());
  EXPECT_TRUE(KeyboardIn(view));
}

TEST_F(CanonListsSheet, SearchTheseHandsEachAuthorOnceToThePrepareSearchDialog) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ViewContents(sheet, 1, 0);
  DoubleClickRow(sheet.SubLists(), 0);
  ASSERT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Plato w. 002", "Plato w. 030"}));

  sheet.Click(1, "button1");
  QWidget* spec = library_.frame.findChild<QWidget*>("searchSpecDialog");
  ASSERT_NE(spec, nullptr);
  EXPECT_TRUE(spec->isVisible());
  auto* search_these = spec->findChild<QListWidget*>("list239");
  ASSERT_TRUE(WaitFor([&] { return search_these->count() > 0; }));
  EXPECT_EQ(Lines(search_these), (std::vector<std::string>{"Plato"}));
  EXPECT_EQ(HandOver("AuthorCount"), "1");
  EXPECT_EQ(HandOver("A0"), "Plato");
  EXPECT_EQ(Lines(sheet.Entries()).size(), 2u) << "the sheet is not changed";

  // Only the selected rows are handed over, when some are.
  sheet.Click(1, "button151");
  ViewContents(sheet, 0, 1);  // 5th century B.C.
  DoubleClickRow(sheet.SubLists(), 0);
  ASSERT_EQ(Lines(sheet.Entries()),
            (std::vector<std::string>{"Herodotus w. 001", "Thucydides w. 001"}));
  ClickRow(sheet.Entries(), 1);
  sheet.Click(1, "button1");
  ASSERT_TRUE(WaitFor([&] {
    return Lines(search_these) == std::vector<std::string>{"Thucydides"};
  })) << Lines(search_these).size();
  ClickRow(sheet.Entries(), 1, Qt::ControlModifier);  // nothing selected: every row
  sheet.Click(1, "button1");
  ASSERT_TRUE(WaitFor([&] { return search_these->count() == 2; }));
  EXPECT_EQ(Lines(search_these), (std::vector<std::string>{"Herodotus", "Thucydides"}));
}

// The entries shown, top to bottom, and the one selected.
std::vector<std::string> ShownLines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i)
    if (!list->isRowHidden(i)) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}
std::vector<std::string> SelectedLines(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

// What is typed over the entries shows those it names; one named is selected, and Search
// These takes what is shown.
TEST_F(CanonListsSheet, TypingANameOrNumberShowsTheEntriesItNames) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ViewContents(sheet, 0, 1);  // 5th century B.C.
  DoubleClickRow(sheet.SubLists(), 0);
  const std::vector<std::string> both{"Herodotus w. 001", "Thucydides w. 001"};
  ASSERT_EQ(Lines(sheet.Entries()), both);
  auto* field = sheet.Page(1)->findChild<QLineEdit*>("findEntry");
  ASSERT_NE(field, nullptr);
  const struct {
    const char* typed;
    std::vector<std::string> shown;
    std::vector<std::string> selected;
  } cases[] = {
      {"thuc", {"Thucydides w. 001"}, {"Thucydides w. 001"}},
      {"0016", {"Herodotus w. 001"}, {"Herodotus w. 001"}},
      {"TLG0003", {"Thucydides w. 001"}, {"Thucydides w. 001"}},
      {"tlg", both, {}},
      {"plato", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    field->clear();
    sheet.Entries()->clearSelection();
    QTest::keyClicks(field, c.typed);
    EXPECT_EQ(ShownLines(sheet.Entries()), c.shown);
    EXPECT_EQ(SelectedLines(sheet.Entries()), c.selected);
    EXPECT_EQ(sheet.Enabled(1, "button1"), !c.shown.empty()) << "Search These";
  }
  // The keys of the list work from the field, over the entries shown.
  field->clear();
  QTest::keyClicks(field, "tlg");
  QTest::keyClick(field, Qt::Key_End);
  EXPECT_EQ(SelectedLines(sheet.Entries()), std::vector<std::string>{"Thucydides w. 001"});
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(SelectedLines(sheet.Entries()), std::vector<std::string>{"Herodotus w. 001"});

  // Nothing selected, Search These takes the entries shown, not the hidden ones.
  field->clear();
  QTest::keyClicks(field, "thu");
  sheet.Entries()->clearSelection();
  sheet.Click(1, "button1");
  QWidget* spec = library_.frame.findChild<QWidget*>("searchSpecDialog");
  ASSERT_NE(spec, nullptr);
  auto* search_these = spec->findChild<QListWidget*>("list239");
  ASSERT_TRUE(WaitFor([&] { return search_these->count() > 0; }));
  EXPECT_EQ(Lines(search_these), std::vector<std::string>{"Thucydides"});
}

// A copy of the sample TLG corpus whose canon lists are written from the test's source.
class CanonFiles {
 public:
  explicit CanonFiles(std::string_view source) {
    std::filesystem::copy(kSample / "tlg", dir_.path(), std::filesystem::copy_options::recursive);
    for (const auto& f : std::filesystem::directory_iterator(dir_.path()))
      if (f.path().extension() == ".BIN") std::filesystem::remove(f.path());
    CanonWriter writer;
    EXPECT_TRUE(writer.Parse(source, "lists.txt")) << writer.error();
    EXPECT_TRUE(writer.Write(dir_.path())) << writer.error();
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

// Lists of every kind of trouble: GONE.BIN is not there, SHORT.BIN is too short, the
// second sub-list of BROKEN ends in a format error after its first author, and MANY
// lists 300 authors.
std::string TroubledSource() {
  std::string source =
      "@group *LS0 Works on CD, chronological\n"
      "@list GONE Missing\n@sublist S\n0012\n"
      "@list SHORT Too short\n@sublist S\n0012\n"
      "@list BROKEN Broken\n"
      "@sublist Epici $*E)PIKOI/\n0012 1\n"
      "@sublist Historici\n0016\n0003\n"
      "@sublist Ignoti\n0099 1-3\n"
      "@list MANY Many\n@sublist S\n";
  for (int a = 1001; a <= 1300; ++a) source += std::to_string(a) + "\n";
  return source;
}

const CanonFiles& Troubled() {
  static const CanonFiles files(TroubledSource());
  static const bool damaged = [] {
    std::filesystem::remove(files.dir() / "GONE.BIN");
    files.dir().Write("SHORT.BIN", std::string(8, '\0'));
    std::string bin = files.dir().Read("BROKEN.BIN");
    // Sub-list 1's data follows sub-list 0's "00 0C 01 00 00 00 00" at D: its
    // "00 10 80 03 00 00 00 00" (authors 16 and 3) becomes "00 10 00 00 00 05".
    const std::size_t d = static_cast<unsigned char>(bin[3]) + 7;
    EXPECT_EQ(bin.substr(d, 4), std::string("\x00\x10\x80\x03", 4));
    bin.replace(d + 2, 4, std::string("\x00\x00\x00\x05", 4));
    files.dir().Write("BROKEN.BIN", bin);
    return true;
  }();
  (void)damaged;
  return files;
}

class TroubledCanonFiles : public CanonListsSheet {
 protected:
  TroubledCanonFiles() : CanonListsSheet(Troubled().dir().path()) {}
};

TEST_F(TroubledCanonFiles, MissingAndDamagedIndexFilesAreSaidAndLeaveThePageEmpty) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ASSERT_EQ(sheet.Lists()->count(), 4);
  struct Case {
    int list;
    QString message;
    std::string status;  // the main window's status line: the file and what is wrong
  } cases[] = {{0, kNoIndexFile, ""},
               {1, kIndexDamaged, "SHORT.BIN is damaged: shorter than a canon index file"}};
  for (const Case& c : cases) {
    library_.frame.statusBar()->clearMessage();
    EXPECT_EQ(MessageOf([&] { ViewContents(sheet, 0, c.list); }), c.message);
    EXPECT_EQ(library_.frame.statusBar()->currentMessage().toStdString(), c.status);
    EXPECT_EQ(sheet.SubLists()->count(), 0);
    EXPECT_FALSE(sheet.Enabled(1, "button263"));
    EXPECT_TRUE(sheet.window->isVisible());
    sheet.Click(1, "button151");
  }

  // The same list shown again: its file is read again.
  EXPECT_EQ(MessageOf([&] { sheet.Click(0, "button1"); }), kIndexDamaged);
}

TEST_F(TroubledCanonFiles, ADamagedSubListGivesItsFirstEntriesAndAnUnknownAuthorItsNumber) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ViewContents(sheet, 0, 2);
  // Sub-list names are Beta Code, shown converted.
  EXPECT_EQ(Lines(sheet.SubLists()),
            (std::vector<std::string>{"Epici Ἐπικοί", "Historici", "Ignoti"}));

  ClickRow(sheet.SubLists(), 0);
  ClickRow(sheet.SubLists(), 2, Qt::ShiftModifier);
  EXPECT_EQ(MessageOf([&] { sheet.Click(1, "button263"); }), kSubListDamaged);
  // The sub-list after the damaged one is read all the same.
  EXPECT_EQ(Lines(sheet.Entries()),
            (std::vector<std::string>{"Homerus w. 001", "Herodotus", "0099 001-003"}));

  // An author the table lacks is shown by number and has no name to hand over.
  ClickRow(sheet.Entries(), 2);
  EXPECT_EQ(MessageOf([&] { sheet.Click(1, "button1"); }), kNoneInTable);
  QWidget* spec = library_.frame.findChild<QWidget*>("searchSpecDialog");
  EXPECT_TRUE(!spec || !spec->isVisible());
  EXPECT_EQ(HandOver("AuthorCount"), "none");

  ClickRow(sheet.Entries(), 0, Qt::ShiftModifier);
  sheet.Click(1, "button1");
  EXPECT_EQ(HandOver("AuthorCount"), "2");
  EXPECT_EQ(HandOver("A1"), "Herodotus");

  // Rows apart removed at once: what stays is what is handed over.
  ClickRow(sheet.Entries(), 0);
  ClickRow(sheet.Entries(), 2, Qt::ControlModifier);
  sheet.Click(1, "button265");
  ASSERT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Herodotus"}));
  sheet.Click(1, "button1");
  EXPECT_EQ(HandOver("AuthorCount"), "1");
  EXPECT_EQ(HandOver("A0"), "Herodotus");
}

TEST_F(TroubledCanonFiles, HundredsOfRowsRemovedAtOnceLeaveTheRest) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ViewContents(sheet, 0, 3);
  DoubleClickRow(sheet.SubLists(), 0);
  ASSERT_EQ(sheet.Entries()->count(), 300);
  // All but the last: Shift+End from the first row, the last row taken out with Ctrl.
  ClickRow(sheet.Entries(), 0);
  QTest::keyClick(sheet.Entries(), Qt::Key_End, Qt::ShiftModifier);
  ClickRow(sheet.Entries(), 299, Qt::ControlModifier);
  ASSERT_EQ(sheet.Entries()->selectedItems().size(), 299);
  sheet.Click(1, "button265");
  EXPECT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"1300"}));
  EXPECT_EQ(sheet.window->chosen().entries().size(), 1u);
  // What was removed may be added again.
  sheet.Click(1, "button264");
  EXPECT_EQ(sheet.Entries()->count(), 300);
}

// The canon lists name their authors from the TLG author table whichever corpus is chosen.
TEST_F(CanonListsSheet, AuthorsAreNamedFromTheTlgTableWithAnotherCorpusChosen) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  library_.Run(ui::ID_CD_PHI5);
  Sheet sheet = PressCtrlF9();
  ASSERT_NE(sheet.window, nullptr);
  ViewContents(sheet, 3, 0);
  ClickRow(sheet.SubLists(), 0);
  ClickRow(sheet.SubLists(), 1, Qt::ShiftModifier);
  sheet.Click(1, "button263");
  EXPECT_EQ(Lines(sheet.Entries()), (std::vector<std::string>{"Homerus w. 001-002", "Plato"}));

  // Handed over, they are listed in the Prepare Search dialog over the TLG.
  sheet.Click(1, "button1");
  QWidget* spec = library_.frame.findChild<QWidget*>("searchSpecDialog");
  ASSERT_NE(spec, nullptr);
  auto* search_these = spec->findChild<QListWidget*>("list239");
  ASSERT_TRUE(WaitFor([&] { return search_these->count() > 0; }));
  EXPECT_EQ(Lines(search_these), (std::vector<std::string>{"Homerus", "Plato"}));
  EXPECT_TRUE(spec->windowTitle().contains("Thesaurus Linguae Graecae"))
      << spec->windowTitle().toStdString();
}

// Without LSTSCDCN.DIR: the message, an empty first page, no way to the second; the file
// is looked for again at the next showing.
TEST(CanonListsSheetWithoutListsFile, SaysSoAndTriesAgainWhenShownAgain) {
  App();
  TempDir dir;
  std::filesystem::copy(kSample / "tlg", dir.path(), std::filesystem::copy_options::recursive);
  const std::string lists = dir.Read("LSTSCDCN.DIR");
  std::filesystem::remove(dir / "LSTSCDCN.DIR");
  Library library(dir.path());
  Cbrowse_view* view = library.Open("[TLG0012-001]");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(MessageOf([] { EXPECT_TRUE(Press(QKeySequence(Qt::CTRL | Qt::Key_F9))); }),
            kNoListsFile);
  Sheet sheet;
  sheet.window = library.frame.findChild<Clstscdcn_sheet*>("canonListsSheet");
  ASSERT_NE(sheet.window, nullptr);
  EXPECT_EQ(sheet.Groups()->count(), 0);
  EXPECT_EQ(sheet.Lists()->count(), 0);
  EXPECT_FALSE(sheet.Enabled(0, "button1"));
  EXPECT_FALSE(sheet.window->findChild<QTabWidget*>("pages")->isTabEnabled(1));

  sheet.Click(0, "button2");
  dir.Write("LSTSCDCN.DIR", lists);
  ASSERT_TRUE(KeyboardIn(view));
  ASSERT_TRUE(Press(QKeySequence(Qt::CTRL | Qt::Key_F9)));
  ASSERT_TRUE(WaitFor([&] { return sheet.Groups()->count() == 4; }));
  EXPECT_EQ(sheet.Lists()->count(), 2);
}

}  // namespace
}  // namespace kelidon::canon::gui
