/*
 * Searches many authors on the workers of an OrderedPool and hands the finds to one
 * CorpusSearchSink in target order. Run gives the pool two callbacks that meet in `outcomes`:
 * `work` fills slot i with hits, a count and any file or memory error, and `deliver` empties that
 * slot into the sink, hits before errors. The sink's CountsOnly and NewStage are asked before the
 * pool runs and fix the form of delivery for the whole run: staged objects, counts or single
 * offsets.
 */
#include "search/corpus_search.h"

#include <array>
#include <memory>
#include <new>
#include <span>

#include "corpus/paged_file.h"
#include "search/ordered_pool.h"
#include "text/cauthor.h"
#include "text/hit_sink.h"
#include "text/search_observer.h"
#include "text/text_errors.h"
#include "text/text_matcher.h"

namespace kelidon::search {
namespace {

// What one author's search leaves for its delivery.
struct AuthorOutcome {
  std::vector<std::int64_t> hits;
  std::unique_ptr<StagedHits> staged;  // with a stage, in place of `hits`
  // Kept in every mode, since Counted and Staged are given this number and not the size of `hits`,
  // which stays empty for a counting sink.
  std::int64_t count = 0;
  bool failed = false;
  bool out_of_memory = false;
  std::string message;
  std::int64_t broken_block = -1;  // the first block whose lines end at a broken run
};

class CollectingSink : public text::HitSink {
 public:
  CollectingSink(AuthorOutcome& outcome, bool counts_only)
      : outcome_(outcome), counts_only_(counts_only) {}
  void Take(std::int64_t offset) override {
    ++outcome_.count;
    if (!counts_only_) outcome_.hits.push_back(offset);
  }
  void TakeMany(std::span<const std::int64_t> offsets) override {
    outcome_.count += static_cast<std::int64_t>(offsets.size());
    if (!counts_only_) outcome_.hits.insert(outcome_.hits.end(), offsets.begin(), offsets.end());
  }
  void BrokenRun(std::int64_t block_offset) override {
    // Only the first report is kept, as a block number: with 8192-byte blocks, offset 16384 gives
    // block 2, and a later report at 24576 changes nothing.
    if (outcome_.broken_block < 0)
      outcome_.broken_block = block_offset / static_cast<std::int64_t>(corpus::kBlockSize);
  }

 private:
  AuthorOutcome& outcome_;
  bool counts_only_;
};

class PoolStop : public text::StopSignal {
 public:
  explicit PoolStop(const OrderedPool& pool) : pool_(pool) {}
  bool StopRequested() override { return pool_.Stopping(); }

 private:
  const OrderedPool& pool_;
};

// A worker's matchers, one per script, each compiled on first use and restarted for
// every text after that.
struct WorkerMatchers {
  std::array<std::unique_ptr<text::TextMatcher>, 2> by_script;
};

}  // namespace

// `settings` is held by reference and must outlive this object. The trial compile with script 0
// serves PatternStatus alone; Run does not consult it, so a caller that wants to refuse a bad
// pattern asks first.
CorpusSearch::CorpusSearch(const config::UserProfile& settings, int corpus_kind,
                           std::string pattern, int mode)
    : settings_(settings), corpus_kind_(corpus_kind), pattern_(std::move(pattern)), mode_(mode) {
  text::TextMatcher check(0);
  check.Compile(pattern_, mode_);
  pattern_status_ = check.Status();
}

CorpusSearch::Ending CorpusSearch::Run(const std::vector<SearchTarget>& targets,
                                       CorpusSearchSink& sink, int jobs,
                                       const std::function<bool()>& interrupted) {
  OrderedPool pool(jobs);
  // The caller's `interrupted` is a flag (Ctrl+C, Esc): one worker may as well be this thread.
  pool.RunAloneWithOneJob();
  std::vector<WorkerMatchers> matchers(static_cast<std::size_t>(pool.Jobs()));
  std::vector<AuthorOutcome> outcomes(targets.size());
  const bool counts_only = sink.CountsOnly();
  std::vector<std::unique_ptr<HitStage>> stages;
  // Stages are picked by worker number later, so a sink must supply one on every call or none at
  // all; a null in between would shift the numbering.
  for (int w = 0; w < pool.Jobs(); ++w)
    if (auto stage = sink.NewStage()) stages.push_back(std::move(stage));
  const bool staging = !stages.empty();
  bool sink_stopped = false;

  auto work = [&](std::size_t i, int worker) {
    AuthorOutcome& outcome = outcomes[i];
    const SearchTarget& target = targets[i];
    try {
      auto& matcher = matchers[static_cast<std::size_t>(worker)].by_script[target.latin ? 1 : 0];
      if (!matcher) {
        matcher = std::make_unique<text::TextMatcher>(target.latin ? 1 : 0);
        matcher->Compile(pattern_, mode_);
      }
      CollectingSink collect(outcome, counts_only);
      PoolStop stop(pool);
      text::Cauthor author("", target.key, corpus_kind_, 0, 0, target.latin ? 1 : 0, nullptr,
                           &settings_);
      author.SearchAuthor(settings_, {.pattern = pattern_,
                                      .mode = mode_,
                                      .matcher = matcher.get(),
                                      .interruptible = true,
                                      .polled = &stop,
                                      .sink = &collect});
    } catch (const text::FileError& e) {
      outcome.failed = true;
      outcome.message = e.what();
    } catch (const text::MemoryError& e) {
      outcome.failed = outcome.out_of_memory = true;
      outcome.message = e.what();
    } catch (const std::bad_alloc&) {
      outcome.failed = outcome.out_of_memory = true;
      outcome.message = target.key + ": no memory for the search";
    }
    // Also reached after a caught error, so a stage still gets the hits found before the failure.
    // Without stages the offsets wait in the slot for `deliver`.
    if (!staging) return;
    try {
      // Running out of memory here sets neither `failed` nor `out_of_memory`: the sink learns of
      // it from the null pointer given to Staged, whose answer decides whether the run goes on.
      outcome.staged = stages[static_cast<std::size_t>(worker)]->Take(
          i, outcome.hits, [&pool] { return pool.Stopping(); });
    } catch (const std::bad_alloc&) {
      outcome.staged.reset();  // Staged hears of it: the run ends there
    }
    outcome.hits = {};
  };

  auto deliver = [&](std::size_t i) {
    AuthorOutcome outcome = std::move(outcomes[i]);
    outcomes[i] = AuthorOutcome{};  // a delivered author's hits are freed at once
    sink.AuthorStarted(i);
    bool go_on = true;
    if (staging) {
      go_on = sink.Staged(i, std::move(outcome.staged), outcome.count);
    } else if (counts_only) {
      go_on = sink.Counted(i, outcome.count);
    } else {
      for (const std::int64_t offset : outcome.hits)
        if (!sink.Hit(i, offset)) {
          go_on = false;
          break;
        }
    }
    // One author can cause two AuthorFailed calls, this one for damage and the next for the error
    // that ended its search; refusing the first skips the second.
    if (go_on && outcome.broken_block >= 0)
      go_on = sink.AuthorFailed(i,
                                targets[i].key + ".TXT: damaged: block " +
                                    std::to_string(outcome.broken_block) +
                                    " holds a broken citation run; its lines after the run lie "
                                    "on no known line and are not searched",
                                false);
    if (go_on && outcome.failed)
      go_on = sink.AuthorFailed(i, outcome.message, outcome.out_of_memory);
    // A refusal at any point above also skips AuthorFinished, so a sink cannot count on that call
    // to pair with AuthorStarted.
    if (!go_on) {
      sink_stopped = true;
      return false;
    }
    sink.AuthorFinished(i);
    return true;
  };

  const std::size_t delivered = pool.Run(targets.size(), work, deliver, interrupted);
  // Tested before the count, so that a refusal at the last author is reported as the sink's stop
  // and not as completion.
  if (sink_stopped) return Ending::kStoppedBySink;
  return delivered == targets.size() ? Ending::kCompleted : Ending::kInterrupted;
}

}  // namespace kelidon::search
