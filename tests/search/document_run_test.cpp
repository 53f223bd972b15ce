// The document run: detail levels by author count, the 4000-hit allowance, its statuses
// and end updates, and the same results on any number of workers.

#include "search/document_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "search/search_doc.h"
#include "text/author_corpus_fixture.h"
#include "text/search_observer.h"

namespace kelidon::search {
namespace {

using text::testing::NumberedLines;
using text::testing::WrittenCorpus;

// Pads to four digits, so 4 gives TLG0004; the corpus source, Document and the expected file stems
// all take their keys from here and so agree.
std::string Key(int a) {
  char key[16];
  std::snprintf(key, sizeof key, "TLG%04d", a);
  return key;
}

// 60 small authors with two works each (QEOS once in each), then authors 61 and 62 with
// about 2400 "KAI" each, and 63 with a work of over 64 KB without QEOS or KAI.
std::string Source() {
  std::string source = "@group *TLG g Thesaurus Linguae Graecae\n";
  for (int a = 1; a <= 63; ++a) {
    source += "@author " + Key(a) + " g &1Auctor " + std::to_string(a) + "\n";
    source += "@work 1 Primum\n@levels line\n1 QEOS KAI\n2 LOGOS\n";
    // Work 3 is written between works 1 and 2, so the work numbers of authors 61 to 63 do not rise
    // in source order.
    if (a == 61 || a == 62) source += "@work 3 Longum\n@levels book/line\n" + NumberedLines(300);
    if (a == 63) source += "@work 3 Longius\n@levels book/line\n" + NumberedLines(20000, 8);
    source += "@work 2 Secundum\n@levels line\n1 LOGOS QEOS\n";
  }
  return source;
}

// Keeps the updates in the order they arrive; the null test lets an update without an author leave
// only its value.
struct Recorder : SearchDocListener {
  void Update(int value, text::Cauthor* author) override {
    updates.push_back(value);
    if (author) authors.push_back(author->FileStem());
  }
  int Count(int value) const {
    return static_cast<int>(std::count(updates.begin(), updates.end(), value));
  }
  std::vector<int> updates;
  std::vector<std::string> authors;
};

// Asks for a stop from the first poll on, so the interrupted case does not depend on timing.
struct StopAtOnce : text::StopSignal {
  bool StopRequested() override { return true; }
};

// Documents are given the address of recorder_, so the tests hold them as locals, which die before
// the fixture does.
class DocumentRunTest : public ::testing::Test {
 protected:
  DocumentRunTest() : corpus_(Source()) {}

  // A document over the authors from..to (inclusive), searching for `pattern`.
  std::unique_ptr<Csearch_doc> Document(int from, int to, const char* pattern, int mode = 3) {
    auto doc = std::make_unique<Csearch_doc>(nullptr, &corpus_.profile);
    // With from greater than to the loop adds nobody, which is how a test gets a document without
    // authors.
    for (int a = from; a <= to; ++a)
      doc->add_spec_author("Auctor " + std::to_string(a), Key(a), WrittenCorpus::kKind, 0);
    doc->set_spec(pattern, mode);
    doc->AddListener(&recorder_);
    return doc;
  }

  WrittenCorpus corpus_;
  Recorder recorder_;
};

// Works 1 and 2 of each author hold QEOS once, so 14, 15 and 50 authors give 28, 30 and 100 hits.
// The detail level falls from 4 to 1 between 14 and 15 authors and is 0 at 50.
TEST_F(DocumentRunTest, TheAuthorCountSetsWhatTheViewsHear) {
  // The long author last searched has sections without hits: progress is told at detail 4.
  struct {
    int authors;
    int detail;
    // The update that announces a hit: kHitInWork at details 4 and 1, kHit at 0.
    int hit_update;
    bool progress;
    // Whether a result author has a list of its works, expected at detail 4 alone.
    bool works;
  } cases[] = {
      {14, 4, text::kHitInWork, true, true},
      {15, 1, text::kHitInWork, false, false},
      {50, 0, text::kHit, false, false},
  };
  for (const auto& c : cases) {
    // Assigning a fresh value empties the record but keeps the address that Document registers.
    recorder_ = Recorder{};
    // The range is inclusive: 14 authors start at 64 - 14 = 50 and end at 63.
    const int first = 64 - c.authors;
    auto doc = Document(first, 63, "QEOS");
    const DocumentRunOutcome outcome = RunDocument(*doc, corpus_.profile, nullptr, 3);
    EXPECT_EQ(outcome.status, kRunCompleted) << c.authors;
    EXPECT_EQ(outcome.result, 2 * c.authors);
    EXPECT_EQ(doc->DetailLevel(), c.detail);
    EXPECT_TRUE(doc->Completed());
    EXPECT_FALSE(doc->SearchPending());
    // The run uses up the specification: its authors now count as result authors.
    EXPECT_EQ(doc->SpecAuthorCount(), 0);
    ASSERT_EQ(doc->ResultAuthorCount(), c.authors);
    EXPECT_EQ(recorder_.updates.front(), text::kRunStarted);
    EXPECT_EQ(recorder_.updates.back(), kRunCompletedUpdate);
    EXPECT_EQ(recorder_.Count(c.hit_update), 2 * c.authors) << c.authors;
    EXPECT_EQ(recorder_.Count(text::kProgress) > 0, c.progress) << c.authors;
    // kAuthorEnded is silent at detail 0, while kAuthorFinished comes once per author in all three
    // rows.
    EXPECT_EQ(recorder_.Count(text::kAuthorEnded), c.detail > 0 ? c.authors : 0);
    EXPECT_EQ(recorder_.Count(text::kAuthorFinished), c.authors);
    EXPECT_EQ(doc->Results()[0]->Works().empty(), !c.works) << c.authors;
    // The views hear of the authors in the document's order.
    EXPECT_EQ(recorder_.authors.front(), Key(first));
    EXPECT_EQ(recorder_.authors.back(), Key(63));
    EXPECT_EQ(doc->Results()[0]->Results().size(), 2u);
  }
}

TEST_F(DocumentRunTest, TheDocumentKeepsTheFirst4000HitsAndTheRunCountsThemAll) {
  // The run once stopped at the author that reached 4000 hits and called that its maximum
  // time; it goes on now, and tells every hit it found.
  std::vector<std::vector<std::size_t>> kept;
  for (int jobs : {1, 3}) {
    recorder_ = Recorder{};
    auto doc = Document(60, 63, "KAI", 3);
    const DocumentRunOutcome outcome = RunDocument(*doc, corpus_.profile, nullptr, jobs);
    EXPECT_EQ(outcome.status, kRunCompleted);
    EXPECT_EQ(recorder_.updates.back(), kRunCompletedUpdate);
    EXPECT_TRUE(doc->Completed());
    const auto& authors = doc->Results();
    ASSERT_EQ(authors.size(), 4u);
    const std::size_t first = authors[1]->Results().size();
    EXPECT_GT(first, 2000u);
    // The second long author keeps what the allowance leaves, the one after nothing.
    EXPECT_EQ(authors[0]->Results().size() + first + authors[2]->Results().size(), 4000u);
    EXPECT_EQ(authors[2]->SearchStatus(), text::Cauthor::kResultLimitReached);
    EXPECT_EQ(outcome.result, 4000);
    EXPECT_EQ(recorder_.Count(text::kHitInWork), 4000);
    // Every author was searched, and every hit counted: 1 + about 2400 + about 2400 + 1.
    EXPECT_EQ(recorder_.Count(text::kAuthorFinished), 4);
    EXPECT_GT(outcome.found, 4800);
    EXPECT_EQ(doc->HitsFound(), outcome.found);
    kept.push_back({authors[0]->Results().size(), first, authors[2]->Results().size(),
                    static_cast<std::size_t>(outcome.found)});
  }
  EXPECT_EQ(kept[0], kept[1]);
}

TEST_F(DocumentRunTest, EndsAsItsStatusSays) {
  {
    auto doc = Document(1, 0, "QEOS");  // no authors
    const DocumentRunOutcome outcome = RunDocument(*doc, corpus_.profile);
    EXPECT_EQ(outcome.status, kRunNotStarted);
    EXPECT_FALSE(doc->SearchPending());
    // Checked before the second RunDocument call, so the list holds the first run's updates alone.
    EXPECT_EQ(recorder_.updates, std::vector<int>{text::kRunStarted});
    EXPECT_EQ(RunDocument(*doc, corpus_.profile).result, -1) << "nothing pending";
  }
  {
    recorder_ = Recorder{};
    auto doc = Document(1, 3, "QEOS");
    // Source writes no TLG0999, so the run fails at this author, index 3; author 3 before it keeps
    // its two hits.
    doc->add_spec_author("Nemo", "TLG0999", WrittenCorpus::kKind, 0);
    doc->add_spec_author("Auctor 4", Key(4), WrittenCorpus::kKind, 0);
    const DocumentRunOutcome outcome = RunDocument(*doc, corpus_.profile, nullptr, 2);
    EXPECT_EQ(outcome.status, kRunFileError);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.message_id, 281);
    EXPECT_EQ(recorder_.updates.back(), kRunAbortedUpdate);
    EXPECT_EQ(doc->Results()[2]->Results().size(), 2u);
    EXPECT_TRUE(doc->Results()[4]->Results().empty()) << "never searched";
  }
  {
    recorder_ = Recorder{};
    auto doc = Document(1, 20, "QEOS");
    StopAtOnce esc;
    const DocumentRunOutcome outcome = RunDocument(*doc, corpus_.profile, &esc, 2);
    EXPECT_EQ(outcome.status, kRunInterrupted);
    EXPECT_EQ(recorder_.updates.back(), kRunInterruptedUpdate);
    EXPECT_FALSE(doc->Completed());
    // Checks just the last of the 20 authors, leaving open how many had begun when the workers saw
    // the stop.
    EXPECT_TRUE(doc->Results().back()->Results().empty());
  }
}

// Flattens each run into one list and compares it with the single worker's. An author with two
// hits adds position, work, position, work, -1.
TEST_F(DocumentRunTest, AnyNumberOfWorkersKeepsTheSameHitsAndWorks) {
  std::vector<std::vector<std::int64_t>> runs;
  for (int jobs : {1, 2, 5}) {
    auto doc = Document(55, 62, "LOGOS", 0);
    RunDocument(*doc, corpus_.profile, nullptr, jobs);
    std::vector<std::int64_t> flat;
    for (const auto& author : doc->Results()) {
      for (const auto& r : author->Results()) {
        flat.push_back(r.position);
        flat.push_back(r.work);
      }
      // The -1 closes each author, even one without hits, so a hit that moved to a neighbouring
      // author would change the list.
      flat.push_back(-1);
    }
    runs.push_back(flat);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0], runs[2]);
}

}  // namespace
}  // namespace kelidon::search
