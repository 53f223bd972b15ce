#pragma once
// A simple combo box: an edit field over a list that stays open, as the author selection
// and Select Work dialogs show their choices.
//
// - Typing selects the first entry whose text starts with what was typed (case ignored),
//   and nothing when no entry does or the field is empty; the typed text stays.
// - Up, Down, Page Up, Page Down, Home and End in the field move the list's selection,
//   and the selected entry's text goes into the field, all of it selected so that typing
//   replaces it.
// - SelectFirstIfNone selects the first entry when the list opens with nothing selected.
//
// The field takes the focus for the whole control.

#include <QWidget>

class QLineEdit;
class QListWidget;

namespace kelidon::corpus::gui {

class SimpleComboBox : public QWidget {
  Q_OBJECT
 public:
  explicit SimpleComboBox(QWidget* parent);

  QLineEdit* edit() const { return edit_; }
  QListWidget* list() const { return list_; }

  // Selects entry `row`, its text in the field; -1 (or a row outside the list) selects none.
  void SelectRow(int row);
  void SelectFirstIfNone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectTyped(const QString& text);

  QLineEdit* edit_;
  QListWidget* list_;
};

}  // namespace kelidon::corpus::gui
