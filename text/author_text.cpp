/*
 * Gives paging, copying, citations and searching one view of an author's text file and, depending
 * on the mode, the ID table that describes its works. Positions are byte offsets in the text file;
 * SelectWork narrows the range that TextStart and TextEnd report, which is otherwise the whole
 * file. An empty line from ReadLine tells FillPage and WriteSelection to jump to the next block.
 * Search loads chunks into the same RecordFile that the line methods read from, and hands its hits
 * to a sink or an observer.
 */
#include "text/author_text.h"

#include <algorithm>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "config/user_profile.h"
#include "corpus/paged_file.h"
#include "corpus/record_file.h"
#include "text/block_lines.h"
#include "text/citation_state.h"
#include "text/id_table.h"
#include "text/search_observer.h"
#include "text/text_errors.h"
#include "text/text_file.h"

namespace kelidon::text {

namespace {

// Signed, so that arithmetic with positions, where -1 means none, does not turn unsigned.
constexpr std::int64_t kBlock = static_cast<std::int64_t>(corpus::kBlockSize);
// A page holds 32 lines; no walk over lines needs more steps than a few blocks' worth.
constexpr int kMaxLinesPerBlock = static_cast<int>(corpus::kBlockSize);

// What a search says of a text it cannot read: "TLG0012.TXT: not a regular file (a named
// pipe)" when something other than a file stands under the name, else "TLG0012.TXT " and
// `otherwise`.
FileError TextFileError(const std::string& stem, const TextFile* file, std::string_view otherwise) {
  if (file && file->Problem().kind != config::FileProblem::kNone && !file->Problem().Absent())
    return FileError(stem + ".TXT: " + file->Problem().Describe());
  return FileError(stem + ".TXT " + std::string(otherwise));
}

}  // namespace

// The mode is compared by threshold, so a higher mode includes the parts of the lower ones. A file
// or table that cannot be used ends the construction with error_ set and open_now unheeded, while
// a missing page sets error_ and still goes on to KeepOpen. SelectWork and both searches refuse to
// work while error_ is set; ReadLine and NextLine look at file_ alone.
AuthorText::AuthorText(const config::UserProfile& settings, std::string_view stem, int latin,
                       int kind, int mode, bool open_now)
    : TextSource(&settings), stem_(stem), latin_(latin), kind_(kind), mode_(mode) {
  file_ = std::make_unique<TextFile>(settings, stem_ + ".TXT", kind);
  if (file_->Status() != corpus::kUsable) {
    error_ = kTextFileUnusable;
    return;
  }
  if (mode >= kWithIdTable) {
    table_ = std::make_unique<IdTable>(settings, stem_ + ".IDT", kind);
    if (table_->Status() != corpus::kUsable) {
      error_ = kIdTableUnusable;
      return;
    }
  }
  if (mode >= kWithPage && OwnPage().Status() != 0) error_ = kNoPage;
  if (open_now) KeepOpen();
}

AuthorText::~AuthorText() {
  if (file_) file_->Records().file().close_now();
}

// Returns 0 when the file is open, 1 when it cannot be opened and 2 when there is none. Calls are
// not counted: one EndKeepOpen closes the file however often KeepOpen was called, so a finished
// Search closes it even if the constructor had opened it.
int AuthorText::KeepOpen() {
  if (!file_) return 2;
  if (file_->Records().file().is_open()) return 0;
  return file_->Records().file().open_now() ? 0 : 1;
}

int AuthorText::EndKeepOpen() {
  if (!file_) return 2;
  file_->Records().file().close_now();
  return 0;
}

int AuthorText::SelectWork(int index) {
  // The test for index >= 0 matters because current_work_ is -1 after a failure; without it
  // SelectWork(-1) would then report success.
  if (index == current_work_ && index >= 0) return 0;
  if (!table_ || error_ != kNoError || table_->SelectWork(index) != 0) return -1;
  if (file_->LocateWork(table_->WorkFirstBlock(index), table_->LastBlock(),
                        table_->WorkNumber(index)) != 0) {
    // The table has already moved to the new work, but the file has not located it. Forgetting the
    // current work makes the next call go through both steps again, even for the former index.
    current_work_ = -1;
    return -1;
  }
  current_work_ = index;
  return 0;
}

// ---- The text source. ----

std::int64_t AuthorText::TextStart() {
  return file_ && file_->WorkStart() >= 0 ? file_->WorkStart() : 0;
}

// The offset of the last byte, not one past it. An empty file gives 0 - 1 = -1, below TextStart,
// so FillPage answers kPageBeyondEnd for position 0.
std::int64_t AuthorText::TextEnd() {
  if (!file_) return -1;
  if (file_->WorkEnd() >= 0) return file_->WorkEnd();
  return std::max<std::int64_t>(file_->Records().size() - 1, -1);
}

std::int64_t AuthorText::OffsetFromStart(std::int64_t position) {
  const std::int64_t start = TextStart();
  return position < start ? -1 : position - start;
}

int AuthorText::LoadBlock(std::int64_t position) {
  if (!file_ || position < 0) return corpus::kShortRead;
  return file_->Records().load(position, corpus::kBlockSize);
}

int AuthorText::CitationStateAt(std::int64_t position, CitationState& state) {
  if (!file_) return corpus::kNotFound;
  return file_->StateAt(position, state);
}

bool AuthorText::ConcordanceInfo(ConcordanceLine&) {
  return false;
}

int AuthorText::WordQuery(std::int64_t* out) {
  if (out) *out = -1;
  return 0;
}

// Needs file_ to be set, which ReadLine checks first. A position without a record counts as an
// end; a record whose first byte is below 0x80 starts with text and cannot be one.
bool AuthorText::AtBlockEnd(std::int64_t position) {
  corpus::RecordFile& records = file_->Records();
  const std::int64_t start = records.record_start(position);
  if (start < 0) return true;
  if (!(records.byte(start) & 0x80)) return true;
  // The key is decoded rather than searched for 0xFE or 0xF0: those bytes are also the
  // letters "~" and "p" of a level's text ("pr", Herodotus' preface, is F0 F2 FF).
  const std::string key = records.key(start);
  CitationState state;
  const IdRun run =
      state.Apply(std::span(reinterpret_cast<const unsigned char*>(key.data()), key.size()));
  return run.end_of_block || run.end_of_text;
}

// On success position moves to the start of the line that holds it. An empty result stands for a
// block's end or a position that cannot be read and leaves position as it was, so that callers can
// work out the next block from it.
std::string AuthorText::ReadLine(std::int64_t& position, std::string* extra) {
  if (extra) extra->clear();
  if (!file_ || position < 0) return {};
  corpus::RecordFile& records = file_->Records();
  const std::int64_t start = records.record_start(position);
  if (start < 0 || AtBlockEnd(start)) return {};
  position = start;
  if (extra) *extra = records.key(start);
  std::string text = records.text(start);
  if (text.size() > kMaxLineText) text.resize(kMaxLineText);
  // A line of ID bytes alone reads as a blank, so that it is not taken for a block's end.
  if (text.empty()) text = " ";
  return text;
}

std::string AuthorText::MarginLabel(std::int64_t position) {
  if (!file_ || !table_ || table_->SelectedWork() < 0) return {};
  return file_->MarginLabel(position, *table_);
}

std::string AuthorText::MarginSample() {
  if (!file_ || !table_ || table_->SelectedWork() < 0) return {};
  return file_->MarginSample(*table_);
}

std::int64_t AuthorText::NextLine(std::int64_t position) {
  if (!file_ || position < 0) return -1;
  return file_->Records().next_record(position, /*may_load=*/true);
}

// Goes back at most n lines, but not past TextStart. Asked for 5 lines where 2 come before, it
// takes those 2 and leaves flag alone; kPageAtStart is set when not one step was possible.
std::int64_t AuthorText::PreviousLine(std::int64_t position, int n, int* flag) {
  if (!file_) return -1;
  corpus::RecordFile& records = file_->Records();
  const std::int64_t start = TextStart();
  std::int64_t p = records.record_start(std::max(position, start));
  if (p < 0) return -1;
  if (p < start) p = start;
  int steps = 0;
  while (steps < n) {
    const std::int64_t q = records.previous_record(p);
    if (q < 0 || q < start) break;
    p = q;
    ++steps;
  }
  if (steps == 0 && n > 0 && flag) *flag = kPageAtStart;
  return p;
}

int AuthorText::FillPage(std::int64_t position, int lines_before, bool select, LinePage& page) {
  page.Clear();
  if (position < TextStart()) return kPageBeforeStart;
  if (position > TextEnd()) return kPageBeyondEnd;
  int flag = 0;
  std::int64_t pos =
      PreviousLine(position, std::clamp(lines_before, 0, LinePage::kMaxLines), &flag);
  if (pos < 0) pos = position;
  int line = 0;
  int block_ends = 0;
  while (line < page.Count()) {
    std::string ids;
    const std::string text = ReadLine(pos, &ids);
    if (text.empty()) {
      // A block's end: the page goes on with the next block's first line.
      pos = (pos / kBlock + 1) * kBlock;
      // Block ends are counted over the whole page, because blocks without lines do not advance
      // line and a long run of them would otherwise keep the loop going to the end of the text.
      if (pos > TextEnd() || ++block_ends > LinePage::kMaxLines) break;
      if (LoadBlock(pos) != corpus::kUsable) break;
      continue;
    }
    PageLine value;
    value.text = text;
    value.position = pos;
    value.extra = std::move(ids);
    value.label = MarginLabel(pos);
    page.Set(line, std::move(value));
    // Positions rise from line to line, so the last call to Select goes to the line that holds
    // position, after those for the lines before it.
    if (select && position >= pos) page.Select(line);
    ++line;
    const std::int64_t next = NextLine(pos);
    if (next < 0 || next > TextEnd() || next <= pos) break;
    pos = next;
  }
  return kPageOk;
}

int AuthorText::WriteSelection(PagePainter& painter, int target) {
  if (!HasSelection()) return kPageNoSelection;
  LineWriter* writer = painter.OpenWriter(target);
  if (!writer) return kPageNoWriter;
  const bool with_margin = Settings() && Settings()->MarginCitationsInCopies();
  std::int64_t pos = file_ ? file_->Records().record_start(SelectionStart()) : -1;
  // The guard counts block ends as well as lines. A selection start without a record skips the
  // loop, yet the writer is still finished and the result is kPageOk.
  for (int guard = 0; pos >= 0 && guard < kMaxLinesPerBlock; ++guard) {
    if (pos > SelectionEnd() || pos > TextEnd()) break;
    const std::string text = ReadLine(pos, nullptr);
    std::int64_t next;
    if (text.empty()) {
      next = (pos / kBlock + 1) * kBlock;
    } else {
      if (with_margin)
        writer->WriteLineWithMargin(MarginLabel(pos), text, false);
      else
        writer->WriteLine(text, false);
      next = NextLine(pos);
    }
    if (next <= pos) break;
    pos = next;
  }
  writer->Finish();
  return kPageOk;
}

std::string AuthorText::CitationTextAt(std::int64_t position, int form) {
  if (!file_ || !table_) return {};
  return file_->CitationText(form, position, *table_);
}

std::string AuthorText::CitationPrefix(std::int64_t position) {
  const int form = table_ && table_->WorkCount() > 1 ? 1 : 0;
  return CitationTextAt(position, form);
}

// ---- The search. ----

std::int64_t AuthorText::FirstLineInChunk(std::int64_t block, int number) {
  corpus::RecordFile& records = file_->Records();
  // Turns the block's file offset into an index into the loaded data: if the page starts at block
  // 4, block 5 lies one block in. A block outside the page gives -1. The walk looks for the first
  // line whose level b is the work's number, since a work can begin in the middle of a block.
  const std::int64_t from = block * kBlock - records.page_start();
  if (from < 0 || from >= static_cast<std::int64_t>(records.loaded())) return -1;
  const std::size_t length =
      std::min<std::size_t>(corpus::kBlockSize, records.loaded() - static_cast<std::size_t>(from));
  const std::span<const unsigned char> bytes(records.data() + from, length);
  CitationState state;
  std::int64_t found = -1;
  WalkBlockLines(
      bytes, 0,
      [&state](std::span<const unsigned char> b, std::size_t p) { return state.Apply(b, p); },
      [&](const BlockLine& line) {
        if (state.NumberOf('b') != number) return true;
        found = block * kBlock + static_cast<std::int64_t>(line.start);
        return false;
      },
      [](std::size_t) { return false; });
  return found;
}

namespace {

// The hits of one chunk, for the observer, and their count, on their way to the sink when
// there is one.
class ChunkHits : public HitSink {
 public:
  explicit ChunkHits(HitSink* sink) : sink_(sink) {}
  void Take(std::int64_t offset) override {
    ++count_;
    if (sink_) {
      sink_->Take(offset);
    } else {
      // Hits are kept here only without a sink. With one, TakeNew returns an empty list, and after
      // each chunk Search reports progress to the observer instead.
      hits_.push_back(offset);
    }
  }
  void TakeMany(std::span<const std::int64_t> offsets) override {
    count_ += static_cast<std::int64_t>(offsets.size());
    if (sink_) {
      sink_->TakeMany(offsets);
    } else {
      hits_.insert(hits_.end(), offsets.begin(), offsets.end());
    }
  }
  void BrokenRun(std::int64_t block_offset) override {
    if (sink_) sink_->BrokenRun(block_offset);
  }
  std::int64_t Count() const { return count_; }
  // The hits since the last call; the list is emptied.
  std::vector<std::int64_t> TakeNew() { return std::exchange(hits_, {}); }

 private:
  HitSink* sink_;
  std::vector<std::int64_t> hits_;
  std::int64_t count_ = 0;
};

}  // namespace

int AuthorText::Search(std::string_view pattern, int mode, Csearch_observer* observer,
                       HitSink* sink) {
  if (error_ != kNoError || !file_) throw TextFileError(stem_, file_.get(), "cannot be read");
  matcher_.reset();
  try {
    matcher_ = std::make_unique<TextMatcher>(latin_ != 0 ? 1 : 0);
  } catch (const std::bad_alloc&) {
    throw MemoryError("no memory for the search of " + stem_);
  }
  if (matcher_->Status() != 0) throw MemoryError("no memory for the search of " + stem_);
  matcher_->Compile(pattern, mode);
  return Search(*matcher_, observer, sink);
}

// Returns the number of hits, capped at the largest int, or -1 when the observer asks to stop; a
// file that cannot be read or opened throws. A stop takes effect after a chunk's hits have been
// handed over.
int AuthorText::Search(TextMatcher& matcher, Csearch_observer* observer, HitSink* sink) {
  if (error_ != kNoError || !file_) throw TextFileError(stem_, file_.get(), "cannot be read");
  matcher.Restart();
  // With a sink every hit goes there; otherwise the observer takes each chunk's hits once
  // the chunk's work starts are known.
  ChunkHits hits(sink);
  if (KeepOpen() != 0) throw TextFileError(stem_, file_.get(), "cannot be opened");
  if (observer && observer->RecordsWorkStarts()) observer->set_current_work(0);

  corpus::RecordFile& records = file_->Records();
  std::int64_t total = 0;
  // A damaged or unbounded file still ends: chunk offsets stay within 32-bit hits.
  const std::int64_t max_chunks = std::numeric_limits<std::int32_t>::max() / kChunk;
  for (std::int64_t k = 0; k < max_chunks && matcher.Status() == 0; ++k) {
    const std::int64_t offset = k * kChunk;
    if (observer) {
      if (observer->past_upper_bound(offset)) break;
      // The sum is the chunk's last byte, so a chunk that merely touches the lower bound is still
      // searched. Skipped chunks are not loaded and do not count in total.
      if (!observer->reaches_lower_bound(offset + kChunk - 1)) continue;
    }
    const int status = records.load(offset, static_cast<std::size_t>(kChunk));
    if (status != corpus::kUsable && status != corpus::kShortRead) {
      EndKeepOpen();
      throw TextFileError(stem_, file_.get(), "cannot be read");
    }
    const std::size_t loaded = records.loaded();
    for (std::size_t b = 0; b < loaded; b += corpus::kBlockSize) {
      const std::size_t n = std::min(corpus::kBlockSize, loaded - b);
      matcher.Scan(std::span<const unsigned char>(records.data() + b, n),
                   offset + static_cast<std::int64_t>(b), hits);
    }
    total += static_cast<std::int64_t>(loaded);
    const bool last = status == corpus::kShortRead || loaded < static_cast<std::size_t>(kChunk);
    // Finishing here, ahead of the observer's part, lets hits that the matcher gives up at the end
    // go out with the last chunk's.
    if (last) matcher.Finish(hits);
    if (observer) {
      observer->bytes_searched(total, kBytesSearchedString);
      if (observer->RecordsWorkStarts() && table_) {
        const std::int64_t first = offset / kBlock;
        const std::int64_t last_block = (offset + static_cast<std::int64_t>(loaded) - 1) / kBlock;
        // The observer keeps the index of the next work to report, so the loop resumes from there
        // and takes several works if they start in one chunk. The chunk must still be in records,
        // because FirstLineInChunk reads from it without loading.
        for (int w = observer->CurrentWork(); w >= 0 && w < table_->WorkCount(); ++w) {
          const std::int64_t block = table_->WorkFirstBlock(w);
          if (block < first || block > last_block) break;
          observer->work_start(w, FirstLineInChunk(block, table_->WorkNumber(w)));
          observer->set_current_work(w + 1);
        }
      }
      const std::vector<std::int64_t> found = hits.TakeNew();
      if (!found.empty()) {
        observer->take_hits(found);
      } else {
        observer->progress();
      }
      if (observer->should_stop()) {
        EndKeepOpen();
        return -1;
      }
    }
    if (last) break;
  }
  // Needed for a loop left through the upper bound, the chunk limit or the matcher's status, where
  // the branch for the last chunk has not run.
  matcher.Finish(hits);
  EndKeepOpen();
  if (observer) observer->take_hits(hits.TakeNew());
  return static_cast<int>(std::min<std::int64_t>(hits.Count(), std::numeric_limits<int>::max()));
}

}  // namespace kelidon::text
