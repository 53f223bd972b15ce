#pragma once
// The sample library as the window tests open it: Kelidon assembled as main() does, its
// settings pointing at the sample corpora, and the real key and mouse events a user sends.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/controller.h"
#include "app/gui/author_selection_dialog.h"
#include "app/gui/desktop_windows.h"
#include "app/gui/main_frame.h"
#include "app/gui/qt_desktop.h"
#include "betacode/default_font_files.h"
#include "browse/gui/browse_frame.h"
#include "browse/gui/browse_painter.h"
#include "browse/gui/browse_view.h"
#include "config/profile_file.h"
#include "support/gui/modal_script.h"
#include "support/temp_dir.h"
#include "ui/commands.h"

namespace kelidon::testing::gui {

using browse::gui::BrowsePainter;
using browse::gui::Cbrowse_frame;
using browse::gui::Cbrowse_view;

inline const std::filesystem::path kSample = KELIDON_SAMPLE_DIR;

inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

inline void Key(QWidget* view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(view, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(view, &release);
}

// A key as the keyboard sends it to the widget that has the focus: the window system's
// shortcut map sees it first (accelerators), then the focused widget. False when no widget
// has the focus, so that the key would go nowhere.
inline bool Press(const QKeySequence& keys) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || keys.isEmpty()) return false;
  const QKeyCombination key = keys[0];
  QTest::keyClick(focus, key.key(), key.keyboardModifiers());
  return true;
}

// Shift held over `downs` Down keys: the selection grows line by line.
inline void ShiftDown(QWidget* view, int downs) {
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(view, &shift);
  for (int i = 0; i < downs; ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(view, &down);
  }
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(view, &up);
}

// Kelidon as main() assembles it, its settings pointing at the sample library.
struct Library {
  struct ApplicationFirst {
    ApplicationFirst() { App(); }
  } application_first;
  TempDir dir;
  app::gui::MainFrame frame;
  app::gui::QtDesktop desktop{&frame};
  app::gui::DesktopWindows windows{&frame};
  std::unique_ptr<app::Controller> controller;

  // The sample library; `tlg_dir` puts another TLG corpus (a damaged copy) in its place.
  explicit Library(const std::filesystem::path& tlg_dir = kSample / "tlg") {
    std::string error;
    betacode::InstallDefaultFontFiles(betacode::ShippedFontDirectory(), dir.path(), &error);
    const std::string tlg = tlg_dir.string();
    const std::string phi5 = (kSample / "phi5").string();
    const std::string phi6 = (kSample / "phi6").string();
    std::ofstream ini(dir / "KELIDON.INI");
    ini << "[Configuration]\nUserID=sys\nDriveLetter=" << tlg << "\n"
        << "[HardDisk]\nPHI5=" << phi5 << "\nPHI6=" << phi6 << "\nTLGC=" << tlg
        << "\nTLGINX=" << tlg << "\n"
        << "[CompactDisk]\nPHI5=" << phi5 << "\nPHI6=" << phi6 << "\nTLGC=" << tlg
        << "\nTLGINX=" << tlg << "\n"
        << "[Default]\nOutputFilesPath=" << dir.path().string() << "/\nWordProcessor=None\n"
        << "[Settings]\nFavoriteCD=TLG\n";
    ini.close();
    windows.set_splash_ms(0);
    controller =
        std::make_unique<app::Controller>(&desktop, config::ProfileFiles(dir.path()), &windows);
    frame.SetController(controller.get());
    frame.resize(1000, 800);
    controller->HandleMessage(app::CM_START, 0);
  }
  ~Library() {
    frame.mdi_area()->closeAllSubWindows();
    QApplication::processEvents();
    controller.reset();
  }

  // The view of the window the reference opens, once it shows a work; null otherwise.
  Cbrowse_view* Open(const std::string& reference) {
    const int before = static_cast<int>(frame.mdi_area()->subWindowList().size());
    if (!controller->OpenTextByName(reference)) return nullptr;
    return NewWindow(before);
  }
  // As a user opens an author: F8, the name typed into the author list, Return.
  Cbrowse_view* OpenThroughTheAuthorList(const QString& typed) {
    const int before = static_cast<int>(frame.mdi_area()->subWindowList().size());
    Run(ui::ID_FILE_OPEN);
    auto* dialog = dynamic_cast<app::gui::AuthorSelectionDialog*>(
        controller->tool(app::Tool::kAuthorSelection));
    // The list is filled once the dialog is up.
    if (!dialog || !WaitFor([&] { return dialog->list()->count() > 0; })) return nullptr;
    QWidget* edit = QApplication::focusWidget();
    if (!edit || edit->window() != dialog) return nullptr;
    for (const QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(edit, &press);
    }
    Key(edit, Qt::Key_Return);
    return NewWindow(before);
  }
  // The view of the window opened after `before` windows, once it shows a work.
  Cbrowse_view* NewWindow(int before) {
    Cbrowse_view* view = nullptr;
    WaitFor([&] {
      const auto windows_now = frame.mdi_area()->subWindowList();
      if (static_cast<int>(windows_now.size()) <= before) return false;
      auto* browse = qobject_cast<Cbrowse_frame*>(windows_now.back());
      view = browse ? browse->view() : nullptr;
      return view && view->ready() && view->current_work() >= 0;
    });
    return view && view->current_work() >= 0 ? view : nullptr;
  }
  void Run(int command) { frame.RunCommand(command); }
  // Kelidon closed and started again on the same settings directory, its main window kept.
  void Restart() {
    frame.mdi_area()->closeAllSubWindows();
    QApplication::processEvents();
    frame.SetController(nullptr);
    controller =
        std::make_unique<app::Controller>(&desktop, config::ProfileFiles(dir.path()), &windows);
    frame.SetController(controller.get());
    controller->HandleMessage(app::CM_START, 0);
  }
};

// Opens a menu of the menu bar with a click on its title; null when it has none such.
inline QMenu* OpenMenu(app::gui::MainFrame& frame, const QString& title) {
  QMenuBar* bar = frame.menuBar();
  for (QAction* action : bar->actions()) {
    if (action->text() != title || !action->menu()) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    QMenu* menu = action->menu();
    return WaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
  }
  return nullptr;
}

// Clicks the open menu's item whose text starts with `text`; false when there is none.
inline bool ClickItem(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (!action->text().startsWith(text)) continue;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QApplication::processEvents();
    return true;
  }
  return false;
}

// A menu of the menu bar opened and one of its items clicked, as a user chooses it.
inline bool Choose(app::gui::MainFrame& frame, const QString& menu_title, const QString& item) {
  QMenu* menu = OpenMenu(frame, menu_title);
  return menu && ClickItem(menu, item);
}

// File > Export as a user runs it: the path typed into the Export dialog's name field and
// Return. The bytes written.
inline std::string ExportThroughTheDialog(Library& library, const std::filesystem::path& path) {
  ModalScript script({{"Export", [&](QWidget* d) {
                         auto* name = d->findChild<QLineEdit*>("fileNameEdit");
                         if (!name) return;
                         name->setText(QString::fromStdString(path.string()));
                         Key(name, Qt::Key_Return);
                       }}});
  library.Run(ui::ID_EXPORT);
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline std::string Status(Cbrowse_view* view) {
  return view->painter()->status_text();
}

inline void Mouse(QWidget* viewport, QEvent::Type type, int y, Qt::MouseButtons buttons) {
  const QPointF at(120, y);
  QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(viewport, &event);
}

}  // namespace kelidon::testing::gui
