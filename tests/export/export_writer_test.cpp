#include "export/export_writer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "export/clipboard_writer.h"
#include "support/temp_dir.h"

namespace kelidon::exporting {
namespace {

const std::filesystem::path kDataDir = std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data";

// The shipped fonts, a file dialog that answers a fixed path and a recording clipboard.
class Services : public ExportServices, public ClipboardSink {
 public:
  Services() {
    std::string error;
    EXPECT_EQ(betacode::InstallDefaultFontFiles(kDataDir, dir.path(), &error), 5) << error;
    EXPECT_TRUE(fonts.Load());
    fonts.SetOutputMode(1);
  }
  betacode::FontTable* Fonts() override { return &fonts; }
  std::string ChooseExportFile(bool rich_output) override {
    return cancel ? "" : (dir / (rich_output ? "export.rtf" : "export.txt")).string();
  }
  void ReportFileError(std::string_view path) override { file_error = path; }
  int CopyToClipboard(std::string_view rich_text, std::string_view plain_text) override {
    return clipboard.put(rich_text, plain_text);
  }
  bool Put(std::string_view rich_text, std::string_view plain_text) override {
    ++puts;
    rich = rich_text;
    plain = plain_text;
    return true;
  }

  kelidon::testing::TempDir dir;
  betacode::FontTable fonts{config::ProfileFiles(dir.path())};
  ClipboardWriter clipboard{this};
  bool cancel = false;
  std::string file_error;
  int puts = 0;
  std::string rich, plain;
};

TEST(ExportWriter, PlainFileHoldsTheBetaCodeWithCrLf) {
  Services s;
  {
    ExportWriter writer(s, false, ExportWriter::kFile, ExportWriter::kGreek);
    ASSERT_TRUE(writer.started());
    writer.write_line("MH=NIN A)/EIDE", false);
    writer.write_line("&Caesar", true);
    writer.finish();
  }
  EXPECT_EQ(s.dir.Read("export.txt"), "MH=NIN A)/EIDE\r\n&Caesar\r\n");
  EXPECT_EQ(s.fonts.OutputMode(), 1);
}

TEST(ExportWriter, EmptyRichFileHoldsPrologAndEpilog) {
  Services s;
  ExportWriter writer(s, true, ExportWriter::kFile, ExportWriter::kGreek);
  ASSERT_TRUE(writer.started());
  writer.finish();
  const std::string rtf = s.dir.Read("export.rtf");
  EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
  EXPECT_EQ(rtf.find_last_not_of("\r\n"), rtf.rfind('}')) << rtf;
  EXPECT_EQ(s.fonts.OutputMode(), 1);  // restored
}

// Groups that RTF text leaves open; an escaped brace is text.
int OpenGroups(std::string_view rtf) {
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    if (rtf[i] == '\\')
      ++i;
    else
      depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
  }
  return depth;
}

// Paragraph ends ("\\par" not followed by a letter, as "\\pard" is).
int Paragraphs(std::string_view rtf) {
  int n = 0;
  for (std::size_t at = rtf.find("\\par"); at != std::string_view::npos;
       at = rtf.find("\\par", at + 1)) {
    const std::size_t after = at + 4;
    if (after >= rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[after]))) ++n;
  }
  return n;
}

// Every line ends its paragraph and nothing more does: no empty paragraph follows the
// last line, on the clipboard or in a file, with or without lines.
TEST(ExportWriter, RichOutputHoldsOneParagraphPerLine) {
  Services s;
  const std::pair<const char*, bool> lines[] = {{"MH=NIN A)/EIDE", false}, {"arma", true}};
  for (const int target : {ExportWriter::kClipboard, ExportWriter::kFile}) {
    for (std::size_t count = 0; count <= std::size(lines); ++count) {
      SCOPED_TRACE("target " + std::to_string(target) + ", lines " + std::to_string(count));
      {
        ExportWriter writer(s, true, target, ExportWriter::kGreek);
        ASSERT_TRUE(writer.started());
        for (std::size_t i = 0; i < count; ++i) writer.write_line(lines[i].first, lines[i].second);
      }
      const std::string rtf = target == ExportWriter::kFile ? s.dir.Read("export.rtf") : s.rich;
      EXPECT_EQ(Paragraphs(rtf), static_cast<int>(count)) << rtf;
      EXPECT_EQ(OpenGroups(rtf), 0) << rtf;
    }
  }
}

TEST(ExportWriter, RichCopyPutsOneRtfTextWithPlainTextBeside) {
  Services s;
  ExportWriter writer(s, true, ExportWriter::kClipboard, ExportWriter::kGreek);
  ASSERT_TRUE(writer.started());
  writer.write_line("LO/GOS", false);
  writer.write_line("verbum", true);
  writer.finish();
  writer.finish();  // a second finish does nothing
  EXPECT_EQ(s.puts, 1);
  EXPECT_TRUE(s.rich.starts_with("{\\rtf1"));
  EXPECT_EQ(s.rich.find("{\\rtf1", 1), std::string::npos);
  EXPECT_EQ(s.plain, "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\r\nverbum\r\n");  // λόγος
}

// A window that shows raw Beta Code copies and exports it unconverted, as RTF in the Latin
// display font, where a blank, "\\", "{" and "}" are text and the plain text beside it is
// the Beta Code.
TEST(ExportWriter, RawRichOutputKeepsTheBetaCodeInTheLatinDisplayFont) {
  Services s;
  const std::string lines[] = {"MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW", "{1} ARMA VIRUMQUE"};
  const int latin = s.fonts.latin_display_font();
  ASSERT_GT(latin, 0);
  const std::string body = "{\\f" + std::to_string(latin) +
                           " MH=NIN A)/EIDE QEA\\\\ *PHLHI+A/DEW\\par}\r\n"
                           "{\\f" +
                           std::to_string(latin) + " \\{1\\} ARMA VIRUMQUE\\par}\r\n";
  for (const int target : {ExportWriter::kClipboard, ExportWriter::kFile}) {
    {
      ExportWriter writer(s, true, target, ExportWriter::kGreek, /*raw=*/true);
      ASSERT_TRUE(writer.started());
      writer.write_line(lines[0], false);
      writer.write_line(lines[1], true);
    }
    const std::string rtf = target == ExportWriter::kFile ? s.dir.Read("export.rtf") : s.rich;
    EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
    const std::size_t at = rtf.find(body);
    ASSERT_NE(at, std::string::npos) << rtf;
    // The lines stand in the document's group (the font table closed), which ends last.
    EXPECT_EQ(OpenGroups(rtf.substr(0, at)), 1) << rtf;
    EXPECT_EQ(OpenGroups(rtf), 0) << rtf;
    EXPECT_EQ(rtf.find("\\u"), std::string::npos) << "nothing converted: " << rtf;
  }
  EXPECT_EQ(s.plain, lines[0] + "\r\n" + lines[1] + "\r\n");
  EXPECT_EQ(s.fonts.OutputMode(), 1);
}

TEST(ExportWriter, PlainCopyAndCancelledExport) {
  Services s;
  {
    ExportWriter writer(s, false, ExportWriter::kClipboard, ExportWriter::kLatin);
    writer.write_line("arma virumque", false);
  }  // finished when destroyed
  EXPECT_EQ(s.rich, "");
  EXPECT_EQ(s.plain, "arma virumque\r\n");

  s.cancel = true;
  ExportWriter cancelled(s, false, ExportWriter::kFile, ExportWriter::kGreek);
  EXPECT_FALSE(cancelled.started());
  cancelled.write_line("X", false);
  EXPECT_FALSE(std::filesystem::exists(s.dir / "export.txt"));
}

// A margin citation stands before its line and a tab in every kind of output; it is Latin
// beside Greek ("pr" stays "pr"), and the RTF keeps one paragraph a line.
TEST(ExportWriter, MarginCitationsLeadTheirLinesAfterATab) {
  Services s;
  const auto write = [](ExportWriter& writer) {
    ASSERT_TRUE(writer.started());
    writer.write_margin_line("pr.1", "LO/GOS", false);
    writer.write_margin_line("", "MH=NIN", false);
  };
  {
    ExportWriter writer(s, false, ExportWriter::kFile, ExportWriter::kGreek);
    write(writer);
  }
  EXPECT_EQ(s.dir.Read("export.txt"), "pr.1\tLO/GOS\r\n\tMH=NIN\r\n");
  {
    ExportWriter writer(s, true, ExportWriter::kClipboard, ExportWriter::kGreek);
    write(writer);
  }
  EXPECT_EQ(s.plain,
            "pr.1\t\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\r\n"    // λόγος
            "\t\xCE\xBC\xE1\xBF\x86\xCE\xBD\xCE\xB9\xCE\xBD\r\n");  // μῆνιν
  EXPECT_EQ(Paragraphs(s.rich), 2) << s.rich;
  EXPECT_EQ(OpenGroups(s.rich), 0) << s.rich;
  const std::size_t tab = s.rich.find("\\tab ");
  ASSERT_NE(tab, std::string::npos) << s.rich;
  EXPECT_NE(s.rich.rfind("pr.1", tab), std::string::npos) << s.rich;
  {
    ExportWriter writer(s, true, ExportWriter::kClipboard, ExportWriter::kGreek, /*raw=*/true);
    write(writer);
  }
  EXPECT_NE(s.rich.find(" pr.1\\tab LO/GOS\\par}"), std::string::npos) << s.rich;
  EXPECT_EQ(s.plain, "pr.1\tLO/GOS\r\n\tMH=NIN\r\n");
}

TEST(ClipboardWriter, PutsTextsAndReportsAMissingClipboard) {
  Services s;
  EXPECT_EQ(s.clipboard.put("", false), 0);
  EXPECT_EQ(s.plain, "");
  EXPECT_EQ(s.clipboard.put("first", false), 0);
  EXPECT_EQ(s.clipboard.put("{\\rtf1 x}", true), 0);
  EXPECT_EQ(s.rich, "{\\rtf1 x}");
  EXPECT_EQ(s.plain, "");
  EXPECT_EQ(ClipboardWriter(nullptr).put("x", false), -1);
}

}  // namespace
}  // namespace kelidon::exporting
