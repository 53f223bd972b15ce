/*
 * Passes text to the sink as rich, plain or both, and answers -1 when no sink is set or Put()
 * fails.
 */
#include "export/clipboard_writer.h"

namespace kelidon::exporting {

int ClipboardWriter::put(std::string_view text, bool rich) {
  if (!sink_) return -1;
  return (rich ? sink_->Put(text, {}) : sink_->Put({}, text)) ? 0 : -1;
}

int ClipboardWriter::put(std::string_view rich_text, std::string_view plain_text) {
  if (!sink_) return -1;
  return sink_->Put(rich_text, plain_text) ? 0 : -1;
}

}  // namespace kelidon::exporting
