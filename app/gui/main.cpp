// kelidon: the desktop program.

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include <cstdio>
#include <memory>
#include <string>

#include "app/controller.h"
#include "app/gui/qt_desktop.h"
#include "config/profile_file.h"
#include "ui/string_table.h"

int main(int argc, char** argv) {
  using namespace kelidon;
  QApplication application(argc, argv);
  QApplication::setApplicationName("Kelidon");
  QApplication::setApplicationVersion(KELIDON_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription("Reader and search tool for the TLG and PHI text corpora.");
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption settings_dir("settings-dir", "Where KELIDON.INI and the user files live.",
                                  "DIR");
  parser.addOption(settings_dir);
  parser.addPositionalArgument("document", "A document to open.", "[document]");
  parser.process(application);

  std::string error;
  const auto dir =
      config::OpenSettingsDirectory(parser.value(settings_dir).toStdString(), &error);
  if (!dir) {
    QMessageBox::critical(nullptr, "Kelidon", QString::fromStdString(error));
    return 1;
  }

  QMainWindow main_window;
  main_window.setWindowTitle("Kelidon");
  main_window.setCentralWidget(new QMdiArea(&main_window));
  QMenu* file_menu = main_window.menuBar()->addMenu("&File");
  file_menu->addAction("E&xit", &main_window, &QMainWindow::close);
  main_window.statusBar()->showMessage(QString::fromUtf8(ui::LoadString(ui::kIdReady).data()));
  main_window.resize(1000, 700);

  app::gui::QtDesktop desktop(&main_window);
  auto controller = std::make_unique<app::Controller>(&desktop, config::ProfileFiles(*dir));
  controller->HandleMessage(app::CM_INIT, 0);
  controller->HandleMessage(app::CM_INIT_DONE, 0);
  controller->HandleMessage(app::CM_START, 0);
  if (!main_window.isVisible()) main_window.show();

  const int code = QApplication::exec();
  controller->HandleMessage(app::CM_EXIT, 0);
  controller.reset();
  return code;
}
