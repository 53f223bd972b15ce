#pragma once
// Receives the hits of a search one by one, in text order, as the matcher decides them,
// without a bound: what a caller keeps of them is its own limit.

#include <cstdint>

namespace kelidon::text {

class HitSink {
 public:
  virtual ~HitSink() = default;
  // A hit at text-file offset `offset`.
  virtual void Take(std::int64_t offset) = 0;
  // The lines of the block at `block_offset` end at a broken citation run: the rest of the
  // block lies on no known line and was not searched.
  virtual void BrokenRun(std::int64_t /*block_offset*/) {}
};

}  // namespace kelidon::text
