#pragma once
// What a classic text window shows of its work and how the keys, the mouse and the scroll
// bars move it: a page of whole lines from the page position, the current line (the one
// whose citation is shown), a selection of whole lines, the horizontal shift and the
// position Go Back returns to. Lines are read from the opened text; nothing here draws.
//
//   page position ──► line 0   "mh=nin a)/eide qea\ *phlhi+a/dew *)axilh=os"
//                     line 1   ...                    current line: the marker, the citation
//                     ...
//                     line n-1                        n = capacity, or fewer at the work's end
//
// The selection is a range of line start offsets [start, end]; start -1 means none. It
// grows while selecting (Shift held, or the mouse button down): moving the current line
// from one line to another takes in both lines and every line between, and a selection
// only ever grows until it is cleared.

#include <cstdint>
#include <string>
#include <vector>

namespace kelidon::text {
class Cccattext;
}

namespace kelidon::classic {

class ClassicPage {
 public:
  static constexpr int kMaxLines = 32;
  static constexpr int kHorizontalMax = 500;
  static constexpr int kHorizontalStep = 10;
  static constexpr int kHorizontalPage = 50;
  static constexpr std::int64_t kScrollRange = 16000;

  struct Line {
    std::string text;     // Beta Code without its ID bytes
    std::int64_t offset;  // the line's first byte in the text file
    std::string margin;   // the citation in the margin beside it, "" for none
  };

  explicit ClassicPage(text::Cccattext& text) : text_(text) {}

  // After the text has moved to a work: its start, end and length, the scroll scale, no
  // selection, horizontal position 0, current line 0, the page at `position` (the work's
  // start when -1).
  void PrepareWork(std::int64_t position = -1);
  bool work_shown() const { return work_shown_; }
  // How many lines the window has room for (1 to 32); the page is read again.
  void SetCapacity(int lines);
  int capacity() const { return capacity_; }

  const std::vector<Line>& lines() const { return lines_; }
  int current_line() const { return current_; }
  std::int64_t page_position() const { return page_; }
  // The page starts at the line holding `position` (kept within the work).
  void SetPagePosition(std::int64_t position);
  // The page starts at the line holding `position`, which becomes the current line (a hit).
  void ShowAt(std::int64_t position);
  // The citation of the current line ("" without one).
  std::string CurrentCitation();

  // ---- Keys. ----
  void Up();
  void Down();
  void PageUp();
  void PageDown();  // the last line becomes the first, while more lines follow
  void Home();
  void End();
  // The mouse wheel: the page moves by `lines` lines (back when negative), the current line
  // keeps its place on the page; it stops at the work's first line and its last full page.
  void ScrollLines(int lines);
  void Left() { SetHorizontal(horizontal_ - kHorizontalStep); }
  void Right() { SetHorizontal(horizontal_ + kHorizontalStep); }
  // Shift down: the selection goes on growing only when it holds the line above the
  // current one (the current line itself on the first line); else it is cleared.
  void StartSelecting();
  void StopSelecting() { selecting_ = false; }
  bool selecting() const { return selecting_; }

  // ---- Mouse: the line under the pointer, from 0. ----
  void Press(int line);
  void MoveTo(int line);
  void Release() { selecting_ = false; }

  // ---- Scroll bars. ----
  std::int64_t scale() const { return scale_; }
  static std::int64_t ScaleFor(std::int64_t length);
  int ScrollMaximum() const { return static_cast<int>(length_ / scale_); }
  // Where the vertical thumb stands: the current line's distance from the work's start.
  int ScrollValue() const;
  // The thumb dragged to `value`; with `remember`, Go Back returns to the page left.
  void ScrollTo(int value, bool remember);
  int horizontal() const { return horizontal_; }
  void SetHorizontal(int value);

  // ---- Jumps. ----
  void JumpTo(std::int64_t target);
  bool CanGoBack() const { return remembered_ >= 0; }
  // Swaps the page position with the remembered one.
  void GoBack();

  // ---- The selection. ----
  bool HasSelection() const { return selection_start_ >= 0; }
  bool Selected(std::int64_t offset) const {
    return HasSelection() && offset >= selection_start_ && offset <= selection_end_;
  }
  void ClearSelection() { selection_start_ = selection_end_ = -1; }
  // Every selected line, on the page or not, in order.
  std::vector<Line> SelectedLines();

 private:
  // Reads the page from the page position.
  void Fill();
  // The line `k` lines after (or before) the one holding `from`: its offset, or -1 when
  // that passes the work's start or end.
  std::int64_t LineOffset(std::int64_t from, int k);
  // The current line moved from the line at `from` to the one at `to`.
  void Extend(std::int64_t from, std::int64_t to);
  std::int64_t CurrentOffset() const;
  void SetCurrent(int line);

  text::Cccattext& text_;
  bool work_shown_ = false;
  std::int64_t work_start_ = 0;
  std::int64_t work_end_ = 0;
  std::int64_t length_ = 0;
  std::int64_t scale_ = 1;
  int capacity_ = 1;
  std::vector<Line> lines_;
  std::int64_t page_ = 0;
  int current_ = 0;
  int horizontal_ = 0;
  bool selecting_ = false;
  std::int64_t selection_start_ = -1;
  std::int64_t selection_end_ = -1;
  std::int64_t remembered_ = -1;
};

}  // namespace kelidon::classic
