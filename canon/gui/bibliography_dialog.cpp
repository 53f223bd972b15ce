/*
 * Shows the canon's entry for an author beside that for one work, each in a read-only edit. All
 * the work happens in the constructor: it lays out the edits, sets their font, has
 * ReadBibliographyEntries fetch the lines once and fills both edits. Where no text came back, a
 * placeholder gives the reason. The dialog keeps no entries of its own, so AuthorEntry and
 * WorkEntry read them back from the edits.
 */
#include "canon/gui/bibliography_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "betacode/font_table.h"
#include "betacode/gui/display_font.h"
#include "canon/bibliography_entries.h"
#include "config/user_profile.h"
#include "text/text_services.h"
#include "ui/gui/qt_text.h"

namespace kelidon::canon::gui {
namespace {

// The parent owns the edit and deletes it; the object name lets it be found among the dialog's
// children.
QPlainTextEdit* EntryEdit(const char* name, QWidget* parent) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setMinimumSize(300, 240);
  return edit;
}

QString Joined(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << ui::gui::FromUtf8(line);
  return list.join('\n');
}

}  // namespace

BibliographyDialog::BibliographyDialog(const config::UserProfile* settings,
                                       text::TextServices* owner, int author_number,
                                       int work_number, QWidget* parent)
    : QDialog(parent) {
  // The length is passed along because a string_view need not end in a zero byte.
  setWindowTitle(QString::fromUtf8(kBibliographyName.data(),
                                   static_cast<qsizetype>(kBibliographyName.size())));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  author_edit_ = EntryEdit("edit111", this);
  work_edit_ = EntryEdit("edit115", this);
  grid->addWidget(new QLabel("Author:", this), 0, 0);
  grid->addWidget(new QLabel("Work:", this), 0, 1);
  grid->addWidget(author_edit_, 1, 0);
  grid->addWidget(work_edit_, 1, 1);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(this);
  // A button with the accept role makes the box emit accepted, which closes the dialog.
  QPushButton* close = buttons->addButton("Close", QDialogButtonBox::AcceptRole);
  close->setObjectName("button1");
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);

  // The entries are Latin text with Greek passages; the Latin display font draws them and
  // Qt falls back to another font for any letter it lacks.
  betacode::FontTable* fonts = owner ? owner->Fonts() : nullptr;
  // Without an owner, a font table or the family, the edits keep the dialog's own font.
  if (fonts)
    if (const betacode::FontFamily* family = fonts->Family(fonts->latin_display_font())) {
      const QFont font = betacode::gui::DisplayFont(family->font, false);
      author_edit_->setFont(font);
      work_edit_->setFont(font);
    }

  const BibliographyEntries entries =
      ReadBibliographyEntries(settings, owner, author_number, work_number);
  author_edit_->setPlainText(Joined(entries.author_lines));
  work_edit_->setPlainText(Joined(entries.work_lines));
  // An edit without an entry stays empty; the reason shows in its place.
  if (!entries.canon_found) {
    // The file at fault, when the reader named it: missing and damaged read differently.
    const QString why = entries.problem.empty()
                            ? QString(kNoCanonText)
                            : QString(kCanonUnreadable) + ui::gui::FromUtf8(entries.problem);
    // Qt draws a placeholder only while the edit is empty, so it can be set without looking at the
    // text.
    author_edit_->setPlaceholderText(why);
    work_edit_->setPlaceholderText(why);
  } else {
    // Both are set even when only one entry is absent; the filled edit does not show its own.
    author_edit_->setPlaceholderText(kNoAuthorEntry);
    work_edit_->setPlaceholderText(kNoWorkEntry);
  }
  // Otherwise the first edit could take the focus, and the keyboard would scroll it instead of
  // closing the dialog.
  close->setFocus();
}

QString BibliographyDialog::AuthorEntry() const {
  return author_edit_->toPlainText();
}
QString BibliographyDialog::WorkEntry() const {
  return work_edit_->toPlainText();
}

}  // namespace kelidon::canon::gui
