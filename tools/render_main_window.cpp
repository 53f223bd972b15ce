// Renders Kelidon's main window to a PNG: a look at the program without a display. With a
// text reference, a browse window shows that text with three lines selected; with a .SCH
// file, a search window shows its results page; with --spec, the Prepare Search dialog
// has Homer, Plato and Thucydides typed into its author list; with --word-index, the Greek
// Word Index shows the works of θεὰ; with --canon, the TLG Canon Lists sheet lists the
// lists of its first group; with nothing, the author selection dialog is open on
// the corpus the settings choose.
//   kelidon-screenshot SETTINGS_DIR OUT.png
//                      [REFERENCE | FILE.SCH | --spec | --word-index | --canon]

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QThread>

#include <cstdio>
#include <string>

#include "app/controller.h"
#include "app/gui/desktop_windows.h"
#include "app/gui/main_frame.h"
#include "app/gui/qt_desktop.h"
#include "betacode/default_font_files.h"

namespace {

void SendKey(QWidget* widget, QEvent::Type type, int code, Qt::KeyboardModifiers modifiers,
             const QString& text = {}) {
  QKeyEvent event(type, code, modifiers, text);
  QApplication::sendEvent(widget, &event);
}

void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelidon;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: kelidon-screenshot SETTINGS_DIR OUT.png [REFERENCE | FILE.SCH | "
                 "--spec | --word-index | --canon]\n");
    return 2;
  }
  QApplication application(argc, argv);
  std::string error;
  betacode::InstallDefaultFontFiles(betacode::ShippedFontDirectory(), argv[1], &error);

  app::gui::MainFrame frame;
  app::gui::QtDesktop desktop(&frame);
  app::gui::DesktopWindows windows(&frame);
  windows.set_splash_ms(0);
  app::Controller controller(&desktop, config::ProfileFiles(argv[1]), &windows);
  frame.SetController(&controller);
  frame.resize(1100, 720);
  controller.HandleMessage(app::CM_START, 0);
  frame.showNormal();
  frame.resize(1100, 720);
  const std::string mode = argc == 4 ? argv[3] : "";
  if (mode == "--spec") {
    controller.HandleMessage(app::CM_SEARCH_SPEC, 0);
    Settle(300);
    // Each name typed into the field and added with Return, as a user does.
    if (QWidget* field = QApplication::focusWidget()) {
      for (const char* name : {"Homer", "Plato", "Thucydides"}) {
        for (const QChar c : QString(name))
          SendKey(field, QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        SendKey(field, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        Settle(50);
      }
    }
  } else if (mode == "--canon") {
    controller.HandleMessage(app::CM_CANON_LISTS, 0);
  } else if (mode == "--word-index") {
    controller.HandleMessage(app::CM_GREEK_INDEX, 0);
    Settle(300);
    if (QWidget* list = QApplication::focusWidget()) {
      for (const QChar c : QString("QEA"))
        SendKey(list, QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'A'), Qt::NoModifier,
                QString(c));
      Settle(1000);  // the lookup waits for the typing to pause
      SendKey(list, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      SendKey(list, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      Settle(100);
      if (QWidget* works = QApplication::focusWidget())
        SendKey(works, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    }
  } else if (!mode.empty()) {
    controller.OpenTextByName(mode);
    Settle(300);
    if (auto* view = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget())) {
      SendKey(view, QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      SendKey(view, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
      for (int i = 0; i < 3; ++i) SendKey(view, QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
      SendKey(view, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    }
  } else {
    controller.HandleMessage(app::CM_OPEN, app::kOpenByAuthorDialog);
  }
  Settle(300);

  // Dialogs are windows of their own: each open one is drawn over the frame's centre.
  QPixmap shot = frame.grab();
  for (QDialog* dialog : frame.findChildren<QDialog*>()) {
    if (!dialog->isVisible() || !dialog->isWindow()) continue;
    QPainter painter(&shot);
    const QPixmap inner = dialog->grab();
    const QPoint at((shot.width() - inner.width()) / 2, (shot.height() - inner.height()) / 2);
    painter.fillRect(QRect(at - QPoint(1, 1), inner.size() + QSize(2, 2)), Qt::darkGray);
    painter.drawPixmap(at, inner);
  }
  if (!shot.save(argv[2])) {
    std::fprintf(stderr, "kelidon-screenshot: cannot write %s\n", argv[2]);
    return 3;
  }
  controller.HandleMessage(app::CM_EXIT, 0);
  return 0;
}
