/*
 * Moves a page of lines over a text read in blocks and keeps a selection that belongs to the text,
 * not to the page. A single step finds the neighbouring position, builds the line with NewLine,
 * puts it into the LinePage and has the painter scroll by one row; larger moves refill the page
 * through FillPage. Moves that extend the selection pass through AddToSelection, which keeps both
 * ends as text positions, so the selection survives lines leaving the page. A position of -1 means
 * no line throughout, and UpdateStatus brings marker, status text and scroll bar into step with
 * the selected line.
 */
#include "text/text_source.h"

#include <string>

#include "corpus/paged_file.h"
#include "text/citation_state.h"

namespace kelidon::text {

namespace {
// Dividing, adding one and multiplying gives the start of the following block: 8100 leads to 8192,
// while 8192, already a block's start, leads to 16384.
constexpr std::int64_t kBlock = 8192;
// ExtendTo moves at most a page's worth of lines; a source that never moves cannot hang it.
constexpr int kMaxExtendSteps = 2 * LinePage::kMaxLines;
}  // namespace

// Created on the first call and kept, so later calls return the same page with its lines and
// selected row.
LinePage& TextSource::OwnPage() {
  if (!own_page_) own_page_ = std::make_unique<LinePage>();
  return *own_page_;
}

// Both ends count as selected, so a selection of one line has equal start and end.
bool TextSource::InSelection(std::int64_t position) const {
  return position != -1 && HasSelection() && selection_start_ <= position &&
         position <= selection_end_;
}

// Widens the range to take in the position; with force, a position inside the range also becomes
// its new end. From 100 to 300, adding 200 changes nothing unforced but gives 100 to 200 forced;
// adding 50 gives 50 to 300 either way. Negative positions are ignored.
void TextSource::AddToSelection(std::int64_t position, bool force) {
  if (position < 0) return;
  std::int64_t start = selection_start_ == -1 ? position : selection_start_;
  std::int64_t end = selection_end_ == -1 ? position : selection_end_;
  if (position >= start) {
    if (position > end || force) end = position;
  } else {
    start = position;
  }
  // A range that would grow too long is refused whole: the stored ends are written only after this
  // test, so the earlier selection stays as it was.
  if (end - start > kSelectionLimit) return;
  selection_start_ = start;
  selection_end_ = end;
}

void TextSource::ClearSelection(PagePainter& painter) {
  selection_start_ = -1;
  selection_end_ = -1;
  painter.ClearHighlights();
}

// Fills the line for one row and returns false when there is none. In two-column mode the position
// argument is not used: text and positions come from ConcordanceInfo. Otherwise an empty text
// counts as failure, which callers moving forward take for a block's end.
bool TextSource::NewLine(PagePainter& painter, std::int64_t position, PageLine& line) {
  if (painter.TwoColumn()) {
    ConcordanceLine info;
    if (!ConcordanceInfo(info)) return false;
    line.text = std::move(info.text);
    line.label = std::move(info.label);
    line.position = info.position;
    line.second_position = info.second_position;
    line.value = info.value;
    return true;
  }
  line.text = ReadLine(position, &line.extra);
  line.position = position;
  if (line.text.empty()) return false;
  line.label = MarginLabel(position);
  return true;
}

// With extend, the line being left joins the selection before the move; the line reached joins
// only with the next step. LineUp does the reverse and adds the line it reaches.
int TextSource::LineDown(PagePainter& painter, LinePage* page_or_null, bool extend) {
  LinePage& page = PageOf(page_or_null);
  if (extend) {
    const std::int64_t selected = page.SelectedPosition();
    if (selected != -1) {
      AddToSelection(selected, false);
      painter.SetHighlight(page.SelectedLine(), InSelection(selected));
    }
  }
  if (page.Status() != 0) return page.Status();

  // While rows remain below, only the selected row moves and no text is read. A page without a
  // selected row starts at row 0.
  if (page.SelectedLine() < page.Count() - 1) {
    const bool moved = page.SelectedLine() < 0 ? page.Select(0) : page.SelectNext();
    if (!moved) return kPageAtEnd;  // the lines below are empty: the text has ended
    painter.SetHighlight(page.SelectedLine(), InSelection(page.SelectedPosition()));
    UpdateStatus(painter, &page);
    return kPageOk;
  }

  const int last = page.Count() - 1;
  const std::int64_t last_position = page.Position(last);
  if (last_position == -1) return kPageAtEnd;
  std::int64_t next = NextLine(last_position);
  if (next == -1 || next > TextEnd()) return kPageAtEnd;
  PageLine line;
  if (!NewLine(painter, next, line)) {
    if (painter.TwoColumn()) return kPageAtEnd;
    // An empty text is a block's end: the line is the next block's first.
    next = (next / kBlock + 1) * kBlock;
    if (next > TextEnd()) return kPageAtEnd;
    LoadBlock(next);
    // The failed read may have left data in the line, so the second attempt starts from a fresh
    // one.
    line = PageLine{};
    if (!NewLine(painter, next, line)) return kPageOk;
  }
  painter.EraseMarker(last);
  // Text, label and selection state are taken before the move below hands the line to the page,
  // because the painter still needs them afterwards.
  const std::string text = line.text;
  const std::string label = line.label;
  const bool in_selection = InSelection(line.position);
  page.AppendBottom(std::move(line));
  painter.ScrollUp(last, text, in_selection, label);
  UpdateStatus(painter, &page);
  return kPageOk;
}

// Inside the page only the selected row moves; at row 0, or with no row selected, the previous
// line is read and inserted at the top.
int TextSource::LineUp(PagePainter& painter, LinePage* page_or_null, bool extend) {
  LinePage& page = PageOf(page_or_null);
  if (page.Status() != 0) return page.Status();

  if (page.SelectedLine() <= 0) {
    const std::int64_t first = page.Position(0);
    if (first == -1 || first <= TextStart()) return kPageAtStart;
    int flag = 0;
    const std::int64_t previous = PreviousLine(first, 1, &flag);
    PageLine line;
    if (painter.TwoColumn()) {
      if (previous == -1 || previous < TextStart()) return kPageAtStart;
      if (flag == kPageAtStart) return kPageOk;
      if (!NewLine(painter, previous, line)) return kPageOk;
    } else {
      if (flag == kPageAtStart || previous == -1 || previous < TextStart()) return kPageAtStart;
      if (!NewLine(painter, previous, line)) return kPageUnreadableLine;
    }
    painter.EraseMarker(0);
    const std::string text = line.text;
    const std::string label = line.label;
    const std::int64_t position = line.position;
    // The insertion pushes the former first line to row 1, which is why that row's highlight is
    // worked out again below.
    page.InsertTop(std::move(line));
    if (page.SelectedLine() < 0) page.Select(0);
    if (extend) AddToSelection(position, true);
    if (page.Count() > 1) painter.SetHighlight(1, InSelection(page.Position(1)));
    painter.ScrollDown(text, InSelection(position), label);
  } else {
    const int old_line = page.SelectedLine();
    page.SelectPrevious();
    if (extend) AddToSelection(page.SelectedPosition(), true);
    // The row just left must be repainted as well, since a forced addition can drop it: with 100
    // to 300 selected, going up from 300 to 200 leaves 300 outside.
    painter.SetHighlight(old_line, InSelection(page.Position(old_line)));
    painter.SetHighlight(page.SelectedLine(), InSelection(page.SelectedPosition()));
  }
  UpdateStatus(painter, &page);
  return kPageOk;
}

// The line after the last row becomes the new first row, so a page whose last row is empty is
// already at the end. The selected line is added before and after the refill, so the selection
// spans from the old one to the new one.
int TextSource::PageDown(PagePainter& painter, LinePage* page_or_null, bool extend) {
  (void)painter;
  LinePage& page = PageOf(page_or_null);
  const std::int64_t last = page.Position(page.Count() - 1);
  if (last == -1) return kPageAtEnd;
  const std::int64_t next = NextLine(last);
  if (next == -1 || next > TextEnd()) return kPageAtEnd;
  if (extend) AddToSelection(page.SelectedPosition(), false);
  const int result = FillPage(next, 0, false, page);
  if (extend) AddToSelection(page.SelectedPosition(), false);
  return result;
}

// Steps back by as many lines as the page has rows. If the text's start comes first, the page and
// the selection stay unchanged.
int TextSource::PageUp(PagePainter& painter, LinePage* page_or_null, bool extend) {
  (void)painter;
  LinePage& page = PageOf(page_or_null);
  const std::int64_t first = page.Position(0);
  if (first == -1) return kPageAtStart;
  int flag = 0;
  const std::int64_t target = PreviousLine(first, page.Count(), &flag);
  if (flag == kPageAtStart || target == -1) return kPageAtStart;
  if (extend) AddToSelection(page.SelectedPosition(), true);
  const int result = FillPage(target, 0, false, page);
  if (extend) AddToSelection(page.SelectedPosition(), true);
  return result;
}

// Returns the position of the following line, or -1 at the text's end. The trial read detects a
// block's end, in which case the next block is loaded and its start returned.
std::int64_t TextSource::LineAfter(std::int64_t position) {
  std::int64_t next = NextLine(position);
  if (next == -1 || next > TextEnd()) return -1;
  std::int64_t at = next;
  if (ReadLine(at, nullptr).empty()) {
    // A block's end: the next line is the next block's first.
    next = (next / kBlock + 1) * kBlock;
    if (next > TextEnd() || LoadBlock(next) != 0) return -1;
  }
  return next;
}

int TextSource::ScrollLines(LinePage* page_or_null, int lines) {
  LinePage& page = PageOf(page_or_null);
  const std::int64_t first = page.Position(0);
  if (lines == 0 || first == -1) return kPageOk;
  std::int64_t top = first;
  if (lines > 0) {
    // Down while lines follow the page's last one: the text's end stays at the bottom.
    std::int64_t last = page.Position(page.Count() - 1);
    // Bottom and top advance together, and the top moves only if a line followed the bottom. With
    // rows A, B, C and only D left, a request for 5 lines moves once and shows B, C, D.
    for (int i = 0; i < lines && last != -1; ++i) {
      last = LineAfter(last);
      if (last != -1) top = LineAfter(top);
    }
    if (top == first) return kPageAtEnd;
  } else {
    int flag = 0;
    top = PreviousLine(first, -lines, &flag);
    if (flag == kPageAtStart || top == -1 || top >= first) return kPageAtStart;
  }
  // Remembered before the refill so that the same line can be selected again wherever it now
  // stands.
  const std::int64_t selected = page.SelectedPosition();
  const int result = FillPage(top, 0, false, page);
  if (result != kPageOk) return result;
  // Used when the selected line has scrolled out: the top row after scrolling down, the lowest
  // filled row after scrolling up.
  int line = lines > 0 ? 0 : page.Count() - 1;
  while (line > 0 && page.Position(line) == -1) --line;
  for (int i = 0; i < page.Count(); ++i)
    if (selected != -1 && page.Position(i) == selected) line = i;
  page.Select(line);
  return kPageOk;
}

// If the stretch to the text's end exceeds the selection limit, the second addition is refused,
// but the page still moves.
int TextSource::ToEnd(PagePainter& painter, LinePage* page_or_null, bool extend) {
  (void)painter;
  LinePage& page = PageOf(page_or_null);
  const std::int64_t target = TextEnd();
  if (extend) {
    AddToSelection(page.SelectedPosition(), false);
    AddToSelection(target, false);
  }
  return FillPage(target, page.Count() - 1, true, page);
}

int TextSource::ToStart(PagePainter& painter, LinePage* page_or_null, bool extend) {
  (void)painter;
  LinePage& page = PageOf(page_or_null);
  const std::int64_t target = TextStart();
  if (extend) {
    AddToSelection(page.SelectedPosition(), true);
    AddToSelection(target, true);
  }
  return FillPage(target, 0, true, page);
}

// Returns 1 or 0 for success, not one of the page status codes.
int TextSource::SelectLine(PagePainter& painter, LinePage* page_or_null, int line) {
  LinePage& page = PageOf(page_or_null);
  if (!page.Select(line)) return 0;
  UpdateStatus(painter, &page);
  return 1;
}

// Goes line by line through LineDown and LineUp, so each step updates selection and highlights,
// and stops at the first result other than kPageOk.
int TextSource::ExtendTo(PagePainter& painter, LinePage* page_or_null, int line) {
  LinePage& page = PageOf(page_or_null);
  int result = kPageOk;
  for (int step = 0; step < kMaxExtendSteps && result == kPageOk; ++step) {
    if (page.SelectedLine() < line) {
      result = LineDown(painter, &page, true);
    } else if (page.SelectedLine() > line) {
      result = LineUp(painter, &page, true);
    } else {
      break;
    }
  }
  return result;
}

// Both additions are unforced, so the range can only grow; afterwards each filled row is
// repainted, because lines between the two ends may have changed state.
void TextSource::SelectThrough(PagePainter& painter, LinePage* page_or_null, std::int64_t anchor) {
  LinePage& page = PageOf(page_or_null);
  AddToSelection(anchor, false);
  AddToSelection(page.SelectedPosition(), false);
  for (int i = 0; i < page.Count(); ++i)
    if (page.Position(i) != -1) painter.SetHighlight(i, InSelection(page.Position(i)));
}

// The page is cleared even when its status is not 0, which then leaves it blank.
int TextSource::Redraw(PagePainter& painter, LinePage* page_or_null, bool lines_only) {
  LinePage& page = PageOf(page_or_null);
  painter.ClearPage();
  if (page.Status() == 0) {
    page.DrawAll(painter, *this);
    if (!lines_only) UpdateStatus(painter, &page);
  }
  return page.Status();
}

// Without a selection the page's filled rows are returned; in two-column mode, those of them that
// are selected. Otherwise the selection is read from the text itself, so it may reach beyond the
// page.
std::vector<PageLine> TextSource::LinesToPrint(PagePainter& painter, LinePage* page_or_null) {
  LinePage& page = PageOf(page_or_null);
  std::vector<PageLine> lines;
  const auto copy = [](const PageLine& line) {
    PageLine out;
    out.text = line.text;
    out.label = line.label;
    out.position = line.position;
    out.extra = line.extra;
    return out;
  };
  if (!HasSelection() || painter.TwoColumn()) {
    for (int i = 0; i < page.Count(); ++i) {
      const PageLine& line = page.Line(i);
      if (line.position != -1 && (!HasSelection() || InSelection(line.position)))
        lines.push_back(copy(line));
    }
    return lines;
  }
  // The selection holds at most kSelectionLimit bytes, so few lines; the guard bounds a
  // damaged text.
  std::int64_t position = selection_start_;
  for (int guard = 0; position != -1 && position <= selection_end_ && guard < 4 * kSelectionLimit;
       ++guard) {
    PageLine line;
    std::int64_t at = position;
    line.text = ReadLine(at, &line.extra);
    line.position = at;
    if (!line.text.empty() && InSelection(at)) {
      line.label = MarginLabel(at);
      lines.push_back(std::move(line));
    }
    position = LineAfter(at);
  }
  return lines;
}

std::string TextSource::CitationOf(std::int64_t position) {
  if (position == -1) return {};
  CitationState state;
  CitationStateAt(position, state);
  return CitationPrefix(position);
}

// With no line selected an empty status is still drawn, which removes the previous line's
// citation; caption and scroll position are then left alone.
int TextSource::UpdateStatus(PagePainter& painter, LinePage* page_or_null) {
  LinePage& page = PageOf(page_or_null);
  painter.MarkSelected(page.SelectedLine(), page.PreviousSelectedLine());
  const std::int64_t position = page.SelectedPosition();
  std::string status;
  if (position != -1) {
    if (show_offsets_) status = std::to_string(position) + "   ";
    CitationState state;
    if (CitationStateAt(position, state) == corpus::kDamagedRun) {
      // Past a broken run the line is unknown: said, rather than left without a word.
      status += "citation unknown: a broken citation run precedes this line in its block";
    } else {
      status += CitationPrefix(position);
    }
    if (frame_caption_) {
      painter.SetFrameCaption(CitationTextAt(position, 2));
      SetCurrent(position);
    }
  }
  painter.DrawStatus(status);
  if (position != -1) {
    const std::int64_t offset = OffsetFromStart(position);
    if (offset != -1) painter.SetScrollPosition(offset);
  }
  return page.Status();
}

}  // namespace kelidon::text
