#pragma once
// Draws display text (converted Beta Code with its font codes) with a QPainter, in the
// runs FontTable::DrawText cuts it into: each run in its font's face and size and the
// variant's italics or weight, the characters its glyph bytes name drawn as Unicode.
//
//   "01 02 ';' '<' 01 01 'x'"  with font 2 = GFS Didot, font 1 = DejaVu Serif
//   → "αβ" in GFS Didot at x, then "x" in DejaVu Serif where "αβ" ends
//
// Runs share one baseline. Without the baseline option y is the top of the text: the
// baseline lies the tallest ascent of the fonts drawn below it. With it y is moved down
// by the Greek display font's ascent + 1 and the text stands on that line. Right-aligned
// text ends at x and is drawn from its last run to its first while x stays positive.
// Tabs advance to the next multiple of eight average character widths from the run's
// start.

#include <QFont>
#include <QString>
#include <string_view>
#include <vector>

#include "betacode/display_run.h"
#include "betacode/font_table.h"

class QPainter;
class QPaintDevice;

namespace kelidon::betacode::gui {

struct DisplayTextOptions {
  bool point_size = false;  // fonts made from their point size for the painter's device
  bool baseline = false;
  bool right_aligned = false;
  int text_size = 100;  // the user's text size, in percent: the runs' fonts are sized by it
};

class DisplayTextPainter {
 public:
  explicit DisplayTextPainter(FontTable& table) : table_(table) {}

  // Returns DrawText's result: 0 when the text is over 1024 bytes and nothing was drawn.
  // The painter's font draws text before the first font code (and all of it when the
  // table is not usable); the painter's pen is the text colour. The painter is left as
  // it was.
  int Draw(QPainter& painter, int x, int y, std::string_view display_text,
           DisplayTextOptions options = {});
  // The advance of the whole text on the painter's device.
  int Width(const QPainter& painter, std::string_view display_text,
            DisplayTextOptions options = {});

  // The font a run is drawn in at the text size (percent of the font's own size);
  // `current` stands for font 0 (no code ahead), already at the text size.
  QFont RunFont(const DisplayRun& run, const QFont& current, bool point_size,
                int text_size = 100) const;
  // How far y moves down for baseline drawing on the device.
  int BaselineOffset(const QFont& current, QPaintDevice* device, bool point_size,
                     int text_size = 100) const;

 private:
  struct Run {
    QFont font;
    QString text;
    int width = 0;
  };
  std::vector<Run> Measure(const DisplayDrawing& drawing, const QFont& current,
                           QPaintDevice* device, int text_size) const;

  FontTable& table_;
};

}  // namespace kelidon::betacode::gui
