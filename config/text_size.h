#pragma once
// The size of the text in the text and word index windows, as a percentage of the display
// font's own size. Ctrl+Plus and Ctrl+Minus step through the sizes below, as a browser's
// zoom does; Ctrl+0 returns to 100.

#include <array>

namespace kelidon::config {

inline constexpr int kNormalTextSize = 100;
inline constexpr std::array<int, 13> kTextSizes = {50,  67,  75,  80,  90,  100, 110,
                                                   125, 150, 175, 200, 250, 300};

// The size one step larger (step 1) or smaller (-1) than `percent`, kept within the
// sizes; step 0 gives the normal size. A percent between two sizes steps from where it
// lies, so that a hand-edited setting still moves the way the key says.
int SteppedTextSize(int percent, int step);
// A stored percent as the windows use it: one of the sizes, else the normal size.
int UsableTextSize(int percent);

}  // namespace kelidon::config
