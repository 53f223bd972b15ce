/*
 * Lists the authors of the controller's author table in a modeless window and sends the chosen
 * entry back to the controller. ShowTool fetches the table, shows the window and queues
 * FillWhenVisible, which fills the list or lets the controller deal with an unusable table. A
 * filled list is kept between showings while the table's detected kind stays the same.
 */
#include "corpus/gui/author_selection_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/messages.h"

namespace kelidon::corpus::gui {

AuthorSelectionDialog::AuthorSelectionDialog(app::Controller& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
  setWindowTitle("Select Author or Library");
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  // A simple combo box: an edit over a list that stays open.
  edit_ = new QLineEdit(this);
  edit_->setObjectName("combo172");
  list_ = new QListWidget(this);
  list_->setObjectName("list172");
  list_->setMinimumSize(360, 360);
  layout->addWidget(edit_);
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &AuthorSelectionDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AuthorSelectionDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(list_, &QListWidget::currentTextChanged, edit_, [this](const QString& text) {
    const QSignalBlocker block(edit_);
    edit_->setText(text);
  });
  // textEdited is emitted for the user's typing but not for setText, so a name copied from the
  // list does not start a search.
  connect(edit_, &QLineEdit::textEdited, this, &AuthorSelectionDialog::SelectTyped);
}

void AuthorSelectionDialog::ShowTool(int /*flag*/) {
  table_ = controller_.author_table();
  if (isHidden()) showNormal();
  raise();
  activateWindow();
  // The zero timer runs the filling from the event loop, after this call has returned, so a long
  // listing or a message does not hold up the showing.
  QTimer::singleShot(0, this, &AuthorSelectionDialog::FillWhenVisible);
}

void AuthorSelectionDialog::FillWhenVisible() {
  if (table_ && table_->table_status() == kUsable) {
    if (listed_ && listed_kind_ == table_->detected_kind()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    list_->clear();
    for (const auto& item : table_->Listing(-1)) {
      auto* row = new QListWidgetItem(QString::fromUtf8(item.display_name.c_str()), list_);
      // The row carries its table entry, so accept depends neither on the row's position nor on
      // its text.
      row->setData(Qt::UserRole, item.entry);
    }
    QApplication::restoreOverrideCursor();
    if (table_->table_status() == kUsable) {
      listed_ = true;
      listed_kind_ = table_->detected_kind();
    }
    return;
  }
  list_->clear();
  listed_ = false;
  // A missing table is treated like any status other than kOtherCorpus and asks for a retry.
  const int message = table_ && table_->table_status() == kOtherCorpus ? app::CM_WRONG_CORPUS
                                                                       : app::CM_RETRY_CORPUS;
  const int answer = controller_.HandleMessage(message, 0);
  setFocus();
  if (answer == app::kDone) {
    table_ = controller_.author_table();
    // Queuing the next attempt instead of calling it directly keeps repeated failures from nesting
    // ever deeper.
    QTimer::singleShot(0, this, &AuthorSelectionDialog::FillWhenVisible);
  } else {
    hide();
  }
}

void AuthorSelectionDialog::SelectTyped(const QString& text) {
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
      // Without the block, selecting the row would put its full name into the field and overwrite
      // what the user is still typing.
      const QSignalBlocker block(list_);
      list_->setCurrentRow(i);
      list_->scrollToItem(list_->item(i));
      return;
    }
  }
}

void AuthorSelectionDialog::accept() {
  // The window is hidden before the controller opens the author; with no row selected, closing is
  // all that happens.
  hide();
  const QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  controller_.HandleMessage(app::CM_OPEN_AUTHOR, item->data(Qt::UserRole).toInt());
}

}  // namespace kelidon::corpus::gui
