#pragma once
// The pager: a page of up to 32 lines of a text, moved line by line and page by page
// with a selected line, a selected range for copying and a status line with the selected
// line's citation. The same paging serves every text source: the author's text
// (AuthorText, positions are text-file offsets) and the author's concordance
// (positions are concordance-file positions). The pager only compares positions and
// hands them back to its source.
//
// A source answers the sixteen operations below; the paging operations (LineDown ...
// ClearSelection) are built on them and draw through a PagePainter, which the browse
// window implements and the tests record.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/line_page.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

class CitationState;

// Result codes of the paging operations and of FillPage.
enum PageResult : int {
  kPageOk = 0,
  kPageAtStart = 4,         // nothing above the first line of the text
  kPageBeyondEnd = 5,       // FillPage: the position lies beyond the text end
  kPageBeforeStart = 6,     // FillPage: the position lies before the text start
  kPageAtEnd = 7,           // nothing below the last line of the text
  kPageNoWriter = 8,        // WriteSelection: the painter has no export writer
  kPageNoSelection = 9,     // WriteSelection: nothing is selected
  kPageUnreadableLine = 22  // LineUp: the line above cannot be read
};

// Where selected lines go: an export file or the clipboard (ExportWriter), a recorder in
// tests. Lines are raw Beta Code; `latin` forces Latin conversion for this line,
// otherwise the writer's default language applies.
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  virtual void WriteLine(std::string_view text, bool latin) = 0;
  // A line with the citation its margin shows ("" on a line without one) in front.
  virtual void WriteLineWithMargin(std::string_view margin, std::string_view text, bool latin) = 0;
  virtual void Finish() = 0;
};

// What the pager draws with. Lines are numbered from 0 at the top of the page.
class PagePainter {
 public:
  virtual ~PagePainter() = default;
  virtual void ClearPage() = 0;
  virtual void DrawLine(int line, std::string_view text, bool in_selection,
                        std::string_view label) = 0;
  // Removes the selected-line marker from the line before the page scrolls.
  virtual void EraseMarker(int line) = 0;
  // Brings the line's highlight to its in-selection state.
  virtual void SetHighlight(int line, bool in_selection) = 0;
  // Moves the lines up by one and draws the new last line `line`.
  virtual void ScrollUp(int line, std::string_view text, bool in_selection,
                        std::string_view label) = 0;
  // Moves the lines down by one and draws the new line 0.
  virtual void ScrollDown(std::string_view text, bool in_selection, std::string_view label) = 0;
  // Marks the selected line (-1 for none) and unmarks the previously selected one.
  virtual void MarkSelected(int line, int previous) = 0;
  virtual void DrawStatus(std::string_view text) = 0;
  virtual void SetScrollPosition(std::int64_t position) = 0;
  // The frame caption: the concordance shows the selected occurrence's work there.
  virtual void SetFrameCaption(std::string_view text) = 0;
  // Removes every highlight (the selection was cleared).
  virtual void ClearHighlights() = 0;
  // The concordance's two-column layout: new lines come from ConcordanceInfo.
  virtual bool TwoColumn() const = 0;
  // Opens the painter's export writer, to the clipboard (target 0) or to a file (1);
  // null when none could be started (the user cancelled the file dialog). The painter
  // keeps the writer; the source finishes it.
  virtual LineWriter* OpenWriter(int target) = 0;
};

// A line as the concordance supplies it in the two-column layout.
struct ConcordanceLine {
  std::string text;
  std::string label;
  std::int64_t position = -1;
  std::int64_t second_position = -1;
  int value = -1;
};

class TextSource {
 public:
  static constexpr std::int64_t kSelectionLimit = 5835;  // the widest end - start

  explicit TextSource(const config::UserProfile* settings) : settings_(settings) {}
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;

  // ---- The sixteen operations of a source, in the order of the interface. ----

  // 1. Releases the source's files.
  virtual ~TextSource() = default;
  // 2. Writes the selected lines (raw Beta Code) to the painter's writer for the target
  // (0 clipboard, 1 file) and finishes it: 0, kPageNoSelection or kPageNoWriter.
  virtual int WriteSelection(PagePainter& painter, int target) = 0;
  // 3. Clears the page and fills it from the line holding `position`, going back up to
  // `lines_before` lines (at most 32, not before the text start) first. With `select`,
  // the line that holds `position` is selected. 0, kPageBeforeStart or kPageBeyondEnd.
  virtual int FillPage(std::int64_t position, int lines_before, bool select, LinePage& page) = 0;
  // 4. Makes the block at the position available: 0 or a reader status.
  virtual int LoadBlock(std::int64_t position) = 0;
  // 5. The citation of the line at the position: 0 or a reader status.
  virtual int CitationStateAt(std::int64_t position, CitationState& state) = 0;
  // 6. In the two-column layout, the line at the position last reached by NextLine or
  // PreviousLine; false for a source without one.
  virtual bool ConcordanceInfo(ConcordanceLine& line) = 0;
  // 7. The position n lines back, not before the text start; *flag becomes kPageAtStart
  // when not even one step was possible (and is left alone otherwise). -1 on failure.
  virtual std::int64_t PreviousLine(std::int64_t position, int n, int* flag) = 0;
  // 8. The next line's position, -1 at the end.
  virtual std::int64_t NextLine(std::int64_t position) = 0;
  // 9.-11. The text's first position, position - start (-1 before the start), the end.
  virtual std::int64_t TextStart() = 0;
  virtual std::int64_t OffsetFromStart(std::int64_t position) = 0;
  virtual std::int64_t TextEnd() = 0;
  // 12. The text of the line at the position (at most 128 characters); the position
  // moves to the line's first byte. "" at the end of a block or of the text. `extra`,
  // when given, receives what the source keeps with the line (the author text: its ID
  // bytes).
  virtual std::string ReadLine(std::int64_t& position, std::string* extra) = 0;
  // 13. The word under the selection for a word look-up; 0 and *out = -1 when none.
  virtual int WordQuery(std::int64_t* out) = 0;
  // 14. The citation text of the position in form 0 to 4 (see TextFile::CitationText).
  virtual std::string CitationTextAt(std::int64_t position, int form) = 0;
  // 15. The citation shown on the status line.
  virtual std::string CitationPrefix(std::int64_t position) = 0;
  // 16. Remembers the position the status line describes (the current work -1).
  virtual void SetCurrent(std::int64_t position) {
    current_position_ = position;
    current_work_ = -1;
  }

  // ---- The margin beside the text layout. ----

  // The citation shown in the margin beside the line at the position ("" for none), and a
  // label as wide as the work's widest is likely to be, for the margin's width; a source
  // without citations has none.
  virtual std::string MarginLabel(std::int64_t) { return {}; }
  virtual std::string MarginSample() { return {}; }

  // ---- Paging. `page` null means the source's own page (made on first use). ----

  int LineDown(PagePainter& painter, LinePage* page, bool extend);  // 0, kPageAtEnd
  int LineUp(PagePainter& painter, LinePage* page, bool extend);    // 0, 4, 22
  int PageDown(PagePainter& painter, LinePage* page, bool extend);  // 0, kPageAtEnd
  int PageUp(PagePainter& painter, LinePage* page, bool extend);    // 0, kPageAtStart
  int ToEnd(PagePainter& painter, LinePage* page, bool extend);     // as FillPage
  int ToStart(PagePainter& painter, LinePage* page, bool extend);   // as FillPage
  // The page moves `lines` lines down the text (up when negative), as a mouse wheel
  // scrolls it; the selected line stays selected while it is on the page, else the line
  // at the edge it left by is. The page is refilled; the caller redraws it.
  // 0, kPageAtEnd or kPageAtStart (nothing moved).
  int ScrollLines(LinePage* page, int lines);
  // 1 when the line could be selected (it has a position), else 0.
  int SelectLine(PagePainter& painter, LinePage* page, int line);
  // Moves the selection towards `line` by LineDown or LineUp with extend (a mouse drag).
  int ExtendTo(PagePainter& painter, LinePage* page, int line);
  // A drag ends: the selected range takes in both the line where the drag began (at
  // `anchor`) and the selected line, where it ended, and the page shows it.
  void SelectThrough(PagePainter& painter, LinePage* page, std::int64_t anchor);
  int Redraw(PagePainter& painter, LinePage* page, bool lines_only);  // the page status
  // The lines a print takes, in text order: the selected lines, read from the text
  // however far the selection reaches beyond the page, or the page's lines when nothing
  // is selected. The two-column layout reads its lines in order from the page only.
  std::vector<PageLine> LinesToPrint(PagePainter& painter, LinePage* page);
  // The citation of the line at `position`, as the status line shows it.
  std::string CitationOf(std::int64_t position);
  int UpdateStatus(PagePainter& painter, LinePage* page);  // the page status
  void ClearSelection(PagePainter& painter);
  bool HasSelection() const { return selection_start_ != -1 && selection_end_ != -1; }
  // start <= position <= end.
  bool InSelection(std::int64_t position) const;
  // Adds a position to the selected range; refused when the range would grow wider than
  // kSelectionLimit. `force` moves the end to the position even when it lies before it.
  void AddToSelection(std::int64_t position, bool force);

  // ---- Shared state. ----

  LinePage& OwnPage();
  const config::UserProfile* Settings() const { return settings_; }
  bool ShowOffsets() const { return show_offsets_; }
  void SetShowOffsets(bool on) { show_offsets_ = on; }
  bool FrameCaption() const { return frame_caption_; }
  void SetFrameCaption(bool on) { frame_caption_ = on; }
  std::int64_t TopPosition() const { return top_position_; }
  void SetTopPosition(std::int64_t p) { top_position_ = p; }
  std::int64_t AnchorPosition() const { return anchor_position_; }
  void SetAnchorPosition(std::int64_t p) { anchor_position_ = p; }
  std::int64_t GoBackPosition() const { return go_back_position_; }
  void SetGoBackPosition(std::int64_t p) { go_back_position_ = p; }
  std::int64_t SelectionStart() const { return selection_start_; }
  std::int64_t SelectionEnd() const { return selection_end_; }
  std::int64_t CurrentPosition() const { return current_position_; }
  int CurrentWorkOfPosition() const { return current_work_; }

 protected:
  LinePage& PageOf(LinePage* page) { return page ? *page : OwnPage(); }
  void SetCurrentWorkOfPosition(int work) { current_work_ = work; }
  // The line to show at the bottom (or top) when scrolling: from ConcordanceInfo in the
  // two-column layout, else from ReadLine.
  bool NewLine(PagePainter& painter, std::int64_t position, PageLine& line);
  // The position of the line shown after the one at `position` (past a block's end), or
  // -1 at the text's end.
  std::int64_t LineAfter(std::int64_t position);

 private:
  const config::UserProfile* settings_;
  std::unique_ptr<LinePage> own_page_;
  bool show_offsets_ = false;
  bool frame_caption_ = false;
  std::int64_t top_position_ = -1;
  std::int64_t anchor_position_ = -1;
  std::int64_t go_back_position_ = -1;
  std::int64_t selection_start_ = -1;
  std::int64_t selection_end_ = -1;
  std::int64_t current_position_ = -1;
  int current_work_ = -1;
};

}  // namespace kelidon::text
