#pragma once
// The word processor bridge: brings the user's word processor to the front, starting it
// from its configured command when it is not running, so that a passage just copied can
// be pasted there. Kind and command are the user's "WordProcessor" and
// "WordProcessorPath" settings, read afresh on every activation.
//
// Where the platform cannot find a window by its class (RaiseRunning answers false), the
// command is started each time; a program such as LibreOffice then hands the request to
// its running instance, which comes to the front.

#include <string_view>

#include "export/application_launcher.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::exporting {

class Cwordproc {
 public:
  // Both must outlive the bridge.
  Cwordproc(const config::UserProfile& settings, ApplicationLauncher& launcher);

  // The main window class of a kind: 1 "OpusApp" (Word for Windows), 2 "WordPerfect",
  // 3 "AmiProWndA"; "" for any other kind.
  static std::string_view WindowClass(int kind);

  // The settings' kind: 0 none, 1 to 3 as above. The command is offered unless it is 0.
  int Kind() const;
  bool Enabled() const { return Kind() != 0; }

  // 1 when the word processor is at the front, 0 otherwise: kind 0 (nothing is looked
  // for), an empty command, or a program that could not be started.
  int activate();

 private:
  const config::UserProfile& settings_;
  ApplicationLauncher& launcher_;
};

}  // namespace kelidon::exporting
