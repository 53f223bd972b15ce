#pragma once
// What drawing display text comes to, for a painter that measures and draws it.
//
// Display text is glyph bytes with two-byte codes:
//   01 k   font k (variant kept; right-aligned drawing takes variant 0)
//   02 k   variant k-1 of the current font (1 and 8 italic, 2 bold)
// So "01 02 'a' 'b' 01 01 '1'" is two runs: the glyphs a b of font 2, then 1 of font 1.
// Each run's glyph bytes are read back through that font's own character map into the
// characters they draw, and handed over as UTF-8 with the font to draw them in; the byte
// 1A is the mark of an unknown code (U+FFFD) in every font.

#include <string>
#include <vector>

namespace kelidon::betacode {

struct DisplayRun {
  int font_number = 0;  // 1-16; 0: the font selected before this text (no code ahead)
  int variant = 0;      // 0-15
  std::string text;     // UTF-8; tabs stay tabs, for tab expansion
};

struct DisplayDrawing {
  int result = 1;  // 0: the text was not drawn (over 1024 bytes)
  int x = 0;
  int y = 0;
  bool point_size = false;     // create each font as a point font for the device
  bool baseline = false;       // align at the baseline, y moved down by the Greek ascent + 1
  bool right_aligned = false;  // runs end at x, drawn from the last to the first
  std::vector<DisplayRun> runs;
};

struct PlacedRun {
  std::size_t index;  // into DisplayDrawing::runs
  int left;           // where the run begins
};

// Right-aligned placement: from the last run to the first, each ending at the current x,
// which then moves left by the run's width; runs are drawn only while x is positive, so
// a run whose right end is at a positive x is drawn even when it begins left of 0.
// Returned in drawing order (last run first).
std::vector<PlacedRun> PlaceRunsRightAligned(const std::vector<int>& widths, int x);

}  // namespace kelidon::betacode
