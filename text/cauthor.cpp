/*
 * Keeps one author's text at hand for a window: it opens the text on first need, holds a list of
 * its works and of search hits, and forwards paging and selection to whichever view is showing.
 * Works and hits are tied by work index, so a hit gets its work from the starts in the work list,
 * and selecting a hit leads back through its position to a work. The text file stands on one
 * selected work at a time, and the selection fields here must follow it. The forwarding methods
 * ask for the active source first and give a fixed answer when there is none.
 */
#include "text/cauthor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "betacode/font_table.h"
#include "corpus/paged_file.h"
#include "text/citation_target.h"
#include "text/id_table.h"
#include "text/search_observer.h"
#include "text/text_errors.h"
#include "text/text_file.h"
#include "text/text_services.h"

namespace kelidon::text {

namespace {

// The page size used when the text is opened before a window has said how many lines it shows.
constexpr int kOpenLines = 3;
// ShowResult's page: one line before the hit, the hit itself and one line after.
constexpr int kContextLines = 3;
// Bounds the passes of CanonEntryText's loop; a pass that only skips to the next block counts too.
constexpr int kCanonLines = 32;

// "TLG0012.TXT cannot be found", or what stands under the name instead of the author's
// file: "TLG0012.TXT: not a regular file (a named pipe)".
std::string UnusableFileMessage(const std::string& stem, AuthorText& text) {
  // Meant for a text whose error code is set: any code but kIdTableUnusable is put down to the
  // .TXT file. The text must still exist here, as the reason is read from its table or file
  // object.
  const bool table = text.ErrorCode() == AuthorText::kIdTableUnusable;
  const std::string name = stem + (table ? ".IDT" : ".TXT");
  const config::FileProblem* problem = nullptr;
  if (table && text.Table()) problem = &text.Table()->Problem();
  if (!table && text.File()) problem = &text.File()->Problem();
  // A file that is simply absent has nothing to describe and gets the plain sentence; the
  // description is for something that stands under the name but cannot be used.
  if (problem && problem->kind != config::FileProblem::kNone && !problem->Absent())
    return name + ": " + problem->Describe();
  return name + " cannot be found";
}

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  // The services may be null, and then no cursor changes. As the destructor restores the cursor,
  // early returns and exceptions in the paging methods restore it too.
  explicit WaitCursor(TextServices* services) : services_(services) {
    if (services_) services_->SetWaitCursor(true);
  }
  ~WaitCursor() {
    if (services_) services_->SetWaitCursor(false);
  }
  // A copy would switch the cursor back when the first of the two objects dies, while the other is
  // still waiting.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  TextServices* services_;
};

}  // namespace

// Only stores its arguments; no file is touched until a method opens the text.
Cauthor::Cauthor(std::string author_name, std::string file_stem, int corpus_kind,
                 std::int32_t first, std::int32_t second, int script, TextServices* owner,
                 const config::UserProfile* settings, int current_work,
                 std::int64_t target_position)
    : author_name_(std::move(author_name)),
      file_stem_(std::move(file_stem)),
      corpus_kind_(corpus_kind),
      first_(first),
      second_(second),
      script_(script),
      current_work_(current_work),
      target_position_(target_position),
      owner_(owner),
      settings_(settings) {}

Cauthor::~Cauthor() {
  CloseText();
}

// 0 means the same text: kind and file stem decide, and the author's name is not compared. A null
// other counts as different.
int Cauthor::Differs(const Cauthor* other) const {
  if (!other) return 1;
  return other->corpus_kind_ == corpus_kind_ && other->file_stem_ == file_stem_ ? 0 : 1;
}

// ---- The opened text. ----

std::string Cauthor::DamageNote() {
  // Empty while no text is open or the table has no damage; otherwise the number of passed-over
  // places with the first one spelled out.
  const IdTable* table = text_ ? text_->Table() : nullptr;
  if (!table || !table->damage().any()) return {};
  return table->FileName() + " is damaged: " + std::to_string(table->damage().count) +
         " passed over (first: " + table->damage().first + ")";
}

std::string Cauthor::WorkProblem() const {
  TextFile* file = text_ ? text_->File() : nullptr;
  if (!file || file->LocateProblem().empty()) return {};
  return file->FileName() + ": " + file->LocateProblem();
}

// Returns 0 or throws; error_ is set before each throw. An already open text is kept and only its
// page size and selection are reset, so a caller that needs a work must select it after this call.
int Cauthor::OpenText(int line_count, bool build_works) {
  selected_work_ = -1;
  selected_result_ = -1;
  if (!open_ || !text_) {
    text_.reset();
    open_ = false;
    if (!settings_) {
      error_ = kFileError;
      throw FileError(file_stem_ + ": no settings to find the files with");
    }
    try {
      text_ = std::make_unique<AuthorText>(*settings_, file_stem_, script_ != 0 ? 1 : 0,
                                           corpus_kind_, AuthorText::kWithPage, true);
    } catch (const std::bad_alloc&) {
      error_ = kMemoryError;
      throw MemoryError(file_stem_ + ": no memory for the text");
    }
  }
  // A work and position held until now, those given to the constructor included, do not survive an
  // opening.
  current_work_ = -1;
  target_position_ = -1;
  switch (text_->ErrorCode()) {
    case AuthorText::kNoError:
      open_ = true;
      // The page object outlives CloseText and is reused here, with its line count set afresh.
      if (!text_page_) text_page_ = std::make_unique<LinePage>();
      text_page_->SetCount(line_count);
      text_page_lines_ = line_count;
      if (build_works) BuildWorkList(*text_);
      // A name given at construction wins; the table's name only fills an empty one.
      if (author_name_.empty() && text_->Table()) author_name_ = text_->Table()->AuthorName();
      return 0;
    case AuthorText::kIdTableUnusable:
    case AuthorText::kTextFileUnusable: {
      // Built before the reset, because the message reads the problem stored in the text's table
      // or file.
      const std::string message = UnusableFileMessage(file_stem_, *text_);
      text_.reset();
      error_ = kFileError;
      throw FileError(message);
    }
    default:
      text_.reset();
      error_ = kMemoryError;
      throw MemoryError(file_stem_ + ": no memory for the text");
  }
}

// Drops the text and the selection but leaves the works, the results and the page, so hits can
// still be listed, and selecting one opens the text again.
void Cauthor::CloseText() {
  text_.reset();
  open_ = false;
  current_work_ = -1;
  target_position_ = -1;
  selected_work_ = -1;
  selected_result_ = -1;
}

// Lets the FileError or MemoryError of OpenText through. A reopened text gets the last page size
// in use, and a text that is already open keeps its selection.
void Cauthor::EnsureOpen() {
  if (!open_) OpenText(text_page_lines_ > 0 ? text_page_lines_ : kOpenLines, false);
}

// ---- Works. ----

int Cauthor::WorkCount() {
  EnsureOpen();
  return text_ && text_->Table() ? text_->Table()->WorkCount() : 0;
}

// Fills the list by selecting every work of the given text in turn, which leaves that text on
// another work than before. The count alone tells whether the list is current, so a list of the
// right length is kept even if some starts are -1; empty it first to force a new one.
int Cauthor::BuildWorkList(AuthorText& text) {
  IdTable* table = text.Table();
  const int n = table ? table->WorkCount() : 0;
  if (static_cast<int>(works_.size()) == n) return n;
  ClearWorks();
  for (int i = 0; i < n; ++i) {
    // A work that cannot be found in the text still gets its entry, with -1 for start and end, so
    // that list positions stay equal to table indexes.
    const bool located = text.SelectWork(i) == 0;
    AddWork(table->WorkTitle(i), i, table->WorkNumber(i), table->WorkFirstBlock(i),
            located ? text.File()->WorkStart() : -1, located ? text.File()->WorkEnd() : -1);
  }
  // The text no longer stands where selected_work_ says. Left as it was, the shortcut in
  // SelectWork would take the text's present work for the one asked for.
  selected_work_ = -1;
  return n;
}

// Returns the new entry's place in the list, or -1 when memory runs out and the list stays as it
// was. A list cut short that way differs in length from the table, so the next BuildWorkList
// starts over.
int Cauthor::AddWork(std::string title, int index, int number, int first_block, std::int64_t start,
                     std::int64_t end) {
  try {
    works_.push_back(Cwork{std::move(title), static_cast<std::int16_t>(index),
                           static_cast<std::uint16_t>(number), first_block, start, end});
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return static_cast<int>(works_.size()) - 1;
}

int Cauthor::ClearWorks() {
  const int n = static_cast<int>(works_.size());
  works_.clear();
  return n;
}

int Cauthor::ClearResults() {
  const int n = static_cast<int>(results_.size());
  results_.clear();
  return n;
}

// The index is a place in the list, and any value outside it, -1 included, gives an empty title.
// The number and start getters below check the same way.
std::string Cauthor::WorkTitle(int i) const {
  return i >= 0 && i < static_cast<int>(works_.size()) ? works_[static_cast<std::size_t>(i)].title
                                                       : std::string();
}

// The number comes from the ID table and need not equal the index that leads to it.
std::uint16_t Cauthor::WorkNumber(int i) const {
  return i >= 0 && i < static_cast<int>(works_.size()) ? works_[static_cast<std::size_t>(i)].number
                                                       : kNoWork;
}

std::int64_t Cauthor::WorkStart(int i) const {
  return i >= 0 && i < static_cast<int>(works_.size()) ? works_[static_cast<std::size_t>(i)].start
                                                       : -1;
}

void Cauthor::SetWorkStart(int i, std::int64_t position) {
  if (i >= 0 && i < static_cast<int>(works_.size()))
    works_[static_cast<std::size_t>(i)].start = position;
}

// An empty list counts as not located: all_of alone would say yes to it, and SearchAuthor would
// then skip building the list.
int Cauthor::AllWorksLocated() const {
  if (works_.empty()) return 0;
  return std::all_of(works_.begin(), works_.end(), [](const Cwork& w) { return w.start >= 0; }) ? 1
                                                                                                : 0;
}

int Cauthor::WorkIndexOf(int number) {
  EnsureOpen();
  return text_ && text_->Table() ? text_->Table()->WorkIndexOf(number) : -1;
}

// Selects a work by its index, by one of its results, or by a position alone when work is -1.
// Returns 0, -1 or the text's error code. On failure nothing stays selected, so no caller sees a
// work paired with another work's position.
int Cauthor::SelectWork(int work, int result, std::int64_t position) {
  const auto clear = [this] {
    selected_work_ = selected_result_ = current_work_ = -1;
    target_position_ = -1;
  };
  // Unlike EnsureOpen, a failed opening does not leave this method as an exception; the caller
  // gets -1, and error_ keeps the cause set by OpenText.
  if (!open_) {
    try {
      OpenText(kOpenLines, false);
    } catch (const std::exception&) {
      // Reported below as no open text.
    }
  }
  if (!open_ || !text_) {
    clear();
    return -1;
  }
  if (text_->ErrorCode() != 0) {
    clear();
    return text_->ErrorCode();
  }
  // A result overrides the position passed in. It is counted within the work, or over all results
  // when work is -1; for example, work -1 and result 4 take the position of the fifth hit, and its
  // work is then found from the citation there.
  if (result >= 0) position = ResultPosition(work, result);
  // Set this early for the shortcut below, which returns without setting it again.
  target_position_ = position;
  if (position == -1 && work == -1) {
    clear();
    return -1;
  }
  // The text already stands on this work, so it need not be located again; only the result and
  // target change.
  if (work != -1 && work == selected_work_) {
    current_work_ = selected_work_ = text_->CurrentWork();
    selected_result_ = result;
    return 0;
  }
  // Stays -1 when the citation cannot be read or its work number is not in the table.
  int code = -1;
  if (work != -1) {
    code = text_->SelectWork(work);
  } else {
    // The work whose number the citation at the position names.
    CitationState state;
    if (text_->CitationStateAt(position, state) == 0 && text_->Table()) {
      const int index = text_->Table()->WorkIndexOf(state.NumberOf('b'));
      if (index >= 0) code = text_->SelectWork(index);
    }
  }
  if (code != 0) {
    clear();
    target_position_ = -1;
    return code;
  }
  // Taken from the text and not from the argument, which is -1 when the work was found by
  // position.
  current_work_ = selected_work_ = text_->CurrentWork();
  selected_result_ = result;
  target_position_ = position;
  return 0;
}

// Returns the work's index, not 0, on success. The various failure codes of SelectWork all become
// -1, but the lookup opens the text first and can throw.
int Cauthor::SelectWorkNumber(int number, int result, std::int64_t position) {
  const int index = WorkIndexOf(number);
  if (index < 0) return -1;
  return SelectWork(index, result, position) == 0 ? index : -1;
}

// Counts the works that start before the position and gives the last of them, so the list must be
// in order of start. With starts 0, 500 and 900, position 600 stops the scan at index 2 and gives
// 1. The result is -1 when no work starts before the position, as with an empty list.
int Cauthor::WorkAtPosition(std::int64_t position) const {
  int i = 0;
  for (; i < static_cast<int>(works_.size()); ++i) {
    // Compared as unsigned numbers: a work without a start (-1) stops the scan too.
    if (static_cast<std::uint64_t>(works_[static_cast<std::size_t>(i)].start) >=
        static_cast<std::uint64_t>(position))
      break;
  }
  return i - 1;
}

std::int64_t Cauthor::FindCitation(std::string_view n, std::string_view v, std::string_view w,
                                   std::string_view x, std::string_view y, std::string_view z) {
  // Does not open the text or choose a work: without an open text, an ID table and a selected work
  // the answer is -1.
  if (!open_ || !text_ || !text_->Table() || current_work_ < 0) return -1;
  CitationTarget target(std::array<std::string_view, 6>{n, v, w, x, y, z});
  return text_->File()->LocateCitation(*text_->Table(), current_work_, target);
}

int Cauthor::ListWorks(const std::function<void(std::string_view title, int index)>& add) {
  EnsureOpen();
  return text_ && text_->Table() ? text_->Table()->ListWorks(add) : 0;
}

// ---- Results. ----

int Cauthor::AddResult(std::int64_t position, bool remember_work) {
  // The limit is reported by the call that fills the list, not by the first one refused. With a
  // limit of 3, the third call stores its hit, returns 1 and sets both status fields; a fourth
  // returns 0.
  results_added_ = 0;
  if (static_cast<std::int64_t>(results_.size()) < result_limit_) {
    // Depends on the work list being built with its starts; with an empty list the hit is stored
    // under work -1.
    const int work = WorkAtPosition(position);
    results_.push_back(Cresult{position, work});
    results_added_ = 1;
    if (remember_work) last_result_work_ = work;
  }
  if (static_cast<std::int64_t>(results_.size()) >= result_limit_) {
    error_ = kResultLimitReached;
    search_status_ = kResultLimitReached;
  }
  return results_added_;
}

// For a caller that already knows the work. At the limit only the return value 0 tells of it, as
// the status fields are left alone, and the work is remembered even for a hit that was not stored.
int Cauthor::AddResultInWork(std::int64_t position, int work) {
  results_added_ = 0;
  if (static_cast<std::int64_t>(results_.size()) < result_limit_) {
    results_.push_back(Cresult{position, work});
    results_added_ = 1;
  }
  last_result_work_ = work;
  return results_added_;
}

int Cauthor::ResultCount(int work) const {
  if (work == -1) return static_cast<int>(results_.size());
  return static_cast<int>(std::count_if(results_.begin(), results_.end(),
                                        [work](const Cresult& r) { return r.work == work; }));
}

// Counts the work's results before the position, which must be stored in ascending order. With
// hits at 100, 200 and 300 and position 200, forward gives 1 (the hit at 200) and backward 0 (the
// one at 100). Past the last hit forward gives 3, for which ResultPosition returns -1. Here -1 as
// work does not mean all works, as it does in ResultCount.
int Cauthor::ResultIndexAt(int work, std::int64_t position, bool backward) const {
  if (results_.empty()) return backward ? -1 : 0;
  int k = 0;
  for (const Cresult& r : results_) {
    if (r.work != work) continue;
    if (r.position >= position) break;
    ++k;
  }
  return backward ? k - 1 : k;
}

std::int64_t Cauthor::ResultPosition(int work, int n) const {
  if (n < 0) return -1;
  if (work == -1)
    return n < static_cast<int>(results_.size()) ? results_[static_cast<std::size_t>(n)].position
                                                 : -1;
  // Only this work's hits are counted: if the results belong to works 0, 1, 0, 1, then result 1 of
  // work 1 is the fourth entry.
  int k = 0;
  for (const Cresult& r : results_) {
    if (r.work != work) continue;
    if (k++ == n) return r.position;
  }
  return -1;
}

// Here n runs over all results, whatever their work. The value is the work's index, not its
// number, and a hit stored under work -1 comes out as 65535.
std::uint16_t Cauthor::ResultWork(int n) const {
  if (n < 0 || n >= static_cast<int>(results_.size())) return kNoWork;
  return static_cast<std::uint16_t>(results_[static_cast<std::size_t>(n)].work);
}

// Appends to the results already held, without regard to result_limit_, and returns the new total.
// The other author must be a different object, since appending to the list being walked could move
// its storage.
int Cauthor::CopyResultsOf(const Cauthor& other, int work) {
  for (const Cresult& r : other.results_)
    if (r.work == work) results_.push_back(r);
  return static_cast<int>(results_.size());
}

// ---- Searches. ----

int Cauthor::RunSearch(AuthorText& text, const AuthorSearch& search, Csearch_observer& observer) {
  // Notes the failure in error_ before passing it on, so the state is right for whoever catches
  // it. A plain bad_alloc becomes a MemoryError that names the text.
  try {
    // A ready matcher takes precedence, and the pattern and mode of the search are then not looked
    // at.
    if (search.matcher) return text.Search(*search.matcher, &observer, search.sink);
    return text.Search(search.pattern, search.mode, &observer, search.sink);
  } catch (const FileError&) {
    error_ = kFileError;
    throw;
  } catch (const MemoryError&) {
    error_ = kMemoryError;
    throw;
  } catch (const std::bad_alloc&) {
    error_ = kMemoryError;
    throw MemoryError(file_stem_ + ": no memory for the search");
  }
}

int Cauthor::SearchCurrentWork(std::string_view pattern, StopSignal* view, int progress_string_id,
                               int mode, int detail, int stop_flag, int maximum) {
  (void)progress_string_id;  // the observer shows string 277 with the bytes searched
  // Set before the search because AddResult checks it on every hit. Results already held are not
  // cleared here and count towards both the limit and the returned total.
  result_limit_ = maximum;
  EnsureOpen();
  const int work = current_work_;
  // Read before the list is built, since building selects other works and moves these bounds.
  const std::int64_t start = text_->File()->WorkStart();
  const std::int64_t end = text_->File()->WorkEnd();
  BuildWorkList(*text_);
  // Building the list selects every work in turn; the window's work stays selected.
  if (work >= 0) text_->SelectWork(work);
  // Brings the fields back in step with the text after BuildWorkList, which may have reset the
  // selection.
  selected_work_ = current_work_ = work;

  Csearch_observer::Setup setup;
  setup.detail = detail;
  setup.interruptible = stop_flag != 0;
  setup.polled = view;
  setup.lower_bound = start;
  // The whole file is searched and the observer holds the bounds; a negative end means none is
  // known, so no upper bound is set.
  setup.upper_bound = end < 0 ? Csearch_observer::kNoUpperBound : end;
  setup.work_filter = work < 0 ? kAnyWork : work;
  setup.status_text = true;
  setup.services = owner_;
  Csearch_observer observer(*this, setup);
  AuthorSearch search;
  search.pattern = pattern;
  search.mode = mode;
  // The hit count is not used: a stopped search returns -1, while the caller gets the number of
  // results held, whatever was found up to the stop.
  RunSearch(*text_, search, observer);
  observer.finish();
  current_work_ = work;
  return static_cast<int>(results_.size());
}

// Searches with a text of its own, released on return, so an open text_ keeps its place. Returns
// the hits, or a negative number when the observer stopped the search; unusable files and lack of
// memory are thrown.
int Cauthor::SearchAuthor(const config::UserProfile& settings, const AuthorSearch& search) {
  const int detail = search.detail;
  result_limit_ = search.allowance;
  error_ = 0;
  search_status_ = 0;
  // A partly located list has to be emptied first, because BuildWorkList would keep it for having
  // the right length.
  if (detail > 2 && !AllWorksLocated()) ClearWorks();
  const bool located = AllWorksLocated() != 0;
  const bool rebuild = detail > 2 && !located;

  std::unique_ptr<AuthorText> text;
  try {
    // The ID table is opened only when the work list must be built; otherwise the text file alone
    // is enough.
    text = std::make_unique<AuthorText>(settings, file_stem_, script_ != 0 ? 1 : 0, corpus_kind_,
                                        rebuild ? AuthorText::kWithIdTable : AuthorText::kTextOnly,
                                        true);
  } catch (const std::bad_alloc&) {
    error_ = kMemoryError;
    throw MemoryError(file_stem_ + ": no memory for the search");
  }
  if (text->ErrorCode() != 0) {
    error_ = kFileError;
    throw FileError(UnusableFileMessage(file_stem_, *text));
  }
  if (rebuild) BuildWorkList(*text);

  Csearch_observer::Setup setup;
  setup.document = search.document;
  setup.detail = detail;
  setup.interruptible = search.interruptible;
  setup.record_work_starts = rebuild;
  setup.polled = search.polled;
  setup.services = owner_;
  Csearch_observer observer(*this, setup);
  const int hits = RunSearch(*text, search, observer);
  // Interrupted: the run that called reads the status to end there.
  if (hits < 0) error_ = search_status_ = kSearchFailed;
  observer.finish();
  return hits;
}

// ---- Texts for windows. ----

std::string Cauthor::RecentTextReference(int work) const {
  // For work number 1 of stem TLG0012 this gives a text like "[TLG0012-001] Homerus: Ilias".
  // Numbers are padded to three digits, and longer ones are written in full.
  char number[16];
  std::snprintf(number, sizeof number, "%03d", static_cast<int>(WorkNumber(work)));
  return "[" + file_stem_ + "-" + number + "] " + author_name_ + ": " + WorkTitle(work);
}

void Cauthor::RecordRecentText(int work) {
  reference_text_ = RecentTextReference(work);
  if (owner_) owner_->AddRecentText(reference_text_);
}

std::string Cauthor::RemoveFontCodes(std::string_view text) {
  // Drops each & together with the digits 1 to 8 that directly follow it: "&1Il.& 5" becomes "Il.
  // 5". The digits 0 and 9 end a code and are kept, so "&19" leaves "9".
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out.push_back(text[i]);
      continue;
    }
    while (i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '8') ++i;
  }
  return out;
}

// Moves the selection to the result as a side effect, and ShowResult relies on the target position
// set here. A failure returns SelectWork's code and leaves the label untouched.
int Cauthor::DescribeResult(std::string* label, int work, int result, int string_id) {
  const int code = SelectWork(work, result, -1);
  if (code != 0) return code;
  const std::int64_t p = target_position_;
  std::string text = text_->CitationTextAt(p, 2) + " ";
  text += owner_ ? owner_->StringById(string_id) : std::string();
  // Results count from 0 inside and from 1 on screen.
  text += std::to_string(result + 1);
  if (text.size() < kDescriptionBreak) text += ":\n";
  text += text_->CitationTextAt(p, 0);
  if (label) *label = RemoveFontCodes(text);
  return 0;
}

int Cauthor::ShowResult(std::string* label, std::string* context, int work, int result,
                        int string_id, bool raw) {
  // The citations and context lines below take several reads, and this keeps the text file open
  // between them.
  if (text_) text_->KeepOpen();
  const int code = DescribeResult(label, work, result, string_id);
  if (code == 0) {
    // A page of its own, filled without selecting, so the window's page and selected line stay as
    // they are.
    LinePage page;
    page.SetCount(kContextLines);
    text_->FillPage(target_position_, 1, false, page);
    betacode::FontTable* fonts = (raw || !owner_) ? nullptr : owner_->Fonts();
    std::string joined;
    for (int i = 0; i < kContextLines; ++i) {
      if (i) joined += "\r\n";
      std::string line = page.Text(i);
      if (fonts) {
        std::string converted;
        // The same test picks the latin argument when the text is opened, so text and conversion
        // agree.
        if (script_ != 0) {
          fonts->ConvertLatin(&converted, line, false);
        } else {
          fonts->ConvertGreek(&converted, line, false);
        }
        line = std::move(converted);
      }
      joined += line;
    }
    if (context) *context = std::move(joined);
  }
  if (text_) text_->EndKeepOpen();
  return code;
}

void Cauthor::CanonEntryText(int author_number, int work_number, std::string* author_text,
                             std::string* work_text) {
  // On failure both output strings are left as they were; otherwise each one given is set,
  // possibly to an empty string.
  if (SelectWork(0, -1, -1) != 0) return;
  betacode::FontTable* fonts = owner_ ? owner_->Fonts() : nullptr;
  // Compared as text with the citation's x level, so it is written without padding: 12 becomes
  // "12".
  const std::string a = std::to_string(author_number);
  // The lines from the citation x = a (and y = y_value) on, while x and y stay.
  const auto collect = [&](std::string_view y_target, std::string_view y_value) {
    std::string joined;
    std::int64_t pos = FindCitation("", "", "", a, y_target, "");
    for (int n = 0; pos >= 0 && n < kCanonLines; ++n) {
      CitationState state;
      if (text_->CitationStateAt(pos, state) != 0) break;
      // The first line of another entry ends the collection.
      if (state.Value('x') != a || state.Value('y') != y_value) break;
      std::string line = text_->ReadLine(pos, nullptr);
      if (line.empty()) {
        // Nothing readable is left at this place, so reading goes on at the next block's start:
        // any position inside block 4 gives the start of block 5.
        pos = (pos / static_cast<std::int64_t>(corpus::kBlockSize) + 1) *
              static_cast<std::int64_t>(corpus::kBlockSize);
        if (pos > text_->TextEnd()) break;
        continue;
      }
      if (fonts) {
        std::string converted;
        fonts->ConvertLatin(&converted, line, true);
        line = std::move(converted);
      }
      if (!joined.empty()) joined += "\r\n";
      joined += line;
      const std::int64_t next = text_->NextLine(pos);
      // A next line that does not lie further on would repeat the same line until the pass limit.
      if (next <= pos || next > text_->TextEnd()) break;
      pos = next;
    }
    return joined;
  };
  // Author 12 and work 1 make two passes: from x = 12 while y is "a", then from x = 12, y = 1
  // while y is "1".
  const std::string first = collect("", "a");
  const std::string b = std::to_string(work_number);
  const std::string second = collect(b, b);
  if (author_text) *author_text = first;
  if (work_text) *work_text = second;
}

// ---- Citation levels. ----

int Cauthor::LevelCount() {
  EnsureOpen();
  return text_ && text_->Table() ? text_->Table()->NamedLevelCount() : 0;
}

int Cauthor::SelectorLetter(int selector) {
  if (text_ && text_->Table()) return text_->Table()->SelectorLetter(selector);
  // Other values pass through unchanged, so a level's letter can itself serve as the selector.
  return selector >= 1 && selector <= 5 ? 'z' : selector;  // no level is named
}

// The reference is to scratch_, which the next three methods share: the next call of any of them
// overwrites it, so copy the value to keep it. An empty string means no such level or no open
// text.
const std::string& Cauthor::LevelName(int selector) {
  scratch_.clear();
  if (!open_ || !text_ || !text_->Table()) return scratch_;
  const int letter = SelectorLetter(selector);
  if (letter >= 'v' && letter <= 'z')
    scratch_ = text_->Table()->LevelName(static_cast<char>(letter));
  return scratch_;
}

const std::string& Cauthor::LevelValueAt(int selector, std::int64_t position) {
  scratch_.clear();
  if (!open_ || !text_) return scratch_;
  // -1 asks for the selected line; when nothing is selected the position stays negative and the
  // value is empty.
  if (position == -1) position = SelectedPosition();
  if (position < 0) return scratch_;
  // The citation of the last position is kept, so asking for several levels of one line reads the
  // text once.
  if (!citation_cache_ || cached_position_ != position) {
    citation_cache_ = std::make_unique<CitationState>();
    if (text_->CitationStateAt(position, *citation_cache_) != 0) {
      // No valid position equals -1, so the next call reads again and does not use the failed
      // state.
      cached_position_ = -1;
      return scratch_;
    }
    cached_position_ = position;
  }
  const int letter = SelectorLetter(selector);
  if (letter == 'a' || letter == 'b' || letter == 'n' || (letter >= 'v' && letter <= 'z'))
    scratch_ = citation_cache_->Value(static_cast<char>(letter));
  return scratch_;
}

const std::string& Cauthor::WorkStartLevel(int selector) {
  scratch_.clear();
  if (!open_ || !text_) return scratch_;
  const int letter = SelectorLetter(selector);
  // The work's bounds are asked only for n and v to z; a and b give an empty string here, though
  // LevelValueAt accepts them.
  if (letter == 'n' || (letter >= 'v' && letter <= 'z'))
    scratch_ = text_->File()->StartLevel(static_cast<char>(letter));
  return scratch_;
}

const std::string& Cauthor::WorkEndLevel(int selector) {
  scratch_.clear();
  if (!open_ || !text_) return scratch_;
  const int letter = SelectorLetter(selector);
  if (letter == 'n' || (letter >= 'v' && letter <= 'z'))
    scratch_ = text_->File()->EndLevel(static_cast<char>(letter));
  return scratch_;
}

// ---- View forwarding. ----

TextSource* Cauthor::ActiveSource() {
  // The concordance comes before the text. ActivePage must prefer in the same order, or one view's
  // source would work on the other's page.
  if (TextSource* concordance = ConcordanceSource()) return concordance;
  return open_ && text_view_ ? text_.get() : nullptr;
}

LinePage* Cauthor::ActivePage() {
  if (LinePage* page = ConcordanceSourcePage()) return page;
  return text_page_.get();
}

// Without a view the answer is that of a text already at its end, which stops a caller that steps
// until then; LineUp likewise answers with the start.
int Cauthor::LineDown(PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  return s ? s->LineDown(painter, ActivePage(), extend) : kPageAtEnd;
}

int Cauthor::LineUp(PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  return s ? s->LineUp(painter, ActivePage(), extend) : kPageAtStart;
}

int Cauthor::PageDown(PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  if (!s) return kPageAtEnd;
  WaitCursor wait(owner_);
  const int result = s->PageDown(painter, ActivePage(), extend);
  // A page that could not move is not drawn again; the three methods below do the same.
  if (result == kPageOk) s->Redraw(painter, ActivePage(), false);
  return result;
}

int Cauthor::PageUp(PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  if (!s) return kPageAtStart;
  WaitCursor wait(owner_);
  const int result = s->PageUp(painter, ActivePage(), extend);
  if (result == kPageOk) s->Redraw(painter, ActivePage(), false);
  return result;
}

int Cauthor::ToEnd(PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  if (!s) return kPageAtEnd;
  WaitCursor wait(owner_);
  const int result = s->ToEnd(painter, ActivePage(), extend);
  if (result == kPageOk) s->Redraw(painter, ActivePage(), false);
  return result;
}

int Cauthor::ToStart(PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  if (!s) return kPageAtStart;
  WaitCursor wait(owner_);
  const int result = s->ToStart(painter, ActivePage(), extend);
  if (result == kPageOk) s->Redraw(painter, ActivePage(), false);
  return result;
}

int Cauthor::SelectLine(int line, PagePainter& painter) {
  TextSource* s = ActiveSource();
  return s ? s->SelectLine(painter, ActivePage(), line) : 0;
}

void Cauthor::SelectThrough(std::int64_t anchor, PagePainter& painter) {
  if (TextSource* s = ActiveSource()) s->SelectThrough(painter, ActivePage(), anchor);
}

int Cauthor::ExtendSelection(int line, PagePainter& painter, bool extend) {
  TextSource* s = ActiveSource();
  if (!s) return kPageAtEnd;
  return extend ? s->ExtendTo(painter, ActivePage(), line)
                : s->SelectLine(painter, ActivePage(), line);
}

int Cauthor::ScrollLines(PagePainter& painter, int lines) {
  TextSource* s = ActiveSource();
  if (!s) return kPageAtEnd;
  if (concordance_active_) {
    // The concordance reads its lines in order only: it steps as its scroll bar's arrows.
    int result = kPageOk;
    // A step that is not kPageOk ends the scroll and becomes the result: with -3, up to three
    // lines are stepped upwards.
    for (int i = 0; i < std::abs(lines) && result == kPageOk; ++i)
      result = lines > 0 ? LineDown(painter, false) : LineUp(painter, false);
    return result;
  }
  const int result = s->ScrollLines(ActivePage(), lines);
  if (result == kPageOk) s->Redraw(painter, ActivePage(), false);
  return result;
}

std::vector<PageLine> Cauthor::LinesToPrint(PagePainter& painter) {
  TextSource* s = ActiveSource();
  return s && ActivePage() ? s->LinesToPrint(painter, ActivePage()) : std::vector<PageLine>();
}

std::string Cauthor::CitationOf(std::int64_t position) {
  TextSource* s = ActiveSource();
  return s ? s->CitationOf(position) : std::string();
}

int Cauthor::Redraw(PagePainter& painter, bool lines_only) {
  TextSource* s = ActiveSource();
  return s && ActivePage() ? s->Redraw(painter, ActivePage(), lines_only) : 0;
}

// Position -1 means the start of the view, and anchor_line is the number of lines wanted above the
// position. A work that cannot be selected returns SelectWork's code, with nothing drawn.
int Cauthor::FillPage(PagePainter& painter, int work, std::int64_t position, int line_count,
                      int anchor_line) {
  // Taken before the opening, which may itself be slow.
  WaitCursor wait(owner_);
  EnsureOpen();
  if (concordance_active_ && concordance_ && concordance_page_) {
    // The concordance view refills its own page; `work` belongs to the text view.
    if (line_count != concordance_page_lines_) {
      concordance_page_->SetCount(line_count);
      concordance_page_lines_ = line_count;
    }
    if (position == -1) position = concordance_->TextStart();
    const int result = concordance_->FillPage(position, anchor_line, true, *concordance_page_);
    concordance_->Redraw(painter, concordance_page_.get(), false);
    return result;
  }
  if (!text_page_) text_page_ = std::make_unique<LinePage>();
  if (line_count != text_page_lines_) {
    text_page_->SetCount(line_count);
    text_page_lines_ = line_count;
  }
  if (work != selected_work_) {
    const int code = SelectWork(work, -1, position);
    if (code != 0) return code;
  }
  // Resolved only after the work is selected, because the start is that of the selected work.
  if (position == -1) position = text_->TextStart();
  const int result = text_->FillPage(position, anchor_line, true, *text_page_);
  text_->Redraw(painter, text_page_.get(), false);
  return result;
}

void Cauthor::ClearSelection(PagePainter& painter) {
  if (TextSource* s = ActiveSource()) s->ClearSelection(painter);
}

int Cauthor::CopySelection(PagePainter& painter) {
  TextSource* s = ActiveSource();
  return s ? s->WriteSelection(painter, 0) : kPageNoSelection;
}

int Cauthor::ExportSelection(PagePainter& painter) {
  TextSource* s = ActiveSource();
  return s ? s->WriteSelection(painter, 1) : kPageNoSelection;
}

bool Cauthor::HasSelection() {
  TextSource* s = ActiveSource();
  return s && s->HasSelection();
}

std::int64_t Cauthor::SelectedPosition() {
  return ActiveSource() && ActivePage() ? ActivePage()->SelectedPosition() : -1;
}

std::int64_t Cauthor::LineAfterSelected() {
  const std::int64_t p = SelectedPosition();
  // The source cannot be null here, since SelectedPosition already gives -1 without one.
  return p < 0 ? -1 : ActiveSource()->NextLine(p);
}

std::int64_t Cauthor::TopPosition() {
  TextSource* s = ActiveSource();
  return s ? s->TopPosition() : -1;
}
void Cauthor::SetTopPosition(std::int64_t p) {
  if (TextSource* s = ActiveSource()) s->SetTopPosition(p);
}
std::int64_t Cauthor::AnchorPosition() {
  TextSource* s = ActiveSource();
  return s ? s->AnchorPosition() : -1;
}
void Cauthor::SetAnchorPosition(std::int64_t p) {
  if (TextSource* s = ActiveSource()) s->SetAnchorPosition(p);
}
std::int64_t Cauthor::GoBackPosition() {
  TextSource* s = ActiveSource();
  return s ? s->GoBackPosition() : -1;
}
void Cauthor::SetGoBackPosition(std::int64_t p) {
  if (TextSource* s = ActiveSource()) s->SetGoBackPosition(p);
}

std::int64_t Cauthor::TextStart() {
  TextSource* s = ActiveSource();
  return s ? s->TextStart() : -1;
}

std::int64_t Cauthor::TextLength() {
  TextSource* s = ActiveSource();
  // The length of what is shown, not of the file: a work from 8192 to 20000 gives 11808.
  return s ? s->TextEnd() - s->TextStart() : 0;
}

void Cauthor::ToggleOffsets() {
  if (TextSource* s = ActiveSource()) s->SetShowOffsets(!s->ShowOffsets());
}

}  // namespace kelidon::text
