// The dialog run, stepped as the Prepare Search dialog's timer steps it: what it records in
// the result set, what it shows, and how it ends.

#include "search/dialog_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "corpus/author_table.h"
#include "search/sresults.h"
#include "text/author_corpus_fixture.h"

namespace kelidon::search {
namespace {

using text::testing::NumberedLines;
using text::testing::WrittenCorpus;

// Author 1 with a long work of "KAI" lines (about 8 an line) and a short one, author 2
// (no text files are written for a table entry without works? it has one) short.
std::string Source(int lines) {
  return "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Primus\n"
         "@work 1 Longum\n@levels book/line\n" +
         NumberedLines(lines) + "@work 2 Breve\n@levels book/line\n1.1 KAI QEOS\n" +
         "@author TLG0002 g &1Secundus\n@work 1 Unum\n@levels book/line\n1.1 QEOS KAI QEOS\n";
}

class View : public DialogRunView {
 public:
  void SetLine(int id, const std::string& text) override { lines[id] = text; }
  void SetStatus(const std::string& text) override { status = text; }
  void EnableResults() override { results_enabled = true; }
  void RunEnded() override { ++ended; }
  void PassedOver(const std::vector<std::string>& texts) override { passed_over.push_back(texts); }
  int CapturedCountNow() override { return count_now; }
  std::string DisplayNameAt(int position) override {
    return "Author at " + std::to_string(position);
  }

  std::map<int, std::string> lines;
  std::string status;
  bool results_enabled = false;
  int ended = 0;
  int count_now = 0;
  std::vector<std::vector<std::string>> passed_over;  // as each run ended
};

class DialogRunTest : public ::testing::Test {
 protected:
  explicit DialogRunTest(int lines = 400)
      : corpus_(Source(lines)),
        table_((corpus_.profile.SetCurrentCorpusKind(WrittenCorpus::kKind), corpus_.profile),
               WrittenCorpus::kKind),
        results_(corpus_.profile.files()) {
    results_.begin_set("KELABC.INI", "TLGSearchResults", "KAI", "3", "g", false);
  }

  // The captured authors TLG0001 and TLG0002 (by their table entries).
  std::vector<CapturedAuthor> Both() {
    return {{0, table_.find_entry("TLG0001")}, {1, table_.find_entry("TLG0002")}};
  }

  // Steps until the run is idle; the number of steps.
  int Drive(DialogRun& run) {
    int steps = 0;
    while (run.Armed() != DialogRun::kIdle && steps < 1000000) {
      run.RunStep();
      ++steps;
    }
    return steps;
  }

  WrittenCorpus corpus_;
  corpus::AuthorTable table_;
  Csresults results_;
  View view_;
};

TEST_F(DialogRunTest, RecordsEveryAuthorWorkAndHitStepByStep) {
  view_.count_now = 2;
  DialogRun run(corpus_.profile, table_, "TLG", results_, view_);
  run.Begin(Both(), "QEOS", 3);
  EXPECT_TRUE(run.Running());
  const int steps = Drive(run);
  EXPECT_FALSE(run.Running());
  EXPECT_EQ(view_.ended, 1);
  EXPECT_EQ(run.HitCount(), 3);
  EXPECT_EQ(run.WorksSearched(), 3);
  // The long work takes one step per block.
  EXPECT_GT(steps, 3);
  EXPECT_EQ(results_.author_count(), 2);
  EXPECT_EQ(results_.work_count(), 3);
  ASSERT_EQ(results_.hit_count(), 3);
  EXPECT_EQ(results_.author_line(1), "TLG0002:  Author at 1");
  EXPECT_EQ(results_.work_line(1).rfind("TLG0001,2: ", 0), 0u) << results_.work_line(1);
  EXPECT_TRUE(view_.results_enabled);
  EXPECT_EQ(view_.lines[DialogRunView::kFoundLine], "3 occurrences found.");
  EXPECT_EQ(view_.lines[DialogRunView::kSearchedLine], "Search complete.");
  EXPECT_EQ(view_.status, "Search complete.");
  EXPECT_EQ(view_.lines[DialogRunView::kWorkLine], "");
}

TEST_F(DialogRunTest, EndsAsTheUserOrTheListSays) {
  struct {
    const char* name;
    int count_now;
    bool terminate;
    const char* ending;
    int hits;
  } cases[] = {
      // Terminate while a step is armed: no step runs after it.
      {"terminate", 2, true, "Search terminated before completion.", 0},
      // The list was edited: the run ends before the first author.
      {"list edited", 3, false, "Search complete.", 0},
  };
  for (const auto& c : cases) {
    View view;
    view.count_now = c.count_now;
    DialogRun run(corpus_.profile, table_, "TLG", results_, view);
    run.Begin(Both(), "QEOS", 3);
    if (c.terminate) {
      EXPECT_EQ(run.RunStep(), DialogRun::kNextStep) << c.name;
      run.Terminate();
      EXPECT_FALSE(run.Running());
    }
    EXPECT_LE(Drive(run), 2) << c.name;
    EXPECT_EQ(view.lines[DialogRunView::kSearchedLine], c.ending) << c.name;
    EXPECT_EQ(run.HitCount(), c.hits) << c.name;
    EXPECT_EQ(view.ended, 1) << c.name;
  }
}

TEST_F(DialogRunTest, PassesOverAnAuthorWithoutTextAndEndsAnEmptyRun) {
  view_.count_now = 2;
  DialogRun run(corpus_.profile, table_, "TLG", results_, view_);
  run.Begin({{0, 9999}, {1, table_.find_entry("TLG0002")}}, "QEOS", 3);
  Drive(run);
  EXPECT_EQ(results_.author_count(), 1);
  EXPECT_EQ(run.HitCount(), 2);

  View empty;
  DialogRun none(corpus_.profile, table_, "TLG", results_, empty);
  none.Begin({}, "QEOS", 3);
  EXPECT_EQ(none.RunStep(), DialogRun::kIdle);
  EXPECT_EQ(empty.lines[DialogRunView::kSearchedLine], "Search complete.");
}

// Damaged files: what is left out is told as the run ends, each text with why; the rest is
// searched, and a sound run tells nothing.
TEST_F(DialogRunTest, TellsTheTextsItCouldNotSearch) {
  view_.count_now = 2;
  {
    DialogRun sound(corpus_.profile, table_, "TLG", results_, view_);
    sound.Begin(Both(), "QEOS", 3);
    Drive(sound);
    EXPECT_TRUE(view_.passed_over.empty());
  }
  // The first author's text cut short within its long work, the second's gone.
  std::filesystem::resize_file(corpus_.dir.path() / "TLG0001.TXT", 8192);
  std::filesystem::remove(corpus_.dir.path() / "TLG0002.TXT");
  DialogRun run(corpus_.profile, table_, "TLG", results_, view_);
  run.Begin(Both(), "QEOS", 3);
  Drive(run);
  EXPECT_EQ(run.HitCount(), 0);
  EXPECT_EQ(view_.lines[DialogRunView::kSearchedLine], "Search complete.");
  EXPECT_EQ(view_.ended, 2);
  ASSERT_EQ(view_.passed_over.size(), 1u);
  const std::vector<std::string>& told = view_.passed_over[0];
  ASSERT_EQ(told.size(), 3u);
  for (const char* work : {"Longum", "Breve"}) {
    const std::string& line = told[work[0] == 'L' ? 0 : 1];
    EXPECT_TRUE(line.starts_with("Author at 0: " + std::string(work) + ": TLG0001.TXT: block "))
        << line;
    EXPECT_TRUE(
        line.ends_with(" lies past the file's end: the text is shorter than the ID table "
                       "says"))
        << line;
  }
  EXPECT_TRUE(told[2].starts_with("Author at 1: TLG0002.TXT: ")) << told[2];
  EXPECT_EQ(run.PassedOver(), told);
}

TEST(DialogRunSteps, AStepEndsAtTheLastByteOfTheBlockPastThePosition) {
  // position (the last byte searched) → the last byte of the next step
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {-1, 8191}, {0, 8191}, {8190, 8191}, {8191, 16383}, {8192, 16383}, {16382, 16383}};
  for (const auto& [position, end] : cases)
    EXPECT_EQ(DialogRun::StepEnd(position), end) << position;
}

class DialogRunLimitTest : public DialogRunTest {
 protected:
  DialogRunLimitTest() : DialogRunTest(7000) {}
};

TEST_F(DialogRunLimitTest, The50000thHitIsRecordedAndEndsTheRun) {
  view_.count_now = 2;
  DialogRun run(corpus_.profile, table_, "TLG", results_, view_);
  run.Begin(Both(), "KAI", 3);
  Drive(run);
  EXPECT_EQ(run.HitCount(), 50000);
  EXPECT_EQ(results_.hit_count(), 50000);
  EXPECT_EQ(results_.author_count(), 1) << "the run ends before the second author";
  EXPECT_EQ(view_.lines[DialogRunView::kSearchedLine], "Maximum search count exceeded..");
  EXPECT_EQ(view_.status, "Maximum search count exceeded..");
}

// A Latin author of the table whose stem holds no "LAT" (an inscription): the run read its
// text as Greek, where the search window and kelidon-cli read it as Latin, and DIUI did not
// find "divi".
TEST(DialogRunLanguage, ALatinAuthorWithoutLatInItsStemIsSearchedAsLatin) {
  WrittenCorpus corpus(
      "@group *INS g Inscriptions\n@author INS0025 l Ancyra\n@work 1 Res Gestae\n"
      "@levels line\n1 Res gestae divi Augusti, Iulius\n");
  corpus.profile.SetHardDisk(config::Store::kPhi6, corpus.dir.path().string());
  corpus.profile.SetCurrentCorpusKind(corpus::kPhi6);
  const corpus::AuthorTable table(corpus.profile, corpus::kPhi6);
  Csresults results(corpus.profile.files());
  results.begin_set("KELABC.INI", "PHI6 / 7SearchResults", "DIUI", "3", "l", false);
  View view;
  view.count_now = 1;
  DialogRun run(corpus.profile, table, "PHI6 / 7", results, view);
  run.Begin({{0, table.find_entry("INS0025")}}, "DIUI", 3);
  while (run.Armed() != DialogRun::kIdle) run.RunStep();
  EXPECT_EQ(run.HitCount(), 1);
}

}  // namespace
}  // namespace kelidon::search
