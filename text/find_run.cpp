/*
 * Searches the current work for a pattern, either in one call from Open or block by block through
 * Step. Open reads the work's bounds and the starting position, so it has to run before Step. Both
 * go through the same helper, which picks the first-find or find-next call, and the last result is
 * kept: once it is no longer kStepping, Step just returns it.
 */
#include "text/find_run.h"

#include <algorithm>

#include "text/cccattext.h"
#include "ui/string_table.h"

namespace kelidon::text {
namespace {

constexpr int kCharactersToSearch = 207;
constexpr int kSearchedSoFar = 210;
constexpr int kSearching = 224;

}  // namespace

FindRun::FindRun(Cccattext& text, std::string pattern, bool continuing, int mode, FindRunView& view)
    : text_(text),
      pattern_(std::move(pattern)),
      continuing_(continuing),
      mode_(mode),
      view_(view) {}

int FindRun::Find(std::int64_t from, std::int64_t to) {
  return continuing_ ? text_.FindNext(pattern_, from, to, mode_)
                     : text_.FindFirst(pattern_, from, to, mode_);
}

FindRun::Result FindRun::Open() {
  start_ = text_.WorkStart();
  end_ = text_.WorkEnd();
  length_ = end_ - start_;
  position_ = continuing_ ? text_.CurrentHit() : start_;
  last_end_ = -1;
  if ((continuing_ && text_.HasMoreStored()) || length_ <= kStepBytes - 1)
    return result_ = Find(position_, end_) ? kFound : kEndOfWork;
  return result_ = kStepping;
}

FindRun::Result FindRun::Step() {
  if (result_ != kStepping) return result_;
  std::int64_t from, to;
  if (last_end_ < 0) {
    view_.SetLine(FindRunView::kLengthLine, std::string(ui::LoadString(kCharactersToSearch)) + " " +
                                                std::to_string(length_) + " ");
    from = position_;
    // Setting the low 13 bits ends the first step on a block boundary: from 10000 it runs to
    // 16383, and the second then covers 16384 to 24575.
    to = position_ | (kStepBytes - 1);
  } else {
    // The count runs from the work's start, so a continued find also counts the characters before
    // its hit.
    view_.SetLine(FindRunView::kSearchedLine, std::to_string(last_end_ + 1 - start_) + " " +
                                                  std::string(ui::LoadString(kSearchedSoFar)));
    view_.SetStatus(std::string(ui::LoadString(kSearching)));
    from = last_end_ + 1;
    to = last_end_ + kStepBytes;
  }
  // A hit past the work's end belongs to the next work: the find ends at this one's end.
  to = std::min(to, end_);
  const bool found = Find(from, to) != 0;
  if (found) return result_ = kFound;
  if (to >= end_) return result_ = kEndOfWork;
  last_end_ = to;
  position_ = to;
  return result_ = kStepping;
}

}  // namespace kelidon::text
