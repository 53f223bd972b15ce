/*
 * Lists the authors of the current corpus and sends the chosen one to the controller as
 * CM_OPEN_AUTHOR. ShowTool fetches the table and brings the window up, and FillWhenVisible then
 * fills the list from a timer or, if the table is unusable, asks the controller what to do. The
 * table belongs to the controller, which may replace it during a check, so table_ has to be
 * fetched again after one.
 */
#include "app/gui/author_selection_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <string>

#include "app/messages.h"
#include "corpus/gui/simple_combo_box.h"
#include "corpus/typed_name.h"

namespace kelidon::app::gui {

AuthorSelectionDialog::AuthorSelectionDialog(app::Controller& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
  setWindowTitle("Select Author or Library");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  combo_ = new corpus::gui::SimpleComboBox(this);
  combo_->edit()->setObjectName("combo172");
  list_ = combo_->list();
  list_->setObjectName("list172");
  list_->setMinimumSize(360, 360);
  layout->addWidget(combo_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &AuthorSelectionDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AuthorSelectionDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void AuthorSelectionDialog::ShowTool(int /*flag*/) {
  table_ = controller_.author_table();
  if (isHidden()) showNormal();
  raise();
  activateWindow();
  // Deferred to the event loop so that the window can appear before a long listing is read.
  QTimer::singleShot(0, this, &AuthorSelectionDialog::FillWhenVisible);
}

void AuthorSelectionDialog::FillWhenVisible() {
  if (table_ && table_->table_status() == corpus::kUsable) {
    // A list already filled for this corpus kind is reused, which saves reading the table again
    // and keeps the user's selection.
    if (listed_ && listed_kind_ == table_->detected_kind()) {
      combo_->SelectFirstIfNone();
      return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    list_->clear();
    for (const auto& item : table_->Listing(-1)) {
      auto* row = new QListWidgetItem(QString::fromUtf8(item.display_name.c_str()), list_);
      // The row carries its entry number in the table, because accept() must send that number and
      // not the row's position.
      row->setData(Qt::UserRole, item.entry);
      corpus::gui::SimpleComboBox::SetNames(
          row, corpus::AuthorNames(item.display_name, table_->entry_key(item.entry)));
    }
    QApplication::restoreOverrideCursor();
    // Tested again after the listing has been read, so the kind is recorded only for a table that
    // is still usable.
    if (table_->table_status() == corpus::kUsable) {
      listed_ = true;
      listed_kind_ = table_->detected_kind();
    }
    // The list holds only what could be read: say that the table is damaged, and where.
    if (const config::Damage& damage = table_->damage(); damage.any())
      controller_.SetStatusText(table_->file().path() +
                                " is damaged: " + std::to_string(damage.count) +
                                " passed over (first: " + damage.first + ")");
    combo_->SelectFirstIfNone();
    return;
  }
  list_->clear();
  listed_ = false;
  // The controller leaves CM_WRONG_CORPUS unhandled, so that case ends in hiding the dialog.
  // CM_RETRY_CORPUS, also used when there is no table, asks the user and returns kDone once a
  // check passes.
  const int message = table_ && table_->table_status() == corpus::kOtherCorpus
                          ? app::CM_WRONG_CORPUS
                          : app::CM_RETRY_CORPUS;
  const int answer = controller_.HandleMessage(message, 0);
  setFocus();
  if (answer == app::kDone) {
    // The successful retry built a new table, so the old pointer must not be used again.
    table_ = controller_.author_table();
    QTimer::singleShot(0, this, &AuthorSelectionDialog::FillWhenVisible);
  } else {
    hide();
  }
}

// Replaces QDialog's accept for OK and double click: the window is only hidden and can be shown
// again with its list. With no current row it closes without opening anything.
void AuthorSelectionDialog::accept() {
  hide();
  const QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  controller_.HandleMessage(app::CM_OPEN_AUTHOR, item->data(Qt::UserRole).toInt());
}

}  // namespace kelidon::app::gui
