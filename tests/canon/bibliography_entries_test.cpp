/*
 * Checks what is read from a canon text as the bibliography entry of an author and of a work. Each
 * fixture test gets its own small corpus, written from the text of CanonSource, so it can redirect
 * or spoil that corpus without touching the others. The reader finds the corpus through the
 * profile and the fonts through Services, so both are set up before the call. A separate test
 * covers how an author's number is taken from a file stem.
 */
#include "canon/bibliography_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "tests/text/author_corpus_fixture.h"
#include "text/text_services.h"

namespace kelidon::canon {
namespace {

using Lines = std::vector<std::string>;

const std::filesystem::path kFontDir = std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data";

// A canon of two authors: Homer (12) with a Greek name and the Iliad (1); Plato (59) with
// an entry of 40 lines and the Apology (2).
std::string CanonSource() {
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n"
      "@author DOCCAN1 l TLG Canon, Bibliography Format\n"
      "@work 1 Canon of Greek Authors and Works\n"
      "@levels author/work/line\n"
      "12.a.1 HOMERUS $*(/OMHROS& Epic.\n"
      "12.a.2 (8 B.C.?)\n"
      "12.1.1 001 Ilias\n"
      "12.1.2 Ed. T.W. Allen, Oxford 1931.\n";
  // These 40 lines exceed the 32 that are returned for an author, so PLATO 33 and later must be
  // absent from the result.
  for (int n = 1; n <= 40; ++n)
    source += "59.a." + std::to_string(n) + " PLATO " + std::to_string(n) + "\n";
  source += "59.2.1 002 Apologia Socratis\n";
  return source;
}

// Ignores messages and returns the fonts a test has set. The pointer is not owned, so the font
// table must outlive the reads that use it.
class Services : public text::TextServices {
 public:
  void AddRecentText(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
  void SetWaitCursor(bool) override {}
  std::string StringById(int) const override { return ""; }
  betacode::FontTable* Fonts() override { return fonts; }
  betacode::FontTable* fonts = nullptr;
};

class BibliographyEntriesTest : public ::testing::Test {
 protected:
  text::testing::WrittenCorpus canon{CanonSource()};
  Services services;
};

TEST_F(BibliographyEntriesTest, ReadsTheAuthorAndTheWorkEntry) {
  Lines plato;
  for (int n = 1; n <= 32; ++n) plato.push_back("PLATO " + std::to_string(n));
  struct Case {
    int author, work;
    Lines author_lines, work_lines;
  } cases[] = {
      {12,
       1,
       {"HOMERUS $*(/OMHROS& Epic.", "(8 B.C.?)"},
       {"001 Ilias", "Ed. T.W. Allen, Oxford 1931."}},
      {12, 7, {"HOMERUS $*(/OMHROS& Epic.", "(8 B.C.?)"}, {}},  // a work the canon lacks
      {59, 2, plato, {"002 Apologia Socratis"}},                // 40 lines, the first 32 shown
      {16, 1, {}, {}},                                          // an author the canon lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.author) + "-" + std::to_string(c.work));
    // Services::fonts is still null in this test, and the Greek name is expected back in its
    // markup.
    const BibliographyEntries entries =
        ReadBibliographyEntries(&canon.profile, &services, c.author, c.work);
    EXPECT_EQ(entries.author_lines, c.author_lines);
    EXPECT_EQ(entries.work_lines, c.work_lines);
  }
}

TEST_F(BibliographyEntriesTest, LinesAreConvertedUnlessTheDisplayIsRaw) {
  std::string error;
  // The font files go into the canon's directory before Load, as the font table is given that same
  // directory.
  ASSERT_GT(betacode::InstallDefaultFontFiles(kFontDir, canon.dir.path(), &error), 0) << error;
  betacode::FontTable fonts{config::ProfileFiles(canon.dir.path())};
  ASSERT_TRUE(fonts.Load());
  services.fonts = &fonts;
  canon.profile.SetConversionType(std::string(config::kStandardDisplay));
  // In Beta Code $ starts Greek and & returns to Latin letters, so both signs vanish, and *(/O
  // becomes one capital omicron with rough breathing and acute.
  EXPECT_EQ(ReadBibliographyEntries(&canon.profile, &services, 12, 1).author_lines.front(),
            "HOMERUS \xE1\xBD\x8D\xCE\xBC\xCE\xB7\xCF\x81\xCE\xBF\xCF\x82 Epic.");  // Ὅμηρος
  canon.profile.SetConversionType(std::string(config::kRawDisplay));
  EXPECT_EQ(ReadBibliographyEntries(&canon.profile, &services, 12, 1).author_lines.front(),
            "HOMERUS $*(/OMHROS& Epic.");
}

TEST_F(BibliographyEntriesTest, AMissingCanonTextGivesNoLines) {
  canon.profile.SetHardDisk(config::Store::kTlgTexts, (canon.dir.path() / "elsewhere").string());
  const BibliographyEntries entries = ReadBibliographyEntries(&canon.profile, &services, 12, 1);
  EXPECT_TRUE(entries.author_lines.empty());
  EXPECT_TRUE(entries.work_lines.empty());
  // A null profile is accepted and gives no author lines either.
  EXPECT_TRUE(ReadBibliographyEntries(nullptr, &services, 12, 1).author_lines.empty());
  EXPECT_EQ(entries.problem, "");  // missing, not damaged
}

TEST_F(BibliographyEntriesTest, AnUnreadableCanonTextNamesTheFileAtFault) {
  // An empty ID table is there, but no ID table.
  canon.dir.Write("DOCCAN1.IDT", "");
  const BibliographyEntries entries = ReadBibliographyEntries(&canon.profile, &services, 12, 1);
  EXPECT_FALSE(entries.canon_found);
  // Searching backwards from position 0 can match just at the start, so the problem text has to
  // open with the file name.
  EXPECT_EQ(entries.problem.rfind("DOCCAN1.IDT", 0), 0u) << entries.problem;
}

TEST(AuthorNumberOfStem, TheLastFourDigits) {
  EXPECT_EQ(AuthorNumberOfStem("TLG0012"), 12);
  EXPECT_EQ(AuthorNumberOfStem("LAT0448"), 448);
  // The last four characters are "LG12" here and "CAN1" in the next check, not four digits; "012"
  // is too short.
  EXPECT_EQ(AuthorNumberOfStem("TLG12"), -1);
  EXPECT_EQ(AuthorNumberOfStem("DOCCAN1"), -1);
  EXPECT_EQ(AuthorNumberOfStem("012"), -1);
}

}  // namespace
}  // namespace kelidon::canon
