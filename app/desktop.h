#pragma once
// What the engine asks of the window system: message boxes, the main window, the status
// bar and the cursor. The desktop program implements it with Qt; the command-line
// program and the tests with plain code.

#include <string>
#include <string_view>

#include "export/clipboard_writer.h"
#include "ui/message_box.h"

namespace kelidon::app {

// The message box names, as the engine's services have always spelt them (app::kBoxOk).
using ui::MessageBoxButton;
using ui::MessageBoxType;
using enum ui::MessageBoxType;
using enum ui::MessageBoxButton;

enum MainWindowShow : int { kShowMaximized = 0, kShowNormal = 1, kShowHidden = 2 };

// The window system is also where the clipboard lives (exporting::ClipboardSink::Put).
class Desktop : public exporting::ClipboardSink {
 public:
  virtual ~Desktop() = default;

  // Shows a modal box, owned by the main window when `owned` and one exists; returns
  // the button pressed.
  virtual int MessageBox(std::string_view text, std::string_view caption, unsigned type,
                         bool owned) = 0;
  virtual void SetWaitCursor(bool on) = 0;
  virtual void Beep() = 0;

  virtual bool HasMainWindow() const = 0;
  virtual void SetMainTitle(std::string_view title) = 0;
  virtual void ShowMainWindow(MainWindowShow mode) = 0;
  virtual void FocusMainWindow() = 0;
  virtual void CloseMainWindow() = 0;

  // The save dialog for an export file (RTF or plain text), opened in `folder` (the
  // profile's output folder; the program's current directory when empty); "" when
  // cancelled.
  virtual std::string ChooseSaveFile(bool rich, std::string_view folder) = 0;

  // Pane 0 of the status bar, repainted at once when set.
  virtual std::string StatusText() const = 0;
  virtual void SetStatusText(std::string_view text) = 0;
};

}  // namespace kelidon::app
