/*
 * Paints lines of display text from the top down in a framed white box. The setters store state
 * and ask Qt for a repaint; paintEvent cuts the stored text anew and hands each line to a
 * DisplayTextPainter, or to plain text drawing when there is no table. sizeHint repeats
 * paintEvent's line arithmetic, so the two must change together.
 */
#include "betacode/gui/display_text_field.h"

#include <QPainter>

#include "betacode/gui/display_text_painter.h"

namespace kelidon::betacode::gui {

DisplayTextField::DisplayTextField(FontTable* table, QWidget* parent)
    : QWidget(parent), table_(table) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayTextField::SetDisplayText(std::string_view display_text) {
  text_ = std::string(display_text);
  update();
}

// The views point into `text` and last only as long as its buffer. A closing CR LF adds no empty
// line, but a doubled one in the middle does.
std::vector<std::string_view> DisplayTextField::Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, cr - start));
    start = cr + 2;
  }
  return lines;
}

QSize DisplayTextField::sizeHint() const {
  const int lines = std::max<int>(1, static_cast<int>(Lines(text_).size()));
  // The step is cut to whole pixels before it is multiplied, as in paintEvent: at 112 percent 2240
  // / 100 gives 22, so three lines take 66.
  return {200, kTop + kLineStep * text_size_ / 100 * lines + kTop};
}

void DisplayTextField::SetTextSize(int percent) {
  if (percent == text_size_) return;
  text_size_ = percent;
  updateGeometry();
  update();
}

void DisplayTextField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = rect();
  painter.fillRect(client, Qt::white);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(client.adjusted(0, 0, -1, -1));
  painter.setClipRect(client.adjusted(1, 1, -1, -1));
  painter.setPen(Qt::black);
  painter.setFont(font());
  int y = kTop;
  for (std::string_view line : Lines(text_)) {
    if (table_) {
      DisplayTextOptions options;
      options.text_size = text_size_;
      DisplayTextPainter(*table_).Draw(painter, kLeft, y, line, options);
    } else {
      const QFontMetrics metrics(painter.font());
      painter.drawText(kLeft, y + metrics.ascent(),
                       QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }
    y += kLineStep * text_size_ / 100;
  }
}

}  // namespace kelidon::betacode::gui
