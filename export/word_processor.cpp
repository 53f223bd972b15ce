#include "export/word_processor.h"

#include "config/user_profile.h"
#include "export/command_line.h"

namespace kelidon::exporting {

Cwordproc::Cwordproc(const config::UserProfile& settings, ApplicationLauncher& launcher)
    : settings_(settings), launcher_(launcher) {}

std::string_view Cwordproc::WindowClass(int kind) {
  switch (kind) {
    case config::kWordForWindows:
      return "OpusApp";
    case config::kWordPerfect:
      return "WordPerfect";
    case config::kAmiPro:
      return "AmiProWndA";
    default:
      return {};
  }
}

int Cwordproc::Kind() const {
  return settings_.WordProcessorValue();
}

int Cwordproc::activate() {
  const int kind = Kind();
  if (kind == config::kNoWordProcessor) return 0;
  // A kind outside the table names no window class: there is nothing to look for, but
  // the configured command can still be started.
  const std::string_view window_class = WindowClass(kind);
  if (!window_class.empty() && launcher_.RaiseRunning(window_class)) return 1;
  const CommandLine command = SplitCommandLine(settings_.WordProcessorPath());
  if (command.program.empty()) return 0;
  // A program that started shows its own window; it may not exist yet to be looked for.
  return launcher_.Start(command.program, command.arguments) ? 1 : 0;
}

}  // namespace kelidon::exporting
