#pragma once
// What a byte of a line's Beta Code is to a word: the one definition of a word that the
// matcher, the word forms of the indexes and frequencies, and the keyword contexts share.
//
// Greek: letters and the diacritics ) ( / \ = + | belong to a word, and so do a capital's
// "*", a dot below "?" and an apostrophe after letters (elision). Latin: letters and the
// accents / \ = + | (an edition's "e/t"); "(" and ")" are parentheses there.
// In both, the edition's brackets [ ] < > { } and the number after each are marks on the
// text inside a word, not word breaks. Every other byte separates words: the blank,
// punctuation, the dash, quotation and spacing codes, the font switches & and $. A line's
// end separates words too, unless a hyphen ends the line right after a word: then its word
// goes on with the first word of the next line of its work, across a block's end as well
// (EdgesOfLine); a line of another work, or one past a broken citation run, is no next line.
//
//   "*)AXILH=OS, MURI/' A)LGE'"        →  *)AXILH=OS  MURI/'  A)LGE'
//   "quae[que] <ali>a bel]1la--quae"  →  quaeque  alia  bella  quae
//   "A)NQRW-" | next line "PWN E)/XEI"  →  A)NQRWPWN  E)/XEI

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelidon::text {

enum class WordByte : unsigned char {
  kSeparator,
  kLetter,
  kCapital,      // "*" (Greek)
  kApostrophe,   // "'" after letters (Greek)
  kDiacritic,    // / \ = + |, and ) ( in Greek
  kDotBelow,     // "?" (Greek)
  kEditionMark,  // [ ] < > { }, with the digits right after them
};
using WordBytes = std::array<WordByte, 256>;

constexpr WordBytes MakeWordBytes(bool latin) {
  WordBytes bytes{};
  for (int c = 'A'; c <= 'Z'; ++c) {
    bytes[static_cast<unsigned>(c)] = WordByte::kLetter;
    bytes[static_cast<unsigned>(c - 'A' + 'a')] = WordByte::kLetter;
  }
  for (const char c : {'[', ']', '<', '>', '{', '}'})
    bytes[static_cast<unsigned char>(c)] = WordByte::kEditionMark;
  for (const char c : {'/', '\\', '=', '+', '|'})
    bytes[static_cast<unsigned char>(c)] = WordByte::kDiacritic;
  if (!latin) {
    for (const char c : {')', '('}) bytes[static_cast<unsigned char>(c)] = WordByte::kDiacritic;
    bytes['\''] = WordByte::kApostrophe;
    bytes['*'] = WordByte::kCapital;
    bytes['?'] = WordByte::kDotBelow;
  }
  return bytes;
}
inline constexpr WordBytes kGreekWordBytes = MakeWordBytes(false);
inline constexpr WordBytes kLatinWordBytes = MakeWordBytes(true);

inline const WordBytes& WordBytesOf(bool latin) {
  return latin ? kLatinWordBytes : kGreekWordBytes;
}

// A byte that separates words in the script (an ID byte, 0x80 and up, ends a line; the
// tables class it as a separator too).
inline bool SeparatesWords(unsigned char c, bool latin) {
  return c >= 0x80 || WordBytesOf(latin)[c] == WordByte::kSeparator;
}

// The bytes other than letters that belong to a word, as runs of consecutive codes (Greek:
// ' ( ) * +, /, < = > ?, [ \ ], { | }), for the masks made 16 bytes at a time.
struct WordMarkRanges {
  std::array<unsigned char, 16> first{}, count{};
  int ranges = 0;
};

constexpr WordMarkRanges MakeWordMarkRanges(const WordBytes& bytes) {
  WordMarkRanges marks;
  for (int c = 0; c < 128; ++c) {
    const WordByte kind = bytes[static_cast<std::size_t>(c)];
    if (kind == WordByte::kSeparator || kind == WordByte::kLetter) continue;
    const auto last = static_cast<std::size_t>(marks.ranges - 1);
    if (marks.ranges > 0 && marks.first[last] + marks.count[last] == c) {
      ++marks.count[last];
      continue;
    }
    if (marks.ranges < 16) {
      marks.first[static_cast<std::size_t>(marks.ranges)] = static_cast<unsigned char>(c);
      marks.count[static_cast<std::size_t>(marks.ranges)] = 1;
    }
    ++marks.ranges;  // more than the arrays hold fails the assertion below
  }
  return marks;
}
inline constexpr WordMarkRanges kGreekWordMarks = MakeWordMarkRanges(kGreekWordBytes);
inline constexpr WordMarkRanges kLatinWordMarks = MakeWordMarkRanges(kLatinWordBytes);
static_assert(kGreekWordMarks.ranges <= 16 && kLatinWordMarks.ranges <= 16);

// Of 64 bytes of a text, bit i set where byte i belongs to a word (in_word; a bracket's
// number is left clear) and where it is a letter.
struct WordByteMasks {
  std::uint64_t in_word = 0;
  std::uint64_t letter = 0;
};

namespace word_bytes_detail {

// The masks for one script, its marks constants so that their comparisons unroll.
template <const WordBytes& bytes, const WordMarkRanges& marks>
WordByteMasks WordByteMasksOf(const unsigned char* data, std::size_t count) {
  WordByteMasks masks;
  std::size_t j = 0;
#if defined(__SSE2__)
  // c - first, moved so that 0 is the lowest signed byte, is below `codes`: c in the range.
  const auto in_range = [](__m128i v, unsigned char first, unsigned char codes) {
    return _mm_cmplt_epi8(_mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(first - 128))),
                          _mm_set1_epi8(static_cast<char>(-128 + codes)));
  };
  for (; j < count; j += 16) {
    // The last bytes are read from a copy with zeros after them, which separate words.
    __m128i v;
    if (count - j >= 16) {
      v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + j));
    } else {
      alignas(16) unsigned char tail[16] = {};
      std::memcpy(tail, data + j, count - j);
      v = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    }
    // a to z in either case: the byte with bit 5 set.
    const __m128i letters = in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
    __m128i in_word = letters;
    for (int m = 0; m < marks.ranges; ++m)
      in_word = _mm_or_si128(in_word, in_range(v, marks.first[static_cast<std::size_t>(m)],
                                               marks.count[static_cast<std::size_t>(m)]));
    const auto bits = [&](__m128i m) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << j;
    };
    masks.in_word |= bits(in_word);
    masks.letter |= bits(letters);
  }
#endif
  for (; j < count; ++j) {
    const WordByte kind = bytes[data[j]];
    if (kind != WordByte::kSeparator) masks.in_word |= std::uint64_t{1} << j;
    if (kind == WordByte::kLetter) masks.letter |= std::uint64_t{1} << j;
  }
  return masks;
}

}  // namespace word_bytes_detail

// The masks of the 64 bytes of the text from `from` (those past its end clear).
//   "KAI,DE *)A" from 0  →  in_word bits 0-2, 4-5, 7-9; letter bits 0-2, 4-5, 9
inline WordByteMasks WordByteMasksAt(std::string_view text, std::size_t from, bool latin) {
  const auto* data = reinterpret_cast<const unsigned char*>(text.data()) + from;
  const std::size_t count = from < text.size() ? std::min<std::size_t>(64, text.size() - from) : 0;
  return latin ? word_bytes_detail::WordByteMasksOf<kLatinWordBytes, kLatinWordMarks>(data, count)
               : word_bytes_detail::WordByteMasksOf<kGreekWordBytes, kGreekWordMarks>(data, count);
}

inline bool IsWordDigit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the word whose bytes begin at `from` (a bracket's number included); `from`
// when text[from] separates words. `letter`, when given, says whether the word holds a
// letter (a word of marks alone, "[1" or "*", has no form and is found by no pattern).
//   "A)N[1QRW, KAI" from 0  →  8
inline std::size_t WordEnd(std::string_view text, std::size_t from, bool latin,
                           bool* letter = nullptr) {
  const WordBytes& bytes = WordBytesOf(latin);
  bool any_letter = false;
  std::size_t i = from;
  while (i < text.size()) {
    const WordByte kind = bytes[static_cast<unsigned char>(text[i])];
    if (kind == WordByte::kSeparator) break;
    any_letter |= kind == WordByte::kLetter;
    ++i;
    if (kind == WordByte::kEditionMark)
      while (i < text.size() && IsWordDigit(text[i])) ++i;
  }
  if (letter) *letter = any_letter;
  return i;
}

// The start of the word whose bytes end at `end`; `end` when text[end - 1] separates words
// (a digit does, unless it is a bracket's number).
//   "KAI A)N[1" end 9  →  4        "KAI 12" end 6  →  6
inline std::size_t WordStartBefore(std::string_view text, std::size_t end, bool latin) {
  const WordBytes& bytes = WordBytesOf(latin);
  std::size_t i = end;
  while (i > 0) {
    std::size_t digits = i;
    while (digits > 0 && IsWordDigit(text[digits - 1])) --digits;
    if (digits < i) {
      // Digits belong to a word only as the number of the bracket before them.
      if (digits == 0 ||
          bytes[static_cast<unsigned char>(text[digits - 1])] != WordByte::kEditionMark)
        break;
      i = digits;
      continue;
    }
    if (bytes[static_cast<unsigned char>(text[i - 1])] == WordByte::kSeparator) break;
    --i;
  }
  return i;
}

// Where the words of a line meet those of the lines around it. A hyphen that is the line's
// last byte, right after a word with a letter, hyphenates that word (the head): it goes on
// with the next line's first word, the bytes from the next line's start to its first
// separator (the lead). A line that is no more than its lead and such a hyphen, or that
// holds no byte, passes a hyphenated word on to the line after it.
//
//   "KAI A)NQRW-"   lead_end 3, head_start 4          (A)NQRW goes on in the next line)
//   "PWN E)/XEI"    lead_end 3, no head               (PWN ends the word A)NQRW- began)
//   "QRW-"          lead_end 3, head_start 0, passes  (A)N- | QRW- | PWN is A)NQRWPWN)
//   " KAI -"        lead_end 0, no head               (a hyphen after a blank joins nothing)
struct LineEdges {
  static constexpr std::size_t kNoHead = static_cast<std::size_t>(-1);
  std::size_t lead_end = 0;
  std::size_t head_start = kNoHead;
  bool passes = false;
};

inline LineEdges EdgesOfLine(std::string_view line, bool latin) {
  LineEdges edges;
  edges.lead_end = WordEnd(line, 0, latin);
  if (line.empty() || line.back() != '-') {
    edges.passes = line.empty();
    return edges;
  }
  const std::size_t hyphen = line.size() - 1;
  edges.passes = edges.lead_end == hyphen;
  const std::size_t start = WordStartBefore(line, hyphen, latin);
  bool letter = false;
  WordEnd(line, start, latin, &letter);
  if (letter) edges.head_start = start;
  return edges;
}

}  // namespace kelidon::text
