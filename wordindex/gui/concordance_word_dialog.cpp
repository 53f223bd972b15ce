/*
 * Asks for a word and hands it back as Beta Code. The constructor fills the field with the word
 * remembered for the language; accept() checks the entry, remembers it through the settings and
 * stores it in text_ before the dialog closes. After Cancel neither has happened, so Text() is
 * empty.
 */
#include "wordindex/gui/concordance_word_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>

#include "config/user_profile.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"
#include "wordindex/remembered_concordance_word.h"

namespace kelidon::wordindex::gui {
namespace {

using Script = betacode::gui::GreekEdit::Script;

using ui::gui::FromUtf8;

}  // namespace

ConcordanceWordDialog::ConcordanceWordDialog(config::UserProfile& settings,
                                             betacode::FontTable* fonts, bool greek,
                                             bool raw_display, QWidget* parent)
    : QDialog(parent), settings_(settings), greek_(greek) {
  setWindowTitle("Move Concordance To:");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("Search For:", this));
  edit_ = new betacode::gui::GreekEdit(fonts, this);
  edit_->setObjectName("edit111");
  edit_->setMaxLength(kMaxLength);
  edit_->setMinimumWidth(280);
  row->addWidget(edit_, 1);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("button1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("button2");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Raw display wins over the language, so a Greek author shown raw gets the Beta Code script. The
  // remembered word is still chosen by greek alone.
  edit_->SetScript(raw_display ? Script::kBetaCode : greek ? Script::kGreek : Script::kLatin);
  edit_->SetBetaText(StartingConcordanceWord(settings, greek));
  edit_->selectAll();
  edit_->setFocus();
}

// Overrides the virtual slot that OK is connected to; returning without QDialog::accept() keeps
// the dialog open for another try.
void ConcordanceWordDialog::accept() {
  if (edit_->text().isEmpty()) {
    QMessageBox::critical(this, FromUtf8(ui::LoadString(ui::kIdCaption)),
                          FromUtf8(ui::LoadString(ui::kIdNoSearchText)));
    edit_->setFocus();
    return;
  }
  std::string text = edit_->BetaText();
  // In Greek script "anhr" becomes "ANHR"; in raw display it stays as typed. The cast to unsigned
  // char keeps bytes above 127 within what toupper accepts.
  if (edit_->script() == Script::kGreek)
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  RememberConcordanceWord(settings_, text, greek_);
  text_ = std::move(text);
  QDialog::accept();
}

}  // namespace kelidon::wordindex::gui
