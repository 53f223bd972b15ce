#pragma once
// A simple combo box: an edit field over a list that stays open, as the author selection
// and Select Work dialogs show their choices.
//
// - Typing shows only the entries that what is typed names: it begins a word of one of the
//   entry's names (SetNames; an entry without names is found by its text), case ignored.
//   The entry selected is the first whose text starts with what was typed, else the first
//   shown; nothing when no entry is named or the field is empty. The typed text stays.
// - Up, Down, Page Up, Page Down, Home and End in the field move the list's selection
//   among the entries shown, and the selected entry's text goes into the field, all of it
//   selected so that typing replaces it.
// - SelectFirstIfNone selects the first entry shown when the list opens with nothing
//   selected; SelectRow shows every entry again when the one it selects was hidden.
//
// The field takes the focus for the whole control.

#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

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

  // The names by which typing finds the entry: an author's display name, key and number, a
  // work's title and number.
  static void SetNames(QListWidgetItem* item, const std::vector<std::string>& names);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectTyped(const QString& text);
  void ShowAll();
  int FirstShown() const;

  QLineEdit* edit_;
  QListWidget* list_;
};

// The row that Up, Down, Page Up, Page Down, Home or End takes a list's selection to, over
// the rows shown (QListView's own moves land on hidden rows). With nothing selected, End
// takes the last row shown and the others the first; -1 when no row is shown.
int ShownRowAfterKey(const QListWidget* list, int key);

}  // namespace kelidon::corpus::gui
