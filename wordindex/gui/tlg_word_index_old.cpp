/*
 * Runs a window that looks words up in an index of Greek forms, lists the works holding a form and
 * steps through its occurrences in the text. ShowIndex opens the reader; typed letters go through
 * a delay timer to Lookup, which refills a short window of rows that the keys and the separate
 * scroll bar slide along the index. Show Works reads works in portions, and Show Text opens the
 * chosen work and searches it for the form. The list items carry the packed positions from which
 * later steps rebuild their word or work, so a change of word clears the works, and a change of
 * work clears the occurrence.
 */
#include "wordindex/gui/tlg_word_index_old.h"

#include <functional>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <new>

#include "betacode/font_table.h"
#include "betacode/gui/display_font.h"
#include "betacode/gui/display_text_painter.h"
#include "betacode/gui/greek_edit.h"
#include "config/user_profile.h"
#include "corpus/author_list.h"
#include "corpus/corpus_kind.h"
#include "text/cccattext.h"
#include "text/gui/find_run_dialog.h"
#include "text/pending_position.h"
#include "text/tool_host.h"
#include "ui/gui/qt_text.h"
#include "ui/gui/scaled_font.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::wordindex::gui {
namespace {

constexpr std::string_view kTlg = "TLG";
// Beta Code's switch to Greek. WordItem sets it after the tab, so the frequency in front stays in
// Latin type.
constexpr std::string_view kGreekSwitch = "$1";
// What the End key puts into typed_, as if it had been typed; the lookup then fills the list
// backwards from the place found.
constexpr std::string_view kEndOfAlphabet = "WWN";
// Stands in for empty typed letters, so that Home, or Backspace down to nothing, leads to the
// start of the alphabet.
constexpr std::string_view kFirstLetter = "A";
// The letters under the scroll bar's thumb: the Greek order without J.
constexpr std::string_view kThumbLetters = "'ABGDEVZHQIKLMNCOPRSTUFXYW";
// Scroll positions for one first letter: one for the letter alone and 26 for a second character
// out of kThumbLetters. The range may not pass 674 (24 * 27 + 26), or the first letter's index
// would leave the string.
constexpr int kThumbRow = 27;
constexpr char kGreekLanguage = 'g';
// The form's spellings end at the word's end, a line's end included.
constexpr int kSuffixMode = 2;

// With autoDefault off, Enter in the dialog does not press one of these buttons.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// The word list draws its rows' display text with the display fonts, 2 pixels below the
// row's top; a row is as high as the font and a quarter.
class WordRowDelegate : public QStyledItemDelegate {
 public:
  // The text size comes as a function, so a changed setting shows at the next paint without a new
  // delegate.
  WordRowDelegate(betacode::FontTable* fonts, std::function<int()> text_size, QObject* parent)
      : QStyledItemDelegate(parent), fonts_(fonts), text_size_(std::move(text_size)) {}

  // Bypasses the base class for rows with display text, and so has to paint the background and the
  // selection itself. Without a font table or display text the base class draws the item's plain
  // text.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // This byte array has to outlive the Draw call, which gets only a view of its characters.
    const QByteArray text = index.data(TlgWordIndexOld::kDisplayRole).toByteArray();
    if (!fonts_ || text.isEmpty()) return QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    painter->setFont(option.font);
    betacode::gui::DisplayTextOptions options;
    options.text_size = text_size_();
    betacode::gui::DisplayTextPainter(*fonts_).Draw(
        *painter, option.rect.left(), option.rect.top() + 2,
        std::string_view(text.data(), text.size()), options);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int height = QFontMetrics(option.font).height();
    // A font height of 16 gives rows of 20. ApplyTextSize counts with the same sum for the list's
    // minimum height, so the two must change together.
    size.setHeight(height + height / 4);
    return size;
  }

 private:
  betacode::FontTable* fonts_;
  std::function<int()> text_size_;
};

// "[TLG0012-1.5120]": author, work and the offset of the occurrence.
std::string OccurrenceReference(std::int64_t author, int work, std::int64_t offset) {
  // The longest possible result, with both 64-bit numbers and the work at full width and signed,
  // has 58 characters and so fits.
  char reference[64];
  std::snprintf(reference, sizeof reference, "[TLG%04lld-%d.%lld]", static_cast<long long>(author),
                work, static_cast<long long>(offset));
  return reference;
}

}  // namespace

// Builds the window without opening the index; ShowIndex does that. Until then reader_ is empty,
// and the slots that need it return early.
TlgWordIndexOld::TlgWordIndexOld(text::ToolHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), host_(host) {
  setObjectName("tlgWordIndexOld");
  setModal(false);
  setWindowTitle("TLG Word Index");

  typed_field_ = new betacode::gui::GreekEdit(host_.font_table(), this);
  typed_field_->setObjectName("edit163");
  // Display only: the letters are gathered in typed_ by Key(), whichever control has the focus,
  // and copied here by TypedChanged.
  typed_field_->setEnabled(false);
  words_ = new QListWidget(this);
  words_->setObjectName("list142");
  words_->setItemDelegate(new WordRowDelegate(
      host_.font_table(),
      [this] {
        const config::UserProfile* profile = host_.profile();
        return profile ? profile->TextSize() : 100;
      },
      words_));
  words_->setUniformItemSizes(true);
  // The list holds just kWordRows entries at a time, so its own scroll bar would say nothing about
  // the place in the index; scroll_ beside it does.
  words_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_ = new QScrollBar(Qt::Vertical, this);
  scroll_->setObjectName("scroll222");
  scroll_->setRange(0, kScrollMaximum);
  scroll_->setPageStep(kPageEntries);
  show_works_ = Button("Show &Works", "button220", this);
  works_ = new QListWidget(this);
  works_->setObjectName("list145");
  show_text_ = Button("Show &Text", "button148", this);
  citation_ = new QLabel(this);
  citation_->setObjectName("line165");
  context_ = new QPlainTextEdit(this);
  context_->setObjectName("edit167");
  context_->setReadOnly(true);
  context_->setLineWrapMode(QPlainTextEdit::NoWrap);
  prev_ = Button("<&Prev.", "button151", this);
  full_ = Button("&Full Window", "button153", this);
  next_ = Button("&Next>", "button156", this);
  close_ = Button("&Close", "button2", this);
  author_rows_ = new QListWidget(this);
  author_rows_->setObjectName("list170");
  author_rows_->hide();
  no_index_ = new QLabel(this);
  no_index_->setObjectName("noIndex");
  no_index_->setWordWrap(true);
  no_index_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  no_index_->setText(ui::gui::FromUtf8(ui::LoadString(ui::kIdNoTlgWordIndex)));

  auto* word_column = new QWidget(this);
  auto* word_layout = new QGridLayout(word_column);
  word_layout->setContentsMargins(0, 0, 0, 0);
  word_layout->addWidget(typed_field_, 0, 0, 1, 2);
  word_layout->addWidget(words_, 1, 0);
  word_layout->addWidget(scroll_, 1, 1);
  word_layout->addWidget(show_works_, 2, 0, 1, 2);
  auto* works_column = new QWidget(this);
  auto* works_layout = new QVBoxLayout(works_column);
  works_layout->setContentsMargins(0, 0, 0, 0);
  works_layout->addWidget(works_, 1);
  works_layout->addWidget(show_text_);
  auto* lists = new QWidget(this);
  auto* lists_layout = new QHBoxLayout(lists);
  lists_layout->setContentsMargins(0, 0, 0, 0);
  lists_layout->addWidget(word_column, 2);
  lists_layout->addWidget(works_column, 3);
  pages_ = new QStackedWidget(this);
  // The order counts: ShowNoIndex fetches the lists as page 0.
  pages_->addWidget(lists);
  pages_->addWidget(no_index_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {prev_, full_, next_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addWidget(citation_);
  layout->addWidget(context_);
  layout->addLayout(buttons);
  layout->addWidget(author_rows_);
  resize(720, 600);

  // Each start of a running timer begins the wait anew, so a quick run of letters costs one
  // lookup, not one per key.
  lookup_timer_.setSingleShot(true);
  connect(&lookup_timer_, &QTimer::timeout, this, &TlgWordIndexOld::Lookup);
  works_timer_.setSingleShot(true);
  // Zero still waits for the event loop, so the emptied works list and the new focus can show
  // before the reading begins.
  works_timer_.setInterval(0);
  connect(&works_timer_, &QTimer::timeout, this, [this] { LoadWorks(kWorksFirst); });

  connect(words_, &QListWidget::currentItemChanged, this, [this] { ClearWorks(); });
  connect(words_, &QListWidget::itemDoubleClicked, this, &TlgWordIndexOld::ShowWorks);
  connect(show_works_, &QPushButton::clicked, this, &TlgWordIndexOld::ShowWorks);
  // Show Text needs a row that is both current and selected. The two can change separately and
  // their signals come one after the other, so both handlers work the state out again.
  connect(works_, &QListWidget::currentItemChanged, this, [this] {
    show_text_->setEnabled(works_->currentItem() && works_->currentItem()->isSelected());
    ClearOccurrence();
  });
  connect(works_, &QListWidget::itemSelectionChanged, this, [this] {
    show_text_->setEnabled(works_->currentItem() && works_->currentItem()->isSelected());
  });
  connect(works_, &QListWidget::itemDoubleClicked, this, &TlgWordIndexOld::ShowText);
  connect(show_text_, &QPushButton::clicked, this, &TlgWordIndexOld::ShowText);
  connect(next_, &QPushButton::clicked, this, [this] { StepOccurrence(true); });
  connect(prev_, &QPushButton::clicked, this, [this] { StepOccurrence(false); });
  connect(full_, &QPushButton::clicked, this, &TlgWordIndexOld::FullWindow);
  connect(close_, &QPushButton::clicked, this, &TlgWordIndexOld::HideIndex);
  connect(scroll_, &QScrollBar::actionTriggered, this, &TlgWordIndexOld::ScrollAction);
  connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
    // The two letters of the bucket under the thumb (the inverse of bucket - 28).
    const int p = scroll_->value();
    // Position 27 gives row 1 and remainder 0, hence "B" alone; position 30 gives row 1 and
    // remainder 3, hence "BB". Remainder 1 stands for the apostrophe, the first of the letters.
    std::string letters(1, kThumbLetters[p / kThumbRow + 1]);
    if (p % kThumbRow != 0) letters += kThumbLetters[p % kThumbRow - 1];
    if (reader_) LookupLetters(letters);
  });

  // Keys reach the window before the control that has the focus.
  for (QWidget* child : findChildren<QWidget*>())
    if (child->focusPolicy() != Qt::NoFocus) child->installEventFilter(this);

  // Also sets the starting state of the buttons: Show Text, Prev., Next and Full Window disabled.
  // It touches most of the controls, so it must come after they are built.
  ClearWorks();
  if (config::UserProfile* profile = host_.profile()) {
    // The author list reads the TLG author table whatever corpus is chosen.
    const std::string chosen = profile->ChosenCorpus();
    // The choice is swapped just while the author list is constructed. It is put back before
    // SaveSettings, so that the user's own corpus is what gets saved.
    profile->SetChosenCorpus(std::string(kTlg));
    author_list_ = std::make_unique<corpus::AuthorList>(*profile);
    profile->SetChosenCorpus(chosen);
    profile->SaveSettings();
  }
}

// Defined here, where the classes of the owned reader, text and author list are complete.
TlgWordIndexOld::~TlgWordIndexOld() = default;

// Tells the setting as it is now, Greek when there is no profile; greek_ keeps the answer the open
// index was set up with. ShowIndex compares the two to notice a change of display.
bool TlgWordIndexOld::Greek() const {
  const config::UserProfile* profile = host_.profile();
  return !profile || profile->ConversionType() != ui::LoadString(ui::kIdBetaCode);
}

// Starts from the window's own font and replaces it by the display font of the current script if
// the font table has that family. Reads greek_, which must be set first.
void TlgWordIndexOld::ApplyTextSize() {
  const config::UserProfile* profile = host_.profile();
  const int percent = profile ? profile->TextSize() : 100;
  QFont sized = ui::gui::ScaledFont(font(), percent);
  if (betacode::FontTable* fonts = host_.font_table()) {
    const int number = greek_ ? fonts->greek_display_font() : fonts->latin_display_font();
    if (const betacode::FontFamily* family = fonts->Family(number))
      sized = ui::gui::ScaledFont(betacode::gui::DisplayFont(family->font, false), percent);
  }
  words_->setFont(sized);
  context_->setFont(sized);
  // Room for the 13 rows.
  const int height = QFontMetrics(words_->font()).height();
  // With a font height of 16 this is 13 * 20 = 260 pixels plus the frame above and below.
  words_->setMinimumHeight(kWordRows * (height + height / 4) + 2 * words_->frameWidth());
}

// Brings the window up and opens the index if it is not open yet or the script setting has
// changed. Every way out after the wait cursor is set takes it off again, before any message box.
void TlgWordIndexOld::ShowIndex() {
  config::UserProfile* profile = host_.profile();
  if (!profile) return;
  if (isHidden() || isMinimized()) showNormal();
  raise();
  activateWindow();
  // active_ is set after a successful opening alone, so a failed attempt is repeated the next time
  // the window is called up, for instance once the files are in place.
  if (active_ && greek_ == Greek()) return;

  host_.SetWaitCursor(true);
  // Stops both timers and drops the old reader before anything is replaced, so that no pending
  // lookup meets a half-changed state. The letters in typed_ survive it.
  ResetIndex();
  greek_ = Greek();
  typed_field_->SetScript(greek_ ? betacode::gui::GreekEdit::Script::kGreek
                                 : betacode::gui::GreekEdit::Script::kBetaCode);
  ApplyTextSize();
  int status = TlgIndexReader::kFilesMissing;
  try {
    reader_ = std::make_unique<TlgIndexReader>(*profile);
    status = reader_->Open();
  } catch (const std::bad_alloc&) {
    CloseIndex();
    host_.SetWaitCursor(false);
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdMemoryError);
    return;
  }
  if (status == TlgIndexReader::kFilesMissing) {
    // No index: the window stays, saying how to build one.
    host_.SetStatusText(reader_->missing_file() + ": not found");
    // Destroys the reader, so the missing file's name had to be taken from it before.
    ResetIndex();
    ShowNoIndex(true);
    host_.SetWaitCursor(false);
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdFileError,
                      ui::kIdCheckCdMounted, ui::kIdCheckUserFileInformation);
    close_->setFocus();
    return;
  }
  if (status != TlgIndexReader::kOpened) {
    host_.SetStatusText(reader_->damaged_file() + " is damaged: " + reader_->damage().first);
    // Here too the reader goes, after its damage has been reported in the status line. Unlike
    // missing files, damage closes the window.
    CloseIndex();
    host_.SetWaitCursor(false);
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdFileError,
                      ui::kIdWordIndexDamaged);
    return;
  }
  ShowNoIndex(false);
  active_ = true;
  author_rows_->clear();
  authors_.clear();
  if (author_list_) {
    const std::vector<corpus::AuthorList::Item> items =
        author_list_->FillNumbered(kAuthorListMaximum);
    for (const corpus::AuthorList::Item& item : items) {
      author_rows_->addItem(ui::gui::FromUtf8(item.text));
      std::int64_t number = 0;
      const char* digits = item.text.data();
      // A row opens with the author's four-digit number: "0012 ..." is entered under 12. If a
      // character other than a digit comes within those four, the row stays out of the map and
      // AuthorRow falls back to the number.
      const char* end = digits + std::min<std::size_t>(item.text.size(), 4);
      if (std::from_chars(digits, end, number).ptr == end) authors_.emplace(number, item.text);
    }
    // The list ends one past its maximum: the works of the authors after it are shown by
    // number alone, which the status line says.
    if (items.size() > static_cast<std::size_t>(kAuthorListMaximum))
      host_.SetStatusText("The works list names the first " + std::to_string(items.size()) +
                          " authors of the author table; works of later authors show their "
                          "numbers only");
  }
  words_->clear();
  host_.SetWaitCursor(false);
  // The first lookup runs from the event loop, after the window has had its chance to appear. It
  // starts at the letters still in typed_, or at "A".
  lookup_timer_.start(0);
}

// Swaps the lists for the notice and hides the occurrence controls with them. Hidden buttons also
// lose their Alt keys, since MnemonicButton passes over them.
void TlgWordIndexOld::ShowNoIndex(bool shown) {
  pages_->setCurrentWidget(shown ? static_cast<QWidget*>(no_index_) : pages_->widget(0));
  for (QWidget* w : std::initializer_list<QWidget*>{citation_, context_, prev_, full_, next_})
    w->setVisible(!shown);
}

// Returns to the state before an opening and may be called when nothing is open. The author rows
// and typed letters are left as they are.
void TlgWordIndexOld::ResetIndex() {
  lookup_timer_.stop();
  works_timer_.stop();
  reader_.reset();
  text_.reset();
  active_ = false;
  words_->clear();
  ClearWorks();
}

void TlgWordIndexOld::CloseIndex() {
  ResetIndex();
  HideIndex();
}

// Leaves the reader, lists and open text alone, so the next ShowIndex with the same script finds
// the window as it was.
void TlgWordIndexOld::HideIndex() {
  hide();
  host_.FocusMainWindow();
}

// ---- The word list. ----

void TlgWordIndexOld::TypedChanged() {
  // Called after each change of typed_. The field follows at once, while the list waits for the
  // delay.
  typed_field_->SetBetaText(typed_);
  lookup_timer_.start(kLookupDelayMs);
}

void TlgWordIndexOld::ForgetTyped() {
  // Paging leaves the letters typed: a lookup still to come would undo it.
  lookup_timer_.stop();
  typed_.clear();
  typed_field_->SetBetaText(typed_);
}

// Runs when the lookup timer fires. The reader may be gone by then, hence the test.
void TlgWordIndexOld::Lookup() {
  if (!reader_) return;
  const std::string letters = typed_.empty() ? std::string(kFirstLetter) : typed_;
  LookupLetters(letters);
  if (!reader_->has_current()) {
    // Not one entry could be read: the word list is damaged.
    CloseIndex();
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdFileError,
                      ui::kIdWordIndexDamaged);
    return;
  }
  // Typing works from the other controls too, so the focus is brought to the list that has just
  // moved.
  words_->setFocus();
}

// Callers make sure that reader_ is set. Refills the whole word list around the entry found and
// selects that entry.
void TlgWordIndexOld::LookupLetters(const std::string& letters) {
  reader_->Find(letters);
  // QScrollBar clamps the value to its range, and setValue sends no actionTriggered, so this does
  // not lead back into ScrollAction.
  scroll_->setValue(TlgIndexReader::BucketOfKey(letters) - kFirstScrollBucket);
  std::vector<TlgIndexReader::Word> rows = reader_->Fill(kWordRows);
  // Near the index's end the rows before the entry found fill the list.
  int select = 0;
  // If the reader gives 5 rows for 13 places, 8 earlier entries go in front and select ends at 8,
  // still the entry found. At the index's start Previous gives nothing and the list stays short.
  while (!rows.empty() && static_cast<int>(rows.size()) < kWordRows) {
    const std::optional<TlgIndexReader::Word> before = reader_->Previous(rows.front());
    if (!before) break;
    rows.insert(rows.begin(), *before);
    ++select;
  }
  words_->clear();
  for (const TlgIndexReader::Word& w : rows) words_->addItem(WordItem(w));
  if (words_->count() > 0) words_->setCurrentRow(select);
  // Needed besides the signal from the change of row, which cannot be counted on when the list
  // ends up empty.
  ClearWorks();
}

// Makes an item that carries all WordOfRow needs to rebuild the word, so no parallel list of words
// has to be kept in step with the rows.
QListWidgetItem* TlgWordIndexOld::WordItem(const TlgIndexReader::Word& word) const {
  // frequency, a tab, then the form in Greek: "482\t$1A)NHR".
  const std::string row =
      std::to_string(word.frequency) + "\t" + std::string(kGreekSwitch) + word.form;
  // Unless Greek is shown with a font table, both texts stay raw Beta Code, the switch included.
  std::string display = row;
  std::string plain = row;
  if (betacode::FontTable* fonts = host_.font_table(); fonts && greek_) {
    fonts->ConvertLatin(&display, row, false);
    plain = fonts->PlainLatin(row);
  }
  auto* item = new QListWidgetItem(ui::gui::FromUtf8(plain));
  item->setData(kRowDataRole, QVariant::fromValue<qint64>(word.row_data()));
  item->setData(kFormRole, QByteArray::fromStdString(word.form));
  item->setData(kCountRole, QVariant::fromValue<qint64>(word.frequency));
  item->setData(kDisplayRole, QByteArray::fromStdString(display));
  return item;
}

// The inverse of WordItem. A row out of range, such as the -1 of a list without a current row,
// gives nullopt, and the callers rely on that.
std::optional<TlgIndexReader::Word> TlgWordIndexOld::WordOfRow(int row) const {
  const QListWidgetItem* item = words_->item(row);
  if (!item) return std::nullopt;
  const qint64 row_data = item->data(kRowDataRole).toLongLong();
  TlgIndexReader::Word w;
  w.form = item->data(kFormRole).toByteArray().toStdString();
  w.frequency = item->data(kCountRole).toLongLong();
  // The row data packs the block above 16 bits of offset: 196620 is block 3, offset 12.
  w.block = row_data / 65536;
  w.offset = static_cast<int>(row_data % 65536);
  return w;
}

// Slides the list one entry towards the start; at the index's beginning nothing changes. The
// current entry moves down a row, which makes room for the Up key that follows.
void TlgWordIndexOld::InsertPrevious() {
  const std::optional<TlgIndexReader::Word> top = WordOfRow(0);
  if (!reader_ || !top) return;
  const std::optional<TlgIndexReader::Word> before = reader_->Previous(*top);
  if (!before) return;
  words_->insertItem(0, WordItem(*before));
  // takeItem hands the item over to the caller, so it must be deleted here.
  if (words_->count() > kWordRows) delete words_->takeItem(words_->count() - 1);
}

// The counterpart at the lower end: in a full list the top row goes, the current entry moves up by
// one, and the list's own Down can then step onto the new row.
void TlgWordIndexOld::AppendNext() {
  const std::optional<TlgIndexReader::Word> last = WordOfRow(words_->count() - 1);
  if (!reader_ || !last) return;
  const std::optional<TlgIndexReader::Word> after = reader_->Next(*last);
  if (!after) return;
  words_->addItem(WordItem(*after));
  if (words_->count() > kWordRows) delete words_->takeItem(0);
}

void TlgWordIndexOld::ScrollAction(int action) {
  // Dragging is left alone, since the lookup comes when the slider is released.
  if (action == QAbstractSlider::SliderMove || action == QAbstractSlider::SliderNoAction) return;
  // The arrows and the page areas move the list, not the thumb: a lookup places it.
  scroll_->setSliderPosition(scroll_->value());
  // The key is sent straight to the word list, focus or not, and passes eventFilter on the way.
  // Key() thus fetches the entries for the scroll bar just as for the keyboard.
  const auto send = [this](int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(words_, &press);
  };
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderSingleStepAdd: {
      const bool up = action == QAbstractSlider::SliderSingleStepSub;
      const QListWidgetItem* before = words_->currentItem();
      // Remembered as a value, because the item itself may be deleted when the list slides.
      const qint64 selected = before ? before->data(kRowDataRole).toLongLong() : -1;
      if (words_->count() == 0) return;
      // Key() fetches a new entry only from the edge row, so the current row goes there before the
      // key is sent.
      words_->setCurrentRow(up ? 0 : words_->count() - 1);
      send(up ? Qt::Key_Up : Qt::Key_Down);
      // Looks for the old selection by its place in the index, as its row number has shifted. If
      // it has slid out of the list, the row the key reached stays selected.
      for (int row = 0; row < words_->count(); ++row) {
        if (words_->item(row)->data(kRowDataRole).toLongLong() == selected) {
          words_->setCurrentRow(row);
          break;
        }
      }
      break;
    }
    case QAbstractSlider::SliderPageStepSub:
      send(Qt::Key_PageUp);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      send(Qt::Key_PageDown);
      break;
    case QAbstractSlider::SliderToMinimum:
      send(Qt::Key_Home);
      break;
    case QAbstractSlider::SliderToMaximum:
      send(Qt::Key_End);
      break;
    default:
      break;
  }
}

// ---- Keys. ----

QPushButton* TlgWordIndexOld::MnemonicButton(const QKeyEvent* event) const {
  // Alt must be the one modifier held. Alt+N then finds "&Next>", but only while that button is
  // visible and enabled.
  if (event->modifiers() != Qt::AltModifier) return nullptr;
  const QKeySequence pressed(event->modifiers() | Qt::Key(event->key()));
  for (QPushButton* b : {show_works_, show_text_, prev_, full_, next_, close_})
    if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed) return b;
  return nullptr;
}

bool TlgWordIndexOld::event(QEvent* event) {
  // Accepting the ShortcutOverride makes Qt deliver the key as a plain key press instead of a
  // shortcut. The action waits for that press, or it would happen twice.
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // F12 is also the Greek Word Index's key in every window; here it hides this one. The
    // buttons' Alt keys would be the main window's menus' too, which only take the focus
    // to the button then.
    const bool f12 = key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier;
    QPushButton* button = f12 ? nullptr : MnemonicButton(key);
    if (f12 || button) {
      event->accept();
      if (event->type() == QEvent::KeyPress && f12) HideIndex();
      if (event->type() == QEvent::KeyPress && button) button->click();
      return true;
    }
  }
  return QDialog::event(event);
}

bool TlgWordIndexOld::eventFilter(QObject* watched, QEvent* event) {
  // Only the controls that take the focus are watched, so a key is seen once, from the
  // control it was sent to.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      Key(static_cast<QKeyEvent*>(event), static_cast<QWidget*>(watched)))
    return true;
  return QDialog::eventFilter(watched, event);
}

// Returns true when the key is used up; false passes it on to the control, which then makes its
// ordinary move. Several cases load rows first and return false for that reason.
bool TlgWordIndexOld::Key(QKeyEvent* event, QWidget* receiver) {
  const int key = event->key();
  if (key == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
    HideIndex();
    return true;
  }
  if (QPushButton* button = MnemonicButton(event)) {
    button->click();
    return true;
  }
  // Shift and the keypad flag are masked out, so shifted letters and keypad arrows act like the
  // plain ones. F12 and the buttons above work without an index; the rest needs the reader.
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (modifiers != Qt::NoModifier || !reader_) return false;
  const bool in_words = receiver == words_;
  const bool in_works = receiver == works_;
  const int last = words_->count() - 1;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Swallowed, so neither the list nor the dialog acts on Enter.
      return true;
    case Qt::Key_Home:
      if (in_works) {
        works_->setCurrentRow(0);
        return true;
      }
      if (!in_words) return false;
      typed_.clear();
      TypedChanged();
      return true;
    case Qt::Key_End:
      if (in_works) {
        // Tops the list up to kWorksAtEnd works and then counts it as complete, so Down and Page
        // Down load no more after it. The list's own End follows.
        if (!works_complete_) {
          LoadWorks(std::max(0, kWorksAtEnd - works_->count()));
          works_->setCurrentRow(works_->count() - 1);
          works_complete_ = true;
        }
        return false;
      }
      if (!in_words) return false;
      typed_ = kEndOfAlphabet;
      TypedChanged();
      return true;
    case Qt::Key_Down:
      // Loading before the list sees the key lets the same Down step onto the first work added.
      if (in_works && !works_complete_ && works_->currentRow() == works_->count() - 1)
        LoadWorks(kWorksOnDown);
      if (in_words && words_->currentRow() == last) AppendNext();
      return false;
    case Qt::Key_Up:
      if (in_words && words_->currentRow() == 0) InsertPrevious();
      return false;
    case Qt::Key_PageDown:
      if (in_works && !works_complete_ && works_->currentRow() == works_->count() - 1) {
        LoadWorks(kWorksOnPageDown);
        works_->setCurrentRow(works_->count() - 1);
      }
      if (in_words) {
        // Typed letters no longer describe the place once the list is paged, so the next letter
        // starts a new word.
        ForgetTyped();
        // Within the list a page just moves the selection; entries are fetched when it already
        // stands on the last row.
        if (words_->currentRow() == last)
          for (int i = 0; i < kPageEntries; ++i) AppendNext();
      }
      return false;
    case Qt::Key_PageUp:
      if (in_words) {
        ForgetTyped();
        if (words_->currentRow() == 0) {
          for (int i = 0; i < kPageEntries; ++i) InsertPrevious();
          ClearWorks();
        }
      }
      return false;
    case Qt::Key_Backspace:
      // With nothing left to remove, the lookup still runs and goes to the start of the alphabet.
      if (!typed_.empty()) typed_.pop_back();
      TypedChanged();
      return true;
    case Qt::Key_Right:
      if (in_works) return false;
      works_->setFocus();
      if (works_->count() > 0) works_->setCurrentRow(0);
      return true;
    case Qt::Key_Left:
      if (in_words) return false;
      words_->setFocus();
      // Dropping the current work also empties the occurrence shown and disables Show Text, by way
      // of the list's signals.
      works_->setCurrentRow(-1);
      works_->clearSelection();
      return true;
    default:
      if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Letters are kept as Beta Code capitals; the field turns them into Greek where that
        // script is set.
        typed_ += static_cast<char>('A' + (key - Qt::Key_A));
        TypedChanged();
        return true;
      }
      return false;
  }
}

// ---- The works list. ----

void TlgWordIndexOld::ClearOccurrence() {
  // Clears the display and disables its buttons but does not close text_, which ShowText replaces.
  citation_->clear();
  context_->clear();
  prev_->setEnabled(false);
  full_->setEnabled(false);
  next_->setEnabled(false);
}

void TlgWordIndexOld::ClearWorks() {
  // Works asked for but not yet read belonged to the previous word, so the request is dropped with
  // them.
  works_timer_.stop();
  works_->clear();
  works_complete_ = false;
  show_text_->setEnabled(false);
  ClearOccurrence();
}

// ClearWorks stops the works timer, so the start has to come after it.
void TlgWordIndexOld::ShowWorks() {
  ClearWorks();
  works_->setFocus();
  works_timer_.start();
}

std::string TlgWordIndexOld::AuthorRow(std::int64_t author) const {
  if (const auto at = authors_.find(author); at != authors_.end()) return at->second;
  char row[32];
  std::snprintf(row, sizeof row, "Author %04lld", static_cast<long long>(author));
  return row;
}

// Appends up to limit works of the current word, skipping as many as the list already shows;
// repeated calls thus go on where the last one ended.
void TlgWordIndexOld::LoadWorks(int limit) {
  if (limit <= 0) return;
  const std::optional<TlgIndexReader::Word> word = WordOfRow(words_->currentRow());
  if (!reader_ || !word) {
    works_complete_ = true;
    return;
  }
  host_.SetWaitCursor(true);
  const std::vector<TlgIndexReader::Work> works = reader_->Works(
      *word, static_cast<std::size_t>(works_->count()), static_cast<std::size_t>(limit));
  for (const TlgIndexReader::Work& w : works) {
    const std::string row =
        std::to_string(w.count) + "\t" + AuthorRow(w.author) + " w. " + std::to_string(w.work);
    // Given the list as parent, the item adds itself to it and belongs to it.
    auto* item = new QListWidgetItem(ui::gui::FromUtf8(row), works_);
    item->setData(kRowDataRole, QVariant::fromValue<qint64>(w.row_data()));
    item->setData(kCountRole, QVariant::fromValue<qint64>(w.count));
  }
  // Fewer works than asked for means the end. If the last portion came out exactly full, the next
  // call finds none and marks the end then.
  if (static_cast<int>(works.size()) < limit) works_complete_ = true;
  if (reader_->works_cut())
    host_.SetStatusText("This window lists the works of a form only as far as it reads " +
                        std::string(TlgIndexReader::kAuthorWorkFile) +
                        "; its later works are left out");
  // Set after the notice on works left out, so damage is what the status line shows when both
  // apply.
  if (reader_->damage().any())
    host_.SetStatusText(reader_->damaged_file() + " is damaged: " + reader_->damage().first);
  host_.SetWaitCursor(false);
}

// ---- Occurrences. ----

void TlgWordIndexOld::ShowText() {
  const QListWidgetItem* row = works_->currentItem();
  config::UserProfile* profile = host_.profile();
  if (!row || !row->isSelected()) {
    host_.ShowMessage(ui::kBoxOk | ui::kIconError, ui::kIdCaption, ui::kIdNoWorkHasBeenSelected);
    return;
  }
  if (!profile) return;
  host_.SetWaitCursor(true);
  const qint64 row_data = row->data(kRowDataRole).toLongLong();
  // The work number takes the lower 10 bits: 12289 is 12 * 1024 + 1, author 12, work 1.
  selected_author_ = row_data / 1024;
  selected_work_ = row_data % 1024;
  occurrence_count_ = row->data(kCountRole).toLongLong();
  // The previous text is released before the next is opened, and the buttons that step through it
  // are disabled along with it.
  text_.reset();
  ClearOccurrence();
  try {
    text_ = std::make_unique<text::Cccattext>(
        *profile, kTlg, kTlg, static_cast<int>(selected_author_), static_cast<int>(selected_work_));
  } catch (const std::bad_alloc&) {
    host_.SetWaitCursor(false);
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdMemoryError);
    return;
  }
  if (!text_->Found()) {
    text_.reset();
    host_.SetWaitCursor(false);
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdWorksFileNotFound,
                      ui::kIdCheckCdMounted, ui::kIdCheckUserFileInformation);
    return;
  }
  const std::optional<TlgIndexReader::Word> word = WordOfRow(words_->currentRow());
  // An empty pattern marks a word that could not be rebuilt or searched for, and is reported below
  // before any search starts.
  pattern_ = word && !word->form.empty() ? FormSearchPattern(word->form, FormEnd::kWordEnd)
                                         : std::string();
  host_.SetWaitCursor(false);
  if (pattern_.empty()) {
    text_.reset();
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdListboxConsistency);
    return;
  }
  // false asks for the first occurrence; StepOccurrence passes true to go on from the current one.
  const text::FindRun::Result result = text::gui::FindRunDialog::Run(
      *text_, pattern_, false, kSuffixMode, this,
      [this](std::string_view status) { host_.SetStatusText(status); });
  // The text stays open, but ClearOccurrence has run above, so Prev., Next and Full Window remain
  // disabled.
  if (result == text::FindRun::kCancelled) return;
  if (result != text::FindRun::kFound) return FailedToLocate(true);
  // Counted from 1 and compared with the index's own count, which decides whether Next is offered.
  occurrence_ = 1;
  ShowOccurrence();
  prev_->setEnabled(false);
  next_->setEnabled(occurrence_count_ > 1);
}

// Needs an open text with a current hit. Without a font table the context is shown in the text's
// own Beta Code.
void TlgWordIndexOld::ShowOccurrence() {
  betacode::FontTable* fonts = host_.font_table();
  const auto convert = [fonts](std::string_view beta, bool greek) {
    if (!fonts) return std::string(beta);
    return greek ? fonts->PlainGreek(beta) : fonts->PlainLatin(beta);
  };
  context_->setPlainText(ui::gui::FromUtf8(text_->ShowHitContext(greek_, kGreekLanguage, convert)));
  citation_->setText(ui::gui::FromUtf8(text_->CitationText(text_->CurrentHit())));
  full_->setEnabled(true);
}

void TlgWordIndexOld::StepOccurrence(bool forward) {
  if (!text_) return;
  works_->setFocus();
  if (forward) {
    const text::FindRun::Result result = text::gui::FindRunDialog::Run(
        *text_, pattern_, true, kSuffixMode, this,
        [this](std::string_view status) { host_.SetStatusText(status); });
    // A cancelled search leaves the number, the context and the buttons as they were.
    if (result == text::FindRun::kCancelled) return;
    // The occurrence on screen is still good, so the text stays open; a failed step back, by
    // contrast, closes it.
    if (result != text::FindRun::kFound) return FailedToLocate(false);
    ++occurrence_;
  } else {
    if (!text_->StepBackHit()) return FailedToLocate(true);
    --occurrence_;
  }
  ShowOccurrence();
  // With three occurrences, the third has Prev. enabled and Next disabled, the second has both.
  prev_->setEnabled(occurrence_ > 1);
  next_->setEnabled(occurrence_ < occurrence_count_);
}

void TlgWordIndexOld::FailedToLocate(bool close_text) {
  if (close_text) {
    text_.reset();
    ClearOccurrence();
  }
  host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, ui::kIdWordNotLocated);
}

void TlgWordIndexOld::FullWindow() {
  if (!text_) return;
  // Position and reference are taken first, then the main window gets the focus and this one is
  // minimized. text_ is kept, so stepping can go on when ShowIndex restores the window.
  const std::int64_t offset = text_->CurrentHit();
  const std::string reference = OccurrenceReference(selected_author_, text_->WorkNumber(), offset);
  works_->setFocus();
  host_.FocusMainWindow();
  showMinimized();
  auto pending = std::make_unique<text::PendingPosition>();
  pending->position = offset;
  // Deposited before the text is opened, so that the position is already waiting at that moment.
  host_.DepositPendingPosition(std::move(pending));
  host_.OpenTextByName(reference);
}

}  // namespace kelidon::wordindex::gui
