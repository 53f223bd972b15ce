#pragma once
// The two tables that compose a Beta Code letter with its diacritics into one character
// code (a Unicode code point below 0x3020).
//
// A table has 256 rows of 24 variants; the row is the letter code and the variant is
//   accent × 6 + breathing × 2 + mark
// with accent 0 none, 1 acute, 2 grave, 3 circumflex; breathing 0 none, 1 smooth,
// 2 rough; mark 1 for diaeresis or iota subscript. So "A)/|" in the Greek table is row
// 'a' (0x61), variant 1×6 + 1×2 + 1 = 9: U+1F84 ᾄ. A zero entry means the table has no
// character for that letter and variant (the converter then writes the letter and its
// combining marks). Entries are held in NFC: "A/" is U+03AC, not the oxia U+1F71, and
// every letter with diacritics that Unicode has as one character is there, the capitals
// among them ("*)A" → U+1F08 Ἀ), so that composing a line rarely has work to do.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelidon::betacode {

class CompositionTable {
 public:
  static constexpr std::size_t kRows = 256;
  static constexpr std::size_t kVariants = 24;

  static const CompositionTable& Greek();
  static const CompositionTable& Latin();

  static constexpr unsigned Variant(unsigned accent, unsigned breathing, unsigned mark) {
    return accent * 6 + breathing * 2 + mark;
  }

  // A letter and its diacritics as the letter followed by combining marks in canonical
  // order (diaeresis, breathing, accent, iota subscript), into out (room for
  // kMaxLetterCodes); returns how many. Accent 3 is the perispomeni in Greek and the
  // circumflex in Latin.
  //   ('Ω', accent 3, breathing 1, iota)  →  Ω U+0313 U+0342 U+0345   (NFC: ᾮ)
  static constexpr std::size_t kMaxLetterCodes = 5;
  static std::size_t LetterWithMarks(char32_t letter, unsigned accent, unsigned breathing,
                                     bool diaeresis, bool iota, bool greek, char32_t* out);
  // The one mark field is iota subscript under α η ω and diaeresis on ι υ whatever was
  // written; on other letters it is what was written ("|" iota subscript, "+" diaeresis).
  static bool MarkIsIota(unsigned row, bool written_as_iota);

  // 0 when the table has no character there, or when row or variant lie outside it.
  char32_t Code(unsigned row, unsigned variant) const {
    if (row >= kRows || variant >= kVariants) return 0;
    return codes_[row * kVariants + variant];
  }

 private:
  CompositionTable() = default;
  void Set(unsigned row, unsigned variant, char32_t code) {
    codes_[row * kVariants + variant] = code;
  }
  static CompositionTable BuildGreek();
  static CompositionTable BuildLatin();
  // Holds every entry in NFC and fills the holes where a letter with its marks composes
  // into one character.
  void Complete(bool greek);

  std::array<char32_t, kRows * kVariants> codes_{};
};

}  // namespace kelidon::betacode
