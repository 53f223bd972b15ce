/*
 * Lets the user gather authors into a list and runs a search over them without blocking the
 * window. User actions change editor_, which holds the choices and the list, and ShowModel then
 * copies its state to the widgets; showing_model_ keeps the signals of that copying from flowing
 * back. StartSearch captures the authors, asks for the pattern, opens a new result set and creates
 * the run. A zero-interval timer then calls Step on the interface thread until the run is idle,
 * while the run reports through the line, status and end methods here.
 */
#include "search/gui/search_spec_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/gui/simple_combo_box.h"
#include "corpus/typed_name.h"
#include "search/gui/search_string_dialog.h"
#include "search/search_host.h"
#include "search/sresults.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::search::gui {
namespace {

// Id of the text placed after the hit count in the found line.
constexpr int kOccurrencesFound = 223;

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  // Enter in the name field adds the author; an auto-default button would be clicked by the same
  // key.
  button->setAutoDefault(false);
  return button;
}

// The minimum width holds room for the text while the line is still empty.
QLabel* Line(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setMinimumWidth(420);
  return label;
}

}  // namespace

// The host must already have a profile, since the editor is built from its files and user id. The
// closing ShowModel gives the buttons their first states.
Csearch_spec_dlg::Csearch_spec_dlg(SearchHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      host_(host),
      editor_(Front::kDialog, host.profile()->files(), host.profile()->UserId()),
      step_timer_(new QTimer(this)) {
  setObjectName("searchSpecDialog");
  setModal(false);
  setWindowTitle("Prepare Search Specification:");
  combo_ = new corpus::gui::SimpleComboBox(this);
  combo_->edit()->setObjectName("combo172");
  combo_->list()->setObjectName("combo172list");
  combo_->list()->setMinimumSize(300, 300);
  list_ = new QListWidget(this);
  list_->setObjectName("list239");
  // In this mode a click toggles one row and leaves the others, so highlights can be gathered
  // without a modifier key.
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  list_->setMinimumSize(300, 300);
  add_ = Button("&Add >>", "button241", this);
  add_all_ = Button("Add All >>", "button244", this);
  remove_ = Button("<< &Remove", "button242", this);
  remove_all_ = Button("<< Remove A&ll", "button243", this);
  deselect_ = Button("Deselect Hi&ghlighted Authors", "button246", this);
  save_ = Button("Save as &Default List", "button245", this);
  retrieve_ = Button("Retrieve De&fault List", "button247", this);
  search_ = Button("&Search", "button1", this);
  terminate_ = Button("&Terminate", "button249", this);
  results_ = Button("Res&ults", "button3", this);
  auto* hide = Button("&Hide", "button2", this);
  work_line_ = Line("line230", this);
  length_line_ = Line("line225", this);
  searched_line_ = Line("line227", this);
  found_line_ = Line("line248", this);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {add_, add_all_, remove_, remove_all_}) middle->addWidget(b);
  middle->addStretch();
  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel("Authors:", this), 0, 0);
  lists->addWidget(new QLabel("SEARCH THESE AUTHORS:", this), 0, 2);
  lists->addWidget(combo_, 1, 0);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(list_, 1, 2);
  auto* favourites = new QHBoxLayout;
  for (QPushButton* b : {deselect_, save_, retrieve_}) favourites->addWidget(b);
  auto* run = new QHBoxLayout;
  for (QPushButton* b : {search_, terminate_, results_, hide}) run->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(favourites);
  for (QLabel* l : {work_line_, length_line_, searched_line_, found_line_}) layout->addWidget(l);
  layout->addLayout(run);

  // The row number is also the index of the choice in the editor, as Refill adds the items in the
  // order of its choices. Changes made while the widgets are being filled are not the user's and
  // are ignored.
  connect(combo_->list(), &QListWidget::currentRowChanged, this, [this](int row) {
    if (showing_model_) return;
    editor_.SelectChoice(row);
    ShowModel();
  });
  // Typing selects in the list without its signals: the choice is read after each edit.
  connect(combo_->edit(), &QLineEdit::textEdited, this, [this] {
    editor_.SelectChoice(combo_->list()->currentRow());
    ShowModel();
  });
  connect(combo_->list(), &QListWidget::itemDoubleClicked, this, &Csearch_spec_dlg::AddSelected);
  connect(combo_->edit(), &QLineEdit::returnPressed, this, &Csearch_spec_dlg::AddSelected);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    if (showing_model_) return;
    // The signal does not tell which rows changed, so the highlight of each row is handed to the
    // editor.
    for (int row = 0; row < list_->count(); ++row)
      editor_.SetHighlight(row, list_->item(row)->isSelected());
    ShowModel();
  });
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this] { Edit([this] { editor_.Remove(); }); });
  connect(add_, &QPushButton::clicked, this, &Csearch_spec_dlg::AddSelected);
  connect(add_all_, &QPushButton::clicked, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Edit([this] { editor_.AddAll(); });
    QApplication::restoreOverrideCursor();
  });
  connect(remove_, &QPushButton::clicked, this, [this] { Edit([this] { editor_.Remove(); }); });
  connect(remove_all_, &QPushButton::clicked, this,
          [this] { Edit([this] { editor_.RemoveAll(); }); });
  connect(deselect_, &QPushButton::clicked, this, [this] { Edit([this] { editor_.Deselect(); }); });
  connect(save_, &QPushButton::clicked, this, [this] { Edit([this] { editor_.SaveDefault(); }); });
  connect(retrieve_, &QPushButton::clicked, this, &Csearch_spec_dlg::Retrieve);
  connect(search_, &QPushButton::clicked, this, &Csearch_spec_dlg::StartSearch);
  connect(terminate_, &QPushButton::clicked, this, &Csearch_spec_dlg::Terminate);
  connect(results_, &QPushButton::clicked, this, [this] { host_.ShowSearchResults(); });
  connect(hide, &QPushButton::clicked, this, &Csearch_spec_dlg::hide_spec);
  connect(step_timer_, &QTimer::timeout, this, &Csearch_spec_dlg::Step);
  ShowModel();
}

Csearch_spec_dlg::~Csearch_spec_dlg() = default;

// Raises the dialog and, unless a run is going on, adapts it to the corpus in force. The names are
// filled again only when the kind of corpus changed; otherwise a canon hand-over just reads the
// default list again.
void Csearch_spec_dlg::show_spec(bool canon) {
  if (isHidden()) showNormal();
  raise();
  activateWindow();
  // A run keeps its list and lines while the dialog is hidden and shown again.
  if (Running()) return;
  canon_ = canon;
  editor_.SetCanonMode(canon);
  int status = 0;
  corpus::AuthorTable* table = Table(&status);
  // A missing table and one with a non-zero status both count as kind -1, which also decides the
  // caption and the language.
  const int kind = table && status == 0 ? table->detected_kind() : -1;
  setWindowTitle(ui::gui::FromUtf8(DialogCaption(kind)));
  language_ = DialogLanguage(kind);
  for (QLabel* l : {work_line_, length_line_, searched_line_, found_line_}) l->clear();
  combo_->edit()->setFocus();
  if (kind != filled_kind_) {
    // Filled once the window is painted: a corpus has thousands of authors.
    list_->clear();
    combo_->list()->clear();
    QTimer::singleShot(0, this, &Csearch_spec_dlg::Refill);
  } else if (canon) {
    QTimer::singleShot(0, this, &Csearch_spec_dlg::Retrieve);
  }
}

// The step timer is not touched, so a run goes on while the dialog is hidden.
void Csearch_spec_dlg::hide_spec() {
  hide();
  host_.FocusMainWindow();
}

// Gives the author table and puts its state in *status. Callers must test both, because a table
// can be returned together with a status that rules it out.
corpus::AuthorTable* Csearch_spec_dlg::Table(int* status) {
  if (!canon_) return host_.CheckedAuthorTable(status);
  // The canon lists' authors are the TLG's, whose table the Controller has just checked
  // for the hand-over; the corpus chosen on the File menu may be another.
  corpus::AuthorTable* table = host_.CurrentAuthorTable();
  *status = table ? table->table_status() : corpus::kNotFound;
  return table;
}

// Runs from the event loop some time after show_spec, so the table is looked up and tested again
// instead of being carried over.
void Csearch_spec_dlg::Refill() {
  int status = 0;
  corpus::AuthorTable* table = Table(&status);
  if (!table || status != 0) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Recorded only once a usable table is there; a fill that returned early leaves the former kind
  // in place.
  filled_kind_ = table->detected_kind();
  editor_.FillChoices(filled_kind_, AuthorChoices(*table));
  // Clearing and filling the list can change its current row, which would otherwise reach the
  // editor as a choice by the user.
  showing_model_ = true;
  combo_->list()->clear();
  for (const AuthorChoice& choice : editor_.choices()) {
    // Giving the list as parent adds the item to it and makes the list its owner. The names set
    // next are those that typing is matched against.
    auto* item = new QListWidgetItem(ui::gui::FromUtf8(choice.display_name), combo_->list());
    corpus::gui::SimpleComboBox::SetNames(
        item, corpus::AuthorNames(choice.display_name, choice.identifier));
  }
  showing_model_ = false;
  QApplication::restoreOverrideCursor();
  // The default list is read after the choices are filled and the guard is lifted, as Edit ends in
  // a ShowModel of its own.
  Retrieve();
  combo_->edit()->setFocus();
}

// Whether an author was chosen is noted before the editor acts, since adding may change the
// selection. With none chosen the editor is still called, so that its notice can appear, and the
// typed text stays.
void Csearch_spec_dlg::AddSelected() {
  const bool chosen = editor_.selected_choice() >= 0;
  Edit([this] { editor_.Add(); });
  // The field starts empty for the next author typed.
  if (chosen) combo_->edit()->clear();
}

void Csearch_spec_dlg::Retrieve() {
  Edit([this] { editor_.RetrieveDefault(); });
}

// The common path of the list commands: change the editor, show its state, then put up any notice,
// so that the widgets are current behind the box. Focus returns to the name field for further
// typing.
template <typename Action>
void Csearch_spec_dlg::Edit(Action&& action) {
  action();
  ShowModel();
  if (const auto notice = editor_.TakeNotice())
    host_.ShowMessage(notice->type, notice->caption, notice->text);
  combo_->edit()->setFocus();
}

// Copies the editor's state to the widgets, never the other way. Call it after each change to the
// editor and whenever a run starts or ends, because the Search and Terminate buttons depend on
// both.
void Csearch_spec_dlg::ShowModel() {
  showing_model_ = true;
  const auto& listed = editor_.list();
  // The list is rebuilt only when its entries changed, so that its scroll stays put.
  bool same = list_->count() == static_cast<int>(listed.size());
  // Rows are compared by display name; the first difference ends the loop and has the whole list
  // rebuilt.
  for (int row = 0; same && row < list_->count(); ++row)
    same = list_->item(row)->text() == ui::gui::FromUtf8(listed[row].author.display_name);
  if (!same) {
    list_->clear();
    for (const ListedAuthor& entry : listed)
      list_->addItem(ui::gui::FromUtf8(entry.author.display_name));
  }
  // Each setSelected can signal a selection change. Without the guard the handler would write a
  // half-updated selection back into the editor while this loop is still reading it.
  for (int row = 0; row < list_->count(); ++row)
    list_->item(row)->setSelected(listed[static_cast<std::size_t>(row)].highlighted);
  // Only a dropped choice is carried over to the list; a choice the editor does hold does not move
  // the row.
  if (editor_.selected_choice() < 0 && combo_->list()->currentRow() >= 0)
    combo_->list()->setCurrentRow(-1);
  const ButtonStates& b = editor_.buttons();
  add_->setEnabled(b.add);
  add_all_->setEnabled(b.add_all);
  remove_->setEnabled(b.remove);
  remove_all_->setEnabled(b.remove_all);
  deselect_->setEnabled(b.deselect);
  save_->setEnabled(b.save);
  retrieve_->setEnabled(b.retrieve);
  search_->setEnabled(!Running() && !listed.empty());
  terminate_->setEnabled(Running());
  showing_model_ = false;
}

// Goes from the chosen authors to a running search. The checks and the question for the pattern
// come first, so that cancelling leaves the settings, the result set and the former run as they
// were.
void Csearch_spec_dlg::StartSearch() {
  if (Running()) return;
  // Taken before the pattern is asked for. The number left out is read further on and refers to
  // this capture.
  std::vector<CapturedAuthor> captured = editor_.CaptureForRun();
  if (const auto notice = editor_.TakeNotice())
    host_.ShowMessage(notice->type, notice->caption, notice->text);
  if (captured.empty()) return;
  // A run takes at most 4096 authors, and one cut short would end at its first author:
  // the dialog says so instead of starting it.
  if (const std::size_t left_out = editor_.LeftOutOfCapture(); left_out > 0) {
    const QString limit = QString::number(editor_.CaptureLimit());
    QMessageBox::warning(
        this, ui::gui::FromUtf8(ui::LoadString(ui::kIdCaption)),
        QString("A search takes at most %1 authors; %2 are chosen, so %3 would be left out.\n\n"
                "Highlight at most %1 authors in the list, or remove some, and search again.")
            .arg(limit, QString::number(captured.size() + left_out), QString::number(left_out)));
    return;
  }
  config::UserProfile* profile = host_.profile();
  if (!profile) return;
  SearchStringDialog ask(*profile, host_.font_table(), language_,
                         SearchStringDialog::Variant::kBrowse,
                         profile->ConversionType() == "Beta Code", this);
  if (ask.exec() != QDialog::Accepted) return;
  const int kind = editor_.corpus_kind();
  const std::string corpus_name(editor_.corpus_name());
  // The results window falls back on this name when no corpus is chosen, so it is set and saved
  // before the new set begins.
  profile->SetLastCdSearched(corpus_name);
  profile->SaveSettings();

  // The run reads its own copy of the author table, which no corpus check replaces.
  run_table_ = std::make_unique<corpus::AuthorTable>(*profile, kind);
  Csresults& results = host_.ResultSet();
  // The set is opened before the run starts, so that the hits go into a fresh set under this
  // corpus's section. The mode and language are stored as text.
  results.begin_set(FavoriteFileName(Front::kDialog, profile->UserId()), SearchResultsSection(kind),
                    ask.SearchString(), std::to_string(ask.Mode()), std::string(1, language_),
                    true);
  found_line_->setText("0 " + ui::gui::FromUtf8(ui::LoadString(kOccurrencesFound)));
  run_ = std::make_unique<DialogRun>(*profile, *run_table_, corpus_name, results, *this);
  // The captured list is moved into the run and must not be used here afterwards. Later edits in
  // the dialog do not alter what was handed over.
  run_->Begin(std::move(captured), ask.SearchString(), ask.Mode());
  results_->setEnabled(true);
  // Follows Begin, because the states of the Search and Terminate buttons are read from the run.
  ShowModel();
  combo_->edit()->setFocus();
  // An interval of 0 fires whenever the event loop has handled its waiting events, so the window
  // still answers between steps.
  step_timer_->start(0);
}

// Does one piece of the search for each timeout. The timer is stopped here, once the run reports
// itself idle or there is none.
void Csearch_spec_dlg::Step() {
  if (!run_ || run_->RunStep() == DialogRun::kIdle) step_timer_->stop();
}

// Only tells the run to end; the timer is left going, and Step stops it when the run answers that
// it is idle.
void Csearch_spec_dlg::Terminate() {
  if (!Running()) return;
  run_->Terminate();
  ShowModel();
  combo_->edit()->setFocus();
}

// An id other than the three tested goes to the searched line.
void Csearch_spec_dlg::SetLine(int id, const std::string& text) {
  QLabel* line = id == kWorkLine     ? work_line_
                 : id == kLengthLine ? length_line_
                 : id == kFoundLine  ? found_line_
                                     : searched_line_;
  line->setText(ui::gui::FromUtf8(text));
}

void Csearch_spec_dlg::SetStatus(const std::string& text) {
  host_.SetStatusText(text);
}

void Csearch_spec_dlg::EnableResults() {
  results_->setEnabled(true);
}

// Names at most 12 texts and counts the rest: 15 texts give 12 names and "... and 3 more". The
// message is built at once and captured by value, as the list belongs to the caller and the box
// opens later.
void Csearch_spec_dlg::PassedOver(const std::vector<std::string>& texts) {
  // A run that left texts out must not pass for the whole search: a box says which.
  constexpr std::size_t kNamed = 12;
  QString text = "Some texts could not be searched, or not in full:\n";
  for (std::size_t i = 0; i < texts.size() && i < kNamed; ++i)
    text += "\n" + ui::gui::FromUtf8(texts[i]);
  if (texts.size() > kNamed)
    text += "\n... and " + QString::number(texts.size() - kNamed) + " more";
  // Shown once the run's step is over, not inside the timer that stepped it.
  QTimer::singleShot(0, this, [this, text] {
    QMessageBox::warning(this, ui::gui::FromUtf8(ui::LoadString(ui::kIdCaption)), text);
  });
}

// Showing the model again updates the Search and Terminate buttons to the state of the run.
void Csearch_spec_dlg::RunEnded() {
  ShowModel();
  host_.Beep();
}

// Counts the highlighted authors, or the whole list when none is highlighted: 5 marked out of 20
// give 5, none marked give 20. It reads the list as it stands now, not the one handed to the run.
int Csearch_spec_dlg::CapturedCountNow() {
  int highlighted = 0;
  for (const ListedAuthor& entry : editor_.list()) highlighted += entry.highlighted ? 1 : 0;
  return highlighted > 0 ? highlighted : static_cast<int>(editor_.list().size());
}

// Positions start at 0; one outside the list gives an empty name instead of reading past its end.
std::string Csearch_spec_dlg::DisplayNameAt(int position) {
  const auto& listed = editor_.list();
  return position >= 0 && position < static_cast<int>(listed.size())
             ? listed[static_cast<std::size_t>(position)].author.display_name
             : std::string();
}

bool Csearch_spec_dlg::event(QEvent* event) {
  // The main window's keys reach every window of the program; these the dialog answers
  // itself while it has the keyboard.
  if (event->type() == QEvent::ShortcutOverride) {
    // A ShortcutOverride event is a QKeyEvent, so the cast holds. Accepting it makes Qt send F9
    // and F11 on to keyPressEvent as plain key presses.
    const auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F9 || k->key() == Qt::Key_F11) {
      event->accept();
      return true;
    }
  }
  return QDialog::event(event);
}

// F9 hides the dialog without ending a run, and F11 asks the host for the results window. Other
// keys keep their QDialog meaning.
void Csearch_spec_dlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F9:
      hide_spec();
      return;
    case Qt::Key_F11:
      host_.ShowSearchResults();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace kelidon::search::gui
