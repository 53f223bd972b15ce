#pragma once
// The search-string page of a search document: the string (a Greek-capable edit, started
// from the one last entered) and the mode. OK hands both to the document and goes on to
// the results page, which searches; with results in hand it asks before they are thrown
// away.

#include <QWidget>
#include <string>

class QPushButton;
class QRadioButton;

namespace kelidon::betacode::gui {
class GreekEdit;
}
namespace kelidon::search {
class Csearch_doc;
class SearchHost;
}  // namespace kelidon::search

namespace kelidon::search::gui {

class Cspec1view : public QWidget {
  Q_OBJECT
 public:
  // Longest string the page takes.
  static constexpr int kMaxLength = 128;

  Cspec1view(SearchHost& host, Csearch_doc& document, QWidget* parent = nullptr);

  // The page is shown: the remembered string and mode, all of the string selected.
  void Activate();
  // The page is left: a string that is not empty is remembered with its mode.
  void Leave();

  betacode::gui::GreekEdit* edit() const { return edit_; }
  int mode() const { return mode_; }

 signals:
  void nextPage();
  void previousPage();
  void closeRequested();

 private:
  void Ok();
  std::string TypedString() const;

  SearchHost& host_;
  Csearch_doc& document_;
  betacode::gui::GreekEdit* edit_;
  QRadioButton* radios_[4];
  int mode_ = 0;
};

}  // namespace kelidon::search::gui
