// The dialogs the browse window's commands ask.
#include <QDialog>

#include "browse/browse_host.h"
#include "browse/gui/browse_view.h"
#include "browse/gui/go_to_offset_dialog.h"
#include "canon/gui/bibliography_dialog.h"
#include "classic/author_jump_source.h"
#include "classic/gui/jump_dialog.h"
#include "export/gui/select_work_dialog.h"
#include "search/gui/search_string_dialog.h"
#include "text/cauthor.h"
#include "ui/commands.h"
#include "wordindex/gui/concordance_explanation.h"
#include "wordindex/gui/concordance_word_dialog.h"

namespace kelidon::browse::gui {

// The out parameters are written only after OK, so a cancelled dialog leaves the caller's pattern
// and mode as they were. Without settings no dialog is built and the caller sees the same false as
// for Cancel.
bool Cbrowse_view::AskSearchString(std::string* pattern, int* mode) {
  if (!settings_) return false;
  search::gui::SearchStringDialog dialog(*settings_, controller_.font_table(), LanguageLetter(),
                                         search::gui::SearchStringDialog::Variant::kBrowse, raw(),
                                         this);
  if (dialog.exec() != QDialog::Accepted) return false;
  *pattern = dialog.SearchString();
  *mode = dialog.Mode();
  return true;
}

bool Cbrowse_view::AskOffset(std::int64_t* offset) {
  return GoToOffsetDialog::Ask(this, offset);
}

// Without an author there is nothing to choose from, so the answer is the same -1 that stands for
// a cancelled choice.
int Cbrowse_view::AskWork() {
  return author_ ? exporting::gui::SelectWorkDialog::ChooseWork(*author_, this, raw()) : -1;
}

// The edit's language is settled before the dialog opens: LanguageLetter() is compared with 'g'
// and only the yes or no is passed on. The text is written only on OK.
bool Cbrowse_view::AskConcordanceWord(std::string* text) {
  if (!settings_) return false;
  wordindex::gui::ConcordanceWordDialog dialog(*settings_, controller_.font_table(),
                                               LanguageLetter() == 'g', raw(), this);
  if (dialog.exec() != QDialog::Accepted) return false;
  *text = dialog.Text();
  return true;
}

void Cbrowse_view::ShowConcordanceExplanation() {
  wordindex::gui::ShowConcordanceExplanation(this);
}

void Cbrowse_view::ShowBibliography(int author_number, int work_number) {
  canon::gui::BibliographyDialog dialog(settings_, controller_.text_services(), author_number,
                                        work_number, this);
  dialog.exec();
}

// Builds the jump dialog afresh for the current author and its number of levels. The old one is
// deleted and the pointer cleared first, so the early return leaves null, which ShowJumpDialog and
// JumpFound test for.
void Cbrowse_view::MakeJumpDialog() {
  delete jump_;
  jump_ = nullptr;
  const int levels = author_ ? author_->LevelCount() : 0;
  if (levels < 1 || levels > 5) return;  // a work without named levels has no jumps
  jump_ = new classic::gui::JumpDialog(this, std::make_unique<classic::AuthorJumpSource>(*author_),
                                       levels, classic::gui::JumpDialog::Variant::kBrowse);
  // What the dialog announces is a command number, run through HandleCommand like any other
  // command of the view.
  connect(jump_, &classic::gui::JumpDialog::announced, this,
          [this](int command) { HandleCommand(command); });
}

void Cbrowse_view::ShowJumpDialog() {
  if (jump_ && author_) jump_->ShowAt(author_->SelectedPosition());
}

// The target is written only when the dialog exists and has found a place; otherwise the caller's
// value stays.
bool Cbrowse_view::JumpFound(std::int64_t* target) const {
  if (!jump_ || !jump_->Found()) return false;
  *target = jump_->Target();
  return true;
}

}  // namespace kelidon::browse::gui
