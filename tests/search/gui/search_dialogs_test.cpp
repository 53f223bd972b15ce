// The Prepare Search dialog and "Search Results" on the sample library, driven as a
// user drives them: F9, authors typed into the list, Search, the results shown and opened.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "search/gui/search_results_dialog.h"
#include "search/gui/search_spec_dialog.h"
#include "search/search_spec.h"
#include "search/sresults.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"

namespace kelidon::search::gui {
namespace {

using namespace kelidon::testing::gui;

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

QString Text(QWidget* window, const char* label) {
  return window->findChild<QLabel*>(label)->text();
}

// Answers the search string dialog: the string typed, the mode chosen, OK.
ModalScript::Step Ask(const char* typed, const char* mode) {
  return {"Search for Character String", [typed, mode](QWidget* d) {
            d->findChild<QAbstractButton*>(mode)->click();
            d->findChild<QLineEdit*>("edit111")->setText(typed);
            Ok(d);
          }};
}

class SearchDialogs : public ::testing::Test {
 protected:
  explicit SearchDialogs(const std::filesystem::path& tlg_dir = kSample / "tlg")
      : library_(tlg_dir) {}

  // F9 from a text window (the first time), then each author typed into the author field
  // and taken with Return.
  QWidget* Specify(std::initializer_list<const char*> authors) {
    if (!library_.frame.findChild<QWidget*>("searchSpecDialog") ||
        !library_.frame.findChild<QWidget*>("searchSpecDialog")->isVisible()) {
      if (library_.frame.mdi_area()->subWindowList().isEmpty()) {
        EXPECT_NE(library_.Open("[TLG0012-001]"), nullptr);
      }
      EXPECT_TRUE(Press(QKeySequence(Qt::Key_F9)));
    }
    QWidget* dialog = library_.frame.findChild<QWidget*>("searchSpecDialog");
    if (!dialog) return nullptr;
    auto* choices = dialog->findChild<QListWidget*>("combo172list");
    EXPECT_TRUE(WaitFor([&] { return choices->count() == 4; }));
    auto* field = dialog->findChild<QLineEdit*>("combo172");
    for (const char* author : authors) {
      QTest::keyClicks(field, author);
      QTest::keyClick(field, Qt::Key_Return);
    }
    return dialog;
  }

  // Starts a live set of the dialog's result set for the corpus, as a dialog run does: its
  // entries reach the "Search Results" dialog as they are made.
  Csresults& BeginSet(std::string_view corpus, std::string_view string) {
    Csresults& set = library_.controller->ResultSet();
    config::UserProfile* profile = library_.controller->profile();
    set.begin_set(FavoriteFileName(Front::kDialog, profile->UserId()),
                  std::string(corpus) + std::string(kSearchResultsSuffix), string, "0", "G",
                  /*live=*/true);
    return set;
  }

  // F11, as the user presses it from the focused window.
  QWidget* ShowResults() {
    EXPECT_TRUE(Press(QKeySequence(Qt::Key_F11)));
    QWidget* results = library_.frame.findChild<QWidget*>("searchResultsDialog");
    EXPECT_TRUE(results && results->isVisible());
    return results;
  }

  Library library_;
};

std::vector<std::string> Lines(QWidget* window, const char* list) {
  std::vector<std::string> lines;
  auto* widget = window->findChild<QListWidget*>(list);
  for (int i = 0; i < widget->count(); ++i) lines.push_back(widget->item(i)->text().toStdString());
  return lines;
}

void ClickLine(QWidget* window, int row) {
  auto* found = window->findChild<QListWidget*>("list145");
  ASSERT_LT(row, found->count());
  QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::NoModifier,
                    found->visualItemRect(found->item(row)).center());
}

// Hits of one work as a run finds them: the work keeps one line whose count grows, with the
// number of its first hit; the next work starts a line of its own. Show Text then steps
// through exactly that work's hits.
TEST_F(SearchDialogs, LiveHitsOfOneWorkGrowItsLineAndShowTextStepsThroughThem) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  QWidget* results = ShowResults();
  ASSERT_NE(results, nullptr);
  auto* found = results->findChild<QListWidget*>("list145");
  Csresults& set = BeginSet(corpus::kChoiceTlg, "QEA");
  set.add_author("TLG0012", "Homerus");
  set.add_work(1, "Ilias");
  // "qea" in the sample Iliad: three hits, then one in the Odyssey.
  const std::int64_t iliad[] = {30, 2937, 10811};
  for (int n = 0; n < 3; ++n) {
    set.add_hit(iliad[n]);
    ASSERT_EQ(found->count(), 1);
    EXPECT_EQ(found->item(0)->text(), QString::number(n + 1) + "\tHomerus, Ilias");
    EXPECT_EQ(found->item(0)->data(Qt::UserRole).toInt(), 1);
  }
  set.add_work(2, "Odyssea");
  set.add_hit(12661);
  ASSERT_EQ(found->count(), 2);
  EXPECT_EQ(found->item(1)->text(), "1\tHomerus, Odyssea");
  EXPECT_EQ(found->item(1)->data(Qt::UserRole).toInt(), 4);
  EXPECT_EQ(Lines(results, "list250"),
            (std::vector<std::string>{"TLG0012:  Homerus", "TLG0012,1: Homerus, Ilias",
                                      "TLG0012,2: Homerus, Odyssea"}));

  ClickLine(results, 0);
  Click(results, "button148");  // Show Text
  EXPECT_NE(Text(results, "line165").indexOf("Occurrence 1:"), -1);
  Click(results, "button156");
  Click(results, "button156");
  EXPECT_NE(Text(results, "line165").indexOf("Occurrence 3:"), -1);
  EXPECT_NE(Text(results, "line165").indexOf("195"), -1) << Text(results, "line165").toStdString();
  EXPECT_FALSE(results->findChild<QPushButton*>("button156")->isEnabled());
  EXPECT_TRUE(results->findChild<QPushButton*>("button151")->isEnabled());

  // A work with a single hit: nothing to step to.
  ClickLine(results, 1);
  EXPECT_FALSE(results->findChild<QPushButton*>("button153")->isEnabled());
  Click(results, "button148");
  EXPECT_NE(Text(results, "line165").indexOf("Occurrence 1:"), -1);
  EXPECT_FALSE(results->findChild<QPushButton*>("button156")->isEnabled());
  EXPECT_FALSE(results->findChild<QPushButton*>("button151")->isEnabled());
  EXPECT_TRUE(results->findChild<QPushButton*>("button153")->isEnabled());
}

// The set's search string with operators: its terms in Greek, its operators as typed.
TEST_F(SearchDialogs, TheResultsShowAStringWithOperatorsAsTyped) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  QWidget* results = ShowResults();
  ASSERT_NE(results, nullptr);
  BeginSet(corpus::kChoiceTlg, "#20QEA && MHNIN");
  auto* string = results->findChild<QLineEdit*>("edit111");
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->text(), QString::fromUtf8("#20θεα && μηνιν"));
}

// Past 50 works a live run stops listing works from its next author on; reloaded from its
// files, which happens when the display mode has changed since, the set lists them all.
TEST_F(SearchDialogs, ManyWorksStayOutOfALiveListButAReloadInAnotherDisplayListsThem) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  QWidget* results = ShowResults();
  ASSERT_NE(results, nullptr);
  Csresults& set = BeginSet(corpus::kChoiceTlg, "QEA");
  set.add_author("TLG0012", "Homerus");
  for (int w = 1; w <= 51; ++w) set.add_work(w, "Work " + std::to_string(w));
  set.add_author("TLG0059", "Plato");
  set.add_work(1, "Respublica");
  const std::vector<std::string> live = Lines(results, "list250");
  ASSERT_EQ(live.size(), 53u) << "the Platonic work comes after the count passed 50";
  EXPECT_EQ(live.back(), "TLG0059:  Plato");
  auto* string = results->findChild<QLineEdit*>("edit111");
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(string->text(), "θεα") << "formatted display shows the string in Greek";

  // Shown again in the same display mode: nothing is reloaded.
  Click(results, "button2");
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
  ShowResults();
  EXPECT_EQ(Lines(results, "list250").size(), 53u);

  // Beta Code display: the set comes back from its files with every work line.
  Click(results, "button2");
  library_.Run(ui::ID_BETA_CODE);
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
  ShowResults();
  const std::vector<std::string> reloaded = Lines(results, "list250");
  EXPECT_EQ(string->text(), "qea");
  ASSERT_EQ(reloaded.size(), 54u);
  EXPECT_EQ(reloaded.back(), "TLG0059,1: Plato, Respublica");
}

// A PHI 6/7 set opens its hits in the corpus "PHI6 / 7".
TEST_F(SearchDialogs, ShowTextOnAPapyrusHitOpensThePhi6Corpus) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  library_.Run(ui::ID_CD_PHI6);
  Csresults& set = BeginSet(corpus::kChoicePhi6, "KAI");
  set.add_author("DDP0001", "Oxyrhynchus Papyri");
  set.add_work(1, "document 744");
  for (std::int64_t offset : {70, 102}) set.add_hit(offset);
  QWidget* results = ShowResults();
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(Lines(results, "list145"),
            (std::vector<std::string>{"2\tOxyrhynchus Papyri, document 744"}));
  ClickLine(results, 0);
  Click(results, "button148");
  EXPECT_NE(Text(results, "line165").indexOf("Occurrence 1:"), -1)
      << Text(results, "line165").toStdString();
  EXPECT_NE(results->findChild<QPlainTextEdit*>("edit167")->toPlainText().indexOf("καὶ"), -1)
      << results->findChild<QPlainTextEdit*>("edit167")->toPlainText().toStdString();
}

TEST_F(SearchDialogs, ARunOverTwoAuthorsFillsTheResultsWhichOpenATextAtTheHit) {
  QWidget* dialog = Specify({"Hom", "Pla"});
  ASSERT_NE(dialog, nullptr);
  auto* listed = dialog->findChild<QListWidget*>("list239");
  ASSERT_EQ(listed->count(), 2);
  EXPECT_EQ(listed->item(0)->text(), "Homerus");
  EXPECT_EQ(listed->item(1)->text(), "Plato");
  {
    ModalScript script({Ask("qea", "radio236")});
    Click(dialog, "button1");
    ASSERT_TRUE(WaitFor([&] { return Text(dialog, "line227") == "Search complete."; }, 20000))
        << Text(dialog, "line227").toStdString();
  }
  EXPECT_TRUE(Text(dialog, "line248").endsWith("found.")) << Text(dialog, "line248").toStdString();
  EXPECT_TRUE(dialog->findChild<QPushButton*>("button1")->isEnabled());
  EXPECT_FALSE(dialog->findChild<QPushButton*>("button249")->isEnabled());

  Click(dialog, "button3");  // Results
  QWidget* results = library_.frame.findChild<QWidget*>("searchResultsDialog");
  ASSERT_TRUE(results && results->isVisible());
  EXPECT_FALSE(dialog->isVisible());
  auto* searched = results->findChild<QListWidget*>("list250");
  auto* found = results->findChild<QListWidget*>("list145");
  ASSERT_GT(found->count(), 0);
  EXPECT_EQ(searched->item(0)->text(), "TLG0012:  Homerus");
  // Homer's Iliad is the first line with hits.
  EXPECT_NE(found->item(0)->text().indexOf("Homerus"), -1) << found->item(0)->text().toStdString();

  const QRect first = found->visualItemRect(found->item(0));
  QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
  Click(results, "button148");  // Show Text
  EXPECT_NE(Text(results, "line165").indexOf("Occurrence 1:"), -1)
      << Text(results, "line165").toStdString();
  EXPECT_FALSE(results->findChild<QPlainTextEdit*>("edit167")->toPlainText().isEmpty());
  const int hits = found->item(0)->text().section('\t', 0, 0).toInt();
  EXPECT_EQ(results->findChild<QPushButton*>("button156")->isEnabled(), hits > 1);
  EXPECT_FALSE(results->findChild<QPushButton*>("button151")->isEnabled());
  if (hits > 1) {
    Click(results, "button156");  // Next
    EXPECT_NE(Text(results, "line165").indexOf("Occurrence 2:"), -1);
    EXPECT_TRUE(results->findChild<QPushButton*>("button151")->isEnabled());
  }

  const int before = static_cast<int>(library_.frame.mdi_area()->subWindowList().size());
  Click(results, "button153");  // Full Window
  Cbrowse_view* view = library_.NewWindow(before);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->author()->FileStem(), "TLG0012");
  EXPECT_NE(Status(view).find("book 1"), std::string::npos) << Status(view);

  // Shown again for the same corpus, the dialog keeps its lines without reloading them.
  const int lines = found->count();
  library_.Run(ui::ID_SEARCH_RESULTS);
  EXPECT_EQ(found->count(), lines);
}

TEST_F(SearchDialogs, TerminateEndsARunBetweenTwoSteps) {
  QWidget* dialog = Specify({"Hom", "Her", "Thu", "Pla"});
  ASSERT_NE(dialog, nullptr);
  {
    ModalScript script({Ask("a", "radio234")});
    Click(dialog, "button1");
    ASSERT_TRUE(WaitFor(
        [&] {
          return dialog->findChild<QPushButton*>("button249")->isEnabled() &&
                 Text(dialog, "line248").section(' ', 0, 0).toInt() > 100;
        },
        20000));
  }
  Click(dialog, "button249");
  ASSERT_TRUE(
      WaitFor([&] { return Text(dialog, "line227") == "Search terminated before completion."; }));
  const QString found = Text(dialog, "line248");
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(Text(dialog, "line248"), found) << "no step ran after Terminate";
  EXPECT_TRUE(dialog->findChild<QPushButton*>("button1")->isEnabled());
}

// An author is found by any word of the name, the key or its number, and Return adds it;
// the field emptied for the next one shows every author again.
TEST_F(SearchDialogs, AuthorsFoundByNameKeyOrNumberAreAddedWithReturn) {
  QWidget* dialog = Specify({"hom", "0016", "tlg0059"});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Lines(dialog, "list239"), (std::vector<std::string>{"Homerus", "Herodotus", "Plato"}));
  auto* choices = dialog->findChild<QListWidget*>("combo172list");
  int shown = 0;
  for (int row = 0; row < choices->count(); ++row) shown += choices->isRowHidden(row) ? 0 : 1;
  EXPECT_EQ(shown, 4);
}

// The sample library with Herodotus' text emptied.
struct EmptiedHerodotus {
  testing::TempDir dir;
  EmptiedHerodotus() {
    std::filesystem::copy(kSample / "tlg", dir.path() / "tlg");
    std::filesystem::resize_file(dir.path() / "tlg" / "TLG0016.TXT", 0);
  }
};
class SearchDialogsOnADamagedCopy : private EmptiedHerodotus, public SearchDialogs {
 protected:
  SearchDialogsOnADamagedCopy() : SearchDialogs(EmptiedHerodotus::dir.path() / "tlg") {}
};

// A run that could not search a text says so in a box as it ends, naming the author and
// the file: its count is not the whole corpus's.
TEST_F(SearchDialogsOnADamagedCopy, ARunTellsTheTextsItCouldNotSearch) {
  QWidget* dialog = Specify({"Hom", "Her"});
  ASSERT_NE(dialog, nullptr);
  QString told;
  {
    ModalScript script({Ask("kai", "radio236"), {"Kelidon 2002", [&told](QWidget* d) {
                                                   told = qobject_cast<QMessageBox*>(d)->text();
                                                   Ok(d);
                                                 }}});
    Click(dialog, "button1");
    ASSERT_TRUE(WaitFor([&] { return !told.isEmpty(); }, 20000));
  }
  EXPECT_EQ(Text(dialog, "line227"), "Search complete.");
  EXPECT_TRUE(told.startsWith("Some texts could not be searched")) << told.toStdString();
  EXPECT_NE(told.indexOf("\nHerodotus: Historiae: TLG0016.TXT: block 0 lies past the file's end"),
            -1)
      << told.toStdString();
  EXPECT_EQ(told.indexOf("Homerus"), -1) << told.toStdString();
}

TEST_F(SearchDialogs, SearchWithoutAuthorsSaysSoAndRemoveAllEmptiesTheList) {
  QWidget* dialog = Specify({});
  ASSERT_NE(dialog, nullptr);
  // A first visit, no favourite list saved: every author can be added at once.
  Click(dialog, "button244");  // Add All
  EXPECT_EQ(dialog->findChild<QListWidget*>("list239")->count(), 4);
  Click(dialog, "button243");  // Remove All
  EXPECT_EQ(dialog->findChild<QListWidget*>("list239")->count(), 0);
  EXPECT_FALSE(dialog->findChild<QPushButton*>("button1")->isEnabled());
  // Save and Retrieve: the favourite list comes back as it was saved.
  Specify({"Thu", "Pla"});
  Click(dialog, "button245");
  Click(dialog, "button243");
  Click(dialog, "button247");
  auto* listed = dialog->findChild<QListWidget*>("list239");
  ASSERT_EQ(listed->count(), 2);
  EXPECT_EQ(listed->item(0)->text(), "Thucydides");

  // F8 from the dialog runs the application's Open: the author list comes up.
  ASSERT_EQ(QApplication::focusWidget()->window(), dialog);
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_F8)));
  auto* authors = dynamic_cast<QWidget*>(library_.controller->tool(app::Tool::kAuthorSelection));
  ASSERT_TRUE(WaitFor([&] {
    return authors && authors->isVisible() && QApplication::focusWidget() &&
           QApplication::focusWidget()->window() == authors;
  }));
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Escape)));
}

}  // namespace
}  // namespace kelidon::search::gui
