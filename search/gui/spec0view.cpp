/*
 * Shows a combo box of authors beside the list of those chosen, and keeps both in step with an
 * AuthorListEditor that holds the real state. An editing button goes through Act, which copies the
 * widgets' selections into the editor, runs one editor method, and redraws list and buttons from
 * the result. Activate puts off the loading of the author table to a timer step, and Leave does
 * nothing until that step has set initialised_. After that, Leave is what writes the list into the
 * document; the nextPage signal carries nothing itself.
 */
#include "search/gui/spec0view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/user_profile.h"
#include "corpus/gui/simple_combo_box.h"
#include "corpus/typed_name.h"
#include "search/search_doc.h"
#include "search/search_host.h"
#include "ui/gui/qt_text.h"

namespace kelidon::search::gui {
namespace {

using ui::gui::FromUtf8;

// The id makes the object name (263 gives "button263") and is also the key in buttons_.
struct Button {
  int id;
  const char* text;
};
// The connections and Redraw look these ids up with buttons_[id], and operator[] of a std::map
// inserts a null pointer for a missing key, so an id changed here must change there too.
constexpr Button kListButtons[] = {
    {263, "&Add >>"},
    {264, "<< &Remove"},
    {265, "Add All >>"},
    {266, "<< Remove A&ll"},
    {267, "Save as &Default List"},
    {293, "Retrieve De&fault List"},
    {294, "Deselect Hi&ghlighted Authors"},
};
// These two share buttons_ with the ids above, so their values must stay distinct from those.
constexpr int kContinue = 1;
constexpr int kCancel = 2;

// The favourites live in the user's files; before a user is identified (the main window
// offers no search then) an empty folder stands in.
const config::ProfileFiles& FilesOf(SearchHost& host) {
  // Static, because the function returns a reference that has to outlive the call.
  static const config::ProfileFiles kNone{std::filesystem::path()};
  return host.profile() ? host.profile()->files() : kNone;
}

}  // namespace

// The editor gets its files and user id once, from the profile the host has at this moment;
// without one it starts with kNone and an empty id.
Cspec0view::Cspec0view(SearchHost& host, Csearch_doc& document, QWidget* parent)
    : QWidget(parent),
      host_(host),
      document_(document),
      editor_(Front::kAuthorPage, FilesOf(host),
              host.profile() ? host.profile()->UserId() : std::string()) {
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Authors:", this), 0, 0);
  combo_ = new corpus::gui::SimpleComboBox(this);
  combo_->edit()->setObjectName("combo172");
  combo_->list()->setObjectName("list172");
  combo_->list()->setMinimumSize(260, 300);
  layout->addWidget(combo_, 1, 0);

  auto* column = new QVBoxLayout;
  for (const Button& b : kListButtons) {
    auto* button = new QPushButton(b.text, this);
    button->setObjectName(QString("button%1").arg(b.id));
    // Disabled until there is an editor state to draw; Redraw sets the buttons from it.
    button->setEnabled(false);
    column->addWidget(button);
    buttons_[b.id] = button;
  }
  column->addStretch(1);
  layout->addLayout(column, 1, 1);

  layout->addWidget(new QLabel("SEARCH THESE AUTHORS:", this), 0, 2);
  list_ = new QListWidget(this);
  list_->setObjectName("list239");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumSize(260, 300);
  layout->addWidget(list_, 1, 2);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const Button& b : {Button{kContinue, "&Continue >>"}, Button{kCancel, "Cancel"}}) {
    auto* button = new QPushButton(b.text, this);
    button->setObjectName(QString("button%1").arg(b.id));
    row->addWidget(button);
    buttons_[b.id] = button;
  }
  buttons_[kContinue]->setEnabled(false);
  layout->addLayout(row, 2, 0, 1, 3);

  connect(buttons_[263], &QPushButton::clicked, this, [this] { Act(&AuthorListEditor::Add); });
  connect(buttons_[264], &QPushButton::clicked, this, [this] { Act(&AuthorListEditor::Remove); });
  connect(buttons_[265], &QPushButton::clicked, this, [this] {
    host_.SetWaitCursor(true);
    Act(&AuthorListEditor::AddAll);
    host_.SetWaitCursor(false);
  });
  connect(buttons_[266], &QPushButton::clicked, this,
          [this] { Act(&AuthorListEditor::RemoveAll); });
  connect(buttons_[267], &QPushButton::clicked, this,
          [this] { Act(&AuthorListEditor::SaveDefault); });
  connect(buttons_[293], &QPushButton::clicked, this, [this] {
    // The table comes first, as it gives the editor its corpus kind and choices; if it stays
    // unusable, the list is left as it was.
    if (EnsureAuthorTable()) Act(&AuthorListEditor::RetrieveDefault);
  });
  connect(buttons_[294], &QPushButton::clicked, this, [this] { Act(&AuthorListEditor::Deselect); });
  connect(buttons_[kContinue], &QPushButton::clicked, this, &Cspec0view::nextPage);
  connect(buttons_[kCancel], &QPushButton::clicked, this, &Cspec0view::closeRequested);
  // Typing selects in the combo list with its signals blocked: the edit tells instead.
  connect(combo_->edit(), &QLineEdit::textEdited, this, &Cspec0view::TakeComboSelection);
  connect(combo_->list(), &QListWidget::itemSelectionChanged, this,
          &Cspec0view::TakeComboSelection);
  connect(combo_->list(), &QListWidget::itemDoubleClicked, this,
          [this] { Act(&AuthorListEditor::Add); });
  connect(combo_->edit(), &QLineEdit::returnPressed, this, [this] {
    // Return obeys the state of the Add button, since Act does not check whether an action is
    // allowed.
    if (buttons_[263]->isEnabled()) Act(&AuthorListEditor::Add);
  });
  connect(list_, &QListWidget::itemSelectionChanged, this, &Cspec0view::TakeHighlights);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // A double click removes the author clicked.
    list_->clearSelection();
    // Act reads the highlights back from the widget, so this row must be the one selected before
    // Remove runs. With rows 1 and 4 highlighted and row 2 double clicked, the editor is told of
    // row 2 alone.
    item->setSelected(true);
    Act(&AuthorListEditor::Remove);
  });
  setFocusProxy(combo_);
}

QListWidget* Cspec0view::choices() const {
  return combo_->list();
}

void Cspec0view::Activate() {
  combo_->setFocus(Qt::OtherFocusReason);
  // A second call before the timer fires must not queue the step twice.
  if (init_pending_) return;
  init_pending_ = true;
  host_.SetWaitCursor(true);
  // Once the page has painted: a corpus check may ask the user to insert a disc.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the table is tried, so that a later Activate can try again after a failure.
    init_pending_ = false;
    // A list that already holds authors is kept when the user comes back to the page.
    if (list_->count() == 0) {
      if (!EnsureAuthorTable()) {
        host_.SetWaitCursor(false);
        emit closeRequested();
        return;
      }
      Act(&AuthorListEditor::RetrieveDefault);
    }
    // Until this is set Leave returns at once, so a page left before its list was ready does not
    // wipe the document's authors.
    initialised_ = true;
    host_.SetWaitCursor(false);
  });
}

bool Cspec0view::EnsureAuthorTable() {
  int status = 0;
  corpus::AuthorTable* table = host_.CheckedAuthorTable(&status);
  // Each round shows what is wrong with the corpus; the answer 0 checks again, another one gives
  // up. The wait cursor is off while the message is up.
  while (status != 0) {
    host_.SetWaitCursor(false);
    const int message = status == corpus::kOtherCorpus ? kWrongCorpusMessage : kRetryCorpusMessage;
    if (host_.HandleMessage(message, 0) != 0) return false;
    host_.SetWaitCursor(true);
    table = host_.CheckedAuthorTable(&status);
  }
  if (!table) return false;
  // The detected kind wins; the kind the table was built for is the fallback when detection gave
  // none.
  const int kind = table->detected_kind() != corpus::kUnknownCorpus ? table->detected_kind()
                                                                    : table->built_for_kind();
  // Filled for the first table and again when the corpus kind changes; otherwise the combo box
  // keeps its text and selection.
  if (!editor_.filled() || editor_.corpus_kind() != kind) {
    host_.SetWaitCursor(true);
    editor_.FillChoices(kind, AuthorChoices(*table));
    // With signals on, clearing and filling could run TakeComboSelection halfway through, while
    // rows and choices do not match yet.
    const QSignalBlocker block(combo_->list());
    combo_->list()->clear();
    // The items must keep the order of editor_.choices(), because TakeComboSelection passes a row
    // number to SelectChoice.
    for (const AuthorChoice& choice : editor_.choices()) {
      auto* item = new QListWidgetItem(FromUtf8(choice.display_name), combo_->list());
      corpus::gui::SimpleComboBox::SetNames(
          item, corpus::AuthorNames(choice.display_name, choice.identifier));
    }
    combo_->edit()->clear();
    Redraw();
  }
  return true;
}

void Cspec0view::Leave() {
  if (!initialised_) return;
  if (config::UserProfile* profile = host_.profile()) {
    if (TakeListLanguage(*profile, editor_.ListLanguage(profile->SearchLanguage())))
      profile->SaveSettings();
  }
  // Emptied first, so that leaving the page a second time replaces the authors and does not add
  // them again.
  document_.clear_spec();
  for (const SpecAuthor& a : editor_.CaptureDocumentAuthors())
    document_.add_spec_author(a.display_name, a.identifier, a.corpus_kind, a.latin ? 1 : 0);
  // A search document keeps at most 1024 authors: the rest are said to be left out.
  if (const std::size_t left_out = editor_.LeftOutOfCapture(); left_out > 0)
    host_.SetStatusText("The search takes the first " + std::to_string(editor_.CaptureLimit()) +
                        " of the authors chosen; " + std::to_string(left_out) +
                        " more are left out (highlight at most " +
                        std::to_string(editor_.CaptureLimit()) + " to choose which)");
}

void Cspec0view::TakeComboSelection() {
  const QListWidgetItem* item = combo_->list()->currentItem();
  // An item can be current without being selected, and then it does not count: -1 is passed for no
  // choice. With the third row selected, 2 is passed.
  editor_.SelectChoice(item && item->isSelected() ? combo_->list()->row(item) : -1);
  buttons_[263]->setEnabled(editor_.buttons().add);
}

void Cspec0view::TakeHighlights() {
  // Redraw's own setSelected() calls fire this slot too; without the flag a half-built list would
  // overwrite the editor's highlights while Redraw is still reading them.
  if (redrawing_) return;
  for (int i = 0; i < list_->count(); ++i) editor_.SetHighlight(i, list_->item(i)->isSelected());
  buttons_[294]->setEnabled(editor_.buttons().deselect);
}

// The selections go in first because the editor's methods take no arguments and work on what it
// was last told. Redraw follows the action, which may have changed the list, the highlights and
// the button states.
void Cspec0view::Act(void (AuthorListEditor::*action)()) {
  TakeComboSelection();
  TakeHighlights();
  const bool adding = action == &AuthorListEditor::Add;
  // The action returns nothing, so a successful Add is seen from the length: 5 before and 6 after
  // clears the combo box, while 5 and 5 leaves the typed text in place.
  const int listed = static_cast<int>(editor_.list().size());
  (editor_.*action)();
  if (std::optional<Notice> notice = editor_.TakeNotice())
    host_.ShowMessage(notice->type, notice->caption, notice->text);
  if (adding && static_cast<int>(editor_.list().size()) > listed) {
    // The author went over: the combo box is ready for the next one.
    const QSignalBlocker block(combo_->list());
    combo_->SelectRow(-1);
    combo_->edit()->clear();
  }
  Redraw();
  combo_->setFocus(Qt::OtherFocusReason);
}

void Cspec0view::Redraw() {
  redrawing_ = true;
  list_->clear();
  for (const ListedAuthor& a : editor_.list()) {
    auto* item = new QListWidgetItem(FromUtf8(a.author.display_name), list_);
    item->setSelected(a.highlighted);
  }
  redrawing_ = false;
  // The editor decides what is enabled; the page adds one rule of its own, for "Add All >>".
  const ButtonStates& b = editor_.buttons();
  buttons_[263]->setEnabled(b.add);
  buttons_[264]->setEnabled(b.remove);
  // Before anything is listed every author may go over at once.
  buttons_[265]->setEnabled(b.add_all || (editor_.filled() && editor_.list().empty()));
  buttons_[266]->setEnabled(b.remove_all);
  buttons_[267]->setEnabled(b.save);
  buttons_[293]->setEnabled(b.retrieve);
  buttons_[294]->setEnabled(b.deselect);
  buttons_[kContinue]->setEnabled(b.start);
}

}  // namespace kelidon::search::gui
