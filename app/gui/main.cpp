// kelidon: the desktop program.

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <memory>
#include <string>

#include "app/controller.h"
#include "app/gui/desktop_windows.h"
#include "app/gui/main_frame.h"
#include "app/gui/qt_desktop.h"
#include "betacode/default_font_files.h"
#include "config/profile_file.h"

namespace {

const QCommandLineOption kSettingsDir("settings-dir", "Where KELIDON.INI and the user files live.",
                                      "DIR");

void DescribeOptions(QCommandLineParser& parser) {
  QCoreApplication::setApplicationName("Kelidon");
  QCoreApplication::setApplicationVersion(KELIDON_VERSION);
  parser.setApplicationDescription("Reader and search tool for the TLG and PHI text corpora.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOption(kSettingsDir);
  parser.addPositionalArgument(
      "document", "A text reference such as \"[TLG0012-001]\" or a search file (.SCH) to open.",
      "[REFERENCE | FILE.SCH]");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelidon;
  {
    // --help, --version and a mistyped option are answered on the terminal before the
    // window system is asked for: they need no display.
    QCoreApplication terminal(argc, argv);
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(terminal);
  }
  QApplication application(argc, argv);
  QApplication::setDesktopFileName("kelidon");
  QApplication::setWindowIcon(QIcon(":/kelidon.svg"));
  QCommandLineParser parser;
  DescribeOptions(parser);
  parser.process(application);

  std::string error;
  const auto dir = config::OpenSettingsDirectory(parser.value(kSettingsDir).toStdString(), &error);
  if (!dir) {
    QMessageBox::critical(nullptr, "Kelidon", QString::fromStdString(error));
    return 1;
  }
  // The shipped display fonts go where an installation would have put them.
  betacode::InstallDefaultFontFiles(betacode::ShippedFontDirectory(), *dir, &error);

  app::gui::MainFrame frame;
  app::gui::QtDesktop desktop(&frame);
  app::gui::DesktopWindows windows(&frame);
  // The controller goes before the frame: its tool windows are the frame's children.
  auto controller = std::make_unique<app::Controller>(&desktop, config::ProfileFiles(*dir), &windows);
  frame.SetController(controller.get());
  controller->HandleMessage(app::CM_INIT, 0);
  controller->HandleMessage(app::CM_INIT_DONE, 0);
  // The user is identified first: a document named on the command line reads its files
  // with the user's settings.
  controller->HandleMessage(app::CM_START, 0);
  const QStringList documents = parser.positionalArguments();
  if (!documents.isEmpty() && frame.isVisible())
    frame.OpenStartDocument(documents.front().toStdString());
  frame.UpdateCommandStates();

  int code = 0;
  if (frame.isVisible()) code = QApplication::exec();
  controller->HandleMessage(app::CM_EXIT, 0);
  controller.reset();
  return code;
}
