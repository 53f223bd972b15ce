#pragma once
// A text position that a window hands to the next browse window it opens by name.

#include <cstdint>
#include <memory>

namespace kelidon::text {

class Cauthor;

struct PendingPosition {
  // Shared, so that the author outlives a depositing window that closes first.
  std::shared_ptr<text::Cauthor> author;
  int work = -1;               // work index, -1 for none
  int result = -1;             // result index, -1 for none
  std::int64_t position = -1;  // text position, -1 for none
};

}  // namespace kelidon::text
