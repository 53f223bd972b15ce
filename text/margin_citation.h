#pragma once
// Which lines of a work carry a citation in the margin beside the text, and what it
// says, from the names of the work's lowest citation levels (the ID table's v..z).
//
// Verse, when the lowest named level is a line or a verse ("line", "verse", "versus"):
// every line whose lowest level is a number divisible by 5 shows that number.
//   Ilias, book/line:       1.1 .. 1.4 none    1.5 "5"    1.10 "10"    1.12a none
// Prose, any other name: the first line of each new citation shows the two lowest named
// levels, the upper one first; the levels above them stand on the status line.
//   Historiae, book/chapter/section:
//                           1.pr.1 "pr.1"   1.pr.1 none   1.1.1 "1.1"   1.1.2 "1.2"
//   Orationes, speech:      3 "3"

#include <array>
#include <string>
#include <string_view>

namespace kelidon::text {

class CitationState;
class IdTable;

class MarginCitation {
 public:
  static constexpr int kVerseStep = 5;

  // The names of levels v, w, x, y and z, "" for a level the work does not name.
  explicit MarginCitation(const std::array<std::string_view, 5>& names_v_to_z);
  // The level names of the table's selected work.
  static MarginCitation ForSelectedWork(const IdTable& table);

  bool verse() const { return verse_; }
  // The label beside a line cited `line`; `previous` is the line before it in the work,
  // null for the work's first line (which always shows its citation in prose). "" for a
  // line without one, and for a work that names no level.
  std::string Label(const CitationState& line, const CitationState* previous) const;
  // What the margin would show for `line` were it labelled: the width of a label.
  std::string Text(const CitationState& line) const;

 private:
  char lowest_ = 0;  // the lowest named level's letter; 0 when none is named
  char upper_ = 0;   // the named level above it; 0 when none
  bool verse_ = false;
};

}  // namespace kelidon::text
