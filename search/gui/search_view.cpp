/*
 * Shows the progress and hits of a search document, and runs its pending search. Activate() arms a
 * timer that leads to RunDocument(), which reports back through Update() and polls
 * StopRequested(), where events are processed. Update() fills two lists: a works line carries an
 * author's address, and a found line packs a work with a row of the works list, so ShowText() can
 * get from a hit line to its author. ShowHit() then shows one hit at a time, and FullWindow()
 * passes the one on view to a text window. running_ holds off these actions while a run goes on.
 */
#include "search/gui/search_view.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <new>

#include "betacode/gui/display_text_field.h"
#include "betacode/gui/greek_edit.h"
#include "config/user_profile.h"
#include "search/document_run.h"
#include "search/gui/mode_buttons.h"
#include "search/search_host.h"
#include "text/author_text.h"
#include "text/cauthor.h"
#include "text/id_table.h"
#include "text/pending_position.h"
#include "text/text_errors.h"
#include "ui/gui/qt_text.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::search::gui {
namespace {

using Script = betacode::gui::GreekEdit::Script;
using ui::gui::FromUtf8;

// Marks a found line that counts an author's hits in all works together; calls to the author pass
// -1 in its place.
constexpr std::uint16_t kAllWorks = 0xFFFF;
constexpr int kItemData = Qt::UserRole;

enum Control : int {
  kShowText = 148,
  kPrev = 151,
  kFullWindow = 153,
  kNext = 156,
  kBack = 292,
  kClose = 2,
};

// The values of the run's updates; the page ignores any other.
bool IsRunUpdate(int value) {
  return value >= 0x10000 && value <= 0x100FF;
}

// Packs the work into the upper 16 bits and the works-list row into the lower 16: work 3 and row 2
// give 0x00030002. The mask keeps the row out of the work's half.
quint32 FoundKey(std::uint16_t work, int works_position) {
  return (static_cast<quint32>(work) << 16) | (static_cast<quint32>(works_position) & 0xFFFFu);
}

// The item stores only the author's address and does not own it, so works lines must go before
// their authors are deleted. A null item, as for a row that does not exist, gives null.
text::Cauthor* AuthorOf(const QListWidgetItem* item) {
  return item ? reinterpret_cast<text::Cauthor*>(item->data(kItemData).value<quintptr>()) : nullptr;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const QString& name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

Csearch_view::Csearch_view(SearchHost& host, Csearch_doc& document, QWidget* parent)
    : QWidget(parent), host_(host), document_(document) {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Search For:", this));
  string_ = new betacode::gui::GreekEdit(host.font_table(), this);
  string_->setObjectName("edit111");
  string_->SetHoldsPattern(true);
  string_->setReadOnly(true);
  string_->setMinimumWidth(220);
  top->addWidget(string_, 1);
  auto* group = new QGroupBox("Search Mode:", this);
  auto* modes = new QHBoxLayout(group);
  for (int i = 0; i < 4; ++i) {
    radios_[i] = new QRadioButton(kModeButtons[i].label, group);
    radios_[i]->setObjectName(QString("radio%1").arg(kModeButtons[i].control));
    radios_[i]->setEnabled(false);
    modes->addWidget(radios_[i]);
  }
  top->addWidget(group);
  layout->addLayout(top);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Works Searched:", this), 0, 0);
  lists->addWidget(new QLabel("Found:", this), 0, 1);
  works_ = new QListWidget(this);
  works_->setObjectName("list250");
  works_->setMinimumSize(300, 200);
  found_ = new QListWidget(this);
  found_->setObjectName("list145");
  found_->setMinimumSize(300, 200);
  lists->addWidget(works_, 1, 0);
  lists->addWidget(found_, 1, 1);
  layout->addLayout(lists);

  auto* buttons = new QHBoxLayout;
  show_text_ = MakeButton(this, "Show &Text", "button148");
  prev_ = MakeButton(this, "<&Prev.", "button151");
  next_ = MakeButton(this, "&Next>", "button156");
  full_window_ = MakeButton(this, "&Full Window", "button153");
  stop_ = MakeButton(this, "&Stop", "buttonStop");
  back_ = MakeButton(this, "<< &Back", "button292");
  close_ = MakeButton(this, "&Close", "button2");
  for (QPushButton* b : {show_text_, prev_, next_, full_window_}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {stop_, back_, close_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  show_text_->setEnabled(false);
  stop_->setEnabled(false);

  status_ = new QLabel(this);
  status_->setObjectName("text165");
  status_->setMinimumHeight(36);
  layout->addWidget(status_);
  context_ = new betacode::gui::DisplayTextField(host.font_table(), this);
  context_->setObjectName("edit167");
  context_->setMinimumHeight(betacode::gui::DisplayTextField::kTop * 2 +
                             betacode::gui::DisplayTextField::kLineStep * kContextLines);
  layout->addWidget(context_);

  connect(show_text_, &QPushButton::clicked, this, [this] {
    ShowText();
    found_->setFocus(Qt::OtherFocusReason);
  });
  connect(found_, &QListWidget::itemDoubleClicked, this, [this] { ShowText(); });
  // During a run the status label carries the run line, which ClearContext() would wipe each time
  // the growing list changed its selection.
  connect(found_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!running_) ClearContext();
  });
  // The bound is tested here as well as in UpdateNavigation(), so current_ stays below hits_
  // whatever state the button is in.
  connect(next_, &QPushButton::clicked, this, [this] {
    if (current_ < hits_ - 1) ShowHit(++current_);
  });
  connect(prev_, &QPushButton::clicked, this, [this] {
    if (current_ > 0) ShowHit(--current_);
  });
  connect(full_window_, &QPushButton::clicked, this, &Csearch_view::FullWindow);
  connect(stop_, &QPushButton::clicked, this, &Csearch_view::RequestStop);
  connect(back_, &QPushButton::clicked, this, [this] {
    if (!running_) emit previousPage();
  });
  // closing_ is set before the signal so that a start still waiting on its timer finds it and does
  // nothing.
  connect(close_, &QPushButton::clicked, this, [this] {
    closing_ = true;
    emit closeRequested();
  });
  // Esc anywhere on the page stops the run.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (running_) RequestStop();
  });
  setFocusProxy(found_);
  document_.AddListener(this);
  UpdateNavigation();
}

// Pairs with AddListener() in the constructor; without it the document would go on reporting to a
// destroyed page.
Csearch_view::~Csearch_view() {
  document_.RemoveListener(this);
}

// The Stop button has no id here, so it cannot be reached this way; an unknown id gives null.
QPushButton* Csearch_view::button(int id) const {
  switch (id) {
    case kShowText:
      return show_text_;
    case kPrev:
      return prev_;
    case kNext:
      return next_;
    case kFullWindow:
      return full_window_;
    case kBack:
      return back_;
    case kClose:
      return close_;
    default:
      return nullptr;
  }
}

void Csearch_view::Activate() {
  // start_armed_ lets repeated activations queue a single start. The zero delay lets this call
  // finish setting up the page before the run begins, and passing the page as context drops the
  // timer if the page is destroyed.
  if (!closing_ && !start_armed_) {
    start_armed_ = true;
    QTimer::singleShot(0, this, &Csearch_view::StartPendingSearch);
  }
  const int mode = document_.Mode();
  if (mode >= 0 && mode < 4) radios_[mode]->setChecked(true);
  RepaintDocument();
  found_->setFocus(Qt::OtherFocusReason);
  show_text_->setEnabled(false);
  UpdateNavigation();
}

void Csearch_view::RepaintDocument() {
  const config::UserProfile* profile = host_.profile();
  const bool raw = profile && profile->IsRawDisplay();
  // Greek letters are used only for a Greek search (Latin flag 0) without raw display; every other
  // case shows Beta Code.
  string_->SetScript(document_.LatinFlag() == 0 && !raw ? Script::kGreek : Script::kBetaCode);
  string_->SetBetaText(document_.SearchString());
  string_->selectAll();
  // The hit is fetched again rather than just redrawn, because ShowResult() takes the raw display
  // setting and its text depends on it.
  if (shown_) ShowHit(current_);
  context_->update();
}

namespace {
// Runs going on in any search window. A run keeps the event loop turning while it waits
// for its authors, so a second one started meanwhile would run inside the first's wait
// and hold it up: it waits its turn instead.
int runs_going_on = 0;
constexpr int kTurnWaitMs = 100;
}  // namespace

void Csearch_view::StartPendingSearch() {
  start_armed_ = false;
  if (closing_ || running_ || !document_.SearchPending() || !host_.profile()) return;
  if (runs_going_on > 0) {
    // Arming again while waiting keeps Activate() from queueing a second timer beside this one.
    start_armed_ = true;
    QTimer::singleShot(kTurnWaitMs, this, &Csearch_view::StartPendingSearch);
    return;
  }
  // Must come before the run, which may delete the authors of an earlier one; opened_ would be
  // left pointing at one of them.
  ForgetOpenedAuthor();
  ClearContext();
  // Set before RunDocument() because events are handled inside it: clicks arriving meanwhile must
  // find the page marked as running.
  running_ = true;
  stop_requested_ = false;
  stop_->setEnabled(true);
  back_->setEnabled(false);
  host_.SetWaitCursor(true);
  ++runs_going_on;
  const DocumentRunOutcome outcome = RunDocument(document_, *host_.profile(), this);
  --runs_going_on;
  host_.SetWaitCursor(false);
  running_ = false;
  stop_->setEnabled(false);
  back_->setEnabled(true);
  // The running state is undone before the message and the signal, so whatever reacts to either
  // finds the page ready again.
  if (outcome.message_id != 0)
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, outcome.message_id);
  emit runEnded();
}

bool Csearch_view::StopRequested() {
  // The window repaints, shows the bytes searched and hears Esc and "&Stop" meanwhile.
  QApplication::processEvents(QEventLoop::AllEvents);
  // Read after the events are processed, so an Esc handled just now counts at once. Clearing the
  // flag makes each request reported once.
  const bool stop = stop_requested_;
  stop_requested_ = false;
  return stop;
}

void Csearch_view::ShowBytes(std::int64_t bytes) {
  host_.SetStatusText(std::to_string(bytes) + " " +
                      std::string(ui::LoadString(ui::kIdBytesSearched)));
}

void Csearch_view::EndText(int string_id, bool with_time) {
  std::string text = std::string(ui::LoadString(string_id)) + "  ";
  if (with_time)
    text +=
        std::string(ui::LoadString(ui::kIdSearchTime)) + "  " + document_.elapsed_text() + ".  ";
  // Put in front, so that what the status line already holds, normally the count of bytes
  // searched, follows it.
  host_.PrependStatusText(text);
  host_.Beep();
}

void Csearch_view::ShowRunLine(const text::Cauthor* author) {
  // The author in hand and the run's hits so far, where a shown hit's citation goes
  // once the run has ended.
  std::string line;
  if (author)
    line = std::string(ui::LoadString(ui::kIdSearchingAuthor)) + "  " + author->FileStem() + ": " +
           author->AuthorName() + "    ";
  // Once the run has ended, every hit it found, and what of them the document keeps.
  const std::int64_t kept = finished_hits_ + hits_told_;
  // With an author in hand, -1 makes the maximum below pick the hits told so far. After the run
  // the document's own count can be larger: 500 kept and 730 found shows 730 and adds the note
  // that only the first hits are kept.
  const std::int64_t found = author ? -1 : document_.HitsFound();
  line += std::string(ui::LoadString(ui::kIdOccurrencesFound)) + " " +
          std::to_string(std::max(kept, found));
  if (found > kept) line += "  " + std::string(ui::LoadString(ui::kIdFirstHitsKept));
  status_->setText(FromUtf8(line));
  // repaint() draws at once, without waiting for the event loop to turn.
  status_->repaint();
}

void Csearch_view::Update(int value, text::Cauthor* author) {
  if (!IsRunUpdate(value)) return;
  switch (value) {
    case text::kRunStarted:
      // The authors of an earlier run are about to go: their lines go with them.
      works_->clear();
      found_->clear();
      total_bytes_ = 0;
      told_author_ = nullptr;
      hits_told_ = 0;
      finished_hits_ = 0;
      ShowBytes(0);
      ClearContext();
      break;
    case text::kAuthorStarted:
      told_author_ = author;
      hits_told_ = 0;
      ShowRunLine(author);
      break;
    case text::kAuthorFinished:
      if (!author) break;
      // Only finished authors enter total_bytes_; the one in hand is added on top for display.
      // With 1000 bytes finished and 300 searched in the current author, the line shows 1300.
      total_bytes_ += author->BytesSearched();
      ShowBytes(total_bytes_);
      AddWorksLine(*author);
      // The author's hits move from hits_told_ to finished_hits_. Resetting hits_told_ below keeps
      // ShowRunLine() from counting them twice.
      finished_hits_ += static_cast<int>(author->Results().size());
      told_author_ = nullptr;
      hits_told_ = 0;
      break;
    case text::kHit:
    case text::kHitInWork:
      if (!author) break;
      // The hit number is counted per author, so it starts again when a hit comes from an author
      // other than the last one told.
      if (author != told_author_) {
        told_author_ = author;
        hits_told_ = 0;
      }
      HitTold(*author, ++hits_told_, value == text::kHitInWork);
      ShowBytes(total_bytes_ + author->BytesSearched());
      ShowRunLine(author);
      break;
    case text::kProgress:
      if (author) ShowBytes(total_bytes_ + author->BytesSearched());
      break;
    case kResultsDiscarded:
      // Comes first, so that the opened author's text is closed if the document still has that
      // author; the lines holding author addresses go next.
      ForgetOpenedAuthor();
      works_->clear();
      found_->clear();
      total_bytes_ = 0;
      ShowBytes(0);
      ClearContext();
      break;
    case kRunInterruptedUpdate:
      EndText(ui::kIdSearchInterrupted, false);
      ShowRunLine(nullptr);
      break;
    case kRunCompletedUpdate:
      EndText(ui::kIdSearchComplete, true);
      ShowRunLine(nullptr);
      break;
    case kRunAbortedUpdate:
      EndText(ui::kIdSearchAborted, false);
      ShowRunLine(nullptr);
      break;
    default:
      break;
  }
}

void Csearch_view::ShowStoredResults() {
  works_->clear();
  found_->clear();
  total_bytes_ = 0;
  const bool in_work = document_.DetailLevel() > 0;
  for (const auto& author : document_.Results()) {
    const int hits = static_cast<int>(author->Results().size());
    // Replays the hits one by one as a run tells them, so the found lines merge the same way.
    // AddWorksLine() must follow the hits, since HitTold() takes the present number of works lines
    // as this author's row.
    for (int k = 1; k <= hits; ++k) HitTold(*author, k, in_work);
    total_bytes_ += author->BytesSearched();
    AddWorksLine(*author);
  }
  ClearContext();
}

void Csearch_view::AddWorksLine(text::Cauthor& author) {
  std::string line = author.FileStem() + ": " + author.AuthorName();
  if (line.size() > static_cast<std::size_t>(kWorksLineLength)) line.resize(kWorksLineLength);
  auto* item = new QListWidgetItem(FromUtf8(line), works_);
  item->setData(kItemData, QVariant::fromValue(reinterpret_cast<quintptr>(&author)));
  works_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void Csearch_view::HitTold(text::Cauthor& author, int k, bool in_work) {
  const auto& results = author.Results();
  // k counts from 1; a number outside the stored results adds no line.
  if (k <= 0 || k > static_cast<int>(results.size())) return;
  // The count as it stood when the k-th hit was found: the lines grow as a run goes.
  std::uint16_t work = kAllWorks;
  int n = k;
  int w = -1;
  if (in_work) {
    w = results[static_cast<std::size_t>(k - 1)].work;
    // Counts the hits in the same work up to and including the k-th. With hits in works 2, 2 and
    // 5, k = 2 gives n = 2 for work 2, and k = 3 gives n = 1 for work 5.
    n = static_cast<int>(std::count_if(results.begin(), results.begin() + k,
                                       [w](const text::Cresult& r) { return r.work == w; }));
    if (w >= 0) work = static_cast<std::uint16_t>(w);
  }
  // The author's works line is added only after its hits, so the present count is the row it will
  // get: with two authors listed, the third's hits carry row 2.
  const quint32 key = FoundKey(work, works_->count());
  bool replaced = false;
  // An equal key on the last line means the same author and work, so that line is replaced by one
  // with the higher count. Hits in works 2, 2 and 5 thus leave two lines, not three. takeItem()
  // passes ownership to the caller, hence the delete.
  if (const int last = found_->count() - 1;
      last >= 0 && found_->item(last)->data(kItemData).toUInt() == key) {
    delete found_->takeItem(last);
    replaced = true;
  }
  std::string line = std::to_string(n) + "\t" + author.AuthorName();
  if (in_work && w >= 0) line += ", " + author.WorkTitle(w);
  auto* item = new QListWidgetItem(FromUtf8(line), found_);
  item->setData(kItemData, key);
  // In work mode a line that merely grew does not move the list; a new line, or any line counting
  // whole authors, is scrolled to the top.
  if (!(replaced && in_work)) found_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void Csearch_view::ClearContext() {
  status_->clear();
  context_->SetDisplayText("");
  context_->repaint();
  shown_ = false;
  // The current item can be unselected, so both are checked before Show Text is offered. opened_
  // is left alone: the author's text stays open although no hit is on view.
  const QListWidgetItem* item = found_->currentItem();
  show_text_->setEnabled(item && item->isSelected());
  UpdateNavigation();
}

void Csearch_view::ForgetOpenedAuthor() {
  if (!opened_) return;
  // Still one of the document's authors (results handed back to the chosen authors keep
  // theirs): its text is closed; an author already deleted is only forgotten.
  for (const AuthorArray* authors : {&document_.Results(), &document_.Spec()}) {
    for (const auto& a : *authors)
      if (a.get() == opened_) opened_->CloseText();
  }
  opened_ = nullptr;
  shown_ = false;
}

void Csearch_view::ShowText() {
  host_.SetWaitCursor(true);
  // Stays disabled while the hits of this line are on view. ClearContext() enables it again, as
  // when the selection changes.
  show_text_->setEnabled(false);
  const QListWidgetItem* line = found_->currentItem();
  if (line && line->isSelected() && !running_) {
    const quint32 key = line->data(kItemData).toUInt();
    const std::uint16_t work = static_cast<std::uint16_t>(key >> 16);
    // Undoes FoundKey(): 0x00030002 gives work 3 and row 2. If the works list has no such row, the
    // author is null and nothing is opened.
    text::Cauthor* author = AuthorOf(works_->item(static_cast<int>(key & 0xFFFFu)));
    if (author) {
      // Another author's text is closed before this one is opened; choosing a second line of the
      // same author keeps it open.
      if (author != opened_) ForgetOpenedAuthor();
      opened_ = author;
      work_ = work;
      int failure = 0;
      // Exceptions become message ids here, since one must not escape from a slot into Qt's event
      // loop.
      try {
        author->OpenText(kContextLines, false);
      } catch (const text::FileError&) {
        failure = ui::kIdFileNotFound;
      } catch (const text::MemoryError&) {
        failure = ui::kIdOutOfMemory;
      } catch (const std::bad_alloc&) {
        failure = ui::kIdOutOfMemory;
      }
      if (failure != 0) {
        opened_ = nullptr;
        // The wait cursor is lifted while the message is up, then set again to match the reset at
        // the end of the method.
        host_.SetWaitCursor(false);
        host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, failure);
        host_.SetWaitCursor(true);
      } else {
        // The hits are shown from what could be read; the status line says what could not.
        if (const std::string note = author->DamageNote(); !note.empty()) host_.SetStatusText(note);
        hits_ = author->ResultCount(work == kAllWorks ? -1 : work);
        if (hits_ > 0) {
          current_ = 0;
          ShowHit(0);
        }
      }
    }
  }
  UpdateNavigation();
  host_.SetWaitCursor(false);
}

void Csearch_view::ShowHit(int i) {
  if (!opened_) return;
  host_.SetWaitCursor(true);
  std::string label;
  std::string context;
  const config::UserProfile* profile = host_.profile();
  const bool raw = profile && profile->IsRawDisplay();
  // Stays -1 if ShowResult() throws, so a failed read takes the same path as a nonzero result: the
  // context is cleared and navigation switched off.
  int code = -1;
  try {
    code = opened_->ShowResult(&label, &context, work_ == kAllWorks ? -1 : work_, i,
                               ui::kIdOccurrence, raw);
  } catch (const text::FileError&) {
  } catch (const text::MemoryError&) {
  } catch (const std::bad_alloc&) {
  }
  if (code == 0) {
    status_->setText(FromUtf8(label));
    context_->SetDisplayText(context);
    shown_ = true;
  } else {
    ClearContext();
  }
  UpdateNavigation();
  host_.SetWaitCursor(false);
}

// With three hits, hit 0 allows only Next, hit 1 both and hit 2 only Prev. Callers change shown_,
// current_ or hits_ first and then call this, as the buttons do not follow by themselves.
void Csearch_view::UpdateNavigation() {
  full_window_->setEnabled(shown_ && !running_);
  const bool several = shown_ && hits_ > 1 && !running_;
  next_->setEnabled(several && current_ < hits_ - 1);
  prev_->setEnabled(several && current_ > 0);
}

void Csearch_view::FullWindow() {
  if (!opened_ || !shown_ || !opened_->Text()) return;
  const std::int64_t offset = opened_->ResultPosition(work_ == kAllWorks ? -1 : work_, current_);
  // After ShowResult the author has the hit's work selected: the text window opens there,
  // with the hits of that work and this one among them.
  const int work = opened_->CurrentWork();
  const text::IdTable* table = opened_->Text()->Table();
  if (offset < 0 || work < 0 || !table) return;
  // The text window gets an author of its own with the hits of this work, because the page's
  // author belongs to the document and may go with the next run.
  auto copy = std::make_shared<text::Cauthor>(opened_->AuthorName(), opened_->FileStem(),
                                              opened_->CorpusKind(), 0, 0, opened_->Script(),
                                              host_.text_services(), host_.profile());
  copy->CopyResultsOf(*opened_, work);
  auto pending = std::make_unique<text::PendingPosition>();
  pending->work = work;
  // current_ may count hits across all works, so the index within this work is looked up from the
  // hit's offset instead.
  pending->result = opened_->ResultIndexAt(work, offset, false);
  pending->position = -1;
  pending->author = std::move(copy);
  host_.DepositPendingPosition(std::move(pending));
  if (host_.HandleMessage(kFullWindowMessage, 0) != kMessageNotHandled) return;
  // No one acts on the message: the hit opens in a text window by its reference.
  char reference[64];
  // The work index is turned into the number the table gives it and padded to three digits: stem
  // "abc", work number 1 and offset 5000 give "[abc-001.5000]". snprintf cuts a longer reference
  // to fit the buffer.
  std::snprintf(reference, sizeof reference, "[%s-%03d.%lld]", opened_->FileStem().c_str(),
                table->WorkNumber(work), static_cast<long long>(offset));
  host_.OpenTextByName(reference);
}

}  // namespace kelidon::search::gui
