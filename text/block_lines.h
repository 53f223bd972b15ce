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
#include <cstddef>
#include <cstdint>
#include <span>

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

inline BlockLineSpan LinesOfBlock(std::span<const unsigned char> bytes) {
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

}  // namespace kelidon::text
