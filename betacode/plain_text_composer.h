#pragma once
// The form in which converted text leaves the program as plain text: Unicode NFC, with
// a spacing breathing or accent that stands before a capital joined to it where Unicode
// has the precomposed capital, so that other programs find and sort the words:
//
//   U+1FCE U+0391 (῎Α as the converter draws it)  →  U+1F0C Ἄ
//   U+1FC0 U+0391 (῀Α, no such capital)            →  unchanged
//   U+1F71 ά (oxia)                                 →  U+03AC ά (tonos), as NFC wants
//   U+1F04 U+0323 / e U+0323                        →  U+1F04 U+0323 / U+1EB9 ẹ
//
// Only the characters the Beta Code converter can produce are covered (Basic Latin,
// Latin-1, Greek, Greek Extended, the dot below), from small tables taken from the
// Unicode character database; nothing outside the engine is needed.

#include <cstddef>

namespace kelidon::betacode {

class PlainTextComposer {
 public:
  // Composes `count` codes into `out` (at most `capacity` codes, no terminator) and
  // returns how many were written; stops before a character that would not fit.
  static std::size_t Compose(const char16_t* codes, std::size_t count, char16_t* out,
                             std::size_t capacity);

  // The canonical combining class of the marks involved (0 for every other code).
  static unsigned CombiningClass(char16_t code);
};

}  // namespace kelidon::betacode
