/*
 * Turns the citation of one line into operation bytes by comparing it with a model of what the
 * reader holds after the bytes so far. Encode checks the citation, parses its texts into number
 * and suffix, and passes the levels that differ from state_ to Set from the top down. Set appends
 * an operation through AppendChange, then ResetBelow applies to the model the reset that the
 * reader will make. Lines must therefore be encoded in the order they are read, with Reset
 * wherever the reader starts empty. SetLevelString and LevelsAfresh produce standalone runs and
 * leave the caller's state alone.
 */
#include "text/citation_encoder.h"

namespace kelidon::text {

namespace {

constexpr int kLevelA = 0;
constexpr int kLevelB = 1;
constexpr int kLevelZ = 8;
constexpr int kLevelV = 12;
constexpr int kLevelN = 13;
constexpr unsigned char kOperandBit = 0x80;
constexpr unsigned char kEscape = 0xE0;
// Equal to 0x7F with the operand bit set, so a string may not hold 0x7F.
constexpr unsigned char kEndOfString = 0xFF;

// Low nybble of an operation byte. The gap from 1 to 7 is used: there the nybble is itself the new
// number.
enum Operation : int {
  kIncrement = 0,
  kNumber = 8,             // 1 byte
  kNumberChar = 9,         // 1 byte, character
  kNumberString = 10,      // 1 byte, string
  kLongNumber = 11,        // 2 bytes
  kLongNumberChar = 12,    // 2 bytes, character
  kLongNumberString = 13,  // 2 bytes, string
  kChar = 14,              // character, number kept
  kString = 15,            // string, number 0
};

// Level number of LineCitation::levels[i]: v is 12, ..., z is 8.
constexpr int LevelOfIndex(int index) {
  return kLevelV - index;
}

// Keeps the low 7 bits, so a larger number must be split by the caller first: 300 goes out as 2
// and 44.
void AppendOperand(int value, std::string& out) {
  out.push_back(static_cast<char>(kOperandBit | (value & 0x7F)));
}

void AppendString(std::string_view text, std::string& out) {
  for (const char c : text) AppendOperand(static_cast<unsigned char>(c), out);
  out.push_back(static_cast<char>(kEndOfString));
}

}  // namespace

bool CitationEncoder::IsValidLevelText(std::string_view text) {
  if (text.empty() || text.size() > kMaxLevelText) return false;
  for (const char c : text)
    if (c < '!' || c > '~') return false;  // 0x7F would turn into the string end 0xFF
  return true;
}

// Levels run from v down to z: y "3" with z "12" passes, w "2" with an empty x fails. A citation
// with no level at all is valid.
bool CitationEncoder::IsValidCitation(const LineCitation& citation) {
  if (!IsValidLevelText(citation.author) || !IsValidLevelText(citation.work)) return false;
  bool above_given = false;
  for (const std::string& level : citation.levels) {
    if (level.empty()) {
      if (above_given) return false;  // a gap: the higher level's change would set it to 1
      continue;
    }
    if (!IsValidLevelText(level)) return false;
    above_given = true;
  }
  return true;
}

void CitationEncoder::Reset() {
  state_ = {};
}

CitationEncoder::Value CitationEncoder::ValueOf(int level, std::string_view text) {
  if (text.empty()) return {};
  if (level == kLevelA || level == kLevelB) return {0, std::string(text)};
  // "17a" is number 17 with suffix "a"; "0012", "pr" or a number too large for the
  // operations is a string shown as it stands.
  if (text[0] >= '1' && text[0] <= '9') {
    std::int32_t number = 0;
    std::size_t i = 0;
    // The bound on number ends the loop soon after the limit is passed, so a long digit run cannot
    // overflow: "16384" stops above kMaxNumber and becomes a string.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && number <= kMaxNumber)
      number = number * 10 + (text[i++] - '0');
    const bool more_digits = i < text.size() && text[i] >= '0' && text[i] <= '9';
    if (number <= kMaxNumber && !more_digits) return {number, std::string(text.substr(i))};
  }
  return {0, std::string(text)};
}

void CitationEncoder::AppendOperation(int level, int operation, std::string& out) {
  if (level >= kLevelZ && level <= kLevelN) {
    out.push_back(static_cast<char>((level << 4) | operation));  // z 0x8?, ..., n 0xD?
  } else {
    out.push_back(static_cast<char>(kEscape | operation));
    AppendOperand(level, out);
  }
}

// With relative set, the result may depend on the value the reader already holds; without it, the
// operation states the whole value and decodes from any state.
void CitationEncoder::AppendChange(int level, Value& current, const Value& target, bool relative,
                                   std::string& out) {
  const std::int32_t n = target.number;
  const std::string& s = target.suffix;
  if (relative) {
    // The tests for a non-empty current suffix and equal sizes come first, so that s.size() - 1
    // and back() never meet an empty string.
    const bool suffix_step = !current.suffix.empty() && n == current.number &&
                             s.size() == current.suffix.size() &&
                             s.compare(0, s.size() - 1, current.suffix, 0, s.size() - 1) == 0 &&
                             s.back() == current.suffix.back() + 1;
    const bool number_step = current.suffix.empty() && s.empty() && n == current.number + 1;
    if (suffix_step || number_step) {
      AppendOperation(level, kIncrement, out);
      current = target;
      return;
    }
    // A lone character keeps the reader's number, and the reader turns an empty level into number
    // 0. So "a" on an empty z is 0x8E 0xE1, one byte less than the string form.
    const bool keeps_number = n == current.number || (current.number == -1 && n == 0);
    if (s.size() == 1 && keeps_number && level != kLevelA && level != kLevelB) {
      AppendOperation(level, kChar, out);
      AppendOperand(static_cast<unsigned char>(s[0]), out);
      current = target;
      return;
    }
  }
  const int high = n / 128;
  const int low = n % 128;
  if (level == kLevelA || level == kLevelB || (n == 0 && !s.empty())) {
    AppendOperation(level, kString, out);
    AppendString(s, out);
  } else if (s.empty()) {
    if (n >= 1 && n <= 7) {
      AppendOperation(level, n, out);
    } else if (n < 128) {
      AppendOperation(level, kNumber, out);
      AppendOperand(n, out);
    } else {
      AppendOperation(level, kLongNumber, out);
      AppendOperand(high, out);
      AppendOperand(low, out);
    }
  } else if (s.size() == 1) {
    AppendOperation(level, n < 128 ? kNumberChar : kLongNumberChar, out);
    if (n >= 128) AppendOperand(high, out);
    AppendOperand(low, out);
    AppendOperand(static_cast<unsigned char>(s[0]), out);
  } else {
    AppendOperation(level, n < 128 ? kNumberString : kLongNumberString, out);
    if (n >= 128) AppendOperand(high, out);
    AppendOperand(low, out);
    AppendString(s, out);
  }
  current = target;
}

// Must match CitationState::ResetBelow for these levels. If the two differ, later lines are
// compared with values the reader doesn't hold and changes go unwritten.
void CitationEncoder::ResetBelow(int level, std::array<Value, 14>& state) {
  if (level == kLevelA || level == kLevelB) {
    for (int k = kLevelZ; k <= kLevelN; ++k) state[k] = {};
  } else if (level == kLevelN) {
    for (int k = kLevelZ; k < kLevelN; ++k) state[k] = {};
  } else {
    for (int k = level - 1; k >= kLevelZ; --k) state[k] = {1, ""};
  }
}

// The operation is chosen from the old value, so the change comes before the reset.
void CitationEncoder::Set(int level, const Value& target, bool relative, std::string& out) {
  AppendChange(level, state_[level], target, relative, out);
  ResetBelow(level, state_);
}

bool CitationEncoder::Encode(const LineCitation& citation, bool afresh, std::string& out) {
  if (!IsValidCitation(citation)) return false;
  const Value author = ValueOf(kLevelA, citation.author);
  const Value work = ValueOf(kLevelB, citation.work);
  std::array<Value, 5> levels;
  bool level_emptied = false;
  for (int i = 0; i < 5; ++i) {
    levels[i] = ValueOf(LevelOfIndex(i), citation.levels[i]);
    level_emptied |= levels[i].number < 0 && state_[LevelOfIndex(i)].number >= 0;
  }
  // Only a change of a, b or n empties levels; b is re-set (to the same text if need be)
  // when a level must become empty or the state holds levels this writer never sets.
  const bool stray = state_[kLevelN].number >= 0 || state_[2].number >= 0 || state_[3].number >= 0;
  std::string bytes;
  if (afresh || state_[kLevelA] != author) Set(kLevelA, author, !afresh, bytes);
  if (afresh || state_[kLevelB] != work || level_emptied || stray)
    Set(kLevelB, work, !afresh && state_[kLevelB] != work, bytes);
  // Top down, because a Set resets the levels below and the next comparison must see that. From v
  // 1, z 14 to v 2, z 1, with w, x and y at 1, v gives 0xC0 and sets z to 1, so z costs nothing.
  for (int i = 0; i < 5; ++i) {
    const int level = LevelOfIndex(i);
    if (levels[i].number < 0) continue;
    if (afresh || state_[level] != levels[i]) Set(level, levels[i], !afresh, bytes);
  }
  // Without a z value a valid citation has no levels, so setting b again empties nothing that is
  // in use.
  if (bytes.empty()) {
    // The same citation as the line before: restate the lowest level (or b).
    if (levels[LineCitation::kZ].number >= 0)
      Set(kLevelZ, levels[LineCitation::kZ], false, bytes);
    else
      Set(kLevelB, work, false, bytes);
  }
  out += bytes;
  return true;
}

std::string CitationEncoder::SetLevelString(int level, std::string_view text) {
  std::string out;
  AppendOperation(level, kString, out);
  AppendString(text, out);
  return out;
}

// Works on a fresh encoder with relative off, so a value equal to its reset value is still
// written: y "3", z "1" gives 0x93 0x81.
std::string CitationEncoder::LevelsAfresh(const LineCitation& citation) {
  CitationEncoder encoder;
  std::string out;
  for (int i = 0; i < 5; ++i) {
    const int level = LevelOfIndex(i);
    const Value value = ValueOf(level, citation.levels[i]);
    if (value.number >= 0) encoder.Set(level, value, false, out);
  }
  return out;
}

}  // namespace kelidon::text
