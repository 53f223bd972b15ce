// The Prepare Search dialog and "Search Results" on the sample library, driven as a
// user drives them: F9, authors typed into the list, Search, the results shown and opened.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "search/gui/search_results_dialog.h"
#include "search/gui/search_spec_dialog.h"
#include "support/gui/sample_library.h"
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

  Library library_;
};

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
  const int hits = found->item(0)->text().section(' ', 0, 0).toInt();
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
}

}  // namespace
}  // namespace kelidon::search::gui
