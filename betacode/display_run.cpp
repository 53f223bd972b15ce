/*
 * Walks the widths from the last, subtracting each from x: {30, 50} at x 40 places only run 1, at
 * -10.
 */
#include "betacode/display_run.h"

namespace kelidon::betacode {

std::vector<PlacedRun> PlaceRunsRightAligned(const std::vector<int>& widths, int x) {
  std::vector<PlacedRun> placed;
  for (std::size_t i = widths.size(); i-- > 0 && x > 0;) {
    x -= widths[i];
    placed.push_back({i, x});
  }
  return placed;
}

}  // namespace kelidon::betacode
