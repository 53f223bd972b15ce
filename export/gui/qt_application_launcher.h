#pragma once
// The word processor bridge's launcher on a desktop where another program's window cannot
// be found by its class: nothing is raised directly, and the configured program is started
// detached (a running LibreOffice, started again, comes to the front instead).

#include "export/application_launcher.h"

namespace kelidon::exporting::gui {

class QtApplicationLauncher : public ApplicationLauncher {
 public:
  bool RaiseRunning(std::string_view window_class) override;
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
};

}  // namespace kelidon::exporting::gui
