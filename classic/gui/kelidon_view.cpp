/*
 * Shows one work of a classic text page by page and handles its keys, mouse, scroll bars and
 * commands. The position, selection and visible lines live in page_; input handlers move it and
 * then call Changed, which sets the scroll bars from it and asks for a repaint. Menu commands and
 * the signals of the work chooser and jump dialog meet in HandleCommand. OnInitialUpdate must run
 * once the window exists; it leads, directly or through the chooser, to PrepareWork, which sets up
 * the title, jump dialog and page for a work. Printing, copying and searching read the same page
 * and text.
 */
#include "classic/gui/kelidon_view.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include "betacode/font_table.h"
#include "betacode/gui/display_font.h"
#include "betacode/gui/display_text_painter.h"
#include "classic/gui/jump_dialog.h"
#include "classic/kelidon_doc.h"
#include "classic/text_jump_source.h"
#include "config/user_profile.h"
#include "export/export_writer.h"
#include "export/gui/select_work_dialog.h"
#include "export/gui/shared_printer.h"
#include "search/gui/search_string_dialog.h"
#include "text/cccattext.h"
#include "text/gui/find_run_dialog.h"
#include "text/text_services.h"
#include "text/tool_host.h"
#include "ui/commands.h"
#include "ui/gui/scaled_font.h"
#include "ui/string_table.h"

namespace kelidon::classic::gui {

using namespace ui;

namespace {

constexpr std::string_view kMarker = "]2]2";  // Beta Code, drawn with the Latin conversion
constexpr int kCitationBlanks = 10;
constexpr int kPrintMarginInches = 1;
constexpr int kPrintLinesPerInch = 4;

// The length is passed because a string_view need not end in a null character.
QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CKELIDONView::CKELIDONView(text::ToolHost& host, exporting::ExportServices* exports,
                           CKELIDONDoc& document, QWidget* parent)
    : QAbstractScrollArea(parent),
      host_(host),
      exports_(exports),
      document_(document),
      page_(*document.Text()) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt then does not clear the background, so paintEvent has to fill the whole viewport itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalScrollBar()->setRange(0, ClassicPage::kHorizontalMax);
  horizontalScrollBar()->setSingleStep(ClassicPage::kHorizontalStep);
  horizontalScrollBar()->setPageStep(ClassicPage::kHorizontalPage);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    page_.SetHorizontal(value);
    viewport()->update();
  });
  // actionTriggered arrives before the bar takes its new value, which lets VerticalAction move the
  // page by its own rules and then correct the bar.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this](int action) { VerticalAction(action); });
  // The first move of a drag passes true to ScrollTo and the later ones false, until the release
  // resets the flag. A long drag thus counts as one scroll and not as dozens.
  connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int value) {
    page_.ScrollTo(value, !thumb_remembered_);
    thumb_remembered_ = true;
    viewport()->update();
  });
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
    thumb_remembered_ = false;
    // Changed leaves the thumb alone while it is held, so this call after the release is what
    // brings it to the page's real position.
    Changed();
  });
}

CKELIDONView::~CKELIDONView() = default;

// ---- Opening and works. ----

void CKELIDONView::OnInitialUpdate() {
  text::Cccattext& text = *document_.Text();
  lister_ = new exporting::gui::SelectWorkDialog(this, &text, !display());
  connect(lister_, &exporting::gui::SelectWorkDialog::commandPosted, this,
          [this](int command) { HandleCommand(command); });
  // Gives the page its line capacity before any work is placed on it.
  Layout();
  OpenRequest& request = document_.Request();
  if (request.mode == OpenRequest::kNoPosition) {
    // A single work is taken without asking.
    lister_->ShowChooser();
    return;
  }
  if (!text.SelectWorkAt(request.work_key)) {
    emit closeRequested();
    return;
  }
  PrepareWork(request.offset);
}

// Runs for the first work and again for each work chosen later, after SelectWorkAt has made that
// work current in the text. The title, work number and level count below are all read from that
// current work.
void CKELIDONView::PrepareWork(std::int64_t position) {
  text::Cccattext& text = *document_.Text();
  std::string title = document_.Title() + ": " + text.WorkTitle();
  if (betacode::FontTable* fonts = host_.font_table(); fonts && fonts->usable() && display())
    title = fonts->PlainLatin(title);
  emit titleChanged(QString::fromStdString(title));
  char number[8];
  // The clamp keeps the number at three digits, so it fits the buffer: 7 gives 007, and 1200 gives
  // 999.
  std::snprintf(number, sizeof number, "%03d", std::clamp(text.WorkNumber(), 0, 999));
  if (text::TextServices* services = host_.text_services())
    services->AddRecentText("[" + document_.AuthorId() + "-" + number + "] " + text.WorkTitle());
  // The old dialog's rows match the levels of the previous work, so it is replaced and not
  // refilled.
  delete jump_;
  jump_ = nullptr;
  const int levels = text.NamedLevelCount();
  // Outside 1 to 5 levels jump_ stays null, and HandleCommand then takes ID_JUMP without doing
  // anything.
  if (levels >= 1 && levels <= 5) {
    jump_ = new JumpDialog(this, std::make_unique<TextJumpSource>(text), levels,
                           JumpDialog::Variant::kClassic);
    connect(jump_, &JumpDialog::announced, this, [this](int command) { HandleCommand(command); });
  }
  page_.PrepareWork(position);
  Changed();
  setFocus(Qt::OtherFocusReason);
}

void CKELIDONView::WorkChosen() {
  // A failed selection leaves the page and title as they were.
  if (!lister_ || !document_.Text()->SelectWorkAt(lister_->SelectedItemData())) return;
  PrepareWork(-1);
}

void CKELIDONView::NoWorkPicked() {
  // Cancelling the first choice leaves an empty window, so it closes; cancelling a later one keeps
  // the work already shown.
  if (!page_.work_shown()) emit closeRequested();
}

// ---- Layout and drawing. ----

QFont CKELIDONView::BaseFont() const {
  // The Greek font is used only for Greek text in converted display; raw Beta Code takes the Latin
  // one. Without a font table or the numbered family, the widget's own font is scaled instead.
  if (betacode::FontTable* fonts = host_.font_table()) {
    const int number = display() && document_.Language() == 'g' ? fonts->greek_display_font()
                                                                : fonts->latin_display_font();
    if (const betacode::FontFamily* family = fonts->Family(number))
      return ui::gui::ScaledFont(betacode::gui::DisplayFont(family->font, false), TextSize());
  }
  return ui::gui::ScaledFont(font(), TextSize());
}

int CKELIDONView::TextSize() const {
  const config::UserProfile* profile = host_.profile();
  return profile ? profile->TextSize() : 100;
}

// All vertical measures derive from the font height. A height of 16 gives lines of 20, a top
// margin of 20 and a marker column of 30; a viewport 600 high then holds 600 / 20 - 3 = 27 text
// lines. The three lines taken off are the top margin, a blank line and the citation at the foot.
// The height is at least 1, so the divisions here and in LineAt cannot be by zero.
void CKELIDONView::Layout() {
  const QFontMetrics metrics(BaseFont());
  line_height_ = std::max(1, metrics.height() * 5 / 4);
  top_margin_ = line_height_;
  marker_width_ = line_height_ * 3 / 2;
  page_.SetCapacity(viewport()->height() / line_height_ - 3);
}

void CKELIDONView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Layout();
  Changed();
}

// True when text is converted for reading, false when Beta Code is shown as it stands. Without a
// profile, or for language 'h', it is always raw.
bool CKELIDONView::display() const {
  const config::UserProfile* settings = host_.profile();
  return settings && !settings->IsRawDisplay() && document_.Language() != 'h';
}

// The font and text size are read afresh in Layout, so changed settings take effect here.
void CKELIDONView::RepaintDocument() {
  Layout();
  Changed();
}

// Call after anything that moves the page or changes its selection. Signals are blocked while the
// bars are set, or the horizontal bar would call back into the page with the value it just gave.
void CKELIDONView::Changed() {
  QScrollBar* vertical = verticalScrollBar();
  {
    const QSignalBlocker block(vertical);
    vertical->setRange(0, page_.ScrollMaximum());
    vertical->setPageStep(std::max(1, page_.capacity()));
    // During a drag the thumb belongs to the mouse; setting it here would pull it away from the
    // pointer.
    if (!vertical->isSliderDown()) vertical->setValue(page_.ScrollValue());
  }
  {
    const QSignalBlocker block(horizontalScrollBar());
    horizontalScrollBar()->setValue(page_.horizontal());
  }
  viewport()->update();
}

// The line may lie past the last one on the page; paintEvent uses that to place the citation below
// the text.
QRect CKELIDONView::LineRect(int line) const {
  return QRect(0, top_margin_ + line * line_height_, viewport()->width(), line_height_);
}

int CKELIDONView::LineAt(QPoint point) const {
  if (point.y() < top_margin_) return -1;
  const int line = (point.y() - top_margin_) / line_height_;
  return line < static_cast<int>(page_.lines().size()) ? line : -1;
}

std::string CKELIDONView::Display(std::string_view beta, bool latin) const {
  betacode::FontTable* fonts = host_.font_table();
  if (!fonts) return std::string(beta);
  std::string out;
  if (latin)
    fonts->ConvertLatin(&out, beta, false);
  else
    fonts->ConvertGreek(&out, beta, false);
  return out;
}

void CKELIDONView::DrawText(QPainter& painter, int x, int y, std::string_view beta, bool latin,
                            bool raw, bool point_size) {
  if (beta.empty()) return;
  betacode::FontTable* fonts = host_.font_table();
  if (raw || !fonts || !fonts->usable()) {
    // drawText wants the baseline while y is the top of the line, hence the added ascent.
    painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), Latin1(beta));
    return;
  }
  betacode::gui::DisplayTextOptions options;
  options.point_size = point_size;
  options.text_size = TextSize();
  betacode::gui::DisplayTextPainter(*fonts).Draw(painter, x, y, Display(beta, latin), options);
}

// Takes the same branches and options as DrawText. The two must stay in step, or right-aligned
// citations would no longer end where they should.
int CKELIDONView::TextWidth(QPainter& painter, std::string_view beta, bool latin, bool raw,
                            bool point_size) const {
  if (beta.empty()) return 0;
  betacode::FontTable* fonts = host_.font_table();
  if (raw || !fonts || !fonts->usable())
    return QFontMetrics(painter.font(), painter.device()).horizontalAdvance(Latin1(beta));
  betacode::gui::DisplayTextOptions options;
  options.point_size = point_size;
  options.text_size = TextSize();
  return betacode::gui::DisplayTextPainter(*fonts).Width(painter, Display(beta, latin), options);
}

bool CKELIDONView::MarginShown() const {
  const config::UserProfile* settings = host_.profile();
  return settings && settings->MarginCitations() && page_.work_shown();
}

int CKELIDONView::MarginGap() const {
  return QFontMetrics(BaseFont()).horizontalAdvance(QLatin1Char(' ')) * 2;
}

// Returns 0 when no margin is shown, which paintEvent also takes as the sign to draw no citations.
int CKELIDONView::MarginWidth() const {
  if (!MarginShown()) return 0;
  // As wide as the widest of the work's last citation and those on the page: none is cut.
  // Measured on an image with the screen's resolution, as the page is drawn on the screen.
  QImage image(1, 1, QImage::Format_RGB32);
  constexpr double kInchesPerMeter = 39.37;
  // Qt wants dots per metre: 96 dots an inch gives 96 * 39.37, cut to 3779.
  image.setDotsPerMeterX(static_cast<int>(viewport()->logicalDpiX() * kInchesPerMeter));
  image.setDotsPerMeterY(static_cast<int>(viewport()->logicalDpiY() * kInchesPerMeter));
  QPainter painter(&image);
  painter.setFont(BaseFont());
  int widest = TextWidth(painter, document_.Text()->MarginSample(), true, !display(), false);
  for (const ClassicPage::Line& line : page_.lines())
    widest = std::max(widest, TextWidth(painter, line.margin, true, !display(), false));
  return widest + MarginGap();
}

void CKELIDONView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  painter.setFont(BaseFont());
  const bool latin = document_.Language() != 'g';
  const int margin = MarginWidth();
  // Text and citations move left together when scrolled, the marker column does not. With a marker
  // of 30, a margin of 80 and a scroll of 50, the text starts at 60.
  const int text_x = marker_width_ + margin - page_.horizontal();
  const auto& lines = page_.lines();
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const QRect row = LineRect(i);
    const bool selected = page_.Selected(lines[static_cast<std::size_t>(i)].offset);
    // The margin's citation, right-aligned, stays black on white beside a selected line.
    if (const std::string& label = lines[static_cast<std::size_t>(i)].margin;
        margin > 0 && !label.empty()) {
      painter.setPen(Qt::black);
      const int end = text_x - MarginGap();
      DrawText(painter, end - TextWidth(painter, label, true, !display(), false), row.top(), label,
               true, !display(), false);
    }
    if (selected) {
      // With a margin the highlight starts at the text, so the citation keeps its white ground;
      // otherwise it spans the full width.
      painter.fillRect(row.adjusted(margin > 0 ? text_x : 0, 0, 0, 0),
                       palette().color(QPalette::Highlight));
      painter.setPen(palette().color(QPalette::HighlightedText));
    } else {
      painter.setPen(Qt::black);
    }
    DrawText(painter, text_x, row.top(), lines[static_cast<std::size_t>(i)].text, latin, !display(),
             false);
    painter.setPen(Qt::black);
    if (i == page_.current_line()) {
      // Drawn after the text and on its own white patch, because text scrolled to the left can run
      // under the marker column.
      painter.fillRect(QRect(0, row.top(), marker_width_, line_height_), Qt::white);
      DrawText(painter, 0, row.top(), kMarker, true, false, false);
    }
  }
  if (!lines.empty()) {
    std::string citation = page_.CurrentCitation();
    citation.append(kCitationBlanks, ' ');
    // One line is left blank between the text and the citation. It is passed as not raw, so it is
    // converted even when the text above is shown as Beta Code.
    DrawText(painter, marker_width_, LineRect(static_cast<int>(lines.size()) + 1).top(), citation,
             true, false, false);
  }
}

// ---- Keys, mouse and scroll bars. ----

void CKELIDONView::keyPressEvent(QKeyEvent* event) {
  // With no work shown there is nothing to move in, so keys get the default handling.
  if (!page_.work_shown()) return QAbstractScrollArea::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_Shift:
      // A held Shift repeats its press; without this test every repeat would start the selection
      // anew.
      if (!event->isAutoRepeat()) page_.StartSelecting();
      break;
    case Qt::Key_Escape:
      page_.ClearSelection();
      break;
    case Qt::Key_Up:
      page_.Up();
      break;
    case Qt::Key_Down:
      page_.Down();
      break;
    case Qt::Key_PageUp:
      page_.PageUp();
      break;
    case Qt::Key_PageDown:
      page_.PageDown();
      break;
    case Qt::Key_Home:
      page_.Home();
      break;
    case Qt::Key_End:
      page_.End();
      break;
    case Qt::Key_Left:
      page_.Left();
      break;
    case Qt::Key_Right:
      page_.Right();
      break;
    default:
      // Unhandled keys leave here, before the event is accepted and the page redrawn.
      return QAbstractScrollArea::keyPressEvent(event);
  }
  event->accept();
  Changed();
}

void CKELIDONView::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) page_.StopSelecting();
  QAbstractScrollArea::keyReleaseEvent(event);
}

void CKELIDONView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int line = LineAt(event->position().toPoint());
  // A press outside the lines changes neither the current line nor the selection.
  if (line < 0) return;
  page_.Press(line);
  Changed();
}

void CKELIDONView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int line = LineAt(event->position().toPoint());
  // Small movements within one line are dropped, which spares a repaint for each mouse event.
  if (line < 0 || line == page_.current_line()) return;
  page_.MoveTo(line);
  Changed();
}

void CKELIDONView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) page_.Release();
}

void CKELIDONView::wheelEvent(QWheelEvent* event) {
  constexpr int kNotch = 120;
  // Fine wheels and touchpads send less than a full notch, so the rest is carried over: 50 and
  // then 80 make 130, which is one notch with 10 kept. Negative turns work alike, since division
  // rounds towards zero: -130 gives -1 and keeps -10.
  wheel_delta_ += event->angleDelta().y();
  const int notches = wheel_delta_ / kNotch;
  if (notches == 0) return;
  wheel_delta_ -= notches * kNotch;
  // Turning the wheel towards the user (a negative delta) moves down the text.
  page_.ScrollLines(-notches * QApplication::wheelScrollLines());
  Changed();
}

// Maps arrow, trough and end actions of the bar to the same page moves as the keys, so both ways
// of scrolling go equally far.
void CKELIDONView::VerticalAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      page_.Down();
      break;
    case QAbstractSlider::SliderSingleStepSub:
      page_.Up();
      break;
    case QAbstractSlider::SliderPageStepAdd:
      page_.PageDown();
      break;
    case QAbstractSlider::SliderPageStepSub:
      page_.PageUp();
      break;
    case QAbstractSlider::SliderToMinimum:
      page_.Home();
      break;
    case QAbstractSlider::SliderToMaximum:
      page_.End();
      break;
    default:
      return;  // the thumb: followed as it moves
  }
  // The page has set where it went; the bar's own step is not applied.
  QScrollBar* bar = verticalScrollBar();
  bar->setSliderPosition(page_.ScrollValue());
  Changed();
}

// ---- Commands. ----

bool CKELIDONView::QueryCommand(int command, ui::gui::CommandState* state) {
  const text::Cccattext& text = *document_.Text();
  // True means the command belongs to this view, even when it is disabled; false lets the caller
  // look elsewhere.
  switch (command) {
    case ID_JUMP:
    case ID_FIND:
      state->enabled = page_.work_shown();
      return true;
    case ID_GO_BACK:
      state->enabled = page_.CanGoBack();
      return true;
    case ID_BEGINNING_OF_WORK:
    case ID_END_OF_WORK:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
      state->enabled = true;
      return true;
    case ID_DIFFERENT_WORK:
      state->enabled = lister_ && lister_->ItemCount() > 1;
      return true;
    case ID_FIND_NEXT:
      state->enabled = !find_string_.empty();
      return true;
    case ID_FIND_PREVIOUS:
      // Going back needs an earlier hit: at index 1 of 3 the command is off, at index 2 it is on.
      state->enabled = text.OccurrenceCount() >= 2 && text.OccurrenceIndex() >= 2;
      return true;
    case ID_COPY:
    case ID_EXPORT:
      state->enabled = page_.HasSelection();
      return true;
    default:
      return false;
  }
}

// Returns true for each command known here, also when its conditions are not met and nothing
// happens. Several cases test those conditions again, because a command can arrive without
// QueryCommand having been asked.
bool CKELIDONView::HandleCommand(int command) {
  switch (command) {
    case ID_JUMP:
      if (jump_ && page_.work_shown()) jump_->ShowAt(page_.page_position());
      return true;
    case ID_CLASSIC_JUMP_ANNOUNCED:
      JumpAnnounced();
      return true;
    case ID_GO_BACK:
      page_.GoBack();
      Changed();
      return true;
    case ID_BEGINNING_OF_WORK:
      page_.Home();
      Changed();
      return true;
    case ID_END_OF_WORK:
      page_.End();
      Changed();
      return true;
    case ID_DIFFERENT_WORK:
      if (lister_ && lister_->ItemCount() > 1) lister_->ShowChooser();
      return true;
    case ID_WORK_CHOSEN:
      WorkChosen();
      return true;
    case ID_WORK_CHOICE_CANCELLED:
      NoWorkPicked();
      return true;
    case ID_FIND:
      Find();
      return true;
    case ID_FIND_NEXT:
      FindNext();
      return true;
    case ID_FIND_PREVIOUS:
      FindPrevious();
      return true;
    case ID_COPY:
      CopyOrExport(exporting::ExportWriter::kClipboard);
      return true;
    case ID_EXPORT:
      CopyOrExport(exporting::ExportWriter::kFile);
      return true;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_PREVIEW:
      Print(command == ID_FILE_PRINT_PREVIEW);
      return true;
    default:
      return false;
  }
}

void CKELIDONView::JumpAnnounced() {
  // The dialog is asked for its result now, while its announced signal is still being delivered.
  if (!jump_ || !jump_->Found()) return;
  page_.JumpTo(jump_->Target());
  Changed();
  setFocus(Qt::OtherFocusReason);
}

void CKELIDONView::Find() {
  config::UserProfile* settings = host_.profile();
  if (!page_.work_shown() || !settings) return;
  // The search dialog is given only 'g' or 'l', so any language other than Greek is searched as
  // Latin.
  const char language = document_.Language() == 'g' ? 'g' : 'l';
  search::gui::SearchStringDialog dialog(*settings, host_.font_table(), language,
                                         search::gui::SearchStringDialog::Variant::kClassic, false,
                                         this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The field hands back Beta Code as it stands (its Greek keys already type the letters
  // Beta Code names), so the string is searched as entered.
  std::string pattern = dialog.SearchString();
  // Kept together with the mode so that FindNext can repeat the search without the dialog.
  find_string_ = pattern;
  find_mode_ = dialog.Mode();
  document_.Text()->RestoreHistory(0, 0, {});
  RunFind(/*continuing=*/false);
}

void CKELIDONView::FindNext() {
  if (!page_.work_shown() || find_string_.empty()) return;
  // The find goes on from the line after the page's first.
  text::Cccattext& text = *document_.Text();
  const auto& lines = page_.lines();
  // A page with a single line has no next line to start from, so the current hit is left where it
  // is.
  if (lines.size() > 1) text.SetCurrentHit(lines[1].offset);
  RunFind(/*continuing=*/find_ran_);
}

// Shared by Find and FindNext. The run reports its progress through the callback to the status
// line, and its result decides the final message. Only a hit moves the page; a cancelled or failed
// run leaves the reader at the same place.
void CKELIDONView::RunFind(bool continuing) {
  host_.SetStatusText(ui::LoadString(ui::kIdSearching));
  text::Cccattext& text = *document_.Text();
  const text::FindRun::Result result = text::gui::FindRunDialog::Run(
      text, find_string_, continuing, find_mode_, this,
      [this](std::string_view status) { host_.SetStatusText(status); });
  find_ran_ = true;
  switch (result) {
    case text::FindRun::kCancelled:
      host_.SetStatusText(ui::LoadString(ui::kIdSearchTerminated));
      break;
    case text::FindRun::kFound:
      page_.ShowAt(text.CurrentHit());
      host_.SetStatusText(ui::LoadString(ui::kIdSearchSuccessful));
      break;
    default:
      host_.SetStatusText(ui::LoadString(ui::kIdEndOfTextNotFound));
      break;
  }
  Changed();
  setFocus(Qt::OtherFocusReason);  // the keys go on to the text: F3 for the next hit
}

void CKELIDONView::FindPrevious() {
  text::Cccattext& text = *document_.Text();
  // With no earlier hit the page and the status line stay unchanged.
  if (!text.StepBackHit()) return;
  page_.ShowAt(text.CurrentHit());
  Changed();
}

// ---- Copy, export and printing. ----

void CKELIDONView::CopyOrExport(int target) {
  if (!exports_ || !page_.HasSelection()) return;
  const bool latin = document_.Language() != 'g';
  host_.SetWaitCursor(true);
  {
    // The inner block ends the writer's life before the wait cursor is taken away.
    exporting::ExportWriter writer(
        *exports_, display(), target,
        latin ? exporting::ExportWriter::kLatin : exporting::ExportWriter::kGreek);
    // If the writer did not start, no line is written, but the cursor is still restored and the
    // selection cleared below.
    if (writer.started()) {
      const config::UserProfile* settings = host_.profile();
      const bool with_margin = settings && settings->MarginCitationsInCopies();
      for (const ClassicPage::Line& line : page_.SelectedLines()) {
        // Chosen by its own setting, apart from the one for screen margins, so copies may carry
        // citations that the window does not show.
        if (with_margin)
          writer.write_margin_line(line.margin, line.text, latin);
        else
          writer.write_line(line.text, latin);
      }
      writer.finish();
    }
  }
  host_.SetWaitCursor(false);
  page_.ClearSelection();
  Changed();
}

void CKELIDONView::Print(bool preview) {
  // Preview and real printing share PrintTo, so both lay the page out alike.
  exporting::gui::PrintOnSharedPrinter(this, preview, [this](QPrinter& p) { PrintTo(p); });
}

// Prints the lines now on the screen page, not the whole work. Sizes are worked out from the
// printer's resolution, since the screen's line height means nothing on paper.
void CKELIDONView::PrintTo(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) return;
  // The page is printed at the user's text size: 10 points and six lines an inch at 100.
  QFont font = BaseFont();
  // Set in points so that it holds at any resolution: a text size of 120 gives 12 points.
  font.setPointSizeF(10.0 * TextSize() / 100);
  painter.setFont(font);
  const int dpi = printer.resolution();
  int left = dpi * kPrintMarginInches;
  int y = dpi * kPrintMarginInches;
  // At 600 dots an inch and size 100 the step is 60000 / 400 = 150 dots, a quarter inch; size 150
  // gives 225. It never falls below 1, so lines always advance.
  const int step = std::max(1, dpi * TextSize() / (kPrintLinesPerInch * 100));
  const bool latin = document_.Language() != 'g';
  // The margin citations end a quarter inch before the text; wide ones move the text right
  // rather than leave the page.
  const int gap = dpi / 4;
  const bool margin = MarginShown();
  if (margin) {
    int widest = 0;
    for (const ClassicPage::Line& line : page_.lines())
      widest = std::max(widest, TextWidth(painter, line.margin, true, !display(), true));
    // At 600 dots an inch the gap is 150. A citation 500 wide moves the text from 600 to 300 + 500
    // + 150 = 950 and itself starts at 300, half an inch in; one 100 wide leaves the text at 600.
    left = std::max(left, gap * 2 + widest + gap);
  }
  for (const ClassicPage::Line& line : page_.lines()) {
    if (margin && !line.margin.empty())
      DrawText(painter, left - gap - TextWidth(painter, line.margin, true, !display(), true), y,
               line.margin, true, !display(), true);
    DrawText(painter, left, y, line.text, latin, !display(), true);
    y += step;
  }
  // y already stands one step below the last line, so adding another leaves a blank line before
  // the citation, as on the screen.
  if (!page_.lines().empty())
    DrawText(painter, left, y + step, page_.CurrentCitation(), true, false, true);
  painter.end();
}

}  // namespace kelidon::classic::gui
