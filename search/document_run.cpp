#include "search/document_run.h"

#include <algorithm>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "search/ordered_pool.h"
#include "search/search_doc.h"
#include "text/cauthor.h"
#include "text/search_observer.h"
#include "text/text_errors.h"
#include "ui/string_table.h"

namespace kelidon::search {
namespace {

// One author's search as a worker left it: the updates it would have sent, in order, for
// the calling thread to pass on.
struct AuthorRun : text::SearchNotifier {
  explicit AuthorRun(const OrderedPool* pool = nullptr) : pool_(pool) {}
  void Notify(int update, text::Cauthor&) override { updates.push_back(update); }
  bool StopRequested() override { return pool_ && pool_->Stopping(); }

  const OrderedPool* pool_;
  std::vector<int> updates;
  int hits = 0;
  int status = kRunCompleted;  // or kRunFileError / kRunNoMemory when the search failed
};

std::uint32_t Now() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

}  // namespace

int DetailLevelFor(int author_count) {
  return author_count < 15 ? 4 : author_count < 50 ? 1 : 0;
}

DocumentRunOutcome RunDocument(Csearch_doc& document, const config::UserProfile& settings,
                               text::StopSignal* stop, int jobs) {
  DocumentRunOutcome outcome;
  if (!document.SearchPending()) return outcome;
  document.SetHitsFound(-1);
  document.NotifyListeners(text::kRunStarted, nullptr);
  AuthorArray& authors = document.Results();
  authors = std::move(document.Spec());
  document.Spec().clear();
  const int detail = DetailLevelFor(static_cast<int>(authors.size()));
  document.SetDetailLevel(detail);
  document.SetCompleted(false);
  document.SetStartTime(Now());

  // Every author is searched with the whole allowance; the delivery cuts each to what the
  // run has left, keeping its first hits, as a one-worker run would have.
  OrderedPool pool(jobs);
  std::vector<AuthorRun> runs(authors.size(), AuthorRun(&pool));
  const std::string pattern = document.SearchString();
  const int mode = document.Mode();
  auto work = [&](std::size_t i, int) {
    AuthorRun& run = runs[i];
    try {
      run.hits = authors[i]->SearchAuthor(settings, {.pattern = pattern,
                                                     .mode = mode,
                                                     .document = &run,
                                                     .detail = detail,
                                                     .interruptible = true,
                                                     .allowance = kMaxDocumentHits});
    } catch (const text::FileError&) {
      run.status = kRunFileError;
    } catch (const text::MemoryError&) {
      run.status = kRunNoMemory;
    } catch (const std::bad_alloc&) {
      run.status = kRunNoMemory;
    }
  };

  // The document keeps the run's first 4000 hits (all a search file holds); the run goes on
  // to its last author, so that it counts every hit.
  int kept = 0;
  std::int64_t found = 0;
  int status = kRunNotStarted;
  // Passes an author's updates on, its hits cut to the allowance left.
  auto pass_on = [&](std::size_t i) {
    text::Cauthor& author = *authors[i];
    const int left = kMaxDocumentHits - kept;
    if (static_cast<int>(author.Results().size()) > left || (left == 0 && runs[i].hits > 0)) {
      author.KeepFirstResults(left);
      author.SetSearchStatus(text::Cauthor::kResultLimitReached);
    }
    kept += static_cast<int>(author.Results().size());
    int hits_sent = 0;
    for (const int update : runs[i].updates) {
      if (update == text::kHit || update == text::kHitInWork)
        if (++hits_sent > static_cast<int>(author.Results().size())) continue;
      document.NotifyListeners(update, &author);
    }
  };
  auto deliver = [&](std::size_t i) {
    pass_on(i);
    const AuthorRun& run = runs[i];
    if (run.status != kRunCompleted) {
      status = run.status;
      return false;
    }
    status = kRunCompleted;
    found += std::max(run.hits, 0);
    return true;
  };
  auto interrupted = [&] { return stop && stop->StopRequested(); };

  const std::size_t delivered = pool.Run(authors.size(), work, deliver, interrupted);
  if (delivered < authors.size() && status != kRunFileError && status != kRunNoMemory) {
    // Stopped with Esc: the author being searched keeps what it found, the ones after it
    // were never searched.
    status = kRunInterrupted;
    pass_on(delivered);
    found += std::max(runs[delivered].hits, 0);
    authors[delivered]->SetSearchStatus(kRunInterrupted);
    for (std::size_t i = delivered + 1; i < authors.size(); ++i) {
      authors[i]->ClearResults();
      authors[i]->SetSearchStatus(0);
    }
  } else if (delivered < authors.size()) {
    for (std::size_t i = delivered; i < authors.size(); ++i) {
      authors[i]->ClearResults();
      authors[i]->SetSearchStatus(0);
    }
  }
  document.SetHitsFound(found);
  const int total = kept;

  document.SetEndTime(Now());
  document.SetSearchPending(false);
  outcome.status = status;
  outcome.result = total;
  outcome.found = found;
  switch (status) {
    case kRunCompleted:
      document.SetCompleted(true);
      document.NotifyListeners(kRunCompletedUpdate, nullptr);
      break;
    case kRunInterrupted:
      document.NotifyListeners(kRunInterruptedUpdate, nullptr);
      break;
    case kRunFileError:
    case kRunNoMemory:
      document.NotifyListeners(kRunAbortedUpdate, nullptr);
      outcome.message_id = status == kRunFileError ? 281 : 282;
      outcome.result = -1;
      break;
    default:
      break;  // no author: no end update
  }
  return outcome;
}

}  // namespace kelidon::search
