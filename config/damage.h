#pragma once
// What a reader passed over in a file it could not make sense of. A reader that meets an
// entry breaking a rule of its format (a key that is not a corpus prefix and four digits,
// a length running past its record, a file shorter than its header says) skips the entry,
// notes it here and reads on; whoever shows the file's contents then says that the file is
// damaged instead of passing the rest off as the whole. Only a broken rule of the format
// is noted: what the published discs hold reads without a note.

#include <cstdint>
#include <string>
#include <utility>

namespace kelidon::config {

struct Damage {
  std::uint64_t count = 0;  // entries, records or bytes passed over
  std::string first;        // what was wrong with the first of them, in words

  void Note(std::string what, std::uint64_t passed_over = 1) {
    if (count == 0) first = std::move(what);
    count += passed_over;
  }
  bool any() const { return count != 0; }
};

}  // namespace kelidon::config
