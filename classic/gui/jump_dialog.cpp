/*
 * Lays out a form of citation rows and turns what the user types into a jump that the owner
 * carries out. ShowAt fills the form for a position and copies it to the widgets; typing goes
 * through Edited into the form, whose lower rows are then copied back; accept asks the form to
 * look the citation up. The result stays in the form, where the owner reads it on the announced
 * signal. Closing only hides the dialog, so one object serves repeated ShowAt calls.
 */
#include "classic/gui/jump_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>

#include "ui/commands.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::classic::gui {
namespace {

// Control numbers of rows 1 to 5: level name, current value, start, end.
constexpr int kLabelIds[] = {176, 178, 182, 185, 188};
constexpr int kEditIds[] = {111, 115, 118, 121, 124};
constexpr int kStartIds[] = {191, 194, 197, 200, 204};
constexpr int kEndIds[] = {208, 211, 214, 216, 218};

using ui::gui::FromUtf8;

QLabel* Static(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString("static%1").arg(id));
  return label;
}

}  // namespace

// source_ is declared before form_ and so already holds the moved pointer when form_ is built on
// *source_. Swapping the two members would dereference an empty pointer.
JumpDialog::JumpDialog(QWidget* owner, std::unique_ptr<JumpSource> source, int level_count,
                       Variant variant)
    : QDialog(owner),
      owner_(owner),
      source_(std::move(source)),
      form_(*source_, level_count),
      variant_(variant) {
  setWindowTitle(kTitle);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Current", this), 0, 1);
  grid->addWidget(new QLabel("Start", this), 0, 2);
  grid->addWidget(new QLabel("End", this), 0, 3);
  for (int i = 0; i < form_.rows(); ++i) {
    RowWidgets& row = rows_[static_cast<std::size_t>(i)];
    row.label = Static(this, kLabelIds[i]);
    row.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.current = new QLineEdit(this);
    row.current->setObjectName(QString("edit%1").arg(kEditIds[i]));
    row.start = Static(this, kStartIds[i]);
    row.end = Static(this, kEndIds[i]);
    grid->addWidget(row.label, i + 1, 0);
    grid->addWidget(row.current, i + 1, 1);
    grid->addWidget(row.start, i + 1, 2);
    grid->addWidget(row.end, i + 1, 3);
    connect(row.current, &QLineEdit::textChanged, this,
            [this, i](const QString& text) { Edited(i, text); });
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* select = new QPushButton("Select", this);
  select->setObjectName("button1");
  select->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("button2");
  buttons->addStretch();
  buttons->addWidget(select);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(select, &QPushButton::clicked, this, &JumpDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &JumpDialog::reject);
}

JumpDialog::~JumpDialog() = default;

int JumpDialog::command() const {
  return variant_ == Variant::kBrowse ? ui::ID_BROWSE_JUMP_ANNOUNCED
                                      : ui::ID_CLASSIC_JUMP_ANNOUNCED;
}

void JumpDialog::ShowAt(std::int64_t position) {
  form_.Fill(position);
  ShowRows();
  if (isHidden()) show();
  raise();
  activateWindow();
  FocusFirst();
}

void JumpDialog::ShowRows() {
  // setText sends textChanged at once, which lands in Edited. The flag keeps these writes from
  // going back into the form as if they were typed.
  filling_ = true;
  for (int i = 0; i < form_.rows(); ++i) {
    const JumpForm::Row& row = form_.row(i);
    RowWidgets& widgets = rows_[static_cast<std::size_t>(i)];
    widgets.label->setText(FromUtf8(row.label));
    widgets.current->setText(FromUtf8(row.current));
    widgets.start->setText(FromUtf8(row.start));
    widgets.end->setText(FromUtf8(row.end));
    // In n mode only the first row stands for a level.
    widgets.current->setEnabled(!form_.n_mode() || i == 0);
  }
  filling_ = false;
}

void JumpDialog::Edited(int row, const QString& text) {
  if (filling_) return;
  if (!form_.Change(row, text.toUtf8().toStdString())) return;
  filling_ = true;
  // Only rows below the edited one are rewritten, so the cursor stays where the user types: with
  // four rows, an edit in row 1 refreshes rows 2 and 3.
  for (int i = row + 1; i < form_.rows(); ++i)
    rows_[static_cast<std::size_t>(i)].current->setText(FromUtf8(form_.row(i).current));
  filling_ = false;
}

void JumpDialog::FocusFirst() {
  QLineEdit* first = rows_[0].current;
  first->setFocus();
  first->selectAll();
}

void JumpDialog::accept() {
  if (form_.Select()) {
    FocusFirst();
    hide();
    // The owner's slot runs inside this emit and reads Found() and Target() there, so the form
    // must already hold the result.
    emit announced(command());
    return;
  }
  QMessageBox box(QMessageBox::Critical, FromUtf8(ui::LoadString(ui::kIdCaption)),
                  FromUtf8(ui::LoadString(ui::kIdLocationNotFound)),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  const int answer = box.exec();
  // Giving up needs both the browse variant and Cancel. With kClassic either answer falls through
  // to the first edit again.
  if (variant_ == Variant::kBrowse && answer == QMessageBox::Cancel) {
    hide();
    emit announced(command());
    return;
  }
  activateWindow();
  FocusFirst();
}

// QDialog::reject is not called, so no rejected or finished signal is sent; the owner just gets
// the keyboard back, if there is one.
void JumpDialog::reject() {
  hide();
  if (owner_) {
    owner_->activateWindow();
    owner_->setFocus();
  }
}

}  // namespace kelidon::classic::gui
