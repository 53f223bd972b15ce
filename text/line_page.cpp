/*
 * Maps the rows of the page to fixed slots through order_, so that scrolling permutes small
 * integers while the stored texts and their data stay put. Reads and writes of a row look up its
 * slot there, so order_ must stay a permutation or two rows would share a slot. The selection is
 * kept as a row number, not as a slot.
 */
#include "text/line_page.h"

#include <algorithm>

#include "text/text_source.h"

namespace kelidon::text {

void LinePage::Clear() {
  for (int i = 0; i < kMaxLines; ++i) {
    slots_[static_cast<std::size_t>(i)] = PageLine{};
    order_[static_cast<std::size_t>(i)] = i;
  }
}

void LinePage::SetCount(int n) {
  count_ = std::clamp(n, 0, kMaxLines);
  selected_ = -1;
  previous_selected_ = -1;
  Clear();
}

void LinePage::Set(int line, PageLine value) {
  if (line < 0 || line >= kMaxLines) return;
  slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(line)])] = std::move(value);
}

void LinePage::InsertTop(PageLine value) {
  if (count_ <= 0) return;
  const auto n = static_cast<std::size_t>(count_);
  std::rotate(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(n - 1),
              order_.begin() + static_cast<std::ptrdiff_t>(n));
  Set(0, std::move(value));
}

void LinePage::AppendBottom(PageLine value) {
  if (count_ <= 0) return;
  const auto n = static_cast<std::ptrdiff_t>(count_);
  std::rotate(order_.begin(), order_.begin() + 1, order_.begin() + n);
  Set(count_ - 1, std::move(value));
}

bool LinePage::Select(int line) {
  if (line < 0 || line >= count_ || Position(line) == -1) return false;
  previous_selected_ = selected_;
  selected_ = line;
  return true;
}

bool LinePage::SelectNext() {
  return selected_ >= 0 && Select(selected_ + 1);
}

bool LinePage::SelectPrevious() {
  return selected_ > 0 && Select(selected_ - 1);
}

const PageLine& LinePage::Line(int line) const {
  static const PageLine kEmpty;
  if (line < 0 || line >= kMaxLines) return kEmpty;
  return slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(line)])];
}

std::int64_t LinePage::SelectedPosition() const {
  if (selected_ < 0 || selected_ >= count_) return -1;
  return Position(selected_);
}

void LinePage::DrawAll(PagePainter& painter, const TextSource& source) const {
  for (int i = 0; i < count_; ++i) {
    const PageLine& line = Line(i);
    painter.DrawLine(i, line.text, source.InSelection(line.position), line.label);
  }
}

}  // namespace kelidon::text
