// The find run answers short finds at once and steps through long works one 8192-byte
// block at a time, never past the work's end.

#include "text/find_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/author_corpus_fixture.h"
#include "text/cccattext.h"

namespace kelidon::text {
namespace {

using text::testing::NumberedLines;
using text::testing::WrittenCorpus;

// Work 1 is long (many blocks) with "QEOS" only in line 1500; work 2 is short with
// "QEOS" in its first line; work 3 long without it, and work 4 holds it.
std::string Source() {
  std::string long_work = NumberedLines(2000);
  const std::string line = "1.1500 LINE 1500";
  long_work.replace(long_work.find(line), line.size(), "1.1500 QEOS 1500");
  return "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
         "@work 1 Longum\n@levels book/line\n" +
         long_work + "@work 2 Breve\n@levels book/line\n1.1 QEOS KAI\n1.2 KAI\n" +
         "@work 3 Sine\n@levels book/line\n" + NumberedLines(800) +
         "@work 4 Cum\n@levels book/line\n1.1 QEOS\n";
}

struct Lines : FindRunView {
  void SetLine(int id, const std::string& text) override {
    lines.push_back(std::to_string(id) + " " + text);
  }
  void SetStatus(const std::string& text) override { status = text; }
  std::vector<std::string> lines;
  std::string status;
};

// Steps until the run answers; the number of steps in *steps.
FindRun::Result Drive(FindRun& run, int* steps) {
  *steps = 0;
  FindRun::Result r = run.Open();
  while (r == FindRun::kStepping && *steps < 10000) {
    r = run.Step();
    ++*steps;
  }
  return r;
}

class FindRunTest : public ::testing::Test {
 protected:
  FindRunTest() : corpus_(Source()) {}
  Cccattext Open(int work) { return Cccattext(corpus_.profile, "TLG", "TLG0001", work); }

  WrittenCorpus corpus_;
};

TEST_F(FindRunTest, AShortWorkIsSearchedAtOnceAndALongOneBlockByBlock) {
  struct {
    int work;
    const char* pattern;
    FindRun::Result result;
    bool stepped;
  } cases[] = {
      {2, "QEOS", FindRun::kFound, false},
      {2, "LOGOS", FindRun::kEndOfWork, false},
      {1, "QEOS", FindRun::kFound, true},
      {1, "LOGOS", FindRun::kEndOfWork, true},
      // Work 4's QEOS lies past work 3's end: the find there ends at the work's end.
      {3, "QEOS", FindRun::kEndOfWork, true},
  };
  for (const auto& c : cases) {
    Cccattext text = Open(c.work);
    ASSERT_TRUE(text.Found()) << c.work;
    Lines view;
    FindRun run(text, c.pattern, false, 0, view);
    int steps = 0;
    EXPECT_EQ(Drive(run, &steps), c.result) << c.work << " " << c.pattern;
    EXPECT_EQ(steps > 0, c.stepped) << c.work << " " << c.pattern;
    if (c.result == FindRun::kFound) {
      EXPECT_GE(text.CurrentHit(), text.WorkStart());
      EXPECT_LE(text.CurrentHit(), text.WorkEnd());
      EXPECT_NE(text.ShowHitContext(false, 'g').find("QEOS"), std::string::npos);
    }
    if (c.stepped) {
      // Each step searches at most one block of the work.
      const std::int64_t blocks = (text.WorkEnd() - text.WorkStart()) / 8192 + 2;
      EXPECT_LE(steps, blocks);
      ASSERT_FALSE(view.lines.empty());
      EXPECT_EQ(view.lines.front().rfind("225 Characters to search: ", 0), 0u);
    }
  }
}

// Every line "GOS KAI QEOS LO/-": a LOGOS hyphenated across every line end, block ends
// among them, and a KAI whose QEOS follows. A hit the matcher told only once it had read
// the next block lay below the next step's start, and the find passed over it.
TEST(FindRunSteps, KeepAHitToldOnlyOnceTheNextBlockIsRead) {
  constexpr int kLines = 1500;
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Longum\n@levels book/line\n";
  for (int n = 1; n <= kLines; ++n) source += "1." + std::to_string(n) + " GOS KAI QEOS LO/-\n";
  const WrittenCorpus corpus(source);
  struct {
    const char* pattern;
    int hits;
  } cases[] = {{"LOGOS", kLines - 1}, {"KAI&&QEOS", kLines}, {"KAI&!ZZZ", kLines}};
  for (const auto& c : cases) {
    Cccattext text(corpus.profile, "TLG", "TLG0001", 1);
    ASSERT_GT(text.WorkEnd() - text.WorkStart(), 3 * 8192) << "the work spans blocks";
    Lines view;
    int hits = 0;
    for (bool continuing = false;; continuing = true, ++hits) {
      FindRun run(text, c.pattern, continuing, 0, view);
      int steps = 0;
      if (Drive(run, &steps) != FindRun::kFound) break;
    }
    EXPECT_EQ(hits, c.hits) << c.pattern;
  }
}

TEST_F(FindRunTest, CancelAnswersCancelledAndStopsTheSteps) {
  Cccattext text = Open(1);
  Lines view;
  FindRun run(text, "LOGOS", false, 0, view);
  ASSERT_EQ(run.Open(), FindRun::kStepping);
  EXPECT_EQ(run.Step(), FindRun::kStepping);
  EXPECT_EQ(run.Cancel(), FindRun::kCancelled);
  EXPECT_EQ(run.Step(), FindRun::kCancelled);
}

}  // namespace
}  // namespace kelidon::text
