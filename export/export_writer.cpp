#include "export/export_writer.h"

#include "betacode/font_table.h"

namespace kelidon::exporting {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

ExportWriter::ExportWriter(ExportServices& services, bool rich, int target, int default_language)
    : services_(services), target_(target), rich_(rich), default_language_(default_language) {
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
  if (rich_) Emit(Convert("", false, kRtfProlog));
  started_ = true;
}

ExportWriter::~ExportWriter() {
  if (started_ && !finished_) finish();
}

std::string ExportWriter::Convert(std::string_view text, bool latin, int mode) {
  betacode::FontTable* fonts = services_.Fonts();
  if (!fonts) return std::string(text);
  fonts->SetOutputMode(mode);
  std::string out;
  if (latin) {
    fonts->ConvertLatin(&out, text, false);
  } else {
    fonts->ConvertGreek(&out, text, false);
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
  if (!started_ || finished_) return;
  const bool line_latin = latin || default_language_ == kLatin;
  const std::string line = std::string(text) + std::string(kLineEnd);
  if (!rich_) {
    Emit(line);
    return;
  }
  Emit(Convert(line, line_latin, kRtfLines));
  if (target_ == kClipboard) {
    // Beside the RTF, the same line as plain text for programs without RTF.
    betacode::FontTable* fonts = services_.Fonts();
    plain_text_ += fonts ? (line_latin ? fonts->PlainLatin(text) : fonts->PlainGreek(text))
                         : std::string(text);
    plain_text_ += kLineEnd;
  }
}

void ExportWriter::finish() {
  if (!started_ || finished_) return;
  finished_ = true;
  if (rich_) Emit(Convert("\n", false, kRtfEpilog));
  if (target_ == kClipboard) {
    services_.CopyToClipboard(rich_ ? std::string_view(rich_text_) : std::string_view(),
                              plain_text_);
  } else {
    file_.close();
  }
  if (betacode::FontTable* fonts = services_.Fonts(); fonts && saved_output_mode_ > 0)
    fonts->SetOutputMode(saved_output_mode_);
}

}  // namespace kelidon::exporting
