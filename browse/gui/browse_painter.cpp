/*
 * Draws the pages of a browse window on the screen and on paper. The pager's drawing calls store
 * text, label, highlight and measured widths in rows_ and invalidate the row; Render later draws
 * the rows that the clip touches. Layout sets the line height and row count by which rows are
 * placed, so it has to run again after the font or the viewport changes. Horizontal range updates
 * wait for the event loop and run once for a burst of calls. For printing, LayoutPrint first
 * measures the lines at the printer's resolution, then Print draws the pages with that layout.
 */
#include "browse/gui/browse_painter.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "betacode/font_table.h"
#include "betacode/gui/display_font.h"
#include "betacode/gui/display_text_painter.h"
#include "export/export_writer.h"
#include "ui/gui/scaled_font.h"

namespace kelidon::browse::gui {
namespace {

constexpr std::string_view kMarker = "]2]2";  // two brackets in the Latin conversion
// Also the width of a highlight bar and the limit for HitTest, so a row reaches past its text.
constexpr int kRightEdge = 10000;             // the text column runs to here
// The two layouts index saved_offset_.
constexpr int kLayoutText = 0;
constexpr int kLayoutConcordance = 1;

// Each byte becomes one character, which lets DrawMarks cut raw text at byte offsets and still
// measure the right prefix.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The concordance's lines start with the digits and at signs of its layout codes.
std::string_view WithoutLeadingCodes(std::string_view text) {
  // "12@3 arma" becomes " arma": the blank ends the codes and stays. A line of codes alone becomes
  // empty.
  std::size_t i = 0;
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '@')) ++i;
  return text.substr(i);
}

}  // namespace

BrowsePainter::BrowsePainter(QAbstractScrollArea* view, betacode::FontTable* fonts,
                             exporting::ExportServices* services)
    : view_(view), fonts_(fonts), services_(services) {}

// An export still open when the painter goes is finished here.
BrowsePainter::~BrowsePainter() {
  if (writer_) writer_->finish();
}

// The Greek display font serves only converted Greek; raw Beta Code is shown in the Latin one.
// Without a font table, or when the number has no family, the view's own font is used. Screen
// measuring and drawing both start from this font, so their widths agree.
QFont BrowsePainter::BaseFont() const {
  if (fonts_) {
    const int number =
        script_ == 0 && !raw_ ? fonts_->greek_display_font() : fonts_->latin_display_font();
    if (const betacode::FontFamily* family = fonts_->Family(number))
      return ui::gui::ScaledFont(betacode::gui::DisplayFont(family->font, false), text_size_);
  }
  return ui::gui::ScaledFont(view_->font(), text_size_);
}

// Derives the page's measures from the font. A font 16 high gives lines of 20 and a label width of
// 30; a viewport 600 high then holds 600 / 20 - 3 = 27 rows. The three lines taken off are the top
// margin, a blank line under the rows and the status line, which starts at (27 + 2) * 20 = 580.
void BrowsePainter::Layout() {
  const QFontMetrics metrics(BaseFont());
  line_height_ = std::max(1, metrics.height() * 5 / 4);
  top_margin_ = line_height_;
  label_width_ = line_height_ * 3 / 2;
  const int client_height = view_->viewport()->height();
  visible_lines_ = std::clamp(client_height / line_height_ - 3, 1, kMaxLines);
  // The margin holds its labels in the font just measured (another size, another font).
  UpdateMarginWidth();
  UpdateHorizontalRange();
}

void BrowsePainter::SetMargin(bool on, std::string_view sample) {
  if (on == margin_ && sample == margin_sample_) return;
  margin_ = on;
  margin_sample_ = sample;
  UpdateMarginWidth();
}

int BrowsePainter::MarginGap() const {
  return QFontMetrics(BaseFont()).horizontalAdvance(QLatin1Char(' ')) * 2;
}

// The margin is as wide as the widest of the sample and the labels now in rows_, plus the gap. The
// sample thus sets a least width, and the text column does not jump when a page has only short
// citations.
void BrowsePainter::UpdateMarginWidth() {
  int width = 0;
  if (margin_shown()) {
    int widest = ScreenWidth(margin_sample_, true);
    for (const Row& row : rows_)
      if (!row.label.empty()) widest = std::max(widest, row.label_width);
    width = widest + MarginGap();
  }
  // Stopping here when nothing changed spares a repaint, as SetRow can call this for row after
  // row.
  if (width == margin_width_) return;
  margin_width_ = width;
  view_->viewport()->update();
  UpdateHorizontalRange();
}

// The left edge of the text on screen: the split, the label width and the margin, moved left by
// the horizontal scrolling.
int BrowsePainter::TextX() const {
  return label_width_ - horizontal_offset_ + split_ + (margin_shown() ? margin_width_ : 0);
}

void BrowsePainter::SetTwoColumn(bool on, bool concordance) {
  if (on == two_column_) {
    // The column layout stays, so only the flag changes; rows already stored keep their text until
    // they are drawn again.
    concordance_ = concordance;
    return;
  }
  // Rows stored for one layout do not fit the other (labels are measured differently), so the page
  // is emptied and the pager has to draw it again.
  ClearPage();
  concordance_ = concordance;
  if (on) {
    split_ = (view_->viewport()->width() + kSplitWidening) / 2;
    // Each layout keeps its own horizontal offset: the one being left is stored before the other's
    // is brought back.
    saved_offset_[kLayoutText] = horizontal_offset_;
    two_column_ = true;
    horizontal_offset_ = saved_offset_[kLayoutConcordance];
  } else {
    split_ = 0;
    saved_offset_[kLayoutConcordance] = horizontal_offset_;
    two_column_ = false;
    horizontal_offset_ = saved_offset_[kLayoutText];
  }
  // The offset is kept within the range once the new layout's rows are drawn.
  UpdateMarginWidth();
  UpdateHorizontalRange();
}

void BrowsePainter::SetHorizontalOffset(int offset) {
  const int range = HorizontalRange();
  horizontal_offset_ = std::clamp(offset, 0, range);
  QScrollBar* horizontal = view_->horizontalScrollBar();
  // Without the blocker, setRange and setValue could emit valueChanged, and a listener would take
  // it for scrolling by the user.
  const QSignalBlocker block(horizontal);
  horizontal->setRange(0, range);
  horizontal->setValue(horizontal_offset_);
  view_->viewport()->update();
}

// How far the text can be scrolled sideways, with a label width kept free on the right. In a
// viewport 600 wide, with a label width of 30, no split or margin and a widest row of 700, it is
// 30 + 700 + 30 - 600 = 160. Rows that fit give 0.
int BrowsePainter::HorizontalRange() const {
  int widest = 0;
  for (int i = 0; i < visible_lines_; ++i)
    widest = std::max(widest, rows_[static_cast<std::size_t>(i)].width);
  const int right =
      split_ + label_width_ + (margin_shown() ? margin_width_ : 0) + widest + label_width_;
  return std::max(0, right - view_->viewport()->width());
}

void BrowsePainter::UpdateHorizontalRange() {
  // Once the pager's calls are done: a page is redrawn row by row, and its first short
  // rows must not pull the offset back before the wide ones come.
  if (range_update_pending_) return;
  // Further calls before the timer fires return above, so a page redrawn row by row costs one
  // update. The flag is cleared first in the callback, so that later changes can ask again.
  range_update_pending_ = true;
  QTimer::singleShot(0, view_, [this] {
    range_update_pending_ = false;
    SetHorizontalOffset(horizontal_offset_);
  });
}

int BrowsePainter::ScreenWidth(std::string_view beta, bool latin) const {
  if (beta.empty()) return 0;
  // Measured on an image with the screen's resolution, as Render draws on the screen.
  QImage image(1, 1, QImage::Format_RGB32);
  constexpr double kInchesPerMeter = 39.37;
  // QImage takes dots per metre: 96 dots an inch become 3779, the fraction cut off.
  image.setDotsPerMeterX(static_cast<int>(view_->viewport()->logicalDpiX() * kInchesPerMeter));
  image.setDotsPerMeterY(static_cast<int>(view_->viewport()->logicalDpiY() * kInchesPerMeter));
  QPainter painter(&image);
  painter.setFont(BaseFont());
  // The same choice as in DrawDisplay. If the two differed, margins and scroll range would be
  // measured for text other than the text drawn.
  if (raw_ || !fonts_ || !fonts_->usable())
    return QFontMetrics(painter.font(), &image).horizontalAdvance(Latin1(beta));
  betacode::gui::DisplayTextOptions options;
  options.text_size = text_size_;
  return betacode::gui::DisplayTextPainter(*fonts_).Width(painter, Convert(beta, latin), options);
}

// The smallest whole divisor that brings n into the scroll bar's range, rounded up: kScrollRange
// itself gives 1, one more gives 2. It is at least 1, so the divisions by divisor_ never meet a
// zero.
std::int64_t BrowsePainter::ScrollDivisor(std::int64_t n) {
  if (n <= kScrollRange) return 1;
  return (n + kScrollRange - 1) / kScrollRange;
}

void BrowsePainter::SetScrollLength(std::int64_t n) {
  divisor_ = ScrollDivisor(std::max<std::int64_t>(n, 0));
  QScrollBar* vertical = view_->verticalScrollBar();
  const QSignalBlocker block(vertical);
  vertical->setRange(0, static_cast<int>(std::max<std::int64_t>(n, 0) / divisor_));
  vertical->setPageStep(std::max(1, visible_lines_));
}

// Uses the divisor of the last SetScrollLength, so the length has to be set first. With a divisor
// of 2, positions 1000 and 1001 both show as 500.
void BrowsePainter::SetScrollPosition(std::int64_t position) {
  QScrollBar* vertical = view_->verticalScrollBar();
  const QSignalBlocker block(vertical);
  vertical->setValue(static_cast<int>(position / divisor_));
}

// Returns the row under the point, -2 below the rows, and -1 above them or to either side. The
// sides are tested first, so a point both below and left of the text gives -1. With a top margin
// and line height of 20, y = 65 is row (65 - 20) / 20 = 2. The left limit leaves out split and
// margin, so a click on a margin citation still finds its row.
int BrowsePainter::HitTest(QPoint point) const {
  const int left = label_width_ - horizontal_offset_;
  if (point.x() < left || point.x() > kRightEdge) return -1;
  if (point.y() >= top_margin_ + visible_lines_ * line_height_) return -2;
  if (point.y() < top_margin_) return -1;
  return (point.y() - top_margin_) / line_height_;
}

QRect BrowsePainter::RowRect(int i) const {
  return QRect(0, top_margin_ + i * line_height_, view_->viewport()->width(), line_height_);
}

QRect BrowsePainter::LinesRect(int first, int last) const {
  return RowRect(first).united(RowRect(last));
}

QRect BrowsePainter::StatusRect() const {
  return QRect(0, (visible_lines_ + 2) * line_height_, view_->viewport()->width(),
               line_height_ * 2);
}

void BrowsePainter::UpdateRect(const QRect& r) {
  view_->viewport()->update(r);
}

std::string BrowsePainter::Convert(std::string_view beta, bool latin) const {
  // With no font table the text stays Beta Code.
  if (!fonts_) return std::string(beta);
  std::string out;
  if (latin)
    fonts_->ConvertLatin(&out, beta, false);
  else
    fonts_->ConvertGreek(&out, beta, false);
  return out;
}

void BrowsePainter::SetRow(int i, std::string_view text, bool in_selection,
                           std::string_view label) {
  // The drawing calls may pass a line on unchecked and rely on this test.
  if (i < 0 || i >= kMaxLines) return;
  Row& row = rows_[static_cast<std::size_t>(i)];
  row.beta = concordance_ ? WithoutLeadingCodes(text) : text;
  row.label = label;
  row.highlighted = in_selection;
  // Widths are measured once, in the font of the moment, and kept with the row for the range and
  // margin sums. After a change of font, size or script the rows have to be set again.
  row.width = ScreenWidth(row.beta, script_ != 0);
  // Margin citations are Latin ("pr" beside Greek); a wider one than the margin widens it.
  row.label_width = two_column_ ? 0 : ScreenWidth(row.label, true);
  if (margin_shown() && !row.label.empty() && row.label_width + MarginGap() > margin_width_)
    UpdateMarginWidth();
}

// ---- The pager's drawing calls. ----

void BrowsePainter::ClearPage() {
  // The status text and the margin width outlive the page.
  rows_ = {};
  marked_row_ = -1;
  view_->viewport()->update();
}

void BrowsePainter::DrawLine(int line, std::string_view text, bool in_selection,
                             std::string_view label) {
  SetRow(line, text, in_selection, label);
  UpdateRect(RowRect(line));
  UpdateHorizontalRange();
}

void BrowsePainter::EraseMarker(int line) {
  if (line == marked_row_) marked_row_ = -1;
  UpdateRect(RowRect(line));
}

void BrowsePainter::SetHighlight(int line, bool in_selection) {
  if (line < 0 || line >= kMaxLines) return;
  Row& row = rows_[static_cast<std::size_t>(line)];
  if (row.highlighted == in_selection) return;
  row.highlighted = in_selection;
  UpdateRect(RowRect(line));
}

void BrowsePainter::ScrollUp(int line, std::string_view text, bool in_selection,
                             std::string_view label) {
  if (line <= 0 || line >= kMaxLines) return DrawLine(line, text, in_selection, label);
  // With line = 3, rows 0 1 2 3 4 become 1 2 3 0 4: the old top row lands on the new line, where
  // SetRow overwrites it, and rows after the line stay.
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.begin() + line + 1);
  if (marked_row_ >= 0) marked_row_ = marked_row_ == 0 ? -1 : marked_row_ - 1;
  SetRow(line, text, in_selection, label);
  // The rows move with their pixels; only the new last row is drawn.
  view_->viewport()->scroll(0, -line_height_, LinesRect(0, line));
  UpdateRect(RowRect(line));
  UpdateHorizontalRange();
}

// The reverse of ScrollUp over the whole visible page: with five rows, 0 1 2 3 4 become 4 0 1 2 3,
// and the old last row, now in front, is overwritten with the new text.
void BrowsePainter::ScrollDown(std::string_view text, bool in_selection, std::string_view label) {
  const int last = visible_lines_ - 1;
  if (last > 0) {
    std::rotate(rows_.begin(), rows_.begin() + last, rows_.begin() + last + 1);
    if (marked_row_ >= 0) marked_row_ = marked_row_ == last ? -1 : marked_row_ + 1;
    view_->viewport()->scroll(0, line_height_, LinesRect(0, last));
  }
  SetRow(0, text, in_selection, label);
  UpdateRect(RowRect(0));
  UpdateHorizontalRange();
}

// Three rows may need repainting: the caller's previous line, the row that holds the mark now
// (scrolling may have moved it since) and the new one. A negative line leaves no mark.
void BrowsePainter::MarkSelected(int line, int previous) {
  if (previous >= 0) UpdateRect(RowRect(previous));
  if (marked_row_ >= 0) UpdateRect(RowRect(marked_row_));
  marked_row_ = line;
  if (line >= 0) UpdateRect(RowRect(line));
}

void BrowsePainter::DrawStatus(std::string_view text) {
  status_ = text;
  UpdateRect(StatusRect());
}

void BrowsePainter::SetFrameCaption(std::string_view text) {
  // A caption is plain text: the display conversion's font codes would show as boxes.
  if (!caption_) return;
  const std::string plain =
      raw_ || !fonts_ || !fonts_->usable() ? std::string(text) : fonts_->PlainLatin(text);
  caption_(QString::fromStdString(plain));
}

void BrowsePainter::ClearHighlights() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].highlighted) {
      rows_[i].highlighted = false;
      UpdateRect(RowRect(static_cast<int>(i)));
    }
  }
}

// Starts an export to the target, one at a time: the earlier writer is finished before the new one
// is made. The painter keeps ownership, so the returned pointer holds only until the next
// OpenWriter or the painter's end. Null means there are no services or the writer did not start.
text::LineWriter* BrowsePainter::OpenWriter(int target) {
  if (writer_) writer_->finish();
  writer_.reset();
  if (!services_) return nullptr;
  // Raw Beta Code leaves as it is shown: RTF in the Latin display font, the Beta Code as
  // plain text beside it.
  auto writer = std::make_unique<exporting::ExportWriter>(
      *services_, /*rich=*/true, target,
      script_ == 0 ? exporting::ExportWriter::kGreek : exporting::ExportWriter::kLatin, raw_);
  if (!writer->started()) {
    // A writer that did not start is finished here and never becomes writer_, so nothing finishes
    // it a second time.
    writer->finish();
    return nullptr;
  }
  writer_ = std::move(writer);
  return writer_.get();
}

// ---- Drawing. ----

void BrowsePainter::DrawDisplay(QPainter& painter, int x, int y, std::string_view beta, bool latin,
                                bool right_aligned, bool point_size, bool raw) {
  if (beta.empty()) return;
  if (raw || !fonts_ || !fonts_->usable()) {
    const QFontMetrics metrics(painter.font());
    const QString text = Latin1(beta);
    // For right-aligned text x is the right end: a text 40 wide at x = 100 starts at 60.
    if (right_aligned) x -= metrics.horizontalAdvance(text);
    // y is the top of the line, while drawText wants the baseline, hence the ascent.
    painter.drawText(x, y + metrics.ascent(), text);
    return;
  }
  betacode::gui::DisplayTextOptions options;
  options.point_size = point_size;
  options.right_aligned = right_aligned;
  options.text_size = text_size_;
  betacode::gui::DisplayTextPainter(*fonts_).Draw(painter, x, y, Convert(beta, latin), options);
}

QColor BrowsePainter::MarkColor(bool selected) {
  return selected ? QColor(160, 100, 0) : QColor(255, 214, 0);
}

// The ranges count bytes of the row's Beta Code, not of the converted text. The two-column layout
// shows no marks.
std::vector<betacode::ByteRange> BrowsePainter::RowMarks(int i) const {
  if (two_column_ || !hit_marks_ || i < 0 || i >= visible_lines_) return {};
  const std::string& beta = rows_[static_cast<std::size_t>(i)].beta;
  return beta.empty() ? std::vector<betacode::ByteRange>() : hit_marks_(i, beta);
}

void BrowsePainter::DrawMarks(QPainter& painter, int i, int y, int text_x) {
  const std::vector<betacode::ByteRange> marks = RowMarks(i);
  if (marks.empty()) return;
  const Row& row = rows_[static_cast<std::size_t>(i)];
  const QColor fill = MarkColor(row.highlighted);
  // Each mark spans from the width of the text before it to the width up to its end.
  if (raw_ || !fonts_ || !fonts_->usable()) {
    // Raw text is cut at the bytes of the mark: if the text before it is 20 wide and the text up
    // to its end 45, the fill runs from 20 to 45.
    const QFontMetrics metrics(painter.font());
    for (const betacode::ByteRange& r : marks) {
      const int left =
          metrics.horizontalAdvance(Latin1(std::string_view(row.beta).substr(0, r.begin)));
      const int right =
          metrics.horizontalAdvance(Latin1(std::string_view(row.beta).substr(0, r.end)));
      painter.fillRect(QRect(text_x + left, y, right - left, line_height_), fill);
    }
    return;
  }
  const bool latin = script_ != 0;
  const std::string display = Convert(row.beta, latin);
  betacode::gui::DisplayTextPainter measure(*fonts_);
  // Conversion changes the number of bytes, so the ranges are mapped onto the converted string
  // before it is cut. A range may come back empty and then has nothing to fill.
  for (const betacode::ByteRange& r : fonts_->DisplayRanges(row.beta, latin, marks)) {
    if (r.end <= r.begin) continue;
    const int left = measure.Width(painter, std::string_view(display).substr(0, r.begin));
    const int right = measure.Width(painter, std::string_view(display).substr(0, r.end));
    painter.fillRect(QRect(text_x + left, y, right - left, line_height_), fill);
  }
}

void BrowsePainter::DrawRow(QPainter& painter, int i, int y, int text_x, int label_end) {
  const Row& row = rows_[static_cast<std::size_t>(i)];
  const bool latin = script_ != 0;
  // The margin stays out of the highlight: its citation is drawn black on white.
  if (margin_shown() && !row.label.empty()) {
    painter.setPen(Qt::black);
    DrawDisplay(painter, text_x - MarginGap(), y, row.label, true, true, false, raw_);
  }
  if (row.highlighted) {
    const QColor fill = view_->palette().color(QPalette::Highlight);
    painter.fillRect(QRect(text_x, y, kRightEdge, line_height_), fill);
    // The concordance's label column is highlighted as well, from the window's edge to the end of
    // the labels, which leaves the gap around the marker white.
    if (two_column_ && !row.label.empty())
      painter.fillRect(QRect(0, y, std::max(0, label_end), line_height_), fill);
    painter.setPen(view_->palette().color(QPalette::HighlightedText));
  } else {
    painter.setPen(Qt::black);
  }
  // Marks go over the highlight and under the text: drawn earlier they would be covered by the
  // highlight, drawn later they would hide the letters.
  DrawMarks(painter, i, y, text_x);
  if (two_column_ && !row.label.empty())
    DrawDisplay(painter, label_end, y, row.label, latin, true, false, raw_);
  DrawDisplay(painter, text_x, y, row.beta, latin, false, false, raw_);
  painter.setPen(Qt::black);
}

void BrowsePainter::Render(QPainter& painter, const QRect& clip) {
  painter.fillRect(clip, Qt::white);
  painter.setFont(BaseFont());
  // With a split of 420, a label width of 30, no margin and no scrolling, labels end at 390, the
  // marker is drawn at 420 and the text starts at 450.
  const int label_end = split_ - label_width_ - horizontal_offset_;
  for (int i = 0; i < visible_lines_; ++i) {
    const QRect row = RowRect(i);
    if (!row.intersects(clip)) continue;
    DrawRow(painter, i, row.top(), TextX(), label_end);
    if (i == marked_row_)
      DrawDisplay(painter, split_ - horizontal_offset_, row.top(), kMarker, true, false, false,
                  false);
  }
  if (StatusRect().intersects(clip) && !status_.empty()) {
    std::string status = status_;
    status.append(10, ' ');
    // The status line ignores the horizontal offset, so it stays in place while the text scrolls.
    // It is converted even when the page shows raw Beta Code.
    DrawDisplay(painter, label_width_, (visible_lines_ + 2) * line_height_, status, true, false,
                false, false);
  }
}

// ---- Printing. ----

QFont BrowsePainter::PrintFont() const {
  QFont font = BaseFont();
  // A font sized in pixels reports no point size and would come out tiny at a printer's
  // resolution. It gets the print size times the text size in percent, so 150 gives one and a half
  // times kPrintPointSize.
  if (font.pointSizeF() <= 0) font.setPointSizeF(kPrintPointSize * text_size_ / 100.0);
  return font;
}

// Unlike ScreenWidth, this measures on the caller's painter, which must already have the print
// font and the printer's resolution.
int BrowsePainter::PrintWidth(QPainter& painter, std::string_view beta, bool latin) const {
  if (beta.empty()) return 0;
  if (raw_ || !fonts_ || !fonts_->usable())
    return QFontMetrics(painter.font(), painter.device()).horizontalAdvance(Latin1(beta));
  betacode::gui::DisplayTextOptions options;
  options.point_size = true;
  options.text_size = text_size_;
  return betacode::gui::DisplayTextPainter(*fonts_).Width(painter, Convert(beta, latin), options);
}

// Places columns and lines for the whole document. The measures are in printer dots before
// scaling; PrintPageOn applies the scale.
BrowsePainter::PrintLayout BrowsePainter::LayoutPrint(const QPrinter& printer,
                                                      const std::vector<PrintLine>& lines) const {
  PrintLayout layout;
  layout.page = QSize(printer.width(), printer.height());
  const int dpi_x = std::max(1, printer.logicalDpiX());
  const int dpi_y = std::max(1, printer.logicalDpiY());
  // A quarter inch apart at the normal text size; larger text, lines further apart.
  layout.line_height = std::max(1, dpi_y * text_size_ / 400);
  // Measured at the printer's resolution, as the pages are drawn.
  QImage image(1, 1, QImage::Format_RGB32);
  constexpr double kInchesPerMeter = 39.37;
  image.setDotsPerMeterX(static_cast<int>(dpi_x * kInchesPerMeter));
  image.setDotsPerMeterY(static_cast<int>(dpi_y * kInchesPerMeter));
  QPainter painter(&image);
  painter.setFont(PrintFont());
  const bool latin = script_ != 0;
  int widest_text = 0;
  int widest_label = 0;
  int widest_margin = 0;
  // The widest line of the whole document decides, so each page gets the same columns and scale.
  // Labels are measured in the text's script for the concordance and as Latin for the margin, just
  // as PrintPageOn draws them.
  for (const PrintLine& line : lines) {
    widest_text = std::max(widest_text, PrintWidth(painter, line.text, latin));
    if (two_column_) widest_label = std::max(widest_label, PrintWidth(painter, line.label, latin));
    if (margin_shown())
      widest_margin = std::max(widest_margin, PrintWidth(painter, line.label, true));
  }
  // The text starts an inch from the left; the concordance's labels end half an inch
  // before its text, 3.75 and 4.25 inches from the left when they are not wider, and
  // begin half an inch from the left at the least.
  const int gap = dpi_x / 2;
  if (two_column_) {
    // At 600 dots an inch, labels up to 1950 wide end at 2250 and the text starts at 2550. A label
    // 2100 wide moves these to 2400 and 2700.
    layout.label_end = std::max(gap + widest_label, dpi_x * 15 / 4);
    layout.text_x = layout.label_end + gap;
  } else if (margin_shown()) {
    // The margin citations end a quarter inch before the text and begin half an inch from
    // the left at the least: the text moves right for wide ones.
    layout.text_x = std::max(dpi_x, gap + widest_margin + dpi_x / 4);
    layout.margin_end = layout.text_x - dpi_x / 4;
  } else {
    layout.text_x = dpi_x;
  }
  // Lines wider than the page are printed smaller, never cut.
  const int needed = layout.text_x + widest_text + gap / 2;
  // A page 4800 wide that needs 6000 gets a scale of 0.8. Its height of 6400 then counts as 8000,
  // so smaller print also puts more lines on a page.
  layout.scale = needed > layout.page.width() ? double(layout.page.width()) / needed : 1.0;
  const double page_height = layout.page.height() / layout.scale;
  // At least one line, however low the page, so that paging can move forward.
  layout.lines_per_page =
      std::max(1, static_cast<int>(page_height / layout.line_height) - kPrintHeaderLines);
  return layout;
}

void BrowsePainter::PrintPageOn(QPainter& painter, const PrintDocument& document, int page,
                                const PrintLayout& layout) {
  // Pages count from 0 here, and document.pages must hold page_count entries.
  if (page < 0 || page >= document.page_count) return;
  const PrintPage& printed = document.pages[static_cast<std::size_t>(page)];
  painter.save();
  painter.scale(layout.scale, layout.scale);
  painter.setPen(Qt::black);
  // Divided by the scale, so that the header and the rule still span the paper after shrinking:
  // 4800 / 0.8 = 6000.
  const int width = static_cast<int>(layout.page.width() / layout.scale);
  const int h = layout.line_height;
  // The header: the author and work, the page number, the citation of the first line.
  QFont header = view_->font();
  header.setPointSizeF(kPrintPointSize);
  header.setBold(true);
  painter.setFont(header);
  const QRect title(0, 0, width, h);
  painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(document.title));
  painter.setFont(view_->font());
  painter.drawText(title, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1 / %2").arg(printed.number).arg(document.page_count));
  QFont font = PrintFont();
  painter.setFont(font);
  DrawDisplay(painter, 0, h, printed.citation, true, false, true, false);
  painter.drawLine(0, h * 2 + h / 2, width, h * 2 + h / 2);
  const bool latin = script_ != 0;
  // The same number of lines that LayoutPrint took off the page height; the two have to change
  // together, or the last lines run off the page.
  int y = h * kPrintHeaderLines;
  for (const PrintLine& line : printed.lines) {
    if (two_column_ && !line.label.empty())
      DrawDisplay(painter, layout.label_end, y, line.label, latin, true, true, raw_);
    if (layout.margin_end > 0 && !two_column_ && !line.label.empty())
      DrawDisplay(painter, layout.margin_end, y, line.label, true, true, true, raw_);
    DrawDisplay(painter, layout.text_x, y, line.text, latin, false, true, raw_);
    y += h;
  }
  painter.restore();
}

// The layout has to come from LayoutPrint for this printer, with the same font, script and columns
// still set.
void BrowsePainter::Print(QPrinter& printer, const PrintDocument& document,
                          const PrintLayout& layout) {
  QPainter painter(&printer);
  // The painter is inactive when the printer could not be started; nothing is printed then, and
  // the caller is not told.
  if (!painter.isActive()) return;
  for (int page = 0; page < document.page_count; ++page) {
    // The first page is open as soon as painting begins, so a new one is asked for only between
    // pages.
    if (page > 0) printer.newPage();
    PrintPageOn(painter, document, page, layout);
  }
}

// Reads as empty outside the array. The limit is kMaxLines, not the visible rows, so a row below
// the page may still return what it last held.
std::string BrowsePainter::RowText(int i) const {
  return i >= 0 && i < kMaxLines ? rows_[static_cast<std::size_t>(i)].beta : std::string();
}
std::string BrowsePainter::RowLabel(int i) const {
  return i >= 0 && i < kMaxLines ? rows_[static_cast<std::size_t>(i)].label : std::string();
}
bool BrowsePainter::RowHighlighted(int i) const {
  return i >= 0 && i < kMaxLines && rows_[static_cast<std::size_t>(i)].highlighted;
}

}  // namespace kelidon::browse::gui
