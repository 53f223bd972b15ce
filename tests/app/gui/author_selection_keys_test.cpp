// "Select Author or Library" chosen from with the keyboard alone, on the sample's TLG,
// whose authors are listed as Thucydides, Homerus, Herodotus, Plato.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"

namespace kelidon::app::gui {
namespace {

using testing::gui::Library;
using testing::gui::Press;
using testing::gui::WaitFor;

class AuthorSelectionKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    library_.Run(ui::ID_FILE_OPEN);
    dialog_ = dynamic_cast<AuthorSelectionDialog*>(
        library_.controller->tool(app::Tool::kAuthorSelection));
    ASSERT_NE(dialog_, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog_->list()->count() == 4; }));
    edit_ = dialog_->findChild<QLineEdit*>("combo172");
    ASSERT_EQ(QApplication::focusWidget(), edit_);
  }
  QString Selected() const {
    const QListWidgetItem* item = dialog_->list()->currentItem();
    return item && item->isSelected() ? item->text() : QString();
  }

  Library library_;
  AuthorSelectionDialog* dialog_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

TEST_F(AuthorSelectionKeys, TheListOpensWithTheFirstAuthorSelected) {
  EXPECT_EQ(Selected(), "Thucydides");
  EXPECT_EQ(edit_->text(), "Thucydides");
}

TEST_F(AuthorSelectionKeys, TheFieldsKeysMoveTheListsSelectionAndItsTextGoesIntoTheField) {
  // The keys move among the authors that what is typed names: "h" names Homerus and
  // Herodotus, "0" (the start of every number) all four, "pl" Plato alone.
  const struct {
    const char* typed;
    Qt::Key key;
    const char* selected;
  } cases[] = {
      {"h", Qt::Key_Down, "Herodotus"},    {"he", Qt::Key_Up, "Herodotus"},
      {"h", Qt::Key_End, "Herodotus"},     {"h", Qt::Key_Home, "Homerus"},
      {"0", Qt::Key_End, "Plato"},         {"0", Qt::Key_PageDown, "Plato"},
      {"0", Qt::Key_PageUp, "Thucydides"}, {"pl", Qt::Key_PageUp, "Plato"},
      {"pl", Qt::Key_Down, "Plato"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " then key " + std::to_string(c.key));
    // The field's text is selected after each move, so typing replaces it.
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    ASSERT_EQ(edit_->text(), c.typed);
    ASSERT_TRUE(Press(QKeySequence(c.key)));
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_EQ(edit_->text(), c.selected);
    EXPECT_EQ(edit_->selectedText(), c.selected);
    EXPECT_EQ(QApplication::focusWidget(), edit_);
  }
}

// "h" begins Homerus and Herodotus: Down reaches the second, Return opens it.
TEST_F(AuthorSelectionKeys, ReturnOpensTheSecondOfTwoMatchesReachedWithDown) {
  const int before = static_cast<int>(library_.frame.mdi_area()->subWindowList().size());
  QTest::keyClicks(QApplication::focusWidget(), "h");
  EXPECT_EQ(Selected(), "Homerus");
  Press(QKeySequence(Qt::Key_Down));
  Press(QKeySequence(Qt::Key_Return));
  ASSERT_NE(library_.NewWindow(before), nullptr);
  EXPECT_EQ(library_.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(),
            "Herodotus: Historiae");
}

// The authors shown, top to bottom.
QStringList Shown(const QListWidget* list) {
  QStringList shown;
  for (int row = 0; row < list->count(); ++row)
    if (!list->isRowHidden(row)) shown << list->item(row)->text();
  return shown;
}

// What a reader knows of an author finds it: any word of the name, the key or its number;
// the same for a work in "Select Work", where an author has more than one.
TEST(FindingAnAuthor, AWordOfTheNameTheKeyOrTheNumberFindsItAndReturnOpensIt) {
  const QString vergil = "Maro, Publius Vergilius ";
  const struct {
    int corpus;
    const char* typed;
    QStringList shown;  // the one shown is selected
    const char* work;   // typed in "Select Work"
    const char* opened;
  } cases[] = {
      {ui::ID_CD_PHI5, "verg", {vergil}, "aen", "Maro, Publius Vergilius: Aeneis"},
      {ui::ID_CD_PHI5, "0690", {vergil}, "002", "Maro, Publius Vergilius: Georgica"},
      {ui::ID_CD_PHI5, "maro", {vergil}, "ecl", "Maro, Publius Vergilius: Eclogae"},
      {ui::ID_CD_PHI5, "LAT0690", {vergil}, "3", "Maro, Publius Vergilius: Aeneis"},
      {ui::ID_CD_PHI5,
       "tullius",
       {"Cicero, Marcus Tullius "},
       "off",
       "Cicero, Marcus Tullius: De Officiis"},
      {ui::ID_CD_TLG, "hom", {"Homerus"}, "od", "Homerus: Odyssea"},
      {ui::ID_CD_TLG, "0016", {"Herodotus"}, "", "Herodotus: Historiae"},
      {ui::ID_CD_TLG, "tlg0059", {"Plato"}, "resp", "Plato: Respublica"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Library library;
    library.Run(c.corpus);
    const int before = static_cast<int>(library.frame.mdi_area()->subWindowList().size());
    library.Run(ui::ID_FILE_OPEN);
    auto* dialog =
        dynamic_cast<AuthorSelectionDialog*>(library.controller->tool(app::Tool::kAuthorSelection));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog->list()->count() >= 3; }));
    QTest::keyClicks(QApplication::focusWidget(), c.typed);
    EXPECT_EQ(Shown(dialog->list()), c.shown);
    const QListWidgetItem* selected = dialog->list()->currentItem();
    ASSERT_TRUE(selected && selected->isSelected());
    EXPECT_EQ(selected->text(), c.shown.front());
    QStringList works_shown;
    testing::gui::ModalScript script({{"Select Work", [&](QWidget* works) {
                                         QTest::keyClicks(QApplication::focusWidget(), c.work);
                                         works_shown = Shown(works->findChild<QListWidget*>());
                                         QTest::keyClick(QApplication::focusWidget(),
                                                         Qt::Key_Return);
                                       }}});
    ASSERT_TRUE(Press(QKeySequence(Qt::Key_Return)));
    ASSERT_NE(library.NewWindow(before), nullptr);
    EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(), c.opened);
    if (*c.work) {
      EXPECT_EQ(works_shown.size(), 1);
    }
  }
}

TEST_F(AuthorSelectionKeys, WhatNamesNoAuthorEmptiesTheListAndErasingItShowsThemAll) {
  QTest::keyClicks(edit_, "xyz");
  EXPECT_TRUE(Shown(dialog_->list()).isEmpty());
  EXPECT_EQ(Selected(), "");
  for (int i = 0; i < 3; ++i) QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(Shown(dialog_->list()).size(), 4);
  EXPECT_EQ(Selected(), "");
  // Down from nothing selected takes the first author again.
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Down)));
  EXPECT_EQ(Selected(), "Thucydides");
}

}  // namespace
}  // namespace kelidon::app::gui
