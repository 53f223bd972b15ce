#include "betacode/default_font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "betacode/font_table.h"
#include "betacode/greek_letter_combinations.h"
#include "support/temp_dir.h"

namespace kelidon::betacode {
namespace {

// The data is read from the source tree, so these tests need it in place when they run.
const std::filesystem::path kDataDir = std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data";

class FontDefaultFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The result counts the files written, here all five. Loading has to follow, since the table
    // reads them from this directory.
    ASSERT_EQ(InstallDefaultFontFiles(kDataDir, dir.path(), &error), 5) << error;
    ASSERT_TRUE(table.Load());
  }
  testing::TempDir dir;
  // Takes its path from dir, which has to be declared first.
  FontTable table{config::ProfileFiles(dir.path())};
};

// Of the five files only the deleted one is written again, hence 1, and the changed one keeps its
// content. A source directory that does not exist gives -1 and an error naming the path.
TEST_F(FontDefaultFilesTest, InstallKeepsFilesTheUserHas) {
  dir.Write("fontlat.ini", "[Char Map]\n65=41\n");
  std::remove((dir / "fontgrk.ini").c_str());
  std::string error;
  EXPECT_EQ(InstallDefaultFontFiles(kDataDir, dir.path(), &error), 1);
  EXPECT_EQ(dir.Read("fontlat.ini"), "[Char Map]\n65=41\n");
  EXPECT_EQ(InstallDefaultFontFiles(dir / "missing", dir.path(), &error), -1);
  EXPECT_NE(error.find("missing"), std::string::npos);
}

// The font list as an earlier Kelidon shipped it, without the Greek capitals' font.
TEST_F(FontDefaultFilesTest, InstallReplacesAnEarlierShippedVersionTheUserLeftAlone) {
  // Opened as binary so that the bytes, line ends included, stay exactly as stored.
  std::ifstream in(
      std::filesystem::path(KELIDON_SOURCE_DIR) / "tests/betacode/data/BETACONV-earlier.INI",
      std::ios::binary);
  const std::string earlier((std::istreambuf_iterator<char>(in)), {});
  // A file that could not be opened would give an empty string and make the checks below
  // meaningless.
  ASSERT_FALSE(earlier.empty());
  std::string error;
  dir.Write("BETACONV.INI", earlier);
  EXPECT_EQ(InstallDefaultFontFiles(kDataDir, dir.path(), &error), 1);
  EXPECT_NE(dir.Read("BETACONV.INI").find("fontgrk2.ini"), std::string::npos);
  // One added line is enough for the file to count as the user's own: nothing is written and the
  // text stays as it was.
  dir.Write("BETACONV.INI", earlier + "5=mine.ini,My font\n");  // changed by the user
  EXPECT_EQ(InstallDefaultFontFiles(kDataDir, dir.path(), &error), 0);
  EXPECT_EQ(dir.Read("BETACONV.INI"), earlier + "5=mine.ini,My font\n");
}

TEST_F(FontDefaultFilesTest, LoadCleanlyWithLatinAndGreekDisplayFonts) {
  EXPECT_TRUE(table.load_problems().empty());
  EXPECT_EQ(table.latin_display_font(), 1);
  EXPECT_EQ(table.greek_display_font(), 2);
  EXPECT_EQ(table.Family(2)->font.font.face_name, "GFS Didot");
}

TEST_F(FontDefaultFilesTest, CoverEveryCodeTheConverterEmits) {
  // All but the unknown-code mark, which display text writes as a byte of its own.
  std::u32string codes =
      U"\t\n\u0323\u00B7\u2032\u03DE\u03DA\u03E0\u2020\u2022"
      U"\u2021\u00A7\u00A6\u2016\u2014\u301A\u301B\u201C\u201D\u201E\u2018"
      U"\u2019\u201A\u00AB\u00BB\u2039";
  for (char32_t c = 0x20; c < 0x7F; ++c) codes += c;
  for (char32_t c : codes) EXPECT_NE(table.converter()->MapEntry(c), 0) << std::hex << int(c);
}

// Every Greek letter with every combination of marks is drawn whole: its composed
// character where Unicode has one, else its letter and marks in one font, so that the
// marks sit on their letter.
TEST_F(FontDefaultFilesTest, DrawEveryGreekLetterWithItsMarksInOneRun) {
  for (const auto& c : GreekLetterCombinations()) {
    std::string display;
    table.ConvertGreek(&display, c.beta, false);
    // A change of font would start another run, so a single run shows that letter and marks share
    // a font.
    const DisplayDrawing drawing = table.DrawText(0, 0, display, false, false, false);
    ASSERT_EQ(drawing.runs.size(), 1u) << c.beta << " " << table.DescribeDisplayText(display);
    EXPECT_EQ(drawing.runs[0].text, table.PlainGreek(c.beta)) << c.beta;
  }
  for (const char* latin : {"a/ e= i+ o\\ u/ y/ y+ *A/ *Y/ e? a=? *O=? m? c/ n\\"}) {
    std::string display;
    table.ConvertLatin(&display, latin, false);
    EXPECT_EQ(table.DisplayTextToPlainText(display), table.PlainLatin(latin)) << latin;
  }
  EXPECT_EQ(table.converter()->error_flags() & kUnmappedCode, 0u);
}

// A passage with the codes a text line holds: capitals with breathings, final sigma,
// punctuation, quotation marks, editorial brackets, Latin inserts and a dot below.
constexpr const char* kPassage[] = {
    "*)/ANDRA MOI E)/NNEPE, MOU=SA, POLU/TROPON, O(\\S MA/LA POLLA\\",
    "PLA/GXQH, E)PEI\\ *TROI/HS I(ERO\\N PTOLI/EQRON E)/PERSE:",
    "\"3TI/ S3OI DOKEI=;\"3 [4KAI\\]4 %13 *(RO/DOS &Caesar$ A)?LLA\\ *W)=|DH #2 _",
    "*)=W *)/A|DHS *(/HRA TW=| QEW=|, U(I+O/S; S1 S3 <1E)GW/>1 ^8 @ {1A}1",
};

// Two checks for each line: the display text turned back into plain text equals the direct
// conversion, and the texts of the drawn runs, joined, equal the description without its font
// marks.
TEST_F(FontDefaultFilesTest, DisplayTextReadsBackToThePlainText) {
  for (const char* line : kPassage) {
    std::string display;
    table.ConvertGreek(&display, line, false);
    const std::string direct = table.PlainGreek(line);
    EXPECT_EQ(table.DisplayTextToPlainText(display), direct) << line;
    std::string drawn;
    for (const DisplayRun& run : table.DrawText(0, 0, display, false, false, false).runs) {
      EXPECT_GE(run.font_number, 1);
      drawn += run.text;
    }
    std::string described = table.DescribeDisplayText(display);
    // Only the marks of fonts 1 to 4 are taken out; one for any other font would stay in the text
    // and fail the comparison.
    for (const char* code : {"{f1}", "{f2}", "{f3}", "{f4}"})
      for (auto at = described.find(code); at != std::string::npos; at = described.find(code))
        described.erase(at, 4);
    EXPECT_EQ(drawn, described) << line;
  }
  EXPECT_EQ(table.converter()->error_flags() & kUnmappedCode, 0u);
}

// The windows draw display text and copy and export plain text and RTF: an unknown code's
// mark is in all of them where it stood, read back through the shipped fonts.
TEST_F(FontDefaultFilesTest, UnknownCodeMarkIsDrawnCopiedAndExported) {
  const struct {
    const char* beta;
    bool latin;
    const char* text;
  } cases[] = {
      {"A#6B", false, "α\uFFFDβ"},
      {"#10 *)A %24", false, "\uFFFD Ἀ \uFFFD"},
      {"LO/GOS#1000, &a%24b", false, "λόγος\uFFFD, a\uFFFDb"},
      {"a%24b $A#22", true, "a\uFFFDb α\uFFFD"},
  };
  for (const auto& c : cases) {
    std::string display;
    if (c.latin)
      table.ConvertLatin(&display, c.beta, false);
    else
      table.ConvertGreek(&display, c.beta, false);
    EXPECT_EQ(c.latin ? table.PlainLatin(c.beta) : table.PlainGreek(c.beta), c.text) << c.beta;
    EXPECT_EQ(table.DisplayTextToPlainText(display), c.text) << c.beta;
    std::string drawn;
    for (const DisplayRun& run : table.DrawText(0, 0, display, false, false, false).runs)
      drawn += run.text;
    EXPECT_EQ(drawn, c.text) << c.beta;
  }
  std::string single;
  table.ConvertGreek(&single, "A#6B", true);
  EXPECT_EQ(table.SingleFontToUnicode(single, kGreek), "α\uFFFDβ");
  table.SetOutputMode(kRtfBody);
  std::string rtf;
  table.ConvertGreek(&rtf, "A#6B", false);
  EXPECT_EQ(rtf, "}{\\f2 \\u945?\\u-3?\\u946?");
  EXPECT_EQ(table.converter()->error_flags() & kUnmappedCode, 0u);
}

// The first line needs only fonts 2 and 1: U+1F04 goes out as 7940 from font 2, and the Latin
// braces are escaped.
TEST_F(FontDefaultFilesTest, RtfOfDefaultsNamesTheFaces) {
  table.SetOutputMode(kRtfDocument);
  std::string rtf;
  table.ConvertGreek(&rtf, "A)/NQRWPOS &{a}", false);
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi \\deff0{\\fonttbl{\\f1\\fcharset0 DejaVu Serif;}"
            "{\\f2\\fcharset161 GFS Didot;}{\\f3\\fcharset0 Unifont;}"
            "{\\f4\\fcharset161 GFS Didot;}"
            "}{\\f2 \\u7940?\\u957?\\u952?\\u961?\\u969?\\u960?\\u959?\\u962? }{\\f1 \\{a\\}}}");
  // A capital with its breathing is one character (Ἰ, not ᾿Ι); elision is U+2019.
  table.SetOutputMode(kRtfBody);
  // The result replaces the document still held in rtf instead of adding to it. The capital,
  // U+1F38 or 7992, comes from font 4 and the small letters from font 2. The Latin insert keeps
  // its plain apostrophe.
  table.ConvertGreek(&rtf, "*)IHSOU= D' &d'", false);
  EXPECT_EQ(rtf, "}{\\f4 \\u7992?}{\\f2 \\u951?\\u963?\\u959?\\u8166? \\u948?\\u8217? }{\\f1 d'");
}

}  // namespace
}  // namespace kelidon::betacode
