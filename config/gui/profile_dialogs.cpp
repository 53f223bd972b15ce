#include "config/gui/profile_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::config::gui {
namespace {

using ui::gui::FromUtf8;

void ShowError(QWidget* parent, int string_id) {
  QMessageBox::critical(parent, FromUtf8(ui::LoadString(ui::kIdCaption)),
                        FromUtf8(ui::LoadString(string_id)));
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// A line edit keeps 2 pixels between its text and either side of its contents.
constexpr int kLineEditTextMargin = 2;

// Makes the edit wide enough to show its grey hint whole, not cut off with an ellipsis.
void FitPlaceholder(QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const QFontMetrics metrics = edit->fontMetrics();
  const QMargins margins = edit->textMargins();
  // Two characters to spare: the styles' own inner margins differ from one platform to the next.
  const QSize text(metrics.horizontalAdvance(edit->placeholderText()) + 2 * kLineEditTextMargin +
                       margins.left() + margins.right() + 2 * metrics.averageCharWidth(),
                   metrics.height());
  edit->setMinimumWidth(
      edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit).width());
}

// A box of text lines with OK and Cancel: dialogs 122 and 119.
bool Notice(QWidget* parent, const char* caption, const QStringList& lines) {
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(lines.join('\n'), &dialog));
  layout->addWidget(OkCancel(&dialog));
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

UserIdDialog::UserIdDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Please Enter Your USER ID");
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32));
  head->addWidget(icon);
  head->addWidget(new QLabel("Kelidon\n1.0e", this));
  layout->addLayout(head);
  layout->addWidget(new QLabel("Enter your 3 letter user ID\n(usually initials are used)", this));
  edit_ = new QLineEdit(this);
  edit_->setObjectName("edit111");
  edit_->setMaxLength(3);
  layout->addWidget(edit_);
  layout->addWidget(OkCancel(this));
}

QString UserIdDialog::user_id() const { return edit_->text(); }

void UserIdDialog::accept() {
  if (!IsValidUserId(edit_->text().toStdString())) {
    ShowError(this, ui::kIdNeedThreeLetters);
    edit_->setFocus();
    return;
  }
  QDialog::accept();
}

CdLocationDialog::CdLocationDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("CD ROM Drive Letter");
  auto* layout = new QVBoxLayout(this);
#ifdef _WIN32
  layout->addWidget(new QLabel("Enter Drive Letter for CD ROM:", this));
#else
  layout->addWidget(new QLabel("Enter the folder where the CD ROM is mounted:", this));
#endif
  auto* row = new QHBoxLayout;
  edit_ = new QLineEdit(this);
  edit_->setObjectName("edit111");
  row->addWidget(edit_);
  auto* browse = new QToolButton(this);
  browse->setText("...");
  browse->setToolTip("Choose the folder");
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(this, "CD ROM folder", edit_->text());
    if (!dir.isEmpty()) edit_->setText(dir);
  });
  row->addWidget(browse);
  layout->addLayout(row);
  layout->addWidget(OkCancel(this));
}

void CdLocationDialog::accept() {
  const auto location = CdLocationFromInput(edit_->text().toStdString());
  if (!location) {
    ShowError(this, ui::kIdNeedLetter);
    return;
  }
  location_ = *location;
  QDialog::accept();
}

namespace {

struct LocationRow {
  int control;
  const char* row;
  const char* column;
};
// The edits of dialog 109 in the order of LocationsDialog::edits_.
constexpr LocationRow kLocationRows[10] = {
    {111, "PHI CD #5", "HARD DISK"},          {115, "PHI CD #6/7", "HARD DISK"},
    {118, "TLG CD #D/E", "HARD DISK"},        {121, "TLG #D/E Index", "HARD DISK"},
    {124, "PHI CD #5", "COMPACT DISK"},       {127, "PHI CD #6/7", "COMPACT DISK"},
    {130, "TLG CD #D/E", "COMPACT DISK"},     {133, "TLG #D/E Index", "COMPACT DISK"},
    {136, "Autoselection From:", "COMPACT DISK"}, {139, "Output Files In:", "HARD DISK"},
};
constexpr Store kStores[4] = {Store::kPhi5, Store::kPhi6, Store::kTlgTexts, Store::kTlgIndex};

}  // namespace

LocationsDialog::LocationsDialog(UserProfile& profile, QWidget* parent)
    : QDialog(parent), profile_(profile) {
  setWindowTitle("Data Base Text File Locations");
  auto* layout = new QVBoxLayout(this);
  for (const char* column : {"HARD DISK", "COMPACT DISK"}) {
    auto* group = new QGroupBox(column, this);
    auto* grid = new QGridLayout(group);
    int r = 0;
    for (int i = 0; i < 10; ++i) {
      if (std::string_view(kLocationRows[i].column) != column) continue;
      auto* edit = new QLineEdit(group);
      edit->setObjectName(QString("edit%1").arg(kLocationRows[i].control));
      edit->setMinimumWidth(320);
      edits_[i] = edit;
      grid->addWidget(new QLabel(kLocationRows[i].row, group), r, 0);
      grid->addWidget(edit, r, 1);
      auto* browse = new QToolButton(group);
      browse->setText("...");
      connect(browse, &QToolButton::clicked, this, [this, edit] {
        const QString dir = QFileDialog::getExistingDirectory(this, QString(), edit->text());
        if (!dir.isEmpty()) edit->setText(dir);
      });
      grid->addWidget(browse, r, 2);
      ++r;
    }
    layout->addWidget(group);
  }
  for (int i = 0; i < 4; ++i) {
    edits_[i]->setText(FromUtf8(profile.HardDisk(kStores[i])));
    edits_[i + 4]->setText(FromUtf8(profile.CompactDisk(kStores[i])));
  }
  edits_[8]->setText(FromUtf8(profile.AutoselectionLocation()));
  edits_[9]->setText(FromUtf8(profile.OutputFilesPath()));
  layout->addWidget(OkCancel(this));
}

void LocationsDialog::accept() {
  auto text = [this](int i) { return edits_[i]->text().toStdString(); };
  for (int i = 0; i < 4; ++i) {
    profile_.SetHardDisk(kStores[i], text(i));
    profile_.SetCompactDisk(kStores[i], text(i + 4));
  }
  profile_.SetAutoselectionLocation(text(8));
  profile_.SetOutputFilesPath(text(9));
  QDialog::accept();
}

PreferencesDialog::PreferencesDialog(UserProfile& profile, QWidget* parent)
    : QDialog(parent), profile_(profile) {
  setWindowTitle("User Preferences");
  auto* layout = new QVBoxLayout(this);
  maximize_ = new QCheckBox("Always Run Kelidon Maximized", this);
  maximize_->setObjectName("check103");
  maximize_->setChecked(profile.Maximize() != 0);
  layout->addWidget(maximize_);
  auto* group = new QGroupBox("Word Processor Interface", this);
  auto* inner = new QVBoxLayout(group);
  const char* names[4] = {"None", "Microsoft Word for Windows", "Word Perfect for Windows",
                          "AmiPro for Windows"};
  for (int i = 0; i < 4; ++i) {
    processors_[i] = new QRadioButton(names[i], group);
    processors_[i]->setObjectName(QString("radio%1").arg(251 + i));
    inner->addWidget(processors_[i]);
    connect(processors_[i], &QRadioButton::clicked, this,
            [this, i] { path_->setText(FromUtf8(DefaultWordProcessorPath(i))); });
  }
  inner->addWidget(new QLabel("Installed in directory:", group));
  path_ = new QLineEdit(group);
  path_->setObjectName("edit255");
  path_->setMaxLength(1023);
  path_->setPlaceholderText("the command that starts it, for example libreoffice --writer");
  FitPlaceholder(path_);
  inner->addWidget(path_);
  layout->addWidget(group);
  const int chosen = profile.WordProcessorValue();
  if (chosen >= 0 && chosen < 4) processors_[chosen]->setChecked(true);
  path_->setText(FromUtf8(profile.WordProcessorPath()));
  layout->addWidget(OkCancel(this));
}

void PreferencesDialog::accept() {
  profile_.SetMaximize(maximize_->isChecked() ? 1 : 0);
  for (int i = 0; i < 4; ++i)
    if (processors_[i]->isChecked()) profile_.SetWordProcessor(i);
  profile_.SetWordProcessorPath(path_->text().toStdString());
  QDialog::accept();
}

std::optional<std::string> QtProfileDialogs::AskUserId() {
  UserIdDialog dialog(main_window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.user_id().toStdString();
}

bool QtProfileDialogs::ConfirmUninitialized() {
  return Notice(main_window_, "Uninitialized System",
                {"No configuration information can be found.",
                 "The system must therefore be initialized.",
#ifdef _WIN32
                 "You will need to know the drive letter", "of your CD-ROM drive to proceed."});
#else
                 "You will need to know the folder where", "your CD-ROM is mounted to proceed."});
#endif
}

std::optional<std::string> QtProfileDialogs::AskCdLocation() {
  CdLocationDialog dialog(main_window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.location();
}

bool QtProfileDialogs::ConfirmNewUser() {
  return Notice(main_window_, "New User ID",
                {"No configuration information is on file", "for the user ID you have entered.",
                 "You will now be shown the normal initial",
                 "configuration for new users.  You may", "change this or accept it as shown."});
}

bool QtProfileDialogs::EditLocations(UserProfile& profile) {
  LocationsDialog dialog(profile, main_window_);
  return dialog.exec() == QDialog::Accepted;
}

bool QtProfileDialogs::EditPreferences(UserProfile& profile, bool show_main_window) {
  PreferencesDialog dialog(profile, main_window_);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (show_main_window && main_window_) {
    if (profile.Maximize()) {
      main_window_->showMaximized();
    } else {
      main_window_->showNormal();
    }
  }
  return true;
}

void QtProfileDialogs::ShowMainWindowNormal() {
  if (main_window_) main_window_->showNormal();
}

}  // namespace kelidon::config::gui
