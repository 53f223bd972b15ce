#include "text/cccattext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "author_corpus_fixture.h"

namespace kelidon::text {
namespace {

using testing::NumberedLines;
using testing::WrittenCorpus;

// Work 1 spans several blocks and ends with three LOGOS lines; work 2 is short.
std::string Source() {
  return "@group *TLG g Thesaurus Linguae Graecae\n"
         "@author TLG0001 g &1Testis\n"
         "@work 1 Prima\n@levels book/line\n" +
         NumberedLines(400) +
         "2.1 O( LO/GOS E)STI\\N\n"
         "2.2 KAI\\ O( LO-\n"
         "2.3 GOS KAI\\ LOGOS\n"
         "@work 2 Secunda\n@levels line\n"
         "1 LO/GOS A)NH/R\n"
         "2 A)NHR KAI\\ LO/GOS\n"
         "3 TELOS\n";
}

class CccattextTest : public ::testing::Test {
 protected:
  CccattextTest() : corpus_(Source()) {}
  WrittenCorpus corpus_;
};

TEST_F(CccattextTest, OpensTheFirstOrTheNamedWork) {
  Cccattext first(corpus_.profile, "TLG", "TLG", 1, 0);
  ASSERT_EQ(first.Found(), 1);
  EXPECT_TRUE(first.FilesFound());
  EXPECT_EQ(first.WorkNumber(), 1);
  EXPECT_EQ(first.WorkTitle(), "Prima");
  EXPECT_EQ(first.LevelName('a'), "&1Testis");
  EXPECT_EQ(first.LevelName(1), "book");
  EXPECT_EQ(first.NamedLevelCount(), 2);
  EXPECT_EQ(first.StartLevel('z'), "1");
  EXPECT_EQ(first.EndLevel('z'), "3");
  EXPECT_EQ(first.EndLevel('y'), "2");

  Cccattext second(corpus_.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(second.Found(), 1);
  EXPECT_EQ(second.WorkTitle(), "Secunda");
  EXPECT_GT(second.WorkStart(), first.WorkEnd());
  std::int64_t offset = -1;
  EXPECT_EQ(second.LineText(0, &offset), "LO/GOS A)NH/R");
  EXPECT_EQ(offset, second.WorkStart());
  EXPECT_EQ(second.LineText(2, &offset), "TELOS");
  EXPECT_EQ(second.LineText(-1, &offset), "");  // before the work's start
  EXPECT_EQ(second.LineText(3, &offset), "");   // beyond its end

  std::vector<std::string> titles;
  EXPECT_EQ(second.ListWorks([&](std::string_view t, std::int64_t) { titles.emplace_back(t); }), 2);
  EXPECT_EQ(titles, (std::vector<std::string>{"Prima", "Secunda"}));

  for (auto* missing : {new Cccattext(corpus_.profile, "TLG", "TLG0009", 0),
                        new Cccattext(corpus_.profile, "XYZ", "TLG0001", 0)}) {
    EXPECT_EQ(missing->Found(), 0);
    EXPECT_EQ(missing->FindFirst("LOGOS", 0, 0, 0), 0);
    delete missing;
  }
}

TEST_F(CccattextTest, FindsOccurrenceByOccurrenceWithItsHistory) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 1);
  ASSERT_EQ(doc.Found(), 1);
  std::vector<std::int64_t> hits;
  // As the search dialog does: block by block, each call continuing after the last hit.
  std::int64_t position = doc.WorkStart() - 1;
  bool first = true;
  while (position < doc.WorkEnd()) {
    const std::int64_t from = position + 1;
    std::int64_t to = (position + 8193) / 8192 * 8192 - 1;
    const int found =
        first ? doc.FindFirst("LOGOS", from, to, 0) : doc.FindNext("LOGOS", from, to, 0);
    first = false;
    if (found) {
      hits.push_back(doc.CurrentHit());
      position = doc.CurrentHit();
    } else {
      position = to;
    }
  }
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(doc.CitationText(hits[0]), "book 2 line 1      ");
  EXPECT_EQ(doc.CitationText(hits[1]), "book 2 line 2      ");
  EXPECT_EQ(doc.OccurrenceCount(), 3);
  EXPECT_EQ(doc.DescribeHit(0), "Testis (0001) Prima  (001) Occurrence 3: book 2 line 3       ");

  EXPECT_EQ(doc.PreviousHit(), 1);
  EXPECT_EQ(doc.CurrentHit(), hits[2]);
  EXPECT_EQ(doc.StepBackHit(), 1);
  EXPECT_EQ(doc.CurrentHit(), hits[0]);
  EXPECT_EQ(doc.HasMoreStored(), 1);
  // Book 2 line 1 is the first line of its block: it and the two lines after.
  EXPECT_EQ(doc.ShowHitContext(false, 'g'),
            "O( LO/GOS E)STI\\N\r\nKAI\\ O( LO-\r\nGOS KAI\\ LOGOS");

  doc.RestoreHistory(5000, 1, {10, 20, 0});
  EXPECT_EQ(doc.OccurrenceCount(), Cccattext::kMaxHistory);
  EXPECT_EQ(doc.OccurrenceIndex(), 1);
}

TEST_F(CccattextTest, GoesToACitation) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 1);
  const std::int64_t p = doc.GotoCitation("", "", "", "", "1", "240");
  ASSERT_GT(p, 0);
  doc.SetCurrentPosition(p);
  std::int64_t offset = -1;
  EXPECT_TRUE(doc.LineText(0, &offset).starts_with("LINE 240 "));
  EXPECT_EQ(doc.LineLevel('z', p), "240");
  EXPECT_EQ(doc.GotoCitation("", "", "", "", "9", "1"), -1);
}

TEST_F(CccattextTest, HitOnABlocksLastLineShowsTheLineBeforeAndAnEmptyLine) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 1);
  // Line 1.400 is the last line of the work's second block.
  const std::int64_t from = doc.GotoCitation("", "", "", "", "1", "400");
  ASSERT_GT(from, 0);
  ASSERT_EQ(doc.FindFirst("KAI", from, 0, 3), 1);
  const std::string context = doc.ShowHitContext(false, 'g');
  EXPECT_TRUE(context.starts_with("LINE 399 ")) << context;
  EXPECT_NE(context.find("\r\nLINE 400 "), std::string::npos) << context;
  EXPECT_TRUE(context.ends_with("\r\n")) << context;
}

TEST_F(CccattextTest, HitOnAWorksFirstLineShowsItAndTheTwoAfter) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(doc.FindFirst("A)NHR", 0, 0, 3), 1);
  EXPECT_EQ(doc.ShowHitContext(false, 'g'), "LO/GOS A)NH/R\r\nA)NHR KAI\\ LO/GOS\r\nTELOS");
  EXPECT_EQ(doc.FindNext("A)NHR", 0, 0, 3), 1);
  EXPECT_EQ(doc.ShowHitContext(true, 'g',
                               [](std::string_view s, bool greek) {
                                 return std::string(greek ? "g:" : "l:") + std::string(s);
                               }),
            "g:LO/GOS A)NH/R\r\ng:A)NHR KAI\\ LO/GOS\r\ng:TELOS");
}

}  // namespace
}  // namespace kelidon::text
