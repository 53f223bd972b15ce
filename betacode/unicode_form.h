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
// The converter's codes lie in the Basic Multilingual Plane, and so do their NFC and
// NFD forms; nothing here allocates.

#include <cstddef>

namespace kelidon::betacode {

class UnicodeForm {
 public:
  // NFC of `count` codes into `out` (room for `capacity` codes, no terminator); returns
  // the codes written. When the result would not fit, the codes are copied unchanged
  // as far as they fit.
  static std::size_t Compose(const char16_t* codes, std::size_t count, char16_t* out,
                             std::size_t capacity);

  // The canonical decomposition of one code, base letter first and then its marks
  // (U+1F38 → U+0399 U+0313); 0 when the code has none or it would not fit.
  static std::size_t Decompose(char16_t code, char16_t* out, std::size_t capacity);
};

}  // namespace kelidon::betacode
