#pragma once
// Receives the hits of a search one by one, in text order, as the matcher finds them: the
// path for a caller that wants every hit, where the windows' result lists keep at most
// 4095 an author.

#include <cstdint>

namespace kelidon::text {

class HitSink {
 public:
  virtual ~HitSink() = default;
  // A hit at text-file offset `offset`.
  virtual void Take(std::int64_t offset) = 0;
};

}  // namespace kelidon::text
