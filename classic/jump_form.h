#pragma once
// The rows of a jump dialog and what happens to them, apart from any window: one row per
// named citation level of the work (v, w, x, y, z in that order) with the level's name,
// its value at the window's position (the editable "Current" column) and its values at
// the work's first and last line.
//
// A work whose level n has a start value is shown in n mode: the first row stands for
// level n alone, under the name of level z, and the other rows are left empty.
//
// Each row counts the changes of its value, up to 2. Filling counts as the first change,
// so the user's first edit of a row is its second change, and that edit empties every
// deeper row: after changing the book, the old line number would point into the wrong
// book. Later edits of the same row empty nothing, so a line typed after the book stays.

#include <array>
#include <cstdint>
#include <string>

#include "classic/jump_source.h"

namespace kelidon::classic {

class JumpForm {
 public:
  static constexpr int kMaxRows = 5;
  static constexpr std::size_t kMaxValue = 31;  // characters read from a value

  struct Row {
    std::string label;
    std::string current;
    std::string start;
    std::string end;
    int changes = 0;  // 0, 1 or 2
  };

  // The dialog resource of a jump dialog with `levels` rows: 1 → 147, 2 → 144, 3 → 141,
  // 4 → 138, 5 → 135; 0 for any other count (no dialog: Jump does nothing).
  static int DialogNumber(int levels);

  // `levels` rows (cut to 1..5), read from `source`, which must outlive the form.
  JumpForm(JumpSource& source, int levels);

  int rows() const { return rows_; }
  bool n_mode() const { return n_mode_; }
  // Whether level 'v'..'z' has a name in the work.
  bool present(char letter) const;
  const Row& row(int i) const { return rows_data_[static_cast<std::size_t>(i)]; }

  // Reads the labels and the start and end values, and the current values at `position`;
  // the change counters restart, the filled rows counting one change.
  void Fill(std::int64_t position);
  // Row i's value became `text`. True when this change emptied the deeper rows.
  bool Change(int i, std::string text);

  // The typed values as a citation: in n mode the first row gives level n; otherwise the
  // rows give the present levels in order. Each value is cut to 31 characters.
  JumpCitation Gather() const;
  // Looks the gathered citation up: true and the target offset when found; false and a
  // target of -1 when not.
  bool Select();
  bool found() const { return found_; }
  std::int64_t target() const { return target_; }

 private:
  JumpSource& source_;
  int rows_;
  bool n_mode_ = false;
  std::array<bool, 5> present_{};  // v w x y z
  std::array<Row, kMaxRows> rows_data_;
  bool found_ = false;
  std::int64_t target_ = -1;
};

}  // namespace kelidon::classic
