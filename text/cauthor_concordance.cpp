// The concordance view of an author: switching between the text view and the
// concordance of the author's .MSO file, whose page then receives every paging request.

#include <string>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "text/cauthor.h"
#include "text/text_services.h"
#include "text/concordance_file.h"

namespace kelidon::text {

int Cauthor::ConcordanceAvailable() const {
  if (!settings_) return 0;
  // The same places the concordance reader looks in, so that the view is offered exactly
  // when it can be opened.
  return text::ConcordanceLocationKind(*settings_, file_stem_, corpus_kind_) >= 0 ? 1 : 0;
}

int Cauthor::EnterConcordanceView(int line_count, PagePainter& painter) {
  if (!ConcordanceAvailable()) {
    concordance_status_ = text::kConcordanceNotFound;
    return 0;
  }
  if (text_view_) {
    if (open_ && text_) text_->ClearSelection(painter);
    saved_status_text_ = owner_ ? owner_->StatusText() : std::string();
  }
  concordance_active_ = true;
  text_view_ = false;

  // A later entry comes back to the line that was selected when the view was left.
  std::int64_t resume = -1;
  int resume_line = 0;
  if (concordance_page_) {
    resume = concordance_page_->SelectedPosition();
    resume_line = concordance_page_->SelectedLine();
  }
  if (!concordance_page_) concordance_page_ = std::make_unique<LinePage>();
  if (line_count != concordance_page_lines_) {
    concordance_page_->SetCount(line_count);
    concordance_page_lines_ = line_count;
  }

  if (!concordance_) {
    concordance_ = std::make_unique<text::ConcordanceText>(*settings_, file_stem_,
                                                                corpus_kind_, script_ != 0);
    concordance_status_ = concordance_->Open();
    if (concordance_status_ != text::kConcordanceUsable) {
      concordance_.reset();
      concordance_page_.reset();
      concordance_page_lines_ = 0;
      concordance_active_ = false;
      text_view_ = true;
      return 0;
    }
    resume = -1;
  }
  concordance_status_ = 0;
  if (resume < 0)
    concordance_->FillPage(0, 0, true, *concordance_page_);
  else
    concordance_->FillPage(resume, resume_line, true, *concordance_page_);
  return 1;
}

void Cauthor::LeaveConcordanceView(PagePainter& painter) {
  if (concordance_active_) {
    if (concordance_) concordance_->ClearSelection(painter);
    if (owner_) owner_->SetStatusText(saved_status_text_);
  }
  concordance_active_ = false;
  text_view_ = true;
}

bool Cauthor::ConcordanceOccurrence(int* work, std::int64_t* position) const {
  if (!concordance_ || concordance_->CurrentPosition() < 0) return false;
  if (work) *work = concordance_->CurrentWorkOfPosition();
  if (position) *position = concordance_->CurrentPosition();
  return true;
}

TextSource* Cauthor::ConcordanceSource() {
  return concordance_active_ ? concordance_.get() : nullptr;
}

LinePage* Cauthor::ConcordanceSourcePage() {
  return concordance_active_ && concordance_ ? concordance_page_.get() : nullptr;
}

}  // namespace kelidon::text
