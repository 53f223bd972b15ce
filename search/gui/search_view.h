#pragma once
// The results page of a search document: the string and mode searched, "Works Searched:"
// (one line per author as the run finishes it) and "Found:" (one line per author, or per
// work, with its number of hits), and the hit of the selected line with its citation and
// the lines around it. The page starts the document's pending search once it is shown and
// follows the run's updates; the window stays live meanwhile, and Esc or "&Stop" ends the
// run with the hits found so far.
//
//   Works Searched:               Found:
//   TLG0012: Homerus              3<TAB>Homerus, Ilias
//   TLG0059: Plato                1<TAB>Plato, Respublica
//
// A "Found:" line's item data: the work in the upper 16 bits (0xFFFF: the author's hits in
// all works), the position of its author's line in "Works Searched:" in the lower 16.

#include <QWidget>
#include <cstdint>
#include <string>

#include "search/search_doc.h"
#include "text/search_observer.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kelidon::betacode::gui {
class DisplayTextField;
class GreekEdit;
}  // namespace kelidon::betacode::gui
namespace kelidon::search {
class SearchHost;
}

namespace kelidon::search::gui {

class Csearch_view : public QWidget, public SearchDocListener, public text::StopSignal {
  Q_OBJECT
 public:
  // A "Works Searched:" line is cut to this many characters.
  static constexpr int kWorksLineLength = 64;
  static constexpr int kContextLines = 3;

  Csearch_view(SearchHost& host, Csearch_doc& document, QWidget* parent = nullptr);
  ~Csearch_view() override;

  // The page is shown: string and mode drawn, and the pending search started once the
  // event loop turns (unless the window is closing by then).
  void Activate();
  // Fills both lists from the document's result authors as their run did.
  void ShowStoredResults();
  // Draws the string and the context again in the profile's conversion.
  void RepaintDocument();

  bool running() const { return running_; }
  // Ends the run at the next chance, keeping the hits so far.
  void RequestStop() { stop_requested_ = true; }
  // No search starts from now on: the window is going.
  void SetClosing() { closing_ = true; }

  // ---- SearchDocListener ----
  void Update(int value, text::Cauthor* author) override;
  // ---- StopSignal: the run asks between authors and while it waits. ----
  bool StopRequested() override;

  QListWidget* works() const { return works_; }
  QListWidget* found() const { return found_; }
  QLabel* status_line() const { return status_; }
  betacode::gui::DisplayTextField* context() const { return context_; }
  // The button of the control id (148, 151, 153, 156, 292, 2); null for another id.
  QPushButton* button(int id) const;
  int current_hit() const { return current_; }
  bool hit_shown() const { return shown_; }

 signals:
  void previousPage();
  void closeRequested();
  // The run has returned (the window may close now).
  void runEnded();

 private:
  void StartPendingSearch();
  void ShowBytes(std::int64_t bytes);
  void EndText(int string_id, bool with_time);
  void ShowRunLine(const text::Cauthor* author);
  void AddWorksLine(text::Cauthor& author);
  // The k-th hit (from 1) of the author as the run reports it.
  void HitTold(text::Cauthor& author, int k, bool in_work);
  void ClearContext();
  void ShowText();
  void ShowHit(int i);
  void UpdateNavigation();
  void FullWindow();
  void ForgetOpenedAuthor();

  SearchHost& host_;
  Csearch_doc& document_;
  betacode::gui::GreekEdit* string_;
  QRadioButton* radios_[4];
  QListWidget* works_;
  QListWidget* found_;
  QLabel* status_;
  betacode::gui::DisplayTextField* context_;
  QPushButton* show_text_;
  QPushButton* prev_;
  QPushButton* next_;
  QPushButton* full_window_;
  QPushButton* stop_;
  QPushButton* back_;
  QPushButton* close_;

  bool closing_ = false;
  bool running_ = false;
  bool stop_requested_ = false;
  bool start_armed_ = false;
  std::int64_t total_bytes_ = 0;
  // The author whose hits the run reports, and how many it has reported.
  text::Cauthor* told_author_ = nullptr;
  int hits_told_ = 0;
  // Hits of the authors finished so far in this run.
  int finished_hits_ = 0;
  // The author whose text the page has opened (one of the document's result authors).
  text::Cauthor* opened_ = nullptr;
  std::uint16_t work_ = 0xFFFF;
  int hits_ = 0;
  int current_ = 0;
  bool shown_ = false;
};

}  // namespace kelidon::search::gui
