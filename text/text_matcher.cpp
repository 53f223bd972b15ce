#include "text/text_matcher.h"
#include "ui/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "text/block_lines.h"
#include "text/text_file.h"
#include "text/word_bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The byte step of the scan is written once and called from its few places; it must not
// cost a call per byte.
#if defined(__GNUC__)
#define KELIDON_ALWAYS_INLINE __attribute__((always_inline))
#else
#define KELIDON_ALWAYS_INLINE
#endif

namespace kelidon::text {

namespace {

char Upper(char c) {
  return ui::AsciiUpper(c);
}

unsigned char Lower(unsigned char c) {
  return static_cast<unsigned char>(ui::AsciiLower(static_cast<char>(c)));
}

// Inside a word the matcher passes over what belongs to a word but is no letter (see
// word_bytes.h: the diacritics, a capital's "*", a dot below, an apostrophe, the edition's
// brackets, whose numbers the scan passes over with them). A letter, a separator (a digit
// among them) or a line's end that the pattern does not name breaks the match.
bool IgnoredInWord(unsigned c, bool latin) {
  if (c >= 128) return false;
  const WordByte kind = WordBytesOf(latin)[c];
  return kind != WordByte::kLetter && kind != WordByte::kSeparator;
}

// What stands before a word, for the word-start anchor: a separator, a digit or a line's
// start (an ID byte).
bool BeforeWord(unsigned c, bool latin) {
  return SeparatesWords(static_cast<unsigned char>(c), latin) || (c >= '0' && c <= '9');
}

// What ends a word, for the word-end anchor: a separator or a line's end.
bool AfterWord(unsigned c, bool latin) {
  return SeparatesWords(static_cast<unsigned char>(c), latin);
}

void FillBaseRow(unsigned char* row, bool latin) {
  for (unsigned c = 0; c < 256; ++c)
    row[c] = IgnoredInWord(c, latin) ? TextMatcher::kIgnore : TextMatcher::kMismatch;
  row[static_cast<unsigned char>('-')] = TextMatcher::kLineEndHyphen;
}

void SetBothCases(unsigned char* row, unsigned char c, unsigned char action) {
  row[c] = action;
  row[Lower(c)] = action;
}

// Every byte below 128 that the row does not ignore.
void SetSignificant(unsigned char* row, unsigned char action) {
  for (unsigned c = 0; c < 128; ++c)
    if (row[c] != TextMatcher::kIgnore) row[c] = action;
}

// The element that begins at text[i] applied to `row`; returns the index after it.
std::size_t ApplyElement(std::string_view text, std::size_t i, int latin, unsigned char* row) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c == '[') {
    const std::size_t close = text.find(']', i + 1);
    if (close != std::string_view::npos) {
      std::string_view list = text.substr(i + 1, close - i - 1);
      const bool negated = !list.empty() && list[0] == '^';
      if (negated) {
        list.remove_prefix(1);
        SetSignificant(row, TextMatcher::kAdvance);
      }
      const unsigned char action = negated ? TextMatcher::kMismatch : TextMatcher::kAdvance;
      for (std::size_t k = 0; k < list.size(); ++k) {
        const auto from = static_cast<unsigned char>(list[k]);
        // "A-E": every character from the lower to the higher; a hyphen first or last
        // in the list stands for itself.
        if (k + 2 < list.size() && list[k + 1] == '-') {
          const auto to = static_cast<unsigned char>(list[k + 2]);
          const unsigned char lo = std::min(from, to);
          const unsigned char hi = std::max(from, to);
          for (unsigned x = lo; x <= hi; ++x)
            SetBothCases(row, static_cast<unsigned char>(x), action);
          k += 2;
          continue;
        }
        SetBothCases(row, from, action);
      }
      return close + 1;
    }
    // An unclosed "[" is the character itself.
  }
  if (c == '/' || c == '\\') {
    row[static_cast<unsigned char>('/')] = TextMatcher::kAdvance;
    row[static_cast<unsigned char>('\\')] = TextMatcher::kAdvance;
  } else if (c == '?') {
    SetSignificant(row, TextMatcher::kAdvance);
  } else if (latin == 1 && (c == 'I' || c == 'J')) {
    for (unsigned char x : {'I', 'J', 'i', 'j'}) row[x] = TextMatcher::kAdvance;
  } else if (latin == 1 && (c == 'U' || c == 'V')) {
    for (unsigned char x : {'U', 'V', 'u', 'v'}) row[x] = TextMatcher::kAdvance;
  } else {
    SetBothCases(row, c, TextMatcher::kAdvance);
  }
  return i + 1;
}

}  // namespace

TextMatcher::TextMatcher(int latin) : latin_(latin) {
  if (latin != 0 && latin != 1) status_ |= kBadLatinFlag;
  try {
    tables_.assign(kTableSize, kMismatch);
  } catch (const std::bad_alloc&) {
    status_ |= kNoTableMemory;
  }
}

int TextMatcher::ActionAt(int t, int row, unsigned char c) const {
  if (t < 0 || t >= kMaxTerms || row < 0 || row >= kRows || tables_.empty()) return kMismatch;
  return tables_[static_cast<std::size_t>(t) * kRows * 256 + static_cast<std::size_t>(row) * 256 +
                 c];
}

void TextMatcher::Parse(std::string_view pattern, int mode) {
  std::string upper(pattern.substr(0, kMaxPattern));
  std::transform(upper.begin(), upper.end(), upper.begin(), Upper);

  const int mode_anchors = (mode == 1)   ? kWordStart
                           : (mode == 2) ? kWordEnd
                           : (mode == 3) ? kWordStart | kWordEnd
                                         : 0;
  int current = -1;         // the term being read, -1 between terms
  int pending_anchors = 0;  // anchors written before a term's first character
  long pending_distance = -1;
  bool operator_seen = false;
  bool after_operator = false;  // blanks after an operator or a distance are not term text

  const auto add_text = [&](char c) {
    if (current < 0) {
      if (term_count_ >= kMaxTerms) {
        status_ |= kPatternTooLarge;
        return;
      }
      current = term_count_++;
      terms_[Slot(current)].anchors = mode_anchors | pending_anchors;
      pending_anchors = 0;
    }
    after_operator = false;
    std::string& text = terms_[Slot(current)].text;
    if (text.size() >= kMaxTermText) {
      status_ |= kPatternTooLarge;
      return;
    }
    text.push_back(c);
  };
  // Blanks before an operator or a distance are not term text either: "QEA && MHNIN" is
  // QEA near MHNIN. A term of blanks alone is no term.
  const auto end_term = [&] {
    after_operator = true;
    if (current < 0) return;
    std::string& text = terms_[Slot(current)].text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty() && current == term_count_ - 1) {
      terms_[Slot(current)] = Term{};
      --term_count_;
    }
    current = -1;
  };
  const auto set_operator = [&](int op) {
    end_term();
    if (!operator_seen) {
      operator_ = op;
      distance_ = pending_distance >= 0 ? static_cast<int>(pending_distance) : kDefaultDistance;
      operator_seen = true;
    }
    pending_distance = -1;
    current = -1;
  };

  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    const char next = i + 1 < upper.size() ? upper[i + 1] : '\0';
    if (c == ' ' && after_operator) continue;
    if (c == '#' && next >= '0' && next <= '9') {
      end_term();
      long value = 0;
      while (i + 1 < upper.size() && upper[i + 1] >= '0' && upper[i + 1] <= '9') {
        value = std::min(value * 10 + (upper[i + 1] - '0'), 1000000000L);
        ++i;
      }
      pending_distance = value;
      current = -1;  // a term after a distance is a new term
    } else if (c == '&') {
      if (next == '&') {
        set_operator(kNear);
      } else if (next == '!') {
        set_operator(kNotNear);
      } else if (next == '<') {
        set_operator(kFollowedBy);
      } else {
        status_ |= kUnknownOperator;
      }
      ++i;
    } else if (c == '|' && next == '|') {
      set_operator(kOr);
      ++i;
    } else if (c == '\\' && (next == '<' || next == '>')) {
      const int anchor = next == '<' ? kWordStart : kWordEnd;
      if (current >= 0) {
        terms_[Slot(current)].anchors |= anchor;
      } else {
        pending_anchors |= anchor;
      }
      ++i;
    } else if (c == '\\' && next != '\0') {
      add_text(c);
      add_text(next);
      ++i;
    } else {
      add_text(c);
    }
  }
}

namespace {

constexpr unsigned char kLineEnd = 0x80;  // a line's end as the tables see it

// The marks written before a capital's letter, after its "*" (*)/A, *(=W).
constexpr std::array<bool, 256> kCapitalMarks = [] {
  std::array<bool, 256> marks{};
  for (const char c : {')', '(', '/', '\\', '=', '+', '|'})
    marks[static_cast<unsigned char>(c)] = true;
  return marks;
}();

bool IsCapitalMark(unsigned char c) {
  return kCapitalMarks[c];
}

// Where the capital whose letter stands at `letter` begins: its "*", before the marks between
// ("*)A" → the "*"); `letter` itself when no "*" at or after `from` stands so.
std::size_t CapitalStart(const unsigned char* data, std::size_t from, std::size_t letter) {
  std::size_t j = letter;
  while (j > from && IsCapitalMark(data[j - 1])) --j;
  return j > from && data[j - 1] == '*' ? j - 1 : letter;
}

// The bytes the scan reads otherwise than one by one through the tables: an edition's
// bracket (its number is read with it), a capital's "*" (Greek), a hyphen (a line's end may
// follow); and, for the look back from a word's first letter, what may stand before it
// otherwise than as a byte of its own (a capital's marks and "*", a bracket's digits).
enum SpecialByte : unsigned char {
  kBracket = 1,
  kCapital = 2,
  kHyphen = 4,
  kOfCapital = 8,
  kDigit = 16
};
constexpr std::array<unsigned char, 256> kSpecialBytes = [] {
  std::array<unsigned char, 256> bytes{};
  for (const char c : {'[', ']', '<', '>', '{', '}'})
    bytes[static_cast<unsigned char>(c)] = kBracket;
  bytes['*'] = kCapital | kOfCapital;
  bytes['-'] = kHyphen;
  for (const char c : {')', '(', '/', '\\', '=', '+', '|'})
    bytes[static_cast<unsigned char>(c)] = kOfCapital;
  for (char c = '0'; c <= '9'; ++c) bytes[static_cast<unsigned char>(c)] = kDigit;
  return bytes;
}();

bool IsEditionMark(unsigned char c) {
  return (kSpecialBytes[c] & kBracket) != 0;
}

bool IsLetter(unsigned char c) {
  return static_cast<unsigned>((c | 0x20) - 'a') < 26u;
}

}  // namespace

bool TextMatcher::BuildTables(int t) {
  Term& term = terms_[Slot(t)];
  const bool start = (term.anchors & kWordStart) != 0;
  const bool end = (term.anchors & kWordEnd) != 0;
  int k = 0;
  if (start) {
    // Row 0 waits for what stands before a word: a line's start, a blank, punctuation. A
    // "*" inside a word does not begin one.
    unsigned char* row = Row(t, 0);
    for (unsigned c = 0; c < 256; ++c) row[c] = BeforeWord(c, latin_ == 1) ? kAdvance : kMismatch;
    k = 1;
  }
  const int first_element_row = k;
  const std::string_view text = term.text;
  std::size_t i = 0;
  int last_element_row = -1;
  while (i < text.size()) {
    if (k >= kRows - 1) return false;  // no row left for the final row
    unsigned char* row = Row(t, k);
    FillBaseRow(row, latin_ == 1);
    // A hyphen before the first letter joins nothing.
    if (k == first_element_row) row[static_cast<unsigned char>('-')] = kMismatch;
    i = ApplyElement(text, i, latin_, row);
    last_element_row = k++;
  }
  unsigned char* final_row = Row(t, k);
  FillBaseRow(final_row, latin_ == 1);
  if (end) {
    for (unsigned c = 0; c < 256; ++c) {
      if (AfterWord(c, latin_ == 1)) {
        final_row[c] = kMatchComplete;
        if (last_element_row >= 0 && Row(t, last_element_row)[c] == kAdvance)
          Row(t, last_element_row)[c] = kMatchComplete;
      }
    }
  } else {
    SetSignificant(final_row, kMatchComplete);
    for (unsigned c = 128; c < 256; ++c) final_row[c] = kMatchComplete;
  }
  // A hyphen at a line's end joins the word to the next line's; elsewhere it parts words
  // (Feed tells which): after a word-end anchor's last element either may stand.
  if (end) final_row[static_cast<unsigned char>('-')] = kLineEndHyphen;
  term.rows = k + 1;
  return true;
}

TextMatcher::Work TextMatcher::WorkOfLine(std::span<const unsigned char> block, std::int64_t offset,
                                          bool last) {
  CitationState state;
  DecodeBlockLines(block, offset, state, [last](const TextLine&) { return last; });
  return {state.Level(kLevelA), state.Level(kLevelB)};
}

void TextMatcher::Restart() {
  state_ = {};
  joined_work_.reset();
  next_offset_ = -1;
  scanned_to_ = 0;
  for (FoundHits& hits : found_) hits.clear();
}

int TextMatcher::Compile(std::string_view pattern, int mode, int type) {
  type_ = type;
  if (type != 0) status_ |= kBadType;
  term_count_ = 0;
  operator_ = kNoOperator;
  distance_ = kDefaultDistance;
  for (Term& term : terms_) term = Term{};
  Restart();
  Parse(pattern, mode);
  if (status_ != 0) return status_;
  for (int t = 0; t < term_count_; ++t)
    if (!BuildTables(t)) {
      status_ |= kPatternTooLarge;
      return status_;
    }
  for (int t = 0; t < term_count_; ++t) {
    TermSkip& skip = skip_[Slot(t)];
    skip.quiet.fill(true);
    skip.resetting.fill(true);
    const unsigned char* row0 = Row(t, 0);
    if (terms_[Slot(t)].anchors & kWordStart) {
      const unsigned char* row1 = Row(t, 1);
      for (unsigned c = 0; c < 256; ++c) {
        if (row1[c] != kIgnore && row1[c] != kMismatch && row1[c] != kNoEffect)
          skip.quiet[c] = false;
        if (row0[c] != kMismatch || row1[c] != kMismatch) skip.resetting[c] = false;
      }
    } else {
      for (unsigned c = 0; c < 256; ++c)
        if (row0[c] != kIgnore && row0[c] != kMismatch && row0[c] != kNoEffect)
          skip.quiet[c] = false;
    }
    skip.wake_count = 0;
    for (unsigned c = 0; c < 256; ++c) {
      if (skip.quiet[c]) continue;
      if (skip.wake_count == static_cast<int>(skip.wake.size())) {
        skip.wake_count = -1;  // too many: the skip looks bytes up one by one
        break;
      }
      skip.wake[static_cast<std::size_t>(skip.wake_count++)] = static_cast<unsigned char>(c);
    }
    ChooseRareLetter(t);
  }
  return status_;
}

namespace {

// How often each letter stands in running text, per ten thousand letters: the rarer a
// term's letter, the fewer places its skip stops at.
constexpr std::array<int, 26> kGreekLetterShare = {
    1160, 50,  40,  190, 850, 100, 190, 460, 830, 5,   390, 320, 320,  // A to M
    800,  990, 340, 140, 430, 700, 820, 420, 5,   230, 110, 20,  40};  // N to Z
constexpr std::array<int, 26> kLatinLetterShare = {
    890, 160, 400, 280, 1140, 90,  120, 70,  1090, 1090, 1,  320, 540,  // A to M
    630, 540, 300, 150, 670,  760, 800, 850, 850,  1,    60, 7,   1};   // N to Z

}  // namespace

void TextMatcher::ChooseRareLetter(int t) {
  TermSkip& skip = skip_[Slot(t)];
  const Term& term = terms_[Slot(t)];
  skip.rare = LetterFinder();
  const int first_row = (term.anchors & kWordStart) ? 1 : 0;
  const int last_element_row = term.rows - 2;
  const auto& shares = latin_ == 1 ? kLatinLetterShare : kGreekLetterShare;
  int best_share = std::numeric_limits<int>::max();
  std::string best;
  for (int k = first_row; k <= last_element_row; ++k) {
    const unsigned char* row = Row(t, k);
    std::string letters;  // in lower case
    bool only_letters = true;
    for (unsigned c = 0; c < 256 && only_letters; ++c) {
      if (row[c] != kAdvance && row[c] != kMatchComplete) continue;
      const auto lower = Lower(static_cast<unsigned char>(c));
      if (lower < 'a' || lower > 'z')
        only_letters = false;
      else if (letters.find(static_cast<char>(lower)) == std::string::npos)
        letters += static_cast<char>(lower);
    }
    if (!only_letters || letters.empty() || letters.size() > 2) continue;
    int share = 0;
    for (const char c : letters) share += shares[static_cast<std::size_t>(c - 'a')];
    // A letter after the first has a neighbour before it to fit, which rules out most of
    // its places at a look; the first letter's places are each read on.
    if (k > first_row) share /= 2;
    if (share < best_share) {
      best_share = share;
      best = letters;
      skip.rare_row = k;
    }
  }
  // A byte ends every attempt when every element's row fails on it. Digits (a bracket's
  // number), a hyphen (the line's end may join) and ID bytes never count as such.
  bool any_breaking = false;
  for (unsigned c = 0; c < 256; ++c) {
    bool breaking = c < 128 && (c < '0' || c > '9') && c != '-';
    for (int k = first_row; breaking && k <= last_element_row; ++k)
      breaking = Row(t, k)[c] == kMismatch;
    skip.breaking[c] = breaking;
    any_breaking = any_breaking || breaking;
  }
  if (!best.empty() && any_breaking) skip.rare = LetterFinder(best);
  // The bytes that cannot stand next to the rare letter in a hit, read as one byte each.
  skip.fails_before_rare.fill(false);
  skip.fails_after_rare.fill(false);
  skip.passed_before_rare.fill(false);
  if (skip.rare.empty()) return;
  const int rare_row = skip.rare_row;
  for (unsigned c = 0; c < 128; ++c) {
    if (kSpecialBytes[c] & (kBracket | kCapital | kHyphen | kDigit)) continue;
    if (rare_row < last_element_row)
      skip.fails_after_rare[c] = Row(t, rare_row + 1)[c] == kMismatch;
    if (rare_row > first_row && !(kSpecialBytes[c] & kOfCapital))
      skip.fails_before_rare[c] = Row(t, rare_row)[c] == kMismatch &&
                                  Row(t, rare_row - 1)[c] != kAdvance &&
                                  Row(t, rare_row - 1)[c] != kMatchComplete;
    // A diacritic between the letter and the one before it, which the letter's row passes
    // over and the row before does not take: the look goes one byte further back.
    if (rare_row > first_row && (kSpecialBytes[c] & kOfCapital) && c != '*')
      skip.passed_before_rare[c] = Row(t, rare_row)[c] == kIgnore &&
                                   Row(t, rare_row - 1)[c] != kAdvance &&
                                   Row(t, rare_row - 1)[c] != kMatchComplete;
  }
}

bool TextMatcher::RareLetterMayHit(int t, const unsigned char* data, std::size_t from,
                                   std::size_t end, std::size_t at) {
  const TermSkip& skip = skip_[Slot(t)];
  const Term& term = terms_[Slot(t)];
  const int first_row = (term.anchors & kWordStart) ? 1 : 0;
  const int last_element_row = term.rows - 2;
  constexpr unsigned char kReadOtherwise = kBracket | kCapital | kHyphen | kDigit;
  const auto taken = [](unsigned char action) {
    return action == kAdvance || action == kMatchComplete;
  };
  const bool greek = latin_ == 0;
  // After it, the scan is what the tables say, byte by byte; a capital's letter is read
  // before the marks before it, which come next.
  const bool of_capital = greek && CapitalStart(data, 0, at) != at;
  int row = skip.rare_row + 1;
  for (std::size_t i = at + 1; !of_capital && row <= last_element_row; ++i) {
    if (i == end) return true;
    const unsigned char c = data[i];
    if (c >= 128 || (kSpecialBytes[c] & kReadOtherwise)) return true;
    const unsigned char action = Row(t, row)[c];
    if (action == kAdvance) {
      ++row;
    } else if (action != kIgnore) {
      if (action != kMismatch) return true;
      return false;
    }
  }
  // Before it, read backwards in the order the scan reads the bytes: a capital's "*" and
  // letter before the marks between them ("*)A" as "*A)"). A byte the row passes over that
  // the row before takes could be either: only a word whose bytes fit no element is sure.
  row = skip.rare_row;
  if (row == first_row) return true;
  enum Step { kGoOn, kFits, kFails };
  const auto back = [&](unsigned char c) {
    const unsigned char here = Row(t, row)[c];
    if (taken(Row(t, row - 1)[c])) {
      if (here == kIgnore) return kFits;
      --row;
      return row == first_row ? kFits : kGoOn;
    }
    return here == kIgnore ? kGoOn : kFails;
  };
  std::size_t i = at;
  if (greek && CapitalStart(data, from, at) != at) {
    // The rare letter is a capital's: its "*" is read just before it.
    i = CapitalStart(data, from, at);
    if (const Step step = back('*'); step != kGoOn) return step == kFits;
  }
  while (i > from) {
    const unsigned char c = data[--i];
    if (c >= 128) {
      // A line's start: the elements before stand on the line before only when a hyphen
      // ends it.
      while (i > from && data[i - 1] >= 128) --i;
      return i == from || data[i - 1] == '-';
    }
    if (kSpecialBytes[c] & kReadOtherwise) return true;
    if (greek && IsLetter(c) && CapitalStart(data, from, i) != i) {
      // A capital: read backwards as its marks, its letter, its "*".
      const std::size_t star = CapitalStart(data, from, i);
      for (std::size_t m = i; m > star + 1;)
        if (const Step step = back(data[--m]); step != kGoOn) return step == kFits;
      if (const Step step = back(c); step != kGoOn) return step == kFits;
      if (const Step step = back('*'); step != kGoOn) return step == kFits;
      i = star;
      continue;
    }
    if (const Step step = back(c); step != kGoOn) return step == kFits;
  }
  return true;
}

namespace {

// Finds the next byte that is not quiet, the wake bytes compared 16 at a time when there are
// at most four of them; set up once for a block's scan.
class QuietSkip {
 public:
  QuietSkip(const bool* quiet, const unsigned char* wake, int wake_count)
      : quiet_(quiet), vector_(wake_count > 0) {
#if defined(__SSE2__)
    for (int i = 0; i < 4; ++i)
      needles_[i] = _mm_set1_epi8(static_cast<char>(wake[i < wake_count ? i : 0]));
#else
    (void)wake;
#endif
  }

  // The first byte at or after `from` that is not quiet; `length` when none is.
  std::size_t Next(const unsigned char* data, std::size_t from, std::size_t length) const {
#if defined(__SSE2__)
    if (vector_) {
      while (from + 16 <= length) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        __m128i hit = _mm_cmpeq_epi8(chunk, needles_[0]);
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, needles_[1]));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, needles_[2]));
        hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, needles_[3]));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
          return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
      }
    }
#endif
    while (from < length && quiet_[data[from]]) ++from;
    return from;
  }

 private:
  const bool* quiet_;
  bool vector_;
#if defined(__SSE2__)
  __m128i needles_[4];
#endif
};

}  // namespace

void TextMatcher::TermHit(int t, std::int64_t at) {
  found_[Slot(t)].push_back(at);
}

// The scan of a block's lines for term t, its state in locals: one table lookup per byte.
// A failed attempt starts again at the byte after the one it began at, so that every place
// is tried (ANAS in ANANAS is found at the second A).
void TextMatcher::ScanTerm(int t, const unsigned char* data, std::size_t first, std::size_t end,
                           std::int64_t offset, bool lines_go_on) {
  TermState& state = state_[Slot(t)];
  int row = state.row;
  std::int64_t start = state.start;
  std::int64_t resume = state.resume;
  bool joining = state.joining;
  const unsigned char* const table = Row(t, 0);
  const Term& term = terms_[Slot(t)];
  const int first_row = (term.anchors & kWordStart) ? 1 : 0;
  const int final_row = term.rows - 1;
  const bool end_anchored = (term.anchors & kWordEnd) != 0;
  const TermSkip& skip = skip_[Slot(t)];
  const QuietSkip quiet_skip(skip.quiet.data(), skip.wake.data(), skip.wake_count);
  const bool greek = latin_ == 0;

  // True when no attempt can begin at the bytes from `from` up to `to` (file offsets in this
  // span): plain text bytes that do not take the first row. Then the restart they would
  // need is the byte at `to` read again from row 0.
  const auto NoStartBefore = [&](std::int64_t from, std::int64_t to) {
    if (from - offset < static_cast<std::int64_t>(first)) return false;
    for (auto i = static_cast<std::size_t>(from - offset);
         i < static_cast<std::size_t>(to - offset); ++i) {
      const unsigned char b = data[i];
      const unsigned char action = table[b];
      if (b >= 128 || b == '*' || b == '-' || action == kAdvance || action == kMatchComplete)
        return false;
    }
    return true;
  };
  // One byte (a line's end: 0x80) at `here`, the hit's offset `at` when it begins the term's
  // first element (a capital's letter is at its "*"), `next` where an attempt that begins
  // with it starts again. False when an attempt failed and starts again at `resume`.
  const auto feed = [&](unsigned char c, std::int64_t here, std::int64_t at, std::int64_t next,
                        bool hyphen_ends_line) KELIDON_ALWAYS_INLINE {
    if (joining) {
      // The word goes on after the next line's ID bytes.
      if (c >= 128) return true;
      joining = false;
    }
    if (hyphen_ends_line) {
      // The text goes on after the line's end as if the hyphen and the line's end were not
      // there: a word in hand goes on with the next line's first letters, which begin no
      // word unless a blank before the hyphen ended one. No element takes the hyphen.
      joining = true;
      return true;
    }
    for (;;) {
      unsigned char action = table[static_cast<std::size_t>(row) * 256 + c];
      if (action == kLineEndHyphen) {
        // A hyphen inside a line parts words: it ends one after a word-end anchor's last
        // element and breaks one anywhere else.
        action = row == final_row && end_anchored ? kMatchComplete : kMismatch;
      }
      if (action == kMismatch) {
        if (row == 0) return true;
        row = 0;
        if (resume < here && !NoStartBefore(resume, here)) return false;
        continue;  // the attempt began at the byte before: this byte again, from row 0
      }
      if (action == kAdvance) {
        if (row == 0) resume = next;
        if (row == first_row) start = at;
        ++row;
      } else if (action == kMatchComplete) {
        const bool was_busy = row != 0;
        if (row == first_row) start = at;  // the first element ended the word
        TermHit(t, start);
        row = 0;
        // The byte that ended this word may begin the next one ("A)NHR A)NHR" in exact
        // mode: the blank is both the end and the next start).
        if (was_busy) continue;
      }
      return true;
    }
  };

  std::size_t pos = first;
  // A block entered through a hyphen at the last one's end goes on with that word.
  const bool entered_joining = joining;
  // The first place of the term's rare letter at or after where the skip last looked.
  std::size_t rare_at = 0;
  bool rare_known = false;
  // The places of the rare letter in the span, marked once when the skip first looks.
  constexpr std::size_t kMarkedWords = corpus::kBlockSize / 64 + 1;
  std::array<std::uint64_t, kMarkedWords> rare_bits;
  bool marked = false;
  const auto next_rare = [&](std::size_t from) {
    if (from >= end) return end;
    if (end > kMarkedWords * 64) return skip.rare.Next(data, from, end);
    if (!marked) {
      skip.rare.Mark(data, end, rare_bits.data(), skip.fails_before_rare[' '] ? ' ' : 0);
      marked = true;
    }
    std::size_t word = from / 64;
    std::uint64_t bits = rare_bits[word] & (~std::uint64_t{0} << (from % 64));
    const std::size_t words = (end + 63) / 64;
    while (bits == 0) {
      if (++word >= words) return end;
      bits = rare_bits[word];
    }
    return std::min(end, word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
  };
  // Most places of the rare letter stand after or before a byte that no element takes
  // there: a look at the byte just before and just after tells them at once.
  const bool rare_is_first = skip.rare_row == first_row;
  const auto rare_neighbours_fit = [&](std::size_t at) KELIDON_ALWAYS_INLINE {
    // A capital's letter is read before the marks before it: those come next, not the byte
    // after it.
    if (at + 1 < end && skip.fails_after_rare[data[at + 1]] &&
        !(greek && CapitalStart(data, 0, at) != at))
      return false;
    if (at > pos + 2) {
      // The byte before, or the one before a diacritic the letter's row passes over.
      std::size_t before = at - 1;
      if (skip.passed_before_rare[data[before]]) --before;
      if (skip.fails_before_rare[data[before]] &&
          !(greek && IsLetter(data[before]) && CapitalStart(data, 0, before) != before))
        return false;
    }
    return true;
  };
  const auto restart = [&] {
    rare_known = false;
    const bool before_block = resume - offset < static_cast<std::int64_t>(first);
    if (!before_block) {
      pos = static_cast<std::size_t>(resume - offset);
      joining = false;
      return;
    }
    // An attempt begun in the earlier block, its word hyphenated at that block's end: the
    // rest of that word is read again from the kept tail, then this block's lines.
    pos = first;
    joining = entered_joining;
    if (state.tail.empty() || resume < state.tail_offset ||
        resume >= state.tail_offset + static_cast<std::int64_t>(state.tail.size()))
      return;
    const std::vector<unsigned char> tail = std::move(state.tail);
    const std::int64_t tail_offset = state.tail_offset;
    state.tail.clear();
    state.row = 0;
    state.start = start;
    state.resume = resume;
    state.joining = false;
    ScanTerm(t, tail.data(), static_cast<std::size_t>(resume - tail_offset), tail.size(),
             tail_offset, true);
    row = state.row;
    start = state.start;
    resume = state.resume;
    joining = state.joining;
  };
  for (;;) {
    if (row == 0 && !joining) {
      // Skip to the next byte that may begin a word, then step back to just after the last
      // byte that leaves the term in row 0, and go on byte by byte from there (a blank, a
      // capital's marks before the word).
      if (pos >= end) break;
      if (!skip.rare.empty() && (!rare_known || rare_at < pos)) {
        // No hit lies wholly before the rare letter's next place: the scan goes on from the
        // last byte before it that ends every attempt (none found: the lines' last word).
        rare_at = next_rare(pos);
        // When the rare letter is the term's first, the scan reads on from it at once: the
        // look at its neighbours is all that pays.
        while (rare_at < end && (!rare_neighbours_fit(rare_at) ||
                                 (!rare_is_first && !RareLetterMayHit(t, data, pos, end, rare_at))))
          rare_at = next_rare(rare_at + 1);
        rare_known = true;
        std::size_t from = rare_at;
        while (from > pos && !skip.breaking[data[from - 1]]) --from;
        if (from > pos) pos = from - 1;
      }
      std::size_t next = quiet_skip.Next(data, pos, end);
      if (next >= end) {
        // A hyphen that ends the block's lines joins its word to the next block's first
        // line: it is read, with what stands before it, though no word begins here.
        next = end;
        while (next > pos && data[next - 1] >= 128) --next;
        if (next == pos || data[next - 1] != '-' || (next == end && !lines_go_on)) break;
        --next;
      }
      const std::size_t landed = next;
      while (next > pos && !skip.resetting[data[next - 1]]) --next;
      const unsigned char before = landed > pos ? kSpecialBytes[data[landed - 1]] : 0;
      if (((before & kOfCapital) && greek) || ((before | kSpecialBytes[data[landed]]) & kDigit))
          [[unlikely]] {
        // A capital's letter is read from its "*", with the marks between.
        if (greek) next = std::min(next, CapitalStart(data, pos, landed));
        // A bracket's number is read with its bracket.
        std::size_t digit = landed;
        while (digit > pos && data[digit - 1] >= '0' && data[digit - 1] <= '9') --digit;
        if (digit < landed || (data[landed] >= '0' && data[landed] <= '9'))
          if (digit > pos && IsEditionMark(data[digit - 1])) next = std::min(next, digit - 1);
      }
      pos = next;
    }
    const auto here = static_cast<std::int64_t>(pos) + offset;
    if (pos >= end) {
      // The lines' end is a line's end (the next block begins with a line), unless a hyphen
      // joins a word to the next block's first line.
      if (!feed(kLineEnd, here, here, here + 1, false)) {
        restart();
        continue;
      }
      break;
    }
    const unsigned char c = data[pos];
    const unsigned char special = kSpecialBytes[c] & (kBracket | kCapital | kHyphen);
    if (special == 0) [[likely]] {
      if (!feed(c, here, here, here + 1, false)) {
        restart();
        continue;
      }
      ++pos;
      continue;
    }
    if (special & kBracket) {
      // An edition's bracket belongs to the word with the number after it.
      if (!feed(c, here, here, here + 1, false)) {
        restart();
        continue;
      }
      ++pos;
      while (pos < end && data[pos] >= '0' && data[pos] <= '9') ++pos;
      continue;
    }
    if (c == '*' && greek) [[unlikely]] {
      // A capital: its marks stand before its letter ("*)I"); the term reads the letter
      // first, then the marks, as in a small letter ("I)"), the letter at the "*".
      std::size_t letter = pos + 1;
      while (letter < end && IsCapitalMark(data[letter])) ++letter;
      if (letter < end && IsLetter(data[letter])) {
        const auto after = static_cast<std::int64_t>(letter) + 1 + offset;
        bool going =
            feed(c, here, here, after, false) &&
            feed(data[letter], static_cast<std::int64_t>(letter) + offset, here, after, false);
        for (std::size_t m = pos + 1; going && m < letter; ++m) {
          const auto at = static_cast<std::int64_t>(m) + offset;
          going = feed(data[m], at, at, at + 1, false);
        }
        if (!going) {
          restart();
          continue;
        }
        pos = letter + 1;
        continue;
      }
    }
    // A hyphen joins its word to the next line's, unless that line begins another work.
    const bool hyphen_ends_line =
        c == '-' &&
        (pos + 1 == end ? lines_go_on
                        : data[pos + 1] >= 128 && !RunSetsWork(std::span(data, end), pos + 1));
    if (!feed(c, here, here, here + 1, hyphen_ends_line)) {
      restart();
      continue;
    }
    ++pos;
  }
  // A word in hand that a hyphen carries into the next block: its bytes from where the
  // attempt would start again are kept, so that a failure there can read them again.
  state.tail.clear();
  if (joining && row > 0 && resume - offset >= static_cast<std::int64_t>(first)) {
    std::size_t last_text = end;
    while (last_text > first && data[last_text - 1] >= 128) --last_text;
    // From the byte the attempt began at (a capital's "*" for its letter).
    const std::int64_t begun = row > first_row ? std::min(resume - 1, start) : resume - 1;
    const auto from = static_cast<std::size_t>(
        std::max<std::int64_t>(begun - offset, static_cast<std::int64_t>(first)));
    if (from < last_text && last_text - from <= kMaxKeptTail) {
      state.tail.assign(data + from, data + last_text);
      state.tail_offset = static_cast<std::int64_t>(from) + offset;
    }
  }
  state.row = row;
  state.start = start;
  state.resume = resume;
  state.joining = joining;
}

void TextMatcher::ScanSpan(const unsigned char* data, std::size_t first, std::size_t end,
                           std::int64_t offset, bool lines_go_on) {
  ScanTerm(0, data, first, end, offset, lines_go_on);
  if (term_count_ < 2) return;
  std::size_t from = first;
  const TermState& second = state_[1];
  if (operator_ != kOr && second.row == 0 && !second.joining && second.tail.empty()) {
    // Near, not near and followed by judge the first term's hits: a hit of the second below
    // every one of them by the distance or more is of no use, so the bytes before it are
    // passed over, from the last byte before that ends every attempt.
    const std::int64_t needed = SecondTermNeededFrom(offset + static_cast<std::int64_t>(end));
    if (needed > offset + static_cast<std::int64_t>(first)) {
      std::size_t at = static_cast<std::size_t>(
          std::min<std::int64_t>(needed - offset, static_cast<std::int64_t>(end)));
      while (at > first && !skip_[1].breaking[data[at - 1]]) --at;
      if (at > first) from = at - 1;
    }
  }
  ScanTerm(1, data, from, end, offset, lines_go_on);
}

std::int64_t TextMatcher::SecondTermNeededFrom(std::int64_t scanned_to) const {
  // The lowest first-term hit still to be judged: one found and waiting, or one the scan
  // may yet find (from the attempt in hand, a word held over a hyphen, or the next byte).
  const FoundHits& one = found_[0];
  const TermState& s = state_[0];
  const int first_element_row = (terms_[0].anchors & kWordStart) ? 1 : 0;
  std::int64_t lowest = scanned_to;
  if (!one.empty()) lowest = std::min(lowest, one.front());
  if (s.row > first_element_row) lowest = std::min({lowest, s.start, s.resume - 1});
  if (s.joining && !s.tail.empty()) lowest = std::min(lowest, s.tail_offset);
  return operator_ == kFollowedBy ? lowest : lowest - distance_;
}

void TextMatcher::Scan(std::span<const unsigned char> block, std::int64_t offset, HitSink& sink) {
  if (status_ != 0 || term_count_ == 0) return;
  if (next_offset_ >= 0 && offset != next_offset_) Finish(sink);
  next_offset_ = offset + static_cast<std::int64_t>(block.size());
  if (!block.empty() && joined_work_) {
    // A word hyphenated at the last block's end goes on here only in the same work.
    if (!(WorkOfLine(block, offset, false) == *joined_work_))
      for (int t = 0; t < term_count_; ++t) EndJoinedWord(t);
  }
  joined_work_.reset();
  if (!block.empty()) {
    // A sound block's lines run from its first byte to its end-of-block run, and the filler
    // follows: its bytes up to the first zero are scanned as they are, the end-of-block run
    // reading as a line's end. Only a block in which something was found needs the walk of
    // its lines, to make sure they hold it; one whose lines end otherwise (damage) is
    // scanned again over its lines alone.
    std::size_t limit = block.size();
    if (const void* zero = std::memchr(block.data(), 0, limit))
      limit = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - block.data());
    const std::array<TermState, kMaxTerms> before = state_;
    const std::array<std::size_t, kMaxTerms> found_before = {found_[0].size(), found_[1].size()};
    ScanSpan(block.data(), 0, limit, offset, true);
    const bool found = found_[0].size() != found_before[0] || found_[1].size() != found_before[1];
    // A block that does not begin with a line is damaged: what stands before its first line
    // belongs to none, and must not join a word to it.
    if (found || state_[0].joining || state_[1].joining || block[0] < 128) {
      const BlockLineSpan lines = LinesOfBlock(block);
      bool sound = lines.how == BlockLinesEnd::kBlockEnd && lines.first == 0;
      for (std::size_t i = lines.end; sound && i < limit; ++i) sound = block[i] >= 128;
      if (!sound) {
        state_ = before;
        for (int t = 0; t < kMaxTerms; ++t) found_[Slot(t)].resize(found_before[Slot(t)]);
        // When the text ends here, or its next lines are unknown, no word goes on past them.
        ScanSpan(block.data(), lines.first, lines.end, offset,
                 lines.how == BlockLinesEnd::kBlockEnd);
        if (lines.how == BlockLinesEnd::kError) sink.BrokenRun(offset);
      }
    }
  }
  // A word held over a hyphen, or a hyphen before a word-start anchor's next word: whether
  // the next block goes on with them depends on its work.
  bool held = false;
  for (int t = 0; t < term_count_; ++t)
    held |= state_[Slot(t)].joining &&
            (state_[Slot(t)].row > 0 || (terms_[Slot(t)].anchors & kWordStart));
  // The work of the block's last line, for the next block's first.
  if (!block.empty() && held) joined_work_ = WorkOfLine(block, offset, true);
  scanned_to_ = next_offset_;
  Combine(sink, false);
}

void TextMatcher::EndJoinedWord(int t) {
  TermState& state = state_[Slot(t)];
  if (!state.joining) return;
  state.joining = false;
  const std::vector<unsigned char> tail = std::move(state.tail);
  state.tail.clear();
  const int first_row = (terms_[Slot(t)].anchors & kWordStart) ? 1 : 0;
  if (tail.empty() || state.row <= first_row) {
    // No word in hand: a dash then a line's end find nothing.
    if (state.row > first_row) state.row = 0;
    return;
  }
  // The word in hand read again from where its attempt began, its hyphen now a dash.
  state.row = 0;
  ScanTerm(t, tail.data(), 0, tail.size(), state.tail_offset, false);
  state.tail.clear();
}

void TextMatcher::Finish(HitSink& sink) {
  if (status_ != 0 || term_count_ == 0) return;
  // A hyphen on the text's last line joins nothing: the word before it ends there.
  for (int t = 0; t < term_count_; ++t) EndJoinedWord(t);
  Combine(sink, true);
  Restart();
}

std::int64_t TextMatcher::Settled(int t) const {
  const TermState& s = state_[Slot(t)];
  const int first_element_row = (terms_[Slot(t)].anchors & kWordStart) ? 1 : 0;
  return s.row > first_element_row ? s.start : scanned_to_;
}

void TextMatcher::Combine(HitSink& sink, bool text_ended) {
  constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
  FoundHits& one = found_[0];
  if (term_count_ < 2 || operator_ == kNoOperator) {
    // One term finds its hits in text order.
    if (!one.empty()) sink.TakeMany(std::span(one.hits).subspan(one.head));
    one.clear();
    return;
  }
  FoundHits& two = found_[1];
  const std::int64_t settled_one = text_ended ? kNever : Settled(0);
  const std::int64_t settled_two = text_ended ? kNever : Settled(1);
  if (operator_ == kOr) {
    // Both terms' hits merged in text order, the first term's first at one offset; a hit
    // is told once the other term can find none before it.
    for (;;) {
      if (!one.empty() && (two.empty() ? one.front() <= settled_two : one.front() <= two.front())) {
        sink.Take(one.front());
        one.pop_front();
      } else if (!two.empty() && (one.empty() ? two.front() < settled_one : true)) {
        sink.Take(two.front());
        two.pop_front();
      } else {
        return;
      }
    }
  }
  // near: a second-term hit d with b - n < d < b + n; followed by: b < d < b + n; not near:
  // none of the first. A hit b is judged once the second term can find none below b + n.
  const std::int64_t n = distance_;
  while (!one.empty()) {
    const std::int64_t b = one.front();
    if (b + n > settled_two) return;
    const std::int64_t low = operator_ == kFollowedBy ? b : b - n;
    // The hits after b lie further on: what lies at or below this low is of no use to them.
    while (!two.empty() && two.front() <= low) two.pop_front();
    const bool found = !two.empty() && two.front() < b + n;
    if (found != (operator_ == kNotNear)) sink.Take(b);
    one.pop_front();
  }
  // The second term's hits at or below the low end of every first-term hit still to come
  // are of no use: they are dropped, so that a frequent second term is not hoarded.
  const std::int64_t next_one = one.empty() ? settled_one : one.front();
  const std::int64_t floor = operator_ == kFollowedBy ? next_one : next_one - n;
  while (!two.empty() && (text_ended || two.front() <= floor)) two.pop_front();
}

std::size_t TextMatcher::MatchEnd(std::string_view text, std::size_t start) const {
  if (status_ != 0 || start >= text.size()) return start;
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  // The bytes from `start` as the scan feeds them: a capital's letter before its marks.
  std::vector<std::pair<unsigned char, std::size_t>> fed;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (data[i] == '*' && latin_ == 0) {
      std::size_t letter = i + 1;
      while (letter < text.size() && IsCapitalMark(data[letter])) ++letter;
      if (letter < text.size() && IsLetter(data[letter])) {
        fed.push_back({data[i], i});
        fed.push_back({data[letter], letter});
        for (std::size_t m = i + 1; m < letter; ++m) fed.push_back({data[m], m});
        i = letter;
        continue;
      }
    }
    fed.push_back({data[i], i});
    if (IsEditionMark(data[i]))
      while (i + 1 < text.size() && data[i + 1] >= '0' && data[i + 1] <= '9') ++i;
  }
  for (int t = 0; t < term_count_; ++t) {
    const Term& term = terms_[Slot(t)];
    const int final_row = term.rows - 1;
    // A word-start anchor matched the byte before `start` in row 0.
    int row = (term.anchors & kWordStart) ? 1 : 0;
    std::size_t end = start;  // after the last byte the term advanced on
    bool complete = false;
    for (std::size_t k = 0; !complete; ++k) {
      // The line's end ends its last word, as the next line's ID bytes do.
      const bool past = k >= fed.size();
      const unsigned char c = past ? kLineEnd : fed[k].first;
      const std::size_t i = past ? text.size() : fed[k].second;
      int action = ActionAt(t, row, c);
      if (action == kLineEndHyphen) {
        if (i + 1 == text.size()) {
          end = text.size();
          complete = true;
          break;
        }
        action = row == final_row && (term.anchors & kWordEnd) ? kMatchComplete : kMismatch;
      }
      if (action == kAdvance) {
        end = std::max(end, i + 1);
        ++row;
      } else if (action == kMatchComplete) {
        if (row != final_row) end = std::max(end, i + 1);  // the last element ended the word
        complete = true;
      } else if (action == kMismatch) {
        break;
      } else if (past) {
        complete = row == final_row;
        break;
      }
    }
    if (!complete || end == start) continue;
    while (end < text.size() &&
           std::string_view(")(/\\=+|").find(text[end]) != std::string_view::npos)
      ++end;
    return end;
  }
  return start;
}

}  // namespace kelidon::text
