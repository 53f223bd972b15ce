// Every enabled item of the main window's menus and of a text window's and a search
// window's menus, chosen with the mouse on the sample library, does something the user can
// see: a window or dialog opens, a window closes or moves, the text or a check mark
// changes, something is copied or saved. A command whose window does not exist yet is disabled
// instead.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classic/gui/kelidon_frame.h"
#include "classic/gui/kelidon_view.h"
#include "search/gui/search_frame.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"
#include "text/cauthor.h"

namespace kelidon::app::gui {
namespace {

using testing::gui::Dismiss;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::ShiftDown;
using testing::gui::WaitFor;

std::string Text(const QString& s) {
  return s.toStdString();
}

// What the user can see of the program, as one text to compare before and after.
std::string Observe(Library& library) {
  std::ostringstream out;
  MainFrame& frame = library.frame;
  out << "frame " << frame.isVisible() << "\n";
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != &frame && w->isVisible() && !qobject_cast<QMenu*>(w))
      out << "window " << Text(w->windowTitle()) << "\n";
  }
  QMdiArea* area = frame.mdi_area();
  for (QMdiSubWindow* w : area->subWindowList()) {
    const QRect g = w->geometry();
    out << "document " << Text(w->windowTitle()) << " " << g.x() << "," << g.y() << " "
        << g.width() << "x" << g.height() << (w->isMinimized() ? " minimized" : "")
        << (w == area->activeSubWindow() ? " active" : "") << "\n";
    if (auto* classic_frame = qobject_cast<classic::gui::CKELIDONFrame*>(w)) {
      classic::gui::CKELIDONView* view = classic_frame->view();
      const classic::ClassicPage& page = view->page();
      out << "  classic first line " << (page.lines().empty() ? "" : page.lines()[0].text)
          << " current " << page.current_line() << " selection " << page.HasSelection() << " back "
          << page.CanGoBack() << "\n";
      QImage shown = view->viewport()->grab().toImage();
      out << "  pixels " << qHashBits(shown.constBits(), static_cast<size_t>(shown.sizeInBytes()))
          << "\n";
      continue;
    }
    auto* frame_window = qobject_cast<browse::gui::Cbrowse_frame*>(w);
    browse::gui::Cbrowse_view* view = frame_window ? frame_window->view() : nullptr;
    if (!view || !view->author()) continue;
    text::Cauthor* author = view->author();
    out << "  work " << view->current_work() << " selected " << author->SelectedPosition()
        << " selection " << author->HasSelection() << " concordance "
        << author->ConcordanceActive() << " first row " << view->painter()->RowText(0) << "\n";
    QImage shown = view->viewport()->grab().toImage();
    out << "  pixels " << qHashBits(shown.constBits(), static_cast<size_t>(shown.sizeInBytes()))
        << "\n";
  }
  for (QAction* action : frame.findChildren<QAction*>()) {
    if (action->isCheckable())
      out << "check " << Text(action->text()) << " " << action->isChecked() << "\n";
  }
  out << "toolbar " << frame.findChild<QToolBar*>()->isVisible() << " status bar "
      << frame.statusBar()->isVisible() << "\n";
  out << "clipboard " << Text(QApplication::clipboard()->text()) << "\n";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(library.dir.path())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    out << "file " << entry.path().filename().string() << " "
        << std::hash<std::string>{}(content) << "\n";
  }
  return out.str();
}

// One item of the menu bar as it stands: its menu's title, the submenu's title (or empty)
// and its own text.
struct Item {
  QString menu;
  QString submenu;
  QString text;
};

std::vector<Item> ItemsOf(QMenuBar* bar) {
  std::vector<Item> items;
  for (QAction* title : bar->actions()) {
    if (!title->menu()) continue;
    for (QAction* action : title->menu()->actions()) {
      if (action->isSeparator() || action->text().isEmpty() ||
          action->property("windowList").toBool())
        continue;
      if (action->menu()) {
        for (QAction* inner : action->menu()->actions())
          if (!inner->isSeparator()) items.push_back({title->text(), action->text(), inner->text()});
      } else {
        items.push_back({title->text(), QString(), action->text()});
      }
    }
  }
  return items;
}

QAction* Find(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->text() == text) return action;
  return nullptr;
}

// Opens the menus with clicks and clicks the item; null when the item is not there, not
// visible or disabled.
QAction* Choose(MainFrame& frame, const Item& item) {
  QMenuBar* bar = frame.menuBar();
  QAction* title = nullptr;
  for (QAction* a : bar->actions())
    if (a->text() == item.menu) title = a;
  if (!title) return nullptr;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
  QMenu* menu = title->menu();
  if (!WaitFor([menu] { return menu->isVisible(); }, 2000)) return nullptr;
  if (!item.submenu.isEmpty()) {
    QAction* sub = Find(menu, item.submenu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sub).center());
    menu = sub->menu();
    if (!WaitFor([menu] { return menu->isVisible(); }, 2000)) return nullptr;
  }
  QAction* action = Find(menu, item.text);
  if (!action || !action->isVisible() || !action->isEnabled()) {
    for (QWidget* w = menu; w && qobject_cast<QMenu*>(w); w = w->parentWidget()) w->close();
    bar->setActiveAction(nullptr);
    QApplication::processEvents();
    return nullptr;
  }
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  return action;
}

// Puts away what a command left open: tool windows and modeless dialogs.
void CloseToolWindows(MainFrame& frame) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &frame && w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
  QApplication::processEvents();
}

struct Walk {
  Library library;
  std::vector<std::string> done;  // the items that did something

  // Chooses every enabled item of the menu bar that `prepare` brings up; Exit, last, only
  // when `exit`.
  void AllItems(const std::function<void()>& prepare, bool exit) {
    prepare();
    std::vector<Item> items = ItemsOf(library.frame.menuBar());
    std::erase_if(items, [exit](const Item& i) { return !exit && i.text == "E&xit"; });
    std::stable_partition(items.begin(), items.end(),
                          [](const Item& i) { return i.text != "E&xit"; });
    for (const Item& item : items) {
      const std::string name = Text(item.menu + " > " + item.submenu + " > " + item.text);
      SCOPED_TRACE(name);
      prepare();
      const std::string before = Observe(library);
      std::vector<ModalScript::Step> dismiss(4, {"", Dismiss});
      ModalScript script(dismiss);
      QAction* action = Choose(library.frame, item);
      if (!action) continue;  // disabled or hidden
      WaitFor([] { return false; }, 50);  // queued closes and repaints
      const bool seen = !script.seen.empty();
      // Choosing the checked one of a choice (Standard, Text View) keeps its check mark.
      const bool chosen = action->isCheckable() && action->isChecked();
      EXPECT_TRUE(seen || chosen || Observe(library) != before) << "nothing observable happened";
      done.push_back(name);
      CloseToolWindows(library.frame);
    }
  }
};

TEST(EveryCommand, EachEnabledMenuItemOfBothMenuBarsDoesSomethingObservable) {
  Walk walk;
  QMdiArea* area = walk.library.frame.mdi_area();
  // A text window with two lines selected, over a second one, so that the window's
  // commands are enabled.
  walk.AllItems([&] {
    if (area->subWindowList().size() < 2) {
      area->closeAllSubWindows();
      ASSERT_NE(walk.library.Open("[TLG0059-002] Plato"), nullptr);
      ASSERT_NE(walk.library.Open("[TLG0012-001] Homerus"), nullptr);
    }
    auto* frame = qobject_cast<browse::gui::Cbrowse_frame*>(area->activeSubWindow());
    if (frame && !frame->view()->author()->HasSelection()) ShiftDown(frame->view(), 2);
  }, false);
  const std::size_t in_text_window = walk.done.size();
  // A search window on its author page, over a text window: its own menu bar.
  walk.AllItems(
      [&] {
        if (area->subWindowList().size() < 2 ||
            !qobject_cast<search::gui::Csearch_frame*>(area->activeSubWindow())) {
          area->closeAllSubWindows();
          QApplication::processEvents();
          ASSERT_NE(walk.library.Open("[TLG0059-002] Plato"), nullptr);
          walk.library.Run(ui::ID_NEW_SEARCH);
        }
      },
      false);
  const std::size_t in_search_window = walk.done.size() - in_text_window;
  // A classic text window with two lines selected, over a browse window: its menu bar.
  walk.AllItems(
      [&] {
        if (area->subWindowList().size() < 2 ||
            !qobject_cast<classic::gui::CKELIDONFrame*>(area->activeSubWindow())) {
          area->closeAllSubWindows();
          QApplication::processEvents();
          ASSERT_NE(walk.library.Open("[TLG0059-002] Plato"), nullptr);
          ASSERT_TRUE(walk.library.frame.OpenClassicText("[TLG0012-001]"));
        }
        auto* frame = qobject_cast<classic::gui::CKELIDONFrame*>(area->activeSubWindow());
        if (frame && !frame->view()->page().HasSelection()) ShiftDown(frame->view(), 2);
      },
      false);
  const std::size_t in_classic_window = walk.done.size() - in_text_window - in_search_window;
  walk.AllItems([&] {
    area->closeAllSubWindows();
    QApplication::processEvents();
  }, true);
  EXPECT_GT(in_text_window, 30u);
  EXPECT_GT(in_search_window, 10u);
  EXPECT_GT(in_classic_window, 20u);
  EXPECT_GT(walk.done.size() - in_text_window - in_search_window - in_classic_window, 10u);
  EXPECT_FALSE(walk.library.frame.isVisible()) << "Exit, chosen last, closes the program";
}

}  // namespace
}  // namespace kelidon::app::gui
