/*
 * Builds the find prompt and, on OK, turns what the edit holds into the string a search takes. The
 * constructor fills the edit and the mode from the search remembered for the language letter, and
 * the variant decides script, length limit and letter case. Radio clicks go through ChooseMode(),
 * which keeps mode_ in step with the buttons. accept() refuses an empty edit, stores the entry in
 * the settings and only then closes the dialog, so the search string is set only on acceptance.
 */
#include "search/gui/search_string_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cctype>

#include "config/user_profile.h"
#include "search/gui/mode_buttons.h"
#include "search/remembered_search.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::search::gui {
namespace {

using Script = betacode::gui::GreekEdit::Script;

using ui::gui::FromUtf8;

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char may
// give for bytes above 127.
std::string UpperAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

SearchStringDialog::SearchStringDialog(config::UserProfile& settings, betacode::FontTable* fonts,
                                       char language_letter, Variant variant, bool raw_display,
                                       QWidget* parent)
    : QDialog(parent), settings_(settings), language_letter_(language_letter), variant_(variant) {
  setWindowTitle("Search for Character String");
  const RememberedSearch start = StartingSearch(settings, language_letter);
  mode_ = start.mode;

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel(this);
  const QIcon app_icon = QApplication::windowIcon();
  icon->setPixmap(app_icon.isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32)
                                    : app_icon.pixmap(32));
  row->addWidget(icon);
  row->addWidget(new QLabel("Search For:", this));
  edit_ = new betacode::gui::GreekEdit(fonts, this);
  edit_->setObjectName("edit111");
  edit_->SetHoldsPattern(true);
  edit_->setMinimumWidth(280);
  row->addWidget(edit_, 1);
  layout->addLayout(row);

  auto* group = new QGroupBox("Search Mode:", this);
  auto* modes = new QHBoxLayout(group);
  for (int i = 0; i < 4; ++i) {
    radios_[i] = new QRadioButton(kModeButtons[i].label, group);
    radios_[i]->setObjectName(QString("radio%1").arg(kModeButtons[i].control));
    modes->addWidget(radios_[i]);
    // The index is captured by value because i changes with the loop. setChecked() does not emit
    // clicked, so ChooseMode() cannot call itself.
    connect(radios_[i], &QRadioButton::clicked, this, [this, i] { ChooseMode(i); });
  }
  layout->addWidget(group);
  // The range test keeps a remembered mode outside 0 to 3 from indexing past the four buttons; no
  // button is checked then.
  if (mode_ >= 0 && mode_ < 4) radios_[mode_]->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  // QDialog::accept is a virtual slot, so OK reaches the override below, whose early return keeps
  // the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  const bool greek = IsGreekLetter(language_letter);
  if (variant == Variant::kBrowse) {
    edit_->setMaxLength(kBrowseMaxLength);
    // Raw display wins over the language: a Greek search gets kBetaCode with it and kGreek without
    // it.
    edit_->SetScript(raw_display ? Script::kBetaCode : greek ? Script::kGreek : Script::kLatin);
    edit_->SetBetaText(start.text);
    // Lower case is easier to read and to edit; the search ignores case anyway.
    const QString lower = edit_->text().toLower();
    if (lower != edit_->text()) edit_->setText(lower);
  } else {
    // The classic window shows a Greek string in Greek letters and a Latin one unconverted.
    edit_->setMaxLength(kClassicMaxLength);
    edit_->SetScript(greek ? Script::kGreek : Script::kBetaCode);
    edit_->SetBetaText(start.text);
  }
  // With the remembered string selected, typing replaces it.
  edit_->selectAll();
  edit_->setFocus();
}

void SearchStringDialog::ChooseMode(int mode) {
  radios_[mode]->setChecked(true);
  mode_ = mode;
  edit_->setFocus();
}

void SearchStringDialog::accept() {
  if (edit_->text().isEmpty()) {
    QMessageBox::critical(this, FromUtf8(ui::LoadString(ui::kIdCaption)),
                          FromUtf8(ui::LoadString(ui::kIdNoSearchText)));
    edit_->setFocus();
    return;
  }
  // Greek letters go back to the Beta Code letters they were typed with; everything else
  // is taken as typed.
  std::string text = edit_->BetaText();
  if (edit_->script() == Script::kGreek) text = UpperAscii(std::move(text));
  // Stored before the classic variant's upper-casing: a Latin "arma" is remembered as typed, while
  // the classic SearchString() returns "ARMA".
  RememberSearch(settings_, text, mode_, language_letter_);
  search_string_ = variant_ == Variant::kClassic ? UpperAscii(std::move(text)) : std::move(text);
  QDialog::accept();
}

}  // namespace kelidon::search::gui
