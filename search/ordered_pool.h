#pragma once
// Runs the jobs of a sequence on a fixed pool of worker threads and hands each finished
// job back on the calling thread in sequence order, so that whoever receives the results
// sees them exactly as a one-thread run would give them.
//
//   workers:  job 0 ─┐ job 2 ─┐         (any order, at most `lookahead` ahead)
//             job 1 ─┼────────┼ job 3
//   caller:   deliver 0, deliver 1, deliver 2, deliver 3   (always in order)
//
// A worker never starts a job more than `lookahead` places past the first one not yet
// delivered, so what finished jobs hold while they wait stays bounded whatever the
// length of the sequence.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace kelidon::search {

class OrderedPool {
 public:
  // The workers the machine runs at once (at least 1).
  static int DefaultJobs();

  // jobs < 1 means DefaultJobs(); lookahead < jobs means twice the jobs.
  explicit OrderedPool(int jobs, std::size_t lookahead = 0);

  int Jobs() const { return jobs_; }

  // work(i, worker) runs on worker thread `worker` (0 to Jobs() - 1), each worker with its
  // own state; deliver(i) runs on the calling thread once work(i) has returned, for i in
  // order, and answers false to end the run there. poll() runs on the calling thread
  // before each delivery and while it waits (at least every `poll_ms` milliseconds) and
  // answers true to end the run. Jobs started but not delivered when the run ends are finished (a
  // job asks Stopping() to end early) and dropped. The number of jobs delivered.
  std::size_t Run(std::size_t count, const std::function<void(std::size_t, int)>& work,
                  const std::function<bool(std::size_t)>& deliver,
                  const std::function<bool()>& poll = {}, int poll_ms = 50);

  // True once the run is ending: a long job may stop early, its result will be dropped.
  // A run alone asks poll() here, every `poll_ms` milliseconds at most.
  bool Stopping() const;

  // With one job at a time, the jobs run on the calling thread one after another, with
  // nothing handed between threads; poll() is then asked from Stopping(), so it must be
  // fit to run inside a job. For callers whose poll() is a flag.
  void RunAloneWithOneJob() { run_alone_ = true; }

 private:
  std::size_t RunHere(std::size_t count, const std::function<void(std::size_t, int)>& work,
                      const std::function<bool(std::size_t)>& deliver,
                      const std::function<bool()>& poll, int poll_ms);

  int jobs_;
  std::size_t lookahead_;
  mutable std::atomic<bool> stopping_{false};
  bool run_alone_ = false;
  // A run alone's poll and when to ask it next.
  const std::function<bool()>* poll_ = nullptr;
  std::chrono::milliseconds poll_interval_{50};
  mutable std::chrono::steady_clock::time_point next_poll_{};
};

}  // namespace kelidon::search
