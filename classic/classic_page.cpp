/*
 * Keeps a page of whole lines over the current work and moves it by line start offsets; line
 * indexes hold good just for the page last read. PrepareWork comes first, after the text has
 * moved, because it fetches the bounds to which LineOffset clamps. A typical key notes the current
 * line's offset, finds a new page start with LineOffset, rereads with Fill, then passes the old
 * and new offsets to Extend, which grows the selection while selecting. LineOffset and Fill both
 * move the text's own position, so each sets it before reading.
 */
#include "classic/classic_page.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "text/cccattext.h"

namespace kelidon::classic {

std::int64_t ClassicPage::ScaleFor(std::int64_t length) {
  if (length <= kScrollRange) return 1;
  // Rounds up so that the scroll maximum stays within the range: a length of 16001 gives 32000 /
  // 16000 = 2, hence a maximum of 8000.
  return (length + kScrollRange - 1) / kScrollRange;
}

void ClassicPage::PrepareWork(std::int64_t position) {
  work_shown_ = text_.Found() == 1;
  work_start_ = text_.WorkStart();
  work_end_ = text_.WorkEnd();
  length_ = std::max<std::int64_t>(work_end_ - work_start_, 0);
  scale_ = ScaleFor(length_);
  ClearSelection();
  selecting_ = false;
  horizontal_ = 0;
  current_ = 0;
  remembered_ = -1;  // a position in the work left behind
  lines_.clear();
  if (!work_shown_) return;
  SetPagePosition(position < 0 ? work_start_ : position);
  current_ = 0;
}

void ClassicPage::SetCapacity(int lines) {
  capacity_ = std::clamp(lines, 1, kMaxLines);
  if (work_shown_) Fill();
}

std::int64_t ClassicPage::LineOffset(std::int64_t from, int k) {
  // The inner max covers an end that lies before the start, for which std::clamp would be
  // undefined.
  from = std::clamp(from, work_start_, std::max(work_start_, work_end_));
  text_.SetCurrentPosition(from);
  std::int64_t offset = from;
  text_.LineText(k, &offset);
  // Past the work's start or end the text answers with the position it was asked from.
  if ((k > 0 && offset <= from) || (k < 0 && offset >= from)) return -1;
  return offset;
}

void ClassicPage::Fill() {
  lines_.clear();
  if (!work_shown_) return;
  text_.SetCurrentPosition(page_);
  std::int64_t previous = -1;
  for (int i = 0; i < capacity_; ++i) {
    std::int64_t offset = page_;
    std::string line = text_.LineText(i, &offset);
    // A line that is there has its own offset, even when it holds no text.
    if (i > 0 && offset <= previous) break;
    lines_.push_back({std::move(line), offset, text_.MarginLabel(offset)});
    previous = offset;
  }
  // A page cut short by the work's end can hold fewer lines than before, so the current line is
  // pulled back onto it; an empty page gives 0.
  current_ = std::clamp(current_, 0, std::max(0, static_cast<int>(lines_.size()) - 1));
}

void ClassicPage::SetPagePosition(std::int64_t position) {
  if (!work_shown_) return;
  // Any byte within a line will do as the position; the page is kept at that line's start.
  page_ = LineOffset(position, 0);
  Fill();
}

void ClassicPage::ShowAt(std::int64_t position) {
  SetPagePosition(position);
  current_ = 0;
}

std::int64_t ClassicPage::CurrentOffset() const {
  if (lines_.empty()) return work_start_;
  return lines_[static_cast<std::size_t>(current_)].offset;
}

std::string ClassicPage::CurrentCitation() {
  if (lines_.empty()) return {};
  return text_.CitationText(CurrentOffset());
}

void ClassicPage::Extend(std::int64_t from, std::int64_t to) {
  if (!selecting_ || from == to) return;
  if (!HasSelection()) {
    selection_start_ = std::min(from, to);
    selection_end_ = std::max(from, to);
    return;
  }
  // Once there is a selection, only the line reached counts. With 100 to 200 selected, moving to
  // 260 gives 100 to 260, and moving back to 150 changes nothing.
  selection_end_ = std::max(selection_end_, to);
  selection_start_ = std::min(selection_start_, to);
}

void ClassicPage::SetCurrent(int line) {
  if (lines_.empty()) return;
  // Read before the index changes, or Extend would get the same offset twice and select nothing.
  const std::int64_t from = CurrentOffset();
  current_ = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
  Extend(from, CurrentOffset());
}

void ClassicPage::Up() {
  if (lines_.empty()) return;
  if (current_ > 0) {
    SetCurrent(current_ - 1);
    return;
  }
  const std::int64_t from = CurrentOffset();
  const std::int64_t previous = LineOffset(page_, -1);
  if (previous < 0) return;
  page_ = previous;
  Fill();
  current_ = 0;
  Extend(from, CurrentOffset());
}

void ClassicPage::Down() {
  if (lines_.empty()) return;
  if (current_ + 1 < static_cast<int>(lines_.size())) {
    SetCurrent(current_ + 1);
    return;
  }
  const std::int64_t from = CurrentOffset();
  const std::int64_t next = LineOffset(from, 1);
  if (next < 0) return;
  // The page moves on by one line. A page of a single line has no second one to start from, so it
  // starts at the line being reached.
  page_ = lines_.size() > 1 ? lines_[1].offset : next;
  Fill();
  // The line is looked up by offset because its index on the reread page may differ from the old
  // one.
  const auto it = std::find_if(lines_.begin(), lines_.end(),
                               [next](const Line& line) { return line.offset == next; });
  current_ = it == lines_.end() ? static_cast<int>(lines_.size()) - 1
                                : static_cast<int>(it - lines_.begin());
  Extend(from, CurrentOffset());
}

// The current index stays while the lines move under it, and Extend is not called, so scrolling
// leaves the selection alone. The page is read once, after the last step.
void ClassicPage::ScrollLines(int lines) {
  if (lines_.empty() || lines == 0) return;
  for (int step = 0; step < std::abs(lines); ++step) {
    if (lines < 0) {
      const std::int64_t previous = LineOffset(page_, -1);
      if (previous < 0) break;
      page_ = previous;
    } else {
      // Past the last full page the page would empty: it stays.
      if (LineOffset(page_, capacity_) < 0) break;
      page_ = LineOffset(page_, 1);
    }
  }
  Fill();
}

void ClassicPage::PageUp() {
  if (lines_.empty()) return;
  const std::int64_t from = CurrentOffset();
  // One line less than a page, so the old top line stays in view at the bottom: with room for 10
  // lines, the page goes back 9.
  const std::int64_t back = LineOffset(page_, -(capacity_ - 1));
  // Less than a page before the work's start: the page starts with the work.
  page_ = back >= 0 ? back : LineOffset(work_start_, 0);
  Fill();
  Extend(from, CurrentOffset());
}

void ClassicPage::PageDown() {
  if (lines_.empty() || static_cast<int>(lines_.size()) < capacity_) return;
  // The work's last line on the page: the page stays full rather than show that line alone.
  if (LineOffset(lines_.back().offset, 1) < 0) return;
  const std::int64_t from = CurrentOffset();
  // On a page of one line the last line is also the first, and starting there would not move, so
  // the page steps to the next line.
  page_ = capacity_ > 1 ? lines_.back().offset : LineOffset(page_, 1);
  Fill();
  Extend(from, CurrentOffset());
}

void ClassicPage::Home() {
  if (!work_shown_) return;
  const std::int64_t from = CurrentOffset();
  page_ = LineOffset(work_start_, 0);
  Fill();
  current_ = 0;
  horizontal_ = 0;
  Extend(from, CurrentOffset());
}

void ClassicPage::End() {
  if (!work_shown_) return;
  const std::int64_t from = CurrentOffset();
  const std::int64_t last = LineOffset(work_end_, 0);
  // Counts back from the work's last line so that it lands at the bottom of a full page; a work
  // shorter than that is shown from its start.
  const std::int64_t first = LineOffset(last, -(capacity_ - 1));
  page_ = first >= 0 ? first : LineOffset(work_start_, 0);
  Fill();
  current_ = std::max(0, static_cast<int>(lines_.size()) - 1);
  horizontal_ = 0;
  Extend(from, CurrentOffset());
}

void ClassicPage::StartSelecting() {
  selecting_ = true;
  if (lines_.empty()) return;
  const std::int64_t above =
      current_ > 0 ? lines_[static_cast<std::size_t>(current_ - 1)].offset : CurrentOffset();
  if (!Selected(above)) ClearSelection();
}

void ClassicPage::Press(int line) {
  if (lines_.empty() || line < 0 || line >= static_cast<int>(lines_.size())) return;
  selecting_ = true;
  // Set directly rather than through SetCurrent, so that the lines between the old current line
  // and the pressed one are not selected.
  current_ = line;
  if (!Selected(CurrentOffset())) ClearSelection();
}

void ClassicPage::MoveTo(int line) {
  if (!selecting_ || line < 0 || line >= static_cast<int>(lines_.size()) || line == current_)
    return;
  SetCurrent(line);
}

int ClassicPage::ScrollValue() const {
  // Division drops the remainder, so a thumb position stands for a span of bytes: at scale 2,
  // offset 5 gives 2, and ScrollTo(2) goes to the line holding offset 4.
  return static_cast<int>(std::max<std::int64_t>(CurrentOffset() - work_start_, 0) / scale_);
}

void ClassicPage::ScrollTo(int value, bool remember) {
  if (!work_shown_) return;
  if (remember) remembered_ = page_;
  SetPagePosition(work_start_ + static_cast<std::int64_t>(std::max(value, 0)) * scale_);
}

void ClassicPage::SetHorizontal(int value) {
  horizontal_ = std::clamp(value, 0, kHorizontalMax);
}

void ClassicPage::JumpTo(std::int64_t target) {
  if (!work_shown_) return;
  remembered_ = page_;
  ShowAt(target);
}

void ClassicPage::GoBack() {
  if (!CanGoBack()) return;
  // Saved before the page moves, so that a second Go Back returns here.
  const std::int64_t left = page_;
  SetPagePosition(remembered_);
  remembered_ = left;
}

std::vector<ClassicPage::Line> ClassicPage::SelectedLines() {
  std::vector<Line> out;
  if (!HasSelection()) return out;
  // Reads from the text, not from the page, since the selection may reach beyond it. The end
  // offset is itself a selected line, so the loop stops after adding it.
  std::int64_t position = selection_start_;
  for (;;) {
    text_.SetCurrentPosition(position);
    std::int64_t offset = position;
    std::string text = text_.LineText(0, &offset);
    out.push_back({std::move(text), offset, text_.MarginLabel(offset)});
    if (offset >= selection_end_) break;
    const std::int64_t next = LineOffset(offset, 1);
    if (next < 0 || next > selection_end_) break;
    position = next;
  }
  return out;
}

}  // namespace kelidon::classic
