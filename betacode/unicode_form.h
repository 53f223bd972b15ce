#pragma once
// The one form in which converted text leaves the converter: Unicode NFC (ICU's
// normalizer), so that the screen, the clipboard, RTF, export files and kelidon-cli
// all carry the same characters, and other programs find and sort the words:
//
//   U+0399 U+0313              (*)I, capital with its breathing)  →  U+1F38 Ἰ
//   U+03A9 U+0313 U+0342 U+0345 (*)=W|)                          →  U+1FAE ᾮ
//   U+1F11 U+0342              (E(=, no precomposed character)     →  unchanged: ἑ͂
//   U+1F71 ά (oxia)                                               →  U+03AC ά (tonos)
//
// Codes are whole code points (char32_t), so that signs beyond U+FFFF pass as they are
// (U+10175 α U+0301 → U+10175 U+03AC). ICU works in UTF-16: the codes go through it in
// pieces of fixed buffers, cut where NFC allows a cut, and nothing here allocates.

#include <cstddef>

namespace kelidon::betacode {

class UnicodeForm {
 public:
  // NFC of `count` codes into `out` (room for `capacity` codes, no terminator); returns
  // the codes written. A piece whose result would not fit is copied unchanged as far as
  // it fits; a run of more than kPieceCodes codes that NFC cannot cut (a letter under
  // hundreds of marks) is composed kPieceCodes at a time.
  static std::size_t Compose(const char32_t* codes, std::size_t count, char32_t* out,
                             std::size_t capacity);

  // The canonical decomposition of one code, base letter first and then its marks
  // (U+1F38 → U+0399 U+0313); 0 when the code has none or it would not fit.
  static std::size_t Decompose(char32_t code, char32_t* out, std::size_t capacity);

  static constexpr std::size_t kPieceCodes = 512;
};

}  // namespace kelidon::betacode
