/*
 * Keeps the citation of the current text line as a set of levels and brings it forward by decoding
 * runs of ID bytes, the bytes with bit 7 set that stand between lines of text. Apply changes the
 * levels. SkipIdRun and RunSetsWork walk the same runs by operation length alone, so the lengths
 * in OperationEnd must agree with the operands Apply reads. Increments and resets build on the
 * values already held, so runs have to be applied in text order from a known state. Typed
 * citations enter through SetFromText, and Compare orders two states.
 */
#include "text/citation_state.h"
#include "ui/ascii_case.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace kelidon::text {

namespace {

constexpr unsigned char kIdBit = 0x80;
// Ends a string operand. Met where an operation is expected, the same byte has high nybble 0xF and
// raises the error flag instead.
constexpr unsigned char kStringEnd = 0xFF;
constexpr unsigned char kEndOfBlockByte = 0xFE;
constexpr unsigned char kEndOfTextByte = 0xF0;
constexpr int kEscape = 0xE;
constexpr int kSpecial = 0xF;

// Operations by low nybble.
enum Operation : int {
  kIncrement = 0,
  kSmallNumber = 7,  // 1..7: the nybble itself
  kNumber7 = 8,
  kNumber7Char = 9,
  kNumber7String = 10,
  kNumber14 = 11,
  kNumber14Char = 12,
  kNumber14String = 13,
  kCharOnly = 14,
  kStringOnly = 15,
};

// High nybbles 8..0xD name z, y, x, w, v, n.
constexpr int kNybbleLevel[6] = {kLevelZ, kLevelY, kLevelX, kLevelW, kLevelV, kLevelN};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return ui::AsciiLower(c);
}

// Expects digits only; an empty text gives 0. The sum is kept in 64 bits and checked after each
// digit, so it cannot overflow however long the text is: "2147483648" gives 2147483647.
std::int32_t ParseClamped(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<std::int32_t>(value);
}

// A character of value 0 ends the text: suffixes never hold a zero byte.
std::string SuffixFrom(std::string_view text) {
  // Without a zero byte find returns npos, and min then picks the length limit.
  text = text.substr(0, std::min(text.find('\0'), kMaxSuffix));
  return std::string(text);
}

// Digit runs compared as numbers of any length: "007" == "7", "10" > "9".
int CompareDigits(std::string_view a, std::string_view b) {
  // For a run of zeros, or an empty one, find_first_not_of returns npos and min strips the whole
  // run, so "000" and "" compare equal. With leading zeros gone, the longer run is the larger
  // number, and runs of equal length order as plain text.
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Takes the suffixes apart into alternating runs of other characters and digits, ignoring case.
// "a2" sorts before "a10": the "a" runs match, then 2 is below 10. Each round consumes at least
// one character of a suffix that is not empty, so the loop ends.
int CompareSuffixes(std::string_view a, std::string_view b) {
  for (;;) {
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    const auto take = [](std::string_view& s, bool digits) {
      std::size_t n = 0;
      while (n < s.size() && IsDigit(s[n]) == digits) ++n;
      const std::string_view run = s.substr(0, n);
      s.remove_prefix(n);
      return run;
    };
    const std::string_view wa = take(a, false), wb = take(b, false);
    const std::size_t common = std::min(wa.size(), wb.size());
    for (std::size_t i = 0; i < common; ++i) {
      const auto ca = static_cast<unsigned char>(Lower(wa[i]));
      const auto cb = static_cast<unsigned char>(Lower(wb[i]));
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    // A run that is the beginning of the other sorts first, before any digits are looked at: "a9"
    // comes before "ab1".
    if (wa.size() != wb.size()) return wa.size() < wb.size() ? -1 : 1;
    if (const int d = CompareDigits(take(a, true), take(b, true)); d != 0) return d;
  }
}

}  // namespace

std::string CitationLevel::Display() const {
  if (IsEmpty()) return {};
  // Number 0 marks a level made of text alone and is not shown: 0 with suffix "pr" displays "pr".
  std::string out = number > 0 ? std::to_string(number) : std::string();
  return out + suffix;
}

void CitationLevel::SetNumber(std::int32_t value) {
  if (value < 0) value = kEmpty;
  number = value;
  // A new number drops the old suffix: 12a set to 13 shows "13".
  suffix.clear();
}

void CitationLevel::SetNumber(std::int32_t value, std::string_view new_suffix) {
  SetNumber(value);
  if (!IsEmpty()) suffix = SuffixFrom(new_suffix);
}

void CitationLevel::SetSuffix(std::string_view new_suffix) {
  // A suffix needs a level that is not empty, or Display would hide it. A number already there is
  // kept, which is how 12 becomes 12a.
  if (IsEmpty()) number = 0;
  suffix = SuffixFrom(new_suffix);
}

int CitationState::SlotOf(char letter) {
  switch (Lower(letter)) {
    case 'a':
      return kLevelA;
    case 'b':
      return kLevelB;
    case 'c':
      return kLevelC;
    case 'd':
      return kLevelD;
    case 'n':
      return kLevelN;
    case 'v':
      return kLevelV;
    case 'w':
      return kLevelW;
    case 'x':
      return kLevelX;
    case 'y':
      return kLevelY;
    case 'z':
      return kLevelZ;
    default:
      return -1;
  }
}

void CitationState::Clear() {
  slots_.fill(CitationLevel{});
  further_.clear();
}

// Reading a level that was never set gives a shared empty one and adds no entry to the map.
const CitationLevel& CitationState::Level(int number) const {
  static const CitationLevel kEmptyLevel;
  if (number >= 0 && number < kSlotCount) return slots_[static_cast<std::size_t>(number)];
  const auto it = further_.find(number);
  return it == further_.end() ? kEmptyLevel : it->second;
}

// Creates the entry of a level outside the slots on first use. Null above kMaxLevel tells Apply to
// drop the value.
CitationLevel* CitationState::MutableLevel(int number) {
  if (number >= 0 && number < kSlotCount) return &slots_[static_cast<std::size_t>(number)];
  if (number > kMaxLevel) return nullptr;
  return &further_[number];
}

void CitationState::ResetBelow(int number) {
  if (number == kLevelA || number == kLevelB || number == kLevelN) {
    // A new a or b empties n and v..z, a new n only v..z. A change of a leaves b as it was, so a
    // new work has to be set by its own operation.
    const int top = number == kLevelN ? kLevelV : kLevelN;
    for (int k = top; k >= kLevelZ; --k) slots_[static_cast<std::size_t>(k)].Clear();
  } else if (number < kSlotCount) {
    // A change of v sets w, x, y, z to 1; of y, z to 1; of c, d, z or 4..7, nothing.
    for (int k = number - 1; k >= kLevelZ; --k) slots_[static_cast<std::size_t>(k)].SetNumber(1);
  }
}

namespace {

// A special byte sets its flag: 0xFE the end of the block, 0xF0 the end of the text, any
// other 0xF? an error.
void RaiseFlag(unsigned char op_byte, IdRun& run) {
  if (op_byte == kEndOfBlockByte) {
    run.end_of_block = true;
  } else if (op_byte == kEndOfTextByte) {
    run.end_of_text = true;
  } else {
    run.error = true;
  }
}

}  // namespace

namespace {

// One operation (not a special byte) at `p`: the byte after it, and whether its operands
// stop short (a text byte, or the data's end), which is damage.
std::size_t OperationEnd(std::span<const unsigned char> bytes, std::size_t p, bool* cut_short) {
  // Operand bytes each operation takes after its operation byte (and after the level byte
  // of an escape); a string operand is counted apart, up to its 0xFF.
  static constexpr unsigned char kOperands[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2, 3, 2, 1, 0};
  static constexpr bool kString[16] = {false, false, false, false, false, false, false, false,
                                       false, false, true,  false, false, true,  false, true};
  const std::size_t size = bytes.size();
  const int high = bytes[p] >> 4;
  const int op = bytes[p] & 0x0F;
  std::size_t q = p + 1;
  // The level byte of an escape counts as one more operand: 0xEF 0x80 needs 1 byte before its
  // string begins, while 0x8B needs 2 and ends three bytes after its start.
  std::size_t need = static_cast<std::size_t>(kOperands[op]) + (high == kEscape ? 1 : 0);
  while (need > 0 && q < size && (bytes[q] & kIdBit)) {
    ++q;
    --need;
  }
  *cut_short = need > 0;
  if (!*cut_short && kString[op]) {
    while (q < size && (bytes[q] & kIdBit) && bytes[q] != kStringEnd) ++q;
    // The end byte belongs to the operation. A string that meets a text byte or the end of the
    // data first is cut short.
    if (q < size && bytes[q] == kStringEnd) {
      ++q;
    } else {
      *cut_short = true;
    }
  }
  return std::min(q, size);
}

}  // namespace

// Finds the same end and raises the same flags as Apply, but decodes no values and needs no state.
IdRun SkipIdRun(std::span<const unsigned char> bytes, std::size_t position) {
  IdRun run;
  std::size_t p = position;
  while (p < bytes.size() && (bytes[p] & kIdBit)) {
    if ((bytes[p] >> 4) == kSpecial) {
      RaiseFlag(bytes[p], run);
      // A special byte stands alone and does not end the run, so several flags can be raised by
      // one run.
      ++p;
      continue;
    }
    // The run ends at the byte that broke an operation cut short, as Apply ends it.
    bool cut_short = false;
    p = OperationEnd(bytes, p, &cut_short);
    if (cut_short) {
      run.error = true;
      break;
    }
  }
  run.end = p;
  return run;
}

bool RunSetsWork(std::span<const unsigned char> bytes, std::size_t position) {
  std::size_t p = position;
  while (p < bytes.size() && (bytes[p] & kIdBit)) {
    if ((bytes[p] >> 4) == kSpecial) {
      ++p;
      continue;
    }
    // Levels a and b have no high nybble of their own and are reached only through the escape, so
    // its level byte decides: 0xE0 0x81, an increment of b, answers true. The operands after the
    // level byte are not checked.
    if ((bytes[p] >> 4) == kEscape && p + 1 < bytes.size() && (bytes[p + 1] & kIdBit) &&
        (bytes[p + 1] & 0x7F) <= kLevelB)
      return true;
    bool cut_short = false;
    p = OperationEnd(bytes, p, &cut_short);
    // What follows a broken operation is no longer part of the run.
    if (cut_short) break;
  }
  return false;
}

IdRun CitationState::Apply(std::span<const unsigned char> bytes, std::size_t position) {
  IdRun run;
  std::size_t p = position;
  const std::size_t size = bytes.size();
  while (p < size && (bytes[p] & kIdBit)) {
    const unsigned char op_byte = bytes[p];
    const int high = op_byte >> 4;
    const int op = op_byte & 0x0F;
    if (high == kSpecial) {
      RaiseFlag(op_byte, run);
      ++p;
      continue;
    }

    std::size_t q = p + 1;
    bool cut_short = false;
    // One operand: a byte with bit 7 set, worth its low 7 bits.
    const auto operand = [&]() -> int {
      // Once an operand is missing, the flag makes every later read return 0 without moving on.
      // The switch below can then finish with dummy values, which are thrown away.
      if (cut_short || q >= size || !(bytes[q] & kIdBit)) {
        cut_short = true;
        return 0;
      }
      return bytes[q++] & 0x7F;
    };
    // A string: operand bytes up to 0xFF, which is consumed.
    const auto string_operand = [&]() {
      std::string s;
      for (;;) {
        if (cut_short || q >= size || !(bytes[q] & kIdBit)) {
          cut_short = true;
          return s;
        }
        const unsigned char c = bytes[q++];
        if (c == kStringEnd) return SuffixFrom(s);
        // Characters past the limit are still consumed, so that the next operation is read from
        // the right place.
        if (s.size() < kMaxSuffix) s.push_back(static_cast<char>(c & 0x7F));
      }
    };

    // The loop condition and the special case above leave 8..0xD here, so the index is 0..5: 0x9C
    // has high nybble 9, which is y.
    const int level_number = high == kEscape ? operand() : kNybbleLevel[high - 8];
    // Works on a copy, so an operation cut short leaves the level untouched, while an increment
    // still sees the old value.
    CitationLevel next = Level(level_number);
    switch (op) {
      case kIncrement:
        if (!next.suffix.empty()) {
          // Only the last character moves and the number stays: 17a becomes 17b.
          next.suffix.back() = static_cast<char>(next.suffix.back() + 1);
        } else if (next.number < INT32_MAX) {
          next.number += 1;  // an empty level (-1) becomes 0
        }
        break;
      case kNumber7:
        next.SetNumber(operand());
        break;
      case kNumber7Char: {
        // Read in a statement of its own, because C++ does not fix the order in which function
        // arguments are evaluated. The same holds for the 14-bit forms below.
        const int n = operand();
        next.SetNumber(n, std::string(1, static_cast<char>(operand())));
        break;
      }
      case kNumber7String: {
        const int n = operand();
        next.SetNumber(n, string_operand());
        break;
      }
      case kNumber14: {
        const int hi = operand();
        // High 7 bits first; the largest value is 127 x 128 + 127 = 16383.
        next.SetNumber(hi * 128 + operand());
        break;
      }
      case kNumber14Char: {
        const int hi = operand();
        const int n = hi * 128 + operand();
        next.SetNumber(n, std::string(1, static_cast<char>(operand())));
        break;
      }
      case kNumber14String: {
        const int hi = operand();
        const int n = hi * 128 + operand();
        next.SetNumber(n, string_operand());
        break;
      }
      case kCharOnly:
        next.SetSuffix(std::string(1, static_cast<char>(operand())));
        break;
      case kStringOnly:
        next.SetNumber(0, string_operand());
        break;
      default:  // 1..7
        // The low nybble is the value itself, with no operand: 0x83 sets z to 3.
        next.SetNumber(op);
        break;
    }
    if (cut_short) {
      // Operations completed earlier in the run stay applied.
      run.error = true;
      p = std::min(q, size);
      break;
    }
    if (CitationLevel* target = MutableLevel(level_number)) {
      *target = std::move(next);
      // Because each operation resets the levels below its own, a run has to go from the top down:
      // 0xC3 0x85 gives v 3 and z 5, but 0x85 0xC3 leaves z at 1.
      ResetBelow(level_number);
    }
    p = q;
  }
  run.end = p;
  return run;
}

// Only lower-case letters name levels here. Any other character is taken as a level number by its
// byte value, so 'A' is level 65 and not a.
std::string CitationState::Value(char selector) const {
  const int slot = SlotOf(selector);
  if (slot >= 0 && selector >= 'a' && selector <= 'z')
    return slots_[static_cast<std::size_t>(slot)].Display();
  if (selector >= 'a' && selector <= 'z') return {};  // e..m, o..u: no level
  return Level(static_cast<unsigned char>(selector)).Display();
}

// Works on the displayed text, so a level held as a string counts too: "0012" gives 12. "12a"
// gives 12; "pr" and an empty level give 0.
int CitationState::NumberOf(char letter) const {
  const std::string text = Value(letter);
  std::size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return ParseClamped(std::string_view(text).substr(0, n));
}

// Sets one level and, unlike Apply, leaves the levels below it alone. A letter that names no level
// is ignored.
void CitationState::SetFromText(char letter, std::string_view text) {
  const int slot = SlotOf(letter);
  if (slot < 0) return;
  CitationLevel& level = slots_[static_cast<std::size_t>(slot)];
  std::size_t digits_at = 0;
  while (digits_at < text.size() && !IsDigit(text[digits_at])) ++digits_at;
  if (digits_at == text.size()) {
    // SetSuffix keeps a number the level already has, so "pr" stands alone only if the level was
    // empty or 0 before.
    level.SetSuffix(text);  // no digit at all
    return;
  }
  std::size_t digits_end = digits_at;
  while (digits_end < text.size() && IsDigit(text[digits_end])) ++digits_end;
  const std::int32_t number = ParseClamped(text.substr(digits_at, digits_end - digits_at));
  // "12a": the rest is the suffix; "a12x": the leading letters are, and "x" is ignored.
  const std::string_view suffix =
      digits_at == 0 ? text.substr(digits_end) : text.substr(0, digits_at);
  // "a12x" has its digits at 1 to 3, so it becomes number 12 with suffix "a" and displays as
  // "12a".
  level.SetNumber(number, suffix);
}

// The order of the letters is their weight, and the first level that differs decides; letters that
// name no level are skipped. Numbers come before suffixes, so 12 < 12a < 13, and an empty level
// (-1) sorts before any number.
int CitationState::Compare(const CitationState& other, std::string_view letters) const {
  for (char letter : letters) {
    const int slot = SlotOf(letter);
    if (slot < 0) continue;
    const CitationLevel& mine = slots_[static_cast<std::size_t>(slot)];
    const CitationLevel& theirs = other.slots_[static_cast<std::size_t>(slot)];
    if (mine.number != theirs.number) return mine.number < theirs.number ? -1 : 1;
    if (const int c = CompareSuffixes(mine.suffix, theirs.suffix); c != 0) return c;
  }
  return 0;
}

}  // namespace kelidon::text
