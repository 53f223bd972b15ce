#pragma once
// A citation typed by the user, as the block and line searches look for it: the levels
// given (n, v, w, x, y, z; empty texts are left out) and a scratch state that the
// searches drive with the ID bytes they read.
//
//   CitationTarget t({"", "2", "", "", "", "45a"});   // v 2, z 45a
//   t.Letters() == "vz"; lines are compared on v, then z.

#include <array>
#include <string>
#include <string_view>

#include "text/citation_state.h"

namespace kelidon::text {

class CitationTarget {
 public:
  // The typed values of levels n, v, w, x, y and z, in that order.
  explicit CitationTarget(const std::array<std::string_view, 6>& n_to_z);

  const CitationState& Target() const { return target_; }
  // The letters of the levels given, in the order n, v, w, x, y, z.
  const std::string& Letters() const { return letters_; }
  // The state a search builds while it reads; searches clear it when they start.
  CitationState& Scan() { return scan_; }

  // Target compared with the scan state on the given levels: -1, 0 or 1.
  int CompareWithScan() const { return target_.Compare(scan_, letters_); }

 private:
  CitationState target_;
  std::string letters_;
  CitationState scan_;
};

}  // namespace kelidon::text
