#pragma once
// Where a record's text ends: the first byte that is 0 or has bit 7 set, the next record's
// key or the filler after a block's records. Every reader of lines stops there: the text's
// line decoder, the word index's form cutter and the Beta Code converter.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kelidon::corpus {

// The end of a record's text from `p` on: the first byte that is 0 or has bit 7 set (the
// next key, the end of the block's records, the filler), else the end of the bytes. Eight
// bytes are tried at a time: a line's text is tens of bytes long.
inline std::size_t EndOfRecordText(std::span<const unsigned char> bytes, std::size_t p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  for (; p + 8 <= bytes.size(); p += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes.data() + p, 8);
    // High bits of the bytes with bit 7 set, and of the zero bytes (exact up to the first
    // zero, which is all that is looked at).
    const std::uint64_t stops = (w | ((w - kOnes) & ~w)) & kHighs;
    if (stops != 0) {
      if constexpr (std::endian::native == std::endian::little)
        return p + static_cast<std::size_t>(std::countr_zero(stops) / 8);
      break;  // the byte loop below finds it
    }
  }
  while (p < bytes.size() && bytes[p] != 0 && !(bytes[p] & 0x80)) ++p;
  return p;
}

}  // namespace kelidon::corpus
