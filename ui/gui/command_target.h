#pragma once
// A document window's side of command routing: the main window offers every command to the
// active document window first, then handles the application's own.

namespace kelidon::ui::gui {

struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when the window handles the command (and has done it).
  virtual bool HandleCommand(int command) = 0;
  // The command's state when the window handles it, false when it does not.
  virtual bool QueryCommand(int command, CommandState* state) = 0;
  // Draws the window anew after an application command changed how every window shows
  // text (Format > Standard or Beta Code, Choose Fonts): the conversion type is read from
  // the profile and the rows are measured again with the font table's fonts.
  virtual void RepaintDocument() = 0;
};

}  // namespace kelidon::ui::gui
