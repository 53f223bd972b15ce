/*
 * Fills a modeless window from a result set and walks through the hits of one found work. Both a
 * run that fills the set and show_results, which replays a loaded set, feed the lists through
 * Entry, so live and saved results take the same path. A row of the found list carries the number
 * of its first hit and its hit count; ShowText opens the work from these and ShowHit steps inside
 * that range. The set's current hit is shared state: hit_line selects it, and the current_hit
 * calls must come after. Override cursors stack, so each path that sets one restores it.
 */
#include "search/gui/search_results_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <new>

#include "betacode/font_table.h"
#include "betacode/gui/greek_edit.h"
#include "config/user_profile.h"
#include "search/search_host.h"
#include "search/search_spec.h"
#include "text/cccattext.h"
#include "ui/gui/qt_text.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::search::gui {
namespace {

// The ids here are message texts for ShowMessage, not results of a call.
constexpr int kNoWorkSelected = 131;
constexpr int kNoMemory = 128;
constexpr int kWorksNotFound = 134;
// Above 50 works the W lines are not listed. The test is made when an AuthorCount entry arrives,
// against the WorkCount seen before it.
constexpr int kManyWorks = 50;
// Each found row stores the number of its first hit, from 1, and how many hits follow on from it;
// together they give the range that ShowHit may reach.
constexpr int kFirstHitRole = Qt::UserRole;
constexpr int kCountRole = Qt::UserRole + 1;

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so without this Enter pressed in a list would also
  // click one of them.
  button->setAutoDefault(false);
  return button;
}

// Reads the leading digits and stops at the first other character, so "12x" gives 12 and an empty
// text 0. The bound keeps int from overflowing: the largest n still multiplied is 100000000, which
// gives at most 1000000009.
int Number(std::string_view text) {
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || n > 100000000) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The cast to unsigned char is needed because toupper and tolower are undefined for negative
// values, which bytes above 127 can be where char is signed.
std::string Cased(std::string_view text, bool upper) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The corpus a result set's section names, as the text document opens it: "TLGSearchResults"
// → "TLG", "PHI6 / 7SearchResults" → "PHI6 / 7", "PHI5SearchResults" → "PHI5".
std::string CorpusOfSection(std::string_view section) {
  // Starting at 0, substr is valid even for an empty section. For the three-letter corpora the
  // fourth character already belongs to the suffix ("TLGS"), hence the prefix test and the cut to
  // three.
  const std::string_view four = section.substr(0, 4);
  if (four.starts_with("TLG") || four.starts_with("FFR")) return std::string(four.substr(0, 3));
  if (four == "PHI6") return std::string(section.substr(0, 8));
  return std::string(four);
}

}  // namespace

// Builds the widgets, connects them and only then registers as the set's listener. The child
// widgets belong to their Qt parents, so nothing is deleted by hand.
Csearch_results_dlg::Csearch_results_dlg(SearchHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), host_(host) {
  setObjectName("searchResultsDialog");
  setModal(false);
  setWindowTitle("Search Results");
  string_ = new betacode::gui::GreekEdit(host_.font_table(), this);
  string_->setObjectName("edit111");
  string_->SetHoldsPattern(true);
  string_->setReadOnly(true);
  auto* mode_box = new QGroupBox("Search Mode:", this);
  auto* mode_layout = new QHBoxLayout(mode_box);
  // The order matches the mode numbers 0 to 3, since Entry uses the mode as an index into modes_.
  // The buttons are disabled because they only show the mode of the set.
  const char* mode_texts[] = {"Any", "Prefix", "Suffix", "Exact Word"};
  const char* mode_names[] = {"radio234", "radio229", "radio232", "radio236"};
  for (int m = 0; m < 4; ++m) {
    modes_[m] = new QRadioButton(mode_texts[m], mode_box);
    modes_[m]->setObjectName(mode_names[m]);
    modes_[m]->setEnabled(false);
    mode_layout->addWidget(modes_[m]);
  }
  searched_ = new QListWidget(this);
  searched_->setObjectName("list250");
  found_ = new QListWidget(this);
  found_->setObjectName("list145");
  show_text_ = Button("Show &Text", "button148", this);
  status_ = new QLabel(this);
  status_->setObjectName("line165");
  status_->setWordWrap(true);
  context_ = new QPlainTextEdit(this);
  context_->setObjectName("edit167");
  context_->setReadOnly(true);
  context_->setLineWrapMode(QPlainTextEdit::NoWrap);
  prev_ = Button("<&Prev.", "button151", this);
  full_ = Button("&Full Window", "button153", this);
  next_ = Button("&Next>", "button156", this);
  auto* close = Button("&Close", "button2", this);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Search For:", this));
  top->addWidget(string_, 1);
  top->addWidget(mode_box);
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Works Searched:", this), 0, 0);
  lists->addWidget(new QLabel("Found:", this), 0, 1);
  lists->addWidget(searched_, 1, 0);
  lists->addWidget(found_, 1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {show_text_, prev_, full_, next_, close}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(lists, 1);
  layout->addWidget(status_);
  layout->addWidget(context_);
  layout->addLayout(buttons);
  resize(760, 560);

  // A change of row discards the context of the previous work and turns Show Text back on, which
  // ShowText switches off once a work is shown. Clearing the list gives row -1 and so disables it.
  connect(found_, &QListWidget::currentRowChanged, this, [this] {
    ClearContext();
    show_text_->setEnabled(found_->currentRow() >= 0);
  });
  connect(found_, &QListWidget::itemDoubleClicked, this, &Csearch_results_dlg::ShowText);
  connect(show_text_, &QPushButton::clicked, this, [this] {
    ShowText();
    found_->setFocus();
  });
  // Focus moves to the list first, because ShowHit may disable the button just pressed when it
  // reaches the last hit.
  connect(next_, &QPushButton::clicked, this, [this] {
    found_->setFocus();
    ShowHit(current_ + 1);
  });
  connect(prev_, &QPushButton::clicked, this, [this] {
    found_->setFocus();
    ShowHit(current_ - 1);
  });
  connect(full_, &QPushButton::clicked, this, &Csearch_results_dlg::FullWindow);
  connect(close, &QPushButton::clicked, this, &Csearch_results_dlg::hide_results);
  ClearContext();
  show_text_->setEnabled(false);
  // Comes last, since an entry may arrive from here on and Entry writes to the widgets made above.
  host_.ResultSet().set_listener(this);
}

// Unregisters first, so that the set, which belongs to the host, does not report to a destroyed
// dialog.
Csearch_results_dlg::~Csearch_results_dlg() {
  host_.ResultSet().set_listener(nullptr);
}

// Brings the window up and reloads the set only when the corpus or the display form differs from
// what was last loaded. The window is shown even when there is no corpus to load.
void Csearch_results_dlg::show_results() {
  config::UserProfile* profile = host_.profile();
  if (!profile) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::string corpus = profile->ChosenCorpus();
  if (corpus.empty()) corpus = profile->LastCdSearched();
  const std::string section = corpus + std::string(kSearchResultsSuffix);
  // Latin is taken for PHI5, FFR and no corpus at all, Greek for the others. Entry and ShowHit
  // both depend on this and on display_, so they are set before any entry is replayed.
  language_ = corpus == "PHI5" || corpus.empty() || corpus == "FFR" ? 'l' : 'g';
  display_ = profile->ConversionType() != "Beta Code";
  // FullWindow leaves the dialog minimised, so that state has to be undone as well as a hidden
  // one.
  if (isHidden() || isMinimized()) showNormal();
  raise();
  activateWindow();
  const bool up_to_date = section == loaded_section_ && display_ == loaded_display_;
  if (corpus.empty() || up_to_date) {
    QApplication::restoreOverrideCursor();
    return;
  }
  loaded_section_ = section;
  loaded_display_ = display_;
  ClearContext();
  show_text_->setEnabled(false);
  // The zero counts empty the lists and reset the counters; without them the replayed lines would
  // be added below those of the former set.
  for (const char* key : {"AuthorCount", "WorkCount", "ResultsCount"}) Entry(section, key, "0");
  Csresults& set = host_.ResultSet();
  const std::string settings_file = FavoriteFileName(Front::kDialog, profile->UserId());
  set.load_set(settings_file, section);
  // This entry goes before the lines because it records the section, from which ShowText later
  // derives the corpus to open.
  Entry(section, "SearchString", set.search_string());
  Entry(section, "InfixMode", set.mode_text());
  Entry(section, "AuthorCount", std::to_string(set.author_count()));
  for (int n = 0; n < set.author_count(); ++n)
    Entry(section, "A" + std::to_string(n + 1), set.author_line(n));
  Entry(section, "WorkCount", std::to_string(set.work_count()));
  for (int n = 0; n < set.work_count(); ++n)
    Entry(section, "W" + std::to_string(n + 1), set.work_line(n));
  Entry(section, "ResultsCount", std::to_string(set.hit_count()));
  const int hits = set.hit_count();
  for (int n = 0; n < hits; ++n) {
    // hit_line makes the hit current; the lines of a set stay as they are.
    Entry(section, "R" + std::to_string(n + 1), set.hit_line(n));
  }
  QApplication::restoreOverrideCursor();
}

// The Close button, Esc and F11 all end here. The dialog is hidden, not destroyed, and stays the
// set's listener, so a run goes on filling it unseen.
void Csearch_results_dlg::hide_results() {
  hide();
  host_.FocusMainWindow();
}

// Sorts an entry by its key into the matching widget. The whole keys must be tested before the
// one-letter prefixes, since "AuthorCount", "WorkCount" and "ResultsCount" also start with A, W
// and R.
void Csearch_results_dlg::Entry(std::string_view section, std::string_view key,
                                std::string_view value) {
  if (key == "SearchString") {
    section_ = section;
    // A run that fills the set makes the dialog up to date with it.
    loaded_section_ = section;
    loaded_display_ = display_;
    // The Greek script is given the pattern in capitals, the plain Beta Code form in small
    // letters.
    if (display_ && (language_ == 'g' || language_ == 'G')) {
      string_->SetScript(betacode::gui::GreekEdit::Script::kGreek);
      string_->SetBetaText(Cased(value, true));
    } else {
      string_->SetScript(betacode::gui::GreekEdit::Script::kBetaCode);
      string_->SetBetaText(Cased(value, false));
    }
    string_->selectAll();
  } else if (key == "InfixMode") {
    // Only a single character from '0' to '3' selects a button; an empty or longer value becomes
    // -1 and leaves the choice as it was.
    const int mode = value.size() == 1 ? value[0] - '0' : -1;
    if (mode >= 0 && mode < 4) modes_[mode]->setChecked(true);
  } else if (key == "AuthorCount") {
    if (value == "0") works_ = 0;
    many_works_ = works_ > kManyWorks;
  } else if (key == "WorkCount") {
    works_ = Number(value);
    if (works_ == 0) {
      many_works_ = false;
      searched_->clear();
      context_->clear();
      status_->clear();
    }
  } else if (key == "ResultsCount") {
    hits_ = Number(value);
    // Forgetting the last key along with the rows makes the next hit start a new row, even in the
    // same work.
    if (hits_ == 0) {
      found_->clear();
      last_key_.clear();
    }
  } else if (key.starts_with("A")) {
    searched_->addItem(ui::gui::FromUtf8(value));
  } else if (key.starts_with("W")) {
    if (!many_works_) searched_->addItem(ui::gui::FromUtf8(value));
  } else if (key.starts_with("R")) {
    // The work key is the part before the first colon, or the whole value when there is none. Only
    // neighbouring hits are grouped: a key that returns after another work gets a second row.
    const std::string_view work_key = value.substr(0, value.find(':'));
    if (work_key != last_key_ || found_->count() == 0) {
      last_key_ = work_key;
      last_count_ = 1;
      const std::string line = host_.ResultSet().work_line_for(work_key);
      const std::size_t colon = line.find(':');
      last_display_ = colon == std::string::npos ? line : line.substr(colon + 1);
      // The tab already parts the count from the title.
      last_display_.erase(0, last_display_.find_first_not_of(' '));
      auto* item = new QListWidgetItem(found_);
      // The number in the key is the hit's number in the set. If R5 and R6 lie in one work, its
      // row keeps first hit 5 and ends with count 2.
      item->setData(kFirstHitRole, Number(key.substr(1)));
    } else {
      ++last_count_;
    }
    // The hit being counted belongs to the last row, whether that row was just added or already
    // there, so its count and text are written anew for each hit.
    QListWidgetItem* item = found_->item(found_->count() - 1);
    item->setData(kCountRole, last_count_);
    item->setText(QString::number(last_count_) + '\t' + ui::gui::FromUtf8(last_display_));
  }
}

// Leaves text_ and the Show Text button alone; callers set that button themselves.
void Csearch_results_dlg::ClearContext() {
  context_->clear();
  status_->clear();
  prev_->setEnabled(false);
  full_->setEnabled(false);
  next_->setEnabled(false);
}

// A current row that is not selected counts as none. A stored 0 is raised to 1, so that a result
// of 0 can only mean no selection.
int Csearch_results_dlg::SelectedFirstHit() const {
  const QListWidgetItem* item = found_->currentItem();
  if (!item || !item->isSelected()) return 0;
  const int n = item->data(kFirstHitRole).toInt();
  return n == 0 ? 1 : n;
}

// Opens the selected row's work and shows its first hit. Each failure returns before ShowHit, and
// the failures of loading leave text_ empty, so that the stepping methods do nothing.
void Csearch_results_dlg::ShowText() {
  first_hit_ = SelectedFirstHit();
  if (first_hit_ == 0) {
    host_.ShowMessage(ui::kBoxOk | ui::kIconError, ui::kIdCaption, kNoWorkSelected);
    return;
  }
  hits_in_work_ = found_->currentItem()->data(kCountRole).toInt();
  Csresults& set = host_.ResultSet();
  // Hit numbers start at 1 and set indexes at 0. The calls run left to right, so hit_line has made
  // the hit current before its identifier and work are read.
  if (set.hit_line(first_hit_ - 1).empty() || set.current_hit_identifier().empty() ||
      set.current_hit_work() < 0)
    return;
  identifier_ = set.current_hit_identifier();
  work_number_ = set.current_hit_work();
  config::UserProfile* profile = host_.profile();
  if (!profile) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Releasing the old text first means the two are not held in memory together, and that a failed
  // load cannot leave the former work on show.
  text_.reset();
  try {
    text_ = std::make_unique<text::Cccattext>(*profile, CorpusOfSection(section_), identifier_,
                                              work_number_);
  } catch (const std::bad_alloc&) {
    QApplication::restoreOverrideCursor();
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, kNoMemory);
    return;
  }
  if (!text_->Found()) {
    text_.reset();
    QApplication::restoreOverrideCursor();
    host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, kWorksNotFound,
                      ui::kIdCheckCdMounted, ui::kIdCheckUserFileInformation);
    return;
  }
  QApplication::restoreOverrideCursor();
  ShowHit(1);
  // Stays off until another row is chosen, as this work is already open.
  show_text_->setEnabled(false);
}

// Shows one hit of the open work; a number outside the row's range, or a hit the set cannot give,
// leaves the present one in place.
void Csearch_results_dlg::ShowHit(int number) {
  if (!text_ || number < 1 || number > std::max(hits_in_work_, 1)) return;
  Csresults& set = host_.ResultSet();
  // With first hit 5, number 1 reads index 4 (R5) and number 3 reads index 6 (R7).
  if (set.hit_line(first_hit_ - 2 + number).empty() || set.current_hit_identifier().empty() ||
      set.current_hit_work() < 0)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  current_ = number;
  // Kept for FullWindow, which names the place by this offset.
  offset_ = set.current_hit_offset();
  text_->SetCurrentHit(offset_);
  text_->SetOccurrenceIndex(current_ - 1);
  betacode::FontTable* fonts = host_.font_table();
  // Without a font table the Beta Code is shown unconverted.
  const auto convert = [fonts](std::string_view beta, bool greek) {
    if (!fonts) return std::string(beta);
    return greek ? fonts->PlainGreek(beta) : fonts->PlainLatin(beta);
  };
  context_->setPlainText(ui::gui::FromUtf8(text_->ShowHitContext(display_, language_, convert)));
  const std::string status = text_->DescribeHit(1);
  status_->setText(ui::gui::FromUtf8(display_ && fonts ? fonts->PlainLatin(status) : status));
  full_->setEnabled(true);
  prev_->setEnabled(current_ > 1);
  next_->setEnabled(current_ < hits_in_work_);
  QApplication::restoreOverrideCursor();
}

// Minimises the dialog and asks the host to open the text at the hit last shown. Identifier
// "0012", work 1 and offset 3456 give "[0012-1.3456]".
void Csearch_results_dlg::FullWindow() {
  if (!text_) return;
  found_->setFocus();
  showMinimized();
  host_.FocusMainWindow();
  char reference[64];
  // The offset is cast because the type behind int64_t differs between platforms, while %lld needs
  // a long long. A longer name would be cut to 63 characters.
  std::snprintf(reference, sizeof reference, "[%s-%d.%lld]", identifier_.c_str(), work_number_,
                static_cast<long long>(offset_));
  host_.OpenTextByName(reference);
}

bool Csearch_results_dlg::event(QEvent* event) {
  // The main window's keys reach every window of the program; these the dialog answers
  // itself while it has the keyboard.
  if (event->type() == QEvent::ShortcutOverride) {
    // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent
    // then handles, instead of firing a shortcut.
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F11) {
      event->accept();
      return true;
    }
  }
  return QDialog::event(event);
}

// Keys other than F11 go to QDialog, which turns Esc into reject and so into hide_results.
void Csearch_results_dlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    hide_results();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kelidon::search::gui
