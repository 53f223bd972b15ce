#pragma once
// "Jump to new location within this document": the modeless jump dialog a text window
// owns for its current work. One row per named citation level (JumpForm); Select looks
// the typed citation up and, when found, hides the dialog and announces the jump to the
// owner, which then reads Found() and Target().
//
// Controls (by object name): row i's level name "static176", "static178", "static182",
// "static185", "static188"; its current value "edit111", "edit115", "edit118",
// "edit121", "edit124"; its start "static191".."static204" and end "static208"..
// "static218"; "button1" Select, "button2" Cancel.

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

#include "classic/jump_form.h"

class QLabel;
class QLineEdit;

namespace kelidon::classic::gui {

class JumpDialog : public QDialog {
  Q_OBJECT
 public:
  // The browse window's dialog announces 32841 and offers to give up on a citation that
  // is not found; the classic window's announces 32840 and always stays for correcting.
  enum class Variant { kBrowse, kClassic };

  static constexpr const char* kTitle = "Jump to new location within this document";

  // Made hidden, with `level_count` rows (1 to 5; the owner makes none for 0).
  JumpDialog(QWidget* owner, std::unique_ptr<JumpSource> source, int level_count, Variant variant);
  ~JumpDialog() override;

  // The dialog resource for a number of rows: 147, 144, 141, 138, 135; 0 for none.
  static int DialogNumber(int levels) { return JumpForm::DialogNumber(levels); }
  int dialog_number() const { return DialogNumber(form_.rows()); }
  // The command announced to the owner after a jump: 32841 or 32840.
  int command() const;

  // Fills the rows with the values at `position` and shows the dialog, the first value
  // selected for typing over.
  void ShowAt(std::int64_t position);

  bool Found() const { return form_.found(); }
  std::int64_t Target() const { return form_.target(); }
  const JumpForm& form() const { return form_; }

  void accept() override;  // Select
  void reject() override;  // Cancel, Escape, closing the window

 signals:
  // After a successful Select, and in the browse window's dialog also when the user
  // gives up on a citation that was not found (Found() is then false).
  void announced(int command);

 private:
  struct RowWidgets {
    QLabel* label = nullptr;
    QLineEdit* current = nullptr;
    QLabel* start = nullptr;
    QLabel* end = nullptr;
  };

  void Edited(int row, const QString& text);
  void ShowRows();
  void FocusFirst();

  QWidget* owner_;
  std::unique_ptr<JumpSource> source_;
  JumpForm form_;
  Variant variant_;
  std::array<RowWidgets, JumpForm::kMaxRows> rows_{};
  bool filling_ = false;  // the dialog's own changes of the edits are not the user's
};

}  // namespace kelidon::classic::gui
