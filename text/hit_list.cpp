/*
 * Stores offsets in an array allocated once at construction and reads them through a cursor kept
 * between zero and the count. A failed push or read leaves entries and cursor unchanged and sets a
 * status that later successes do not clear.
 */
#include "text/hit_list.h"

#include <algorithm>
#include <new>

namespace kelidon::text {

HitList::HitList(int capacity) {
  // The 16-bit count and cursor bound the capacity.
  capacity = std::clamp(capacity, 1, 0xFFFF);
  try {
    entries_.assign(static_cast<std::size_t>(capacity), 0);
  } catch (const std::bad_alloc&) {
    status_ = kNoMemory;
  }
}

bool HitList::Push(std::int32_t offset) {
  // A list of capacity 1 takes no entry at all, since 0 + 1 >= 1; an empty array means its
  // allocation failed.
  if (entries_.empty() || count_ + 1 >= static_cast<int>(entries_.size())) {
    status_ = entries_.empty() ? kNoMemory : kFull;
    return false;
  }
  entries_[count_++] = offset;
  return true;
}

std::int32_t HitList::Next() {
  if (cursor_ >= count_) {
    status_ = kReadPastEnd;
    return -1;
  }
  return entries_[cursor_++];
}

std::int32_t HitList::Previous() {
  if (cursor_ == 0) {
    status_ = kReadPastEnd;
    return -1;
  }
  return entries_[--cursor_];
}

std::int32_t HitList::Peek() const {
  return cursor_ < count_ ? entries_[cursor_] : -1;
}

void HitList::SetCursor(int cursor) {
  cursor_ = static_cast<std::uint16_t>(std::clamp(cursor, 0, static_cast<int>(count_)));
}

std::int32_t HitList::At(int i) const {
  return i >= 0 && i < count_ ? entries_[static_cast<std::size_t>(i)] : -1;
}

}  // namespace kelidon::text
