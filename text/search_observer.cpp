/*
 * Passes the events of one author's search on to the author and, when there is one, to the search
 * document; the setup's detail level decides how much the document hears. Hits go through the
 * bounds and the work filter before the author gets them, and one is announced only when the
 * author reports it as added. Construction announces the start, so finish() has to be the last
 * call.
 */
#include "text/search_observer.h"

#include <string>

#include "text/cauthor.h"
#include "text/text_services.h"

namespace kelidon::text {

Csearch_observer::Csearch_observer(Cauthor& author, const Setup& setup)
    : author_(author), setup_(setup) {
  if (setup_.lower_bound < 0) setup_.lower_bound = 0;
  Notify(kAuthorStarted);
}

void Csearch_observer::Notify(int update) {
  if (setup_.document) setup_.document->Notify(update, author_);
}

void Csearch_observer::set_current_work(int index) {
  current_work_ = index;
  author_.SetCurrentWork(index);
}

bool Csearch_observer::past_upper_bound(std::int64_t offset) const {
  return offset >= setup_.upper_bound;
}

bool Csearch_observer::reaches_lower_bound(std::int64_t last_offset) const {
  return last_offset >= setup_.lower_bound;
}

void Csearch_observer::bytes_searched(std::int64_t total, int string_id) {
  author_.SetBytesSearched(total);
  if (setup_.status_text && setup_.services)
    setup_.services->SetStatusText(std::to_string(total) + " " +
                                   setup_.services->StringById(string_id));
}

void Csearch_observer::work_start(int index, std::int64_t offset) {
  if (setup_.detail > 2) author_.SetWorkStart(index, offset);
}

void Csearch_observer::take_hits(std::span<const std::int64_t> hits) {
  for (const std::int64_t offset : hits) {
    // Both bounds are inclusive: with 100 and 200, hits at 100 and 200 pass, 99 and 201 do not.
    if (offset < setup_.lower_bound || offset > setup_.upper_bound) continue;
    const int added = setup_.work_filter == kAnyWork
                          ? author_.AddResult(offset, setup_.detail > 0)
                          : author_.AddResultInWork(offset, setup_.work_filter);
    if (added) Notify(setup_.detail > 0 ? kHitInWork : kHit);
  }
}

void Csearch_observer::progress() {
  if (setup_.detail > 1) Notify(kProgress);
}

bool Csearch_observer::should_stop() {
  if (!setup_.interruptible) return false;
  // Both sources are asked even after the first says stop: asking consumes the request, and one
  // left pending could stop a later search.
  bool stop = false;
  if (setup_.document && setup_.document->StopRequested()) stop = true;
  if (setup_.polled && setup_.polled->StopRequested()) stop = true;
  return stop;
}

void Csearch_observer::finish() {
  if (setup_.detail > 0) Notify(kAuthorEnded);
  Notify(kAuthorFinished);
}

}  // namespace kelidon::text
