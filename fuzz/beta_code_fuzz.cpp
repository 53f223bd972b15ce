// The Beta Code converter both ways: Beta Code into plain Unicode, display text, single-font
// text and RTF with the shipped fonts, and Unicode (any UTF-8, malformed too) back into
// Beta Code, which must give back the text it was given (as far as Beta Code can write it).
//
// Input: one byte of options (bit 0 the start alphabet, bits 1-3 the output mode), then the
// text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/beta_converter.h"
#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "betacode/unicode_to_beta.h"
#include "fuzz/fuzz_support.h"

using namespace kelidon;

namespace {

betacode::FontTable& ShippedFonts() {
  static betacode::FontTable* const fonts = [] {
    std::string error;
    if (betacode::InstallDefaultFontFiles(KELIDON_FONT_DIR, fuzzing::ScratchDirectory(), &error) <
        0)
      std::abort();
    auto* table = new betacode::FontTable(config::ProfileFiles(fuzzing::ScratchDirectory()));
    if (!table->Load()) std::abort();
    return table;
  }();
  return *fonts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  betacode::FontTable& fonts = ShippedFonts();
  betacode::BetaConverter& converter = *fonts.converter();
  if (size == 0) return 0;
  const int alphabet = data[0] & 1 ? betacode::kLatin : betacode::kGreek;
  const int mode = 1 + (data[0] >> 1 & 7) % 6;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  converter.ClearErrors();
  converter.SetStartAlphabet(alphabet);
  (void)converter.ConvertToUnicode(text);
  std::string appended;
  converter.AppendUnicode(text, appended);
  std::array<char, betacode::BetaConverter::kOutputCapacity> out{};
  (void)converter.ConvertToUnicode(text, out.data(), out.size());
  (void)converter.ConvertToUnicode(text, out.data(), 7);  // a buffer too small
  std::array<char32_t, betacode::BetaConverter::kCodeCapacity> codes{};
  const std::size_t count = converter.ParseCodes(text, codes.data(), codes.size());
  (void)converter.WriteOutput(codes.data(), count, out.data(), out.size(), mode);
  (void)converter.Convert(text, out.data(), out.size(), mode);
  std::vector<std::size_t> sources;
  converter.SetOutputMode(betacode::kDisplayText);
  const std::string display = converter.DisplayTextWithSources(text, &sources);
  (void)fonts.DisplayTextToPlainText(display);
  const betacode::ByteRange ranges[] = {{0, text.size() / 2}, {text.size() / 3, text.size()}};
  (void)fonts.DisplayRanges(text, alphabet == betacode::kLatin, ranges);
  converter.SetOutputMode(betacode::kDisplayText);

  // The same bytes as UTF-8 into Beta Code. What the converter writes is NFC; written back
  // as Beta Code, it must convert to itself when nothing was left out or replaced.
  const betacode::BetaFromUnicode beta =
      alphabet == betacode::kGreek ? betacode::GreekToBeta(text) : betacode::LatinToBeta(text);
  const std::string unicode = converter.ConvertToUnicode(beta.beta);
  const betacode::BetaFromUnicode again = alphabet == betacode::kGreek
                                              ? betacode::GreekToBeta(unicode)
                                              : betacode::LatinToBeta(unicode);
  if (again.missing.empty() && again.replaced.empty()) {
    const std::string back = converter.ConvertToUnicode(again.beta);
    if (back != unicode) {
      std::fprintf(stderr, "Unicode -> Beta Code -> Unicode changed the text:\n%s\n%s\n%s\n",
                   unicode.c_str(), again.beta.c_str(), back.c_str());
      std::abort();
    }
  }
  return 0;
}
