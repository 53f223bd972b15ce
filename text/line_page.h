#pragma once
// A page of up to 32 display lines. Scrolling rotates the order of the slots instead of
// moving their texts:
//
//   order  [3 0 1 2]   line 0 is slot 3, line 1 slot 0 ...   after AppendBottom of a
//   order  [0 1 2 3]   (before)                               fourth line into slot 0

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kelidon::text {

class PagePainter;
class TextSource;

// Whatever a text source wants to keep with a line (the concordance keeps its entry).
class LineData {
 public:
  virtual ~LineData() = default;
};

struct PageLine {
  std::string text;            // raw Beta Code, as the painter converts it
  std::int64_t position = -1;  // -1: an empty line
  std::int64_t second_position = -1;
  std::unique_ptr<LineData> data;  // owned; may be null
  std::string extra;               // the author text keeps the line's ID bytes here
  std::string label;  // the label column of the two-column layout; the margin citation otherwise
  int value = -1;                  // -1 for the author text
};

class LinePage {
 public:
  static constexpr int kMaxLines = 32;

  LinePage() { Clear(); }

  // Every slot empty (position -1) and the order reset; the selection stays.
  void Clear();
  // count := min(n, 32) (at least 0), selection and previous selection -1, then Clear.
  void SetCount(int n);
  int Count() const { return count_; }
  int Status() const { return status_; }

  void Set(int line, PageLine value);
  // Rotates the order down by one (the last slot becomes line 0), then sets line 0.
  void InsertTop(PageLine value);
  // Rotates the order up by one (line 0's slot becomes the last line), then sets it.
  void AppendBottom(PageLine value);

  // Refused (false) for a line outside the page or without a position; the old selection
  // becomes the previous one.
  bool Select(int line);
  bool SelectNext();
  bool SelectPrevious();

  // Line `line`; an empty line for one outside the page.
  const PageLine& Line(int line) const;
  const std::string& Text(int line) const { return Line(line).text; }
  std::int64_t Position(int line) const { return Line(line).position; }
  int SelectedLine() const { return selected_; }
  int PreviousSelectedLine() const { return previous_selected_; }
  // -1 when no line with a position is selected.
  std::int64_t SelectedPosition() const;

  // Draws every line with its text, its label and its in-selection state as `source`
  // judges it.
  void DrawAll(PagePainter& painter, const TextSource& source) const;

 private:
  std::array<PageLine, kMaxLines> slots_;
  std::array<int, kMaxLines> order_{};
  int count_ = 0;
  int status_ = 0;
  int selected_ = -1;
  int previous_selected_ = -1;
};

}  // namespace kelidon::text
