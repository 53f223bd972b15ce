#pragma once
// "Choose Fonts" (dialog 198, command 32817): the fonts of "BETACONV.INI" in font-number
// order, which the user modifies, moves, adds and removes. OK writes the list when it
// changed; ChooseFonts then reloads the font table.

#include <QDialog>
#include <QString>
#include <functional>
#include <string_view>

#include "betacode/font_list_model.h"

class QListWidget;
class QPushButton;

namespace kelidon::betacode::gui {

inline constexpr int kChooseFontsCommand = 32817;
inline constexpr int kChooseFontsDialog = 198;

// The windows the dialog's buttons open; tests answer them without a display.
struct ChooseFontsPrompts {
  // Add Font: the font description file chosen, empty when cancelled.
  std::function<QString(QWidget* parent, const QString& directory)> open_font_file;
  // Modify: the font dialog over a description; true (with the description changed)
  // on OK.
  std::function<bool(QWidget* parent, FontDescription& description)> choose_font;
  // A message box of the ui::MessageBoxType bits; returns the ui::MessageBoxButton.
  std::function<int(QWidget* parent, std::string_view text, std::string_view caption,
                    unsigned type)>
      message;
};

// The file dialog, the font dialog and message boxes of Qt.
ChooseFontsPrompts QtChooseFontsPrompts();

class ChooseFontsDialog : public QDialog {
  Q_OBJECT
 public:
  ChooseFontsDialog(FontTable& table, QWidget* parent,
                    ChooseFontsPrompts prompts = QtChooseFontsPrompts());

  const FontListModel& model() const { return model_; }
  QListWidget* list() const { return list_; }
  // False when OK could not write "Font Files" (the dialog then stays open).
  bool written() const { return written_; }

  void Modify();
  void MoveUp();
  void MoveDown();
  void AddFont();
  void Remove();
  void accept() override;

 private:
  void Fill();
  void SelectionChanged();
  void UpdateButtons();

  FontTable& table_;
  FontListModel model_;
  ChooseFontsPrompts prompts_;
  QListWidget* list_;
  QPushButton* modify_;
  QPushButton* move_up_;
  QPushButton* move_down_;
  QPushButton* add_font_;
  QPushButton* remove_;
  bool written_ = true;
};

// Runs the dialog over the font table; on OK reloads the table under the wait cursor
// (`wait_cursor(true)`, then false) and returns true, so that the caller repaints the
// windows that show text. A table that no longer loads is reported with a message box.
bool ChooseFonts(FontTable& table, QWidget* parent, const std::function<void(bool)>& wait_cursor,
                 ChooseFontsPrompts prompts = QtChooseFontsPrompts());

}  // namespace kelidon::betacode::gui
