/*
 * Shows an editable font list in a Qt dialog and applies the result to the font table. Button
 * clicks change the list model, and Fill then redraws the list widget from it; selection changes
 * travel the other way, from widget to model. The list order is saved only when accept commits the
 * model, whereas Modify works on a font's own description file at once. All file, font and message
 * windows go through the prompts, so the dialog code runs the same with substitutes. ChooseFonts
 * wraps the whole cycle of dialog, table reload and failure report.
 */
#include "betacode/gui/choose_fonts_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include "betacode/gui/display_font.h"
#include "ui/gui/qt_text.h"
#include "ui/message_box.h"
#include "ui/string_table.h"

namespace kelidon::betacode::gui {

namespace {

constexpr std::string_view kWriteFailedMessage = "Could not write the font list to BETACONV.INI.";
constexpr std::string_view kWriteFailedCaption = "Font File Error";

using ui::gui::FromUtf8;

// The id goes into the object name, so 256 gives "button256", by which the button can be found.
// Auto-default is off because Qt otherwise lets a focused push button in a dialog take the Enter
// key from OK.
QPushButton* Button(const char* text, int id, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString("button%1").arg(id));
  button->setAutoDefault(false);
  return button;
}

// The low four bits of the type choose the buttons and the next four the icon. Any button set
// other than yes/no is shown with OK alone and returns kButtonOk however the box is closed.
int QtMessage(QWidget* parent, std::string_view text, std::string_view caption, unsigned type) {
  const bool yes_no = (type & 0xF) == ui::kBoxYesNo;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (type & 0xF0) {
    case ui::kIconError:
      icon = QMessageBox::Critical;
      break;
    case ui::kIconQuestion:
      icon = QMessageBox::Question;
      break;
    case ui::kIconExclamation:
      icon = QMessageBox::Warning;
      break;
    default:
      break;
  }
  QMessageBox box(icon, FromUtf8(caption), FromUtf8(text),
                  yes_no ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
  const int answer = box.exec();
  if (!yes_no) return ui::kButtonOk;
  // Closing a yes/no box without an answer counts as No, so a question is agreed to only by an
  // explicit Yes.
  return answer == QMessageBox::Yes ? ui::kButtonYes : ui::kButtonNo;
}

// Dots per inch for turning points into pixel heights, with 96 when there is no screen. At 96, a
// 12-point font becomes 12 × 96 / 72 = 16 pixels, stored as height -16.
double ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

ChooseFontsPrompts QtChooseFontsPrompts() {
  ChooseFontsPrompts prompts;
  prompts.open_font_file = [](QWidget* parent, const QString& directory) {
    QFileDialog dialog(parent, QString(), directory, "Configuration Files (*.ini)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("ini");
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
  };
  prompts.choose_font = [](QWidget* parent, FontDescription& description) {
    bool ok = false;
    // Passing true makes the font dialog open at the description's point size, kept in tenths (120
    // is 12 points), rather than at its pixel height.
    const QFont chosen = QFontDialog::getFont(&ok, DisplayFont(description, true), parent);
    // A cancelled dialog leaves the description untouched, and the false result tells ModifyFont
    // not to write the file.
    if (ok) description = DescriptionOfFont(chosen, description, ScreenDpi());
    return ok;
  };
  prompts.message = QtMessage;
  return prompts;
}

ChooseFontsDialog::ChooseFontsDialog(FontTable& table, QWidget* parent, ChooseFontsPrompts prompts)
    : QDialog(parent), table_(table), model_(table), prompts_(std::move(prompts)) {
  setWindowTitle("Choose Fonts");
  setObjectName(QString("dialog%1").arg(kChooseFontsDialog));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Supported Fonts:", this), 0, 0);
  list_ = new QListWidget(this);
  list_->setObjectName("list239");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list_, 1, 0, 6, 1);

  modify_ = Button("Modify", 256, this);
  move_up_ = Button("Move Up", 257, this);
  move_down_ = Button("Move Down", 258, this);
  add_font_ = Button("Add Font", 259, this);
  remove_ = Button("Remove", 260, this);
  int row = 1;
  for (QPushButton* b : {modify_, move_up_, move_down_, add_font_, remove_})
    layout->addWidget(b, row++, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  layout->addWidget(buttons, 7, 0, 1, 2);

  connect(buttons, &QDialogButtonBox::accepted, this, &ChooseFontsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ChooseFontsDialog::reject);
  connect(modify_, &QPushButton::clicked, this, &ChooseFontsDialog::Modify);
  connect(move_up_, &QPushButton::clicked, this, &ChooseFontsDialog::MoveUp);
  connect(move_down_, &QPushButton::clicked, this, &ChooseFontsDialog::MoveDown);
  connect(add_font_, &QPushButton::clicked, this, &ChooseFontsDialog::AddFont);
  connect(remove_, &QPushButton::clicked, this, &ChooseFontsDialog::Remove);
  connect(list_, &QListWidget::itemSelectionChanged, this, &ChooseFontsDialog::SelectionChanged);
  Fill();
}

void ChooseFontsDialog::Fill() {
  // Clearing and refilling would otherwise signal selection changes, and SelectionChanged would
  // overwrite the model's selection before it is restored below. With the signals blocked, the
  // buttons have to be updated by hand at the end.
  const QSignalBlocker blocker(list_);
  list_->clear();
  const auto& names = model_.file_names();
  const auto& descriptions = model_.descriptions();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A file without a "Description" is listed by its name rather than as a blank line.
    list_->addItem(FromUtf8(descriptions[i].empty() ? names[i] : descriptions[i]));
  }
  // Wide enough for the longest entry, which a scroll bar would otherwise have to bring in.
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
                         list_->verticalScrollBar()->sizeHint().width());
  if (model_.selected() >= 0)
    list_->setCurrentRow(model_.selected(), QItemSelectionModel::ClearAndSelect);
  UpdateButtons();
}

void ChooseFontsDialog::SelectionChanged() {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  // The model uses -1 for no selection.
  model_.Select(selected.isEmpty() ? -1 : list_->row(selected.front()));
  UpdateButtons();
}

void ChooseFontsDialog::UpdateButtons() {
  modify_->setEnabled(model_.CanModify());
  move_up_->setEnabled(model_.CanMoveUp());
  move_down_->setEnabled(model_.CanMoveDown());
  remove_->setEnabled(model_.CanRemove());
}

void ChooseFontsDialog::Modify() {
  // This must come before the index is used: a selection of -1 cast to size_t would point far
  // outside the list.
  if (!model_.CanModify()) return;
  const std::string& file = model_.file_names()[static_cast<std::size_t>(model_.selected())];
  table_.ModifyFont(file, [this](FontDescription& d) { return prompts_.choose_font(this, d); });
}

void ChooseFontsDialog::MoveUp() {
  if (model_.MoveUp()) Fill();
}

void ChooseFontsDialog::MoveDown() {
  if (model_.MoveDown()) Fill();
}

void ChooseFontsDialog::Remove() {
  if (model_.Remove()) Fill();
}

void ChooseFontsDialog::AddFont() {
  // Paths cross between Qt and std::filesystem as UTF-16, which keeps directory names outside the
  // local code page intact.
  const QString file = prompts_.open_font_file(
      this, QString::fromStdU16String(table_.files().directory().u16string()));
  if (file.isEmpty()) return;
  const auto answer = model_.AddFont(
      std::filesystem::path(file.toStdU16String()), [this](const std::string& question) {
        return prompts_.message(this, question, kFontExistsCaption,
                                ui::kBoxYesNo | ui::kIconQuestion) == ui::kButtonYes;
      });
  switch (answer) {
    case FontListModel::AddResult::kInvalidFile:
      prompts_.message(this, kInvalidFontFileMessage, kInvalidFontFileCaption,
                       ui::kBoxOk | ui::kIconError);
      return;
    case FontListModel::AddResult::kCopyFailed:
      prompts_.message(this, kCopyFailedMessage, kCopyFailedCaption, ui::kBoxOk | ui::kIconError);
      return;
    // The user has just declined the replacement, so there is nothing to report or redraw.
    case FontListModel::AddResult::kNotReplaced:
      return;
    case FontListModel::AddResult::kAdded:
    case FontListModel::AddResult::kReplaced:
      Fill();
      return;
  }
}

void ChooseFontsDialog::accept() {
  written_ = model_.Commit(table_);
  // On failure the dialog stays open with its edits, and OK can be pressed again.
  if (!written_) {
    prompts_.message(this, kWriteFailedMessage, kWriteFailedCaption, ui::kBoxOk | ui::kIconError);
    return;
  }
  QDialog::accept();
}

bool ChooseFonts(FontTable& table, QWidget* parent, const std::function<void(bool)>& wait_cursor,
                 ChooseFontsPrompts prompts) {
  // Copied before the prompts are moved into the dialog, since the message box is needed again
  // after it closes.
  const auto message = prompts.message;
  ChooseFontsDialog dialog(table, parent, std::move(prompts));
  if (dialog.exec() != QDialog::Accepted) return false;
  if (wait_cursor) wait_cursor(true);
  // Reloads even if the list order is unchanged, because Modify may have rewritten a font's
  // description file.
  const bool usable = table.Reload();
  if (wait_cursor) wait_cursor(false);
  if (!usable && message) {
    // As at start-up: 106 and 108 joined directly.
    message(parent,
            std::string(ui::LoadString(ui::kIdNoConversionTable)) +
                std::string(ui::LoadString(ui::kIdNoFontFiles)),
            ui::LoadString(ui::kIdCaption), ui::kBoxOk | ui::kIconExclamation);
  }
  // True even when the table is unusable: the windows must still be repainted, now with raw Beta
  // Code.
  return true;
}

}  // namespace kelidon::betacode::gui
