#pragma once
// The one walker of a text block's lines: where each line's ID run and text lie, and where
// the block's lines end. The line decoder (with a citation state), the matcher and every
// other reader of a block's lines go through it, so they agree on every byte.
//
//   block:  88 FE "arma"  80 "uirumque"  FE 00 00 ...
//   line 1: start 0, text 2, end 6       (88 FE is z := 126: the FE is an operand)
//   line 2: start 6, text 7, end 15
//   then the run FE: the end of the block's lines (kBlockEnd), at byte 15
//
// The block's lines end at the run that holds the end-of-block (0xFE), end-of-text (0xF0)
// or error flag, at a zero byte (the filler), or at the bytes' end. Text bytes before the
// block's first ID run (damage) belong to no line and are passed over.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corpus/record_text.h"
#include "text/citation_state.h"

namespace kelidon::text {

// Why the lines of a block stopped.
enum class BlockLinesEnd {
  kBlockEnd,  // the end-of-block flag, a zero byte (the filler) or the last byte given
  kTextEnd,   // the end-of-text flag (0xF0)
  kError,     // a run with the error flag: a damaged block
  kStopped,   // the visitor said stop, or the next line begins after a limit
};

// One line of a block, as byte indexes into the block.
struct BlockLine {
  std::size_t start = 0;  // the first ID byte
  std::size_t text = 0;   // the first text byte
  std::size_t end = 0;    // one past the last text byte
};

// Walks the lines of `bytes` from index `from` (a line's start, or 0). read_run(bytes, p)
// reads the ID run at p and returns its IdRun (CitationState::Apply to follow the citation,
// SkipIdRun for the extent alone); visit(line) returns false to stop; stop_before(p) is asked
// before each run and returns true to stop there.
template <typename ReadRun, typename Visit, typename StopBefore>
BlockLinesEnd WalkBlockLines(std::span<const unsigned char> bytes, std::size_t from,
                             ReadRun&& read_run, Visit&& visit, StopBefore&& stop_before) {
  std::size_t p = from;
  while (p < bytes.size() && bytes[p] != 0) {
    if (!(bytes[p] & 0x80)) {
      // Text without ID bytes before it (damage): it belongs to no line.
      p = corpus::EndOfRecordText(bytes, p);
      continue;
    }
    if (stop_before(p)) return BlockLinesEnd::kStopped;
    const IdRun run = read_run(bytes, p);
    if (run.end_of_text) return BlockLinesEnd::kTextEnd;
    if (run.error) return BlockLinesEnd::kError;
    if (run.end_of_block) return BlockLinesEnd::kBlockEnd;
    const std::size_t end = corpus::EndOfRecordText(bytes, run.end);
    if (!visit(BlockLine{p, run.end, end})) return BlockLinesEnd::kStopped;
    p = std::max(end, p + 1);
  }
  return BlockLinesEnd::kBlockEnd;
}

// The bytes of a block that hold its lines: from the first line's start to the last line's
// text end, and why the lines ended there. Every byte of [first, end) with bit 7 set is an
// ID byte of a line's run, every other one a byte of a line's text. first == end: no line.
struct BlockLineSpan {
  std::size_t first = 0;
  std::size_t end = 0;
  BlockLinesEnd how = BlockLinesEnd::kBlockEnd;
};

// The span as the walker finds it, line by line: the plain form of LinesOfBlock.
inline BlockLineSpan LinesOfBlockByLine(std::span<const unsigned char> bytes) {
  BlockLineSpan span;
  bool any = false;
  span.how = WalkBlockLines(
      bytes, 0, [](std::span<const unsigned char> b, std::size_t p) { return SkipIdRun(b, p); },
      [&](const BlockLine& line) {
        if (!any) span.first = line.start;
        any = true;
        span.end = line.end;
        return true;
      },
      [](std::size_t) { return false; });
  if (!any) span.first = span.end = 0;
  return span;
}

namespace block_lines_detail {

// For up to 64 bytes from `from`: bit i of `ids` set where byte from + i has bit 7 set (an ID
// byte), and of `operands` where it is one that an operation with operands or a flag may
// begin (bit 3 set, or 0xE0 and above).
struct IdMasks {
  std::uint64_t ids = 0;
  std::uint64_t operands = 0;
};

inline IdMasks MasksOf(const unsigned char* data, std::size_t from, std::size_t to) {
  IdMasks masks;
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i e0 = _mm_set1_epi8(static_cast<char>(0xE0));
  for (int k = 0; k < 4 && i + 16 <= to; ++k, i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const auto at = [&](int bits) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(bits)) << (i - from);
    };
    masks.ids |= at(_mm_movemask_epi8(chunk));
    // Bit 3 of every byte moved to its bit 7; the bytes whose top three bits are all set.
    masks.operands |= at(_mm_movemask_epi8(_mm_slli_epi16(chunk, 4)) |
                         _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(chunk, e0), e0)));
  }
#endif
  for (; i < to && i < from + 64; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << (i - from);
    if (data[i] & 0x80) masks.ids |= bit;
    if ((data[i] & 0x08) || (data[i] & 0xE0) == 0xE0) masks.operands |= bit;
  }
  return masks;
}

}  // namespace block_lines_detail

// The same span found fast: the ID bytes are found 16 at a time, and only the runs that can
// end the lines (a flag, an operation with operands, a run of more than one byte) are read;
// most runs are one byte, an operation without operands (80 "z := z + 1"). Agrees with
// LinesOfBlockByLine on every block.
inline BlockLineSpan LinesOfBlock(std::span<const unsigned char> bytes) {
  const unsigned char* const data = bytes.data();
  std::size_t limit = bytes.size();
  if (limit == 0) return {};
  // The lines end at the first zero byte (the filler).
  if (const void* zero = std::memchr(data, 0, limit))
    limit = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - data);
  const std::span<const unsigned char> lines = bytes.first(limit);
  BlockLineSpan span;
  bool any = false;
  bool previous_id = false;  // the byte before the 64 looked at has bit 7 set
  for (std::size_t from = 0; from < limit; from += 64) {
    const std::size_t to = std::min(limit, from + 64);
    const block_lines_detail::IdMasks masks = block_lines_detail::MasksOf(data, from, to);
    // A run begins at an ID byte after a text byte.
    const std::uint64_t starts = masks.ids & ~((masks.ids << 1) | (previous_id ? 1u : 0u));
    previous_id = to - from == 64 ? (masks.ids >> 63) != 0 : false;
    if (!any && starts != 0) {
      span.first = from + static_cast<std::size_t>(std::countr_zero(starts));
      any = true;
    }
    // Runs of more than one byte, and one-byte runs whose operation takes operands.
    const bool next_is_id = to < limit && (data[to] & 0x80);
    const std::uint64_t followed = (masks.ids >> 1) | (next_is_id ? std::uint64_t{1} << 63 : 0);
    std::uint64_t read = starts & (followed | masks.operands);
    while (read != 0) {
      const std::size_t p = from + static_cast<std::size_t>(std::countr_zero(read));
      read &= read - 1;
      const IdRun run = SkipIdRun(lines, p);
      if (run.AnyFlag()) {
        span.end = p;
        span.how = run.end_of_text ? BlockLinesEnd::kTextEnd
                   : run.error     ? BlockLinesEnd::kError
                                   : BlockLinesEnd::kBlockEnd;
        if (p == span.first) span.first = span.end = 0;  // the first run ended the lines
        return span;
      }
    }
  }
  if (!any) return {};
  span.end = limit;
  return span;
}

}  // namespace kelidon::text
