#pragma once
// What an author needs from the application: the recent-texts list, the status bar,
// the wait cursor, strings by id and the display converters. The Controller's shared
// services implement it; tests and the command-line program pass a plain one or none.

#include <string>
#include <string_view>

namespace kelidon::betacode {
class FontTable;
}

namespace kelidon::text {

class TextServices {
 public:
  virtual ~TextServices() = default;
  virtual void AddRecentText(std::string_view reference) = 0;
  virtual void SetStatusText(std::string_view text) = 0;
  // The status bar's text, saved while the concordance view shows its own ("" when the
  // services keep none).
  virtual std::string StatusText() const { return {}; }
  virtual void SetWaitCursor(bool on) = 0;
  // The string-table text of the id ("" when unknown).
  virtual std::string StringById(int id) const = 0;
  // The display converters, null when there are none (texts then stay Beta Code).
  virtual betacode::FontTable* Fonts() = 0;
};

}  // namespace kelidon::text
