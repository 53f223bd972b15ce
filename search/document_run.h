#pragma once
// The search of a search document: each of its chosen authors, on all cores, every hit
// counted and the first 4000 of the run kept in the authors' results, the works they lie in as
// the detail level allows, and the document's views told of each step in corpus order on
// the calling thread, exactly as a one-worker run tells them.

#include <cstdint>

namespace kelidon::text {
class StopSignal;
}
namespace kelidon::config {
class UserProfile;
}

namespace kelidon::search {

class Csearch_doc;

// The statuses of a run.
enum DocumentRunStatus : int {
  kRunCompleted = 0,
  kRunNotStarted = 3,  // no author searched (the initial value)
  kRunFileError = 8,
  kRunInterrupted = 10,
  kRunNoMemory = 13,
};

// The updates that end a run.
enum DocumentRunUpdate : int {
  kRunInterruptedUpdate = 0x10011,
  kRunCompletedUpdate = 0x10012,
  kRunAbortedUpdate = 0x10013,
};

inline constexpr int kMaxDocumentHits = 4000;
inline constexpr int kMaxDocumentAuthors = 1024;

// 4 below 15 authors (works recorded, progress reported), 1 below 50 (hits with their
// works), 0 from 50 (hits alone).
int DetailLevelFor(int author_count);

struct DocumentRunOutcome {
  // The hits the document keeps (the run's first 4000), or -1 when nothing was pending or the
  // run was aborted.
  int result = -1;
  // Every hit the run found.
  std::int64_t found = 0;
  int status = kRunNotStarted;
  // The message to show for an aborted run (string ids 281 and 282), else 0.
  int message_id = 0;
};

// Runs the document's pending search. `stop` is asked on the calling thread (Esc); jobs
// below 1 means one worker per core.
DocumentRunOutcome RunDocument(Csearch_doc& document, const config::UserProfile& settings,
                               text::StopSignal* stop = nullptr, int jobs = 0);

}  // namespace kelidon::search
