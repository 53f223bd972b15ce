/*
 * Searches a byte span for one or two letters in either case, by setting bit 0x20 in each byte and
 * comparing it with letters folded the same way. One family of functions returns the next place,
 * the other writes a bitmap with one bit per byte. Each wide version handles full vectors and
 * hands the remainder to a narrower one, down to a byte loop, so no load reaches past the span.
 * The public methods pick the widest version the processor supports on their first call and keep
 * that function pointer. They also deal with an empty letter set before calling it.
 */
#include "text/letter_finder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Set for x86-64 alone, where SSE2 is part of the baseline, so the AVX2 search can hand its tail
// to the 16-byte one.
#define KELIDON_AVX2_DISPATCH 1
#endif

namespace kelidon::text {
namespace {

// A letter in either case is its lower case with bit 0x20 set; no other byte folds to it.
constexpr unsigned char kCaseBit = 0x20;

// `a` and `b` must already have the case bit set: the data byte is folded here but they are not,
// so an upper-case argument would match nothing.
std::size_t NextByBytes(const unsigned char* data, std::size_t from, std::size_t length,
                        unsigned char a, unsigned char b) {
  while (from < length) {
    const unsigned char folded = data[from] | kCaseBit;
    if (folded == a || folded == b) return from;
    ++from;
  }
  return length;
}

#if defined(__SSE2__)
std::size_t NextBy16(const unsigned char* data, std::size_t from, std::size_t length,
                     unsigned char a, unsigned char b) {
  const __m128i fold = _mm_set1_epi8(static_cast<char>(kCaseBit));
  const __m128i first = _mm_set1_epi8(static_cast<char>(a));
  const __m128i second = _mm_set1_epi8(static_cast<char>(b));
  // A chunk is read just when all 16 bytes lie before `length`; the up to 15 left over go to the
  // byte loop.
  while (from + 16 <= length) {
    const __m128i chunk =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)), fold);
    const int mask = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second)));
    // Bit k of the mask stands for byte k of the chunk, so the lowest set bit is the earliest hit:
    // hits at bytes 3 and 9 give mask 0x208, and the count of trailing zeros is 3. Zero is
    // excluded first because __builtin_ctz is undefined for it.
    if (mask != 0)
      return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    from += 16;
  }
  return NextByBytes(data, from, length, a, b);
}
#endif

#if defined(KELIDON_AVX2_DISPATCH)
// Compiled for AVX2 whatever the build's own flags, so it may run only after the processor check
// in ChooseNext.
__attribute__((target("avx2"))) std::size_t NextBy32(const unsigned char* data, std::size_t from,
                                                     std::size_t length, unsigned char a,
                                                     unsigned char b) {
  const __m256i fold = _mm256_set1_epi8(static_cast<char>(kCaseBit));
  const __m256i first = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i second = _mm256_set1_epi8(static_cast<char>(b));
  // Two vectors a round: the letters sought are rare, so most rounds find nothing.
  while (from + 64 <= length) {
    const __m256i low =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from)), fold);
    const __m256i high = _mm256_or_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from + 32)), fold);
    const __m256i low_hits =
        _mm256_or_si256(_mm256_cmpeq_epi8(low, first), _mm256_cmpeq_epi8(low, second));
    const __m256i high_hits =
        _mm256_or_si256(_mm256_cmpeq_epi8(high, first), _mm256_cmpeq_epi8(high, second));
    // testz gives 1 when the AND of its arguments is all zero; passing the same value twice asks
    // whether either vector holds a hit.
    if (!_mm256_testz_si256(_mm256_or_si256(low_hits, high_hits),
                            _mm256_or_si256(low_hits, high_hits))) {
      const auto low_mask = static_cast<unsigned>(_mm256_movemask_epi8(low_hits));
      // The low half is looked at first, as its bytes come earlier. If it is empty the hit must be
      // in the high half, so high_mask is not zero below.
      if (low_mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(low_mask));
      const auto high_mask = static_cast<unsigned>(_mm256_movemask_epi8(high_hits));
      return from + 32 + static_cast<std::size_t>(__builtin_ctz(high_mask));
    }
    from += 64;
  }
  // Fewer than 64 bytes remain, so this runs at most once.
  while (from + 32 <= length) {
    const __m256i chunk =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from)), fold);
    const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(chunk, first), _mm256_cmpeq_epi8(chunk, second))));
    if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(mask));
    from += 32;
  }
  return NextBy16(data, from, length, a, b);
}
#endif

// Only sets bits, so the caller must have cleared the words it covers. `not_after` is compared
// with the raw byte before, without folding, and byte 0 has no predecessor to rule it out.
void MarkByBytes(const unsigned char* data, std::size_t from, std::size_t length, unsigned char a,
                 unsigned char b, unsigned char not_after, std::uint64_t* bits) {
  for (std::size_t i = from; i < length; ++i) {
    const unsigned char folded = data[i] | kCaseBit;
    if ((folded == a || folded == b) && (not_after == 0 || i == 0 || data[i - 1] != not_after))
      bits[i / 64] |= std::uint64_t{1} << (i % 64);
  }
}

#if defined(__SSE2__)
void MarkBy16(const unsigned char* data, std::size_t length, unsigned char a, unsigned char b,
              unsigned char not_after, std::uint64_t* bits) {
  const __m128i fold = _mm_set1_epi8(static_cast<char>(kCaseBit));
  const __m128i first = _mm_set1_epi8(static_cast<char>(a));
  const __m128i second = _mm_set1_epi8(static_cast<char>(b));
  const __m128i after = _mm_set1_epi8(static_cast<char>(not_after));
  std::size_t i = 0;
  // At offset 0 the look back would read the byte before `data`. A span under 64 bytes skips this
  // and is done whole by the tail below; with no `not_after` nothing looks back and the vectors
  // can start at 0.
  if (not_after != 0 && length >= 64) {
    // The first word by bytes: the vectors look one byte back.
    bits[0] = 0;
    MarkByBytes(data, 0, 64, a, b, not_after, bits);
    i = 64;
  }
  for (; i + 64 <= length; i += 64) {
    std::uint64_t word = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      const unsigned char* at = data + i + 16 * part;
      const __m128i chunk =
          _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), fold);
      __m128i found = _mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second));
      // andnot inverts its first argument, so a hit stays just where the byte before it differs
      // from `not_after`.
      if (not_after != 0)
        found = _mm_andnot_si128(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1)), after),
            found);
      const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(found));
      // Four 16-bit masks fill one word: bit 5 of part 2 becomes bit 37, for byte i + 37.
      word |= static_cast<std::uint64_t>(mask) << (16 * part);
    }
    bits[i / 64] = word;
  }
  // The last, partial word. `i` is a multiple of 64 here, so clearing the word loses no earlier
  // marks, and the byte loop still sees data[i - 1] across the boundary.
  if (i < length) {
    bits[i / 64] = 0;
    MarkByBytes(data, i, length, a, b, not_after, bits);
  }
}
#endif

#if defined(KELIDON_AVX2_DISPATCH)
__attribute__((target("avx2"))) void MarkBy32(const unsigned char* data, std::size_t length,
                                              unsigned char a, unsigned char b,
                                              unsigned char not_after, std::uint64_t* bits) {
  const __m256i fold = _mm256_set1_epi8(static_cast<char>(kCaseBit));
  const __m256i first = _mm256_set1_epi8(static_cast<char>(a));
  const __m256i second = _mm256_set1_epi8(static_cast<char>(b));
  const __m256i after = _mm256_set1_epi8(static_cast<char>(not_after));
  std::size_t i = 0;
  if (not_after != 0 && length >= 64) {
    // The first word by bytes: the vectors look one byte back.
    bits[0] = 0;
    MarkByBytes(data, 0, 64, a, b, not_after, bits);
    i = 64;
  }
  // A lambda is a function of its own, so it names the AVX2 target itself to be able to use the
  // intrinsics.
  const auto found_at = [&](const unsigned char* at) __attribute__((target("avx2"))) {
    const __m256i chunk =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), fold);
    __m256i found =
        _mm256_or_si256(_mm256_cmpeq_epi8(chunk, first), _mm256_cmpeq_epi8(chunk, second));
    if (not_after != 0)
      found = _mm256_andnot_si256(
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1)), after),
          found);
    // Made unsigned before it is widened to 64 bits: as a negative int, a hit at byte 31 would
    // extend its sign over the upper half of the word.
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(found));
  };
  for (; i + 64 <= length; i += 64)
    bits[i / 64] = found_at(data + i) | (static_cast<std::uint64_t>(found_at(data + i + 32)) << 32);
  if (i < length) {
    bits[i / 64] = 0;
    MarkByBytes(data, i, length, a, b, not_after, bits);
  }
}
#endif

using MarkFunction = void (*)(const unsigned char*, std::size_t, unsigned char, unsigned char,
                              unsigned char, std::uint64_t*);

MarkFunction ChooseMark() {
#if defined(KELIDON_AVX2_DISPATCH)
  // Fills in the processor data that __builtin_cpu_supports reads, needed if this runs before the
  // program's constructors have.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return MarkBy32;
#endif
#if defined(__SSE2__)
  return MarkBy16;
#else
  return [](const unsigned char* data, std::size_t length, unsigned char a, unsigned char b,
            unsigned char not_after, std::uint64_t* bits) {
    // MarkByBytes leaves old bits standing, so every word is cleared first; a length of 130 takes
    // 3 words.
    for (std::size_t w = 0; w < (length + 63) / 64; ++w) bits[w] = 0;
    MarkByBytes(data, 0, length, a, b, not_after, bits);
  };
#endif
}

using NextFunction = std::size_t (*)(const unsigned char*, std::size_t, std::size_t, unsigned char,
                                     unsigned char);

NextFunction ChooseNext() {
#if defined(KELIDON_AVX2_DISPATCH)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return NextBy32;
#endif
#if defined(__SSE2__)
  return NextBy16;
#else
  return NextByBytes;
#endif
}

}  // namespace

// Letters past the second are ignored, and an empty view leaves the finder empty. Folding here
// lets the searches compare without folding their letters again: "G" (0x47) is kept as 0x67.
LetterFinder::LetterFinder(std::string_view letters) {
  for (const char c : letters) {
    if (count_ == 2) break;
    letters_[static_cast<std::size_t>(count_++)] = static_cast<unsigned char>(c) | kCaseBit;
  }
  // With the one letter in both places, the searches need no separate case for it.
  if (count_ == 1) letters_[1] = letters_[0];
}

std::size_t LetterFinder::Next(const unsigned char* data, std::size_t from,
                               std::size_t length) const {
  // A local static is initialised once, on the first call, even when several threads arrive
  // together.
  static const NextFunction next_for_this_machine = ChooseNext();
  // A start at or past the end gives `length`, not `from`.
  if (count_ == 0 || from >= length) return length;
  return next_for_this_machine(data, from, length, letters_[0], letters_[1]);
}

}  // namespace kelidon::text

namespace kelidon::text {

void LetterFinder::Mark(const unsigned char* data, std::size_t length, std::uint64_t* bits,
                        unsigned char not_after) const {
  static const MarkFunction mark_for_this_machine = ChooseMark();
  // The bitmap is still written when there are no letters, so the caller can read it without
  // having cleared it.
  if (count_ == 0) {
    for (std::size_t w = 0; w < (length + 63) / 64; ++w) bits[w] = 0;
    return;
  }
  mark_for_this_machine(data, length, letters_[0], letters_[1], not_after, bits);
}

}  // namespace kelidon::text
