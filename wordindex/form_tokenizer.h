#pragma once
// The word forms of a line of Beta Code as a word index lists them. What a word is comes
// from text/word_bytes.h, which the matcher and the keyword contexts follow too; a form is
// what a word's bytes spell.
//
// Greek (forms in upper case): the letters, the diacritics ) ( / \ = + | and an apostrophe
// after letters (elision). The capital mark "*" is dropped and the diacritics written
// before a capital move behind its letter, so that an all-capitals word is one form; "?"
// (a dot below) is dropped.
//   "*)AXILH=OS, MURI/' A)LGE'"  ->  A)XILH=OS  MURI/'  A)LGE'
//   "*K*A*T*A*L*O*G*O*S KAI,DE"  ->  KATALOGOS  KAI  DE
// Latin (forms in lower case): the letters alone; the accents / \ = + | belong to the word
// and are dropped, as the capital mark is.
//   "Gallia e/st omnis divisa"   ->  gallia  est  omnis  divisa
// In both, the edition's brackets [ ] < > { } with the number that may follow each
// ("[1" a parenthesis, "]2" an angle bracket) are marks on the text, not word breaks:
// they are dropped, as the in-text matcher passes over them. A dash still parts words.
//   "quae[que] <ali>a bel]1la--quae"  ->  quaeque  alia  bella  quae
// A word that a hyphen at a line's end hyphenates is one form with the next line's first
// word (LineForms).
//   "KAI A)NQRW-" | "PWN"  ->  KAI  A)NQRWPWN

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corpus/paged_file.h"
#include "text/index_order.h"
#include "text/word_bytes.h"
#include "ui/ascii_case.h"

namespace kelidon::wordindex {

// Longer words are cut to this length: an entry must fit in a word-list block.
inline constexpr std::size_t kMaxFormLength = 200;

// What each byte is to a tokenizer of either order: the word bytes of text/word_bytes.h,
// with what each adds to a form.
namespace form_chars {

enum Kind : unsigned char {
  kSeparator,
  kLetter,
  kCapital,
  kApostrophe,
  kDiacritic,
  kIgnored,      // in the word, not in its form: a dot below, a Latin accent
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
  const bool latin = order == text::IndexOrder::kLatin;
  const text::WordBytes& bytes = latin ? text::kLatinWordBytes : text::kGreekWordBytes;
  Classes classes{};
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    CharClass& k = classes[static_cast<std::size_t>(c)];
    switch (bytes[static_cast<std::size_t>(c)]) {
      case text::WordByte::kSeparator:
        break;
      case text::WordByte::kLetter:
        k = {kLetter, latin ? ui::AsciiLower(byte) : ui::AsciiUpper(byte)};
        break;
      case text::WordByte::kCapital:
        k = {kCapital, 0};
        break;
      case text::WordByte::kApostrophe:
        k = {kApostrophe, byte};
        break;
      case text::WordByte::kDiacritic:
        k = latin ? CharClass{kIgnored, 0} : CharClass{kDiacritic, byte};
        break;
      case text::WordByte::kDotBelow:
        k = {kIgnored, 0};
        break;
      case text::WordByte::kEditionMark:
        k = {kEditionMark, 0};
        break;
    }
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
          // A capital inside a word goes on with it: *K*A*T*A is one word.
          if (length == 0 && !capital) start = i;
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
    return text::kGreekWordBytes[static_cast<unsigned char>(c)] == text::WordByte::kEditionMark;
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

// The forms of a run of lines in text order, each line the next one of its work after the
// line before it. A word that a hyphen at a line's end hyphenates goes on with the next
// line's first word (text::EdgesOfLine says where lines meet): the two are one form,
// told once, at the place of its first part.
//
//   line "KAI A)NQRW-"  ->  KAI                   (A)NQRW is held)
//   line "PWN E)/XEI"   ->  A)NQRWPWN, at the A of the line before;  E)/XEI
//
// Where the next line is no neighbour of the last one (another work, unknown text between
// them, the text's end), Break tells a held word as it stands.
template <typename Place>
class LineForms {
 public:
  explicit LineForms(text::IndexOrder order)
      : tokenizer_(order), latin_(order == text::IndexOrder::kLatin) {}

  // Reads the bytes of a text (a block, or one line) for the calls of Line, as
  // FormTokenizer::Mark does. A held word outlasts the text.
  void Mark(std::string_view text) {
    marked_ = text;
    tokenizer_.Mark(text);
  }

  // The forms of bytes [from, to) of the marked text, the line after the one given last,
  // in text order: found(form, start, end) hears a form of this line at [start, end);
  // joined(form, place, end) the form of a word that began on an earlier line, at `place`,
  // the text after it beginning at `end` of this line. A word held to the next line gets its
  // place from place(start), `start` the index in the marked text of the first byte it would
  // have as a form of this line alone.
  template <typename MakePlace, typename Found, typename Joined>
  void Line(std::size_t from, std::size_t to, MakePlace&& place, Found&& found, Joined&& joined) {
    to = std::min(to, marked_.size());
    from = std::min(from, to);
    // Most lines neither end with a hyphen nor go on with a word held from the line before.
    if (!held_place_ && (from == to || marked_[to - 1] != '-')) {
      tokenizer_.ForEachFormIn(from, to, found);
      return;
    }
    HyphenatedLine(from, to, place, found, joined);
  }

  // The next line is no neighbour of the last: a held word is told as it stands, to
  // joined(form, place, end) with `end` npos.
  template <typename Joined>
  void Break(Joined&& joined) {
    if (held_place_) TellHeld(static_cast<std::size_t>(-1), joined);
  }

  // Forgets a held word without telling it.
  void Reset() {
    held_.clear();
    held_place_.reset();
  }

  // The place of the word held to the next line, or null.
  const Place* held() const { return held_place_ ? &*held_place_ : nullptr; }

 private:
  // A hyphenated word's bytes are kept up to a block's worth: a line never holds more, and
  // only a run of one-word lines each hyphenated could.
  static constexpr std::size_t kMostHeldBytes = corpus::kBlockSize;

  // A line that a hyphen ends or that goes on with a held word: few, and kept out of the
  // callers' loops over the rest.
  template <typename MakePlace, typename Found, typename Joined>
  [[gnu::noinline]] void HyphenatedLine(std::size_t from, std::size_t to, MakePlace&& place,
                                        Found&& found, Joined&& joined) {
    const std::string_view line = marked_.substr(from, to - from);
    const text::LineEdges edges = text::EdgesOfLine(line, latin_);
    std::size_t rest = 0;
    if (held_place_) {
      Hold(line.substr(0, edges.lead_end));
      if (edges.passes) return;
      TellHeld(from + edges.lead_end, joined);
      rest = edges.lead_end;
    }
    const bool hyphenated =
        edges.head_start != text::LineEdges::kNoHead && edges.head_start >= rest;
    const std::size_t own_end = hyphenated ? edges.head_start : line.size();
    // A scan of its own, so that the common lines' one stays where it is called.
    tokenizer_.ForEachFormIn(from + rest, from + own_end,
                             [&](std::string_view form, std::size_t start, std::size_t end) {
                               found(form, start, end);
                             });
    if (!hyphenated) return;
    held_.clear();
    Hold(line.substr(own_end, line.size() - 1 - own_end));
    std::size_t start = from + own_end;
    tokenizer_.ReadForms(held_, from + own_end,
                         [&](std::string_view, std::size_t s, std::size_t) { start = s; });
    held_place_.emplace(place(start));
  }

  void Hold(std::string_view bytes) {
    if (held_.size() < kMostHeldBytes)
      held_.append(bytes.substr(0, std::min(bytes.size(), kMostHeldBytes - held_.size())));
  }

  template <typename Joined>
  void TellHeld(std::size_t end, Joined&& joined) {
    tokenizer_.ReadForms(held_, 0, [&](std::string_view form, std::size_t, std::size_t) {
      joined(form, static_cast<const Place&>(*held_place_), end);
    });
    Reset();
  }

  FormTokenizer tokenizer_;
  bool latin_;
  std::string_view marked_;
  std::string held_;  // the held word's bytes, without its hyphens
  std::optional<Place> held_place_;
};

}  // namespace kelidon::wordindex
