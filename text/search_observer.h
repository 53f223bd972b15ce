#pragma once
// What the search of an author text reports to, chunk by chunk: the observer decides
// which hits an author keeps, records where the works start, shows the bytes searched
// and asks whether to stop. A search document, when there is one, hears of every step
// through the SearchNotifier it implements.

#include <cstdint>
#include <limits>
#include <span>

namespace kelidon::text {

class Cauthor;
class TextServices;

// The updates a search document receives (values 0x10000 to 0x100FF).
enum SearchUpdate : int {
  kRunStarted = 0x10000,
  kAuthorStarted = 0x10001,
  kAuthorFinished = 0x10002,
  kAuthorEnded = 0x10004,
  kHit = 0x10005,
  kHitInWork = 0x10006,
  kProgress = 0x10007,
};

inline constexpr int kBytesSearchedString = 277;  // "Bytes Searched"
inline constexpr int kAnyWork = 0xFFFF;

// A window or terminal polled for a request to stop (Esc, Ctrl+C).
class StopSignal {
 public:
  virtual ~StopSignal() = default;
  // True when a stop was asked for since the last call; consumes the request.
  virtual bool StopRequested() = 0;
};

// The document side of a search: the search document implements it.
class SearchNotifier : public StopSignal {
 public:
  virtual void Notify(int update, Cauthor& author) = 0;
};

class Csearch_observer {
 public:
  static constexpr std::int64_t kNoUpperBound = std::numeric_limits<std::int64_t>::max();

  struct Setup {
    SearchNotifier* document = nullptr;
    int detail = 0;
    bool interruptible = false;
    bool record_work_starts = false;
    StopSignal* polled = nullptr;  // besides the document's frame
    std::int64_t lower_bound = 0;  // -1 becomes 0
    std::int64_t upper_bound = kNoUpperBound;
    int work_filter = kAnyWork;  // or the work index whose hits are kept
    bool status_text = false;    // shows the bytes searched on the status bar
    TextServices* services = nullptr;
  };

  // `begin`: remembers the setup and tells the document that the author started.
  Csearch_observer(Cauthor& author, const Setup& setup);

  int Detail() const { return setup_.detail; }
  bool RecordsWorkStarts() const { return setup_.record_work_starts; }
  int CurrentWork() const { return current_work_; }

  void set_current_work(int index);
  // True when a chunk at the offset lies beyond the hits to keep: the search ends.
  bool past_upper_bound(std::int64_t offset) const;
  // False when a chunk ending at the offset lies wholly below the hits to keep.
  bool reaches_lower_bound(std::int64_t last_offset) const;
  void bytes_searched(std::int64_t total, int string_id);
  void work_start(int index, std::int64_t offset);
  // Takes hits found since the last call, in text order.
  void take_hits(std::span<const std::int64_t> hits);
  void progress();
  bool should_stop();
  // Tells the document that the author ended and finished.
  void finish();

 private:
  void Notify(int update);

  Cauthor& author_;
  Setup setup_;
  int current_work_ = 0;
};

}  // namespace kelidon::text
