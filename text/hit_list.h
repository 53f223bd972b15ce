#pragma once
// A list of hit offsets (text-file offsets) with a read cursor. A list of capacity c holds
// at most c - 1 entries: at 4096, 4095 hits; further hits are dropped and the list
// reports itself full.

#include <cstdint>
#include <vector>

namespace kelidon::text {

class HitList {
 public:
  static constexpr int kCapacity = 4096;

  enum Status : int {
    kOk = 0,
    kNoMemory = 1,
    kNotLocked = 2,  // kept for the table's sake: the list is never unlocked
    kFull = 3,
    kReadPastEnd = 4,
  };

  explicit HitList(int capacity = kCapacity);

  // Appends while the count is below capacity - 1; otherwise the status becomes kFull
  // and the value is dropped. False when dropped.
  bool Push(std::int32_t offset);
  // The entry at the cursor, moving the cursor on; -1 (status kReadPastEnd) at the end.
  std::int32_t Next();
  // Moves the cursor back by one and returns that entry; -1 (kReadPastEnd) at the start.
  std::int32_t Previous();
  // The entry at the cursor without moving it; -1 at the end.
  std::int32_t Peek() const;
  int Count() const { return count_; }
  int Cursor() const { return cursor_; }
  void SetCursor(int cursor);
  int Status() const { return status_; }
  // Entry i, -1 outside the list.
  std::int32_t At(int i) const;

 private:
  std::vector<std::int32_t> entries_;
  std::uint16_t count_ = 0;
  std::uint16_t cursor_ = 0;
  int status_ = kOk;
};

}  // namespace kelidon::text
