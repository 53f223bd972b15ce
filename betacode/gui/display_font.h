#pragma once
// A font description file's logical font as a Qt font, and back (the Modify button).
//
//   Height=-16  Weight=700  Italic=1  FaceName=GFS Didot  PitchAndFamily=18  PointSize=120
//   → screen font: GFS Didot, 16 pixels, bold, italic, serif fallback
//   → point font:  GFS Didot, 12 points (for printers and other devices)
//
// A face that is not installed is left to Qt's substitution, which also draws each
// character the face lacks with an installed font that has it.

#include <QFont>

#include "betacode/logical_font.h"

namespace kelidon::betacode::gui {

// The screen font of a logical font: negative heights are the character height in
// pixels, positive ones the cell height; height 0 takes the point size. With
// `point_font` the font is made from the point size alone, for any device.
QFont DisplayFont(const LogicalFont& font, int point_size, bool point_font);
QFont DisplayFont(const FontDescription& description, bool point_font);

// What a font dialog chose, over the description it started from: face, size, weight,
// italics, underline and strike-out change; the character set and the other fields stay.
// `dpi` turns points into the pixel height a screen font is made with.
FontDescription DescriptionOfFont(const QFont& chosen, const FontDescription& before, double dpi);

}  // namespace kelidon::betacode::gui
