/*
 * Drives a dialog's search as a chain of small steps, each returning the step to arm next, which
 * RunStep stores in armed_. StartRun falls through to NextAuthor, which opens a text and lists its
 * works, then to NextWork, which sets the byte range, then to NextStep, which makes one find call.
 * The position in the run lives in author_, work_ and position_, so nothing is held on the stack
 * between calls. A run that ends early moves author_ to the end of the list, and NextAuthor then
 * leads to Finish.
 */
#include "search/dialog_run.h"

#include <new>

#include "corpus/author_table.h"
#include "search/sresults.h"
#include "text/cccattext.h"
#include "ui/string_table.h"

namespace kelidon::search {
namespace {

constexpr int kCharactersToSearch = 207;
constexpr int kSearchedSoFar = 210;
constexpr int kOccurrenceFound = 221;
constexpr int kOccurrencesFound = 223;
constexpr int kSearching = 224;
constexpr int kComplete = 226;
constexpr int kSearchComplete = 228;
constexpr int kTerminated = 231;

std::string Text(int id) {
  return std::string(ui::LoadString(id));
}

}  // namespace

DialogRun::DialogRun(const config::UserProfile& settings, const corpus::AuthorTable& table,
                     std::string corpus_name, Csresults& results, DialogRunView& view)
    : settings_(settings),
      table_(table),
      corpus_name_(std::move(corpus_name)),
      results_(results),
      view_(view) {}

// Defined here because the header only declares Cccattext, and destroying the unique_ptr needs the
// complete type.
DialogRun::~DialogRun() = default;

// The counters and the passed-over list are reset in StartRun, not here, so HitCount gives the
// previous run's number until the next RunStep.
void DialogRun::Begin(std::vector<CapturedAuthor> authors, std::string pattern, int mode) {
  if (authors.size() > static_cast<std::size_t>(kMaxAuthors)) authors.resize(kMaxAuthors);
  authors_ = std::move(authors);
  pattern_ = std::move(pattern);
  mode_ = mode;
  running_ = true;
  terminated_ = false;
  armed_ = kStart;
}

DialogRun::Step DialogRun::RunStep() {
  switch (armed_) {
    case kStart:
      armed_ = StartRun();
      break;
    case kNextAuthor:
      armed_ = NextAuthor();
      break;
    case kNextWork:
      armed_ = NextWork();
      break;
    case kNextStep:
      armed_ = NextStep();
      break;
    case kIdle:
      break;
  }
  return armed_;
}

// With author_ at the list's size, the NextAuthor armed here goes straight to Finish. Running() is
// false at once, but the caller must still make one more RunStep to get the closing texts and
// RunEnded.
void DialogRun::Terminate() {
  if (!running_) return;
  running_ = false;
  terminated_ = true;
  author_ = static_cast<int>(authors_.size());
  armed_ = kNextAuthor;
}

DialogRun::Step DialogRun::StartRun() {
  // NextAuthor increments before it looks, so -1 leads to author 0; work_ and NextWork follow the
  // same pattern.
  author_ = -1;
  hits_ = 0;
  works_searched_ = 0;
  passed_over_.clear();
  return NextAuthor();
}

DialogRun::Step DialogRun::NextAuthor() {
  ++author_;
  text_.reset();
  works_.clear();
  const int count = static_cast<int>(authors_.size());
  if (author_ >= count) return Finish();
  work_ = -1;
  // The user edited the list during the run: the run ends here.
  if (view_.CapturedCountNow() != count) {
    author_ = count;
    return kNextAuthor;
  }
  const CapturedAuthor& captured = authors_[static_cast<std::size_t>(author_)];
  if (captured.number < 0 || captured.number >= table_.entry_count()) return kNextAuthor;
  const std::string key = table_.entry_key(captured.number);
  try {
    text_ = std::make_unique<text::Cccattext>(settings_, corpus_name_, key, 0);
  } catch (const std::bad_alloc&) {
    text_.reset();
  }
  // The author table's language decides, as in every other search of the author.
  if (text_) text_->SetLatin(!IsGreekLanguage(table_.language_code(captured.number)));
  author_name_ = view_.DisplayNameAt(captured.position);
  // An author whose text cannot be opened is passed over, and told as the run ends; so is
  // a damaged ID table, whose works are searched as far as it gives them.
  author_problem_ = text_ ? text_->FilesProblem() : "no memory for the search";
  if (!author_problem_.empty()) passed_over_.push_back(author_name_ + ": " + author_problem_);
  if (!text_ || !text_->FilesFound() || !text_->BuffersReady()) {
    if (author_problem_.empty())
      passed_over_.push_back(author_name_ + ": " + key + " cannot be read");
    text_.reset();
    return kNextAuthor;
  }
  // Reached only once the text is open, so an author passed over above gets no entry in the
  // results. Seven characters keep a key such as TLG0012 whole.
  results_.add_author(key.substr(0, 7), author_name_);
  text_->ListWorks([&](std::string_view title, std::int64_t work_key) {
    works_.emplace_back(std::string(title), work_key);
  });
  return NextWork();
}

DialogRun::Step DialogRun::NextWork() {
  first_step_ = true;
  ++work_;
  if (work_ >= static_cast<int>(works_.size())) return kNextAuthor;
  if (!text_->SelectWorkAt(works_[static_cast<std::size_t>(work_)].second)) {
    // A work the text cannot give is not searched, and told (with why, unless the author's
    // damage was told already).
    const std::string why = text_->Problem();
    passed_over_.push_back(author_name_ + ": " + works_[static_cast<std::size_t>(work_)].first +
                           (why.empty() || why == author_problem_ ? std::string() : ": " + why));
    return kNextWork;
  }
  start_ = text_->WorkStart();
  end_ = text_->WorkEnd();
  length_ = end_ - start_;
  // One byte before the work, as NextStep starts at position_ + 1. A work starting at 8190 gives a
  // first step of [8190, 8191], and later steps then start on block boundaries until a hit.
  position_ = start_ - 1;
  work_number_ = text_->WorkNumber();
  work_title_ = text_->WorkTitle();
  ++works_searched_;
  view_.SetLine(DialogRunView::kWorkLine,
                std::to_string(works_searched_) + ". " + author_name_ + "- " + work_title_);
  results_.add_work(work_number_, work_title_);
  view_.SetLine(DialogRunView::kLengthLine,
                Text(kCharactersToSearch) + " " + std::to_string(length_) + " ");
  return NextStep();
}

DialogRun::Step DialogRun::NextStep() {
  const std::int64_t from = position_ + 1;
  std::int64_t to = StepEnd(position_);
  const int found = first_step_ ? text_->FindFirst(pattern_, from, to, mode_)
                                : text_->FindNext(pattern_, from, to, mode_);
  first_step_ = false;
  if (found) {
    ++hits_;
    view_.EnableResults();
    view_.SetLine(
        DialogRunView::kFoundLine,
        std::to_string(hits_) + " " + Text(hits_ == 1 ? kOccurrenceFound : kOccurrencesFound));
    position_ = text_->CurrentHit();
    results_.add_hit(position_);
    // The 50000th hit is already stored when this ends the run; with 49999 the search goes on.
    if (hits_ > kMaxHits - 1) {
      author_ = static_cast<int>(authors_.size());
      return kNextAuthor;
    }
    // The test at the end now compares the hit with end_, so the rest of this block is searched
    // from just past the hit before the work is left.
    to = position_;
  } else {
    position_ = to;
  }
  // A block's end may lie past the work. For a work from 8192 to 20000 without hits, the steps end
  // at 16383 (8191 * 100 / 11808 = 69%) and at 24575, cut to 20000 for 100%.
  if (position_ > end_) position_ = end_;
  const std::int64_t searched = position_ - start_;
  view_.SetLine(DialogRunView::kSearchedLine,
                std::to_string(searched) + " " + Text(kSearchedSoFar));
  // A work of no bytes is wholly searched.
  const std::int64_t percent = length_ > 0 ? searched * 100 / length_ : 100;
  view_.SetStatus(Text(kSearching) + " " + author_name_ + ":  " + work_title_ + ";  " +
                  std::to_string(percent) + "% " + Text(kComplete));
  return to < end_ ? kNextStep : kNextWork;
}

DialogRun::Step DialogRun::Finish() {
  text_.reset();
  works_.clear();
  view_.SetLine(DialogRunView::kWorkLine, "");
  view_.SetLine(DialogRunView::kLengthLine, "");
  // Termination outranks the hit limit when both hold.
  const std::string ending = Text(terminated_            ? kTerminated
                                  : hits_ > kMaxHits - 1 ? ui::kIdMaximumSearchCount
                                                         : kSearchComplete);
  view_.SetLine(DialogRunView::kSearchedLine, ending);
  view_.SetStatus(ending);
  // Cleared before the view is called, so RunEnded finds Running() false. RunStep stores kIdle
  // only after this returns, so a new Begin has to wait until RunStep is done, or its armed step
  // is overwritten.
  running_ = false;
  if (!passed_over_.empty()) view_.PassedOver(passed_over_);
  view_.RunEnded();
  return kIdle;
}

}  // namespace kelidon::search
