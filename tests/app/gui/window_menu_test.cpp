// The Window menu of a text window, chosen with the mouse: tiling, cascading and the list
// of open windows, on three windows of the sample library.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>

#include "support/gui/sample_library.h"

namespace kelidon::app::gui {
namespace {

using testing::gui::Choose;
using testing::gui::ClickItem;
using testing::gui::Library;
using testing::gui::OpenMenu;
using testing::gui::WaitFor;

// Holds three texts open in the main window for the tests below. An assertion that fails in SetUp
// keeps the test body from running, so the tests can count on all three windows.
struct ThreeWindows : ::testing::Test {
  Library library;
  // Read from library, so it has to stay declared after it: members are initialised in the order
  // of declaration.
  QMdiArea* area = library.frame.mdi_area();
  void SetUp() override {
    // The order of opening fixes what the tests expect: Plato is number 1 in the Window menu, the
    // Ilias 2 and the Odyssea 3, and the last one opened is active.
    for (const char* reference :
         {"[TLG0059-002] Plato", "[TLG0012-001] Homerus", "[TLG0012-002] Homerus"})
      ASSERT_NE(library.Open(reference), nullptr) << reference;
  }
  // In order of creation, Qt's default here, so front() is Plato until that window closes.
  QList<QMdiSubWindow*> windows() const { return area->subWindowList(); }
  QRect viewport() const { return area->viewport()->rect(); }
};

TEST_F(ThreeWindows, TileHorizontallyStacksTheWindowsAndTileVerticallySetsThemSideBySide) {
  ASSERT_TRUE(Choose(library.frame, "&Window", "Tile &Horizontally"));
  // Where the next window has to begin. QRect::bottom() is top + height - 1, so a window 100 high
  // at top 0 has its bottom at 99 and the next one starts at 100, with neither gap nor overlap.
  int top = 0;
  for (QMdiSubWindow* w : windows()) {
    EXPECT_EQ(w->geometry().left(), 0);
    EXPECT_EQ(w->geometry().width(), viewport().width());
    EXPECT_EQ(w->geometry().top(), top);
    top = w->geometry().bottom() + 1;
  }
  // The last window has to reach the edge exactly, even when the height does not divide by three.
  EXPECT_EQ(top, viewport().height());

  ASSERT_TRUE(Choose(library.frame, "&Window", "Tile &Vertically"));
  int left = 0;
  for (QMdiSubWindow* w : windows()) {
    EXPECT_EQ(w->geometry().top(), 0);
    EXPECT_EQ(w->geometry().height(), viewport().height());
    EXPECT_EQ(w->geometry().left(), left);
    left = w->geometry().right() + 1;
  }
  EXPECT_EQ(left, viewport().width());
}

TEST_F(ThreeWindows, CascadedWindowsKeepASizeToReadInWithTheActiveOneInFront) {
  QMdiSubWindow* active = area->activeSubWindow();
  ASSERT_TRUE(Choose(library.frame, "&Window", "&Cascade"));
  // Stacking order runs from the rearmost window to the frontmost, so back() is the one in front.
  QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
  EXPECT_EQ(stack.back(), active);
  // One less than 0, so that a first window at the very top passes the strict comparison.
  int offset = -1;
  for (QMdiSubWindow* w : stack) {
    EXPECT_GE(w->width(), viewport().width() * 2 / 3);
    EXPECT_GE(w->height(), viewport().height() * 2 / 3);
    EXPECT_LE(w->geometry().right(), viewport().right());
    EXPECT_LE(w->geometry().bottom(), viewport().bottom());
    EXPECT_GT(w->geometry().top(), offset) << "each title bar stays in sight";
    offset = w->geometry().top();
    // The text is laid out in the window, not cut to a sliver.
    auto* view = static_cast<browse::gui::Cbrowse_view*>(w->widget());
    EXPECT_GT(view->painter()->visible_lines(), 10);
  }
}

TEST_F(ThreeWindows, TheWindowMenuListsTheOpenWindowsAndActivatesTheOneChosen) {
  QMenu* menu = OpenMenu(library.frame, "&Window");
  ASSERT_NE(menu, nullptr);
  QStringList listed;
  for (QAction* action : menu->actions()) {
    // Keeps only the numbered window entries. The test for an empty text has to come before the
    // look at its first character.
    if (!action->isCheckable() || action->text().isEmpty() || action->text()[0] != '&') continue;
    listed << action->text() + (action->isChecked() ? " *" : "");
  }
  EXPECT_EQ(listed, (QStringList{"&1 Plato: Apologia Socratis", "&2 Homerus: Ilias",
                                 "&3 Homerus: Odyssea *"}));
  ASSERT_TRUE(ClickItem(menu, "&1 "));
  EXPECT_EQ(area->activeSubWindow(), windows().front());
  EXPECT_EQ(QApplication::focusWidget(), windows().front()->widget());

  // The list follows the windows as they close.
  windows().front()->close();
  // Lets events still pending from the close run before the menu is opened again. With Plato gone
  // the Odyssea moves up from 3 to 2, so no entry 3 is left to click.
  QApplication::processEvents();
  menu = OpenMenu(library.frame, "&Window");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(ClickItem(menu, "&3 "));
  EXPECT_TRUE(ClickItem(menu, "&2 Homerus: Odyssea"));
  EXPECT_EQ(area->activeSubWindow()->windowTitle(), "Homerus: Odyssea");
}

}  // namespace
}  // namespace kelidon::app::gui
