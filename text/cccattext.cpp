/*
 * Opens one author's pair of files, the .IDT table and the .TXT text, selects a work, and serves
 * that work's lines, citations and search hits. Until a work has been located, the calls for text,
 * citations and hits return nothing. Line reading, searching and hit display share one buffer of
 * raw blocks: Load replaces its contents, Walk decodes them into lines and ScanBuffer feeds them
 * to the matcher, so a method must check or reload what it needs. Hits found are also kept in a
 * history, from which they can be stepped back through and replayed without scanning again.
 */
#include "text/cccattext.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <span>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/record_file.h"
#include "text/cauthor.h"
#include "text/citation_target.h"

namespace kelidon::text {

namespace {

constexpr int kNoKind = -1;

// The locations a corpus name reads from: "FFR" shares the PHI 6/7 ones; any other name
// opens no files.
int KindOfCorpus(std::string_view corpus_name) {
  if (corpus_name == corpus::kChoicePhi5) return corpus::kPhi5;
  if (corpus_name == corpus::kChoicePhi6 || corpus_name == "FFR") return corpus::kPhi6;
  if (corpus_name == corpus::kChoiceTlg) return corpus::kTlg;
  return kNoKind;
}

// A reader whose file was found, whether or not it is usable (a table too short is); a
// name that is no regular file, or one that cannot be read, holds no file to show.
bool FileFound(int status) {
  return status != corpus::kNotOpened && status != corpus::kNoName && status != corpus::kNotFound &&
         status != corpus::kNotRegular && status != corpus::kUnreadable;
}

}  // namespace

Cccattext::Cccattext(const config::UserProfile& settings, std::string_view corpus_name,
                     std::string_view prefix, int author_number, int work_number)
    : settings_(settings) {
  // The clamp keeps the number at four digits: prefix "TLG" with author 12 gives "TLG0012", and
  // 12345 gives "TLG9999".
  char number[16];
  std::snprintf(number, sizeof number, "%04d", std::clamp(author_number, 0, 9999));
  Open(corpus_name, std::string(prefix) + number, work_number);
}

Cccattext::Cccattext(const config::UserProfile& settings, std::string_view corpus_name,
                     std::string_view file_name, int work_number)
    : settings_(settings) {
  Open(corpus_name, file_name, work_number);
}

// Creates both readers and then selects the work, where a work_number of 0 takes the table's first
// one. A failed allocation or an unknown corpus name returns before the readers are made, which is
// why the accessors test table_ and file_ before using them.
void Cccattext::Open(std::string_view corpus_name, std::string_view file_name, int work_number) {
  file_name_ = file_name;
  latin_ = file_name_.find("LAT") != std::string::npos;
  author_number_ = 0;
  // The author number is read back from the last four characters, skipping those that are no
  // digits: "TLG0012" gives 12. A shorter name leaves it at 0.
  if (file_name_.size() >= 4)
    for (char c : file_name_.substr(file_name_.size() - 4))
      if (c >= '0' && c <= '9') author_number_ = author_number_ * 10 + (c - '0');
  work_number_ = work_number;
  try {
    // The spare bytes past the window take the end marks that Load writes after a full read. The
    // spare history slot is written by RestoreHistory when the count is kMaxHistory.
    text_.assign(kTextWindow + 6, 0);
    history_.assign(kMaxHistory + 1, 0);
  } catch (const std::bad_alloc&) {
    // Both vectors are emptied together, since BuffersReady judges by text_ and RestoreHistory by
    // history_.
    text_.clear();
    history_.clear();
    return;
  }
  const int kind = KindOfCorpus(corpus_name);
  if (kind == kNoKind) return;
  table_.emplace(settings_, file_name_ + ".IDT", kind);
  file_.emplace(settings_, file_name_ + ".TXT", kind);
  files_found_ = FileFound(table_->Status()) && FileFound(file_->Status());
  if (!files_found_) return;
  // The result is not needed here: a work that cannot be located leaves found_ at 0, and Problem
  // then adds the text file's reason.
  SelectWork(work_number == 0 ? 0 : table_->WorkIndexOf(work_number));
  occurrence_index_ = occurrence_count_ = 0;
  last_stored_hit_ = 0;
}

std::string Cccattext::FilesProblem() const {
  if (!table_ || !file_) return {};
  // The table is asked before the text, and only the first problem is told. Entries passed over in
  // a table are mentioned only when neither reader reports a problem.
  for (const auto* problem : {&table_->Problem(), &file_->Problem()}) {
    if (problem->kind == config::FileProblem::kNone) continue;
    const std::string& name =
        problem == &table_->Problem() ? table_->FileName() : file_->FileName();
    return name + ": " + problem->Describe();
  }
  if (const config::Damage& damage = table_->damage(); damage.any())
    return table_->FileName() + " is damaged: " + std::to_string(damage.count) +
           " passed over (first: " + damage.first + ")";
  return {};
}

std::string Cccattext::Problem() const {
  if (std::string files = FilesProblem(); !files.empty() || !file_) return files;
  if (found_ != 1 && !file_->LocateProblem().empty())
    return file_->FileName() + ": " + file_->LocateProblem();
  return {};
}

bool Cccattext::BuffersReady() const {
  // The ID table's buffer and the text file's page are their readers'.
  const auto has_buffer = [](const auto& reader) {
    // A reader that was never made counts as ready, so a missing file or unknown corpus is not
    // mistaken for a lack of memory.
    return !reader || reader->Status() != corpus::kNoBuffer;
  };
  return !text_.empty() && has_buffer(table_) && has_buffer(file_);
}

const std::string& Cccattext::AuthorName() const {
  static const std::string kNone;
  return table_ ? table_->RawAuthorName() : kNone;
}

const std::string& Cccattext::WorkTitle() const {
  static const std::string kNone;
  return table_ ? table_->Title() : kNone;
}

// ---- The work. ----

bool Cccattext::SelectWork(int i) {
  // Everything is reset first, so a failure at either step below leaves no work selected instead
  // of the previous one. Both readers must exist, as they are used here without a test.
  found_ = 0;
  work_start_ = work_end_ = first_line_ = -1;
  if (table_->SelectWork(i) != 0) return false;
  work_index_ = i;
  work_entry_ = table_->WorkEntry(i);
  // The number comes from the table and replaces the requested one, so a request for work 0 ends
  // with the real number of the first work.
  work_number_ = table_->WorkNumber(i);
  if (file_->LocateWork(table_->WorkFirstBlock(i), table_->LastBlock(), work_number_) != 0)
    return false;
  // A from or to of 0 stands for the work's start or end in the searches: the author's
  // first line, at 0, is reported as 1.
  first_line_ = file_->WorkStart();
  work_start_ = std::max<std::int64_t>(first_line_, 1);
  work_end_ = file_->WorkEnd();
  current_position_ = work_start_;
  found_ = 1;
  return true;
}

int Cccattext::ListWorks(const std::function<void(std::string_view title, std::int64_t key)>& add) {
  if (!files_found_) return 0;
  return table_->ListWorks(
      [&](std::string_view title, int i) { add(title, table_->WorkEntry(i)); });
}

bool Cccattext::SelectWorkAt(std::int64_t entry_offset) {
  if (!files_found_ || table_->WorkCount() == 0) return false;
  // Picks the last work whose entry begins at or before the offset. With entries at 40, 90 and
  // 150, an offset of 100 selects index 1; an offset before 40 still selects index 0.
  int i = 0;
  while (i + 1 < table_->WorkCount() && table_->WorkEntry(i + 1) <= entry_offset) ++i;
  return SelectWork(i);
}

// ---- The text. ----

bool Cccattext::Load(std::int64_t offset, std::size_t count) {
  if (text_.empty() || !file_ || offset < 0) return false;
  // Reading starts at a block boundary because Walk cuts the buffer into blocks counted from its
  // first byte. The count runs from that boundary, not from the offset asked for.
  const std::int64_t aligned = offset - offset % static_cast<std::int64_t>(kBlock);
  count = std::min(count, kTextWindow);
  buffer_length_ =
      file_->Records().file().read(static_cast<std::uint64_t>(aligned), count, text_.data());
  // The old contents are gone even when nothing could be read; buffer_length_ is then 0 and Walk
  // visits no line.
  buffer_offset_ = aligned;
  const unsigned char sentinel[] = {0, corpus::kEndOfBlock, 0, corpus::kEndOfBlock};
  std::copy(std::begin(sentinel), std::end(sentinel),
            text_.begin() + static_cast<std::ptrdiff_t>(buffer_length_));
  return buffer_length_ > 0;
}

void Cccattext::Walk(CitationState& state,
                     const std::function<bool(const TextLine&)>& visit) const {
  // The same state is passed from block to block, so levels set in one block still hold in the
  // next. Any ending other than a plain block end, such as the visitor returning false, stops the
  // whole walk.
  const std::span<const unsigned char> held(text_.data(), buffer_length_);
  for (std::size_t from = 0; from < held.size(); from += kBlock) {
    const std::span<const unsigned char> block =
        held.subspan(from, std::min(kBlock, held.size() - from));
    const std::int64_t offset = buffer_offset_ + static_cast<std::int64_t>(from);
    if (DecodeBlockLines(block, offset, state, visit) != BlockLinesEnd::kBlockEnd) return;
  }
}

std::string Cccattext::TextOf(const TextLine& line) const {
  const std::int64_t from = line.text - buffer_offset_;
  const std::int64_t to = line.end - buffer_offset_;
  // A line that is not wholly in the buffer yields an empty string, never a part of the line.
  if (from < 0 || to > static_cast<std::int64_t>(buffer_length_) || to < from) return {};
  return std::string(reinterpret_cast<const char*>(text_.data() + from),
                     static_cast<std::size_t>(to - from));
}

std::string Cccattext::LineText(int k, std::int64_t* offset) {
  // The offset is preset to the current position and changed only when the line is found, so a
  // step beyond the work returns an empty string with the current position.
  if (offset) *offset = current_position_;
  if (!found_) return {};
  const std::int64_t from = std::max(work_start_, current_position_ - kMaxStepBack);
  // Both ends are tested because a buffer holding the current line but not the stretch before it
  // would cut a step backward short.
  if (!InBuffer(from) || !InBuffer(current_position_)) Load(from, kTextWindow);
  std::int64_t anchor = current_position_;  // the line counted from
  int steps = k;
  // Each pass covers the buffer's lines; a walk forward past them reads on from the last
  // line's block, so every pass starts further into the file.
  for (;;) {
    std::vector<TextLine> lines;
    CitationState state;
    Walk(state, [&](const TextLine& line) {
      // The lower limit is first_line_, not work_start_: for a text beginning at 0 the latter is 1
      // and would drop the first line.
      if (line.start > work_end_) return false;
      if (line.start >= first_line_) lines.push_back(line);
      return true;
    });
    std::ptrdiff_t i = -1;
    for (std::size_t j = 0; j < lines.size(); ++j)
      if (lines[j].start <= anchor) i = static_cast<std::ptrdiff_t>(j);
    if (i < 0) return {};
    const std::ptrdiff_t target = i + steps;
    if (target < 0) return {};
    if (target < static_cast<std::ptrdiff_t>(lines.size())) {
      const TextLine& line = lines[static_cast<std::size_t>(target)];
      if (offset) *offset = line.start;
      return TextOf(line);
    }
    const std::int64_t old_offset = buffer_offset_;
    const std::int64_t held_to = buffer_offset_ + static_cast<std::int64_t>(buffer_length_);
    if (held_to > work_end_ || buffer_length_ < kTextWindow) return {};
    steps = static_cast<int>(target - static_cast<std::ptrdiff_t>(lines.size()) + 1);
    anchor = lines.back().start;
    // The new buffer must start later than the old one, otherwise the same lines would be read
    // again without end.
    if (!Load(anchor, kTextWindow) || buffer_offset_ <= old_offset) return {};
  }
}

// ---- Citations. ----

int Cccattext::Letter(int selector) const {
  return table_ ? table_->SelectorLetter(selector) : selector;
}

int Cccattext::NamedLevelCount() const {
  return table_ ? table_->NamedLevelCount() : 0;
}

std::string Cccattext::LevelName(int selector) const {
  const int letter = Letter(selector);
  if (letter == 'a') return AuthorName();
  if (letter == 'b') return WorkTitle();
  return letter >= 'v' && letter <= 'z' && table_ ? table_->LevelName(static_cast<char>(letter))
                                                  : std::string();
}

std::string Cccattext::StartLevel(int selector) const {
  return file_ ? file_->StartLevel(static_cast<char>(Letter(selector))) : std::string();
}

std::string Cccattext::EndLevel(int selector) const {
  return file_ ? file_->EndLevel(static_cast<char>(Letter(selector))) : std::string();
}

std::string Cccattext::LineLevel(int selector, std::int64_t position) {
  // Called for its side effect: it fills line_levels_ for the position, or clears it when there is
  // no citation.
  CitationText(position);
  return line_levels_.Value(static_cast<char>(Letter(selector)));
}

std::string Cccattext::LevelText(const CitationState& state) const {
  std::string out;
  if (!state.Value('n').empty()) {
    out = table_->LevelName('z') + " " + state.Value('n') + "   ";
    for (char letter : std::string_view("vwxy"))
      if (!state.Value(letter).empty()) out += state.Value(letter) + "   ";
    return out + state.Value('z') + "       ";
  }
  for (char letter : std::string_view("vwxy")) {
    const std::string& name = table_->LevelName(letter);
    if (!name.empty()) out += name + " " + state.Value(letter) + " ";
  }
  if (!table_->LevelName('z').empty())
    out += table_->LevelName('z') + " " + state.Value('z') + "      ";
  return out;
}

std::string Cccattext::CitationText(std::int64_t position) {
  line_levels_.Clear();
  if (!found_ || position < 0) return {};
  // A state no line changed: the position's block holds no line before it (damage).
  if (file_->StateAt(position, line_levels_) != corpus::kUsable ||
      line_levels_ == CitationState{}) {
    line_levels_.Clear();
    return {};
  }
  return LevelText(line_levels_);
}

std::string Cccattext::MarginLabel(std::int64_t position) {
  if (!found_ || position < 0) return {};
  return file_->MarginLabel(position, *table_);
}

std::string Cccattext::MarginSample() {
  if (!found_) return {};
  return file_->MarginSample(*table_);
}

std::int64_t Cccattext::GotoCitation(std::string_view n, std::string_view v, std::string_view w,
                                     std::string_view x, std::string_view y, std::string_view z) {
  if (!found_) return -1;
  CitationTarget target(std::array<std::string_view, 6>{n, v, w, x, y, z});
  return file_->LocateCitation(*table_, work_index_, target);
}

// ---- Occurrences. ----

void Cccattext::StoreHit(std::int64_t hit) {
  current_hit_ = hit;
  // occurrence_index_ is one past the current hit and may grow beyond kMaxHistory. Hits after that
  // are still returned and numbered, but no longer kept in the history.
  if (occurrence_index_ < kMaxHistory) history_[static_cast<std::size_t>(occurrence_index_)] = hit;
  ++occurrence_index_;
  if (occurrence_index_ > occurrence_count_) {
    occurrence_count_ = std::min(occurrence_index_, kMaxHistory);
    last_stored_hit_ = hit;
  }
}

int Cccattext::FindFirst(std::string_view pattern, std::int64_t from, std::int64_t to, int mode,
                         const std::function<void(std::string_view message)>& error) {
  matcher_.reset();
  hits_ = nullptr;
  if (!found_) return 0;
  try {
    matcher_ = std::make_unique<TextMatcher>(latin_ ? 1 : 0);
  } catch (const std::bad_alloc&) {
    if (error) error("Out of memory creating search object.");
    return 0;
  }
  if (matcher_->Status() != 0) {
    if (error) error("Error creating search object.");
    matcher_.reset();
    return 0;
  }
  matcher_->Compile(pattern, mode);
  hits_ = &pending_;
  if (matcher_->Status() != 0) {
    if (error) error("Error initializing search object.");
    matcher_.reset();
    hits_ = nullptr;
    return 0;
  }
  if (from == 0) from = work_start_;
  if (to == 0) to = work_end_;
  // The whole block around the start is scanned; FindNext then drops the hits that lie before
  // `from`. The history is not cleared here, so FindNext can still answer from it.
  const std::int64_t block = from - from % static_cast<std::int64_t>(kBlock);
  pending_.Clear();
  matcher_finished_ = false;
  answered_none_to_ = -1;
  if (Load(block, kBlock)) ScanBuffer();
  scanned_to_ = block + static_cast<std::int64_t>(kBlock);
  current_hit_ = from;
  return FindNext(pattern, from, to, mode);
}

int Cccattext::FindNext(std::string_view, std::int64_t from, std::int64_t to, int) {
  if (!found_ || !matcher_ || !hits_) return 0;
  // When the current position lies before the newest hit, the first stored hit after it is
  // replayed. The limits from and to govern scanning only, not this replay.
  if (occurrence_count_ > 0 && current_hit_ > 0 && current_hit_ < last_stored_hit_) {
    for (int i = 0; i < occurrence_count_; ++i) {
      if (history_[static_cast<std::size_t>(i)] > current_hit_) {
        occurrence_index_ = i + 1;
        current_hit_ = history_[static_cast<std::size_t>(i)];
        return 1;
      }
    }
  }
  if (occurrence_index_ < occurrence_count_) {
    current_hit_ = history_[static_cast<std::size_t>(occurrence_index_++)];
    return 1;
  }
  const std::int64_t end = to == 0 ? work_end_ : std::min(to, work_end_);
  std::int64_t low = from == 0 ? current_hit_ : from;
  // A call that goes on just past a range answered "none" still takes the hits in that
  // range that were decided only as a later block was scanned.
  if (answered_none_to_ >= 0 && low == answered_none_to_ + 1) low = answered_none_from_;
  // Remembers the range that gave no hit. If 100 to 200 gave none and the next call starts at 201,
  // the lower limit goes back to 100, so a hit at 190 reported only with the next block is still
  // returned.
  const auto none = [&] {
    answered_none_from_ = low;
    answered_none_to_ = end;
    return 0;
  };
  // A call scans at most one new block, so for a range of several blocks a result of 0 does not
  // show that the later ones hold no hit.
  for (int blocks = 0;; ++blocks) {
    std::int64_t hit;
    while ((hit = hits_->Peek()) > 0 && hit < low) hits_->Next();
    if (hit > 0) {
      if (hit > end) return none();  // left in the list for a later call
      hits_->Next();
      StoreHit(hit);
      answered_none_to_ = -1;
      return 1;
    }
    hits_->Clear();
    // The list is exhausted: the next block not scanned yet, when it holds the lower
    // limit or lies before the end (one further block a call).
    const std::int64_t next = std::max(scanned_to_, low - low % static_cast<std::int64_t>(kBlock));
    const bool work_scanned = next > work_end_;
    if (!work_scanned && (next > end || blocks > 0)) return none();
    if (work_scanned || !Load(next, kBlock)) {
      // The work's text is all scanned: the matcher tells what it still held back (a hit
      // that waited for the bytes after it).
      if (matcher_finished_) return none();
      matcher_->Finish(pending_);
      matcher_finished_ = true;
      continue;
    }
    ScanBuffer();
    scanned_to_ = next + static_cast<std::int64_t>(kBlock);
  }
}

void Cccattext::ScanBuffer() {
  matcher_->Scan(std::span<const unsigned char>(text_.data(), buffer_length_), buffer_offset_,
                 pending_);
}

int Cccattext::PreviousHit() {
  if (!found_ || occurrence_index_ <= 0) return 0;
  // The index may have run past the history, so it is capped first. From index 3 this goes to 2
  // and makes the third hit current, the one FindNext then returns again.
  occurrence_index_ = std::min(occurrence_index_, kMaxHistory) - 1;
  current_hit_ = history_[static_cast<std::size_t>(occurrence_index_)];
  return 1;
}

int Cccattext::StepBackHit() {
  if (!found_ || occurrence_index_ <= 1) return 0;
  occurrence_index_ = std::min(occurrence_index_, kMaxHistory) - 1;
  // From index 3 this makes the second hit current and leaves the index at 2, one past it, as
  // after a newly found hit.
  current_hit_ = history_[static_cast<std::size_t>(occurrence_index_ - 1)];
  return 1;
}

void Cccattext::RestoreHistory(int count, int index, const std::vector<std::int64_t>& offsets) {
  if (history_.empty()) {
    occurrence_index_ = occurrence_count_ = 0;
    last_stored_hit_ = 0;
    return;
  }
  occurrence_count_ = std::clamp(count, 0, kMaxHistory);
  occurrence_index_ = std::clamp(index, 0, occurrence_count_);
  // The loop includes the slot at the count itself, and slots for which no offset was given become
  // 0.
  for (int i = 0; i <= occurrence_count_; ++i)
    history_[static_cast<std::size_t>(i)] =
        static_cast<std::size_t>(i) < offsets.size() ? offsets[static_cast<std::size_t>(i)] : 0;
}

std::string Cccattext::ShowHitContext(
    bool convert, char language,
    const std::function<std::string(std::string_view beta, bool greek)>& converter) {
  if (!found_ || current_hit_ <= 0) return {};
  const std::int64_t block = current_hit_ - current_hit_ % static_cast<std::int64_t>(kBlock);
  if (!(buffer_offset_ >= 0 && buffer_offset_ <= block &&
        current_hit_ - buffer_offset_ <= static_cast<std::int64_t>(kBlock) &&
        InBuffer(current_hit_)))
    Load(block, kBlock);
  std::vector<TextLine> lines;
  CitationState state;
  Walk(state, [&](const TextLine& line) {
    if (line.start >= block + static_cast<std::int64_t>(kBlock)) return false;
    if (line.start >= block) lines.push_back(line);
    return true;
  });
  std::size_t hit_line = 0;
  for (std::size_t j = 0; j < lines.size(); ++j)
    if (lines[j].start <= current_hit_) hit_line = j;
  std::size_t first = hit_line;
  // The line before the hit is shown only if it belongs to the work and lies in the same block.
  // Otherwise the text starts with the hit's own line and two places follow it.
  if (hit_line > 0 && lines[hit_line - 1].start >= first_line_) first = hit_line - 1;
  const bool greek = language == 'g' || language == 'G';
  std::string out;
  // Three places are always laid out if the block has lines: where they run out, the line breaks
  // are still added, so the result keeps two of them.
  for (std::size_t j = first; j < first + 3; ++j) {
    if (j > first) out += "\r\n";
    if (j > lines.size()) break;
    if (j == lines.size()) continue;  // the block's end: one empty line, then no more
    const std::string text = TextOf(lines[j]);
    out += convert && converter ? converter(text, greek) : text;
  }
  return out;
}

std::string Cccattext::DescribeHit(int base) {
  // This first call fills line_levels_, from which the values of levels a and b are taken below.
  CitationText(current_hit_);
  std::string text = AuthorName() + " (" + line_levels_.Value('a') + ") ";
  if (!WorkTitle().empty()) text += WorkTitle() + "  (" + line_levels_.Value('b') + ") ";
  // The index counts from 1 for the current hit, so base 10 and index 3 give "Occurrence 13".
  text += "Occurrence " + std::to_string(base + occurrence_index_) + ": " +
          CitationText(current_hit_) + " ";
  return Cauthor::RemoveFontCodes(text);
}

}  // namespace kelidon::text
