/*
 * Finds the neighbour of a size by binary search, which relies on kTextSizes being in ascending
 * order.
 */
#include "config/text_size.h"

#include <algorithm>

namespace kelidon::config {

int SteppedTextSize(int percent, int step) {
  if (step == 0) return kNormalTextSize;
  if (step > 0) {
    // Strictly greater, so 100 gives 110 and an in-between 105 also gives 110; 300 stays 300.
    const auto larger = std::upper_bound(kTextSizes.begin(), kTextSizes.end(), percent);
    return larger == kTextSizes.end() ? kTextSizes.back() : *larger;
  }
  // The entry before the first one not below percent: both 100 and 95 give 90.
  const auto not_smaller = std::lower_bound(kTextSizes.begin(), kTextSizes.end(), percent);
  return not_smaller == kTextSizes.begin() ? kTextSizes.front() : *(not_smaller - 1);
}

int UsableTextSize(int percent) {
  return std::binary_search(kTextSizes.begin(), kTextSizes.end(), percent) ? percent
                                                                           : kNormalTextSize;
}

}  // namespace kelidon::config
