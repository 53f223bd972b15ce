/*
 * Runs a two-page dialog: a list is picked on the first page, and its sub-lists are turned into
 * author and work entries on the second. Showing a page queues a zero-delay load. LoadLists fills
 * the groups, choosing a group fills its lists, and LoadContents reads the index file whose key
 * PageShown stored. Display, Add and the Remove buttons change chosen_ and the entries widget
 * together, because row n of the widget must stay entry n of chosen_; filtering, removal and
 * searching rely on that match. SearchThese writes the author names out and then sends the host a
 * message.
 */
#include "canon/gui/canon_lists_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "betacode/font_table.h"
#include "canon/canon_hand_over.h"
#include "canon/canon_index.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "corpus/gui/simple_combo_box.h"
#include "corpus/typed_name.h"
#include "text/tool_host.h"
#include "ui/gui/qt_text.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::canon::gui {
namespace {

// Up to this many selected rows are taken out of the widget singly; from 257 on, RemoveSelected
// rebuilds the list instead.
constexpr std::size_t kRowsTakenOneByOne = 256;

// Auto-default is turned off because Qt turns it on for push buttons in a dialog, and a focused
// button would then take over Enter from the default that PageShown sets for the page. Names such
// as "button1" and "button2" occur on both pages, so a lookup by object name has to start from the
// page.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

QListWidget* List(const char* name, QAbstractItemView::SelectionMode mode, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setSelectionMode(mode);
  list->setMinimumSize(320, 260);
  return list;
}

// The rows selected, top to bottom.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->isSelected()) rows.push_back(row);
  return rows;
}

}  // namespace

// Builds both pages without reading a file. The widgets have to exist before the connections and
// the closing ListChosen and UpdateButtons calls, which dereference them.
Clstscdcn_sheet::Clstscdcn_sheet(text::ToolHost& host, QWidget* parent)
    : QDialog(parent, Qt::Tool), host_(host) {
  setObjectName("canonListsSheet");
  setModal(false);
  setWindowTitle(kCaption);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pages");

  // "Canon Lists": the list groups, and the lists of the chosen group.
  auto* lists_page = new QWidget;
  lists_page->setObjectName("page209");
  groups_ = List("list239", QAbstractItemView::SingleSelection, lists_page);
  group_label_ = new QLabel(lists_page);
  group_label_->setObjectName("static176");
  lists_list_ = List("list261", QAbstractItemView::SingleSelection, lists_page);
  view_contents_ = Button("&View Contents >>", "button1", lists_page);
  close_lists_ = Button("&Close", "button2", lists_page);
  auto* lists_grid = new QGridLayout;
  lists_grid->addWidget(new QLabel("Groups of lists:", lists_page), 0, 0);
  lists_grid->addWidget(group_label_, 0, 1);
  lists_grid->addWidget(groups_, 1, 0);
  lists_grid->addWidget(lists_list_, 1, 1);
  auto* lists_buttons = new QHBoxLayout;
  lists_buttons->addStretch();
  lists_buttons->addWidget(view_contents_);
  lists_buttons->addWidget(close_lists_);
  auto* lists_layout = new QVBoxLayout(lists_page);
  lists_layout->addLayout(lists_grid);
  lists_layout->addLayout(lists_buttons);

  // "List Contents": the sub-lists of the chosen list, and the entries chosen from them.
  auto* contents_page = new QWidget;
  contents_page->setObjectName("page212");
  sub_lists_ = List("list239", QAbstractItemView::ExtendedSelection, contents_page);
  entries_ = List("list261", QAbstractItemView::ExtendedSelection, contents_page);
  find_entry_ = new QLineEdit(contents_page);
  find_entry_->setObjectName("findEntry");
  find_entry_->setPlaceholderText("Find an author by name or number");
  // Lets eventFilter see the keys typed in this field first, so that Up, Down and the like move
  // through the entries while the text cursor stays here.
  find_entry_->installEventFilter(this);
  display_ = Button("&Display >>", "button263", contents_page);
  add_ = Button("&Add >>", "button264", contents_page);
  remove_ = Button("<< &Remove", "button265", contents_page);
  remove_all_ = Button("<< Remove A&ll", "button266", contents_page);
  search_ = Button("&Search These >>", "button1", contents_page);
  close_ = Button("Close", "button2", contents_page);
  view_lists_ = Button("<< &View Lists", "button151", contents_page);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* b : {display_, add_, remove_, remove_all_}) middle->addWidget(b);
  middle->addStretch();
  auto* contents_grid = new QGridLayout;
  contents_grid->addWidget(new QLabel("Sub-lists:", contents_page), 0, 0);
  contents_grid->addWidget(new QLabel("Authors and works:", contents_page), 0, 2);
  contents_grid->addWidget(sub_lists_, 1, 0);
  contents_grid->addLayout(middle, 1, 1);
  auto* entries_column = new QVBoxLayout;
  entries_column->addWidget(find_entry_);
  entries_column->addWidget(entries_);
  contents_grid->addLayout(entries_column, 1, 2);
  auto* contents_buttons = new QHBoxLayout;
  contents_buttons->addWidget(view_lists_);
  contents_buttons->addStretch();
  contents_buttons->addWidget(search_);
  contents_buttons->addWidget(close_);
  auto* contents_layout = new QVBoxLayout(contents_page);
  contents_layout->addLayout(contents_grid);
  contents_layout->addLayout(contents_buttons);

  // The order of the two tabs must match the Page enum (0 for the lists, 1 for the contents). They
  // are added before currentChanged is connected, so the tab widget's first choice of a page does
  // not start a load; that waits for ShowSheet or a later change of page.
  pages_->addTab(lists_page, "Canon Lists");
  pages_->addTab(contents_page, "List Contents");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);

  // Selection changes are ignored until the groups are in place, so GroupChosen does not run while
  // LoadLists is still filling the widget.
  connect(groups_, &QListWidget::itemSelectionChanged, this, [this] {
    if (lists_loaded_) GroupChosen();
  });
  connect(lists_list_, &QListWidget::itemSelectionChanged, this, &Clstscdcn_sheet::ListChosen);
  // A list is opened as its button says; a double click is the quicker way.
  connect(lists_list_, &QListWidget::itemDoubleClicked, view_contents_, &QPushButton::click);
  connect(view_contents_, &QPushButton::clicked, this,
          [this] { pages_->setCurrentIndex(kContentsPage); });
  connect(close_lists_, &QPushButton::clicked, this, &Clstscdcn_sheet::reject);
  connect(sub_lists_, &QListWidget::itemSelectionChanged, this, &Clstscdcn_sheet::UpdateButtons);
  connect(sub_lists_, &QListWidget::itemDoubleClicked, this, [this] { ShowSubLists(true); });
  connect(display_, &QPushButton::clicked, this, [this] { ShowSubLists(true); });
  connect(add_, &QPushButton::clicked, this, [this] { ShowSubLists(false); });
  connect(entries_, &QListWidget::itemSelectionChanged, this, &Clstscdcn_sheet::UpdateButtons);
  connect(find_entry_, &QLineEdit::textChanged, this, &Clstscdcn_sheet::FilterEntries);
  connect(remove_, &QPushButton::clicked, this, &Clstscdcn_sheet::RemoveSelected);
  connect(remove_all_, &QPushButton::clicked, this, &Clstscdcn_sheet::RemoveAll);
  connect(search_, &QPushButton::clicked, this, &Clstscdcn_sheet::SearchThese);
  connect(close_, &QPushButton::clicked, this, &Clstscdcn_sheet::reject);
  connect(view_lists_, &QPushButton::clicked, this,
          [this] { pages_->setCurrentIndex(kListsPage); });
  connect(pages_, &QTabWidget::currentChanged, this, &Clstscdcn_sheet::PageShown);
  // No list is selected yet, so this disables View Contents and the second tab until one is.
  ListChosen();
  UpdateButtons();
}

// Defined here, where CanonIndex is a complete type; the header only declares it, and its
// unique_ptr member needs the full type to delete it.
Clstscdcn_sheet::~Clstscdcn_sheet() = default;

// PageShown is called directly because the tab widget sends no currentChanged when the page stays
// the same. The call also makes a file that could not be used earlier be tried again.
void Clstscdcn_sheet::ShowSheet() {
  if (isHidden()) showNormal();
  raise();
  activateWindow();
  PageShown(pages_->currentIndex());
}

// Only hides the dialog and does not call QDialog::reject, so no result is set and no finished
// signal is sent. The chosen entries, the typed text and the files already read remain for the
// next ShowSheet.
void Clstscdcn_sheet::reject() {
  hide();
  host_.FocusMainWindow();
}

void Clstscdcn_sheet::PageShown(int page) {
  if (page == kListsPage) {
    setWindowTitle(kCaption);
    view_contents_->setDefault(true);
    // Filled once the page is painted.
    if (!lists_pending_) {
      // Keeps a single load queued, however often the page is shown before the event loop gets to
      // the timer.
      lists_pending_ = true;
      QTimer::singleShot(0, this, &Clstscdcn_sheet::LoadLists);
    }
    return;
  }
  close_->setDefault(true);
  const int row = lists_list_->currentRow();
  // The row is also the index into group_lists_, so it is checked against both ends; with no
  // current list there is nothing to load.
  if (row < 0 || row >= static_cast<int>(group_lists_.size())) return;
  const CanonList& list = group_lists_[static_cast<std::size_t>(row)];
  // The title names the list whenever its contents are shown, not only on its first showing.
  setWindowTitle(ui::gui::FromUtf8(list.title));
  // Coming back to the same list keeps its sub-lists and the entries collected so far. If its
  // index was missing or damaged, the test fails and the file is read again.
  if (list.key == shown_key_ && IndexUsable()) {
    sub_lists_->setFocus();
    return;
  }
  shown_key_ = list.key;
  // An empty index_ tells LoadContents to start over, and makes ShowSubLists do nothing in the
  // meantime. If a load is already queued, it will use the key just stored, since shown_key_ is
  // read only when the timer fires.
  index_.reset();
  if (!contents_pending_) {
    contents_pending_ = true;
    QTimer::singleShot(0, this, &Clstscdcn_sheet::LoadContents);
  }
}

void Clstscdcn_sheet::LoadLists() {
  lists_pending_ = false;
  const config::UserProfile* profile = host_.profile();
  // Once the groups are loaded, a later showing of the page only moves the focus. Without a
  // profile nothing is read, and the next showing tries again.
  if (!lists_loaded_ && profile) {
    host_.SetWaitCursor(true);
    lists_ = std::make_unique<CanonLists>(*profile);
    const FileCondition condition = lists_->condition();
    host_.SetWaitCursor(false);
    if (condition != FileCondition::kUsable) {
      // The status line tells what the box cannot: what is wrong with the file.
      if (condition == FileCondition::kDamaged)
        host_.SetStatusText(std::string(kCanonListsName) + " is damaged: " +
                            (lists_->damage().any() ? lists_->damage().first
                             : lists_->file().file().problem().kind != config::FileProblem::kNone
                                 ? lists_->file().file().problem().Describe()
                                 : "shorter than a canon lists file"));
      // Tried again the next time the page is shown.
      lists_.reset();
      Warn(condition == FileCondition::kMissing ? ui::kIdNoCanonListsFile
                                                : ui::kIdCanonListsFileDamaged);
    } else {
      groups_->clear();
      for (const ListGroup& g : lists_->Groups()) {
        auto* item = new QListWidgetItem(ui::gui::FromUtf8(g.label), groups_);
        item->setData(Qt::UserRole, g.group);
      }
      // Must be set before the first row is selected: the handler checks this flag, and with it
      // still false GroupChosen would not run and the lists beside the groups would stay empty.
      lists_loaded_ = true;
      groups_->setCurrentRow(0);  // fills the lists of the group
    }
  }
  lists_list_->setFocus();
}

void Clstscdcn_sheet::GroupChosen() {
  QListWidgetItem* item = groups_->currentItem();
  lists_list_->clear();
  group_lists_.clear();
  // The old lists are already gone at this point, so without a current group both the widget and
  // group_lists_ are left empty.
  if (!item || !lists_) return;
  group_label_->setText(item->text() + ":");
  // The group number comes from the item's data and not from its row, because it is the number in
  // the file. The rows below are added in the order of group_lists_, which PageShown indexes by
  // row.
  group_lists_ = lists_->Lists(item->data(Qt::UserRole).toInt());
  for (const CanonList& list : group_lists_) {
    auto* row =
        new QListWidgetItem(ui::gui::FromUtf8("[" + list.key + "]\t" + list.title), lists_list_);
    row->setData(Qt::UserRole, list.entry);
  }
  lists_list_->setCurrentRow(0);
}

// Keeps the button and the second tab in step, so that neither opens the contents page without a
// selected list.
void Clstscdcn_sheet::ListChosen() {
  const bool chosen = !lists_list_->selectedItems().isEmpty();
  view_contents_->setEnabled(chosen);
  pages_->setTabEnabled(kContentsPage, chosen);
}

bool Clstscdcn_sheet::IndexUsable() const {
  return index_ && index_->condition() == FileCondition::kUsable;
}

// Runs from the timer that PageShown starts. With index_ empty it drops the old sub-lists and
// clears contents_loaded_, which lets the reading below go ahead; when the contents are already
// loaded it returns and leaves the entries alone.
void Clstscdcn_sheet::LoadContents() {
  contents_pending_ = false;
  if (!index_) {
    sub_lists_->clear();
    contents_loaded_ = false;
  }
  const config::UserProfile* profile = host_.profile();
  if (contents_loaded_ || !profile) return;
  // Another list: what was chosen from the last one goes.
  entries_->clear();
  // Emptied together with the widget to keep rows and entries matched. This happens before the new
  // file is read, so the earlier entries are gone even if that file turns out to be missing or
  // damaged.
  chosen_.Clear();
  host_.SetWaitCursor(true);
  index_ = std::make_unique<CanonIndex>(*profile, shown_key_);
  betacode::FontTable* fonts = host_.font_table();
  for (std::size_t i = 0; i < index_->sub_lists().size(); ++i) {
    // Names are Beta Code with formatting codes, shown as Latin text.
    const std::string& name = index_->sub_lists()[i].name;
    auto* item =
        new QListWidgetItem(ui::gui::FromUtf8(fonts ? fonts->PlainLatin(name) : name), sub_lists_);
    // The position in sub_lists() is stored with the item, since that is the number ShowSubLists
    // later passes to AddSubLists. Without a font table the name is shown as its raw Beta Code.
    item->setData(Qt::UserRole, static_cast<int>(i));
  }
  host_.SetWaitCursor(false);
  UpdateButtons();
  sub_lists_->setFocus();
  switch (index_->condition()) {
    case FileCondition::kUsable:
      // Set for a usable index alone. After a missing or damaged one it stays false, and PageShown
      // discards that index at the next showing and reads the file again.
      contents_loaded_ = true;
      break;
    case FileCondition::kMissing:
      Warn(ui::kIdNoCanonIndexFile);
      break;
    case FileCondition::kDamaged:
      // The sub-lists read before the damage stay listed; the status line says what the
      // box cannot: the file and what is wrong with it.
      host_.SetStatusText(shown_key_ + ".BIN is damaged: " +
                          (index_->damage().any() ? index_->damage().first
                           : index_->problem().kind != config::FileProblem::kNone
                               ? index_->problem().Describe()
                               : "shorter than a canon index file"));
      Warn(ui::kIdCanonIndexFileDamaged);
      break;
  }
}

void Clstscdcn_sheet::ShowSubLists(bool replace) {
  const config::UserProfile* profile = host_.profile();
  // Only the presence of an index is asked for, not that it is usable, so sub-lists read before
  // the damage in a file can still be displayed or added.
  if (!index_ || !profile) return;
  std::vector<int> numbers;
  for (const int row : SelectedRows(sub_lists_))
    numbers.push_back(sub_lists_->item(row)->data(Qt::UserRole).toInt());
  if (numbers.empty()) return;
  host_.SetWaitCursor(true);
  if (replace) {
    chosen_.Clear();
    entries_->clear();
    find_entry_->clear();
  }
  // New entries go to the end of chosen_, so only those from this position on need rows. With 40
  // entries listed and 3 new ones added, rows 40 to 42 are appended; after a replace the count
  // starts at 0.
  const std::size_t before = chosen_.entries().size();
  // Authors are named from the TLG table whichever corpus is chosen on the File menu.
  const corpus::AuthorTable authors(*profile, corpus::kTlg, /*open_now=*/true, /*verify=*/false);
  // If the author table cannot be used, a null pointer is passed and the entries go by number,
  // such as "0012 001" in place of "Homerus w. 001". They are listed all the same, but have no
  // name to hand over.
  const int damaged = chosen_.AddSubLists(
      *index_, numbers, authors.table_status() == corpus::kUsable ? &authors : nullptr);
  QStringList rows;
  for (std::size_t i = before; i < chosen_.entries().size(); ++i)
    rows << ui::gui::FromUtf8(chosen_.entries()[i].Text());
  entries_->addItems(rows);
  // Text left in the search field applies to added rows too, so new entries it does not name are
  // hidden at once. Display has cleared the field beforehand.
  FilterEntries();
  host_.SetWaitCursor(false);
  UpdateButtons();
  if (damaged > 0) Warn(ui::kIdSubListDamaged);
}

void Clstscdcn_sheet::RemoveSelected() {
  const std::vector<int> rows = SelectedRows(entries_);
  // The row numbers were collected before anything changed, and the same set is removed from
  // chosen_ and from the widget; numbers taken in between would no longer fit both.
  chosen_.Remove(rows);
  // For rows 2, 5 and 7 the order is 7, 5, 2; taking row 2 first would move the old row 5 to 4.
  // takeItem gives up ownership of the item, which is why it is deleted here.
  if (rows.size() <= kRowsTakenOneByOne) {
    // From the last to the first, so that the rows still to go keep their places.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) delete entries_->takeItem(*r);
  } else {
    // Taking thousands of rows one by one would hold the program up: the rest are listed
    // afresh.
    entries_->clear();
    QStringList kept;
    for (const ListEntry& e : chosen_.entries()) kept << ui::gui::FromUtf8(e.Text());
    entries_->addItems(kept);
    // The rebuilt rows all start out visible, so the typed text has to be applied to them again.
    FilterEntries();
  }
  UpdateButtons();
}

// The typed text is left in the field, so entries put in later with Add are still filtered by it.
void Clstscdcn_sheet::RemoveAll() {
  chosen_.Clear();
  entries_->clear();
  UpdateButtons();
}

void Clstscdcn_sheet::SearchThese() {
  config::UserProfile* profile = host_.profile();
  if (entries_->count() == 0 || !profile) return;
  // The entries selected; with none, those shown (every entry unless a name is typed).
  std::vector<int> rows = SelectedRows(entries_);
  if (rows.empty()) rows = ShownRows();
  // HandOverNames takes an empty set of rows to mean every row. Without this return, a typed text
  // that hides all the entries would hand over all their authors.
  if (rows.empty()) return;
  const std::vector<std::string> names = chosen_.HandOverNames(rows);
  // Happens when none of the rows has an author found in the table.
  if (names.empty()) {
    Warn(ui::kIdNoCanonAuthorInTable);
    return;
  }
  // The names must be written before the message at the end is sent, so a failed write stops here
  // and no search is started.
  if (!WriteHandOver(profile->files(), profile->UserId(), names)) {
    Warn(ui::kIdCanonHandOverNotWritten);
    return;
  }
  // With 5000 rows the text speaks of the first 4096 of 5000 and the other 904. Rows are gathered
  // from top to bottom, so the ones left out are the lowest in the list.
  if (rows.size() > kMaxHandOverRows)
    host_.SetStatusText("Search These hands over the authors of the first " +
                        std::to_string(kMaxHandOverRows) + " of " + std::to_string(rows.size()) +
                        " entries; the other " + std::to_string(rows.size() - kMaxHandOverRows) +
                        " are left out");
  host_.HandleMessage(kSearchFromCanonMessage, 0);
}

// Has to run after each change to the selections, the entries or the filter, since the state of
// the buttons is worked out afresh from the widgets.
void Clstscdcn_sheet::UpdateButtons() {
  const bool sub_list = !sub_lists_->selectedItems().isEmpty();
  display_->setEnabled(sub_list);
  add_->setEnabled(sub_list);
  const bool listed = entries_->count() > 0;
  remove_->setEnabled(listed && !entries_->selectedItems().isEmpty());
  remove_all_->setEnabled(listed);
  // What is typed may hide every entry: there is nothing to search then.
  search_->setEnabled(listed && !ShownRows().empty());
}

// Hides rows without removing them, so row numbers still match chosen_. A row with no entry behind
// it counts as named and stays visible.
void Clstscdcn_sheet::FilterEntries() {
  const std::string typed = find_entry_->text().toStdString();
  const std::vector<ListEntry>& entries = chosen_.entries();
  int shown = 0;
  int last_shown = -1;
  for (int row = 0; row < entries_->count(); ++row) {
    bool named = true;
    if (row < static_cast<int>(entries.size())) {
      const ListEntry& entry = entries[static_cast<std::size_t>(row)];
      char key[16];
      // Joins the prefix and the number padded to four digits: author 12 with prefix "TLG" gives
      // "TLG0012". The typed text is compared with this key as well as with the row's text.
      std::snprintf(key, sizeof key, "%s%04d", entry.prefix.c_str(), entry.author);
      named = corpus::TypedNames(typed, corpus::AuthorNames(entry.Text(), key));
    }
    QListWidgetItem* item = entries_->item(row);
    entries_->setRowHidden(row, !named);
    // What is hidden is not acted on by Remove or Search These.
    if (!named) item->setSelected(false);
    if (named) {
      ++shown;
      last_shown = row;
    }
  }
  // When the typed text leaves one entry, it is selected so that Remove and Search These act on it
  // at once. The test for blank text keeps a list that simply holds one entry from being selected
  // unasked.
  if (shown == 1 && !find_entry_->text().trimmed().isEmpty()) {
    entries_->clearSelection();
    entries_->setCurrentRow(last_shown);
    entries_->scrollToItem(entries_->item(last_shown));
  }
  UpdateButtons();
}

std::vector<int> Clstscdcn_sheet::ShownRows() const {
  std::vector<int> rows;
  for (int row = 0; row < entries_->count(); ++row)
    if (!entries_->isRowHidden(row)) rows.push_back(row);
  return rows;
}

// Returning true keeps the key from the line edit, so Home and End move through the entries and
// not the text cursor. Other keys go on to the field as usual.
bool Clstscdcn_sheet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == find_entry_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_Home:
      case Qt::Key_End: {
        // The entries move under the field as if the list had the keyboard.
        const int row = corpus::gui::ShownRowAfterKey(entries_, key->key());
        // A negative row means there is no row to move to; the selection is then left as it was,
        // though the key is still used up.
        if (row >= 0) {
          entries_->clearSelection();
          entries_->setCurrentRow(row);
          entries_->scrollToItem(entries_->item(row));
        }
        return true;
      }
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Clstscdcn_sheet::Warn(int text_id) {
  host_.ShowMessage(ui::kBoxOk | ui::kIconExclamation, ui::kIdCaption, text_id);
}

}  // namespace kelidon::canon::gui
