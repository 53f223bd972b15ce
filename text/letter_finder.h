#pragma once
// Finds the next place of one or two letters, in either case, in a span of Beta Code: the
// matcher's skip over text that cannot hold a hit, on the term's rarest letter. It compares
// 32 bytes at a time where the processor has AVX2 (asked once, at run time, so that one
// build runs on every x86-64), else 16 with SSE2, else byte by byte.
//
//   letters "g"        text "KAI A)GAQO\\N"   from 0  →  6 (the "G")
//   letters "i", "j"   text "ET IVSTVM"      from 0  →  3 (Latin I and J alike)

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelidon::text {

class LetterFinder {
 public:
  LetterFinder() = default;
  // One or two lower-case letters; each is found in upper case too.
  explicit LetterFinder(std::string_view letters);

  bool empty() const { return count_ == 0; }

  // The first byte at or after `from` and before `length` that is one of the letters;
  // `length` when none is.
  std::size_t Next(const unsigned char* data, std::size_t from, std::size_t length) const;

  // Every place of the letters before `length` as a bit: bit i % 64 of bits[i / 64] for
  // byte i. `bits` holds (length + 63) / 64 words. One pass over a block, where stopping at
  // each place would cost a call each.
  // A place right after the byte `not_after` (other than 0) is left unmarked.
  void Mark(const unsigned char* data, std::size_t length, std::uint64_t* bits,
            unsigned char not_after = 0) const;

 private:
  std::array<unsigned char, 2> letters_{};  // the second repeats the first when one is asked
  int count_ = 0;
};

}  // namespace kelidon::text
