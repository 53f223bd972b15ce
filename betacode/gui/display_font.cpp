#include "betacode/gui/display_font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace kelidon::betacode::gui {

namespace {

// The family bits of a Windows pitch-and-family byte.
QFont::StyleHint StyleHintOf(std::uint8_t pitch_and_family) {
  switch (pitch_and_family & 0xF0) {
    case 0x10:
      return QFont::Serif;
    case 0x20:
      return QFont::SansSerif;
    case 0x30:
      return QFont::TypeWriter;
    case 0x40:
      return QFont::Cursive;
    case 0x50:
      return QFont::Decorative;
    default:
      return QFont::AnyStyle;
  }
}

}  // namespace

QFont DisplayFont(const LogicalFont& logical, int point_size, bool point_font) {
  QFont font;
  const std::string& face = logical.face_name;
  font.setFamily(QString::fromLatin1(face.data(),
                                     static_cast<qsizetype>(std::min(face.size(), kMaxFaceName))));
  font.setStyleHint(StyleHintOf(logical.pitch_and_family));
  // Windows weights are Qt's: 400 normal, 700 bold; 0 means "any", taken as normal.
  font.setWeight(logical.weight <= 0
                     ? QFont::Normal
                     : static_cast<QFont::Weight>(std::clamp(logical.weight, 1, 1000)));
  font.setItalic(logical.italic != 0);
  font.setUnderline(logical.underline != 0);
  font.setStrikeOut(logical.strike_out != 0);
  const double points = (point_size > 0 ? point_size : kDefaultPointSize) / 10.0;
  if (point_font || logical.height == 0) {
    font.setPointSizeF(points);
  } else if (logical.height < 0) {
    // The lowest int has no negation: a damaged file's height, held at the highest.
    font.setPixelSize(logical.height == std::numeric_limits<std::int32_t>::min()
                          ? std::numeric_limits<int>::max()
                          : -logical.height);
  } else {
    // A cell height: the pixel size whose ascent and descent add up to it, never more than
    // the cell (reckoned in double: the square of a damaged file's height overflows an int,
    // and at sizes the font engine does not draw its metrics are no guide).
    font.setPixelSize(logical.height);
    const double cell = QFontMetricsF(font).height();
    if (cell > 0) {
      const double size = static_cast<double>(logical.height) * logical.height / cell;
      font.setPixelSize(
          static_cast<int>(std::clamp(std::round(size), 1.0, static_cast<double>(logical.height))));
    }
  }
  return font;
}

QFont DisplayFont(const FontDescription& description, bool point_font) {
  return DisplayFont(description.font, description.point_size, point_font);
}

FontDescription DescriptionOfFont(const QFont& chosen, const FontDescription& before, double dpi) {
  FontDescription d = before;
  d.font.face_name = chosen.family().toStdString().substr(0, kMaxFaceName);
  d.font.weight = chosen.weight();
  d.font.italic = chosen.italic() ? 1 : 0;
  d.font.underline = chosen.underline() ? 1 : 0;
  d.font.strike_out = chosen.strikeOut() ? 1 : 0;
  double points = chosen.pointSizeF();
  if (points <= 0) points = chosen.pixelSize() * 72.0 / dpi;
  d.point_size = static_cast<int>(std::lround(points * 10));
  d.font.height = -static_cast<std::int32_t>(std::lround(points * dpi / 72.0));
  d.font.width = 0;
  return d;
}

}  // namespace kelidon::betacode::gui
