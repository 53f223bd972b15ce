// The font files: BETACONV.INI's font list and the font description files it names (face,
// size and character map), loaded into the converter and used to draw and read back text.
//
// Input: the packed BETACONV.INI, fontgrk.ini and fontlat.ini.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "betacode/font_table.h"
#include "betacode/logical_font.h"
#include "fuzz/fuzz_support.h"

using namespace kelidon;

namespace {

constexpr std::string_view kGreek = "*)/ANQRWPOS KAI\\ &Caesar$ MH=NIN A)/EIDE [1 QEA/ ]1 W(|=";
constexpr std::string_view kLatin = "Gallia est omnis $*(/OMHROS& divisa ~ e/ a+ [2";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const config::ProfileFiles files(fuzzing::ScratchDirectory());
  fuzzing::WriteFiles({betacode::kConversionFile, "fontgrk.ini", "fontlat.ini"},
                      fuzzing::SplitFiles(data, size, 3));
  for (std::string_view name : {"fontgrk.ini", "fontlat.ini"})
    (void)betacode::ReadFontDescription(files, name);

  betacode::FontTable table(files);
  table.Load();
  (void)table.load_problems();
  (void)table.FontFileNames();
  (void)table.FontDescriptions();
  for (int font = -1; font <= betacode::BetaConverter::kMaxFonts + 1; ++font) {
    (void)table.Family(font);
    for (int variant : {0, 1, 2, 8}) (void)table.FontVariant(font, variant);
  }
  std::string display;
  table.ConvertGreek(&display, kGreek, false);
  (void)table.DisplayTextCodes(display);
  (void)table.DisplayTextToPlainText(display);
  (void)table.DescribeDisplayText(display);
  (void)table.DrawText(0, 0, display, true, false, false);
  table.ConvertLatin(&display, kLatin, true);
  (void)table.SingleFontToUnicode(display, betacode::kLatin);
  const betacode::ByteRange ranges[] = {{0, 5}, {5, 12}};
  (void)table.DisplayRanges(kGreek, false, ranges);
  (void)table.PlainGreek(kGreek);
  for (int mode = 1; mode <= 5; ++mode) {
    table.SetOutputMode(mode);
    table.ConvertGreek(&display, kGreek, false);
  }
  return 0;
}
