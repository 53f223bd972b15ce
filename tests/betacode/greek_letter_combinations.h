#pragma once
// Every Greek letter, small and capital, with every breathing, accent and mark written
// in Beta Code, and what it stands for: the letter followed by its combining marks in
// canonical order (diaeresis, breathing, accent, iota subscript).
//
//   "A)/|"  → α U+0313 U+0301 U+0345      "*)/|A" → Α U+0313 U+0301 U+0345
//
// The mark ("+" or "|") is iota subscript under α η ω and diaeresis on ι υ whichever is
// written; on other letters it is what is written.

#include <string>
#include <vector>

namespace kelidon::betacode {

struct GreekLetterCombination {
  std::string beta;
  std::u32string decomposed;
};

inline std::vector<GreekLetterCombination> GreekLetterCombinations() {
  struct Letter {
    char beta;
    char32_t small, capital;
  };
  // Every letter but sigma, whose form follows the word (tested on its own).
  static constexpr Letter kLetters[] = {
      {'A', 0x3B1, 0x391}, {'B', 0x3B2, 0x392}, {'C', 0x3BE, 0x39E}, {'D', 0x3B4, 0x394},
      {'E', 0x3B5, 0x395}, {'F', 0x3C6, 0x3A6}, {'G', 0x3B3, 0x393}, {'H', 0x3B7, 0x397},
      {'I', 0x3B9, 0x399}, {'K', 0x3BA, 0x39A}, {'L', 0x3BB, 0x39B}, {'M', 0x3BC, 0x39C},
      {'N', 0x3BD, 0x39D}, {'O', 0x3BF, 0x39F}, {'P', 0x3C0, 0x3A0}, {'Q', 0x3B8, 0x398},
      {'R', 0x3C1, 0x3A1}, {'T', 0x3C4, 0x3A4}, {'U', 0x3C5, 0x3A5}, {'V', 0x3DD, 0x3DC},
      {'W', 0x3C9, 0x3A9}, {'X', 0x3C7, 0x3A7}, {'Y', 0x3C8, 0x3A8}, {'Z', 0x3B6, 0x396},
  };
  static constexpr struct {
    const char* beta;
    char32_t code;
  } kBreathings[] = {{"", 0}, {")", 0x0313}, {"(", 0x0314}},
    kAccents[] = {{"", 0}, {"/", 0x0301}, {"\\", 0x0300}, {"=", 0x0342}};
  std::vector<GreekLetterCombination> out;
  for (const Letter& letter : kLetters) {
    const bool iota_letter = letter.beta == 'A' || letter.beta == 'H' || letter.beta == 'W';
    const bool diaeresis_letter = letter.beta == 'I' || letter.beta == 'U';
    for (const auto& breathing : kBreathings)
      for (const auto& accent : kAccents)
        for (const char* mark : {"", "+", "|"})
          for (const bool capital : {false, true}) {
            const std::string marks = std::string(breathing.beta) + accent.beta + mark;
            GreekLetterCombination c;
            c.beta = capital ? "*" + marks + letter.beta : letter.beta + marks;
            c.decomposed = capital ? letter.capital : letter.small;
            const bool iota = *mark != 0 && (iota_letter || (!diaeresis_letter && *mark == '|'));
            if (*mark != 0 && !iota) c.decomposed += U'\u0308';
            if (breathing.code) c.decomposed += breathing.code;
            if (accent.code) c.decomposed += accent.code;
            if (iota) c.decomposed += U'\u0345';
            out.push_back(std::move(c));
          }
  }
  return out;
}

}  // namespace kelidon::betacode
