#include "export/export_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "export/clipboard_writer.h"
#include "support/temp_dir.h"

namespace kelidon::exporting {
namespace {

const std::filesystem::path kDataDir =
    std::filesystem::path(__FILE__).parent_path() / "../../betacode/data";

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
