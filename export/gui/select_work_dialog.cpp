/*
 * Shows works by title and yields the integer stored with the chosen row. AddTitle builds the rows
 * for both forms, and accept reads the selected row into result_; the modal form then ends its
 * exec loop, while the modeless one hides and posts a command to its owner. Throughout, -1 means
 * that nothing is chosen, so a row's own integer must not be negative. The list must be filled
 * before a choice can be made: by a timer in the modal form, by SetDocument in the other.
 */
#include "export/gui/select_work_dialog.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <string_view>

#include "betacode/beta_converter.h"
#include "corpus/gui/simple_combo_box.h"
#include "corpus/typed_name.h"
#include "text/cauthor.h"
#include "text/cccattext.h"
#include "ui/commands.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::exporting::gui {
namespace {

using ui::gui::FromUtf8;

void ShowError(QWidget* parent, int string_id) {
  QMessageBox::critical(parent, FromUtf8(ui::LoadString(ui::kIdCaption)),
                        FromUtf8(ui::LoadString(string_id)));
}

// Titles in the ID tables are written in Latin Beta Code, with "$" around Greek.
QString DisplayTitle(std::string_view title, bool raw) {
  if (raw) return FromUtf8(title);
  // A new converter for each title keeps an alphabet switch in one title from reaching the next.
  betacode::BetaConverter converter;
  converter.SetStartAlphabet(betacode::kLatin);
  return FromUtf8(converter.ConvertToUnicode(title));
}

}  // namespace

int SelectWorkDialog::ChooseWork(text::Cauthor& author, QWidget* parent, bool raw) {
  SelectWorkDialog dialog(parent, author, raw);
  if (dialog.exec() != QDialog::Accepted) return -1;
  // Narrowing loses nothing, since FillFromAuthor stores int indexes, and accept lets no negative
  // value through.
  return static_cast<int>(dialog.result_);
}

SelectWorkDialog::SelectWorkDialog(QWidget* parent, text::Cauthor& author, bool raw)
    : QDialog(parent), author_(&author), modal_form_(true), raw_(raw) {
  Build();
  setModal(true);
  // Filled once the window is up, so that a long list does not hold up its showing.
  QTimer::singleShot(0, this, &SelectWorkDialog::FillFromAuthor);
}

SelectWorkDialog::SelectWorkDialog(QWidget* owner, text::Cccattext* document, bool raw)
    : QDialog(owner), raw_(raw) {
  // Comes before SetDocument, which uses the list and the combo box made here.
  Build();
  setModal(false);
  SetDocument(document);
}

SelectWorkDialog::~SelectWorkDialog() = default;

void SelectWorkDialog::Build() {
  setWindowTitle(kTitle);
  auto* layout = new QVBoxLayout(this);
  combo_ = new corpus::gui::SimpleComboBox(this);
  combo_->edit()->setObjectName("combo172");
  list_ = combo_->list();
  list_->setObjectName("list172");
  list_->setMinimumSize(360, 240);
  layout->addWidget(combo_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &SelectWorkDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &SelectWorkDialog::reject);
  // The clicked item is ignored: accept reads the selection itself, so a double click passes the
  // same checks as OK.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void SelectWorkDialog::AddTitle(std::string_view title, std::int64_t item_data, int number) {
  const QString shown = DisplayTitle(title, raw_);
  // Giving the list as parent appends the item and hands over its ownership.
  auto* item = new QListWidgetItem(shown, list_);
  // Stored as the type that SelectedItemData reads back, wide enough for a 64-bit offset.
  item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(item_data));
  corpus::gui::SimpleComboBox::SetNames(item, corpus::WorkNames(shown.toStdString(), number));
}

void SelectWorkDialog::FillFromAuthor() {
  list_->clear();
  try {
    work_count_ = author_->ListWorks([this](std::string_view title, int index) {
      // kNoWork becomes -1, AddTitle's mark for an unknown number.
      const std::uint16_t number = author_->WorkNumber(index);
      AddTitle(title, index, number == text::Cauthor::kNoWork ? -1 : number);
    });
  } catch (const std::exception&) {
    // The author's files went missing since the window opened it: nothing to choose.
    work_count_ = 0;
  }
  combo_->SelectFirstIfNone();
}

void SelectWorkDialog::SetDocument(text::Cccattext* document) {
  list_->clear();
  combo_->edit()->clear();
  work_count_ = 0;
  if (!document) return;
  work_count_ = document->ListWorks(
      [this](std::string_view title, std::int64_t key) { AddTitle(title, key, -1); });
}

void SelectWorkDialog::ShowChooser() {
  if (work_count_ == 1) {
    // The row must be selected before accept, which would otherwise report that nothing is chosen.
    // The owner receives the same posted command as after a click on OK.
    SelectItem(0);
    accept();
    return;
  }
  combo_->SelectFirstIfNone();
  if (!isVisible()) showNormal();
  raise();
  activateWindow();
  combo_->edit()->setFocus();
}

std::int64_t SelectWorkDialog::SelectedItemData() const {
  const QListWidgetItem* item = list_->currentItem();
  // In Qt the current item need not be selected, so both are checked.
  return item && item->isSelected() ? item->data(Qt::UserRole).toLongLong() : -1;
}

void SelectWorkDialog::SelectItem(int index) {
  combo_->SelectRow(index);
}

int SelectWorkDialog::ItemCount() const {
  return list_->count();
}

void SelectWorkDialog::accept() {
  result_ = SelectedItemData();
  if (modal_form_) {
    // A refused choice returns without QDialog::accept, so the dialog stays open for another try.
    if (result_ < 0) {
      ShowError(this, ui::kIdNoWorkSelected);
      return;
    }
    QDialog::accept();
    return;
  }
  if (result_ < 0) {
    ShowError(this, ui::kIdNoWorkSelectedModeless);
    combo_->edit()->setFocus();
    return;
  }
  // Only hidden, because the dialog is used again and the owner reads the selection when the
  // command arrives.
  hide();
  Post(ui::ID_WORK_CHOSEN);
}

// The Escape key also ends here, as QDialog turns it into a call of reject.
void SelectWorkDialog::reject() {
  if (modal_form_) {
    QDialog::reject();
    return;
  }
  Post(ui::ID_WORK_CHOICE_CANCELLED);
  hide();
}

void SelectWorkDialog::Post(int command) {
  // Queued, so the owner reacts after accept or reject has returned. The command is captured by
  // value because this function has ended by then, and Qt drops the call if the dialog is
  // destroyed first.
  QMetaObject::invokeMethod(
      this, [this, command] { emit commandPosted(command); }, Qt::QueuedConnection);
}

}  // namespace kelidon::exporting::gui
