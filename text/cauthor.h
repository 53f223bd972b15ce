#pragma once
// One author of a corpus as the windows and the searches see it: the file stem and
// corpus kind, the works (Cwork) with their titles, numbers and located offsets, the
// search results (Cresult), and, while a window shows the author, the opened author text
// to which paging and drawing requests go.
//
// Failures of OpenText, SearchCurrentWork and SearchAuthor are raised as FileError or
// MemoryError after the error code is set (8 file, 13 memory); the windows catch them and
// show message 279 or 280.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/author_text.h"
#include "text/citation_state.h"
#include "text/concordance_text.h"
#include "text/line_page.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

class HitSink;
class PagePainter;
class SearchNotifier;
class StopSignal;
class TextServices;

struct Cwork {
  std::string title;  // raw Beta Code, as the ID table stores it
  std::int16_t index = 0;
  std::uint16_t number = 0;
  int first_block = 0;
  std::int64_t start = -1;  // the work's first line, -1 while not located
  std::int64_t end = -1;
  std::string extra = {};  // kept from a loaded search document; this system writes none
};

struct Cresult {
  std::int64_t position = 0;
  int work = -1;
  std::string first_extra = {};  // kept from a loaded search document; this system writes none
  std::string second_extra = {};
};

// A search of one author's whole text file: what to look for and where its hits go. The
// author's own result list is the sink unless another is given, and then `allowance`
// is that list's cap (12 becomes the author's status when it is reached).
struct AuthorSearch {
  std::string_view pattern;
  int mode = 0;
  // Compiled for pattern and mode and the author's script, restarted for this text; null:
  // the author compiles its own.
  TextMatcher* matcher = nullptr;
  SearchNotifier* document = nullptr;
  int detail = 0;
  bool interruptible = false;
  int allowance = 0x7FFFFFFF;
  StopSignal* polled = nullptr;  // asked between chunks, besides the document
  HitSink* sink = nullptr;       // takes every hit, in text order, instead of the results
};

class Cauthor {
 public:
  // Error codes.
  static constexpr int kArchiveError = 1;
  static constexpr int kFileError = 8;
  static constexpr int kSearchFailed = 10;
  static constexpr int kResultLimitReached = 12;
  static constexpr int kMemoryError = 13;
  static constexpr std::uint16_t kNoWork = 0xFFFF;
  static constexpr std::size_t kDescriptionBreak = 80;
  // The results a browse window's find keeps of a work; reaching it is told as the
  // maximum search count.
  static constexpr int kFindLimit = 4000;

  Cauthor(std::string author_name, std::string file_stem, int corpus_kind, std::int32_t first,
          std::int32_t second, int script, TextServices* owner, const config::UserProfile* settings,
          int current_work = -1, std::int64_t target_position = -1);
  ~Cauthor();
  Cauthor(const Cauthor&) = delete;
  Cauthor& operator=(const Cauthor&) = delete;

  // ---- Identity. ----
  const std::string& AuthorName() const { return author_name_; }
  const std::string& FileStem() const { return file_stem_; }
  int CorpusKind() const { return corpus_kind_; }
  int Script() const { return script_; }
  int Error() const { return error_; }
  int SearchStatus() const { return search_status_; }
  std::int64_t BytesSearched() const { return bytes_searched_; }
  void SetBytesSearched(std::int64_t total) { bytes_searched_ = total; }
  int CurrentWork() const { return current_work_; }
  void SetCurrentWork(int index) { current_work_ = index; }
  std::int64_t TargetPosition() const { return target_position_; }
  int ResultLimit() const { return result_limit_; }
  void SetResultLimit(int limit) { result_limit_ = limit; }
  int ResultsAdded() const { return results_added_; }
  int LastResultWork() const { return last_result_work_; }
  // 0 when the other has the same corpus kind and file stem, 1 otherwise (also for null).
  int Differs(const Cauthor* other) const;

  // ---- What a search document stores and loads besides the above. ----
  std::int32_t FirstInteger() const { return first_; }
  std::int32_t SecondInteger() const { return second_; }
  std::int32_t FurtherInteger() const { return further_; }
  void SetFurtherInteger(std::int32_t value) { further_ = value; }
  void SetSearchStatus(int status) { search_status_ = status; }
  void SetTargetPosition(std::int64_t position) { target_position_ = position; }
  // Appends as loaded, without the limit and work lookup of AddWork and AddResult.
  void AppendLoadedWork(Cwork work) { works_.push_back(std::move(work)); }
  void AppendLoadedResult(Cresult result) { results_.push_back(std::move(result)); }

  // ---- The opened text. ----
  // 0; raises FileError (ID table or text missing) or MemoryError.
  int OpenText(int line_count, bool build_works);
  // What the open text's ID table passed over, for a status line: "TLG0012.IDT is
  // damaged: 2 passed over (first: the table does not begin with a new-author entry)";
  // "" when nothing was or no text is open.
  std::string DamageNote();
  // Why the last work selected could not be located in the text, naming the file and the
  // block: "TLG0012.TXT: block 1 lies past the file's end: the text is shorter than the ID
  // table says"; "" when it was, or nothing says.
  std::string WorkProblem() const;
  void CloseText();
  bool IsOpen() const { return open_; }
  AuthorText* Text() { return text_.get(); }

  // ---- Works. ----
  int WorkCount();  // of the ID table (opens the text when needed); 0 without one
  int BuildWorkList(AuthorText& text);
  int AddWork(std::string title, int index, int number, int first_block, std::int64_t start,
              std::int64_t end);
  int ClearWorks();
  int ClearResults();
  const std::vector<Cwork>& Works() const { return works_; }
  std::string WorkTitle(int i) const;
  std::uint16_t WorkNumber(int i) const;
  std::int64_t WorkStart(int i) const;
  void SetWorkStart(int i, std::int64_t position);
  int AllWorksLocated() const;
  int WorkIndexOf(int number);
  int SelectWork(int work, int result, std::int64_t position);
  int SelectWorkNumber(int number, int result, std::int64_t position);
  int WorkAtPosition(std::int64_t position) const;
  // The offset of the citation (levels n, v, w, x, y, z) in the current work, or -1.
  std::int64_t FindCitation(std::string_view n, std::string_view v, std::string_view w,
                            std::string_view x, std::string_view y, std::string_view z);
  // Calls add(title, index) for every work of the ID table; the number of works.
  int ListWorks(const std::function<void(std::string_view title, int index)>& add);

  // ---- Results. ----
  int AddResult(std::int64_t position, bool remember_work);
  int AddResultInWork(std::int64_t position, int work);
  int ResultCount(int work) const;
  int ResultIndexAt(int work, std::int64_t position, bool backward) const;
  std::int64_t ResultPosition(int work, int n) const;
  std::uint16_t ResultWork(int n) const;
  int CopyResultsOf(const Cauthor& other, int work);
  // Keeps the first n results (a run that has fewer hits left than the author found).
  void KeepFirstResults(int n) {
    if (n >= 0 && static_cast<std::size_t>(n) < results_.size())
      results_.resize(static_cast<std::size_t>(n));
  }
  const std::vector<Cresult>& Results() const { return results_; }

  // ---- Searches. ----
  // The current work of the opened text, hits inside it added as its results. `view`
  // is polled for a stop. The number of results.
  int SearchCurrentWork(std::string_view pattern, StopSignal* view, int progress_string_id,
                        int mode, int detail, int stop_flag, int maximum);
  // The whole text file with a temporary author text; hits or -1 when stopped. With a
  // sink, every hit goes to the sink as it is found (none becomes a result), however many
  // there are.
  int SearchAuthor(const config::UserProfile& settings, const AuthorSearch& search);

  // ---- Texts for windows. ----
  // "[TLG0012-001] Homerus: Ilias", handed to the owner's recent texts.
  void RecordRecentText(int work);
  std::string RecentTextReference(int work) const;
  // "Homerus (0012), Ilias (001) Hit 3:\n book 1 line 5": 0, or the SelectWork failure.
  int DescribeResult(std::string* label, int work, int result, int string_id);
  // DescribeResult, then the line before the hit, its line and the line after, each
  // converted for display unless raw, joined with "\r\n".
  int ShowResult(std::string* label, std::string* context, int work, int result, int string_id,
                 bool raw);
  // Removes every "&" together with the digits 1 to 8 that follow it.
  static std::string RemoveFontCodes(std::string_view text);
  // The bibliography entries of author a and work b (the canon text opened as an author).
  void CanonEntryText(int author_number, int work_number, std::string* author_text,
                      std::string* work_text);

  // ---- Citation levels. ----
  int LevelCount();
  const std::string& LevelName(int selector);
  const std::string& LevelValueAt(int selector, std::int64_t position);
  const std::string& WorkStartLevel(int selector);
  const std::string& WorkEndLevel(int selector);

  // ---- View forwarding (the text view). ----
  int LineDown(PagePainter& painter, bool extend);
  int LineUp(PagePainter& painter, bool extend);
  int PageDown(PagePainter& painter, bool extend);
  int PageUp(PagePainter& painter, bool extend);
  int ToEnd(PagePainter& painter, bool extend);
  int ToStart(PagePainter& painter, bool extend);
  // The page moves by `lines` (up when negative) and is redrawn; see TextSource. The
  // concordance view moves its selection line by line instead.
  int ScrollLines(PagePainter& painter, int lines);
  int SelectLine(int line, PagePainter& painter);
  int ExtendSelection(int line, PagePainter& painter, bool extend);
  void SelectThrough(std::int64_t anchor, PagePainter& painter);
  int Redraw(PagePainter& painter, bool lines_only);
  // The lines a print takes and the citation of a line (see TextSource).
  std::vector<PageLine> LinesToPrint(PagePainter& painter);
  std::string CitationOf(std::int64_t position);
  // A position of -1 is the work's start; `anchor_line` lines are shown above it.
  int FillPage(PagePainter& painter, int work, std::int64_t position, int line_count,
               int anchor_line);
  void ClearSelection(PagePainter& painter);
  int CopySelection(PagePainter& painter);
  int ExportSelection(PagePainter& painter);
  bool HasSelection();
  std::int64_t SelectedPosition();
  std::int64_t LineAfterSelected();
  std::int64_t TopPosition();
  void SetTopPosition(std::int64_t p);
  std::int64_t AnchorPosition();
  void SetAnchorPosition(std::int64_t p);
  std::int64_t GoBackPosition();
  void SetGoBackPosition(std::int64_t p);
  std::int64_t TextStart();
  std::int64_t TextLength();
  void ToggleOffsets();
  LinePage* TextPage() { return text_page_.get(); }

  // ---- The concordance view (cauthor_concordance.cpp). ----
  // 1 when stem + ".MSO" is found where the concordance reader looks for it (the working
  // directory, then the autoselection location).
  int ConcordanceAvailable() const;
  // Switches to the concordance view: the text selection is cleared (through the painter)
  // and the frame's status text saved; the concordance is made and opened on first entry
  // and its page filled from its first entry (on a later entry, around the line that was
  // selected). 1 entered; 0 when the file is absent or damaged (ConcordanceStatus tells
  // which), the text view then staying active.
  int EnterConcordanceView(int line_count, PagePainter& painter);
  // Back to the text view: the concordance selection is cleared and the saved status text
  // restored. The concordance and its page are kept for the next entry.
  void LeaveConcordanceView(PagePainter& painter);
  bool ConcordanceActive() const { return concordance_active_; }
  bool TextViewActive() const { return text_view_; }
  // 0, or why the last entry failed (text::kConcordanceNotFound / kConcordanceDamaged).
  int ConcordanceStatus() const { return concordance_status_; }
  const std::string& SavedStatusText() const { return saved_status_text_; }
  text::ConcordanceText* Concordance() { return concordance_.get(); }
  LinePage* ConcordancePage() { return concordance_page_.get(); }
  // The occurrence the concordance's status line last described, for showing it in the
  // text view: true with its work index and text offset, false when there is none.
  bool ConcordanceOccurrence(int* work, std::int64_t* position) const;

 private:
  // The text source of the active view; null while the text is not open.
  TextSource* ActiveSource();
  LinePage* ActivePage();
  void EnsureOpen();
  // The concordance and its page while the concordance view is active, else null.
  TextSource* ConcordanceSource();
  LinePage* ConcordanceSourcePage();
  int SelectorLetter(int selector);
  int RunSearch(AuthorText& text, const AuthorSearch& search, Csearch_observer& observer);

  // Persistent.
  std::string author_name_;
  std::string file_stem_;
  int corpus_kind_;
  std::int32_t first_;
  std::int32_t second_;
  int search_status_ = 0;
  std::int32_t further_ = 0;
  int script_;
  int current_work_;
  std::int64_t target_position_;
  std::int64_t bytes_searched_ = 0;
  std::vector<Cwork> works_;
  std::vector<Cresult> results_;

  // Working state.
  bool text_view_ = true;
  std::string reference_text_;
  int last_result_work_ = -1;
  int error_ = 0;
  int results_added_ = 0;
  int result_limit_ = 0x7FFFFFFF;
  std::unique_ptr<AuthorText> text_;
  bool open_ = false;
  TextServices* owner_;
  const config::UserProfile* settings_;
  int selected_work_ = -1;
  int selected_result_ = -1;
  std::unique_ptr<LinePage> text_page_;
  int text_page_lines_ = 0;
  std::unique_ptr<CitationState> citation_cache_;
  std::int64_t cached_position_ = -1;
  std::string scratch_;

  // The concordance view.
  bool concordance_active_ = false;
  int concordance_status_ = 0;
  std::unique_ptr<text::ConcordanceText> concordance_;
  std::unique_ptr<LinePage> concordance_page_;
  int concordance_page_lines_ = 0;
  std::string saved_status_text_;
};

}  // namespace kelidon::text
