#pragma once
// A display font at the text size the user chose (Ctrl+Plus, Ctrl+Minus, Ctrl+0): the text
// windows, their printing and the word index windows draw with it.

#include <QFont>
#include <algorithm>
#include <cmath>

namespace kelidon::ui::gui {

inline QFont ScaledFont(QFont font, int percent) {
  if (percent == 100 || percent <= 0) return font;
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * percent / 100.0);
  } else if (font.pixelSize() > 0) {
    font.setPixelSize(
        std::max(1, static_cast<int>(std::lround(font.pixelSize() * percent / 100.0))));
  }
  return font;
}

}  // namespace kelidon::ui::gui
