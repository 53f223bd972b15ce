#pragma once
// A search of many authors of one corpus on all cores: the one pipeline under kelidon-cli's
// search, kwic and counts. The roles stay apart, as a searcher, a matcher and a sink: each
// worker reads its author's text chunk by chunk (AuthorText), block by block; the block
// walker (text/block_lines.h) frames a block's lines; the worker's TextMatcher, compiled once
// for the run, decides; the sink receives the hits. The sink hears of every author and hit
// in corpus order on the calling thread, exactly as from a one-worker run; limits belong to
// the sink, which ends the run by answering false.
//
//   pattern KAI&&DE, exact; author TLG0001, two blocks:
//     block 0 at 0:     80 "*)/ANDRA MOI E)/NNEPE" ... 80 "KAI" FE 00 ...   (KAI at 8183)
//     block 1 at 8192:  EF 81 B1 FF C1 "DE TIS" ...
//   the matcher reads block 0, holds KAI back (its near DE may lie in the next block),
//   reads block 1, finds DE at 8197 and tells KAI at 8183: the sink hears
//     AuthorStarted(0)  Hit(0, 8183)  AuthorFinished(0)
//   and a window or the command line cites 8183 with the line that holds it.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::search {

// One author of the run: the stem of its text files and its script.
struct SearchTarget {
  std::string key;
  bool latin = false;
};

// What a worker made of one author's hits (see HitStage); the sink that made the stage
// knows its kind.
class StagedHits {
 public:
  virtual ~StagedHits() = default;
};

// Work a sink does on an author's hits on the worker that found them, so that what each hit
// costs (reading its text) and what each author costs (opening its files) runs on every core,
// and the calling thread only hands on what was made. One stage per worker, used for one
// author at a time; what it makes waits, bounded by the run's lookahead, for its delivery in
// order.
class HitStage {
 public:
  virtual ~HitStage() = default;
  // On the worker's thread: the author's hits in text order (those before a failure, when its
  // text failed; none when the sink counts). `stopping` turns true when the run ends; what is
  // made then is dropped.
  virtual std::unique_ptr<StagedHits> Take(std::size_t index, std::span<const std::int64_t> hits,
                                           const std::function<bool()>& stopping) = 0;
};

class CorpusSearchSink {
 public:
  virtual ~CorpusSearchSink() = default;
  // Answer true to receive each author's hit count instead of its offsets.
  virtual bool CountsOnly() const { return false; }
  // Author `index` of the targets begins.
  virtual void AuthorStarted(std::size_t /*index*/) {}
  // One hit, in text order. False ends the run here.
  virtual bool Hit(std::size_t index, std::int64_t offset) = 0;
  // A stage for each worker, made on the calling thread before the search starts; null for
  // none. With stages, an author's hits reach the sink as one Staged call, not one Hit each
  // nor one Counted.
  virtual std::unique_ptr<HitStage> NewStage() { return nullptr; }
  // What the stage made of the author's `hits` hits (null when it could not: no memory).
  // False ends the run.
  virtual bool Staged(std::size_t /*index*/, std::unique_ptr<StagedHits> /*staged*/,
                      std::int64_t /*hits*/) {
    return true;
  }
  // With CountsOnly(): the author's hits. False ends the run.
  virtual bool Counted(std::size_t /*index*/, std::int64_t /*hits*/) { return true; }
  // The author's text could not be searched (the hits before the failure were
  // delivered). False ends the run; by default a shortage of memory does.
  virtual bool AuthorFailed(std::size_t /*index*/, std::string_view /*message*/,
                            bool out_of_memory) {
    return !out_of_memory;
  }
  virtual void AuthorFinished(std::size_t /*index*/) {}
};

class CorpusSearch {
 public:
  enum class Ending { kCompleted, kStoppedBySink, kInterrupted };

  CorpusSearch(const config::UserProfile& settings, int corpus_kind, std::string pattern, int mode);

  // 0 when the pattern compiles, else the matcher's status bits (nothing would be found).
  int PatternStatus() const { return pattern_status_; }

  // Searches the targets with `jobs` workers (below 1: one per core). `interrupted` is
  // asked on the calling thread while it waits (Ctrl+C, Esc).
  Ending Run(const std::vector<SearchTarget>& targets, CorpusSearchSink& sink, int jobs,
             const std::function<bool()>& interrupted = {});

 private:
  const config::UserProfile& settings_;
  int corpus_kind_;
  std::string pattern_;
  int mode_;
  int pattern_status_ = 0;
};

}  // namespace kelidon::search
