#include "betacode/unicode_form.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace kelidon::betacode {

namespace {

// A piece of kPieceCodes codes takes at most twice as many UTF-16 units, and its NFC at
// most three times as many again.
constexpr std::size_t kPieceUnits = 2 * UnicodeForm::kPieceCodes;
constexpr std::size_t kResultUnits = 3 * kPieceUnits;
constexpr char16_t kReplacement = 0xFFFD;

// ICU's normalizer instance, or none when ICU's data cannot be loaded.
const UNormalizer2* Instance(const UNormalizer2* (*get)(UErrorCode*)) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* n = get(&status);
  return U_SUCCESS(status) ? n : nullptr;
}

const UNormalizer2* Nfc() {
  static const UNormalizer2* const nfc = Instance(unorm2_getNFCInstance);
  return nfc;
}

const UNormalizer2* Nfd() {
  static const UNormalizer2* const nfd = Instance(unorm2_getNFDInstance);
  return nfd;
}

std::size_t CopyAsFar(const char32_t* codes, std::size_t count, char32_t* out,
                      std::size_t capacity) {
  const std::size_t n = std::min(count, capacity);
  std::copy(codes, codes + n, out);
  return n;
}

// Codes into UTF-16 (room for two units a code); what is no code point becomes U+FFFD.
int32_t ToUtf16(const char32_t* codes, std::size_t count, char16_t* units) {
  int32_t n = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t c = codes[i];
    if (c > 0x10FFFF || U_IS_SURROGATE(c)) {
      units[n++] = kReplacement;
    } else if (c < 0x10000) {
      units[n++] = static_cast<char16_t>(c);
    } else {
      units[n++] = static_cast<char16_t>(U16_LEAD(c));
      units[n++] = static_cast<char16_t>(U16_TRAIL(c));
    }
  }
  return n;
}

// UTF-16 back into codes; false, with nothing written, when they would not fit.
bool FromUtf16(const char16_t* units, int32_t length, char32_t* out, std::size_t capacity,
               std::size_t* written) {
  std::size_t needed = 0;
  for (int32_t i = 0; i < length; ++needed) {
    UChar32 c;
    U16_NEXT(units, i, length, c);
  }
  if (needed > capacity) return false;
  std::size_t n = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(units, i, length, c);
    out[n++] = static_cast<char32_t>(c);
  }
  *written = n;
  return true;
}

// Where the piece from `begin` ends: at most kPieceCodes codes on, before a code at which
// NFC starts afresh, so that no letter is parted from its marks.
std::size_t PieceEnd(const UNormalizer2* nfc, const char32_t* codes, std::size_t begin,
                     std::size_t count) {
  const std::size_t end = std::min(count, begin + UnicodeForm::kPieceCodes);
  if (end == count) return end;
  for (std::size_t e = end; e > begin; --e)
    if (unorm2_hasBoundaryBefore(nfc, static_cast<UChar32>(codes[e]))) return e;
  return end;
}

}  // namespace

std::size_t UnicodeForm::Compose(const char32_t* codes, std::size_t count, char32_t* out,
                                 std::size_t capacity) {
  const UNormalizer2* nfc = Nfc();
  if (!nfc || count == 0) return CopyAsFar(codes, count, out, capacity);
  char16_t units[kPieceUnits];
  char16_t result[kResultUnits];
  std::size_t written = 0;
  for (std::size_t begin = 0; begin < count && written < capacity;) {
    const std::size_t end = PieceEnd(nfc, codes, begin, count);
    const int32_t length = ToUtf16(codes + begin, end - begin, units);
    UErrorCode status = U_ZERO_ERROR;
    // Most texts are in NFC already (the tables hold their letters so): only loose marks
    // need the normalizer.
    const int32_t stable = unorm2_spanQuickCheckYes(nfc, units, length, &status);
    bool composed = false;
    if (U_SUCCESS(status) && stable < length) {
      status = U_ZERO_ERROR;
      const int32_t n =
          unorm2_normalize(nfc, units, length, result, static_cast<int32_t>(kResultUnits), &status);
      std::size_t n_codes = 0;
      composed = U_SUCCESS(status) && n >= 0 &&
                 FromUtf16(result, n, out + written, capacity - written, &n_codes);
      if (composed) written += n_codes;
    }
    // In NFC already, or a result that does not fit: the codes as they came.
    if (!composed)
      written += CopyAsFar(codes + begin, end - begin, out + written, capacity - written);
    begin = end;
  }
  return written;
}

std::size_t UnicodeForm::Decompose(char32_t code, char32_t* out, std::size_t capacity) {
  const UNormalizer2* nfd = Nfd();
  if (!nfd) return 0;
  UErrorCode status = U_ZERO_ERROR;
  char16_t buffer[16];
  const int32_t n = unorm2_getDecomposition(nfd, static_cast<UChar32>(code), buffer, 16, &status);
  if (U_FAILURE(status) || n <= 0) return 0;
  std::size_t written = 0;
  return FromUtf16(buffer, n, out, capacity, &written) ? written : 0;
}

}  // namespace kelidon::betacode
