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

#include <QFont>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
  static constexpr int kMaxHorizontalOffset = 500;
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

  // Takes the metrics of the display font and the client size: line height, margins,
  // the number of visible lines.
  void Layout();
  int visible_lines() const { return visible_lines_; }
  int line_height() const { return line_height_; }
  QFont BaseFont() const;

  // The concordance's two-column layout on or off (the page is cleared).
  void SetTwoColumn(bool on, bool concordance);
  bool concordance() const { return concordance_; }
  int split() const { return split_; }

  // 0 to 500; the view repaints.
  void SetHorizontalOffset(int offset);
  int horizontal_offset() const { return horizontal_offset_; }

  // The vertical scroll bar spans n positions, shown divided by the smallest divisor that
  // keeps them within 16000.
  void SetScrollLength(std::int64_t n);
  std::int64_t scroll_divisor() const { return divisor_; }
  static std::int64_t ScrollDivisor(std::int64_t n);

  // Row i under the point; -2 below the last row, -1 elsewhere.
  int HitTest(QPoint point) const;

  // The view's paint event: the rows, marker and status line inside `clip`.
  void Render(QPainter& painter, const QRect& clip);
  // The page's rows on a printer, one inch from the left, a quarter inch apart, without
  // the status line.
  void Print(QPrinter& printer);

  // What the rows say, for the tests: the display text of row i (raw Beta Code in raw
  // mode), its label, whether it is highlighted, the marked row and the status text.
  std::string RowText(int i) const;
  std::string RowLabel(int i) const;
  bool RowHighlighted(int i) const;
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
  };
  QRect RowRect(int i) const;
  QRect LinesRect(int first, int last) const;
  QRect StatusRect() const;
  void SetRow(int i, std::string_view text, bool in_selection, std::string_view label);
  void UpdateRect(const QRect& r);
  std::string Convert(std::string_view beta, bool latin) const;
  void DrawRow(QPainter& painter, int i, int y, int text_x, int label_end, bool printing);
  // Beta Code converted for display, or with `raw` as it stands (the rows of a window that
  // shows raw Beta Code; its marker and status line stay converted).
  void DrawDisplay(QPainter& painter, int x, int y, std::string_view beta, bool latin,
                   bool right_aligned, bool point_size, bool raw);

  QAbstractScrollArea* view_;
  betacode::FontTable* fonts_;
  exporting::ExportServices* services_;
  std::function<void(const QString&)> caption_;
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
  int horizontal_offset_ = 0;
  int saved_offset_[2] = {0, 250};  // text layout, concordance layout
  std::int64_t divisor_ = 1;
};

}  // namespace kelidon::browse::gui
