#pragma once
// How selected lines leave the program: to the clipboard or to an export file, as plain
// Beta Code or as RTF in which Greek and Latin are converted to the display fonts, or, for
// a window that shows raw Beta Code, RTF of the Beta Code as it stands in the Latin
// display font.
//
//   RTF:   prolog (output mode 4, an empty text)  {\rtf1 ... font table ...
//          each line (mode 3), Greek or Latin      \f2 ... \par
//          each raw line (Latin display font 1)    {\f1 MH=NIN A)/EIDE QEA\\ \{1\}\par}
//          epilog (mode 5, an empty text)          }
//   plain: each line's Beta Code and "\r\n"
//
// The clipboard also receives every line as plain text beside the RTF (Unicode when the
// lines are converted, Beta Code when they are shown raw). A writer lives for one copy or
// export; the window's painter makes it and the text source writes the lines into it.

#include <fstream>
#include <string>
#include <string_view>

#include "text/text_source.h"

namespace kelidon::betacode {
class FontTable;
}

namespace kelidon::exporting {

// What the writer needs from the application.
class ExportServices {
 public:
  virtual ~ExportServices() = default;
  // The display converters, null when there are none (lines then stay Beta Code).
  virtual betacode::FontTable* Fonts() = 0;
  // The save dialog: default extension "rtf", name "export.rtf", filter
  // "Rich Text (*.rtf) | *.rtf ||" for rich output, else "txt", "export.txt" and
  // "Text (*.txt) | *.txt ||"; it asks before replacing a file. "" when cancelled.
  virtual std::string ChooseExportFile(bool rich) = 0;
  // The framework's file error box for a file that cannot be created.
  virtual void ReportFileError(std::string_view path) = 0;
  // Puts the collected text on the clipboard (the ClipboardWriter): 0 or -1.
  virtual int CopyToClipboard(std::string_view rich_text, std::string_view plain_text) = 0;
};

class ExportWriter : public text::LineWriter {
 public:
  enum Target : int { kClipboard = 0, kFile = 1 };
  enum Language : int { kGreek = 0, kLatin = 1 };
  static constexpr int kRtfLines = 3;
  static constexpr int kRtfProlog = 4;
  static constexpr int kRtfEpilog = 5;

  // `rich`: RTF; with `raw` its lines are the Beta Code as it stands, in the Latin display
  // font, else converted. Without `rich` the lines are plain Beta Code.
  ExportWriter(ExportServices& services, bool rich, int target, int default_language,
               bool raw = false);
  ~ExportWriter() override;
  ExportWriter(const ExportWriter&) = delete;
  ExportWriter& operator=(const ExportWriter&) = delete;

  bool started() const { return started_; }
  // One line; Latin when `latin` is set, else the default language.
  void write_line(std::string_view text, bool latin);
  // One line after its margin citation and a tab; the citation is Latin (so that "pr"
  // stays Latin beside Greek), an empty one leaves the tab alone:
  //   plain  "5\tOI)WNOI=SI/ TE ...\r\n"     "\tH(RW/WN ...\r\n"
  //   RTF    the converted citation, "\tab ", the converted line
  void write_margin_line(std::string_view margin, std::string_view text, bool latin);
  // Ends the output: the clipboard receives the text, the file is closed.
  void finish();

  // The collected clipboard texts (for the clipboard target).
  const std::string& RichText() const { return rich_text_; }
  const std::string& PlainText() const { return plain_text_; }

  void WriteLine(std::string_view text, bool latin) override { write_line(text, latin); }
  void WriteLineWithMargin(std::string_view margin, std::string_view text, bool latin) override {
    write_margin_line(margin, text, latin);
  }
  void Finish() override { finish(); }

 private:
  std::string Convert(std::string_view text, bool latin, int mode);
  // Both kinds of line; `margin` null for a line without the margin's citation.
  void Write(const std::string_view* margin, std::string_view text, bool latin);
  // A line of raw Beta Code as an RTF group in the Latin display font, after its margin
  // citation and a tab when it has one.
  std::string RawRtfLine(const std::string_view* margin, std::string_view text) const;
  // Raw Beta Code as RTF text: braces and backslashes escaped, other bytes as \'hh.
  static std::string RawRtfText(std::string_view text);
  void Emit(std::string_view bytes);

  ExportServices& services_;
  int saved_output_mode_ = -1;
  std::ofstream file_;
  bool started_ = false;
  bool finished_ = false;
  int target_;
  bool rich_;
  bool raw_;
  int default_language_;
  std::string rich_text_;
  std::string plain_text_;
};

}  // namespace kelidon::exporting
