#include "corpus/gui/simple_combo_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace kelidon::corpus::gui {
namespace {

// The keys that move the list's selection while the field has the focus.
bool IsListKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

SimpleComboBox::SimpleComboBox(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  edit_ = new QLineEdit(this);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The field keeps the focus; a click in the list still selects.
  list_->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(edit_);
  layout->addWidget(list_);
  setFocusProxy(edit_);
  edit_->installEventFilter(this);
  connect(list_, &QListWidget::currentTextChanged, edit_, [this](const QString& text) {
    const QSignalBlocker block(edit_);
    edit_->setText(text);
    edit_->selectAll();
  });
  connect(edit_, &QLineEdit::textEdited, this, &SimpleComboBox::SelectTyped);
}

void SimpleComboBox::SelectRow(int row) {
  if (row < 0 || row >= list_->count()) {
    list_->setCurrentRow(-1);
    return;
  }
  list_->setCurrentRow(row);
  list_->scrollToItem(list_->item(row));
}

void SimpleComboBox::SelectFirstIfNone() {
  const QListWidgetItem* item = list_->currentItem();
  if (list_->count() > 0 && !(item && item->isSelected())) SelectRow(0);
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (IsListKey(key->key()) && held == Qt::NoModifier) {
      // The list moves as if it had the focus: one entry, a page, or to either end.
      if (list_->count() > 0 && !list_->currentItem()) {
        SelectRow(0);
      } else {
        QKeyEvent moved(QEvent::KeyPress, key->key(), key->modifiers());
        QApplication::sendEvent(list_, &moved);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SimpleComboBox::SelectTyped(const QString& text) {
  const QSignalBlocker block(list_);
  for (int i = 0; i < list_->count(); ++i) {
    if (!text.isEmpty() && list_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
      list_->setCurrentRow(i);
      list_->scrollToItem(list_->item(i));
      return;
    }
  }
  // What is typed names no entry: nothing is selected.
  list_->setCurrentRow(-1);
}

}  // namespace kelidon::corpus::gui
