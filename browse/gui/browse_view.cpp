/*
 * Turns window events, scroll bar actions and menu commands into calls on the author, which pages
 * through the text and draws back through the painter. Nothing is drawn until SetReady has run
 * FirstPaint, which takes the author from a pending position, and ShowWork has selected a work and
 * allowed drawing. Jumps share one path: the author's top position is set, refill_ is raised and
 * Repaint fills the page from there, while a Repaint without refill_ only redraws. Keyboard and
 * mouse share extend_, which makes movements grow the selection, and clear_pending_, which drops
 * the old selection once before the next movement.
 */
#include "browse/gui/browse_view.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "betacode/font_table.h"
#include "browse/browse_host.h"
#include "browse/gui/browse_painter.h"
#include "config/user_profile.h"
#include "export/gui/shared_printer.h"
#include "text/cauthor.h"
#include "text/pending_position.h"
#include "text/text_errors.h"
#include "ui/commands.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::browse::gui {
namespace {

using namespace kelidon::ui;

// Milliseconds between two lines while a drag is held beyond the rows, which makes five lines a
// second.
constexpr int kAutoScrollMs = 200;
constexpr int kHorizontalStep = 10;
constexpr int kHorizontalPage = 50;
constexpr int kWheelNotch = 120;  // QWheelEvent's angle delta of one notch

}  // namespace

Cbrowse_view::Cbrowse_view(BrowseHost& controller, QWidget* parent)
    : QAbstractScrollArea(parent), controller_(controller), settings_(controller.profile()) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt no longer erases the viewport before a paint event, so paintEvent has to cover the whole
  // exposed area itself, even while there is no text.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves are reported only while a button is held, which is all that dragging a selection needs.
  viewport()->setMouseTracking(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  painter_ =
      std::make_unique<BrowsePainter>(this, controller.font_table(), controller.export_services());
  painter_->SetCaptionTarget([this](const QString& caption) { emit titleChanged(caption); });
  painter_->SetHitMarks(
      [this](int row, std::string_view beta) { return HitMarksOfRow(row, beta); });
  horizontalScrollBar()->setSingleStep(kHorizontalStep);
  horizontalScrollBar()->setPageStep(kHorizontalPage);
  horizontalScrollBar()->setRange(0, 0);  // the rows shown widen it
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { painter_->SetHorizontalOffset(value); });
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { VerticalAction(action); });
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    if (!author_) return;
    const std::int64_t t = verticalScrollBar()->value();
    // The bar counts in units of the painter's divisor from the start of the text. With a divisor
    // of 4 and a text start of 200, a thumb dropped at 1000 means position 4200. The value is held
    // in 64 bits so that the product does not overflow an int.
    author_->SetTopPosition(t * painter_->scroll_divisor() + author_->TextStart());
    refill_ = true;
    Repaint();
  });
  auto_scroll_.setInterval(kAutoScrollMs);
  connect(&auto_scroll_, &QTimer::timeout, this, [this] { AutoScroll(); });
}

Cbrowse_view::~Cbrowse_view() = default;

bool Cbrowse_view::raw() const {
  return settings_ && settings_->IsRawDisplay();
}

// Script 0 is Greek; a view that has no author yet also answers 'g'.
char Cbrowse_view::LanguageLetter() const {
  return author_ && author_->Script() != 0 ? 'l' : 'g';
}

// False without an author, so a caller that has seen true here may use author_ without testing it
// again. QueryCommand relies on this.
bool Cbrowse_view::TextViewActive() const {
  return author_ && author_->TextViewActive();
}
bool Cbrowse_view::ConcordanceActive() const {
  return author_ && author_->ConcordanceActive();
}

// ---- Opening. ----

void Cbrowse_view::SetReady() {
  // Set before FirstPaint, because the ShowWork it calls ends in Repaint, which does nothing while
  // the view is not ready.
  ready_ = true;
  if (!author_) FirstPaint();
  viewport()->update();
}

void Cbrowse_view::FirstPaint() {
  // A position already handed to the view goes first; the controller is asked only when there is
  // none. Moving it out leaves pending_ empty, so it is used once.
  std::unique_ptr<text::PendingPosition> pending =
      pending_ ? std::move(pending_) : controller_.TakePendingPosition();
  if (!pending || !pending->author) return;
  // The author belongs to the frame's document. The frame deletes this view before it empties the
  // document, so the pointer stays valid for the view's lifetime.
  author_ = pending->author;
  painter_->SetScript(author_->Script());
  painter_->SetRaw(raw());
  int work = pending->work;
  current_result_ = pending->result;
  work_count_ = author_->WorkCount();
  concordance_available_ = author_->ConcordanceAvailable() == 1;
  std::int64_t target = pending->position;
  // A search result is more exact than the stored position and replaces it, but its index means
  // something only together with a work.
  if (current_result_ >= 0 && work >= 0) target = author_->ResultPosition(work, current_result_);
  // A position alone names the work that holds it.
  if (work < 0 && target >= 0) work = author_->WorkAtPosition(target);
  if (work >= 0 && work < work_count_) {
    // ShowWork resets current_result_ to -1, so the index is kept aside and put back. A pending
    // result 5 in work 2 is still result 5 once the work is shown.
    const int result = current_result_;
    ShowWork(work, target);
    current_result_ = result;
    return;
  }
  // No usable work was named. Drawing stays off, so the window paints white, and the question is
  // put from the event loop, not from inside the call that made the view ready.
  drawing_allowed_ = false;
  QTimer::singleShot(0, this, [this] { ChooseWorkAtStart(); });
}

void Cbrowse_view::ChooseWorkAtStart() {
  // A single work needs no question. An author with no works gets -1 without a dialog and the
  // window closes, just as when the user cancels.
  if (work_count_ == 1) return ShowWork(0, -1);
  const int work = work_count_ > 1 ? AskWork() : -1;
  if (work < 0) {
    // The frame connects this signal to its close through a queued connection, so the window is
    // not closed while this method is still running.
    emit closeRequested();
    return;
  }
  ShowWork(work, -1);
}

void Cbrowse_view::ShowWork(int work, std::int64_t position) {
  if (!author_) return;
  // A work its text cannot give is refused: the lines shown must be the title's.
  if (author_->SelectWork(work, -1, -1) != 0) return RefuseWork(work);
  // Changed only after SelectWork has succeeded: RefuseWork uses the old value to return to the
  // work on display, or to learn from -1 that none has been shown.
  current_work_ = work;
  current_result_ = -1;
  author_->SetTopPosition(position);
  author_->SetGoBackPosition(-1);
  refill_ = true;
  // Must be on before the Repaint below, which otherwise returns at once; FirstPaint or a refused
  // work may have turned it off.
  drawing_allowed_ = true;
  extend_ = false;
  clear_pending_ = true;
  last_mouse_line_ = -1;
  StopDragging();

  ShowWorkTitle();
  MakeJumpDialog();
  painter_->SetHorizontalOffset(0);
  // Read after SelectWork, so that the bar spans the text as it stands with the new work selected.
  painter_->SetScrollLength(author_->TextLength());
  author_->SetAnchorPosition(author_->WorkStart(work));
  author_->RecordRecentText(work);
  Repaint();
  setFocus();
}

void Cbrowse_view::RefuseWork(int work) {
  std::string text = WorkTitleText(work) + " cannot be shown.";
  // The text's account, then the ID table's: damage there may have misplaced the work.
  for (const std::string& problem : {author_->WorkProblem(), author_->DamageNote()})
    if (!problem.empty()) text += "\n" + problem;
  // With a work on display the selection is set back to it and nothing else changes, since
  // ShowWork had not yet touched the page, the title or the go-back position.
  if (current_work_ >= 0) {
    // The window stays on the work it shows.
    author_->SelectWork(current_work_, -1, -1);
  } else {
    drawing_allowed_ = false;  // nothing under a title yet
  }
  // Told once the window's event is over: a first paint may have asked for the work.
  QTimer::singleShot(0, this, [this, text] {
    controller_.ShowMessageText(kBoxOk | kIconExclamation, kIdCaption, text);
    if (current_work_ >= 0 || !author_) return;
    // No work shown yet: another is asked for, else the window closes.
    if (work_count_ > 1) return ChooseWorkAtStart();
    // With one work, ChooseWorkAtStart would pick the refused work again without asking, and the
    // message would come back without end.
    emit closeRequested();
  });
}

std::string Cbrowse_view::WorkTitleText(int work) const {
  std::string title = author_->AuthorName() + ": " + author_->WorkTitle(work);
  // The title is converted only when a usable font table exists and raw display is off; otherwise
  // its Beta Code stands as it is.
  if (betacode::FontTable* fonts = controller_.font_table(); fonts && fonts->usable() && !raw())
    title = fonts->PlainLatin(title);
  return title;
}

void Cbrowse_view::ShowWorkTitle() {
  if (!author_ || current_work_ < 0) return;
  emit titleChanged(QString::fromStdString(WorkTitleText(current_work_)));
}

// ---- Drawing. ----

void Cbrowse_view::Repaint() {
  if (!ready_ || !author_ || !drawing_allowed_) return;
  const int before = painter_->visible_lines();
  // The raw flag and the text size go in before Layout, which measures by that size and settles
  // the number of visible lines compared below. Without settings the size is 100 percent.
  painter_->SetRaw(raw());
  painter_->SetTextSize(settings_ ? settings_->TextSize() : 100);
  painter_->Layout();
  painter_->SetMargin(settings_ && settings_->MarginCitations(),
                      author_->Text() ? author_->Text()->MarginSample() : std::string());
  if (painter_->visible_lines() != before) {
    // The page gains or loses rows around the selected line.
    if (!refill_ && author_->SelectedPosition() != -1)
      author_->SetTopPosition(author_->SelectedPosition());
    // A different number of rows cannot be served by redrawing the old page. The selected line
    // becomes the new top position only if no refill was waiting; otherwise the target a jump has
    // just set would be lost.
    refill_ = true;
  }
  if (refill_) {
    refill_ = false;
    const int lines = painter_->visible_lines();
    author_->FillPage(*painter_, current_work_, author_->TopPosition(), lines, lines / 2);
  } else {
    author_->Redraw(*painter_, false);
  }
  viewport()->update();
}

void Cbrowse_view::RepaintDocument() {
  // In the concordance the caption names the selected occurrence's work, so the title is renewed
  // in the text view only. It has to be renewed there because it depends on raw display.
  if (TextViewActive()) ShowWorkTitle();
  Repaint();
}

// The caller sets the author's top position first; the page is then filled from it and not merely
// redrawn.
void Cbrowse_view::Refill() {
  refill_ = true;
  Repaint();
}

void Cbrowse_view::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // The same conditions as in Repaint. The white fill is needed because Qt does not clear an
  // opaque viewport.
  if (!ready_ || !author_ || !drawing_allowed_) {
    painter.fillRect(event->rect(), Qt::white);
    return;
  }
  painter_->Render(painter, event->rect());
}

void Cbrowse_view::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Repaint();
}

// ---- Keys and mouse. ----

void Cbrowse_view::ClearPendingSelection() {
  // Works once for each time the flag is raised. Pressing Shift raises it: the first Down then
  // drops the old selection and starts a new one, and the second Down finds the flag lowered and
  // extends what the first began.
  if (!clear_pending_ || !author_) return;
  author_->ClearSelection(*painter_);
  clear_pending_ = false;
}

void Cbrowse_view::Home() {
  if (!author_) return;
  ClearPendingSelection();
  painter_->ClearPage();
  author_->ToStart(*painter_, extend_);
}

void Cbrowse_view::End() {
  if (!author_) return;
  ClearPendingSelection();
  painter_->ClearPage();
  author_->ToEnd(*painter_, extend_);
  viewport()->update();
}

void Cbrowse_view::keyPressEvent(QKeyEvent* event) {
  if (!ready_ || !author_) return QAbstractScrollArea::keyPressEvent(event);
  switch (event->key()) {
    // Shift itself moves nothing. It prepares the next movement, which clears the old selection
    // and then extends a new one until the key is released.
    case Qt::Key_Shift:
      extend_ = true;
      clear_pending_ = true;
      break;
    case Qt::Key_Escape:
      author_->ClearSelection(*painter_);
      ClearFindMarks();
      break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      ClearPendingSelection();
      controller_.SetWaitCursor(true);
      if (event->key() == Qt::Key_PageUp)
        author_->PageUp(*painter_, extend_);
      else
        author_->PageDown(*painter_, extend_);
      controller_.SetWaitCursor(false);
      break;
    }
    case Qt::Key_Home:
      Home();
      break;
    case Qt::Key_End:
      End();
      break;
    case Qt::Key_Up:
      ClearPendingSelection();
      author_->LineUp(*painter_, extend_);
      break;
    case Qt::Key_Down:
      ClearPendingSelection();
      author_->LineDown(*painter_, extend_);
      break;
    case Qt::Key_Left:
      painter_->SetHorizontalOffset(painter_->horizontal_offset() - kHorizontalStep);
      break;
    case Qt::Key_Right:
      painter_->SetHorizontalOffset(painter_->horizontal_offset() + kHorizontalStep);
      break;
    default:
      // Returns past the accept below, so that keys the view does not use go on to the base class.
      return QAbstractScrollArea::keyPressEvent(event);
  }
  event->accept();
}

void Cbrowse_view::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift) extend_ = false;
  QAbstractScrollArea::keyReleaseEvent(event);
}

void Cbrowse_view::mousePressEvent(QMouseEvent* event) {
  if (!author_ || !drawing_allowed_ || event->button() != Qt::LeftButton) return;
  const int line = painter_->HitTest(event->position().toPoint());
  last_mouse_line_ = line;
  // Negative values are not rows: -2 lies below the last row and -1 anywhere else outside them.
  if (line < 0) return;
  if (author_->SelectLine(line, *painter_) == 1) {
    // Raised only to make the next call clear whatever was selected. It leaves the flag lowered,
    // so the steps of the drag that follows do not clear the growing selection.
    clear_pending_ = true;
    ClearPendingSelection();
    extend_ = true;  // a drag
    // A position in the text and not a row number, since rows move under the pointer when the drag
    // scrolls the page.
    drag_anchor_ = author_->SelectedPosition();
  }
}

void Cbrowse_view::mouseMoveEvent(QMouseEvent* event) {
  if (!author_ || !drawing_allowed_ || !extend_) return;
  // The button came up without a release reaching this view, so the drag ends here.
  if (!(event->buttons() & Qt::LeftButton)) return StopDragging();
  const int line = painter_->HitTest(event->position().toPoint());
  if (line >= 0) {
    auto_scroll_.stop();
    if (line != last_mouse_line_) author_->ExtendSelection(line, *painter_, extend_);
  } else {
    // Beyond the rows the selection keeps growing while the button is held.
    auto_scroll_direction_ = line == -2 ? 1 : -1;
    // A running timer is left alone: starting it again at every move would restart its interval,
    // and a moving pointer would hold back the scrolling.
    if (!auto_scroll_.isActive()) auto_scroll_.start();
  }
  last_mouse_line_ = line;
}

void Cbrowse_view::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The button may come up over a line that no move reached (a quick drag).
  if (author_ && drawing_allowed_ && extend_) {
    // After a press on row 3 and a quick release on row 7, last_mouse_line_ is still 3, so the
    // selection is extended to row 7 here before the lines in between are filled in from the
    // anchor.
    const int line = painter_->HitTest(event->position().toPoint());
    if (line >= 0 && line != last_mouse_line_) author_->ExtendSelection(line, *painter_, true);
    last_mouse_line_ = line;
    // The lines where the drag began and ended are selected with those between.
    if (drag_anchor_ != -1 && author_->SelectedPosition() != drag_anchor_)
      author_->SelectThrough(drag_anchor_, *painter_);
  }
  drag_anchor_ = -1;
  StopDragging();
}

void Cbrowse_view::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!author_ || !drawing_allowed_) return;
  // Only a purely horizontal turn scrolls sideways; one with a vertical part as well is taken as
  // vertical.
  if (event->angleDelta().x() != 0 && event->angleDelta().y() == 0) {
    painter_->SetHorizontalOffset(painter_->horizontal_offset() -
                                  event->angleDelta().x() / kWheelNotch * kHorizontalStep);
    return;
  }
  // Fine wheels send parts of a notch, which are added up. Three events of 50 make 150: one notch
  // of 120 is used and 30 is kept for the next event. Division rounds towards zero, so -150
  // likewise gives -1 and keeps -30.
  wheel_delta_ += event->angleDelta().y();
  const int notches = wheel_delta_ / kWheelNotch;
  if (notches == 0) return;
  wheel_delta_ -= notches * kWheelNotch;
  // Turning the wheel towards the user (a negative delta) moves down the text.
  author_->ScrollLines(*painter_, -notches * QApplication::wheelScrollLines());
}

// Also called by ShowWork, so that a drag begun in one work does not go on in the next.
void Cbrowse_view::StopDragging() {
  auto_scroll_.stop();
  auto_scroll_direction_ = 0;
  extend_ = false;
}

void Cbrowse_view::AutoScroll() {
  // The timer asks for the real button state, because a release outside the window's events would
  // otherwise leave the page scrolling.
  if (!author_ || !(QApplication::mouseButtons() & Qt::LeftButton)) return StopDragging();
  if (auto_scroll_direction_ > 0)
    author_->LineDown(*painter_, true);
  else if (auto_scroll_direction_ < 0)
    author_->LineUp(*painter_, true);
}

// Qt emits actionTriggered after moving the slider position but before taking it over as the bar's
// value. The pager therefore does the movement here, and making the slider position equal to the
// value at the end leaves Qt nothing to apply. Dragging the thumb is left to the sliderReleased
// handler.
void Cbrowse_view::VerticalAction(int action) {
  if (!author_) return;
  QScrollBar* bar = verticalScrollBar();
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      ClearPendingSelection();
      author_->LineDown(*painter_, extend_);
      break;
    case QAbstractSlider::SliderSingleStepSub:
      ClearPendingSelection();
      author_->LineUp(*painter_, extend_);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      ClearPendingSelection();
      author_->PageDown(*painter_, extend_);
      break;
    case QAbstractSlider::SliderPageStepSub:
      ClearPendingSelection();
      author_->PageUp(*painter_, extend_);
      break;
    case QAbstractSlider::SliderToMinimum:
      Home();
      break;
    case QAbstractSlider::SliderToMaximum:
      End();
      break;
    default:
      return;  // dragging the thumb: the page follows where it is dropped
  }
  // The pager has set the position it reached; the bar's own step is not applied.
  bar->setSliderPosition(bar->value());
}

// ---- Commands. ----

bool Cbrowse_view::QueryCommand(int command, ui::gui::CommandState* state) {
  // True only with an author, so the cases below may call author_ after testing text_view. A
  // command that is not the view's own gives false and leaves the state untouched.
  const bool text_view = TextViewActive();
  const bool has_author = author_ != nullptr;
  switch (command) {
    case ID_COPY:
    case ID_EXPORT:
      state->enabled = has_author && author_->HasSelection();
      return true;
    case ID_FIND:
    case ID_JUMP:
      state->enabled = text_view;
      return true;
    case ID_FIND_NEXT:
      // The search starts after the selected line. An index equal to the count means that no hit
      // follows: with 5 hits and the selection beyond the last, 5 is not below 5 and the command
      // is disabled. For the previous hit a negative index says the same.
      state->enabled = text_view && author_->SelectedPosition() != -1 &&
                       author_->ResultIndexAt(current_work_, author_->LineAfterSelected(), false) <
                           author_->ResultCount(current_work_);
      return true;
    case ID_FIND_PREVIOUS:
      state->enabled =
          text_view && author_->SelectedPosition() != -1 &&
          author_->ResultIndexAt(current_work_, author_->SelectedPosition(), true) >= 0;
      return true;
    case ID_GO_BACK:
      state->enabled = text_view && author_->GoBackPosition() != -1;
      return true;
    case ID_BEGINNING_OF_WORK:
    case ID_END_OF_WORK:
    case ID_BROWSE_ALT_SHIFT_O:
    case ID_BROWSE_CTRL_ALT_O:
    case ID_SHOW_TYPEFACE:
    case ID_EXPLAIN_CONCORDANCE:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_BROWSE_JUMP_ANNOUNCED:
      state->enabled = has_author;
      return true;
    case ID_DIFFERENT_WORK:
      state->enabled = text_view && work_count_ > 1;
      return true;
    case ID_CONCORDANCE_VIEW:
      state->enabled = concordance_available_;
      state->checked = ConcordanceActive();
      return true;
    case ID_TEXT_VIEW_NO_REPOSITION:
      state->enabled = true;
      state->checked = text_view;
      return true;
    case ID_TEXT_VIEW_REPOSITION:
    case ID_MOVE_TO_WORD:
      state->enabled = ConcordanceActive();
      return true;
    case ID_CANON_INFORMATION:
      // Finding the prefix at position 0 means that the file stem begins with it.
      state->enabled = has_author && author_->FileStem().rfind("TLG", 0) == 0;
      return true;
    default:
      return false;
  }
}

bool Cbrowse_view::HandleCommand(int command) {
  ui::gui::CommandState state;
  if (!QueryCommand(command, &state)) return false;
  // A disabled command counts as handled, so it is not offered elsewhere. This test also lets
  // handlers such as FindNext and GoBack use author_ without checking it, and keeps GoBack from
  // running without a stored position.
  if (!state.enabled || !author_) return true;
  switch (command) {
    case ID_COPY:
    case ID_EXPORT: {
      const int result = command == ID_COPY ? author_->CopySelection(*painter_)
                                            : author_->ExportSelection(*painter_);
      // Any other result leaves the selection standing, so the command can be repeated on it.
      if (result == 0) author_->ClearSelection(*painter_);
      break;
    }
    case ID_FIND:
      Find();
      break;
    case ID_FIND_NEXT:
      FindNext(false);
      break;
    case ID_FIND_PREVIOUS:
      FindNext(true);
      break;
    case ID_JUMP:
      ShowJumpDialog();
      break;
    case ID_BROWSE_JUMP_ANNOUNCED:
      JumpAnnounced();
      break;
    case ID_GO_BACK:
      GoBack();
      break;
    case ID_BEGINNING_OF_WORK:
      Home();
      break;
    case ID_END_OF_WORK:
      End();
      break;
    case ID_DIFFERENT_WORK:
      DifferentWork();
      break;
    case ID_BROWSE_ALT_SHIFT_O:
      GoToOffset();
      break;
    case ID_CONCORDANCE_VIEW:
      ConcordanceView();
      break;
    case ID_TEXT_VIEW_NO_REPOSITION:
      TextView();
      break;
    case ID_TEXT_VIEW_REPOSITION:
      TextViewRepositioned();
      break;
    case ID_MOVE_TO_WORD:
      MoveToWord();
      break;
    case ID_EXPLAIN_CONCORDANCE:
      ShowConcordanceExplanation();
      break;
    case ID_CANON_INFORMATION:
      CanonInformation();
      break;
    case ID_BROWSE_CTRL_ALT_O:
      author_->ToggleOffsets();
      Repaint();
      break;
    case ID_SHOW_TYPEFACE:
      ShowTypeface();
      break;
    case ID_FILE_PRINT:
      Print(false);
      break;
    case ID_FILE_PRINT_PREVIEW:
      Print(true);
      break;
    default:
      break;
  }
  return true;
}

void Cbrowse_view::Find() {
  std::string pattern;
  int mode = 3;
  // Cancelling leaves the earlier results and their marks as they were; they are dropped only once
  // a new search is certain.
  if (!AskSearchString(&pattern, &mode)) return;
  ClearFindMarks();
  controller_.SetWaitCursor(true);
  author_->ClearResults();
  int found = 0;
  try {
    found = author_->SearchCurrentWork(pattern, nullptr, kIdBytesSearched, mode, 0, 0,
                                       text::Cauthor::kFindLimit);
  } catch (const text::FileError&) {
    // Each way out of the search restores the cursor before its message, which would otherwise be
    // shown under the wait cursor.
    controller_.SetWaitCursor(false);
    controller_.ShowMessage(ui::kIconExclamation, kIdCaption, kIdFileNotFound);
    return;
  } catch (const text::MemoryError&) {
    controller_.SetWaitCursor(false);
    controller_.ShowMessage(ui::kIconExclamation, kIdCaption, kIdOutOfMemory);
    return;
  }
  // The page stays drawn behind the count, its hits marked.
  std::vector<std::int64_t> hits;
  for (int n = 0, count = author_->ResultCount(current_work_); n < count; ++n)
    hits.push_back(author_->ResultPosition(current_work_, n));
  find_marks_ = text::FindMarks(pattern, mode, author_->Script() != 0 ? 1 : 0, std::move(hits));
  viewport()->update();
  controller_.SetWaitCursor(false);
  // Reaching the limit means that there may be more hits than were counted, so the message gets a
  // warning icon and another caption.
  const bool limited = found >= text::Cauthor::kFindLimit;
  controller_.ShowMessageNumber(limited ? ui::kIconExclamation : ui::kIconInformation,
                                limited ? kIdMaximumSearchCount : kIdCaption, kIdOccurrencesFound,
                                found);
  const int count = author_->ResultCount(current_work_);
  if (count <= 0) return;
  // Takes the first hit from the selected line on. If the selection lies beyond the last of 5
  // hits, index 5 is clamped to 4 and the last hit is shown. The test for an empty result above
  // keeps the clamp's bounds in order.
  current_result_ = std::clamp(
      author_->ResultIndexAt(current_work_, author_->SelectedPosition(), false), 0, count - 1);
  const std::int64_t position = author_->ResultPosition(current_work_, current_result_);
  if (position != -1) {
    author_->SetGoBackPosition(author_->SelectedPosition());
    author_->SetTopPosition(position);
    Refill();
  }
}

// Removes the marks only. The author keeps its results, so the next and previous hit can still be
// reached after Escape.
void Cbrowse_view::ClearFindMarks() {
  if (find_marks_.empty()) return;
  find_marks_ = text::FindMarks();
  viewport()->update();
}

std::vector<betacode::ByteRange> Cbrowse_view::HitMarksOfRow(int row, std::string_view beta) const {
  if (find_marks_.empty() || !TextViewActive()) return {};
  const text::LinePage* page = author_->TextPage();
  if (!page) return {};
  const text::PageLine& line = page->Line(row);
  // The marks are byte ranges within this very text, so a row whose text differs from the page's
  // line gets none. For a line at position 1000 with 3 ID bytes, the search for hits starts at
  // 1003.
  if (line.position < 0 || line.text != beta) return {};
  // The line's text follows its ID bytes in the file.
  return find_marks_.InLine(line.text,
                            line.position + static_cast<std::int64_t>(line.extra.size()));
}

void Cbrowse_view::FindNext(bool backward) {
  // Going forward starts after the selected line, or the hit just shown would be found again.
  // Unlike Find, stepping between hits leaves the go-back position alone.
  const std::int64_t from = backward ? author_->SelectedPosition() : author_->LineAfterSelected();
  const int r = author_->ResultIndexAt(current_work_, from, backward);
  if (r < 0 || r >= author_->ResultCount(current_work_)) return;
  current_result_ = r;
  const std::int64_t position = author_->ResultPosition(current_work_, r);
  if (position == -1) return;
  author_->SetTopPosition(position);
  Refill();
}

void Cbrowse_view::JumpAnnounced() {
  std::int64_t target = -1;
  if (!JumpFound(&target) || target == -1) return;
  author_->SetGoBackPosition(author_->SelectedPosition());
  author_->SetTopPosition(target);
  Refill();
}

void Cbrowse_view::GoBack() {
  // Read before it is overwritten, as the two places change roles: from 500 with 200 stored, the
  // page goes to 200 and 500 is stored, so the same command leads back again.
  const std::int64_t back = author_->GoBackPosition();
  author_->SetGoBackPosition(author_->SelectedPosition());
  author_->SetTopPosition(back);
  Refill();
}

void Cbrowse_view::DifferentWork() {
  const int work = AskWork();
  if (work >= 0) ShowWork(work, -1);
}

void Cbrowse_view::GoToOffset() {
  std::int64_t offset = 0;
  if (!AskOffset(&offset)) return;
  // The offset may lie in another work, which is then selected along with it. An offset that no
  // work holds changes nothing.
  const int work = author_->WorkAtPosition(offset);
  if (work >= 0) ShowWork(work, offset);
}

void Cbrowse_view::ConcordanceView() {
  painter_->ClearPage();
  // Switched before entering, because the author is handed this painter along with its line count.
  // If entering fails, TextView puts the one-column layout back.
  painter_->SetTwoColumn(true, true);
  if (author_->EnterConcordanceView(painter_->visible_lines(), *painter_) == 1) {
    painter_->SetScrollLength(author_->TextLength());
    Repaint();
  } else {
    TextView();
  }
}

void Cbrowse_view::TextView() {
  author_->LeaveConcordanceView(*painter_);
  painter_->SetTwoColumn(false, false);
  ShowWorkTitle();  // the concordance named its occurrences' works there
  painter_->SetScrollLength(author_->TextLength());
  Repaint();
}

void Cbrowse_view::TextViewRepositioned() {
  author_->SetTopPosition(author_->SelectedPosition());
  int work = -1;
  std::int64_t position = -1;
  // Asked while the concordance is still active, since TextView leaves it. Without an occurrence
  // the text view simply opens where it was.
  author_->ConcordanceOccurrence(&work, &position);
  TextView();
  if (work >= 0 && position != -1) ShowWork(work, position);
}

void Cbrowse_view::MoveToWord() {
  std::string typed;
  if (!AskConcordanceWord(&typed)) return;
  // Beta Code writes xi as C and chi as X, and S serves for the final sigma too. Typed "doxa"
  // becomes "doca" and "logoj" becomes "logos". Each letter is changed once, so the exchange of C
  // and X does not undo itself.
  if (LanguageLetter() == 'g') {
    for (char& c : typed) {
      switch (c) {
        case 'C':
          c = 'X';
          break;
        case 'X':
          c = 'C';
          break;
        case 'c':
          c = 'x';
          break;
        case 'x':
          c = 'c';
          break;
        case 'J':
          c = 'S';
          break;
        case 'j':
          c = 's';
          break;
        default:
          break;
      }
    }
  }
  controller_.SetWaitCursor(true);
  text::ConcordanceText* concordance = author_->Concordance();
  // If there is no concordance or the move does not return 0, the page stays where it is; the
  // cursor is restored in either case.
  if (concordance && concordance->move_to(typed) == 0) {
    author_->SetTopPosition(concordance->cursor().entry);
    Refill();
  }
  controller_.SetWaitCursor(false);
}

void Cbrowse_view::CanonInformation() {
  const std::string& stem = author_->FileStem();
  // The last four characters of the stem are the author's number: "TLG0012" gives 12. A shorter
  // stem gives 0.
  const int author_number = stem.size() >= 4 ? std::atoi(stem.substr(stem.size() - 4).c_str()) : 0;
  ShowBibliography(author_number, author_->WorkNumber(current_work_));
}

void Cbrowse_view::ShowTypeface() {
  QMessageBox::information(this, QString::fromUtf8(LoadString(kIdCaption).data()),
                           painter_->BaseFont().family());
}

void Cbrowse_view::Print(bool preview) {
  // The pages are prepared inside the callback, from the printer it receives, so preview and
  // printing lay them out by the same path.
  exporting::gui::PrintOnSharedPrinter(this, preview, [this](QPrinter& p) { PrintTo(p); });
}

PrintDocument Cbrowse_view::PreparePrint(const QPrinter& printer,
                                         BrowsePainter::PrintLayout* layout) {
  // Without an author the document is empty and the caller's layout keeps its default values.
  if (!author_) return {};
  // The lines are measured before they are cut into pages, because the layout decides how many fit
  // on each. They are moved into the document only after that.
  std::vector<PrintLine> lines;
  for (text::PageLine& line : author_->LinesToPrint(*painter_))
    lines.push_back({std::move(line.text), std::move(line.label), line.position});
  *layout = painter_->LayoutPrint(printer, lines);
  std::string title = author_->AuthorName();
  // The work is named in the text view only, since the concordance takes its occurrences from
  // different works.
  if (TextViewActive() && current_work_ >= 0) title += ": " + author_->WorkTitle(current_work_);
  if (betacode::FontTable* fonts = controller_.font_table(); fonts && fonts->usable() && !raw())
    title = fonts->PlainLatin(title);
  return CutIntoPages(std::move(title), std::move(lines), layout->lines_per_page,
                      [this](std::int64_t position) { return author_->CitationOf(position); });
}

void Cbrowse_view::PrintTo(QPrinter& printer) {
  controller_.SetWaitCursor(true);
  BrowsePainter::PrintLayout layout;
  const PrintDocument document = PreparePrint(printer, &layout);
  painter_->Print(printer, document, layout);
  controller_.SetWaitCursor(false);
}

}  // namespace kelidon::browse::gui
