/*
 * Shows concordance entries as lines of text: each entry's offset leads to its line in the
 * author's text, which BuildParts splits at the word and joins with the neighbouring lines for
 * pages, export and phrase search. Positions passed in are file positions in the concordance, not
 * text offsets. Open must succeed first, since it makes the text reader and the ID table. Paging,
 * citations, export and searches move the one shared cursor_, so code that still needs its entry
 * keeps a copy.
 */
#include "text/concordance_text.h"

#include <algorithm>
#include <vector>

#include "config/user_profile.h"
#include "text/citation_state.h"
#include "text/id_table.h"
#include "text/text_file.h"

namespace kelidon::text {

namespace {

constexpr std::string_view kContextGap = "   ";
constexpr std::string_view kColumnGap = "      ";
constexpr std::size_t kExportPartLength = 100;
constexpr int kMaxSearchSteps = 64;

struct TextLineBytes {
  std::int64_t text = 0;
  std::string bytes;
};

// The lines are copied because the block buffer is local. Line offsets count from the start of the
// text file, so the block's start is taken off to index the buffer. A negative block or a failed
// read gives no lines, which lets BuildParts ask for the block before block 0.
std::vector<TextLineBytes> LinesOfBlock(text::TextFile& file, std::int64_t block) {
  std::vector<TextLineBytes> lines;
  std::vector<unsigned char> bytes;
  std::vector<text::TextLine> decoded;
  if (block < 0 || file.ReadBlock(block, bytes, decoded) != corpus::kUsable) return lines;
  const std::int64_t start = block * static_cast<std::int64_t>(corpus::kBlockSize);
  for (const text::TextLine& line : decoded)
    lines.push_back(
        {line.text, std::string(reinterpret_cast<const char*>(bytes.data()) + (line.text - start),
                                static_cast<std::size_t>(line.end - line.text))});
  return lines;
}

std::string WithoutLeadingBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(s.substr(first));
}

}  // namespace

// Cuts a long part to its last 100 characters, then on to the first blank among them so that no
// broken word opens the part: with that blank at index 7, 93 characters remain before the leading
// blanks go. A tail without a blank leaves the part whole.
std::string ExportedLeftPart(std::string_view left) {
  if (left.size() > kExportPartLength) {
    const std::string_view tail = left.substr(left.size() - kExportPartLength);
    if (const auto blank = tail.find(' '); blank != std::string_view::npos)
      left = tail.substr(blank);
  }
  std::string out = WithoutLeadingBlanks(left);
  if (!out.empty() && out.front() == '@') out.erase(0, 1);
  return out;
}

// The added @ counts towards the limit, so a part of 100 characters without one loses its last
// character. An empty part gets no @.
std::string ExportedRightPart(std::string_view right) {
  std::string out(right);
  if (!out.empty() && out.front() != '@') out.insert(0, "@");
  return out.substr(0, kExportPartLength);
}

std::string ConcordanceParts::LeftPart() const {
  return left + std::string(kColumnGap) + before;
}

std::string ConcordanceParts::RightPart() const {
  return WithoutLeadingBlanks(word) + std::string(kColumnGap) + right;
}

ConcordanceText::ConcordanceText(const config::UserProfile& settings, std::string_view stem,
                                 int text_kind, bool latin)
    : TextSource(&settings),
      settings_(settings),
      stem_(stem),
      text_kind_(text_kind),
      order_(latin ? IndexOrder::kLatin : IndexOrder::kGreek),
      file_(settings, stem, text_kind) {
  SetFrameCaption(true);
}

ConcordanceText::~ConcordanceText() = default;

int ConcordanceText::Open() {
  status_ = file_.Open();
  if (status_ != kConcordanceUsable) return status_;
  id_table_ = std::make_unique<text::IdTable>(settings_, stem_ + ".IDT", text_kind_);
  text_ = std::make_unique<text::TextFile>(settings_, stem_ + ".TXT", text_kind_);
  if (text_->Status() != corpus::kUsable) return status_ = kConcordanceNotFound;
  // Position refuses to work unless status_ is usable, so it runs after the status is set; it
  // leaves the cursor on the first entry.
  if (Position(file_.first_node()) != 0) return status_ = kConcordanceDamaged;
  return status_;
}

int ConcordanceText::Position(std::int64_t position) {
  if (status_ != kConcordanceUsable) return kConcordanceDamaged;
  return file_.PositionAt(position, cursor_);
}

int ConcordanceText::Compare(std::string_view a, std::string_view b) const {
  return CompareForms(a, b, order_);
}

ConcordanceParts ConcordanceText::BuildParts(const ConcordanceCursor& cursor) {
  ConcordanceParts parts;
  if (!text_ || cursor.text_offset < 0) return parts;
  const std::int64_t o = cursor.text_offset;
  const std::int64_t block = o / 8192;
  const std::vector<TextLineBytes> lines = LinesOfBlock(*text_, block);
  std::size_t at = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].text <= o) at = i;
  if (at == lines.size()) return parts;
  const TextLineBytes& line = lines[at];
  // An offset of 8210 in a line that begins at 8200 puts ten bytes before the word. The limit
  // covers an offset past the line's end, which leaves the word empty.
  const std::size_t cut = std::min(line.bytes.size(), static_cast<std::size_t>(o - line.text));
  parts.before = line.bytes.substr(0, cut);
  parts.word = line.bytes.substr(cut);
  std::string previous, next;
  if (at > 0) {
    previous = lines[at - 1].bytes;
  } else if (const auto before = LinesOfBlock(*text_, block - 1); !before.empty()) {
    previous = before.back().bytes;
  }
  if (at + 1 < lines.size()) {
    next = lines[at + 1].bytes;
  } else if (const auto after = LinesOfBlock(*text_, block + 1); !after.empty()) {
    next = after.front().bytes;
  }
  if (!previous.empty()) parts.left = previous + std::string(kContextGap);
  if (!next.empty()) parts.right = next + std::string(kContextGap);
  return parts;
}

int ConcordanceText::FillPage(std::int64_t position, int lines_before, bool select,
                              text::LinePage& page) {
  page.Clear();
  // A position at or past the end is clamped to the last entry, which is then the last
  // line: no line is lost to the end. A position before the first entry selects the
  // first line.
  if (Position(position) != 0) return text::kPageBeyondEnd;
  // PositionAt moves a position that is too early up to the first entry; raising position to match
  // keeps the selection test below true for that line.
  position = std::max(position, cursor_.entry);
  if (lines_before > 0) file_.Back(cursor_, std::min(lines_before, text::LinePage::kMaxLines));
  for (int line = 0; line < page.Count(); ++line) {
    const ConcordanceParts parts = BuildParts(cursor_);
    text::PageLine l;
    l.text = parts.RightPart();
    l.position = cursor_.entry;
    l.second_position = cursor_.text_offset;
    l.label = parts.LeftPart();
    l.extra = l.label;
    l.value = 0;
    const std::int64_t entry = cursor_.entry;
    page.Set(line, std::move(l));
    if (select && position >= entry) page.Select(line);
    if (file_.Next(cursor_) != 0) break;
  }
  return text::kPageOk;
}

int ConcordanceText::CitationStateAt(std::int64_t position, text::CitationState& state) {
  if (const int r = Position(position); r != 0) return r;
  return text_->StateAt(cursor_.text_offset, state);
}

// Describes the entry where the last call left cursor_, so the result depends on what was called
// before.
bool ConcordanceText::ConcordanceInfo(text::ConcordanceLine& line) {
  if (cursor_.entry < 0) return false;
  const ConcordanceParts parts = BuildParts(cursor_);
  line.text = parts.RightPart();
  line.label = parts.LeftPart();
  line.position = cursor_.entry;
  line.second_position = cursor_.text_offset;
  line.value = 0;
  return true;
}

std::int64_t ConcordanceText::PreviousLine(std::int64_t position, int n, int* flag) {
  if (Position(position) != 0) return -1;
  const std::int64_t from = cursor_.entry;
  const int r = file_.Back(cursor_, n);
  if (r == kConcordanceDamaged) return -1;
  // Back stops at the first entry, so ten lines back from the third entry gives the first one's
  // position; only a cursor that did not move reports the start.
  if (cursor_.entry == from) {
    if (flag) *flag = text::kPageAtStart;
    return -1;
  }
  return cursor_.entry;
}

std::int64_t ConcordanceText::NextLine(std::int64_t position) {
  if (Position(position) != 0 || file_.Next(cursor_) != 0) return -1;
  return cursor_.entry;
}

std::int64_t ConcordanceText::OffsetFromStart(std::int64_t position) {
  return position < file_.first_node() ? -1 : position - file_.first_node();
}

int ConcordanceText::WordQuery(std::int64_t* out) {
  if (out) *out = -1;
  return 0;
}

// Also switches the ID table to the occurrence's work, which stays selected after the call; a work
// index below 0 leaves the selection alone.
std::string ConcordanceText::CitationTextAt(std::int64_t position, int form) {
  if (Position(position) != 0) return {};
  // The level names are those of the occurrence's work.
  text::CitationState state;
  if (text_->StateAt(cursor_.text_offset, state) == corpus::kUsable) {
    const int work = id_table_->WorkIndexOf(state.NumberOf('b'));
    if (work >= 0 && work != id_table_->SelectedWork()) id_table_->SelectWork(work);
  }
  return text_->CitationText(form, cursor_.text_offset, *id_table_);
}

std::string ConcordanceText::CitationPrefix(std::int64_t position) {
  return CitationTextAt(position, id_table_ && id_table_->WorkCount() > 1 ? 1 : 0);
}

// The base class is given the offset in the author's text, not the concordance position passed in.
void ConcordanceText::SetCurrent(std::int64_t position) {
  if (position < 0 || Position(position) != 0) {
    TextSource::SetCurrent(-1);
    return;
  }
  TextSource::SetCurrent(cursor_.text_offset);
  text::CitationState state;
  if (text_->StateAt(cursor_.text_offset, state) == corpus::kUsable)
    SetCurrentWorkOfPosition(id_table_->WorkIndexOf(state.NumberOf('b')));
}

int ConcordanceText::WriteSelection(text::PagePainter& painter, int target) {
  if (!HasSelection()) return text::kPageNoSelection;
  text::LineWriter* writer = painter.OpenWriter(target);
  if (!writer) return text::kPageNoWriter;
  const bool latin = order_ == IndexOrder::kLatin;
  if (Position(SelectionStart()) == 0) {
    do {
      if (cursor_.entry > SelectionEnd()) break;
      // CitationPrefix moves cursor_ through Position, so the entry is kept here and put back
      // before Next continues from it.
      const ConcordanceCursor at = cursor_;
      const ConcordanceParts parts = BuildParts(at);
      const std::string prefix = CitationPrefix(at.entry);
      cursor_ = at;
      writer->WriteLine(prefix, true);
      writer->WriteLine(ExportedLeftPart(parts.LeftPart()), latin);
      writer->WriteLine(ExportedRightPart(parts.RightPart()), latin);
      writer->WriteLine("    ", true);
    } while (file_.Next(cursor_) == 0);
  }
  writer->Finish();
  return text::kPageOk;
}

// Keeps ASCII letters in their case, turns a run of blanks into one and drops the rest without a
// break: "ar-ma  vi" becomes "arma vi". A leading or trailing blank is kept as one.
std::string ConcordanceText::NormaliseTyped(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      if (blank) out += ' ';
      blank = false;
      out += c;
    } else if (c == ' ') {
      blank = true;
    }
  }
  if (blank) out += ' ';
  return out;
}

std::string ConcordanceText::FirstWord(const ConcordanceCursor& cursor) {
  const std::string text = NormaliseTyped(WithoutLeadingBlanks(BuildParts(cursor).word));
  return text.substr(0, text.find(' '));
}

// Cutting to the typed length makes the search match beginnings: "arma vi" is compared with the
// first 7 characters of "arma virumque". The text is normalised before the cut so that both
// lengths count the same kind of characters.
std::string ConcordanceText::PhraseText(const ConcordanceCursor& cursor, std::size_t length) {
  const ConcordanceParts parts = BuildParts(cursor);
  return NormaliseTyped(WithoutLeadingBlanks(parts.word) + std::string(kColumnGap) + parts.right)
      .substr(0, length);
}

// Returns 0 without an exact match too, and cursor_ then rests on an entry the search reached.
// Both searches need the file's words, and the entries within a node, to stand in the order that
// Compare uses.
int ConcordanceText::move_to(std::string_view typed) {
  if (status_ != kConcordanceUsable) return kConcordanceDamaged;
  std::string phrase = NormaliseTyped(typed);
  while (!phrase.empty() && phrase.front() == ' ') phrase.erase(0, 1);
  const std::string word = phrase.substr(0, phrase.find(' '));

  // The word: a binary search over word numbers.
  std::int32_t lo = file_.first_word(), hi = file_.last_word();
  bool found = false;
  for (int steps = 0; steps < kMaxSearchSteps; ++steps) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (file_.FindKey(mid, cursor_) != 0) return kConcordanceDamaged;
    const int c = Compare(word, FirstWord(cursor_));
    if (c == 0) {
      found = true;
      break;
    }
    if (lo >= hi) break;
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
    // Keeps the range from turning empty, so that one last probe is made at lo: with lo 10 and hi
    // 11, a word that sorts before number 10 sets hi to 9, which goes back to 10.
    if (hi < lo) hi = lo;
  }
  if (found && Compare(phrase, PhraseText(cursor_, phrase.size())) == 0) return 0;

  // The phrase: a binary search over the entries of the node reached and of the nodes of
  // the same word after it.
  ConcordanceCursor remembered = cursor_;
  bool first_node = true;
  for (;;) {
    std::int64_t a = 1, b = cursor_.count;
    ConcordanceCursor node = cursor_;
    while (a <= b) {
      const std::int64_t mid = a + (b - a) / 2;
      if (file_.EntryOfNode(node, mid) != 0) return kConcordanceDamaged;
      const int c = Compare(phrase, PhraseText(node, phrase.size()));
      if (c == 0) {
        cursor_ = node;
        return 0;
      }
      if (c < 0)
        b = mid - 1;
      else
        a = mid + 1;
    }
    // Without a match in any node, the last entry probed in the first node is where the cursor
    // ends up.
    if (first_node) remembered = node;
    first_node = false;
    const std::int32_t current_word = cursor_.word;
    ConcordanceCursor next = cursor_;
    // Going to the node's last entry makes Next cross into the following node; the loop goes on
    // only while that node has the same word number and the same first word.
    if (file_.EntryOfNode(next, next.count) != 0 || file_.Next(next) != 0 ||
        next.word != current_word || Compare(word, FirstWord(next)) != 0)
      break;
    cursor_ = next;
  }
  cursor_ = remembered;
  return 0;
}

}  // namespace kelidon::text
