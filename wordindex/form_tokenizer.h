#pragma once
// The word forms of a line of Beta Code as a word index lists them.
//
// Greek (forms in upper case): letters and the diacritics ) ( / \ = + | belong to a
// word, and so does an apostrophe after letters (elision); the capital mark "*" is
// dropped and the diacritics written before a capital move behind its letter; "?" (a
// dot below) is dropped; everything else separates words.
//   "*)AXILH=OS, MURI/' A)LGE'"  ->  A)XILH=OS  MURI/'  A)LGE'
// Latin (forms in lower case): letters only.
//   "Gallia est omnis divisa"    ->  gallia  est  omnis  divisa
// In both, the edition's brackets [ ] < > { } with the number that may follow each
// ("[1" a parenthesis, "]2" an angle bracket) are marks on the text, not word breaks:
// they are dropped, as the in-text matcher passes over them. A dash still parts words.
//   "quae[que] <ali>a bel]1la--quae"  ->  quaeque  alia  bella  quae

#include <array>
#include <cstddef>
#include <string_view>

#include "text/index_order.h"
#include "ui/ascii_case.h"

namespace kelidon::wordindex {

// Longer words are cut to this length: an entry must fit in a word-list block.
inline constexpr std::size_t kMaxFormLength = 200;

// What each byte is to a tokenizer of either order.
namespace form_chars {

enum Kind : unsigned char {
  kSeparator,
  kLetter,
  kCapital,
  kApostrophe,
  kDiacritic,
  kIgnored,
  kEditionMark,  // dropped together with the digits right after it
};
struct CharClass {
  Kind kind = kSeparator;
  // What the byte adds to a word it continues: a letter in the case of the order's forms,
  // a diacritic or an apostrophe as it stands; 0 for any other byte.
  char letter = 0;
};
using Classes = std::array<CharClass, 256>;

constexpr Classes MakeClasses(text::IndexOrder order) {
  Classes classes{};
  for (int c = 'A'; c <= 'Z'; ++c) {
    const char upper = static_cast<char>(c), lower = ui::AsciiLower(upper);
    const char letter = order == text::IndexOrder::kLatin ? lower : upper;
    classes[static_cast<unsigned char>(upper)] = {kLetter, letter};
    classes[static_cast<unsigned char>(lower)] = {kLetter, letter};
  }
  for (const char c : std::string_view("[]<>{}"))
    classes[static_cast<unsigned char>(c)] = {kEditionMark, 0};
  if (order == text::IndexOrder::kGreek) {
    for (const char c : std::string_view(")(/\\=+|"))
      classes[static_cast<unsigned char>(c)] = {kDiacritic, c};
    classes['\''] = {kApostrophe, '\''};
    classes['*'] = {kCapital, 0};
    classes['?'] = {kIgnored, 0};
  }
  return classes;
}
inline constexpr Classes kGreek = MakeClasses(text::IndexOrder::kGreek);
inline constexpr Classes kLatin = MakeClasses(text::IndexOrder::kLatin);

}  // namespace form_chars

class FormTokenizer {
 public:
  explicit FormTokenizer(text::IndexOrder order)
      : classes_(order == text::IndexOrder::kLatin ? &form_chars::kLatin : &form_chars::kGreek) {}

  // Calls found(form, start, end) for every word of the text, with [start, end) the
  // word's bytes in the text (a capital's "*" included). The form's view lasts until the
  // next call of found.
  template <typename Found>
  void ForEachForm(std::string_view text, Found&& found) {
    // Locals rather than members in the loop: a stored char may alias any member.
    const form_chars::Classes& classes = *classes_;
    char* const form = form_.data();
    std::size_t length = 0, pending = 0, start = 0, end = 0;
    bool capital = false;
    const auto flush = [&] {
      if (length != 0) found(std::string_view(form, length), start, end);
      length = pending = 0;
      capital = false;
    };
    const auto append = [&](char c) {
      if (length < kMaxFormLength) form[length++] = c;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      using namespace form_chars;
      const CharClass& k = classes[static_cast<unsigned char>(text[i])];
      switch (k.kind) {
        case kLetter:
          if (length == 0 && !capital) start = i;
          append(k.letter);
          for (std::size_t d = 0; d < pending; ++d) append(pending_[d]);
          pending = 0;
          capital = false;
          // The rest of the word's letters and diacritics, the commonest bytes, without
          // going round the switch.
          for (++i; i < text.size(); ++i) {
            const char c = classes[static_cast<unsigned char>(text[i])].letter;
            if (c == 0) break;
            append(c);
          }
          --i;
          end = i + 1;
          break;
        case kCapital:
          if (length != 0) flush();
          start = i;
          capital = true;
          break;
        case kApostrophe:
          if (length == 0) {
            flush();  // elision only after letters
            break;
          }
          [[fallthrough]];
        case kDiacritic:
          if (capital) {
            // Written before the capital's letter, they follow it in the form; more than
            // a form holds would be cut anyway.
            if (pending < kMaxFormLength) pending_[pending++] = text[i];
          } else if (length != 0) {
            append(text[i]);
            end = i + 1;
          }
          break;
        case kIgnored:
          break;
        case kEditionMark:
          while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') ++i;
          break;
        default:
          flush();
          break;
      }
    }
    flush();
  }

 private:
  const form_chars::Classes* classes_;
  std::array<char, kMaxFormLength> form_{};
  std::array<char, kMaxFormLength> pending_{};
};

}  // namespace kelidon::wordindex
