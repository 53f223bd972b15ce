#pragma once
// What the word processor bridge asks of the platform: to bring a running application to
// the front, and to start a program. The desktop program implements it with Qt, tests
// with a recording launcher.

#include <string>
#include <string_view>
#include <vector>

namespace kelidon::exporting {

class ApplicationLauncher {
 public:
  virtual ~ApplicationLauncher() = default;
  // Shows the running application whose main window has this class and brings it to the
  // top. False when none is running, or when the platform cannot find windows by class.
  virtual bool RaiseRunning(std::string_view window_class) = 0;
  // Starts the program with these arguments, detached from this process and without a
  // shell. False when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace kelidon::exporting
