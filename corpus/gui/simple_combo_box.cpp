#include "corpus/gui/simple_combo_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "corpus/typed_name.h"

namespace kelidon::corpus::gui {
namespace {

// Where an entry keeps its names; Qt::UserRole is the owner's.
constexpr int kNamesRole = Qt::UserRole + 1;

std::vector<std::string> NamesOf(const QListWidgetItem* item) {
  const QVariant stored = item->data(kNamesRole);
  if (!stored.isValid()) return {item->text().toStdString()};
  std::vector<std::string> names;
  for (const QString& name : stored.toStringList()) names.push_back(name.toStdString());
  return names;
}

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
    // The owner took the selection away (an author added): the field is empty, the
    // whole list shown.
    if (text.isEmpty()) ShowAll();
  });
  connect(edit_, &QLineEdit::textEdited, this, &SimpleComboBox::SelectTyped);
  // A field emptied by its owner (the next author to add) shows the whole list again.
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty()) ShowAll();
  });
}

void SimpleComboBox::SetNames(QListWidgetItem* item, const std::vector<std::string>& names) {
  QStringList stored;
  for (const std::string& name : names) stored << QString::fromStdString(name);
  item->setData(kNamesRole, stored);
}

void SimpleComboBox::SelectRow(int row) {
  if (row < 0 || row >= list_->count()) {
    list_->setCurrentRow(-1);
    return;
  }
  if (list_->isRowHidden(row)) ShowAll();
  list_->setCurrentRow(row);
  list_->scrollToItem(list_->item(row));
}

void SimpleComboBox::SelectFirstIfNone() {
  const QListWidgetItem* item = list_->currentItem();
  if (FirstShown() >= 0 && !(item && item->isSelected())) SelectRow(FirstShown());
}

void SimpleComboBox::ShowAll() {
  for (int i = 0; i < list_->count(); ++i) list_->setRowHidden(i, false);
}

int ShownRowAfterKey(const QListWidget* list, int key) {
  // The list moves as if it had the focus, over the entries shown: one entry, a page, or
  // to either end; from nothing selected, to the first.
  std::vector<int> shown;
  for (int i = 0; i < list->count(); ++i)
    if (!list->isRowHidden(i)) shown.push_back(i);
  if (shown.empty()) return -1;
  const QListWidgetItem* current = list->currentItem();
  if (!current || !current->isSelected() || list->isRowHidden(list->row(current)))
    return key == Qt::Key_End ? shown.back() : shown.front();
  const auto at = std::lower_bound(shown.begin(), shown.end(), list->row(current));
  const int here = static_cast<int>(at - shown.begin());
  const int row_height = std::max(1, list->sizeHintForRow(shown.front()));
  const int page = std::max(1, list->viewport()->height() / row_height - 1);
  const int last = static_cast<int>(shown.size()) - 1;
  int to = here;
  switch (key) {
    case Qt::Key_Up:
      to = here - 1;
      break;
    case Qt::Key_Down:
      to = here + 1;
      break;
    case Qt::Key_PageUp:
      to = here - page;
      break;
    case Qt::Key_PageDown:
      to = here + page;
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = last;
      break;
    default:
      break;
  }
  return shown[static_cast<std::size_t>(std::clamp(to, 0, last))];
}

int SimpleComboBox::FirstShown() const {
  for (int i = 0; i < list_->count(); ++i)
    if (!list_->isRowHidden(i)) return i;
  return -1;
}

bool SimpleComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (IsListKey(key->key()) && held == Qt::NoModifier) {
      const int row = ShownRowAfterKey(list_, key->key());
      if (row >= 0) SelectRow(row);
      // The field holds the entry reached, even when the move could go no further.
      if (const QListWidgetItem* item = list_->currentItem(); item && item->isSelected()) {
        const QSignalBlocker block(edit_);
        edit_->setText(item->text());
        edit_->selectAll();
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SimpleComboBox::SelectTyped(const QString& text) {
  const QSignalBlocker block(list_);
  const std::string typed = text.toStdString();
  const QString start = text.trimmed();
  int starts_with = -1;
  int first = -1;
  for (int i = 0; i < list_->count(); ++i) {
    const QListWidgetItem* item = list_->item(i);
    const bool shown = TypedNames(typed, NamesOf(item));
    list_->setRowHidden(i, !shown);
    if (!shown) continue;
    if (first < 0) first = i;
    if (starts_with < 0 && item->text().startsWith(start, Qt::CaseInsensitive)) starts_with = i;
  }
  // An empty field, or what is typed names no entry: nothing is selected.
  const int row = start.isEmpty() ? -1 : starts_with >= 0 ? starts_with : first;
  list_->setCurrentRow(row);
  if (row >= 0) list_->scrollToItem(list_->item(row));
}

}  // namespace kelidon::corpus::gui
