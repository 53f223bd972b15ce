/*
 * Shows a modal one-field dialog and turns what was typed into a byte offset. Ask runs it; OK
 * leads to accept, which has ReadOffsetText parse the edit and then cancels, keeps the dialog
 * open, or stores the offset and closes. The stored offset therefore means something only after
 * acceptance.
 */
#include "browse/gui/go_to_offset_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "browse/offset_text.h"

namespace kelidon::browse::gui {

GoToOffsetDialog::GoToOffsetDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Go to Offset");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Offset:", this));
  edit_ = new QLineEdit(this);
  edit_->setObjectName("edit111");
  row->addWidget(edit_, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  // accept is virtual, so OK reaches the override below although the base class's member is named
  // here.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  edit_->setFocus();
}

void GoToOffsetDialog::accept() {
  const OffsetText read = ReadOffsetText(edit_->text().toStdString());
  switch (read.kind) {
    case OffsetText::Kind::kEmpty:
      reject();
      return;
    case OffsetText::Kind::kNoNumber:
      // Nothing to go to: the text stays for correcting rather than meaning offset 0.
      edit_->selectAll();
      edit_->setFocus();
      return;
    case OffsetText::Kind::kOffset:
      offset_ = read.offset;
      // Only this base call closes the dialog as accepted, so offset_ is set before it.
      QDialog::accept();
      return;
  }
}

bool GoToOffsetDialog::Ask(QWidget* parent, std::int64_t* offset) {
  GoToOffsetDialog dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A caller may pass null to learn only whether OK was given.
  if (offset) *offset = dialog.Offset();
  return true;
}

}  // namespace kelidon::browse::gui
