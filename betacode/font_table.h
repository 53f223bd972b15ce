#pragma once
// The display fonts and the converter that draws Beta Code with them.
//
// "BETACONV.INI" lists the fonts; each font description file gives a face and the
// character map of the font's glyph bytes (see LogicalFont):
//
//   [Font Files]                       ; font number = file name, description
//   1=LATIN.INI,Latin text
//   2=GREEK.INI,Greek text
//
// Loading builds the BetaConverter's character map: code → font number × 256 + glyph
// byte, the first font in "Font Files" order winning a code that several fonts have.
// The Latin display font is the first font whose file name contains "lat", the Greek
// one the first whose name contains "grk" (exact case), each variant 0 of its family.
//
// The table is usable when loading recorded no error: a "Font Files" section with keys
// and every listed font with a "Char Map". Without a usable table every conversion
// returns its input unchanged, so windows show raw Beta Code. Entries that cannot be
// placed (font numbers outside 1-16, glyph bytes outside 3-255 and the byte 26 that
// display text keeps for the unknown-code mark, codes beyond the map) are left out and
// named in load_problems().

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/beta_converter.h"
#include "betacode/byte_range.h"
#include "betacode/display_run.h"
#include "betacode/logical_font.h"
#include "config/profile_file.h"

namespace kelidon::betacode {

inline constexpr std::string_view kConversionFile = "BETACONV.INI";
inline constexpr std::string_view kFontFilesSection = "Font Files";
inline constexpr std::string_view kLatinFileMark = "lat";
inline constexpr std::string_view kGreekFileMark = "grk";

class FontTable {
 public:
  static constexpr std::size_t kFontListBytes = 256;      // key list of "Font Files"
  static constexpr std::size_t kCharMapListBytes = 1024;  // key list of a "Char Map"
  static constexpr std::size_t kMaxDisplayText = 1024;

  explicit FontTable(config::ProfileFiles files);
  ~FontTable();

  // Builds the converter from "BETACONV.INI" (start alphabet Latin, output mode 1) and
  // returns the usable flag.
  bool Load();
  // Discards the converter and loads again (after the font list changed).
  bool Reload();

  bool usable() const { return usable_; }
  const std::vector<std::string>& load_problems() const { return problems_; }
  const config::ProfileFiles& files() const { return files_; }
  BetaConverter* converter() { return converter_.get(); }
  const BetaConverter* converter() const { return converter_.get(); }

  // Beta Code starting in Greek / Latin, into display text (or single-font text when
  // single_font is set) or RTF by the output mode; the Beta Code unchanged when the
  // table is not usable. Result 1.
  int ConvertGreek(std::string* destination, std::string_view beta, bool single_font);
  int ConvertLatin(std::string* destination, std::string_view beta, bool single_font);
  // The bytes of the display text ConvertGreek / ConvertLatin writes for `beta` that draw
  // each range of `beta` (a character drawn from Beta Code partly inside a range counts);
  // an empty range where nothing is drawn. Without a usable table the ranges themselves,
  // as the Beta Code is then shown unchanged.
  //
  //   "KAI\\ A)XAIOI\\" (Greek), [5, 10) "A)XAI"  →  the bytes that draw ἀχαι
  std::vector<ByteRange> DisplayRanges(std::string_view beta, bool latin,
                                       std::span<const ByteRange> ranges);
  // Plain text (UTF-8, NFC) for the clipboard and export files; unchanged when the
  // table is not usable.
  std::string PlainGreek(std::string_view beta);
  std::string PlainLatin(std::string_view beta);

  // 1 to 5 (RTF writers set 4, 3 or 5 around their conversions); other values set 1.
  void SetOutputMode(int mode);
  int OutputMode() const { return converter_ ? converter_->output_mode() : -1; }

  // Font numbers of the display fonts, 0 when there is none.
  int greek_display_font() const { return greek_font_; }
  int latin_display_font() const { return latin_font_; }
  const FontFamily* Family(int font_number) const;
  // The logical font of a variant (1 and 8 italic, 2 bold); an empty font for a font
  // number that is not listed.
  LogicalFont FontVariant(int font_number, int variant) const;
  int greatest_height() const { return greatest_height_; }

  // The runs that draw display text. Without a usable table the text is one run in the
  // font selected before, as it stands.
  DisplayDrawing DrawText(int x, int y, std::string_view display_text, bool point_size,
                          bool baseline, bool right_aligned);
  // Display text read back into the characters it draws, and as plain text (NFC).
  std::vector<char32_t> DisplayTextCodes(std::string_view display_text) const;
  std::string DisplayTextToPlainText(std::string_view display_text) const;
  // Display text with its font codes shown as {fN} (and {vN} for variants).
  std::string DescribeDisplayText(std::string_view display_text) const;
  // Single-font text of a conversion that started in the given alphabet, as UTF-8.
  std::string SingleFontToUnicode(std::string_view single_font_text, int start_alphabet) const;

  // Reads the font description file, lets `choose` change it (the font dialog) and, when
  // it returns true, writes it back. True when written.
  bool ModifyFont(std::string_view file_name,
                  const std::function<bool(FontDescription&)>& choose) const;
  // Replaces "Font Files" with keys 1..n = file name "," description.
  bool WriteFontList(const std::vector<std::string>& file_names,
                     const std::vector<std::string>& descriptions) const;
  // The font list as loaded, in font-number order (empty without a converter).
  std::vector<std::string> FontFileNames() const;
  std::vector<std::string> FontDescriptions() const;

 private:
  int Convert(std::string* destination, std::string_view beta, bool single_font, int alphabet);
  bool LoadFont(int font_number, const std::string& file_name, const std::string& description);
  void Problem(std::string text) { problems_.push_back(std::move(text)); }
  // What a glyph byte of display text draws in font n (0: no font code yet, where the
  // byte stands for itself): kMarkGlyph the mark in every font, a byte the font has no
  // character for U+FFFD (control bytes themselves).
  char32_t DrawnCharacter(int font_number, unsigned char glyph) const;

  config::ProfileFiles files_;
  std::unique_ptr<BetaConverter> converter_;
  bool usable_ = false;
  int greek_font_ = 0;
  int latin_font_ = 0;
  int greatest_height_ = 0;
  std::vector<std::string> problems_;
};

}  // namespace kelidon::betacode
