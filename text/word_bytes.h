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
// end separates words too, unless a hyphen ends the line: then its word goes on with the
// next line's first word, across a block's end as well.
//
//   "*)AXILH=OS, MURI/' A)LGE'"        →  *)AXILH=OS  MURI/'  A)LGE'
//   "quae[que] <ali>a bel]1la--quae"  →  quaeque  alia  bella  quae
//   "A)NQRW-" | next line "PWN E)/XEI"  →  A)NQRWPWN  E)/XEI

#include <array>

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

// A byte that separates words in the script (an ID byte, 0x80 and up, ends a line).
inline bool SeparatesWords(unsigned char c, bool latin) {
  return c >= 0x80 || WordBytesOf(latin)[c] == WordByte::kSeparator;
}

}  // namespace kelidon::text
