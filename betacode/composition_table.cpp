#include "betacode/composition_table.h"

#include <utility>

#include "betacode/unicode_form.h"

namespace kelidon::betacode {

namespace {

// Beta Code letter (upper case) → Greek capital. J stays a Latin J; V is the digamma,
// drawn by Unicode fonts as Ϝ / ϝ (U+03DC / U+03DD) rather than a Latin V.
constexpr std::pair<char, char32_t> kGreekCapitals[] = {
    {'A', 0x0391}, {'B', 0x0392}, {'C', 0x039E}, {'D', 0x0394}, {'E', 0x0395}, {'F', 0x03A6},
    {'G', 0x0393}, {'H', 0x0397}, {'I', 0x0399}, {'J', U'J'},   {'K', 0x039A}, {'L', 0x039B},
    {'M', 0x039C}, {'N', 0x039D}, {'O', 0x039F}, {'P', 0x03A0}, {'Q', 0x0398}, {'R', 0x03A1},
    {'S', 0x03A3}, {'T', 0x03A4}, {'U', 0x03A5}, {'V', 0x03DC}, {'W', 0x03A9}, {'X', 0x03A7},
    {'Y', 0x03A8}, {'Z', 0x0396},
};

// Lower-case vowels and rho, all 24 variants. The acute alone is written here as the
// oxia form (U+1F71) and held as its NFC equal (U+03AC); the mark is iota subscript for α η ω and
// diaeresis for ι υ. Zeros where Unicode has no character, and also where it has one that this
// table leaves out on purpose: α/ω grave + breathing + iota (15, 17), η also acute + rough + iota
// (11), ι/υ circumflex + diaeresis (19), υ grave + diaeresis (13) and grave + smooth (14).
struct VowelRow {
  char letter;
  char32_t codes[CompositionTable::kVariants];
};
constexpr VowelRow kGreekVowels[] = {
    // variant: 0       1       2       3       4       5       6       7       8       9
    //          10      11      12      13      14      15      16      17      18      19
    //          20      21      22      23
    {'a', {0x03B1, 0x1FB3, 0x1F00, 0x1F80, 0x1F01, 0x1F81, 0x1F71, 0x1FB4,
           0x1F04, 0x1F84, 0x1F05, 0x1F85, 0x1F70, 0x1FB2, 0x1F02, 0,
           0x1F03, 0,      0x1FB6, 0x1FB7, 0x1F06, 0x1F86, 0x1F07, 0x1F87}},
    {'e', {0x03B5, 0, 0x1F10, 0, 0x1F11, 0, 0x1F73, 0, 0x1F14, 0, 0x1F15, 0,
           0x1F72, 0, 0x1F12, 0, 0x1F13, 0, 0,      0, 0,      0, 0,      0}},
    {'h', {0x03B7, 0x1FC3, 0x1F20, 0x1F90, 0x1F21, 0x1F91, 0x1F75, 0x1FC4,
           0x1F24, 0x1F94, 0x1F25, 0,      0x1F74, 0x1FC2, 0x1F22, 0,
           0x1F23, 0,      0x1FC6, 0x1FC7, 0x1F26, 0x1F96, 0x1F27, 0x1F97}},
    {'i', {0x03B9, 0x03CA, 0x1F30, 0, 0x1F31, 0, 0x1F77, 0x1FD3, 0x1F34, 0, 0x1F35, 0,
           0x1F76, 0x1FD2, 0x1F32, 0, 0x1F33, 0, 0x1FD6, 0,      0x1F36, 0, 0x1F37, 0}},
    {'o', {0x03BF, 0, 0x1F40, 0, 0x1F41, 0, 0x1F79, 0, 0x1F44, 0, 0x1F45, 0,
           0x1F78, 0, 0x1F42, 0, 0x1F43, 0, 0,      0, 0,      0, 0,      0}},
    {'u', {0x03C5, 0x03CB, 0x1F50, 0, 0x1F51, 0, 0x1F7B, 0x1FE3, 0x1F54, 0, 0x1F55, 0,
           0x1F7A, 0,      0,      0, 0x1F53, 0, 0x1FE6, 0,      0x1F56, 0, 0x1F57, 0}},
    {'w', {0x03C9, 0x1FF3, 0x1F60, 0x1FA0, 0x1F61, 0x1FA1, 0x1F7D, 0x1FF4,
           0x1F64, 0x1FA4, 0x1F65, 0x1FA5, 0x1F7C, 0x1FF2, 0x1F62, 0,
           0x1F63, 0,      0x1FF6, 0x1FF7, 0x1F66, 0x1FA6, 0x1F67, 0x1FA7}},
    {'r', {0x03C1, 0, 0x1FE4, 0, 0x1FE5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// Latin-1 vowels: diaeresis (variant 1), acute (6), grave (12), circumflex (18).
struct LatinVowel {
  char letter;
  char32_t diaeresis, acute, grave, circumflex;
};
constexpr LatinVowel kLatinVowels[] = {
    {'a', 0xE4, 0xE1, 0xE0, 0xE2}, {'e', 0xEB, 0xE9, 0xE8, 0xEA}, {'i', 0xEF, 0xED, 0xEC, 0xEE},
    {'o', 0xF6, 0xF3, 0xF2, 0xF4}, {'u', 0xFC, 0xFA, 0xF9, 0xFB}, {'A', 0xC4, 0xC1, 0xC0, 0xC2},
    {'E', 0xCB, 0xC9, 0xC8, 0xCA}, {'I', 0xCF, 0xCD, 0xCC, 0xCE}, {'O', 0xD6, 0xD3, 0xD2, 0xD4},
    {'U', 0xDC, 0xDA, 0xD9, 0xDB},
};

constexpr unsigned Row(char letter) {
  return static_cast<unsigned char>(letter);
}

}  // namespace

CompositionTable CompositionTable::BuildGreek() {
  CompositionTable t;
  for (const auto& [letter, capital] : kGreekCapitals) {
    t.Set(Row(letter), 0, capital);
    const unsigned lower = Row(letter) + 32;
    t.Set(lower, 0, capital == U'J' ? U'j' : static_cast<char32_t>(capital + 0x20));
  }
  t.Set(Row('v'), 0, 0x03DD);
  // Sigma: medial, final and lunate forms by the number after S (S1, S2, S3).
  t.Set(Row('s'), 0, 0x03C3);
  t.Set(Row('s'), 6, 0x03C3);
  t.Set(Row('s'), 12, 0x03C2);
  t.Set(Row('s'), 18, 0x03F2);
  for (unsigned v : {6u, 12u, 18u}) t.Set(Row('S'), v, 0x03A3);
  for (const VowelRow& row : kGreekVowels)
    for (unsigned v = 0; v < kVariants; ++v) t.Set(Row(row.letter), v, row.codes[v]);
  t.Complete(true);
  return t;
}

CompositionTable CompositionTable::BuildLatin() {
  CompositionTable t;
  for (char c = 'a'; c <= 'z'; ++c) {
    t.Set(Row(c), 0, static_cast<char32_t>(c));
    t.Set(Row(c) - 32, 0, static_cast<char32_t>(c - 32));
  }
  for (const LatinVowel& v : kLatinVowels) {
    t.Set(Row(v.letter), 1, v.diaeresis);
    t.Set(Row(v.letter), 6, v.acute);
    t.Set(Row(v.letter), 12, v.grave);
    t.Set(Row(v.letter), 18, v.circumflex);
  }
  t.Complete(false);
  return t;
}

std::size_t CompositionTable::LetterWithMarks(char32_t letter, unsigned accent, unsigned breathing,
                                              bool diaeresis, bool iota, bool greek,
                                              char32_t* out) {
  static constexpr char32_t kAccents[4] = {0, 0x0301, 0x0300, 0x0342};
  std::size_t n = 0;
  out[n++] = letter;
  if (diaeresis) out[n++] = 0x0308;
  if (breathing != 0) out[n++] = breathing == 1 ? 0x0313 : 0x0314;
  if (accent != 0) out[n++] = accent == 3 && !greek ? char32_t{0x0302} : kAccents[accent & 3];
  if (iota) out[n++] = 0x0345;
  return n;
}

bool CompositionTable::MarkIsIota(unsigned row, bool written_as_iota) {
  const unsigned lower = row | 32u;
  if (lower == 'a' || lower == 'h' || lower == 'w') return true;
  if (lower == 'i' || lower == 'u') return false;
  return written_as_iota;
}

void CompositionTable::Complete(bool greek) {
  for (char32_t& code : codes_) {
    char32_t composed = code;
    if (code != 0 && UnicodeForm::Compose(&code, 1, &composed, 1) == 1) code = composed;
  }
  for (unsigned row = 'A'; row <= 'z'; ++row) {
    const char32_t letter = Code(row, 0);
    // Sigma's accent field is its form (S1, S2, S3), not an accent.
    if (letter == 0 || (greek && (row | 32u) == 's')) continue;
    for (unsigned variant = 1; variant < kVariants; ++variant) {
      const unsigned accent = variant / 6, breathing = variant % 6 / 2, mark = variant % 2;
      if (Code(row, variant) != 0 || (!greek && breathing != 0)) continue;
      // Where the mark means what was written, the variant does not say which it is.
      if (greek && mark != 0 && MarkIsIota(row, false) != MarkIsIota(row, true)) continue;
      const bool iota = greek && mark != 0 && MarkIsIota(row, false);
      char32_t parts[kMaxLetterCodes];
      const std::size_t n =
          LetterWithMarks(letter, accent, breathing, mark != 0 && !iota, iota, greek, parts);
      char32_t composed[kMaxLetterCodes];
      if (UnicodeForm::Compose(parts, n, composed, kMaxLetterCodes) == 1)
        Set(row, variant, composed[0]);
    }
  }
}

const CompositionTable& CompositionTable::Greek() {
  static const CompositionTable table = BuildGreek();
  return table;
}

const CompositionTable& CompositionTable::Latin() {
  static const CompositionTable table = BuildLatin();
  return table;
}

}  // namespace kelidon::betacode
