// Every key that the browse window's menus show, and every key of the accelerator table,
// pressed as the keyboard presses it on the focused text window of the sample library.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "classic/gui/jump_dialog.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"
#include "text/cauthor.h"
#include "ui/main_menu.h"

namespace kelidon::browse::gui {
namespace {

using testing::gui::Dismiss;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Ok;
using testing::gui::Press;
using testing::gui::ShiftDown;
using testing::gui::Status;
using testing::gui::WaitFor;
using namespace kelidon::ui;

// A key as a menu item shows it ("&Go Back\tShift + F4", "...\tShft+F12", "...\tHOME").
QKeySequence KeyOf(std::string_view shown) {
  // The view may end in the middle of a longer text, so its length is passed along rather than
  // relying on a terminating zero.
  QString keys = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
  // Menu texts space their keys differently: "Shift + F4" becomes "Shift+F4", so both spellings
  // give the same sequence and compare equal in the set of untried keys.
  keys.remove(' ');
  keys.replace("Shft", "Shift");
  return QKeySequence::fromString(keys);
}

// The keys shown after the TAB of the browse window's menu items, and the accelerators.
std::set<QKeySequence> KeysOfTheBrowseWindow() {
  // A key that stands both in a menu and in the accelerator table is kept once, so a single step
  // can cover it.
  std::set<QKeySequence> keys;
  // A std::function rather than auto, because the lambda has to call itself by name to go down
  // into submenus.
  std::function<void(std::span<const MenuItem>)> visit = [&](std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
      visit(item.submenu);
      // An item without a TAB shows no key and adds nothing, though its submenu has been visited
      // by then.
      const std::size_t tab = item.text.find('\t');
      if (tab != std::string_view::npos) keys.insert(KeyOf(item.text.substr(tab + 1)));
    }
  };
  for (const Menu& menu : BrowseMenu()) visit(menu.items);
  for (const Accelerator& a : Accelerators()) keys.insert(KeyOf(a.keys));
  return keys;
}

// The state that one run of the steps shares. Steps leave values here for later ones, so a single
// Keyboard lasts for the whole test.
struct Keyboard {
  Library library;
  std::vector<int> ran;  // the commands run since the last key
  // A selected position saved by one hook and compared by a later one, sometimes in the next step:
  // F4 stores it before jumping and Shift+F4 expects to be back on it.
  std::int64_t mark = -1;
  std::uint64_t layout = 0;  // the windows' geometry, hashed (wrapping is fine)

  Keyboard() {
    // The lambda keeps this pointer, so a Keyboard has to stay at the address where it was
    // constructed.
    QObject::connect(&library.frame, &app::gui::MainFrame::commandRun,
                     [this](int command) { ran.push_back(command); });
  }
  // Null when no subwindow is active or the active one is not a browse frame; selected()
  // dereferences the result, so it needs an open text window.
  Cbrowse_view* view() const {
    auto* frame = qobject_cast<Cbrowse_frame*>(library.frame.mdi_area()->activeSubWindow());
    return frame ? frame->view() : nullptr;
  }
  std::int64_t selected() const { return view()->author()->SelectedPosition(); }
  int windows() const { return static_cast<int>(library.frame.mdi_area()->subWindowList().size()); }
  // Homer's Iliad over Plato's Apology, as a reader who compares them has them.
  void OpenTwo() {
    // Starting from none makes the count two and the creation order known: Plato is front() and
    // Homer back() in subWindowList(), which the Alt+F5 and F6 steps rely on.
    library.frame.mdi_area()->closeAllSubWindows();
    ASSERT_NE(library.Open("[TLG0059-002] Plato"), nullptr);
    ASSERT_NE(library.Open("[TLG0012-001] Homerus"), nullptr);
  }
};

// One key and what it should do. The test runs before, presses the key while modals are answered,
// then calls done and after; a null hook is skipped.
struct KeyStep {
  const char* keys;  // as a menu item or the accelerator table names it
  int command;       // what the key runs; 0: the text view answers the key itself
  std::function<void(Keyboard&)> before = nullptr;  // brings the window to where it is enabled
  std::vector<ModalScript::Step> modals = {};       // answers the windows the command opens
  std::function<bool(Keyboard&)> done = nullptr;    // what the user sees once it ran
  std::function<void(Keyboard&)> after = nullptr;   // puts away what the command opened
};

// A key that no window of this program answers yet: nothing runs.
KeyStep Inactive(const char* keys) {
  // A negative command tells the test to expect an empty ran list and to go on to the next step
  // without calling done or after.
  return {keys, -1};
}

// Picks the entry at a zero-based row, so row 1 is the second work, which the Ctrl+F4 step then
// expects as current_work() 1.
void ChooseWork(QWidget* dialog, int row) {
  auto* list = dialog->findChild<QListWidget*>("list172");
  // Selecting a row that is not there yet would choose nothing, so this waits until the list is
  // long enough.
  WaitFor([&] { return list->count() > row; });
  list->setCurrentRow(row);
  Ok(dialog);
}

// Escape goes to whatever has the focus, so the list must hold it, as AuthorListShown checks just
// before. A tool that no longer exists counts as closed, as does a hidden one.
void CloseAuthorList(Keyboard& k) {
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Escape)));
  EXPECT_FALSE(
      k.library.controller->tool(app::Tool::kAuthorSelection) &&
      dynamic_cast<QWidget*>(k.library.controller->tool(app::Tool::kAuthorSelection))->isVisible());
}

// A search tool window is shown with the keyboard in it; its own key hides it again.
bool ToolShown(const char* name) {
  // Looks from the focus outward: a tool that is visible but left the keyboard in the text does
  // not pass.
  QWidget* focus = QApplication::focusWidget();
  return focus && focus->window()->objectName() == name && focus->window()->isVisible();
}

// The widget is looked up before the key is pressed, since the focus leaves it on hiding, and is
// asked again afterwards, so the key has to hide the window and not delete it.
void HideWithKey(const char* name, Qt::Key key) {
  QWidget* tool = QApplication::focusWidget()->window();
  // Checked first so that the key is not sent to some other window when the expected tool is not
  // in front.
  ASSERT_EQ(tool->objectName(), name);
  ASSERT_TRUE(Press(QKeySequence(key)));
  EXPECT_FALSE(tool->isVisible());
}

bool AuthorListShown(Keyboard& k) {
  // The tool's own type is not a QWidget, hence the dynamic cast, which also turns a null tool
  // into a null list.
  auto* list = dynamic_cast<QWidget*>(k.library.controller->tool(app::Tool::kAuthorSelection));
  return list && list->isVisible() && QApplication::focusWidget() &&
         QApplication::focusWidget()->window() == list;
}

// The order of the steps matters, since many start from what the one before left: the text sizes
// build on each other, F3 and Shift+F3 walk the results of F2, and F7 closes one of two windows. A
// new step must leave the state that its followers expect.
std::vector<KeyStep> Steps() {
  const auto in_concordance = [](Keyboard& k) { return k.view()->author()->ConcordanceActive(); };
  const auto in_text = [](Keyboard& k) { return !k.view()->author()->ConcordanceActive(); };
  // The clipboard is emptied first, so text found there afterwards can only come from this key and
  // not from the earlier copy step.
  const auto select_two = [](Keyboard& k) {
    QApplication::clipboard()->clear();
    ShiftDown(k.view(), 2);
  };
  // A copy is also expected to drop the selection, so text on the clipboard alone is not enough.
  const auto copied = [](Keyboard& k) {
    return !QApplication::clipboard()->text().isEmpty() && !k.view()->author()->HasSelection();
  };
  // Multiplying before each addition makes the order count: hashes 1 and 2 give 1 * 131 + 2 = 133,
  // swapped they give 263, so two windows that trade places are noticed.
  const auto geometry_marked = [](Keyboard& k) {
    k.layout = 0;
    for (QMdiSubWindow* w : k.library.frame.mdi_area()->subWindowList())
      k.layout = k.layout * 131 + qHash(w->geometry());
  };
  // Has to walk the windows and combine the hashes just as geometry_marked does, or the two values
  // could differ with nothing moved.
  const auto geometry_changed = [](Keyboard& k) {
    std::uint64_t now = 0;
    for (QMdiSubWindow* w : k.library.frame.mdi_area()->subWindowList())
      now = now * 131 + qHash(w->geometry());
    return now != k.layout;
  };
  // The inner lambda outlives this call inside the step list, so percent is captured by value.
  const auto text_size = [](int percent) {
    return [percent](Keyboard& k) { return k.view()->painter()->text_size() == percent; };
  };
  return {
      {"Ctrl+Shift+C", ID_CONCORDANCE_VIEW, nullptr, {}, in_concordance},
      {"Ctrl+Shift+M", ID_MOVE_TO_WORD, nullptr, {{"Move Concordance To:", Dismiss}}},
      {"Ctrl+Shift+R", ID_TEXT_VIEW_REPOSITION, nullptr, {}, in_text},
      {"Ctrl+Shift+T",
       ID_TEXT_VIEW_NO_REPOSITION,
       [](Keyboard& k) { k.library.Run(ID_CONCORDANCE_VIEW); },
       {},
       in_text},
      // The text size steps from 100: 110, 125, back to 110, then the normal size.
      {"Ctrl++", ID_TEXT_LARGER, nullptr, {}, text_size(110)},
      {"Ctrl+=", ID_TEXT_LARGER, nullptr, {}, text_size(125)},
      {"Ctrl+-", ID_TEXT_SMALLER, nullptr, {}, text_size(110)},
      {"Ctrl+0", ID_TEXT_NORMAL_SIZE, nullptr, {}, text_size(100)},
      {"END",
       0,
       nullptr,
       {},
       [](Keyboard& k) {
         // Asks only that the selection left the start of the work, which also gives the HOME step
         // after it something to undo.
         return k.selected() > k.view()->author()->WorkStart(k.view()->current_work());
       }},
      {"HOME",
       0,
       nullptr,
       {},
       [](Keyboard& k) {
         return k.selected() == k.view()->author()->WorkStart(k.view()->current_work());
       }},
      {"F2",
       ID_FIND,
       [](Keyboard& k) { k.view()->ShowWork(0, -1); },
       {{"Search for Character String",
         [](QWidget* d) {
           // The command opens two windows in turn, this dialog and then a message box, and the
           // script answers them in that order. The hits found here are what the F3 steps move
           // through.
           d->findChild<QAbstractButton*>("radio234")->click();  // Any
           d->findChild<QLineEdit*>("edit111")->setText("axai");
           Ok(d);
         }},
        {"Kelidon 2002", Ok}},
       [](Keyboard& k) { return k.view()->author()->ResultCount(k.view()->current_work()) > 3; }},
      {"F3",
       ID_FIND_NEXT,
       [](Keyboard& k) { k.mark = k.selected(); },
       {},
       [](Keyboard& k) { return k.selected() > k.mark; }},
      {"Shift+F3",
       ID_FIND_PREVIOUS,
       [](Keyboard& k) { k.mark = k.selected(); },
       {},
       [](Keyboard& k) { return k.selected() < k.mark; }},
      {"F4",
       ID_JUMP,
       nullptr,
       {},
       [](Keyboard& k) { return k.view()->jump_dialog()->isVisible(); },
       [](Keyboard& k) {
         // Book 2, line 3, typed into the dialog and selected with Return.
         k.mark = k.selected();
         // The focus widget is fetched anew for each key, because Tab moves on to another field
         // and the "3" has to land there.
         QTest::keyClicks(QApplication::focusWidget(), "2");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClicks(QApplication::focusWidget(), "3");
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         // The status line shows that the jump took place; otherwise Shift+F4 would find the
         // selection on mark without having gone back.
         EXPECT_NE(Status(k.view()).find("book 2 line 3"), std::string::npos) << Status(k.view());
       }},
      {"Shift + F4", ID_GO_BACK, nullptr, {}, [](Keyboard& k) { return k.selected() == k.mark; }},
      {"Ctrl+c", ID_COPY, select_two, {}, copied},
      {"Ctrl+Ins", ID_COPY, select_two, {}, copied},
      {"Ctrl + F4",
       ID_DIFFERENT_WORK,
       nullptr,
       {{"Select Work", [](QWidget* d) { ChooseWork(d, 1); }}},
       [](Keyboard& k) { return k.view()->current_work() == 1; }},
      {"Ctrl+Alt+O", ID_BROWSE_CTRL_ALT_O},
      {"Alt+Shift+O", ID_BROWSE_ALT_SHIFT_O, nullptr, {{"Go to Offset", Dismiss}}},
      {"Ctrl+P", ID_FILE_PRINT, nullptr, {{"", Dismiss}}},
      {"F9",
       ID_SEARCH_SPEC,
       nullptr,
       {},
       [](Keyboard&) { return ToolShown("searchSpecDialog"); },
       [](Keyboard&) { HideWithKey("searchSpecDialog", Qt::Key_F9); }},
      {"F11",
       ID_SEARCH_RESULTS,
       nullptr,
       {},
       [](Keyboard&) { return ToolShown("searchResultsDialog"); },
       [](Keyboard&) { HideWithKey("searchResultsDialog", Qt::Key_F11); }},
      {"Ctrl+F9",
       ID_CANON_LISTS,
       nullptr,
       {},
       [](Keyboard&) { return ToolShown("canonListsSheet"); },
       [](Keyboard&) { HideWithKey("canonListsSheet", Qt::Key_Escape); }},
      {"F12",
       ID_GREEK_WORD_INDEX,
       nullptr,
       {},
       [](Keyboard&) { return ToolShown("greekWordIndex"); },
       [](Keyboard&) { HideWithKey("greekWordIndex", Qt::Key_Escape); }},
      {"Shft+F12",
       ID_LATIN_WORD_INDEX,
       nullptr,
       {},
       [](Keyboard&) { return ToolShown("latinWordIndex"); },
       [](Keyboard&) { HideWithKey("latinWordIndex", Qt::Key_Escape); }},
      {"Alt+F12",
       ID_TLG_WORD_INDEX_OLD,
       nullptr,
       {},
       [](Keyboard&) { return ToolShown("tlgWordIndexOld"); },
       [](Keyboard&) { HideWithKey("tlgWordIndexOld", Qt::Key_F12); }},
      {"F8", ID_FILE_OPEN, nullptr, {}, AuthorListShown, CloseAuthorList},
      {"Ctrl+O", ID_FILE_OPEN, nullptr, {}, AuthorListShown, CloseAuthorList},
      {"Ctrl+B", ID_OPEN_BROWSE_WINDOW, nullptr, {}, AuthorListShown, CloseAuthorList},
      {"Ctrl+F5", ID_WINDOW_CASCADE, geometry_marked, {}, geometry_changed},
      {"F5", ID_TILE_VERTICALLY, geometry_marked, {}, geometry_changed},
      {"Shift+F5", ID_WINDOW_TILE_HORZ, geometry_marked, {}, geometry_changed},
      {"Alt+F5",
       ID_WINDOW_ARRANGE,
       [geometry_marked](Keyboard& k) {
         // Plato's window minimized, its icon dragged away from the bottom edge.
         QMdiSubWindow* plato = k.library.frame.mdi_area()->subWindowList().front();
         // Minimized before it is moved, so that the move applies to the icon and not to the full
         // window.
         plato->showMinimized();
         plato->move(100, 100);
         // Homer's window becomes the active one again, so the key is pressed in an open text and
         // not on the icon.
         k.library.frame.mdi_area()->setActiveSubWindow(
             k.library.frame.mdi_area()->subWindowList().back());
         // Marked last, because the minimizing and moving above change the geometry too and would
         // pass for the work of the command.
         geometry_marked(k);
       },
       {},
       geometry_changed},
      {"F6",
       ID_NEXT_WINDOW,
       [](Keyboard& k) {
         // Brings Plato's window back from the icon that the Alt+F5 step left.
         for (QMdiSubWindow* w : k.library.frame.mdi_area()->subWindowList()) w->showNormal();
         // With Homer active and two windows open, the next window can only be Plato's, TLG0059.
         k.library.frame.mdi_area()->setActiveSubWindow(
             k.library.frame.mdi_area()->subWindowList().back());
       },
       {},
       [](Keyboard& k) { return k.view()->author()->FileStem() == "TLG0059"; }},
      {"F7", ID_FILE_CLOSE, nullptr, {}, [](Keyboard& k) { return k.windows() == 1; }},
      {"Shift+F7",
       ID_CLOSE_ALL,
       [](Keyboard& k) { k.OpenTwo(); },
       {},
       [](Keyboard& k) { return k.windows() == 0; }},
      // Commands whose windows come later, and the editing commands a text window has no
      // use for: their keys do nothing.
      Inactive("Ctrl+N"),
      Inactive("Ctrl+S"),
      Inactive("Ctrl+V"),
      Inactive("Shift+Ins"),
      Inactive("Ctrl+X"),
      Inactive("Shift+Del"),
      Inactive("Ctrl+Z"),
      Inactive("Alt+Backspace"),
      Inactive("Shift+F6"),
  };
}

TEST(BrowseKeys, EveryKeyOfTheTextWindowRunsItsCommandFromTheFocusedView) {
  Keyboard k;
  k.OpenTwo();
  // Starts with every key on show; each step strikes out its own, and what remains at the end has
  // no step.
  std::set<QKeySequence> untried = KeysOfTheBrowseWindow();
  for (const KeyStep& step : Steps()) {
    SCOPED_TRACE(step.keys);
    // Printed before the key is pressed, so with the variable set the last line names the key when
    // a window is left waiting for an answer.
    if (std::getenv("KELIDON_TRACE_MODALS")) std::fprintf(stderr, "key: %s\n", step.keys);
    // Goes through KeyOf like the menu texts, so "Ctrl+c" strikes out Ctrl+C. Erasing a key that
    // is not in the set does nothing.
    untried.erase(KeyOf(step.keys));
    // Shift+F7 has closed every window by the time the inactive keys come. Without a focused text,
    // a key that runs nothing would prove nothing.
    if (step.command < 0 && k.windows() == 0) k.OpenTwo();
    if (step.before) step.before(k);
    // Cleared after before, which may run commands of its own, as the Ctrl+Shift+T step does to
    // enter the concordance.
    k.ran.clear();
    {
      // Has to exist before the key is pressed, since a modal window keeps Press from returning
      // until it is answered. The block ends the script before the checks that follow.
      ModalScript script(step.modals);
      ASSERT_TRUE(Press(KeyOf(step.keys))) << "no widget has the keyboard focus";
      EXPECT_EQ(script.seen.size(), step.modals.size());
    }
    // Lets posted events, such as focus changes and layout, arrive before the results are looked
    // at.
    QApplication::processEvents();
    if (step.command < 0) {
      // The message is evaluated only on failure, so front() is not called on an empty list.
      EXPECT_TRUE(k.ran.empty()) << "ran " << k.ran.front();
      continue;
    }
    if (step.command > 0) {
      // Compares the whole list, so a key that runs its command twice, or another one besides,
      // fails as well. Command 0 skips this and leaves the proof to done.
      EXPECT_EQ(k.ran, std::vector<int>{step.command});
    }
    if (step.done) {
      EXPECT_TRUE(step.done(k));
    }
    if (step.after) {
      step.after(k);
      // Closing a window can hand back the focus through posted events, which must arrive before
      // the focus is checked below.
      QApplication::processEvents();
    }
    // The keyboard goes back to the text once whatever the command opened has closed.
    if (k.windows() > 0 && (!k.view()->jump_dialog() || !k.view()->jump_dialog()->isVisible())) {
      // The next step presses its key on the focused widget, so a focus left elsewhere would show
      // up there as a misleading failure.
      EXPECT_EQ(QApplication::focusWidget(), k.view())
          << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                          : "no focus");
    }
  }
  // A key added to a menu or to the accelerator table without a step in Steps() fails here by
  // name.
  for (const QKeySequence& key : untried)
    ADD_FAILURE() << "not tried: " << key.toString().toStdString();
}

}  // namespace
}  // namespace kelidon::browse::gui
