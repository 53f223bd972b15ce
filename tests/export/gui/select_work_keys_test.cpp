// "Select Work" chosen from with the keyboard alone, as it comes up when a browse window
// opens Homer (Ilias, Odyssea) without a work.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "support/gui/sample_library.h"

namespace kelidon::exporting::gui {
namespace {

using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Press;
using testing::gui::WaitFor;

// There are two rows, so Down and PageDown both end on Odyssea, while End followed by Up goes to
// the last row and back to Ilias. The case without keys shows that Return accepts the initial
// selection.
TEST(SelectWorkKeys, TheFirstWorkIsSelectedAndTheFieldsKeysMoveTheSelection) {
  const struct {
    std::vector<Qt::Key> keys;  // pressed in the field before Return
    const char* title;
  } cases[] = {
      {{}, "Homerus: Ilias"},
      {{Qt::Key_Down}, "Homerus: Odyssea"},
      {{Qt::Key_End, Qt::Key_Up}, "Homerus: Ilias"},
      {{Qt::Key_PageDown}, "Homerus: Odyssea"},
  };
  Library library;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    QString opened_with;
    QString field;
    ModalScript script({{"Select Work", [&](QWidget* d) {
                           auto* list = d->findChild<QListWidget*>("list172");
                           auto* edit = d->findChild<QLineEdit*>("combo172");
                           // Keys sent before both works are listed would have no second row to
                           // move to.
                           ASSERT_TRUE(WaitFor([&] { return list->count() == 2; }));
                           ASSERT_EQ(QApplication::focusWidget(), edit);
                           // With no selected row, opened_with stays empty and the later check
                           // fails without a null item being read.
                           if (list->currentItem() && list->currentItem()->isSelected())
                             opened_with = list->currentItem()->text();
                           for (const Qt::Key key : c.keys) Press(QKeySequence(key));
                           field = edit->text();
                           Press(QKeySequence(Qt::Key_Return));
                         }}});
    const auto* view = library.Open("[TLG0012] Homerus");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(opened_with, "Ilias");
    EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(), c.title);
    // sizeof counts the closing zero, so subtracting 1 gives the 9 characters of the prefix:
    // "Homerus: Odyssea" leaves "Odyssea", which the field must show after the keys.
    EXPECT_EQ(field.toStdString(), std::string(c.title).substr(sizeof("Homerus: ") - 1));
  }
}

}  // namespace
}  // namespace kelidon::exporting::gui
