#pragma once
// Receives the hits of a search one by one, in text order, as the matcher decides them,
// without a bound: what a caller keeps of them is its own limit.

#include <cstdint>
#include <span>

namespace kelidon::text {

class HitSink {
 public:
  virtual ~HitSink() = default;
  // A hit at text-file offset `offset`.
  virtual void Take(std::int64_t offset) = 0;
  // Hits in text order, many at once: a frequent word has millions, and a sink that counts
  // or keeps them need not hear of each alone.
  virtual void TakeMany(std::span<const std::int64_t> offsets) {
    for (const std::int64_t offset : offsets) Take(offset);
  }
  // The lines of the block at `block_offset` end at a broken citation run: the rest of the
  // block lies on no known line and was not searched.
  virtual void BrokenRun(std::int64_t /*block_offset*/) {}
};

}  // namespace kelidon::text
