/*
 * Shows one of two fixed help texts in a small modal window. The two public functions differ just
 * in the caption and text they hand to ShowExplanation, which builds the window, runs it and
 * destroys it before returning. Nothing is kept between calls and no result is passed back.
 */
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

constexpr const char* kLatinIndexExplanation =
    "The Latin word index covers all Latin-language text files of the PHI CD-ROM 5.3.\n\n"
    "Unlike the TLG's, the Latin index files are not part of the corpus CD-ROM: they are "
    "produced separately, as an option (kelidon-cli build-index --order latin makes them from "
    "the texts).\n\n"
    "A sample covering the first few thousand Latin forms is included when the full index is "
    "absent; it is fully functional for the forms it holds.\n\n"
    "The Latin word index, or its sample, is opened from the Search menu with \"Shift + "
    "F12\".";

// The dialog lives on the stack while its layout, label and buttons are heap objects that it owns,
// so they go with it when the function returns.
void ShowExplanation(QWidget* parent, const char* caption, const char* explanation) {
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* text = new QLabel(explanation, &dialog);
  text->setObjectName("static176");
  // A paragraph is one long line between blank lines; without wrapping, the longest one would set
  // the width of the window.
  text->setWordWrap(true);
  text->setMinimumWidth(420);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(&dialog);
  // The accept role makes a click arrive as the box's accepted signal, which the connection below
  // turns into dialog.accept(), and that ends exec().
  QPushButton* close = buttons->addButton("Close", QDialogButtonBox::AcceptRole);
  close->setObjectName("button1");
  close->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  close->setFocus();
  dialog.exec();
}

}  // namespace

void ShowConcordanceExplanation(QWidget* parent) {
  ShowExplanation(parent, "Explanation of Concordance View", kExplanation);
}

void ShowLatinIndexExplanation(QWidget* parent) {
  ShowExplanation(parent, "Explanation of Latin Word Index", kLatinIndexExplanation);
}

}  // namespace kelidon::wordindex::gui
