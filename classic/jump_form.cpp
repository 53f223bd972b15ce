/*
 * Turns a text position into editable rows of citation values, and the edited rows back into an
 * offset. Fill reads the JumpSource and sets the mode, the present levels and the rows. Change,
 * Gather and Select work on that state, so Fill has to run before them. Select passes Gather's
 * citation to the source and keeps the outcome for found and target.
 */
#include "classic/jump_form.h"

#include <algorithm>
#include <string_view>

namespace kelidon::classic {
namespace {

constexpr std::string_view kLevelLetters = "vwxyz";
constexpr std::array<int, JumpForm::kMaxRows> kDialogs = {147, 144, 141, 138, 135};

std::string Cut(const std::string& value) {
  return value.substr(0, JumpForm::kMaxValue);
}

}  // namespace

int JumpForm::DialogNumber(int levels) {
  return levels >= 1 && levels <= kMaxRows ? kDialogs[static_cast<std::size_t>(levels - 1)] : 0;
}

JumpForm::JumpForm(JumpSource& source, int levels)
    : source_(source), rows_(std::clamp(levels, 1, kMaxRows)) {}

bool JumpForm::present(char letter) const {
  const std::size_t i = kLevelLetters.find(letter);
  return i != std::string_view::npos && present_[i];
}

void JumpForm::Fill(std::int64_t position) {
  n_mode_ = !source_.StartValue('n').empty();
  // Set before the n mode return, so present answers in both modes.
  for (std::size_t i = 0; i < kLevelLetters.size(); ++i)
    present_[i] = !source_.LevelName(kLevelLetters[i]).empty();
  for (Row& row : rows_data_) row = Row{};
  if (n_mode_) {
    Row& first = rows_data_[0];
    first.label = source_.LevelName('z');
    first.current = source_.ValueAt('n', position);
    first.start = source_.StartValue('n');
    first.end = source_.EndValue('n');
    first.changes = 1;
    return;
  }
  for (int i = 0; i < rows_; ++i) {
    Row& row = rows_data_[static_cast<std::size_t>(i)];
    row.label = source_.LevelName(i + 1);
    row.current = source_.ValueAt(i + 1, position);
    row.start = source_.StartValue(i + 1);
    row.end = source_.EndValue(i + 1);
    row.changes = 1;
  }
}

bool JumpForm::Change(int i, std::string text) {
  if (i < 0 || i >= rows_) return false;
  Row& row = rows_data_[static_cast<std::size_t>(i)];
  row.current = std::move(text);
  if (row.changes >= 2) return false;
  // With book, chapter and line rows, the first edit of book takes its count from 1 to 2 and
  // clears the other two. Clearing leaves their counts alone, so a first edit of chapter still
  // clears line.
  if (++row.changes < 2 || i == rows_ - 1) return false;
  for (int deeper = i + 1; deeper < rows_; ++deeper)
    rows_data_[static_cast<std::size_t>(deeper)].current.clear();
  return true;
}

JumpCitation JumpForm::Gather() const {
  JumpCitation c;
  if (n_mode_) {
    c.n = Cut(rows_data_[0].current);
    return c;
  }
  std::array<std::string*, 5> levels = {&c.v, &c.w, &c.x, &c.y, &c.z};
  std::size_t row = 0;
  // With only w and z present, row 0 goes to w and row 1 to z.
  for (std::size_t i = 0; i < levels.size() && row < static_cast<std::size_t>(rows_); ++i) {
    if (present_[i]) *levels[i] = Cut(rows_data_[row++].current);
  }
  return c;
}

bool JumpForm::Select() {
  const std::int64_t offset = source_.FindCitation(Gather());
  found_ = offset >= 0;
  target_ = found_ ? offset : -1;
  return found_;
}

}  // namespace kelidon::classic
