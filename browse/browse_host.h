#pragma once
// What a browse window takes from the application: the user's settings and the display
// fonts, the services its author and its exports report to, message boxes by string id,
// the wait cursor, and the position one text window hands to the next it opens. The
// Controller implements it.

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
namespace kelidon::text {
class TextServices;
}
namespace kelidon::exporting {
class ExportServices;
}

namespace kelidon::browse {

class BrowseHost {
 public:
  virtual ~BrowseHost() = default;

  virtual config::UserProfile* profile() = 0;
  // Null when there are no display fonts: texts then stay Beta Code.
  virtual betacode::FontTable* font_table() const = 0;
  virtual text::TextServices* text_services() = 0;
  virtual exporting::ExportServices* export_services() = 0;

  virtual void SetWaitCursor(bool on) = 0;
  // A box whose text is the strings of the ids joined by two blanks, with the caption
  // string; returns the button pressed.
  virtual int ShowMessage(unsigned type, int caption_id, int text_id1, int text_id2 = 0,
                          int text_id3 = 0, bool owned = true) = 0;
  // The string of text_id, two blanks, the number.
  virtual int ShowMessageNumber(unsigned type, int caption_id, int text_id,
                                std::int64_t number) = 0;
  // A box with a text of its own (a reader's account of a damaged file).
  virtual int ShowMessageText(unsigned type, int caption_id, std::string_view text) = 0;

  virtual void DepositPendingPosition(std::unique_ptr<text::PendingPosition> position) = 0;
  virtual std::unique_ptr<text::PendingPosition> TakePendingPosition() = 0;
};

}  // namespace kelidon::browse
