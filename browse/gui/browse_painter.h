#pragma once
// What a browse window shows, drawn from the pager's calls: up to 32 rows of text (with
// labels in the concordance's two-column layout), the highlighted selection, the marker of
// the selected line and the status line with its citation.
//
// The painter keeps the rows it was given and lets the view repaint them; scrolling by a
// line moves the window's pixels and draws only the new row.
//
//   top margin (one line)
//   ]]  row 0           the marker "]2]2" stands left of the selected row
//       row 1 ...
//       row n-1         n = visible lines = client height / line height - 3, at most 32
//   (blank line)
//   status line         the selected line's citation

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/byte_range.h"
#include "browse/print_pages.h"
#include "text/text_source.h"

class QAbstractScrollArea;
class QPainter;
class QPrinter;

namespace kelidon::betacode {
class FontTable;
}
namespace kelidon::exporting {
class ExportServices;
class ExportWriter;
}  // namespace kelidon::exporting

namespace kelidon::browse::gui {

class BrowsePainter : public text::PagePainter {
 public:
  static constexpr int kMaxLines = 32;
  static constexpr int kSplitWidening = 500;  // the split lies at (client width + 500) / 2
  static constexpr int kScrollRange = 16000;

  BrowsePainter(QAbstractScrollArea* view, betacode::FontTable* fonts,
                exporting::ExportServices* services);
  ~BrowsePainter() override;

  // The script of the author (0 Greek) and whether Beta Code is shown raw.
  void SetScript(int script) { script_ = script; }
  int script() const { return script_; }
  void SetRaw(bool raw) { raw_ = raw; }
  bool raw() const { return raw_; }
  // Where the frame caption goes (the concordance shows the selected occurrence's work).
  void SetCaptionTarget(std::function<void(const QString&)> caption) {
    caption_ = std::move(caption);
  }
  // Which bytes of row i's Beta Code the current find's hits cover; the rows of the text
  // layout mark them behind their characters.
  using HitMarks = std::function<std::vector<betacode::ByteRange>(int row, std::string_view beta)>;
  void SetHitMarks(HitMarks marks) { hit_marks_ = std::move(marks); }
  // The colour behind a hit, and behind a hit in a selected row.
  static QColor MarkColor(bool selected);

  // Takes the metrics of the display font and the client size: line height, margins,
  // the number of visible lines.
  void Layout();
  int visible_lines() const { return visible_lines_; }
  int line_height() const { return line_height_; }
  QFont BaseFont() const;

  // The citations in a margin column between the marker and the text of the one-column
  // layout (the two-column layout has its labels instead). The margin is as wide as the
  // widest of `sample` and the rows' labels, in the display font, so that none is cut.
  void SetMargin(bool on, std::string_view sample);
  // The user's text size, in percent of the display font's size; Layout measures by it.
  void SetTextSize(int percent) { text_size_ = percent; }
  int text_size() const { return text_size_; }
  bool margin_shown() const { return margin_ && !two_column_; }
  int margin_width() const { return margin_width_; }
  // Where row text starts on the screen, in viewport coordinates.
  int TextX() const;

  // The concordance's two-column layout on or off (the page is cleared).
  void SetTwoColumn(bool on, bool concordance);
  bool concordance() const { return concordance_; }
  int split() const { return split_; }

  // 0 to the horizontal range's end; the view repaints.
  void SetHorizontalOffset(int offset);
  int horizontal_offset() const { return horizontal_offset_; }
  // How far the rows shown can be scrolled left: until the right end of the widest
  // of them (with a margin as wide as the label column) reaches the window's right edge.
  int HorizontalRange() const;

  // The vertical scroll bar spans n positions, shown divided by the smallest divisor that
  // keeps them within 16000.
  void SetScrollLength(std::int64_t n);
  std::int64_t scroll_divisor() const { return divisor_; }
  static std::int64_t ScrollDivisor(std::int64_t n);

  // Row i under the point; -2 below the last row, -1 elsewhere.
  int HitTest(QPoint point) const;

  // The view's paint event: the rows, marker and status line inside `clip`.
  void Render(QPainter& painter, const QRect& clip);
  // Printing: lines a quarter inch apart at the normal text size, an inch from the left
  // (the concordance's labels end half an inch before its text), under a header of three
  // lines (the author and work with the page number, the citation of the page's first line,
  // a rule). Lines wider than the page are printed smaller; as many lines go on a page as
  // fit.
  static constexpr int kPrintHeaderLines = 3;
  static constexpr double kPrintPointSize = 10;
  struct PrintLayout {
    QSize page;           // the printable area, in device pixels
    double scale = 1.0;   // below 1 when the widest line would not fit
    int line_height = 1;  // before scaling
    int text_x = 0;       // before scaling
    int label_end = 0;    // the concordance's labels end here, before scaling
    int margin_end = 0;   // the margin citations end here, before scaling; 0 without them
    int lines_per_page = 1;
  };
  PrintLayout LayoutPrint(const QPrinter& printer, const std::vector<PrintLine>& lines) const;
  // Page `page` (from 0) of the document, onto a painter on the printer or on an image of
  // the printable area's size.
  void PrintPageOn(QPainter& painter, const PrintDocument& document, int page,
                   const PrintLayout& layout);
  void Print(QPrinter& printer, const PrintDocument& document, const PrintLayout& layout);

  // What the rows say, for the tests: the display text of row i (raw Beta Code in raw
  // mode), its label, whether it is highlighted, the marked row and the status text.
  std::string RowText(int i) const;
  std::string RowLabel(int i) const;
  bool RowHighlighted(int i) const;
  // The Beta Code ranges of row i that are marked as hits.
  std::vector<betacode::ByteRange> RowMarks(int i) const;
  int marked_row() const { return marked_row_; }
  const std::string& status_text() const { return status_; }

  // ---- text::PagePainter ----
  void ClearPage() override;
  void DrawLine(int line, std::string_view text, bool in_selection,
                std::string_view label) override;
  void EraseMarker(int line) override;
  void SetHighlight(int line, bool in_selection) override;
  void ScrollUp(int line, std::string_view text, bool in_selection,
                std::string_view label) override;
  void ScrollDown(std::string_view text, bool in_selection, std::string_view label) override;
  void MarkSelected(int line, int previous) override;
  void DrawStatus(std::string_view text) override;
  void SetScrollPosition(std::int64_t position) override;
  void SetFrameCaption(std::string_view text) override;
  void ClearHighlights() override;
  bool TwoColumn() const override { return two_column_; }
  text::LineWriter* OpenWriter(int target) override;

 private:
  struct Row {
    std::string beta;  // as the pager gave it
    std::string label;
    bool highlighted = false;
    int width = 0;  // of its text as drawn on the screen, in pixels
    int label_width = 0;  // of its margin citation (the text layout's label), likewise
  };
  QRect RowRect(int i) const;
  QRect LinesRect(int first, int last) const;
  QRect StatusRect() const;
  void SetRow(int i, std::string_view text, bool in_selection, std::string_view label);
  void UpdateRect(const QRect& r);
  // The scroll bar's range follows the rows shown; the offset stays inside it.
  void UpdateHorizontalRange();
  int ScreenWidth(std::string_view beta, bool latin) const;
  // The margin's width for the labels shown: 0 when it is not shown.
  void UpdateMarginWidth();
  int MarginGap() const;
  std::string Convert(std::string_view beta, bool latin) const;
  void DrawRow(QPainter& painter, int i, int y, int text_x, int label_end);
  QFont PrintFont() const;
  int PrintWidth(QPainter& painter, std::string_view beta, bool latin) const;
  void DrawMarks(QPainter& painter, int i, int y, int text_x);
  // Beta Code converted for display, or with `raw` as it stands (the rows of a window that
  // shows raw Beta Code; its marker and status line stay converted).
  void DrawDisplay(QPainter& painter, int x, int y, std::string_view beta, bool latin,
                   bool right_aligned, bool point_size, bool raw);

  QAbstractScrollArea* view_;
  betacode::FontTable* fonts_;
  exporting::ExportServices* services_;
  std::function<void(const QString&)> caption_;
  HitMarks hit_marks_;
  std::unique_ptr<exporting::ExportWriter> writer_;
  bool raw_ = false;
  bool two_column_ = false;
  bool concordance_ = false;
  int script_ = 1;
  std::array<Row, kMaxLines> rows_{};
  int marked_row_ = -1;
  std::string status_;
  int visible_lines_ = 1;
  int line_height_ = 20;
  int top_margin_ = 20;
  int label_width_ = 30;
  int split_ = 0;
  bool margin_ = false;
  std::string margin_sample_;
  int margin_width_ = 0;
  int text_size_ = 100;
  int horizontal_offset_ = 0;
  int saved_offset_[2] = {0, 250};  // text layout, concordance layout
  bool range_update_pending_ = false;
  std::int64_t divisor_ = 1;
};

}  // namespace kelidon::browse::gui
