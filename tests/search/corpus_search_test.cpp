// The corpus search on many workers hands over the same hits, in the same order, as one
// worker and as the authors searched one by one.

#include "search/corpus_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "search/ordered_pool.h"
#include "text/author_corpus_fixture.h"
#include "text/cauthor.h"
#include "text/hit_sink.h"
#include "text/text_errors.h"

namespace kelidon::search {
namespace {

using text::testing::NumberedLines;
using text::testing::WrittenCorpus;

TEST(OrderedPool, DeliversInOrderWhateverOrderTheJobsFinishIn) {
  for (int jobs : {1, 2, 4}) {
    // The pool is built anew for each number of jobs, so the peak measured below belongs to that
    // number alone.
    OrderedPool pool(jobs, static_cast<std::size_t>(jobs));
    std::vector<std::size_t> delivered;
    std::atomic<int> running{0}, most{0};
    const std::size_t count = 40;
    pool.Run(
        count,
        [&](std::size_t i, int) {
          const int now = ++running;
          int seen = most.load();
          // Raises most to now unless another job has already recorded as much. When the exchange
          // fails it loads the current value into seen, and the condition is tested again with
          // that.
          while (now > seen && !most.compare_exchange_weak(seen, now)) {
          }
          // Later jobs finish first, so delivery has to wait for the earlier ones.
          std::this_thread::sleep_for(std::chrono::microseconds((count - i) * 50));
          --running;
        },
        [&](std::size_t i) {
          // A plain vector without a lock: the test relies on deliveries not overlapping, while
          // the jobs themselves share only atomics.
          delivered.push_back(i);
          return true;
        });
    ASSERT_EQ(delivered.size(), count) << jobs;
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(delivered[i], i) << jobs;
    // An upper bound only, since the scheduler may never let all the workers run at the same
    // moment.
    EXPECT_LE(most.load(), jobs);
  }
}

// The same pool goes through all the runs below, so each also shows that a stop, a failure or an
// empty run before it leaves the pool usable.
TEST(OrderedPool, EndsWhenDeliveryOrPollSaysSoAndPassesOnAJobsFailure) {
  // Three workers, and one job at a time on the calling thread.
  for (const bool alone : {false, true}) {
    OrderedPool pool(alone ? 1 : 3);
    if (alone) pool.RunAloneWithOneJob();
    std::vector<std::size_t> delivered;
    // Run returns the number of deliveries, including the one that ended it: items 0 to 3 return
    // true, item 4 returns false, which makes 5.
    EXPECT_EQ(pool.Run(
                  100, [](std::size_t, int) {},
                  [&](std::size_t i) {
                    delivered.push_back(i);
                    return i < 4;
                  }),
              5u);
    EXPECT_EQ(delivered.size(), 5u);

    std::atomic<bool> release{false};
    const std::size_t polled = pool.Run(
        10,
        [&](std::size_t, int) {
          // The flag release stays false, so only pool.Stopping() lets these jobs end. The poll
          // says stop at once, and nothing is delivered.
          while (!release && !pool.Stopping())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [](std::size_t) { return true; }, [] { return true; }, 1);
    EXPECT_EQ(polled, 0u);

    // The exception is thrown inside a job, on a worker thread when there are three, and must come
    // out of Run on the calling thread.
    EXPECT_THROW(pool.Run(
                     10,
                     [](std::size_t i, int) {
                       if (i == 3) throw std::runtime_error("job 3");
                     },
                     [](std::size_t) { return true; }),
                 std::runtime_error);
    EXPECT_EQ(pool.Run(
                  0, [](std::size_t, int) {}, [](std::size_t) { return true; }),
              0u);

    // A job that runs long hears of a stop the poll says while it runs; it is not delivered.
    std::atomic<int> asked{0};
    delivered.clear();
    // Jobs 0 and 1 return at once and are delivered. Job 2 waits until the poll, asked for the
    // 21st time, says stop; it then returns but is not delivered, so the result is 2.
    EXPECT_EQ(pool.Run(
                  10,
                  [&](std::size_t i, int) {
                    while (i == 2 && !pool.Stopping())
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  },
                  [&](std::size_t i) {
                    delivered.push_back(i);
                    return true;
                  },
                  [&] { return ++asked > 20; }, 1),
              2u)
        << (alone ? "alone" : "workers");
    EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1}));
  }
}

// Twelve authors of different lengths, one of them listed twice and one without files.
std::string ManyAuthors() {
  // Builds the source text from which WrittenCorpus makes the author files.
  std::string source = "@group *TLG g Thesaurus Linguae Graecae\n";
  for (int a = 1; a <= 12; ++a) {
    char key[16];
    std::snprintf(key, sizeof key, "TLG%04d", a);
    source += "@author " + std::string(key) + " g &1Author " + std::to_string(a) + "\n";
    source += "@work 1 Opus\n@levels book/line\n";
    // The number of lines grows with the square of a, from 70 for author 1 to 4360 for author 12.
    // Short authors are done long before long ones, which puts the ordering of the results to the
    // test.
    source += NumberedLines(40 + a * a * 30, 30 + a * 3);
    // Authors 3, 6, 9 and 12 get a second work, so an author's hits can come from more than one
    // work.
    if (a % 3 == 0) source += "@work 2 Alterum\n@levels book/line\n" + NumberedLines(200);
  }
  return source;
}

// The index is the place in the list of targets, not the author's number, so an author listed
// twice keeps two separate sets of hits.
struct Delivered {
  std::vector<std::pair<std::size_t, std::int64_t>> hits;
  std::vector<std::size_t> started, failed;
};

// Records what the search hands over, in the order of the calls. The default limit is too large to
// be reached, so without an argument the sink never stops the run.
class RecordingSink : public CorpusSearchSink {
 public:
  explicit RecordingSink(std::size_t limit = SIZE_MAX) : limit_(limit) {}
  void AuthorStarted(std::size_t index) override { got.started.push_back(index); }
  bool Hit(std::size_t index, std::int64_t offset) override {
    // The hit that meets the limit is refused and not recorded; with a limit of 0 that is the very
    // first one.
    if (got.hits.size() >= limit_) return false;
    got.hits.emplace_back(index, offset);
    return true;
  }
  bool AuthorFailed(std::size_t index, std::string_view, bool) override {
    got.failed.push_back(index);
    // Returning true lets the run go on to the next author after a failure.
    return true;
  }
  Delivered got;

 private:
  std::size_t limit_;
};

// Each author's hits made into one piece on the worker that found them.
class StagingSink : public RecordingSink {
 public:
  struct Made : StagedHits {
    std::size_t index = 0;
    std::vector<std::int64_t> hits;
  };
  // Take fills only the piece it returns and touches nothing shared, so it needs no lock on a
  // worker. It copies the offsets because a span does not own them.
  struct Stage : HitStage {
    std::unique_ptr<StagedHits> Take(std::size_t index, std::span<const std::int64_t> hits,
                                     const std::function<bool()>&) override {
      auto made = std::make_unique<Made>();
      made->index = index;
      made->hits.assign(hits.begin(), hits.end());
      return made;
    }
  };
  std::unique_ptr<HitStage> NewStage() override {
    ++stages;
    return std::make_unique<Stage>();
  }
  bool Hit(std::size_t, std::int64_t) override { return false; }  // staged hits come whole
  bool Staged(std::size_t index, std::unique_ptr<StagedHits> staged, std::int64_t hits) override {
    // The cast holds because the stages handed out by NewStage make nothing but Made.
    const auto& made = static_cast<const Made&>(*staged);
    EXPECT_EQ(made.index, index);
    EXPECT_EQ(static_cast<std::int64_t>(made.hits.size()), hits);
    for (const std::int64_t offset : made.hits) got.hits.emplace_back(index, offset);
    return true;
  }
  int stages = 0;
};

// Hit refuses, so if a hit were handed over singly the run would stop there and the total would
// fall short.
class CountingOnly : public CorpusSearchSink {
 public:
  bool CountsOnly() const override { return true; }
  bool Hit(std::size_t, std::int64_t) override { return false; }
  bool Counted(std::size_t, std::int64_t hits) override {
    total += hits;
    return true;
  }
  std::int64_t total = 0;
};

class CorpusSearchTest : public ::testing::Test {
 protected:
  CorpusSearchTest() : corpus_(ManyAuthors()) {
    for (int a = 1; a <= 12; ++a) {
      char key[16];
      std::snprintf(key, sizeof key, "TLG%04d", a);
      targets_.push_back({key, false});
      // Comes right after TLG0005, at index 5, which is the one index the tests expect in failed.
      // The authors after it are shifted by one, TLG0006 being at index 6.
      if (a == 5) targets_.push_back({"TLG0099", false});  // listed, no files
    }
    // The author listed twice: TLG0003 is at index 2 and again at index 13, the last of 14
    // targets.
    targets_.push_back({"TLG0003", false});
  }

  // The hits of each author searched alone, one after the other.
  std::vector<std::pair<std::size_t, std::int64_t>> OneByOne(const char* pattern, int mode) {
    std::vector<std::pair<std::size_t, std::int64_t>> out;
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      // A new sink for each target, so the offsets gathered belong to index i alone.
      struct Sink : text::HitSink {
        void Take(std::int64_t offset) override { offsets.push_back(offset); }
        std::vector<std::int64_t> offsets;
      } sink;
      text::Cauthor author("", targets_[i].key, WrittenCorpus::kKind, 0, 0, 0, nullptr,
                           &corpus_.profile);
      // TLG0099 has no files and throws here. Swallowing the error leaves its sink empty, as the
      // corpus search gives no hits for a failed author.
      try {
        author.SearchAuthor(corpus_.profile, {.pattern = pattern, .mode = mode, .sink = &sink});
      } catch (const text::FileError&) {
      }
      for (std::int64_t offset : sink.offsets) out.emplace_back(i, offset);
    }
    return out;
  }

  WrittenCorpus corpus_;
  std::vector<SearchTarget> targets_;
};

TEST_F(CorpusSearchTest, EveryNumberOfWorkersGivesTheHitsOfTheAuthorsSearchedOneByOne) {
  struct {
    const char* pattern;
    int mode;
  } cases[] = {{"KAI", 3}, {"LINE 1", 0}, {"KAI&&LINE", 0}, {"WORDS", 0}};
  for (const auto& c : cases) {
    const auto expected = OneByOne(c.pattern, c.mode);
    // Comparing two empty lists would prove nothing, so the KAI case must find something. The
    // other patterns are allowed to find nothing.
    ASSERT_FALSE(c.mode == 3 && expected.empty());
    for (int jobs : {1, 2, 3, 8}) {
      // One search object serves all three sinks, so it also has to give the same hits when it is
      // run again.
      CorpusSearch run(corpus_.profile, WrittenCorpus::kKind, c.pattern, c.mode);
      ASSERT_EQ(run.PatternStatus(), 0);
      RecordingSink sink;
      EXPECT_EQ(run.Run(targets_, sink, jobs), CorpusSearch::Ending::kCompleted);
      EXPECT_EQ(sink.got.hits, expected) << c.pattern << " jobs " << jobs;
      ASSERT_EQ(sink.got.started.size(), targets_.size());
      for (std::size_t i = 0; i < targets_.size(); ++i) EXPECT_EQ(sink.got.started[i], i);
      EXPECT_EQ(sink.got.failed, std::vector<std::size_t>{5});

      StagingSink staging;
      EXPECT_EQ(run.Run(targets_, staging, jobs), CorpusSearch::Ending::kCompleted);
      EXPECT_EQ(staging.got.hits, expected) << c.pattern << " jobs " << jobs << ", staged";
      EXPECT_EQ(staging.got.failed, std::vector<std::size_t>{5});
      // One stage is made for each worker, not for each author.
      EXPECT_EQ(staging.stages, jobs);

      CountingOnly counter;
      run.Run(targets_, counter, jobs);
      EXPECT_EQ(counter.total, static_cast<std::int64_t>(expected.size()));
    }
  }
}

TEST_F(CorpusSearchTest, ASinkLimitEndsTheRunAtTheSameHitForAnyNumberOfWorkers) {
  const auto all = OneByOne("KAI", 3);
  // The largest limit is one less than the number of hits, because the run stops only when a
  // further hit is refused. With a limit equal to that number it would complete.
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{777}, all.size() - 1}) {
    for (int jobs : {1, 4}) {
      CorpusSearch run(corpus_.profile, WrittenCorpus::kKind, "KAI", 3);
      RecordingSink sink(limit);
      EXPECT_EQ(run.Run(targets_, sink, jobs), CorpusSearch::Ending::kStoppedBySink);
      ASSERT_EQ(sink.got.hits.size(), limit);
      // The hits taken must be the first ones of the full list, not just the right number of them.
      EXPECT_TRUE(std::equal(sink.got.hits.begin(), sink.got.hits.end(), all.begin()));
    }
  }
}

TEST_F(CorpusSearchTest, AnInterruptEndsTheRunAndABadPatternIsToldBeforeIt) {
  CorpusSearch run(corpus_.profile, WrittenCorpus::kKind, "KAI", 3);
  RecordingSink sink;
  // The poll says stop from its first call, so the run ends before any author is announced to the
  // sink.
  EXPECT_EQ(run.Run(targets_, sink, 2, [] { return true; }), CorpusSearch::Ending::kInterrupted);
  EXPECT_TRUE(sink.got.started.empty());

  // One && is accepted, as in KAI&&LINE above, but two are not. The status is known from the
  // constructor on, without a run.
  CorpusSearch bad(corpus_.profile, WrittenCorpus::kKind, "A&&B&&C", 0);
  EXPECT_NE(bad.PatternStatus(), 0);
}

}  // namespace
}  // namespace kelidon::search
