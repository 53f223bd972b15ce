// Beta Code ranges found in a line mapped to the display text that draws them, with the
// fonts Kelidon ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "support/temp_dir.h"

namespace kelidon::betacode {
namespace {

const std::filesystem::path kDataDir = std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data";

class DisplayRangesTest : public ::testing::Test {
 protected:
  DisplayRangesTest() {
    std::string error;
    EXPECT_GT(InstallDefaultFontFiles(kDataDir, dir_.path(), &error), 0) << error;
    EXPECT_TRUE(table_.Load());
  }
  // The characters the display bytes of `range` draw, as UTF-8: what the text up to its
  // end draws after what the text before it draws (the fonts chosen before it hold).
  std::string Drawn(const std::string& display, ByteRange range) {
    const std::string before = table_.DisplayTextToPlainText(display.substr(0, range.begin));
    const std::string through = table_.DisplayTextToPlainText(display.substr(0, range.end));
    EXPECT_EQ(through.substr(0, before.size()), before);
    return through.substr(before.size());
  }
  testing::TempDir dir_;
  FontTable table_{config::ProfileFiles(dir_.path())};
};

TEST_F(DisplayRangesTest, EachRangeMapsToTheCharactersItsBetaCodeDraws) {
  struct Case {
    const char* beta;
    bool latin;
    ByteRange range;
    const char* drawn;
  };
  const Case cases[] = {
      {"KAI\\ A)XAIOI/", false, {5, 10}, "ἀχαι"},            // a letter with its breathing
      {"KAI\\ A)XAIOI/", false, {5, 6}, "ἀ"},                // part of the letter's Beta Code
      {"MH=NIN A)/EIDE QEA\\", false, {0, 6}, "μῆνιν"},      // its accent and final letter
      {"*)AXILH=OS", false, {0, 10}, "Ἀχιλῆος"},             // a capital from its "*"
      {"*)AXILH=OS", false, {2, 4}, "Ἀχ"},                   // the capital's letter alone
      {"LO/GOS KAI\\ E)/RGON", false, {7, 11}, "καὶ"},       // an accent after the range's end
      {"E(=KE", false, {0, 3}, "ἑ͂"},                         // a letter with a combining mark
      {"KAI\\ &Caesar$ E)/RGON", false, {6, 12}, "Caesar"},  // Latin inside Greek
      {"arma virumque cano", true, {5, 13}, "virumque"},
      {"PLATWN", false, {6, 6}, ""},  // an empty range draws nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beta);
    std::string display;
    if (c.latin)
      table_.ConvertLatin(&display, c.beta, false);
    else
      table_.ConvertGreek(&display, c.beta, false);
    const std::vector<ByteRange> ranges = table_.DisplayRanges(c.beta, c.latin, {&c.range, 1});
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(Drawn(display, ranges[0]), c.drawn);
  }
}

// The display text written with its sources is the display text the windows draw.
TEST_F(DisplayRangesTest, TracedConversionWritesTheSameDisplayText) {
  for (const char* beta : {"MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS", "*)=W| E(=KE %1 [1",
                           "LO/GOS, KAI\\ #2 \"3A)/NQRWPOS\"3 S1S2 S3 _ @1 <1>1"}) {
    SCOPED_TRACE(beta);
    std::string display;
    table_.ConvertGreek(&display, beta, false);
    std::vector<std::size_t> sources;
    table_.converter()->SetStartAlphabet(kGreek);
    EXPECT_EQ(table_.converter()->DisplayTextWithSources(beta, &sources), display);
    ASSERT_EQ(sources.size(), display.size());
    EXPECT_TRUE(std::is_sorted(sources.begin(), sources.end()));
  }
}

TEST(DisplayRangesWithoutFonts, AreTheBetaCodeRangesThemselves) {
  testing::TempDir dir;
  FontTable table{config::ProfileFiles(dir.path())};
  const ByteRange range{2, 4};
  EXPECT_EQ(table.DisplayRanges("LOGOS", false, {&range, 1}), std::vector<ByteRange>{range});
}

}  // namespace
}  // namespace kelidon::betacode
