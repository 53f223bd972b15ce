#pragma once
// What the tool windows (the word indexes, the canon lists, the search windows) take from
// the application: the user's settings, the author table of the chosen corpus, the display
// fonts, message boxes by string id, the wait cursor and the status bar, the opening of a
// text window by reference with the position it is to show, the Controller's messages,
// and the way back to the main window. The Controller implements it.

#include <cstdint>
#include <memory>
#include <string_view>

#include "text/pending_position.h"

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::betacode {
class FontTable;
}
namespace kelidon::corpus {
class AuthorTable;
}

namespace kelidon::text {

class TextServices;

// The Controller's answer to a message it does not act on.
inline constexpr int kMessageNotHandled = 6;

class ToolHost {
 public:
  virtual ~ToolHost() = default;

  // Null before a user is identified.
  virtual config::UserProfile* profile() = 0;
  // Null when there are no display fonts: texts then stay Beta Code.
  virtual betacode::FontTable* font_table() const = 0;
  virtual TextServices* text_services() = 0;
  // The author table of the chosen corpus after a fresh check, with its status in
  // *status (0 usable, 4 a table of another corpus, else unusable); null when none.
  virtual corpus::AuthorTable* CheckedAuthorTable(int* status) = 0;
  // The author table as the Controller's last check left it (the TLG's after a canon
  // hand-over, whichever corpus is chosen); null when there is none.
  virtual corpus::AuthorTable* CurrentAuthorTable() = 0;

  virtual void SetWaitCursor(bool on) = 0;
  // A box whose text is the strings of the ids joined by two blanks, with the caption
  // string; returns the button pressed.
  virtual int ShowMessage(unsigned type, int caption_id, int text_id1, int text_id2 = 0,
                          int text_id3 = 0, bool owned = true) = 0;
  virtual void SetStatusText(std::string_view text) = 0;
  virtual void PrependStatusText(std::string_view text) = 0;
  // The default beep.
  virtual void Beep() = 0;
  // Opens a text reference ("[TLG0012-001.5120]") in a new text window; a position
  // deposited just before tells that window which hit or occurrence to show.
  virtual bool OpenTextByName(std::string_view name) = 0;
  virtual void DepositPendingPosition(std::unique_ptr<PendingPosition> position) = 0;
  // A Controller message (CM_RETRY_CORPUS, CM_FULL_WINDOW, CM_SEARCH_FROM_CANON...).
  virtual int HandleMessage(int message, std::intptr_t argument, std::intptr_t extra = 0) = 0;
  // Gives the keyboard focus back to the main window: 0, or why it could not.
  virtual int FocusMainWindow() = 0;
};

}  // namespace kelidon::text
