#pragma once
// "Prepare Search Specification:": the modeless tool window in which the user chooses the
// authors of a corpus, keeps them as a favourite list, and runs a search over them. The
// run goes one step (one 8192-byte block) per zero-delay timer tick, so the program stays
// live; its hits go to the result set that "Search Results" shows.

#include <QDialog>
#include <memory>

#include "search/dialog_run.h"
#include "search/search_spec.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace kelidon::corpus {
class AuthorTable;
}
namespace kelidon::corpus::gui {
class SimpleComboBox;
}

namespace kelidon::search {
class SearchHost;
}

namespace kelidon::search::gui {

class Csearch_spec_dlg : public QDialog, public DialogRunView {
  Q_OBJECT
 public:
  Csearch_spec_dlg(SearchHost& host, QWidget* parent);
  ~Csearch_spec_dlg() override;

  // Shows the dialog; `canon` when the canon lists handed authors over. While a search
  // runs nothing is refilled.
  void show_spec(bool canon);
  void hide_spec();

  bool Running() const { return run_ && run_->Running(); }
  const AuthorListEditor& editor() const { return editor_; }

  // DialogRunView.
  void SetLine(int id, const std::string& text) override;
  void SetStatus(const std::string& text) override;
  void EnableResults() override;
  void RunEnded() override;
  void PassedOver(const std::vector<std::string>& texts) override;
  int CapturedCountNow() override;
  std::string DisplayNameAt(int position) override;

  void reject() override { hide_spec(); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Refill();
  // The table whose authors the dialog lists: the chosen corpus's, or in canon mode the
  // TLG's.
  corpus::AuthorTable* Table(int* status);
  void Retrieve();
  void AddSelected();
  // Runs an action of the model and shows what it left: the list, the buttons, a message.
  template <typename Action>
  void Edit(Action&& action);
  void ShowModel();
  void StartSearch();
  void Terminate();
  void Step();

  SearchHost& host_;
  AuthorListEditor editor_;
  char language_ = 'l';
  bool canon_ = false;
  int filled_kind_ = -1;
  bool showing_model_ = false;
  std::unique_ptr<corpus::AuthorTable> run_table_;
  std::unique_ptr<DialogRun> run_;
  QTimer* step_timer_;

  corpus::gui::SimpleComboBox* combo_;
  QListWidget* list_;
  QPushButton* add_;
  QPushButton* add_all_;
  QPushButton* remove_;
  QPushButton* remove_all_;
  QPushButton* deselect_;
  QPushButton* save_;
  QPushButton* retrieve_;
  QPushButton* search_;
  QPushButton* terminate_;
  QPushButton* results_;
  QLabel* work_line_;
  QLabel* length_line_;
  QLabel* searched_line_;
  QLabel* found_line_;
};

}  // namespace kelidon::search::gui
