/*
 * Turns the runs that the font table cuts from display text into fonts, Unicode strings and pixel
 * widths, then draws them side by side on one baseline. Draw and Width both go through Measure,
 * which picks each font with RunFont, so a measured width agrees with what is drawn. Metrics are
 * taken for the painter's own device, since a printer and a screen give different advances for the
 * same font.
 */
#include "betacode/gui/display_text_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "betacode/gui/display_font.h"
#include "ui/gui/qt_text.h"
#include "ui/gui/scaled_font.h"

namespace kelidon::betacode::gui {

namespace {

constexpr int kTabColumns = 8;

int TabWidth(const QFontMetricsF& metrics) {
  // At least 1, because the callers divide by it.
  return std::max(1, kTabColumns * static_cast<int>(std::lround(metrics.averageCharWidth())));
}

// Text advance with tabs expanded from the run's start.
int TabbedWidth(const QString& text, const QFontMetricsF& metrics) {
  const int tab = TabWidth(metrics);
  int x = 0;
  const QStringList parts = text.split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // Text that ends exactly on a stop still moves a whole stop on: with stops of 56, both 56 and
    // 60 go to 112.
    if (i > 0) x = (x / tab + 1) * tab;
    x += static_cast<int>(std::lround(metrics.horizontalAdvance(parts[i])));
  }
  return x;
}

// Rounds each part and steps over tabs just as TabbedWidth does; if the two differed, the next run
// would overlap this one or leave a gap.
void DrawTabbed(QPainter& painter, int x, double baseline, const QString& text,
                const QFontMetricsF& metrics) {
  const int tab = TabWidth(metrics);
  int advance = 0;
  const QStringList parts = text.split(QLatin1Char('\t'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) advance = (advance / tab + 1) * tab;
    if (!parts[i].isEmpty()) painter.drawText(QPointF(x + advance, baseline), parts[i]);
    advance += static_cast<int>(std::lround(metrics.horizontalAdvance(parts[i])));
  }
}

}  // namespace

QFont DisplayTextPainter::RunFont(const DisplayRun& run, const QFont& current, bool point_size,
                                  int text_size) const {
  // Font 0 and a number the table has no family for both fall back to the current font.
  const FontFamily* family = run.font_number == 0 ? nullptr : table_.Family(run.font_number);
  if (!family) {
    // The font selected before, with the variant's italics or weight.
    LogicalFont base;
    base.weight = current.weight();
    base.italic = current.italic() ? 1 : 0;
    const LogicalFont variant = base.Variant(run.variant);
    QFont font = current;
    font.setItalic(variant.italic != 0);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(variant.weight, 1, 1000)));
    return font;
  }
  // Only table fonts are scaled here. The current font returned above is already at the text size
  // and would otherwise be scaled twice.
  return ui::gui::ScaledFont(DisplayFont(table_.FontVariant(run.font_number, run.variant),
                                         family->font.point_size, point_size),
                             text_size);
}

int DisplayTextPainter::BaselineOffset(const QFont& current, QPaintDevice* device, bool point_size,
                                       int text_size) const {
  const int greek = table_.greek_display_font();
  // A made-up empty run of variant 0 gets the Greek display font by the same route as real text;
  // without such a font the current one sets the offset.
  const QFont font =
      greek != 0 ? RunFont(DisplayRun{greek, 0, {}}, current, point_size, text_size) : current;
  return static_cast<int>(std::lround(QFontMetricsF(font, device).ascent())) + 1;
}

std::vector<DisplayTextPainter::Run> DisplayTextPainter::Measure(const DisplayDrawing& drawing,
                                                                 const QFont& current,
                                                                 QPaintDevice* device,
                                                                 int text_size) const {
  std::vector<Run> runs;
  runs.reserve(drawing.runs.size());
  for (const DisplayRun& r : drawing.runs) {
    Run run;
    run.font = RunFont(r, current, drawing.point_size, text_size);
    run.text = ui::gui::FromUtf8(r.text);
    run.width = TabbedWidth(run.text, QFontMetricsF(run.font, device));
    runs.push_back(std::move(run));
  }
  return runs;
}

int DisplayTextPainter::Draw(QPainter& painter, int x, int y, std::string_view display_text,
                             DisplayTextOptions options) {
  const DisplayDrawing drawing = table_.DrawText(x, y, display_text, options.point_size,
                                                 options.baseline, options.right_aligned);
  // Leaves before the painter is touched, and still passes on a nonzero result when there are no
  // runs to draw.
  if (drawing.result == 0 || drawing.runs.empty()) return drawing.result;
  QPaintDevice* device = painter.device();
  const std::vector<Run> runs = Measure(drawing, painter.font(), device, options.text_size);

  double baseline = 0;
  if (drawing.baseline) {
    baseline = y + BaselineOffset(painter.font(), device, drawing.point_size, options.text_size);
  } else {
    // The tallest ascent counts, so that no run rises above y: with y = 3 and ascents of 12 and
    // 14.5 the baseline is 17.5.
    for (const Run& run : runs)
      baseline = std::max(baseline, QFontMetricsF(run.font, device).ascent());
    baseline += y;
  }

  // The runs were measured against the painter's font above; from here each run replaces it, and
  // restore brings it back for the caller's next line.
  painter.save();
  const auto draw_run = [&](const Run& run, int left) {
    painter.setFont(run.font);
    DrawTabbed(painter, left, baseline, run.text, QFontMetricsF(run.font, device));
  };
  if (drawing.right_aligned) {
    std::vector<int> widths;
    for (const Run& run : runs) widths.push_back(run.width);
    // The placements carry an index into `runs`, so their order and number need not match those of
    // the runs.
    for (const PlacedRun& placed : PlaceRunsRightAligned(widths, x))
      draw_run(runs[placed.index], placed.left);
  } else {
    int left = x;
    for (const Run& run : runs) {
      draw_run(run, left);
      left += run.width;
    }
  }
  painter.restore();
  return drawing.result;
}

// Adds up the same rounded widths by which Draw moves from run to run. The position passed to
// DrawText is 0, 0 because nothing is drawn.
int DisplayTextPainter::Width(const QPainter& painter, std::string_view display_text,
                              DisplayTextOptions options) {
  const DisplayDrawing drawing = table_.DrawText(0, 0, display_text, options.point_size,
                                                 options.baseline, options.right_aligned);
  int width = 0;
  for (const Run& run : Measure(drawing, painter.font(), painter.device(), options.text_size))
    width += run.width;
  return width;
}

}  // namespace kelidon::betacode::gui
