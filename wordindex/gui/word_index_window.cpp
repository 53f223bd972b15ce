/*
 * Lets the user browse a word index thirteen forms at a time, list the works a form occurs in, and
 * step through its occurrences in one work. Data narrows in stages: rows_ holds the forms on view,
 * a chosen form fills the works list, and a chosen work fills author_ with occurrences that
 * current_ walks through. A change at one stage clears the stages after it, by way of ClearWorks
 * and ClearOccurrence. The index is opened on the first ShowIndex, not in the constructor, and is
 * kept when the window is hidden. Moves through the index first change rows_ and then call
 * ShowRows, which redraws the list and sets the scroll bar.
 */
#include "wordindex/gui/word_index_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <new>

#include "betacode/font_table.h"
#include "betacode/gui/display_text_field.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "corpus/paged_file.h"
#include "text/cauthor.h"
#include "text/index_order.h"
#include "text/text_errors.h"
#include "text/tool_host.h"
#include "ui/gui/qt_text.h"
#include "ui/gui/scaled_font.h"
#include "ui/message_box.h"
#include "ui/string_table.h"
#include "wordindex/form_occurrences.h"
#include "wordindex/gui/concordance_explanation.h"
#include "wordindex/word_index.h"

namespace kelidon::wordindex::gui {
namespace {

using ui::gui::FromUtf8;

constexpr int kContextLines = 3;
// Shares its value with kAuthorKeyRole. The two do not clash because this one is set on items of
// the word list and the other on items of the works list.
constexpr int kFormRole = Qt::UserRole;
constexpr int kAuthorKeyRole = Qt::UserRole;
constexpr int kWorkRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;

// Makes a button that Return does not press: in a QDialog a push button is auto-default unless
// told otherwise, and here eventFilter gives Return its own meaning in the two lists.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// Builds the controls and connections only. requested_kind_ keeps the kind asked for, since
// OpenIndex may change kind_ to the Latin sample.
WordIndexWindow::WordIndexWindow(text::ToolHost& host, int kind, QWidget* parent)
    : QDialog(parent, Qt::Tool), host_(host), kind_(kind), requested_kind_(kind) {
  const bool greek = kind == corpus::kTlgIndex;
  setObjectName(greek ? "greekWordIndex" : "latinWordIndex");
  setModal(false);
  setWindowTitle(FromUtf8(std::string(ui::LoadString(greek ? 294 : 293))));

  typed_field_ = new QLineEdit(this);
  typed_field_->setObjectName("edit5005");
  // Disabled because it only displays: letters reach typed_ through eventFilter, and ShowTyped
  // writes them here.
  typed_field_->setEnabled(false);
  words_ = new QListWidget(this);
  words_->setObjectName("list5000");
  // The list holds just the forms on view, so its own bars would describe those few rows. scroll_
  // stands beside it and spans the whole index, in blocks.
  words_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  words_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("scroll222");
  show_works_ = Button("Show &Works", "button5004", this);
  works_ = new QListWidget(this);
  works_->setObjectName("list5001");
  show_text_ = Button("Show &Text", "button5002", this);
  status_ = new QLabel(this);
  status_->setObjectName("static165");
  context_ = new betacode::gui::DisplayTextField(host_.font_table(), this);
  context_->setObjectName("edit167");
  context_->setMinimumHeight(70);
  prev_ = Button("<&Prev.", "button151", this);
  full_window_ = Button("&Full Window", "button153", this);
  next_ = Button("&Next>", "button156", this);
  auto* close = Button("&Close", "button2", this);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Word:", this), 0, 0);
  lists->addWidget(typed_field_, 0, 1, 1, 2);
  lists->addWidget(new QLabel("Works:", this), 0, 3);
  auto* word_row = new QHBoxLayout;
  word_row->setSpacing(0);
  word_row->addWidget(words_, 1);
  word_row->addWidget(scroll_);
  lists->addLayout(word_row, 1, 0, 1, 3);
  lists->addWidget(works_, 1, 3);
  lists->addWidget(show_works_, 2, 0, 1, 3);
  lists->addWidget(show_text_, 2, 3);
  lists->setColumnStretch(2, 2);
  lists->setColumnStretch(3, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {prev_, full_window_, next_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addWidget(status_);
  layout->addWidget(context_, 1);
  layout->addLayout(buttons);
  resize(720, 520);

  // Each letter restarts this timer, so LookUp runs once, kLookupDelayMs after the last one, and
  // not for every letter.
  lookup_.setSingleShot(true);
  lookup_.setInterval(kLookupDelayMs);
  connect(&lookup_, &QTimer::timeout, this, &WordIndexWindow::LookUp);
  // Runs when the user moves the selection. ShowRows blocks the list's signals and therefore does
  // the same two steps itself.
  connect(words_, &QListWidget::itemSelectionChanged, this, [this] {
    ClearWorks();
    show_works_->setEnabled(!words_->selectedItems().isEmpty());
  });
  connect(words_, &QListWidget::itemDoubleClicked, this, &WordIndexWindow::ShowWorks);
  connect(show_works_, &QPushButton::clicked, this, &WordIndexWindow::ShowWorks);
  connect(works_, &QListWidget::itemSelectionChanged, this, [this] {
    ClearOccurrence();
    show_text_->setEnabled(!works_->selectedItems().isEmpty());
  });
  connect(works_, &QListWidget::itemDoubleClicked, this, &WordIndexWindow::ShowText);
  connect(show_text_, &QPushButton::clicked, this, &WordIndexWindow::ShowText);
  connect(next_, &QPushButton::clicked, this, [this] {
    if (current_ < occurrences_ - 1) ShowOccurrence(current_ + 1);
  });
  connect(prev_, &QPushButton::clicked, this, [this] {
    if (current_ > 0) ShowOccurrence(current_ - 1);
  });
  connect(full_window_, &QPushButton::clicked, this, &WordIndexWindow::FullWindow);
  connect(close, &QPushButton::clicked, this, &WordIndexWindow::HideIndex);
  connect(scroll_, &QScrollBar::actionTriggered, this, &WordIndexWindow::ScrollBarAction);
  // The thumb seeks when it is let go, not while it is dragged. The range has one value more than
  // there are blocks: with 5 blocks, 0 to 4 each go to a block and 5 goes to the end of the index.
  connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
    const int p = scroll_->sliderPosition();
    typed_.clear();
    ShowTyped();
    if (!index_) return;
    const std::int64_t blocks = index_->block_count();
    if (p < blocks)
      PositionAtBlock(p, false);
    else
      PositionAtEnd();
  });

  // The letters typed anywhere in the window look a form up; the lists' own keys move
  // through the index rather than through the thirteen rows.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  show_works_->setEnabled(false);
  show_text_->setEnabled(false);
  UpdateNavigation();
}

WordIndexWindow::~WordIndexWindow() = default;

// Asks about the index in use. Both the Latin index and its sample answer false.
bool WordIndexWindow::Greek() const {
  return kind_ == corpus::kTlgIndex;
}
bool WordIndexWindow::GreekDisplay() const {
  return Greek() && !beta_display_;
}

// Opens the index and places it at its start; a zero status means success. On failure index_ is
// empty again, kind_ is back to the requested kind, the user has been told, and opened_ stays
// false, so the next ShowIndex tries afresh.
bool WordIndexWindow::OpenIndex() {
  config::UserProfile* profile = host_.profile();
  if (!profile) return false;
  kind_ = requested_kind_;
  index_ = std::make_unique<WordIndex>(*profile, kind_);
  int status = kind_ == corpus::kTlgIndex ? index_->find("A") : index_->position_at_block(0, false);
  if (status != 0 && kind_ == corpus::kLatinIndex) {
    // Without the full Latin index, its sample serves.
    kind_ = corpus::kLatinSampleIndex;
    index_ = std::make_unique<WordIndex>(*profile, kind_);
    status = index_->position_at_block(0, false);
  }
  if (status != 0) {
    // The window does not open: the main window's status line names the file at fault.
    host_.SetStatusText(IndexProblem());
    // Must follow the status text above, because IndexProblem reads the file states from index_
    // and returns an empty text once it is gone.
    index_.reset();
    kind_ = requested_kind_;
    host_.SetWaitCursor(false);
    // No index at all is the usual case for a corpus that ships none: say how to make one.
    if (status == corpus::kNotFound)
      host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption,
                        Greek() ? ui::kIdNoGreekWordIndex : ui::kIdNoLatinWordIndex);
    else if (Greek())
      host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdFileError,
                        ui::kIdCheckCdMounted, ui::kIdCheckUserFileInformation);
    else
      host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdFileError);
    return false;
  }
  // The maximum is the block count itself, one past the last block number. The release handler
  // takes that extra value as the end of the index.
  scroll_->setRange(0, index_->block_count());
  opened_ = true;
  return true;
}

// Scales from the window's own font, which is never changed here, so repeated calls do not
// compound. When the size is unchanged it returns early and leaves the works and the context in
// place; otherwise the ShowRows below clears them.
void WordIndexWindow::ApplyTextSize() {
  const config::UserProfile* profile = host_.profile();
  const QFont sized = ui::gui::ScaledFont(font(), profile ? profile->TextSize() : 100);
  if (words_->font() == sized) return;
  for (QWidget* w : std::initializer_list<QWidget*>{words_, works_, context_}) w->setFont(sized);
  context_->SetTextSize(profile ? profile->TextSize() : 100);
  // The word list stays thirteen rows high at the new size.
  if (!rows_.empty()) ShowRows(std::max(0, words_->currentRow()));
}

// Serves both the first opening and every later return to the window. A return with the same
// display setting keeps the rows, works and occurrence as they were; a first opening or a changed
// setting redraws the rows and clears the works.
void WordIndexWindow::ShowIndex() {
  config::UserProfile* profile = host_.profile();
  if (!profile) return;
  ApplyTextSize();
  host_.SetWaitCursor(true);
  // Taken before OpenIndex, which sets opened_ on success and would hide that this is the first
  // time.
  const bool just_opened = !opened_;
  if (!opened_ && !OpenIndex()) {
    host_.SetWaitCursor(false);
    HideIndex();
    return;
  }
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
  // Reset at each showing, so the explanation of the Latin sample can appear once each time the
  // window is brought up.
  explained_ = false;
  const bool beta = profile->IsRawDisplay();
  const bool changed = beta != beta_display_;
  beta_display_ = beta;
  if (just_opened || changed) {
    ShowTyped();
    if (just_opened) {
      FillFromCurrent();
    } else {
      // The same rows in the other display.
      const int selected = words_->currentRow();
      ShowRows(std::max(selected, 0));
    }
    ClearWorks();
  }
  // The list takes the keyboard when it has rows. With none, the Close button does; it has no
  // member, so it is found by its object name.
  if (words_->count() > 0)
    words_->setFocus(Qt::OtherFocusReason);
  else
    findChild<QPushButton*>("button2")->setFocus(Qt::OtherFocusReason);
  host_.SetWaitCursor(false);
}

// Stops a waiting lookup so that it does not run behind a hidden window. The index, the rows and
// the chosen author are kept for the next ShowIndex.
void WordIndexWindow::HideIndex() {
  lookup_.stop();
  host_.FocusMainWindow();
  hide();
}

// Reads the form k steps from position and gathers all its entries into one row, which is written
// only on success. position is then moved to the far edge of the form, so that the next step
// leaves it: with entries at 100, 120 and 140, a forward read leaves 140 and a backward read
// leaves 100.
bool WordIndexWindow::RowAt(int k, std::int64_t& position, Row* row) {
  std::int64_t frequency = 0;
  const std::string form = index_->step(k, position, frequency);
  if (form == kBeforeFirst || form == kAfterLast || form == kStepError || position < 0 ||
      frequency < 0)
    return false;
  const auto entries = index_->form_entries(position);
  if (!entries) return false;
  row->form = entries->form;
  row->position = entries->positions.front();
  row->last = entries->positions.back();
  row->frequency = entries->frequency;
  // The end of the index is not known beforehand. It is learnt here, when a form that closes the
  // index is first read, and then limits FillFromCurrent and ScrollDown.
  if (entries->ends_index) end_position_ = row->last;
  position = k < 0 ? row->position : row->last;
  return true;
}

// Fills rows_ forwards from where the index stands: step 0 takes the current form, step 1 each one
// after it. The list is shorter than thirteen when the index ends or a read fails. Callers
// position the index first.
void WordIndexWindow::FillFromCurrent() {
  rows_.clear();
  ClearWorks();
  if (!index_) return ShowRows(0);
  std::int64_t position = index_->current_position();
  for (int i = 0; i < kRows; ++i) {
    Row row;
    if (!RowAt(i == 0 ? 0 : 1, position, &row)) break;
    rows_.push_back(row);
    if (row.last == end_position_) break;
  }
  ShowRows(0);
}

// Redraws the list from rows_ and selects a row, clamped to those present. Signals are blocked
// while it does so, which is why the works are cleared and Show Works is set by hand at the end.
void WordIndexWindow::ShowRows(int selected) {
  const QSignalBlocker block(words_);
  words_->clear();
  betacode::FontTable* fonts = host_.font_table();
  for (const Row& row : rows_) {
    std::string text = std::to_string(row.frequency) + "\t";
    if (beta_display_ || !fonts)
      text += row.form;
    else
      text += Greek() ? fonts->PlainGreek(row.form) : fonts->PlainLatin(row.form);
    auto* item = new QListWidgetItem(FromUtf8(text), words_);
    // Keeps the form as the index gives it. ShowText searches with this and not with the row's
    // text, which has the frequency in front and may be in Greek display.
    item->setData(kFormRole, FromUtf8(row.form));
  }
  if (!rows_.empty()) {
    // The list is a window of exactly thirteen forms onto the index.
    const int height = words_->sizeHintForRow(0) * kRows + 2 * words_->frameWidth();
    // Changes the layout only when the row height has changed, in practice after a new text size.
    // Rows of 20 pixels with a frame of 1 give 13 * 20 + 2 = 262.
    if (words_->height() != height) {
      words_->setFixedHeight(height);
      works_->setFixedHeight(height);
      resize(width(), sizeHint().height());
    }
    selected = std::clamp(selected, 0, static_cast<int>(rows_.size()) - 1);
    words_->setCurrentRow(selected);
    // Turns the row's byte position into its block number. setValue emits neither actionTriggered
    // nor sliderReleased, so this does not start another move.
    scroll_->setValue(static_cast<int>(rows_[static_cast<std::size_t>(selected)].position /
                                       static_cast<std::int64_t>(kWordBlockSize)));
  }
  ClearWorks();
  show_works_->setEnabled(!rows_.empty());
}

// Puts the form before the first row in front and drops the last row if there are now too many. It
// changes rows_ only: the caller must call ShowRows, which lets paging take several steps with one
// redraw. False means nothing moved.
bool WordIndexWindow::ScrollUp() {
  if (!index_ || rows_.empty()) return false;
  std::int64_t position = rows_.front().position;
  Row row;
  if (!RowAt(-1, position, &row)) return false;
  rows_.insert(rows_.begin(), row);
  if (rows_.size() > static_cast<std::size_t>(kRows)) rows_.resize(kRows);
  return true;
}

// The counterpart of ScrollUp at the lower end. The comparison is unsigned so that an end position
// of -1 becomes the largest value and stops nothing.
bool WordIndexWindow::ScrollDown() {
  if (!index_ || rows_.empty()) return false;
  // The entry with the end byte is the last: -1 (not yet met) sets no limit.
  if (static_cast<std::uint64_t>(rows_.back().last) >= static_cast<std::uint64_t>(end_position_))
    return false;
  std::int64_t position = rows_.back().last;
  Row row;
  if (!RowAt(1, position, &row)) return false;
  rows_.push_back(row);
  while (rows_.size() > static_cast<std::size_t>(kRows)) rows_.erase(rows_.begin());
  return true;
}

// Seeks to a block and shows the forms from its start, or with at_end those that finish with its
// last form, selected. If the seek fails, the rows on view stay.
void WordIndexWindow::PositionAtBlock(std::int64_t block, bool at_end) {
  if (!index_) return;
  host_.SetWaitCursor(true);
  if (index_->position_at_block(block, at_end) == 0) {
    if (!at_end) {
      FillFromCurrent();
    } else {
      // The thirteen forms that end at the block's last.
      std::int64_t position = index_->current_position();
      rows_.clear();
      Row row;
      // Goes backwards: step 0 reads the block's last form, then each step of -1 reads the one
      // before and puts it in front, so rows_ ends up in index order.
      for (int k = 0; static_cast<int>(rows_.size()) < kRows && RowAt(k, position, &row); k = -1) {
        rows_.insert(rows_.begin(), row);
        // Needed after step 0, where RowAt leaves position at the form's last entry. With entries
        // at 900 and 920 it would stand at 920, and a step back would meet the same form at 900;
        // from 900 it reaches the form before.
        position = row.position;
      }
      ShowRows(static_cast<int>(rows_.size()) - 1);
    }
  }
  host_.SetWaitCursor(false);
}

void WordIndexWindow::PositionAtEnd() {
  if (!index_) return;
  // The scroll range counts one block past those the bucket table names, which an index
  // need not hold: its last form is in the last block that is there.
  const std::int64_t blocks = index_->block_count();
  // Tries the last block number and then the one before: with a count of 10, blocks 9 and 8. A
  // count of 1 tries block 0 alone, and a count of 0 tries nothing.
  for (std::int64_t block = blocks - 1; block >= std::max<std::int64_t>(blocks - 2, 0); --block) {
    // Tests the block first because PositionAtBlock does not report whether its own seek worked.
    if (index_->position_at_block(block, true) == 0) return PositionAtBlock(block, true);
  }
}

// Returns true when the key has been dealt with. False leaves it to the caller, and from
// eventFilter it then reaches the list, which moves its highlight among the rows on view. Up, Down
// and the page keys move through the index only from the first or last row.
bool WordIndexWindow::WordListKey(int key) {
  const int row = words_->currentRow();
  const int last = words_->count() - 1;
  switch (key) {
    case Qt::Key_Up:
      typed_.clear();
      ShowTyped();
      if (row != 0 || !ScrollUp()) return false;
      ShowRows(0);
      return true;
    case Qt::Key_Down:
      typed_.clear();
      ShowTyped();
      if (row != last || !ScrollDown()) return false;
      ShowRows(static_cast<int>(rows_.size()) - 1);
      return true;
    case Qt::Key_PageUp: {
      typed_.clear();
      ShowTyped();
      // At position 0 the first row is already the start of the index, so there is nothing to page
      // to.
      if (row != 0 || rows_.empty() || rows_.front().position == 0) return false;
      bool moved = false;
      // Moves by up to ten forms, so a full list of thirteen keeps three of the old ones in sight.
      // Near the start of the index it moves by as many as there are.
      for (int i = 0; i < 10 && ScrollUp(); ++i) moved = true;
      if (moved) ShowRows(0);
      return moved;
    }
    case Qt::Key_PageDown: {
      typed_.clear();
      ShowTyped();
      if (row != last) return false;
      bool moved = false;
      for (int i = 0; i < 10 && ScrollDown(); ++i) moved = true;
      if (moved) ShowRows(static_cast<int>(rows_.size()) - 1);
      return moved;
    }
    case Qt::Key_Home:
      typed_.clear();
      ShowTyped();
      PositionAtBlock(0, false);
      return true;
    case Qt::Key_End:
      typed_.clear();
      ShowTyped();
      ExplainSampleOnce();
      PositionAtEnd();
      return true;
    default:
      return false;
  }
}

// Maps the scroll bar's actions to the keys of the word list, so both move by the same rules.
// Single steps move the selection within the rows first, and move the index only from the edge.
void WordIndexWindow::ScrollBarAction(int action) {
  const int row = words_->currentRow();
  const int last = words_->count() - 1;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      if (row > 0)
        words_->setCurrentRow(row - 1);
      else
        WordListKey(Qt::Key_Up);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      if (row < last)
        words_->setCurrentRow(row + 1);
      else
        WordListKey(Qt::Key_Down);
      break;
    case QAbstractSlider::SliderPageStepSub:
      // WordListKey pages only from the first row, so the selection goes there first and a click
      // on the bar pages at once. Paging down does the same with the last row.
      words_->setCurrentRow(0);
      WordListKey(Qt::Key_PageUp);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      words_->setCurrentRow(last);
      WordListKey(Qt::Key_PageDown);
      break;
    case QAbstractSlider::SliderToMinimum:
      WordListKey(Qt::Key_Home);
      break;
    case QAbstractSlider::SliderToMaximum:
      WordListKey(Qt::Key_End);
      break;
    default:
      return;  // the thumb: where it is released
  }
  // The slider shows the block of the selected row, not where the action left it.
  QTimer::singleShot(0, this, [this] {
    // This runs from the event loop because QScrollBar emits actionTriggered before it adopts its
    // new value, which would replace one set during the action. The rows are looked at again since
    // they may have changed by then.
    const int selected = words_->currentRow();
    if (selected >= 0 && selected < static_cast<int>(rows_.size()))
      scroll_->setValue(static_cast<int>(rows_[static_cast<std::size_t>(selected)].position /
                                         static_cast<std::int64_t>(kWordBlockSize)));
  });
}

// Sees key presses before the child control they are sent to. Letters and Backspace are consumed
// wherever the focus is, so the lists' own search by typing does not get them. Presses with Ctrl,
// Alt or Meta pass through, which keeps the buttons' Alt keys working; Shift is not counted.
bool WordIndexWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers =
      key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (modifiers == 0) {
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
      // Built from the key code and not from the event's text, so typed_ holds capitals A to Z
      // whatever the state of Shift or Caps Lock.
      TypeLetter(QChar('A' + (key->key() - Qt::Key_A)));
      return true;
    }
    if (key->key() == Qt::Key_Backspace) {
      EraseLetter();
      return true;
    }
    if (watched == words_ && WordListKey(key->key())) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Return does what a double click does where the keyboard is.
      if (watched == words_) {
        ShowWorks();
        return true;
      }
      if (watched == works_) {
        ShowText();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void WordIndexWindow::TypeLetter(QChar letter) {
  typed_ += letter;
  ShowTyped();
  lookup_.start();
}

// Starts a lookup even when no letter is left; LookUp then goes to "A".
void WordIndexWindow::EraseLetter() {
  if (!typed_.isEmpty()) typed_.chop(1);
  ShowTyped();
  lookup_.start();
}

// Shows typed_ in lower case, turned into Greek first when that display is on. typed_ itself is
// untouched and remains what LookUp searches with.
void WordIndexWindow::ShowTyped() {
  betacode::FontTable* fonts = host_.font_table();
  const std::string letters = typed_.toStdString();
  if (GreekDisplay() && fonts)
    typed_field_->setText(FromUtf8(fonts->PlainGreek(letters)).toLower());
  else
    typed_field_->setText(typed_.toLower());
}

void WordIndexWindow::ExplainSampleOnce() {
  if (kind_ != corpus::kLatinSampleIndex || explained_) return;
  // Set before the explanation is shown, so that a further call while it is on screen does
  // nothing.
  explained_ = true;
  ShowLatinIndexExplanation(this);
}

// Moves the list to the typed letters. A find that succeeds refills the rows, one past the last
// form goes to the end, and any other failure beeps and leaves the list alone.
void WordIndexWindow::LookUp() {
  if (!index_) return;
  ExplainSampleOnce();
  host_.SetWaitCursor(true);
  const std::string letters = typed_.isEmpty() ? std::string("A") : typed_.toStdString();
  // The key is cut to as many characters as were typed: for LOG at most three, even if
  // NormaliseKey returns more.
  const std::string key = text::NormaliseKey(letters, index_->order())
                              .substr(0, std::max<std::size_t>(letters.size(), 1));
  const int status = index_->find(key);
  if (status == 0) {
    FillFromCurrent();
  } else if (status == corpus::kTooShort) {
    // Beyond the index's last form: its end is the nearest the list can come.
    PositionAtEnd();
  } else {
    host_.Beep();
  }
  // Comes last because refilling the rows also clears the status line, by way of ClearWorks, and
  // would wipe the message.
  ShowDamage();
  host_.SetWaitCursor(false);
}

// Reports the first index file with a problem, in the order of IndexFile, with damage named before
// a failure to open. Empty means that no problem was found or that no index is open.
std::string WordIndexWindow::IndexProblem() const {
  if (!index_) return {};
  for (int n = 0; n < kIndexFileCount; ++n) {
    const auto file = static_cast<IndexFile>(n);
    if (const config::Damage& damage = index_->damage(file); damage.any())
      return index_->file_name(file) + " is damaged: " + damage.first;
    if (const int status = index_->file_status(file); status != corpus::kUsable)
      return index_->file_name(file) +
             (status == corpus::kNotFound ? " was not found" : " cannot be opened");
  }
  return {};
}

void WordIndexWindow::ShowDamage() {
  if (const std::string problem = IndexProblem(); !problem.empty())
    status_->setText(FromUtf8(problem));
}

// Empties the works list and everything that depends on it. The list's signals are blocked, so the
// steps of its selection handler are done here directly.
void WordIndexWindow::ClearWorks() {
  const QSignalBlocker block(works_);
  works_->clear();
  show_text_->setEnabled(false);
  ClearOccurrence();
}

// Maps author keys to display names, reading the table on the first call. The flag is set before
// the read, so a table that fails is not tried again; the map then stays empty and ShowWorks lists
// works by key and number alone.
const std::map<std::string, std::string>& WordIndexWindow::AuthorNames() {
  if (author_names_read_) return author_names_;
  author_names_read_ = true;
  const config::UserProfile* profile = host_.profile();
  if (!profile || !index_) return author_names_;
  const corpus::AuthorTable table(*profile, IndexTextKind(index_->order()), true, false);
  if (table.table_status() != 0) return author_names_;
  for (const auto& item : table.Listing(-1)) {
    std::string key = table.entry_key(item.entry);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    // The entry's trailing spaces are gone by now, so that the key can equal the one ShowWorks
    // looks up. If a key comes twice, emplace keeps the first name.
    author_names_.emplace(key, item.display_name);
  }
  return author_names_;
}

// Lists the works of the selected form with its count in each, then selects the first and gives it
// the keyboard, so that a second Return shows the text.
void WordIndexWindow::ShowWorks() {
  ClearWorks();
  const QListWidgetItem* word = words_->currentItem();
  const int row = words_->currentRow();
  if (!index_ || !word || row < 0 || row >= static_cast<int>(rows_.size())) return;
  host_.SetWaitCursor(true);
  // The works of every entry of the row's form.
  const auto entries = index_->form_entries(rows_[static_cast<std::size_t>(row)].position);
  std::vector<FormWork> works;
  bool more = false;
  const bool read =
      entries && index_->form_works(*entries, static_cast<std::size_t>(kMostWorks), works, more);
  const QSignalBlocker block(works_);
  // A missing author-work list names no work: said in the status line.
  if (!read && (!entries || index_->failed_file() != IndexFile::kAuthorWorkList)) {
    // Rows of this kind carry no kWorkRole data. That is how the code below and ShowText tell a
    // notice from a work.
    works_->addItem(kind_ == corpus::kLatinSampleIndex ? "[Sample Word Index]" : "Error");
  } else {
    const auto& names = AuthorNames();
    for (const FormWork& w : works) {
      const std::string key = IndexAuthorKey(kind_, w.author);
      char number[16];
      // Pads the work number to at least two digits: 1 becomes 01, 12 stays as it is and 123 keeps
      // all three.
      std::snprintf(number, sizeof number, "%02lld", static_cast<long long>(w.work));
      std::string text = std::to_string(w.count) + "\t" + key + "-" + number;
      const auto name = names.find(key);
      if (name != names.end()) text += ": " + name->second;
      auto* item = new QListWidgetItem(FromUtf8(text), works_);
      item->setData(kAuthorKeyRole, QString::fromStdString(key));
      item->setData(kWorkRole, static_cast<int>(w.work));
      item->setData(kNameRole, name != names.end() ? FromUtf8(name->second) : QString("Error"));
    }
    if (works_->count() == 0)
      works_->addItem(kind_ == corpus::kLatinIndex ? "[Not Found in PHI 5.3 Latin Files]"
                                                   : "[Zero Works Found]");
    if (more)
      status_->setText(
          QString("The first %1 works of the form are listed; it occurs in more").arg(kMostWorks));
  }
  // Signals are still blocked here, so selecting the row does not run the selection handler, and
  // Show Text has to be enabled by hand.
  if (works_->count() > 0 && works_->item(0)->data(kWorkRole).isValid()) {
    works_->setCurrentRow(0);
    show_text_->setEnabled(true);
    works_->setFocus(Qt::OtherFocusReason);
  }
  ShowDamage();
  host_.SetWaitCursor(false);
}

// Sets current_ to -1, the mark for no occurrence shown, which disables Prev, Next and Full
// Window. author_ is left as it is, so code that uses it must test current_ or occurrences_ too.
void WordIndexWindow::ClearOccurrence() {
  status_->clear();
  context_->SetDisplayText("");
  occurrences_ = 0;
  current_ = -1;
  UpdateNavigation();
}

// Opens the chosen work's author and collects the positions of the form there, then shows the
// first. A notice row in the works list is ignored. Exceptions and failed searches all end in one
// place, where author_ is dropped and the file error is shown.
void WordIndexWindow::ShowText() {
  const QListWidgetItem* word = words_->currentItem();
  const QListWidgetItem* work_row = works_->currentItem();
  config::UserProfile* profile = host_.profile();
  if (!index_ || !profile || !word || !work_row || !work_row->data(kWorkRole).isValid()) return;
  host_.SetWaitCursor(true);
  ClearOccurrence();
  host_.SetStatusText("");
  const std::string form = word->data(kFormRole).toString().toStdString();
  const std::string key = work_row->data(kAuthorKeyRole).toString().toStdString();
  const int work = work_row->data(kWorkRole).toInt();
  const std::string name = work_row->data(kNameRole).toString().toStdString();
  const std::string searching = std::string(ui::LoadString(ui::kIdSearchingAuthor)) + "  " + name;
  const bool latin = index_->order() == text::IndexOrder::kLatin;
  author_ = std::make_shared<text::Cauthor>(name, key, IndexTextKind(index_->order()), 0, 0,
                                            latin ? 1 : 0, host_.text_services(), profile);
  bool failed = false;
  try {
    author_->OpenText(kContextLines, false);
    // The main window's status line tells the search, and then its count; the window's own
    // line shows the occurrence's citation.
    host_.SetStatusText(searching);
    // Turns the work number into the index that the author's results are kept under. A negative
    // index counts as a failure, and the search is then not started.
    work_index_ = author_->WorkIndexOf(work);
    author_->ClearResults();
    if (work_index_ < 0 ||
        ForEachFormOccurrence(*profile, index_->order(), key, work, form,
                              [&](const FormOccurrence& occurrence) {
                                // Occurrences beyond kMostOccurrences are passed over without
                                // ending the search, so the count shown later stops at that limit.
                                if (author_->ResultCount(work_index_) < kMostOccurrences)
                                  author_->AddResultInWork(occurrence.offset, work_index_);
                              }) != 0)
      failed = true;
  } catch (const text::FileError&) {
    failed = true;
  } catch (const text::MemoryError&) {
    failed = true;
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  if (failed) {
    author_.reset();
    host_.SetStatusText("");
    // The wait cursor is taken off before the message, which the user has to answer.
    host_.SetWaitCursor(false);
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdFileError,
                      ui::kIdCheckCdMounted, ui::kIdCheckUserFileInformation);
    return;
  }
  occurrences_ = author_->ResultCount(work_index_);
  char found[64];
  std::snprintf(found, sizeof found, " -- %d Occurrences found", occurrences_);
  host_.SetStatusText(searching + found);
  if (occurrences_ > 0) ShowOccurrence(0);
  host_.SetWaitCursor(false);
}

// Shows occurrence i, counted from 0; a number outside the results does nothing. code starts at
// -1, so an exception, whose handler is empty, leads to the same branch as a failed ShowResult:
// context cleared and the three buttons disabled.
void WordIndexWindow::ShowOccurrence(int i) {
  if (!author_ || i < 0 || i >= occurrences_) return;
  host_.SetWaitCursor(true);
  std::string label;
  std::string context;
  int code = -1;
  try {
    code = author_->ShowResult(&label, &context, work_index_, i, ui::kIdOccurrence, beta_display_);
  } catch (const text::FileError&) {
  } catch (const text::MemoryError&) {
  } catch (const std::bad_alloc&) {
  }
  if (code == 0) {
    current_ = i;
    status_->setText(FromUtf8(label));
    context_->SetDisplayText(context);
  } else {
    current_ = -1;
    status_->clear();
    context_->SetDisplayText("");
  }
  UpdateNavigation();
  host_.SetWaitCursor(false);
}

// Has to be called after each change of current_ or occurrences_. With three occurrences, the
// first allows Next alone, the second both directions, and the third Prev alone.
void WordIndexWindow::UpdateNavigation() {
  const bool shown = author_ && current_ >= 0 && occurrences_ > 0;
  full_window_->setEnabled(shown);
  prev_->setEnabled(shown && current_ > 0);
  next_->setEnabled(shown && current_ < occurrences_ - 1);
}

void WordIndexWindow::FullWindow() {
  if (!author_ || current_ < 0) return;
  const std::int64_t offset = author_->ResultPosition(work_index_, current_);
  if (offset < 0) return;
  // The text window gets an author of its own with this work's occurrences: stepping
  // through them here must not move that window.
  auto copy = std::make_shared<text::Cauthor>(author_->AuthorName(), author_->FileStem(),
                                              author_->CorpusKind(), 0, 0, author_->Script(),
                                              host_.text_services(), host_.profile());
  // Copies the results of this one work. Sharing author_ itself would tie the two windows
  // together.
  copy->CopyResultsOf(*author_, work_index_);
  auto pending = std::make_unique<text::PendingPosition>();
  pending->author = std::move(copy);
  pending->work = work_index_;
  pending->result = current_;
  pending->position = offset;
  char reference[64];
  // For a file stem STEM, work 1 and offset 4096 this gives [STEM-001.4096].
  std::snprintf(reference, sizeof reference, "[%s-%03d.%lld]", author_->FileStem().c_str(),
                author_->WorkNumber(work_index_), static_cast<long long>(offset));
  // Minimised and not hidden, so the occurrence stays as it is; ShowIndex restores the window from
  // this state.
  showMinimized();
  // Handed over before the text is opened, so the host already holds the position when
  // OpenTextByName runs. pending is empty after this call.
  host_.DepositPendingPosition(std::move(pending));
  host_.OpenTextByName(reference);
}

}  // namespace kelidon::wordindex::gui
