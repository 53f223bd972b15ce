#pragma once
// Unicode text back into Beta Code: the reverse of BetaConverter::ConvertToUnicode, for
// editions that come as Unicode (TEI) and are stored as Beta Code. What comes out gives the
// text again, in NFC, when converted from the same start alphabet:
//
//   GreekToBeta("μῆνιν ἄειδε")     →  "MH=NIN A)/EIDE"
//   GreekToBeta("Ἄνθρωπος")        →  "*)/ANQRWPOS"     (a capital's breathing and accent
//   GreekToBeta("ᾯ ᾼ Ϊ")           →  "*(=W| *A| *I+"    before it, its mark after it)
//   GreekToBeta("λόγος λόγοσ")     →  "LO/GOS LO/GOS1"  (S is final at a word's end; a form
//   GreekToBeta("ϲ ς·")            →  "S3 S:"            BetaConverter would not give there
//                                                         is written with its number)
//   GreekToBeta("ἑ͂ ὧδε, τί;")     →  "E(= W(=DE, TI/;"  (loose marks join their letter)
//   GreekToBeta("Caesar καί")      →  "&Caesar $KAI/"    (the other alphabet's letters after
//   LatinToBeta("Caesar καί")      →  "Caesar $KAI/"      & or $; blanks and signs both
//                                                         alphabets have do not switch)
//   LatinToBeta("é ä Ô")           →  "e/ a+ O="
//   GreekToBeta("(α) (a)")         →  "[1A]1 [1&a)"      (a sign by the code of the
//                                                         alphabet in use)
//
// A letter's marks are written in one order, so the letter comes back with them in the
// order Unicode composes them (ἄ for α U+0301 U+0313).
//
// What Beta Code cannot write is left out and listed once in `missing`, in the order first
// met; the rest is still converted. A letter keeps its place without the marks it cannot
// carry (ᾱ → "A", U+0304 missing; ñ → "n", U+0303 missing), and malformed UTF-8 is listed
// as U+FFFD. Not writable:
//   - code points above U+FFFF, controls other than tab, line feed and carriage return,
//     and the ASCII signs " # $ @ \ ^ _ `
//   - letters that are no Beta Code letter (ϑ ϕ ϐ ϙ, Coptic, Cyrillic), and spacing
//     accents and breathings (U+1FBF, U+1FFD ...)
//   - marks other than U+0300 U+0301 U+0308 U+0323 and, on Greek letters, U+0313 U+0314
//     U+0342 U+0345, on Latin ones U+0302; a mark on no letter (but for U+0323)
//   - a second mark of one kind (two accents, two breathings, diaeresis with iota
//     subscript), a diaeresis on α η ω or an iota subscript under ι υ ("+" and "|" are one
//     mark, iota subscript there and diaeresis here), an accent on a sigma (the number
//     after S stands in the accent's place), any mark on a small sigma
//
// Written, but given back as another character (Beta Code has one code for both):
//   U+02BC ʼ and U+1FBD ᾽           as the apostrophe, U+2019
//   U+0374 ʹ and U+02B9 ʹ            as the numeral sign "#", U+2032
//   U+03DB ϛ, U+03DF ϟ, U+03E1 ϡ     as "#2", "#1", "#5": U+03DA Ϛ, U+03DE Ϟ, U+03E0 Ϡ
//   U+03F9 Ϲ                         as "*S3": Σ
//   “ ‘ « before no word, » before one: their one code gives ” ’ » and « there.

#include <string>
#include <string_view>
#include <vector>

namespace kelidon::betacode {

struct BetaFromUnicode {
  std::string beta;
  // Characters of the input that Beta Code cannot write (left out of `beta`), each once, in
  // the order first met.
  std::vector<char32_t> missing;
  // Characters written with the Beta Code of a look-alike, which gives the look-alike back
  // (the koronis ᾽ and the apostrophe ʼ as ’, ϛ as Ϛ, ...), each once, in the order first met.
  std::vector<char32_t> replaced;
};

// UTF-8 text in any normalization form as Beta Code read in the Greek alphabet: Greek
// letters in upper case with "*" before capitals, Latin letters as they stand after "&".
BetaFromUnicode GreekToBeta(std::string_view utf8);
// The same read in the Latin alphabet: Latin letters as they stand, Greek ones after "$".
BetaFromUnicode LatinToBeta(std::string_view utf8);

}  // namespace kelidon::betacode
