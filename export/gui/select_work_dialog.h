#pragma once
// "Select Work": one work of the current author chosen from the list of its titles, shown
// converted for display (or as Beta Code when the user reads raw Beta Code).
//
// Two forms:
// - modal, over an author (the browse window's "Different Work" and its work chooser):
//   ChooseWork gives the chosen work's index, or -1 when the user cancelled;
// - modeless, over a text document (the classic text window, the search dialog's work
//   list): it is kept hidden, shown by ShowChooser, and reports the choice by posting
//   32780 (chosen; the owner then reads SelectedItemData, the work's ID-table offset) or
//   32804 (cancelled) through commandPosted, from the event loop.
//
// Controls: the simple combo box (corpus/gui/simple_combo_box.h) as an edit "combo172" over
// the always open list "list172", its first work selected when the list opens; "button1"
// OK, "button2" Cancel.

#include <QDialog>

#include <cstdint>

class QListWidget;

namespace kelidon::corpus::gui {
class SimpleComboBox;
}

namespace kelidon::text {
class Cauthor;
class Cccattext;
}  // namespace kelidon::text

namespace kelidon::exporting::gui {

class SelectWorkDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTitle = "Select Work";

  // The modal form: the list is filled once the dialog is up. The work index, or -1.
  static int ChooseWork(text::Cauthor& author, QWidget* parent, bool raw = false);

  // The modeless form, hidden; filled at once when a document is given.
  SelectWorkDialog(QWidget* owner, text::Cccattext* document, bool raw = false);
  ~SelectWorkDialog() override;

  // Refills the list from another document (null empties it).
  void SetDocument(text::Cccattext* document);
  // A document of one work chooses it at once without showing; otherwise the dialog is
  // shown with the list ready for a choice.
  void ShowChooser();

  // The item data of the selected work (work index or ID-table offset), -1 when none.
  std::int64_t SelectedItemData() const;
  void SelectItem(int index);
  int ItemCount() const;

  QListWidget* list() const { return list_; }

  void accept() override;  // OK, or a double click in the list
  void reject() override;  // Cancel

 signals:
  void commandPosted(int command);

 private:
  SelectWorkDialog(QWidget* parent, text::Cauthor& author, bool raw);
  void Build();
  void FillFromAuthor();
  // `number` is the work's number, -1 where the list does not know it.
  void AddTitle(std::string_view title, std::int64_t item_data, int number);
  void Post(int command);

  text::Cauthor* author_ = nullptr;  // the modal form's author
  bool modal_form_ = false;
  bool raw_ = false;
  int work_count_ = 0;
  std::int64_t result_ = -1;
  corpus::gui::SimpleComboBox* combo_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace kelidon::exporting::gui
