#include "search/ordered_pool.h"

#include <chrono>
#include <exception>
#include <thread>
#include <vector>

namespace kelidon::search {

int OrderedPool::DefaultJobs() {
  const unsigned n = std::thread::hardware_concurrency();
  // The standard library may report 0 when the number of cores is unknown.
  return n == 0 ? 1 : static_cast<int>(n);
}

// A window smaller than the number of threads would leave some idle, so it becomes twice that
// number: 4 jobs with a lookahead of 2 give 8, while a lookahead of 4 stays.
OrderedPool::OrderedPool(int jobs, std::size_t lookahead)
    : jobs_(jobs < 1 ? DefaultJobs() : jobs),
      lookahead_(lookahead < static_cast<std::size_t>(jobs_) ? 2 * static_cast<std::size_t>(jobs_)
                                                             : lookahead) {}

std::size_t OrderedPool::Run(std::size_t count, const std::function<void(std::size_t, int)>& work,
                             const std::function<bool(std::size_t)>& deliver,
                             const std::function<bool()>& poll, int poll_ms) {
  stopping_ = false;
  if (jobs_ == 1 && run_alone_) return RunHere(count, work, deliver, poll, poll_ms);
  std::mutex mutex;
  std::condition_variable job_done;    // a worker finished a job
  std::condition_variable slot_freed;  // the caller delivered one, or the run ends
  std::vector<char> done(count, 0);
  std::size_t next = 0;       // the next job to start
  std::size_t delivered = 0;  // the jobs handed back
  std::exception_ptr failure;

  auto worker = [&](int id) {
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(mutex);
        slot_freed.wait(
            lock, [&] { return stopping_ || next >= count || next < delivered + lookahead_; });
        if (stopping_ || next >= count) return;
        i = next++;
      }
      bool failed = false;
      try {
        work(i, id);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stopping_ = true;
        failed = true;
      }
      // Only the caller waits for a finished job, and only for the next one in order: the
      // others are woken for nothing (a search of many small authors would do little else).
      bool awaited;
      {
        std::lock_guard lock(mutex);
        done[i] = 1;
        awaited = i == delivered;
      }
      if (awaited || failed) job_done.notify_one();
      if (failed) slot_freed.notify_all();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(jobs_));
  for (int w = 0; w < jobs_; ++w) threads.emplace_back(worker, w);

  for (;;) {
    {
      std::unique_lock lock(mutex);
      while (delivered < count && !done[delivered] && !stopping_) {
        if (poll) {
          job_done.wait_for(lock, std::chrono::milliseconds(poll_ms));
          if (done[delivered] || stopping_) break;
          lock.unlock();
          const bool stop = poll();
          lock.lock();
          if (stop) stopping_ = true;
        } else {
          job_done.wait(lock);
        }
      }
      if (stopping_ || delivered >= count) break;
    }
    // Asked before every delivery too, so that a stop is heard however fast the jobs are.
    if (poll && poll()) {
      stopping_ = true;
      break;
    }
    // The delivery runs unlocked: the workers go on meanwhile.
    const bool go_on = deliver(delivered);
    {
      std::lock_guard lock(mutex);
      ++delivered;
      if (!go_on) stopping_ = true;
    }
    // One delivery frees one place of the lookahead: one waiting worker may start a job.
    if (go_on) slot_freed.notify_one();
    if (!go_on) break;
  }
  {
    std::lock_guard lock(mutex);
    stopping_ = true;
  }
  slot_freed.notify_all();
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
  return delivered;
}

std::size_t OrderedPool::RunHere(std::size_t count,
                                 const std::function<void(std::size_t, int)>& work,
                                 const std::function<bool(std::size_t)>& deliver,
                                 const std::function<bool()>& poll, int poll_ms) {
  poll_ = poll ? &poll : nullptr;
  poll_interval_ = std::chrono::milliseconds(poll_ms);
  next_poll_ = std::chrono::steady_clock::now();
  std::size_t delivered = 0;
  while (delivered < count && !Stopping()) {
    work(delivered, 0);
    // A job that ended early for a stop is dropped, as a worker's would be.
    if (stopping_) break;
    const bool go_on = deliver(delivered);
    ++delivered;
    if (!go_on) break;
  }
  stopping_ = true;
  poll_ = nullptr;
  return delivered;
}

bool OrderedPool::Stopping() const {
  if (poll_ && std::chrono::steady_clock::now() >= next_poll_) {
    next_poll_ = std::chrono::steady_clock::now() + poll_interval_;
    if ((*poll_)()) stopping_ = true;
  }
  return stopping_.load(std::memory_order_relaxed);
}

}  // namespace kelidon::search
