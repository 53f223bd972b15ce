#pragma once
// Puts copied text on the system clipboard. The desktop program's clipboard implements
// the sink; the engine offers it the rich text (RTF, registered as "Rich Text Format")
// and, beside it, the same lines as plain text, so that a paste works in any program.

#include <string>
#include <string_view>

namespace kelidon::exporting {

inline constexpr std::string_view kRichTextFormat = "Rich Text Format";

class ClipboardSink {
 public:
  virtual ~ClipboardSink() = default;
  // Replaces the clipboard's contents: `rich_text` in the rich text format (none when
  // empty) and `plain_text` as text. False when the clipboard could not be set.
  virtual bool Put(std::string_view rich_text, std::string_view plain_text) = 0;
};

class ClipboardWriter {
 public:
  explicit ClipboardWriter(ClipboardSink* sink) : sink_(sink) {}

  // One text, as rich text when `rich` is set, else as plain text: 0, or -1 on failure.
  int put(std::string_view text, bool rich);
  // Rich text with its plain-text form beside it: 0, or -1.
  int put(std::string_view rich_text, std::string_view plain_text);

 private:
  ClipboardSink* sink_;
};

}  // namespace kelidon::exporting
