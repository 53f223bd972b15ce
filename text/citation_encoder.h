#pragma once
// The writer's side of ID bytes: the shortest run of operations that takes the reader's
// citation state from one line's citation to the next.
//
// Levels v..z change with the smallest operation that reaches the new value (the level
// in the high nybble, the operation in the low one; operands carry bit 7):
//
//   z 5 -> 6          0x80                  increment
//   y 17a -> 17b      0x90                  increment of the suffix's last character
//   z -> 3            0x83                  small number 1..7
//   z -> 100          0x88 0xE4             7-bit number
//   z -> 300          0x8B 0x82 0xAC        14-bit number: 2 x 128 + 44
//   z -> 45b          0x89 0xAD 0xE2        7-bit number and one suffix character
//   y -> 327a         0x9C 0x82 0xC7 0xE1   14-bit number and one suffix character
//   z -> 12bis        0x8A 0x8C 0xE2 0xE9 0xF3 0xFF        7-bit number, string
//   z -> 300bis       0x8D 0x82 0xAC 0xE2 0xE9 0xF3 0xFF   14-bit number, string
//   z 12 -> 12a       0x8E 0xE1             suffix character, number kept
//   z -> pr           0x8F 0xF0 0xF2 0xFF   string alone (number 0)
//
// Levels a (author) and b (work) are reached through the escape nybble 0xE and a level
// byte, and always hold their text as a string, so that the ID table's 0xEF runs and the
// text agree:  a := "0012"  0xEF 0x80 0xB0 0xB0 0xB1 0xB2 0xFF;  b "001" -> "002"  0xE0 0x81.
//
// A change of a level resets the levels below it in the reader (a or b: v..z empty; v: w..z
// := 1; y: z := 1), so a new book whose line is 1 costs one byte. A line whose citation
// repeats the previous one still gets an operation (z set to its own value), because a line
// without ID bytes would run into the line before it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelidon::text {

// The citation of one line as the writer gives it: display texts, "" for an unused level.
struct LineCitation {
  static constexpr int kV = 0, kW = 1, kX = 2, kY = 3, kZ = 4;

  std::string author;                 // level a, for example "0012"
  std::string work;                   // level b, for example "001"
  std::array<std::string, 5> levels;  // v, w, x, y, z
};

class CitationEncoder {
 public:
  // Level values are 1 to 31 characters from '!' to '~'.
  static constexpr std::size_t kMaxLevelText = 31;
  // Above this a number no longer fits the 14-bit operations and is written as a string.
  static constexpr std::int32_t kMaxNumber = 16383;

  // Whether a text can be a level value. Used levels must be v..z's lowest ones: when a
  // level is given, every level below it is given too.
  static bool IsValidLevelText(std::string_view text);
  static bool IsValidCitation(const LineCitation& citation);

  // The reader starts over with an empty state (a new text file).
  void Reset();

  // Appends the ID bytes of a line. Afresh (the first line of a block) sets a, b and every
  // used level explicitly, so that the line decodes without the lines before it; otherwise
  // only what changed since the previous line is written. False, with nothing appended,
  // for a citation that is not valid.
  bool Encode(const LineCitation& citation, bool afresh, std::string& out);

  // A run that sets level a or b (0 or 1) to a string: it starts with 0xEF, the byte that
  // opens a citation entry of an ID table.
  static std::string SetLevelString(int level, std::string_view text);

  // The ID bytes of an ID table citation entry: levels v..z set explicitly, top down.
  static std::string LevelsAfresh(const LineCitation& citation);

 private:
  struct Value {
    std::int32_t number = -1;  // -1: empty
    std::string suffix;
    friend bool operator==(const Value&, const Value&) = default;
  };

  static Value ValueOf(int level, std::string_view text);
  static void AppendOperation(int level, int operation, std::string& out);
  // Appends the operation for `level` from `current` to `target` and updates `current`.
  static void AppendChange(int level, Value& current, const Value& target, bool relative,
                           std::string& out);
  static void ResetBelow(int level, std::array<Value, 14>& state);
  void Set(int level, const Value& target, bool relative, std::string& out);

  std::array<Value, 14> state_;  // what the reader holds, by level number
};

}  // namespace kelidon::text
