#include "text/text_matcher.h"
#include "ui/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelidon::text {

namespace {

constexpr unsigned char kEndOfBlockByte = 0xFE;

char Upper(char c) {
  return ui::AsciiUpper(c);
}

unsigned char Lower(unsigned char c) {
  return static_cast<unsigned char>(ui::AsciiLower(static_cast<char>(c)));
}

// Digits, Beta Code marks and punctuation pass unnoticed inside a word; the blank, the
// hyphen, ";", "`" and "~" do not.
bool IgnoredInWord(unsigned c) {
  return (c >= 0x21 && c <= 0x2C) || (c >= 0x2E && c <= 0x3A) || (c >= 0x3C && c <= 0x40) ||
         (c >= 0x5B && c <= 0x5F) || (c >= 0x7B && c <= 0x7D);
}

// Characters that end a word for the word-end anchor (besides ID bytes).
bool WordEndCharacter(unsigned c) {
  return c == ' ' || c == ',' || c == '.' || c == ':' || c == '\'' || c == ';' || c == '_';
}

void FillBaseRow(unsigned char* row) {
  for (unsigned c = 0; c < 256; ++c) {
    if (c >= 128) {
      row[c] = TextMatcher::kIgnore;
    } else if (IgnoredInWord(c)) {
      row[c] = TextMatcher::kIgnore;
    } else {
      row[c] = TextMatcher::kMismatch;
    }
  }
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

TextMatcher::TextMatcher(int latin) : latin_(latin), results_(HitList::kCapacity) {
  if (latin != 0 && latin != 1) status_ |= kBadLatinFlag;
  try {
    tables_.assign(kTableSize, kMismatch);
  } catch (const std::bad_alloc&) {
    status_ |= kNoTableMemory;
  }
  if (results_.Status() != HitList::kOk) status_ |= kNoTermList;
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
    std::string& text = terms_[Slot(current)].text;
    if (text.size() >= kMaxTermText) {
      status_ |= kPatternTooLarge;
      return;
    }
    text.push_back(c);
  };
  const auto set_operator = [&](int op) {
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
    if (c == '#' && next >= '0' && next <= '9') {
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

bool TextMatcher::BuildTables(int t) {
  Term& term = terms_[Slot(t)];
  const bool start = (term.anchors & kWordStart) != 0;
  const bool end = (term.anchors & kWordEnd) != 0;
  int k = 0;
  if (start) {
    unsigned char* row = Row(t, 0);
    for (unsigned c = 0; c < 256; ++c) row[c] = c >= 128 ? kAdvance : kMismatch;
    for (unsigned char c : {' ', '_', '*'}) row[c] = kAdvance;
    k = 1;
  }
  const std::string_view text = term.text;
  std::size_t i = 0;
  int last_element_row = -1;
  while (i < text.size()) {
    if (k >= kRows - 1) return false;  // no row left for the final row
    unsigned char* row = Row(t, k);
    FillBaseRow(row);
    i = ApplyElement(text, i, latin_, row);
    last_element_row = k++;
  }
  unsigned char* final_row = Row(t, k);
  FillBaseRow(final_row);
  if (end) {
    for (unsigned c = 0; c < 256; ++c) {
      if (c >= 128 || WordEndCharacter(c)) {
        final_row[c] = kMatchComplete;
        if (last_element_row >= 0 && Row(t, last_element_row)[c] == kAdvance)
          Row(t, last_element_row)[c] = kMatchComplete;
      }
    }
  } else {
    SetSignificant(final_row, kMatchComplete);
  }
  term.rows = k + 1;
  return true;
}

void TextMatcher::Restart() {
  for (int t = 0; t < term_count_; ++t) {
    auto list = std::make_unique<HitList>(HitList::kCapacity);
    if (list->Status() != HitList::kOk) status_ |= kNoTermList;
    terms_[Slot(t)].hits = std::move(list);
  }
  results_ = HitList(HitList::kCapacity);
  if (results_.Status() != HitList::kOk) status_ |= kNoTermList;
  for (std::vector<std::int64_t>& hits : block_hits_) hits.clear();
  earlier_second_ = -1;
}

HitList& TextMatcher::Compile(std::string_view pattern, int mode, int type) {
  type_ = type;
  if (type != 0) status_ |= kBadType;
  term_count_ = 0;
  operator_ = kNoOperator;
  distance_ = kDefaultDistance;
  for (Term& term : terms_) term = Term{};
  for (std::vector<std::int64_t>& hits : block_hits_) hits.clear();
  earlier_second_ = -1;
  Parse(pattern, mode);

  for (int t = 0; t < term_count_; ++t) {
    auto list = std::make_unique<HitList>(HitList::kCapacity);
    if (list->Status() != HitList::kOk) status_ |= kNoTermList;
    terms_[Slot(t)].hits = std::move(list);
  }
  if (status_ != 0) return results_;
  for (int t = 0; t < term_count_; ++t)
    if (!BuildTables(t)) {
      status_ |= kPatternTooLarge;
      return results_;
    }
  quiet_.fill(true);
  resetting_.fill(true);
  for (int t = 0; t < term_count_; ++t) {
    const unsigned char* row0 = Row(t, 0);
    if (terms_[Slot(t)].anchors & kWordStart) {
      const unsigned char* row1 = Row(t, 1);
      for (unsigned c = 0; c < 256; ++c) {
        if (row1[c] != kIgnore && row1[c] != kMismatch && row1[c] != kNoEffect) quiet_[c] = false;
        if (row0[c] != kMismatch || row1[c] != kMismatch) resetting_[c] = false;
      }
    } else {
      for (unsigned c = 0; c < 256; ++c)
        if (row0[c] != kIgnore && row0[c] != kMismatch && row0[c] != kNoEffect) quiet_[c] = false;
    }
  }
  wake_count_ = 0;
  for (unsigned c = 0; c < 256; ++c) {
    if (quiet_[c]) continue;
    if (wake_count_ == static_cast<int>(wake_bytes_.size())) {
      wake_count_ = -1;  // too many: the skip looks bytes up one by one
      break;
    }
    wake_bytes_[static_cast<std::size_t>(wake_count_++)] = static_cast<unsigned char>(c);
  }
  return results_;
}

namespace {

// The first byte at or after `from` that is not quiet; `length` when none is.
std::size_t SkipQuiet(const unsigned char* data, std::size_t from, std::size_t length,
                      const bool* quiet, const unsigned char* wake, int wake_count) {
#if defined(__SSE2__)
  if (wake_count > 0) {
    __m128i needles[4];
    for (int i = 0; i < 4; ++i)
      needles[i] = _mm_set1_epi8(static_cast<char>(wake[i < wake_count ? i : 0]));
    while (from + 16 <= length) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
      __m128i hit = _mm_cmpeq_epi8(chunk, needles[0]);
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, needles[1]));
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, needles[2]));
      hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, needles[3]));
      const int mask = _mm_movemask_epi8(hit);
      if (mask != 0)
        return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      from += 16;
    }
  }
#else
  (void)wake;
  (void)wake_count;
#endif
  while (from < length && quiet[data[from]]) ++from;
  return from;
}

}  // namespace

void TextMatcher::Scan(std::span<const unsigned char> block, std::int64_t offset) {
  if (status_ != 0 || term_count_ == 0) return;
  ScanTerms(block, offset, [this](int t, std::int64_t at) {
    terms_[Slot(t)].hits->Push(static_cast<std::int32_t>(at));
  });
  Combine();
}

void TextMatcher::Scan(std::span<const unsigned char> block, std::int64_t offset, HitSink& sink) {
  if (status_ != 0 || term_count_ == 0) return;
  for (std::vector<std::int64_t>& hits : block_hits_) hits.clear();
  ScanTerms(block, offset, [this](int t, std::int64_t at) { block_hits_[Slot(t)].push_back(at); });
  CombineInto(sink);
}

template <typename TermHit>
void TextMatcher::ScanTerms(std::span<const unsigned char> block, std::int64_t offset,
                            TermHit&& term_hit) {
  // The block's lines end at its end-of-block byte (or a zero byte); a damaged block
  // without either ends with its bytes.
  std::size_t length = block.size();
  if (length == 0) return;  // an empty span may have no bytes to look in at all
  if (const void* z = std::memchr(block.data(), 0, length))
    length = static_cast<std::size_t>(static_cast<const unsigned char*>(z) - block.data());
  if (const void* e = std::memchr(block.data(), kEndOfBlockByte, length))
    length = static_cast<std::size_t>(static_cast<const unsigned char*>(e) - block.data());

  const unsigned char* const data = block.data();
  const int terms = term_count_;
  int row[kMaxTerms] = {0, 0};
  std::size_t start[kMaxTerms] = {0, 0};
  const unsigned char* tables[kMaxTerms] = {Row(0, 0), Row(terms > 1 ? 1 : 0, 0)};
  int busy = 0;  // terms away from row 0
  const bool* quiet = quiet_.data();
  const bool* resetting = resetting_.data();

  std::size_t pos = 0;
  while (pos < length) {
    if (busy == 0) {
      // Every term is in row 0 here. Skip to the next byte that may begin a word, then
      // step back to just after the last byte that leaves every term in row 0, and go
      // on byte by byte from there (a blank and breathings before the word).
      std::size_t next = SkipQuiet(data, pos, length, quiet, wake_bytes_.data(), wake_count_);
      if (next >= length) {
        // The skipped bytes may have opened a word-start anchor; nothing follows.
        pos = length;
        break;
      }
      while (next > pos && !resetting[data[next - 1]]) --next;
      pos = next;
    }
    const unsigned char c = data[pos];
    bool skipped = false;
    for (int t = 0; t < terms && !skipped; ++t) {
      for (;;) {
        const unsigned char action = tables[t][static_cast<std::size_t>(row[t]) * 256 + c];
        if (action == kMismatch) {
          start[t] = pos;
          if (row[t] != 0) {
            row[t] = 0;
            --busy;
            continue;  // the same byte again, from row 0
          }
        } else if (action == kAdvance) {
          if (row[t] == 0) {
            start[t] = pos;
            ++busy;
          }
          ++row[t];
        } else if (action == kMatchComplete) {
          const bool was_busy = row[t] != 0;
          if (!was_busy) start[t] = pos;  // a one-element term completing in row 0
          const std::size_t at = start[t] + ((terms_[Slot(t)].anchors & kWordStart) ? 1 : 0);
          term_hit(t, static_cast<std::int64_t>(at) + offset);
          if (row[t] != 0) --busy;
          row[t] = 0;
          // The byte that ended this word may begin the next one ("A)NHR A)NHR" in
          // exact mode: the blank is both the end and the next start).
          if (was_busy) continue;
        } else if (action == kLineEndHyphen) {
          // The word goes on after the next line's ID bytes.
          std::size_t next = pos + 1;
          while (next < length && data[next] < 128) ++next;
          pos = next;
          skipped = true;
        }
        break;
      }
    }
    if (!skipped) ++pos;
  }
  // The block's end ends the word before it, as a blank would: otherwise the last word
  // of every block could not be found.
  for (int t = 0; t < terms; ++t) {
    if (row[t] == 0) continue;
    const unsigned char action = tables[t][static_cast<std::size_t>(row[t]) * 256 + ' '];
    if (action == kMatchComplete) {
      const std::size_t at = start[t] + ((terms_[Slot(t)].anchors & kWordStart) ? 1 : 0);
      term_hit(t, static_cast<std::int64_t>(at) + offset);
    }
  }
}

std::size_t TextMatcher::MatchEnd(std::string_view text, std::size_t start) const {
  if (status_ != 0 || start >= text.size()) return start;
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  for (int t = 0; t < term_count_; ++t) {
    const Term& term = terms_[Slot(t)];
    const int final_row = term.rows - 1;
    // A word-start anchor matched the byte before `start` in row 0.
    int row = (term.anchors & kWordStart) ? 1 : 0;
    std::size_t end = start;  // after the last byte the term advanced on
    bool complete = false;
    for (std::size_t i = start; !complete; ++i) {
      // The line's end ends its last word, as the next line's ID bytes do.
      const unsigned char c = i < text.size() ? data[i] : 0x80;
      const int action = ActionAt(t, row, c);
      if (i >= text.size() && action != kMatchComplete && row != final_row) break;
      if (action == kAdvance) {
        end = i + 1;
        ++row;
      } else if (action == kMatchComplete) {
        if (row != final_row) end = i + 1;  // the last element ended the word itself
        complete = true;
      } else if (action == kLineEndHyphen) {
        end = text.size();
        complete = true;
      } else if (action == kMismatch) {
        break;
      } else if (i >= text.size()) {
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

void TextMatcher::Combine() {
  HitList& one = *terms_[0].hits;
  if (term_count_ < 2 || operator_ == kNoOperator) {
    while (one.Peek() > 0) results_.Push(one.Next());
    return;
  }
  HitList& two = *terms_[1].hits;
  if (operator_ == kOr) {
    for (;;) {
      const std::int32_t a = one.Peek();
      const std::int32_t b = two.Peek();
      if (a <= 0 && b <= 0) break;
      if (a > 0 && (b <= 0 || a <= b)) {
        results_.Push(one.Next());
      } else {
        results_.Push(two.Next());
      }
    }
    return;
  }
  const std::int64_t n = distance_;
  while (one.Peek() > 0) {
    const std::int64_t b = one.Next();
    const std::int64_t low = operator_ == kFollowedBy ? b : b - n;
    while (two.Cursor() > 0 && two.At(two.Cursor() - 1) > low) two.Previous();
    bool found = false;
    for (std::int64_t d = two.Peek(); d > 0 && d < b + n; d = two.Peek()) {
      two.Next();
      if (d > low) {
        found = true;
        break;
      }
    }
    if (found != (operator_ == kNotNear)) results_.Push(static_cast<std::int32_t>(b));
  }
}

void TextMatcher::CombineInto(HitSink& sink) {
  const std::vector<std::int64_t>& one = block_hits_[0];
  if (term_count_ < 2 || operator_ == kNoOperator) {
    for (const std::int64_t b : one) sink.Take(b);
    return;
  }
  const std::vector<std::int64_t>& two = block_hits_[1];
  if (operator_ == kOr) {
    auto a = one.begin(), b = two.begin();
    while (a != one.end() || b != two.end()) {
      if (a != one.end() && (b == two.end() || *a <= *b)) {
        sink.Take(*a++);
      } else {
        sink.Take(*b++);
      }
    }
    return;
  }
  // The hits are in text order, and the earlier blocks' hits of the second term all lie
  // before this block's, so the last of them is the nearest to any hit here.
  const std::int64_t n = distance_;
  for (const std::int64_t b : one) {
    const std::int64_t low = operator_ == kFollowedBy ? b : b - n;
    bool found = earlier_second_ >= 0 && earlier_second_ > low && earlier_second_ < b + n;
    if (!found) {
      const auto d = std::upper_bound(two.begin(), two.end(), low);
      found = d != two.end() && *d < b + n;
    }
    if (found != (operator_ == kNotNear)) sink.Take(b);
  }
  if (!two.empty()) earlier_second_ = two.back();
}

}  // namespace kelidon::text
