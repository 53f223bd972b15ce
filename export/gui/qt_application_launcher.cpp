#include "export/gui/qt_application_launcher.h"

#include <QProcess>
#include <QStringList>

namespace kelidon::exporting::gui {

bool QtApplicationLauncher::RaiseRunning(std::string_view /*window_class*/) {
  return false;
}

bool QtApplicationLauncher::Start(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  // The program and each argument are passed as they are: no shell sees them.
  return QProcess::startDetached(QString::fromStdString(program), args);
}

}  // namespace kelidon::exporting::gui
