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

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// What each byte is to the run scan of FormTokenizer: part of a word or not, written in
// the form as it stands, a letter. A byte that is part of a word but not as it stands (a
// capital mark, a dot below, a bracket, a letter in the other case) is "special".
namespace form_runs {

enum Flag : unsigned char { kInWord = 1, kSpecial = 2, kLetter = 4 };
using Flags = std::array<unsigned char, 256>;

constexpr Flags MakeFlags(const form_chars::Classes& classes) {
  Flags flags{};
  for (int c = 0; c < 256; ++c) {
    const form_chars::CharClass& k = classes[static_cast<std::size_t>(c)];
    if (k.kind == form_chars::kSeparator) continue;
    const bool as_it_stands = (k.kind == form_chars::kLetter || k.kind == form_chars::kDiacritic ||
                               k.kind == form_chars::kApostrophe) &&
                              k.letter == static_cast<char>(c);
    flags[static_cast<std::size_t>(c)] =
        static_cast<unsigned char>(kInWord | (as_it_stands ? 0 : kSpecial) |
                                   (as_it_stands && k.kind == form_chars::kLetter ? kLetter : 0));
  }
  return flags;
}
inline constexpr Flags kGreek = MakeFlags(form_chars::kGreek);
inline constexpr Flags kLatin = MakeFlags(form_chars::kLatin);

// The bytes of words that are not letters (Greek: ) ( / \ = + | ' * ? and the six brackets),
// those written as they stand first, for the masks made 16 bytes at a time.
inline constexpr int kMostMarks = 16;
struct Marks {
  std::array<char, kMostMarks> bytes{};
  int plain = 0;  // bytes[0, plain) stand as written, the rest are special
  int count = 0;
};

constexpr Marks MakeMarks(const Flags& flags) {
  Marks marks;
  for (const bool special : {false, true}) {
    for (int c = 0; c < 256; ++c) {
      const unsigned char f = flags[static_cast<std::size_t>(c)];
      const bool letter = static_cast<unsigned>((c | 0x20) - 'a') < 26u;
      if (!(f & kInWord) || letter || ((f & kSpecial) != 0) != special) continue;
      if (marks.count < kMostMarks)
        marks.bytes[static_cast<std::size_t>(marks.count)] = static_cast<char>(c);
      ++marks.count;  // more than the array holds fails the assertion below
    }
    if (!special) marks.plain = marks.count;
  }
  return marks;
}
inline constexpr Marks kGreekMarks = MakeMarks(kGreek);
inline constexpr Marks kLatinMarks = MakeMarks(kLatin);
static_assert(kGreekMarks.count <= kMostMarks && kLatinMarks.count <= kMostMarks);

}  // namespace form_runs

class FormTokenizer {
 public:
  explicit FormTokenizer(text::IndexOrder order)
      : classes_(order == text::IndexOrder::kLatin ? &form_chars::kLatin : &form_chars::kGreek),
        latin_(order == text::IndexOrder::kLatin) {}

  // Calls found(form, start, end) for every word of the text, with [start, end) the
  // word's bytes in the text (a capital's "*" included). The form's view lasts until the
  // next call of found; a form written in the text as it stands is a view into the text.
  template <typename Found>
  void ForEachForm(std::string_view text, Found&& found) {
    Mark(text);
    ForEachFormIn(0, text.size(), found);
  }

  // Reads the bytes of a text once for ForEachFormIn, which then cuts any of its lines
  // without reading them again: a block's lines are marked together. The text must outlast
  // the calls of ForEachFormIn.
  void Mark(std::string_view text) {
    marked_ = text;
    if (latin_)
      MakeMasks<form_runs::kLatin, form_runs::kLatinMarks>(text);
    else
      MakeMasks<form_runs::kGreek, form_runs::kGreekMarks>(text);
  }

  // The forms of bytes [from, to) of the marked text, as ForEachForm finds those of a text
  // of those bytes alone; their places are in the marked text.
  template <typename Found>
  void ForEachFormIn(std::size_t from, std::size_t to, Found&& found) {
    // Most words are a run of bytes that each stand in the form as written: such a word
    // is its run from the first letter on, found from bit masks of the text without a
    // branch per byte. A run holding anything else, together with any run a bracket's
    // number joins to it, is read byte by byte (ReadForms).
    to = std::min(to, marked_.size());
    if (from >= to) return;
    const std::string_view text = marked_;
    const auto* in_word = masks_.data();
    const auto* special = in_word + words_;
    const auto* letter = special + words_;
    std::size_t next_special = NextSet(special, from, to);
    // One run [start, end): its form, and the end of the bytes it took (past `end` when a
    // bracket's number joined the next run to it).
    const auto take = [&](std::size_t start, std::size_t end) {
      if (next_special < start) next_special = NextSet(special, start, to);
      if (next_special < end) {
        // A bracket's number belongs to the bracket, and a word may go on after it.
        while (end < to && IsEditionMark(text[end - 1])) {
          while (end < to && text[end] >= '0' && text[end] <= '9') ++end;
          if (end == to || !IsSet(in_word, end)) break;
          end = NextClear(in_word, end, to);
        }
        ReadForms(text.substr(start, end - start), start, found);
        return end;
      }
      const std::size_t first = IsSet(letter, start) ? start : NextSet(letter, start, end);
      if (first < end) found(text.substr(first, std::min(end - first, kMaxFormLength)), first, end);
      return end;
    };
    // The runs' edges, a word of the mask at a time: a bit set where a byte is in a word
    // and the byte before it is not, or the other way round. Bytes outside [from, to) count
    // as out of any word.
    const std::size_t last = (to - 1) / 64;
    const auto word_bits = [&](std::size_t w, std::size_t at) {
      std::uint64_t bits = in_word[w] & (~std::uint64_t{0} << (at % 64));
      if (w == last && to % 64 != 0) bits &= (std::uint64_t{1} << (to % 64)) - 1;
      return bits;
    };
    std::size_t w = from / 64;
    std::uint64_t bits = word_bits(w, from);
    std::uint64_t edges = bits ^ (bits << 1);
    std::size_t start = 0;
    bool open = false;
    for (;;) {
      while (edges != 0) {
        const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(edges));
        edges &= edges - 1;
        if (!open) {
          start = at;
          open = true;
          continue;
        }
        open = false;
        if (const std::size_t taken = take(start, at); taken > at) {
          // The runs it joined are passed over: the scan goes on from their end, which no
          // word covers.
          if (taken >= to) return;
          w = taken / 64;
          bits = word_bits(w, taken);
          edges = bits ^ (bits << 1);
        }
      }
      const std::uint64_t carry = bits >> 63;
      if (++w > last) break;
      bits = word_bits(w, 0);
      edges = bits ^ ((bits << 1) | carry);
    }
    if (open) take(start, to);
  }

  // The same forms read byte by byte, each reported at `offset` plus its place in `text`.
  template <typename Found>
  void ReadForms(std::string_view text, std::size_t offset, Found&& found) {
    // Locals rather than members in the loop: a stored char may alias any member.
    const form_chars::Classes& classes = *classes_;
    char* const form = form_.data();
    std::size_t length = 0, pending = 0, start = 0, end = 0;
    bool capital = false;
    const auto flush = [&] {
      if (length != 0) found(std::string_view(form, length), offset + start, offset + end);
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
  static bool IsEditionMark(char c) {
    return form_chars::kGreek[static_cast<unsigned char>(c)].kind == form_chars::kEditionMark;
  }
  static bool IsSet(const std::uint64_t* mask, std::size_t i) {
    return (mask[i / 64] >> (i % 64)) & 1;
  }
  // The first bit set (NextSet) or clear (NextClear) at or after `from`, or `limit`.
  static std::size_t NextSet(const std::uint64_t* mask, std::size_t from, std::size_t limit) {
    return Next(mask, from, limit, 0);
  }
  static std::size_t NextClear(const std::uint64_t* mask, std::size_t from, std::size_t limit) {
    return Next(mask, from, limit, ~std::uint64_t{0});
  }
  static std::size_t Next(const std::uint64_t* mask, std::size_t from, std::size_t limit,
                          std::uint64_t flip) {
    if (from >= limit) return limit;
    std::size_t w = from / 64;
    const std::size_t last = (limit - 1) / 64;
    std::uint64_t bits = (mask[w] ^ flip) & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++w > last) return limit;
      bits = mask[w] ^ flip;
    }
    return std::min(limit, w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
  }

  // Three masks of the text, one bit a byte: in a word, special, a letter as it stands.
  // The order's marks are constants, so that their comparisons unroll.
  template <const form_runs::Flags& flags, const form_runs::Marks& marks_of>
  void MakeMasks(std::string_view text) {
    words_ = (text.size() + 63) / 64;
    if (masks_.size() < 3 * words_) masks_.resize(3 * words_);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t w = 0; w < words_; ++w) {
      const std::size_t base = w * 64, count = std::min<std::size_t>(64, text.size() - base);
      std::uint64_t in_word = 0, special = 0, letter = 0;
      std::size_t j = 0;
#if defined(__SSE2__)
      for (; j < count; j += 16) {
        // A line's last bytes are read from a copy with zeros after them, which belong to
        // no word.
        __m128i v;
        if (count - j >= 16) {
          v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + base + j));
        } else {
          alignas(16) unsigned char tail[16] = {};
          std::memcpy(tail, bytes + base + j, count - j);
          v = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
        }
        // a to z in either case: the byte with bit 5 set, moved so that 'a' is the lowest
        // signed byte, is among the 26 lowest.
        const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
        const __m128i letters = _mm_cmplt_epi8(_mm_sub_epi8(folded, _mm_set1_epi8('a' - 128)),
                                               _mm_set1_epi8(-128 + 26));
        const __m128i upper = _mm_and_si128(
            letters, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(0x20)), _mm_setzero_si128()));
        const __m128i lower = _mm_andnot_si128(upper, letters);
        __m128i plain = _mm_setzero_si128(), marks = _mm_setzero_si128();
        for (int m = 0; m < marks_of.plain; ++m)
          plain = _mm_or_si128(
              plain, _mm_cmpeq_epi8(v, _mm_set1_epi8(marks_of.bytes[static_cast<std::size_t>(m)])));
        for (int m = marks_of.plain; m < marks_of.count; ++m)
          marks = _mm_or_si128(
              marks, _mm_cmpeq_epi8(v, _mm_set1_epi8(marks_of.bytes[static_cast<std::size_t>(m)])));
        constexpr bool kUpperStands = (flags['A'] & form_runs::kLetter) != 0;
        const __m128i stands = kUpperStands ? upper : lower;
        const __m128i other = kUpperStands ? lower : upper;
        const auto bits = [&](__m128i m) {
          return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m))) << j;
        };
        in_word |= bits(_mm_or_si128(_mm_or_si128(letters, plain), marks));
        special |= bits(_mm_or_si128(other, marks));
        letter |= bits(stands);
      }
#endif
      for (; j < count; ++j) {
        const std::uint64_t f = flags[bytes[base + j]];
        in_word |= (f & 1) << j;
        special |= ((f >> 1) & 1) << j;
        letter |= ((f >> 2) & 1) << j;
      }
      masks_[w] = in_word;
      masks_[words_ + w] = special;
      masks_[2 * words_ + w] = letter;
    }
  }

  const form_chars::Classes* classes_;
  bool latin_;
  std::string_view marked_;
  std::vector<std::uint64_t> masks_;  // of marked_
  std::size_t words_ = 0;
  std::array<char, kMaxFormLength> form_{};
  std::array<char, kMaxFormLength> pending_{};
};

}  // namespace kelidon::wordindex
