/*
 * Decodes the lines of a text block by block to answer where a work starts and ends, which
 * citation holds at a position and which line carries a wanted citation. A query loads the block
 * into the buffer of records_, copies it and runs the decoder over the copy; the visitor reads the
 * CitationState, which describes the current line at each call. LocateWork has to succeed before
 * the saved levels, the work's offsets and MarginSample give anything. StateAt works on a copy of
 * its own, so that calls in text order go on where the last one ended.
 */
#include "text/text_file.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "corpus/record_file.h"
#include "text/citation_target.h"
#include "text/id_table.h"
#include "text/margin_citation.h"

namespace kelidon::text {

namespace {

constexpr std::int64_t kBlock = static_cast<std::int64_t>(corpus::kBlockSize);
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();
constexpr char kSavedLetters[] = "nvwxyz";
constexpr std::size_t kTitleShown = 24;

// Slot i belongs to letter i of kSavedLetters, the order by which SavedLevel finds it again. Each
// text is cut to kMaxSavedLevel characters.
void SaveLevels(std::string (&saved)[6], const CitationState& state) {
  for (std::size_t i = 0; i < 6; ++i)
    saved[i] = state.Value(kSavedLetters[i]).substr(0, TextFile::kMaxSavedLevel);
}

const std::string& SavedLevel(const std::string (&saved)[6], char letter) {
  // Static, because the function returns a reference that must outlive the call for letters that
  // are not saved.
  static const std::string kNone;
  for (std::size_t i = 0; i < 6; ++i)
    if (kSavedLetters[i] == letter) return saved[i];
  return kNone;
}

// Keeps the file open across the reads of one operation, when it was not open already.
class OpenWhile {
 public:
  explicit OpenWhile(corpus::LocatedFile& file) : file_(file) {
    // Only a file that this guard opened is closed again; one that was open before stays open for
    // its user.
    if (!file_.is_open()) opened_ = file_.open_now();
  }
  ~OpenWhile() {
    if (opened_) file_.close_now();
  }
  OpenWhile(const OpenWhile&) = delete;
  OpenWhile& operator=(const OpenWhile&) = delete;

 private:
  corpus::LocatedFile& file_;
  bool opened_ = false;
};

}  // namespace

TextFile::TextFile(const config::UserProfile& settings, std::string_view file_name, int kind)
    : records_(settings, kCapacity, file_name, kind, /*open_now=*/true, corpus::PagedFile::kPaged,
               kMinimum, kChunkSize) {}

const std::string& TextFile::StartLevel(char letter) const {
  return SavedLevel(start_levels_, letter);
}

const std::string& TextFile::EndLevel(char letter) const {
  return SavedLevel(end_levels_, letter);
}

int TextFile::LoadBlock(std::int64_t block) {
  // The limit leaves room for one block more, so that neither start nor start + kBlock below can
  // overflow.
  if (block < 0 || block > std::numeric_limits<std::int64_t>::max() / kBlock - 1)
    return corpus::kShortRead;
  const std::int64_t start = block * kBlock;
  const std::int64_t held_from = records_.page_start();
  const std::int64_t held_to = held_from + static_cast<std::int64_t>(records_.loaded());
  // The buffer may hold a larger chunk, and a block wholly inside it needs no read: with 65536
  // bytes held from offset 65536, block 9 (73728 up to 81920) is served from memory. A block held
  // only in part goes to load().
  if (Status() == corpus::kUsable && start >= held_from && start + kBlock <= held_to)
    return corpus::kUsable;
  return records_.load(start, corpus::kBlockSize);
}

namespace {

// The line decoder from byte `from` of the block on, with `state` as the lines before it left
// it: DecodeBlockLines from its start, and StateAt from the last line it decoded.
BlockLinesEnd ContinueBlockLines(std::span<const unsigned char> bytes, std::int64_t offset,
                                 std::size_t from, CitationState& state,
                                 const std::function<bool(const TextLine& line)>& visit,
                                 std::int64_t last_start) {
  // The walker counts from the start of the block; the callbacks add the block's file offset, so
  // that visitors see file positions. The last callback ends the walk at the first line that
  // begins after last_start.
  return WalkBlockLines(
      bytes, from,
      [&state](std::span<const unsigned char> b, std::size_t p) { return state.Apply(b, p); },
      [&](const BlockLine& line) {
        return visit(TextLine{offset + static_cast<std::int64_t>(line.start),
                              offset + static_cast<std::int64_t>(line.text),
                              offset + static_cast<std::int64_t>(line.end)});
      },
      [&](std::size_t p) { return offset + static_cast<std::int64_t>(p) > last_start; });
}

}  // namespace

BlockLinesEnd DecodeBlockLines(std::span<const unsigned char> bytes, std::int64_t offset,
                               CitationState& state,
                               const std::function<bool(const TextLine& line)>& visit,
                               std::int64_t last_start) {
  state.Clear();
  return ContinueBlockLines(bytes, offset, 0, state, visit, last_start);
}

int TextFile::CopyBlock(std::int64_t block, std::vector<unsigned char>& bytes) {
  bytes.clear();
  if (const int status = LoadBlock(block); status != corpus::kUsable) return status;
  // The block's place within the buffer, which need not begin with it: block 9 in a buffer held
  // from 65536 begins at index 8192.
  const std::int64_t from = block * kBlock - records_.page_start();
  const std::int64_t held = std::min(static_cast<std::int64_t>(records_.loaded()) - from, kBlock);
  bytes.assign(records_.data() + from, records_.data() + from + std::max<std::int64_t>(0, held));
  return corpus::kUsable;
}

BlockLinesEnd TextFile::Walk(std::int64_t block, std::int64_t last_start, CitationState& state,
                             const std::function<bool(const TextLine& line)>& visit) {
  state.Clear();
  // A copy: a visitor may step through Records(), which can replace the buffer.
  std::vector<unsigned char> copy;
  // A block that cannot be read looks here like one without lines. Callers that must tell the two
  // apart call LoadBlock first and keep its status.
  if (CopyBlock(block, copy) != corpus::kUsable) return BlockLinesEnd::kBlockEnd;
  return DecodeBlockLines(copy, block * kBlock, state, visit, last_start);
}

int TextFile::FailLocate(std::int64_t block, int status, bool any_line, BlockLinesEnd how) {
  const std::string name = "block " + std::to_string(block);
  if (status != corpus::kUsable) {
    locate_problem_ = status == corpus::kShortRead
                          ? name +
                                " lies past the file's end: the text is shorter than the ID "
                                "table says"
                          : name + " cannot be read";
  } else if (!any_line || how == BlockLinesEnd::kError) {
    locate_problem_ = name + " holds no line: it is not a text block";
  } else {
    locate_problem_ = name + " holds no line of work " + std::to_string(work_number_) +
                      ", where the ID table puts it";
  }
  // LocateWork may have saved end levels before it failed, even those of another work's line, so
  // both sets are emptied. The work's offsets are still -1, as they are assigned only on success.
  for (std::string& level : start_levels_) level.clear();
  for (std::string& level : end_levels_) level.clear();
  return -1;
}

// The line carries file offsets, which are turned into buffer indexes and checked at both ends.
// The view points into the buffer itself, so it is good only until another load replaces the
// contents.
std::optional<std::string_view> TextFile::HeldText(const TextLine& line) {
  const std::int64_t from = line.text - records_.page_start();
  const std::int64_t to = line.end - records_.page_start();
  if (from < 0 || to < from || to > static_cast<std::int64_t>(records_.loaded())) return {};
  return std::string_view(reinterpret_cast<const char*>(records_.data()) + from,
                          static_cast<std::size_t>(to - from));
}

int TextFile::ForEachLine(std::int64_t block, CitationState& state,
                          const std::function<bool(const TextLine& line)>& visit,
                          BlockLinesEnd* how) {
  state.Clear();
  // Loaded here for the status, which Walk cannot report. When this fails, visit is not called and
  // how keeps the caller's value.
  if (const int status = LoadBlock(block); status != corpus::kUsable) return status;
  const BlockLinesEnd ended = Walk(block, kNoLimit, state, visit);
  if (how) *how = ended;
  return corpus::kUsable;
}

int TextFile::ReadBlock(std::int64_t block, std::vector<unsigned char>& bytes,
                        std::vector<TextLine>& lines, std::vector<int>* works, BlockLinesEnd* how) {
  lines.clear();
  if (works) works->clear();
  if (const int status = CopyBlock(block, bytes); status != corpus::kUsable) return status;
  CitationState state;
  CitationLevel work_level;
  int work = -1;
  const BlockLinesEnd ended =
      DecodeBlockLines(bytes, block * kBlock, state, [&](const TextLine& line) {
        lines.push_back(line);
        // The test for an empty list makes the first line read its number in any case; work_level
        // is still blank then and could equal a level b that is not set.
        if (works) {
          // Read again only where level b changed: most lines keep their work.
          if (works->empty() || !(state.Level(kLevelB) == work_level)) {
            work_level = state.Level(kLevelB);
            work = state.NumberOf('b');
          }
          works->push_back(work);
        }
        return true;
      });
  if (how) *how = ended;
  return corpus::kUsable;
}

int TextFile::LocateWork(int first_block, int last_block, int work_number) {
  // Reset before any check, so that a failing return leaves both offsets at -1. They are set
  // together at the very end, after both walks have found the work.
  work_start_ = work_end_ = -1;
  first_block_ = first_block;
  last_block_ = last_block;
  work_number_ = work_number;
  locate_problem_.clear();
  for (std::string& level : start_levels_) level.clear();
  for (std::string& level : end_levels_) level.clear();
  if (first_block < 0 || last_block < first_block) {
    locate_problem_ = "the ID table gives the work no blocks";
    return -1;
  }
  // Holds the file open over the reads of the last and the first block.
  OpenWhile open(records_.file());

  // The end: the last line of the work in its last block.
  if (const int status = LoadBlock(last_block); status != corpus::kUsable)
    return FailLocate(last_block, status, false, BlockLinesEnd::kBlockEnd);
  CitationState state;
  bool seen = false;
  bool any_line = false;
  std::int64_t end = -1;
  // The work's last line is known only when a line of another work follows or the block's lines
  // run out. If that next line starts at 20000, the end is 19999. Returning before SaveLevels
  // keeps the other work's levels out of end_levels_.
  BlockLinesEnd how = Walk(last_block, kNoLimit, state, [&](const TextLine& line) {
    any_line = true;
    if (state.NumberOf('b') == work_number) {
      seen = true;
    } else if (seen) {
      end = line.start - 1;
      return false;
    }
    SaveLevels(end_levels_, state);  // the block's last line while none is the work's
    return true;
  });
  if (!seen) return FailLocate(last_block, corpus::kUsable, any_line, how);
  // No other work follows in the block, so the work reaches to its last byte, filler included: for
  // last block 2 that is 3 * 8192 - 1 = 24575.
  if (end < 0) end = (last_block + 1) * kBlock - 1;

  // The start: the work's first line in its first block.
  if (first_block != last_block) {
    if (const int status = LoadBlock(first_block); status != corpus::kUsable)
      return FailLocate(first_block, status, false, BlockLinesEnd::kBlockEnd);
  }
  std::int64_t start = -1;
  any_line = false;
  // Lines of an earlier work may share the block and are passed over; the first line with the
  // right number gives the start and ends the walk. Walk clears the state, so nothing remains from
  // the last block.
  how = Walk(first_block, kNoLimit, state, [&](const TextLine& line) {
    any_line = true;
    if (state.NumberOf('b') != work_number) return true;
    start = line.start;
    SaveLevels(start_levels_, state);
    return false;
  });
  if (start < 0) return FailLocate(first_block, corpus::kUsable, any_line, how);
  work_start_ = start;
  work_end_ = end;
  return 0;
}

int TextFile::StateAt(std::int64_t position, CitationState& state) {
  state.Clear();
  if (position < 0) return corpus::kShortRead;
  const std::int64_t block = position / kBlock;
  const std::int64_t offset = block * kBlock;
  StateMemo& memo = state_memo_;
  // Decoding only runs forward, so the memo serves a position in the same block at or after the
  // last one. After 8200, position 9000 goes on from there, while 8300 asked after 9000 decodes
  // block 1 from its start again.
  if (memo.block != block || position < memo.position) {
    // Marked as empty before the read, so that a failed copy does not leave the old block number
    // beside other bytes.
    memo.block = -1;
    if (const int status = CopyBlock(block, memo.bytes); status != corpus::kUsable) return status;
    memo.block = block;
    memo.state.Clear();
    memo.any_line = memo.ended = memo.damaged = false;
    memo.resume = 0;
  }
  memo.position = position;
  if (!memo.ended) {
    // The lines between the last position asked for and this one; a run that ends the
    // block's lines began at or before this position, so it ends them for every later one.
    const BlockLinesEnd how = ContinueBlockLines(
        memo.bytes, offset, memo.resume, memo.state,
        [&memo, offset](const TextLine& line) {
          memo.any_line = true;
          // An index into memo.bytes, hence the subtraction: a line from 8192 to 8199 in block 1
          // gives 7. Taking at least one byte past the line's start keeps the next call from
          // decoding the same line twice.
          memo.resume = static_cast<std::size_t>(std::max(line.end, line.start + 1) - offset);
          return true;
        },
        position);
    // The visitor never stops the walk, so kStopped means that the next line begins after the
    // position and decoding can go on later. Any other end is final for this block.
    memo.ended = how != BlockLinesEnd::kStopped;
    memo.damaged = how == BlockLinesEnd::kError;
  }
  // What a broken run did before any line is no citation: the block is no text. Past a
  // damaged run after a line, the lines are unknown: the state of the line before the run
  // is not this position's citation.
  if (!memo.any_line) return corpus::kUsable;
  if (memo.damaged) return corpus::kDamagedRun;
  state = memo.state;
  return corpus::kUsable;
}

std::int64_t TextFile::FindInBlock(int block, int work_number, CitationTarget& target) {
  // The lines are decoded into the target's own scan state, because CompareWithScan compares the
  // target with that.
  CitationState& scan = target.Scan();
  scan.Clear();
  if (LoadBlock(block) != corpus::kUsable) return -1;
  std::int64_t found = -1;
  std::int64_t above = -1;
  bool entered = false;
  Walk(block, kNoLimit, scan, [&](const TextLine& line) {
    if (scan.NumberOf('b') == work_number) {
      entered = true;
    } else if (entered) {
      return false;  // past the work's last line: the next work is not searched
    }
    if (!entered) return true;
    const int c = target.CompareWithScan();
    if (c == 0) {
      found = line.text;
      return false;
    }
    if (c < 0 && above < 0) above = line.text;
    return true;
  });
  return found >= 0 ? found : above;
}

std::int64_t TextFile::LocateCitation(const IdTable& table, int work_index,
                                      CitationTarget& target) {
  const int block = table.FindBlock(target, work_index);
  if (block < 0) return -1;
  return FindInBlock(block, table.WorkNumber(work_index), target);
}

std::string TextFile::LevelPart(const CitationState& state, const IdTable& table) {
  std::string out;
  // With level n set, the level names of v to y are left out and empty levels are skipped: z's
  // name "line", n "t" and z 2 give "line t 2".
  if (!state.Level(kLevelN).IsEmpty()) {
    out = table.LevelName('z') + " " + state.Value('n');
    for (char letter : std::string_view("vwxyz"))
      if (!state.Level(CitationState::SlotOf(letter)).IsEmpty()) out += " " + state.Value(letter);
    return out;
  }
  for (char letter : std::string_view("vwxyz")) {
    const std::string& name = table.LevelName(letter);
    if (!name.empty()) out += " " + name + " " + state.Value(letter);
  }
  return out;
}

std::string TextFile::CitationText(int form, std::int64_t position, const IdTable& table) {
  if (form < 0 || form > 4) return {};
  CitationState state;
  if (StateAt(position, state) != corpus::kUsable) return {};
  if (form == 0) return LevelPart(state, table);
  if (form == 1) {
    std::string out;
    if (!state.Level(kLevelB).IsEmpty()) {
      const std::string& title = table.Title();
      // A title of 30 characters is shown as its first 24 and a full stop; one of exactly 24 stays
      // whole.
      out = title.size() > kTitleShown ? title.substr(0, kTitleShown) + "." : title;
      out += ": ";
    }
    return out + LevelPart(state, table);
  }
  std::string out = table.AuthorName() + " (" + state.Value('a') + "), " + table.Title() + " (" +
                    state.Value('b') + ")";
  if (form >= 3 && !state.Level(kLevelC).IsEmpty()) out += ", (" + state.Value('c') + "), ";
  if (form == 4) out += LevelPart(state, table);
  return out;
}

std::string TextFile::MarginLabel(std::int64_t position, const IdTable& table) {
  const MarginCitation margin = MarginCitation::ForSelectedWork(table);
  CitationState line;
  // StateAt also succeeds, with a cleared state, where no line begins at or before the position;
  // such a position gets no label.
  if (StateAt(position, line) != corpus::kUsable || line == CitationState{}) return {};
  if (margin.verse()) return margin.Label(line, nullptr);
  const std::int64_t start = records_.record_start(position);
  // The work's first line is not compared with the line before it, which belongs to another work
  // or does not exist. Until a work is located there is no previous line either, and the label is
  // made from the line alone.
  const std::int64_t before =
      start > work_start_ && work_start_ >= 0 ? records_.previous_record(start) : -1;
  CitationState previous;
  if (before < 0 || StateAt(before, previous) != corpus::kUsable)
    return margin.Label(line, nullptr);
  return margin.Label(line, &previous);
}

std::string TextFile::MarginSample(const IdTable& table) {
  CitationState last;
  // work_end_ may lie in the filler behind the last line. StateAt takes the last line that begins
  // at or before it, so the sample still comes from the work's last line.
  if (work_end_ < 0 || StateAt(work_end_, last) != corpus::kUsable) return {};
  return MarginCitation::ForSelectedWork(table).Text(last);
}

}  // namespace kelidon::text
