#pragma once
// "Search Results": the modeless tool window over the result set of the dialog search. It
// fills itself from the set's live entries while a run goes on and reloads the set from
// its files when shown for another corpus; from a "Found:" line it shows the work's hits
// one by one with their context, and opens a text window at the one shown.

#include <QDialog>
#include <memory>
#include <string>

#include "search/sresults.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kelidon::betacode::gui {
class GreekEdit;
}
namespace kelidon::text {
class Cccattext;
}

namespace kelidon::search {
class SearchHost;
}

namespace kelidon::search::gui {

class Csearch_results_dlg : public QDialog, public ResultSetListener {
  Q_OBJECT
 public:
  Csearch_results_dlg(SearchHost& host, QWidget* parent);
  ~Csearch_results_dlg() override;

  void show_results();
  void hide_results();

  // A live entry of the result set.
  void Entry(std::string_view section, std::string_view key, std::string_view value) override;

  void reject() override { hide_results(); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ClearContext();
  void ShowText();
  // Shows hit number `number` (from 1) of the selected line's work.
  void ShowHit(int number);
  void FullWindow();
  // The selected line's first hit (from 1), or 0 with none selected.
  int SelectedFirstHit() const;

  SearchHost& host_;
  bool display_ = false;  // formatted display, not Beta Code
  char language_ = 'l';
  std::string loaded_section_;
  bool loaded_display_ = false;
  std::string section_;  // of the entries as they came
  int works_ = 0;
  bool many_works_ = false;
  int hits_ = 0;
  std::string last_key_;
  std::string last_display_;
  int last_count_ = 0;
  // The shown line.
  int first_hit_ = 0;
  int hits_in_work_ = 0;
  int current_ = 0;
  std::string identifier_;
  int work_number_ = -1;
  std::int64_t offset_ = 0;
  std::unique_ptr<text::Cccattext> text_;

  betacode::gui::GreekEdit* string_;
  QRadioButton* modes_[4];
  QListWidget* searched_;
  QListWidget* found_;
  QPushButton* show_text_;
  QLabel* status_;
  QPlainTextEdit* context_;
  QPushButton* prev_;
  QPushButton* full_;
  QPushButton* next_;
};

}  // namespace kelidon::search::gui
