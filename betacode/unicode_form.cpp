#include "betacode/unicode_form.h"

#include <unicode/unorm2.h>

#include <algorithm>

namespace kelidon::betacode {

namespace {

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

std::size_t CopyAsFar(const char16_t* codes, std::size_t count, char16_t* out,
                      std::size_t capacity) {
  const std::size_t n = std::min(count, capacity);
  std::copy(codes, codes + n, out);
  return n;
}

}  // namespace

std::size_t UnicodeForm::Compose(const char16_t* codes, std::size_t count, char16_t* out,
                                 std::size_t capacity) {
  const UNormalizer2* nfc = Nfc();
  const auto length = static_cast<int32_t>(std::min<std::size_t>(count, INT32_MAX));
  if (!nfc || count == 0) return CopyAsFar(codes, count, out, capacity);
  UErrorCode status = U_ZERO_ERROR;
  // Most texts are in NFC already (the tables hold their letters so): only loose marks
  // need the normalizer.
  const int32_t stable = unorm2_spanQuickCheckYes(nfc, codes, length, &status);
  if (U_SUCCESS(status) && stable == length) return CopyAsFar(codes, count, out, capacity);
  status = U_ZERO_ERROR;
  const int32_t n =
      unorm2_normalize(nfc, codes, length, out,
                       static_cast<int32_t>(std::min<std::size_t>(capacity, INT32_MAX)), &status);
  // A result that does not fit (buffer overflow) keeps the codes as they came.
  if (U_FAILURE(status) || n < 0) return CopyAsFar(codes, count, out, capacity);
  return static_cast<std::size_t>(n);
}

std::size_t UnicodeForm::Decompose(char16_t code, char16_t* out, std::size_t capacity) {
  const UNormalizer2* nfd = Nfd();
  if (!nfd) return 0;
  UErrorCode status = U_ZERO_ERROR;
  char16_t buffer[8];
  const int32_t n = unorm2_getDecomposition(nfd, code, buffer, 8, &status);
  if (U_FAILURE(status) || n <= 0 || static_cast<std::size_t>(n) > capacity) return 0;
  std::copy(buffer, buffer + n, out);
  return static_cast<std::size_t>(n);
}

}  // namespace kelidon::betacode
