#pragma once
// The value of every citation level of a line, driven by the line's ID bytes.
//
// Every line of a text and every citation of an ID table carries a short program of ID
// bytes (bit 7 set) that changes the levels: a (author), b (work), c, d, the unnamed
// levels 4 to 7, and z, y, x, w, v, n (lowest to highest: line, ..., book), plus further
// levels 14 to 127 reached through an escape byte.
//
//   0xC3          v := 3; w, x, y, z := 1            (high nybble 0xC is v, op 3)
//   0x80          z := z + 1 (an empty z becomes 0)
//   0x98 0x8C     y := 12; z := 1                    (op 8: one 7-bit operand)
//   0xEF 0x81 0xB1 0xB2 0xFF
//                 level b (escape 0xE, level byte 0x81) := number 0, suffix "12"
//                 (op 15: a string ended by 0xFF); n to z become empty
//   0xFE / 0xF0   end of block / end of text; any other 0xF? byte is an error
//
// The run ends at the first byte without bit 7: there the line's text begins.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace kelidon::text {

// Level numbers as the escape byte names them.
enum LevelNumber : int {
  kLevelA = 0,  // author
  kLevelB = 1,  // work
  kLevelC = 2,
  kLevelD = 3,
  kLevelZ = 8,  // the lowest citation level (a line)
  kLevelY = 9,
  kLevelX = 10,
  kLevelW = 11,
  kLevelV = 12,
  kLevelN = 13,
};
inline constexpr int kSlotCount = 14;  // levels 0..13 have fixed slots
inline constexpr int kMaxLevel = 127;  // 14..127 are created on first use
inline constexpr std::size_t kMaxSuffix = 255;

// One level's value: a number (-1 when the level is empty) and a suffix text.
//   number 12, suffix ""   displays "12"
//   number 12, suffix "a"  displays "12a"
//   number 0,  suffix "12" displays "12"   (a suffix-only value)
//   number 0,  suffix ""   displays ""     (set, but shown as nothing)
struct CitationLevel {
  static constexpr std::int32_t kEmpty = -1;

  std::int32_t number = kEmpty;
  std::string suffix;

  bool IsEmpty() const { return number == kEmpty; }
  // The decimal number when above 0, then the suffix.
  std::string Display() const;
  // Sets the number and clears the suffix; kEmpty clears the level.
  void SetNumber(std::int32_t value);
  void SetNumber(std::int32_t value, std::string_view new_suffix);
  // Sets the suffix and keeps the number (an empty level gets 0).
  void SetSuffix(std::string_view new_suffix);
  void Clear() { *this = CitationLevel{}; }

  friend bool operator==(const CitationLevel&, const CitationLevel&) = default;
};

// What one run of ID bytes reported.
struct IdRun {
  std::size_t end = 0;        // the first byte after the run: the line's text
  bool end_of_block = false;  // 0xFE
  bool end_of_text = false;   // 0xF0
  bool error = false;         // another 0xF? byte, or an operation cut short
  bool AnyFlag() const { return end_of_block || end_of_text || error; }
};

// The run of ID bytes at `position` read for its extent and flags alone, exactly as
// CitationState::Apply reads it, without a state to change: the line walker's fast path.
//   80 "KAI"          → end 1
//   88 FE "KAI"       → end 2, no flag (z := 126: the 0xFE is an operand)
//   FE 00             → end 1, end of block
IdRun SkipIdRun(std::span<const unsigned char> bytes, std::size_t position = 0);

// True when the run of ID bytes at `position` sets the author or the work (levels a and b,
// reached through the escape byte): the line it begins is in another work than the line
// before it, within a block.
//   80        → false        EF 81 B2 FF  (b := "2") → true
bool RunSetsWork(std::span<const unsigned char> bytes, std::size_t position);

class CitationState {
 public:
  // The slot of a level letter a, b, c, d, n, v..z (either case); -1 for any other.
  static int SlotOf(char letter);

  // Applies the run of ID bytes that begins at `position`. Only bytes of `bytes` are read:
  // an operation whose operands are missing (the data ends, or a byte without bit 7
  // stands where an operand belongs) is dropped, raises the error flag and ends the run
  // at that byte. Special bytes set their flag and the run goes on.
  IdRun Apply(std::span<const unsigned char> bytes, std::size_t position = 0);

  // The display text of a level: 'a'..'d', 'n', 'v'..'z' give the slot; 'e'..'m' and
  // 'o'..'u' give ""; any other character's code names a further level ("" if unset).
  std::string Value(char selector) const;
  // A level's display text read as a decimal number, 0 when it does not start with a
  // digit: level b "12" (number 0, suffix "12") is work 12.
  int NumberOf(char letter) const;

  // Sets a level from typed text (letters a..d, n, v..z; others change nothing):
  //   "12"   number 12          "12a"  number 12, suffix "a"
  //   "a12"  number 12, suffix "a" (displays 12a; anything after the digits is ignored)
  //   "pr"   suffix "pr", number kept (0 for an empty level)
  void SetFromText(char letter, std::string_view text);

  // Compares level by level in the order of `letters` (either case; letters without a
  // slot are passed over): numbers first (empty is -1), then the suffixes piece by
  // piece, non-digit runs case-blind and digit runs as numbers ("12a" < "12b",
  // "a9" < "a10", "a" == "A"). Returns -1, 0 or 1 for this state against `other`.
  int Compare(const CitationState& other, std::string_view letters = "abnvwxyz") const;

  void CopyFrom(const CitationState& other) { *this = other; }
  void Clear();

  // A level by number 0..127; an empty level for an unset further level or a number
  // out of range.
  const CitationLevel& Level(int number) const;
  // The further levels (14..127) that have been set, by number.
  const std::map<int, CitationLevel>& FurtherLevels() const { return further_; }

  friend bool operator==(const CitationState&, const CitationState&) = default;

 private:
  CitationLevel* MutableLevel(int number);
  void ResetBelow(int number);

  std::array<CitationLevel, kSlotCount> slots_{};
  std::map<int, CitationLevel> further_;
};

}  // namespace kelidon::text
