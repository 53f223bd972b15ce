// Renders Kelidon's main window to a PNG: a look at the program without a display. With a
// text reference, a browse window shows that text with three lines selected; without
// one, the author selection dialog is open on the corpus the settings choose.
//   kelidon-screenshot SETTINGS_DIR OUT.png [REFERENCE]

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
    std::fprintf(stderr, "usage: kelidon-screenshot SETTINGS_DIR OUT.png [REFERENCE]\n");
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
  if (argc == 4) {
    controller.OpenTextByName(argv[3]);
    Settle(300);
    if (auto* view = qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget())) {
      const auto key = [view](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(view, &event);
      };
      key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
      for (int i = 0; i < 3; ++i) key(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
      key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    }
  } else {
    controller.HandleMessage(app::CM_OPEN, app::kOpenByAuthorDialog);
  }
  Settle(300);

  QPixmap shot = frame.grab();
  auto* dialog = dynamic_cast<QDialog*>(controller.tool(app::Tool::kAuthorSelection));
  if (dialog && dialog->isVisible()) {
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
