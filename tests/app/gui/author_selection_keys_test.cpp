// "Select Author or Library" chosen from with the keyboard alone, on the sample's TLG,
// whose authors are listed as Thucydides, Homerus, Herodotus, Plato.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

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
  const struct {
    const char* typed;  // selects the first author it begins
    Qt::Key key;
    const char* selected;
  } cases[] = {
      {"ho", Qt::Key_Down, "Herodotus"},  {"he", Qt::Key_Up, "Homerus"},
      {"pl", Qt::Key_Home, "Thucydides"}, {"th", Qt::Key_End, "Plato"},
      {"th", Qt::Key_PageDown, "Plato"},  {"pl", Qt::Key_PageUp, "Thucydides"},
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

}  // namespace
}  // namespace kelidon::app::gui
