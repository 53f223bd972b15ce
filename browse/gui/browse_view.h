#pragma once
// The browse window's view: one work of one author, paged by keys, mouse and scroll bars,
// with its commands (copy, export, find, jump, go back, other works, the concordance view,
// printing). Everything about the text goes through the window's Cauthor; the painter
// keeps what is shown.

#include <QAbstractScrollArea>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>

#include "browse/gui/browse_painter.h"
#include "browse/print_pages.h"
#include "text/find_marks.h"
#include "ui/gui/command_target.h"

class QPrinter;

namespace kelidon::browse {
class BrowseHost;
}
namespace kelidon::text {
struct PendingPosition;
}
namespace kelidon::config {
class UserProfile;
}
namespace kelidon::text {
class Cauthor;
}
namespace kelidon::classic::gui {
class JumpDialog;
}

namespace kelidon::browse::gui {

class Cbrowse_view : public QAbstractScrollArea, public ui::gui::CommandTarget {
  Q_OBJECT
 public:
  Cbrowse_view(BrowseHost& controller, QWidget* parent = nullptr);
  ~Cbrowse_view() override;

  // The position the document deposited for this window, taken as the window is made
  // (a second window opened before this one is ready deposits its own).
  void TakePendingPosition(std::unique_ptr<text::PendingPosition> pending) {
    pending_ = std::move(pending);
  }
  // The frame has finished its creation: the first paint shows the pending position.
  void SetReady();
  bool ready() const { return ready_; }

  // Shows work w from position p (-1: its start).
  void ShowWork(int work, std::int64_t position);
  // The frame caption: the author's name and the current work's title.
  void ShowWorkTitle();

  // ---- CommandTarget ----
  bool HandleCommand(int command) override;
  bool QueryCommand(int command, ui::gui::CommandState* state) override;
  void RepaintDocument() override;

  // Prints on a printer that is set up (File > Print and Print Preview ask for one): the
  // selected lines, or the page's lines when nothing is selected.
  void PrintTo(QPrinter& printer);
  // What PrintTo prints, cut into the printer's pages.
  PrintDocument PreparePrint(const QPrinter& printer, BrowsePainter::PrintLayout* layout);

  // For the frame and the tests.
  text::Cauthor* author() const { return author_.get(); }
  BrowsePainter* painter() const { return painter_.get(); }
  int current_work() const { return current_work_; }
  int current_result() const { return current_result_; }
  classic::gui::JumpDialog* jump_dialog() const { return jump_; }

 signals:
  // The window is to close (the work chooser was cancelled).
  void closeRequested();
  void titleChanged(const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int, int) override {}  // the pager moves the rows

 private:
  void FirstPaint();
  void ChooseWorkAtStart();
  // Lays out and draws: the page is filled anew when a refill is due, else redrawn.
  void Repaint();
  void Refill();
  void ClearPendingSelection();
  void Home();
  void End();
  void VerticalAction(int action);
  void AutoScroll();
  void StopDragging();

  void Find();
  void ClearFindMarks();
  std::vector<betacode::ByteRange> HitMarksOfRow(int row, std::string_view beta) const;
  void FindNext(bool backward);
  void JumpAnnounced();
  void GoBack();
  void DifferentWork();
  void GoToOffset();
  void ConcordanceView();
  void TextView();
  void TextViewRepositioned();
  void MoveToWord();
  void CanonInformation();
  void ShowTypeface();
  void Print(bool preview);
  void MakeJumpDialog();

  // The dialogs the commands ask (browse_view_dialogs.cpp); false or -1 when cancelled.
  bool AskSearchString(std::string* pattern, int* mode);
  bool AskOffset(std::int64_t* offset);
  int AskWork();
  // Says that the work cannot be shown, and why; the window stays on the work it shows,
  // else asks for another or closes.
  void RefuseWork(int work);
  // "Homerus: Ilias", as the window's title names a work.
  std::string WorkTitleText(int work) const;
  bool AskConcordanceWord(std::string* text);
  void ShowConcordanceExplanation();
  void ShowBibliography(int author_number, int work_number);
  void ShowJumpDialog();
  bool JumpFound(std::int64_t* target) const;

  bool TextViewActive() const;
  bool ConcordanceActive() const;
  bool raw() const;
  char LanguageLetter() const;

  BrowseHost& controller_;
  config::UserProfile* settings_;
  std::unique_ptr<BrowsePainter> painter_;
  std::shared_ptr<text::Cauthor> author_;
  std::unique_ptr<text::PendingPosition> pending_;
  classic::gui::JumpDialog* jump_ = nullptr;  // a child of the view
  QTimer auto_scroll_;
  int auto_scroll_direction_ = 0;  // 1 down, -1 up
  bool refill_ = true;
  bool ready_ = false;
  bool drawing_allowed_ = true;
  bool extend_ = false;
  bool clear_pending_ = true;
  int current_work_ = -1;
  int work_count_ = 0;
  bool concordance_available_ = false;  // looked up once: menus ask several times a second
  int current_result_ = -1;
  text::FindMarks find_marks_;  // the last find's hits, marked until Escape or the next find
  int last_mouse_line_ = -1;
  std::int64_t drag_anchor_ = -1;  // the line the button went down on
  int wheel_delta_ = 0;            // eighths of a degree not yet scrolled (a notch is 120)
};

}  // namespace kelidon::browse::gui
