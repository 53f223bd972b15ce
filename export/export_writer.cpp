/*
 * Gathers the lines of one copy or export into a single document. The constructor opens the target
 * and writes the prolog, each line passes through Write, and finish adds the epilog and delivers
 * the result; outside that span, writing a line or finishing does nothing. Emit chooses between
 * the file and the collected text, while the plain text beside clipboard RTF is appended directly
 * by Write. Conversions change the output mode of the services' font table, so the mode is read at
 * the start and put back at the end.
 */
#include "export/export_writer.h"

#include <algorithm>

#include "betacode/font_table.h"

namespace kelidon::exporting {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kBareRtfProlog = "{\\rtf1\\ansi ";

// Groups left open by RTF text: {\rtf1{\fonttbl{\f1 ...;} leaves 2 (an escaped brace \{
// is text).
int OpenGroups(std::string_view rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++depth;
    } else if (rtf[i] == '}') {
      --depth;
    }
  }
  return depth;
}

}  // namespace

ExportWriter::ExportWriter(ExportServices& services, bool rich, int target, int default_language,
                           bool raw)
    : services_(services),
      target_(target),
      rich_(rich),
      raw_(raw),
      default_language_(default_language) {
  betacode::FontTable* fonts = services_.Fonts();
  if (target_ == kFile) {
    const std::string path = services_.ChooseExportFile(rich_);
    if (path.empty()) return;  // cancelled: nothing is exported
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
      services_.ReportFileError(path);
      return;
    }
  }
  if (fonts) saved_output_mode_ = fonts->OutputMode();
  if (rich_ && raw_) {
    // The converter's prolog leaves its font table open for the first font switch of a
    // converted line to close; raw lines are groups of their own beside it.
    std::string prolog = Convert("", false, kRtfProlog);
    if (prolog.empty()) prolog = kBareRtfProlog;
    // Leaves one group open for finish to close with its single brace: a prolog that leaves 2 open
    // gets one "}", the bare prolog gets none. The max matters because a negative count would
    // become a huge size.
    prolog.append(static_cast<std::size_t>(std::max(OpenGroups(prolog) - 1, 0)), '}');
    Emit(prolog);
  } else if (rich_) {
    Emit(Convert("", false, kRtfProlog));
  }
  // Set last, so that it stays false after a cancelled dialog or a failed open.
  started_ = true;
}

ExportWriter::~ExportWriter() {
  // A writer dropped without finish still delivers what it has, so the services must outlive it.
  if (started_ && !finished_) finish();
}

std::string ExportWriter::Convert(std::string_view text, bool latin, int mode) {
  betacode::FontTable* fonts = services_.Fonts();
  if (!fonts) return std::string(text);
  // The mode is set on every call, since prolog, lines and epilog each use another one.
  fonts->SetOutputMode(mode);
  std::string out;
  if (latin) {
    fonts->ConvertLatin(&out, text, false);
  } else {
    fonts->ConvertGreek(&out, text, false);
  }
  return out;
}

std::string ExportWriter::RawRtfLine(const std::string_view* margin, std::string_view text) const {
  const betacode::FontTable* fonts = services_.Fonts();
  const int font = fonts ? fonts->latin_display_font() : 0;
  std::string out = font > 0 ? "{\\f" + std::to_string(font) + " " : std::string("{");
  if (margin) out += RawRtfText(*margin) + "\\tab ";
  return out + RawRtfText(text) + "\\par}" + std::string(kLineEnd);
}

std::string ExportWriter::RawRtfText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would index kHex out of range.
    // Byte 0xE9 gives \'e9: its high half is 14, its low half 9.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

void ExportWriter::Emit(std::string_view bytes) {
  if (target_ == kFile) {
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  } else {
    (rich_ ? rich_text_ : plain_text_) += bytes;
  }
}

void ExportWriter::write_line(std::string_view text, bool latin) {
  Write(nullptr, text, latin);
}

void ExportWriter::write_margin_line(std::string_view margin, std::string_view text, bool latin) {
  Write(&margin, text, latin);
}

void ExportWriter::Write(const std::string_view* margin, std::string_view text, bool latin) {
  if (!started_ || finished_) return;
  // The argument can only add Latin: with a Latin default, passing false still gives a Latin line.
  const bool line_latin = latin || default_language_ == kLatin;
  const std::string line = std::string(text) + std::string(kLineEnd);
  if (!rich_) {
    if (margin) Emit(std::string(*margin) + "\t");
    Emit(line);
    return;
  }
  if (raw_) {
    Emit(RawRtfLine(margin, text));
  } else {
    if (margin) Emit(Convert(*margin, true, kRtfLines) + "\\tab ");
    Emit(Convert(line, line_latin, kRtfLines));
  }
  // Plain clipboard output has already returned above, so its lines are not added twice.
  if (target_ == kClipboard) {
    // Beside the RTF, the same line as plain text for programs without RTF.
    betacode::FontTable* fonts = services_.Fonts();
    if (margin)
      plain_text_ += (raw_ || !fonts ? std::string(*margin) : fonts->PlainLatin(*margin)) + "\t";
    if (raw_ || !fonts)
      plain_text_ += text;
    else
      plain_text_ += line_latin ? fonts->PlainLatin(text) : fonts->PlainGreek(text);
    plain_text_ += kLineEnd;
  }
}

void ExportWriter::finish() {
  if (!started_ || finished_) return;
  // Set before anything is written, so that the destructor does not end the output again.
  finished_ = true;
  // The epilog only closes the groups: a line feed here would end one more, empty,
  // paragraph after the last line.
  if (rich_) Emit(raw_ ? std::string("}") : Convert("", false, kRtfEpilog));
  if (target_ == kClipboard) {
    services_.CopyToClipboard(rich_ ? std::string_view(rich_text_) : std::string_view(),
                              plain_text_);
  } else {
    file_.close();
  }
  // A value of -1 means the constructor found no converters to read a mode from.
  if (betacode::FontTable* fonts = services_.Fonts(); fonts && saved_output_mode_ > 0)
    fonts->SetOutputMode(saved_output_mode_);
}

}  // namespace kelidon::exporting
