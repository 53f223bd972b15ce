#pragma once
// The reader of an author's text (stem + ".TXT"): one stream of lines in 8192-byte
// blocks. A line is its ID bytes (bit 7 set: the citation, as changes to the line
// before) followed by its Beta Code text (bit 7 clear, never 0):
//
//   block b at b * 8192:
//   EF 80 B1 FF  EF 81 B1 FF  C1  "mh=nin a)/eide qea/"   a := 1, b := 1, v := 1 (w..z := 1)
//   80           "*phlhi+a/dew *)axilh=os"                z := z + 1
//   ...
//   FE 00 00 ... 00                                       end of the block's lines, filler
//   (0xF0 marks the end of the text)
//
// The first line of every block sets every level afresh, so a block is decoded on its
// own. Work location, the citation at a position and the line search each read single
// blocks; the buffer (64 KB and 8) also takes a chunk of eight blocks for searches.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/record_file.h"
#include "text/block_lines.h"
#include "text/citation_state.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

class CitationTarget;
class IdTable;

// One line as it lies in the file.
struct TextLine {
  std::int64_t start = 0;  // the first ID byte: the line's position
  std::int64_t text = 0;   // the first text byte
  std::int64_t end = 0;    // one past the last text byte
};

// The one line decoder of the text: the lines of one block, `bytes` lying at file offset
// `offset`, decoded in order with `state` (cleared first). visit(line) is called after
// each line's ID bytes, with the state then describing the line, for every line that
// begins at or before `last_start`; it returns false to stop.
//
//   C1 "mh=nin"  80 "ou)lome/nhn"  FE 00 00 ...
//   line 1: start 0, text 1, end 7; line 2: start 7, text 8, end 19; then kBlockEnd
//
// Text bytes without ID bytes before them (damage) belong to no line and are passed over.
BlockLinesEnd DecodeBlockLines(std::span<const unsigned char> bytes, std::int64_t offset,
                               CitationState& state,
                               const std::function<bool(const TextLine& line)>& visit,
                               std::int64_t last_start = std::numeric_limits<std::int64_t>::max());

class TextFile {
 public:
  static constexpr std::size_t kCapacity = 65544;  // a chunk and 8
  static constexpr std::size_t kMinimum = 8192;    // a shorter block read is status 7
  static constexpr std::size_t kChunkSize = 65536;
  static constexpr std::size_t kMaxSavedLevel = 31;

  // Opens file_name (stem + ".TXT"; a leading "*" takes the kind's prefix) in the kind's
  // locations. Nothing is read until a block is asked for.
  TextFile(const config::UserProfile& settings, std::string_view file_name, int kind);

  // 0 when usable, else the reader's status (3 not found; 7 after a short block read).
  int Status() const { return records_.status(); }
  const std::string& FileName() const { return records_.file_name(); }
  // Why the file could not be opened (kNone when it was): not found, not a regular file ...
  const config::FileProblem& Problem() const { return records_.file().problem(); }
  // Line stepping (record start, key, text, next and previous record) and the buffer.
  corpus::RecordFile& Records() { return records_; }

  // Finds work `work_number` between its first and last block (from the ID table):
  // its first line in block `first_block` and its last line in block `last_block`
  // (the byte before the first later line of another work, else the block's last byte).
  // Reads at most these two blocks. Returns 0, or -1 when a block cannot be read or
  // either block holds no line of the work (the offsets are then -1).
  int LocateWork(int first_block, int last_block, int work_number);
  // Why the last LocateWork failed, in words naming the block: "block 3 lies past the
  // file's end: the text is shorter than the ID table says", "block 0 holds no line: it is
  // not a text block", "block 0 holds no line of work 1"; "" after a success.
  const std::string& LocateProblem() const { return locate_problem_; }
  std::int64_t WorkStart() const { return work_start_; }
  std::int64_t WorkEnd() const { return work_end_; }
  int FirstBlock() const { return first_block_; }
  int LastBlock() const { return last_block_; }
  int WorkNumber() const { return work_number_; }
  // The display texts of n, v, w, x, y or z at the work's first and last line (at most
  // 31 characters); "" for other letters or before a successful LocateWork.
  const std::string& StartLevel(char letter) const;
  const std::string& EndLevel(char letter) const;

  // The citation of the line that holds `position`: `state` is cleared and driven by
  // the lines of the position's block up to that line. Reads the block only when it
  // is not in the buffer. Returns 0 or the reader's status; the state stays cleared when
  // no line of the block begins at or before the position (a block that is no text).
  // kDamagedRun, the state cleared, when a damaged citation run lies between a line of the
  // block and the position: the last line before the run is not the position's.
  int StateAt(std::int64_t position, CitationState& state);

  // Decodes the lines of block `block` in order with `state` (cleared first) and calls
  // visit(line) after each line's ID bytes, with the state then describing the line;
  // visit returns false to stop. The block's lines end at the end-of-block, end-of-text
  // or error flag of a run, at a zero byte, or at the block's end. Returns 0 or the
  // reader's status; `how`, when given, receives why the lines ended (kError: damage).
  int ForEachLine(std::int64_t block, CitationState& state,
                  const std::function<bool(const TextLine& line)>& visit,
                  BlockLinesEnd* how = nullptr);
  // The text of a line ForEachLine gave, as the buffer holds it; none when the buffer holds
  // no longer all of it (a visitor that read elsewhere).
  std::optional<std::string_view> HeldText(const TextLine& line);

  // Block `block` as it lies in the file (8192 bytes, fewer at the text's end), which
  // offset - block * 8192 indexes, its lines as ForEachLine decodes them and, when `works`
  // is given, the work number (level b) of each line. Returns 0 or the reader's status (all
  // then empty); `how`, when given, receives why the lines ended (kError: the rest of the
  // block is damaged, its lines unknown).
  int ReadBlock(std::int64_t block, std::vector<unsigned char>& bytes, std::vector<TextLine>& lines,
                std::vector<int>* works = nullptr, BlockLinesEnd* how = nullptr);

  // The line search for a target in block `block`, among the lines of work
  // `work_number`: the first text byte of the line equal to the target, else of the
  // first line above it; -1 when neither is in the block or the block cannot be read.
  std::int64_t FindInBlock(int block, int work_number, CitationTarget& target);
  // The whole search for a citation in work i: the block from the ID table, then the
  // line in that block. The text offset of the line, or -1.
  std::int64_t LocateCitation(const IdTable& table, int work_index, CitationTarget& target);

  // The citation of a position as text, with the author's name, the selected work's
  // title and level names from `table`. Forms, for Homer's Iliad 1.5:
  //   0  " book 1 line 5"                     the level part
  //   1  "Ilias:  book 1 line 5"              title (24 characters, then "."), ": ", levels
  //   2  "Homerus (0012), Ilias (001)"        author (a), title (b)
  //   3  form 2, then ", (" c "), " when level c is set
  //   4  form 3 and the level part
  // "" when the position cannot be read or the form is unknown.
  std::string CitationText(int form, std::int64_t position, const IdTable& table);
  // The level part of a citation: with level n set, z's name, n and each set level of
  // v..z; otherwise " name value" for every level of v..z that the work names.
  static std::string LevelPart(const CitationState& state, const IdTable& table);
  // The margin's citation beside the line that holds `position`, by the level names of
  // the table's selected work (see MarginCitation); "" for none or an unreadable line.
  std::string MarginLabel(std::int64_t position, const IdTable& table);
  // The margin's text for the work's last line, whose numbers are as long as the work's
  // longest in most works.
  std::string MarginSample(const IdTable& table);

 private:
  // Makes block `block` available, reading it (8192 bytes) unless it is in the buffer.
  int LoadBlock(std::int64_t block);
  // Block `block`'s bytes (those the file holds, up to 8192) copied into `bytes`.
  int CopyBlock(std::int64_t block, std::vector<unsigned char>& bytes);
  // Decodes the lines of a block in the buffer that begin at or before `last_start`.
  BlockLinesEnd Walk(std::int64_t block, std::int64_t last_start, CitationState& state,
                     const std::function<bool(const TextLine& line)>& visit);

  // Says why block `block` gave no line of the work; returns -1.
  int FailLocate(std::int64_t block, int status, bool any_line, BlockLinesEnd how);

  // The block the last StateAt decoded, with the state its lines left at the position asked
  // for: positions asked for in text order (a search's hits, a page's lines) decode each
  // block's lines once, onward from the last, rather than from the block's start each time.
  struct StateMemo {
    std::int64_t block = -1;  // -1: none
    std::vector<unsigned char> bytes;
    std::int64_t position = -1;  // the last position asked for
    CitationState state;         // the state its lines left
    bool any_line = false;       // a line began at or before it
    bool ended = false;          // the block's lines ended at or before it
    bool damaged = false;        // they ended at a damaged run
    std::size_t resume = 0;      // else: where the lines after it are decoded from
  };

  corpus::RecordFile records_;
  StateMemo state_memo_;
  std::string locate_problem_;
  std::int64_t work_start_ = -1;
  std::int64_t work_end_ = -1;
  int first_block_ = -1;
  int last_block_ = -1;
  int work_number_ = -1;
  std::string start_levels_[6];  // n v w x y z
  std::string end_levels_[6];
};

}  // namespace kelidon::text
