#include "wordindex/gui/concordance_explanation.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelidon::wordindex::gui {
namespace {

constexpr const char* kExplanation =
    "A \"Concordance View\" of an author lists every word of the author in its context, "
    "one occurrence a line, in alphabetical order. It is possible when a concordance file "
    "for that author (the author's file name with the extension .MSO, for example "
    "TLG0012.MSO) is present in the folder Kelidon was started from or in the "
    "autoselection location.\n\n"
    "Two such files are provided as examples: one for a TLG author (Homer, TLG0012.MSO) and "
    "one for a PHI 5.3 author (Caesar, LAT0448.MSO). Open either author in the normal "
    "way; the \"Concordance View\" item of the View menu then becomes available.\n\n"
    "Concordance files for further authors can be obtained separately.\n\n"
    "A complete set of concordance files, covering all TLG, Latin and Greek texts, is "
    "available together with a Latin word index.";

}  // namespace

void ShowConcordanceExplanation(QWidget* parent) {
  QDialog dialog(parent);
  dialog.setWindowTitle("Explanation of Concordance View");
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(kExplanation, &dialog);
  text->setObjectName("static176");
  text->setWordWrap(true);
  text->setMinimumWidth(420);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* close = buttons->addButton("Close", QDialogButtonBox::AcceptRole);
  close->setObjectName("button1");
  close->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  close->setFocus();
  dialog.exec();
}

}  // namespace kelidon::wordindex::gui
