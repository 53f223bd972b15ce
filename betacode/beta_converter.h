#pragma once
// Beta Code → character codes → display text, single-font text, RTF or plain Unicode.
//
// Stage 1 parses Beta Code into character codes (Unicode code points, whole in a
// char32_t), joining each letter with the diacritics that follow it through the
// composition tables, or writing the letter and its combining marks where a table has no
// character, and then composes them into NFC (UnicodeForm), the one form every output
// takes:
//
//   A)/NQRWPOS   (Greek)  →  U+1F04 ν θ ρ ω π ο ς      (final sigma at the word end)
//   *)/ANQRWPOS  (Greek)  →  U+1F0C ν θ ρ ω π ο ς      (Α U+0313 U+0301, composed: Ἄ)
//   E(=KE        (Greek)  →  U+1F11 U+0342 κ ε         (no precomposed ἑ͂)
//   &CAESAR$     (Greek)  →  C A E S A R                  (& switches to Latin, $ back)
//   LO/GOS)      (Greek)  →  λ ό γ ο ς                    (a sigma carries no breathing
//                                                         or mark: they are dropped)
//   A#6B %24     (Greek)  →  α U+FFFD β ␠ U+FFFD          (numbered codes the tables lack:
//                                                         kUnknownCodeMark, counted in
//                                                         unknown_codes())
//
// Stage 2 looks each code up in the character map built from the font description files
// (high byte: font number 1-16, low byte: glyph byte in that font); a code that the font
// of the glyph before it also has stays in that font, and a code that no font has is
// drawn as its letter and marks. It writes, by the output mode:
//
//   1 display text   glyph bytes, a font switch 0x01 N before a glyph of another font
//                    than the one before it (blanks never switch):  01 02 'a' 'b' ' ' 'c'
//   6 single font    glyph bytes only; a glyph of a font other than 2 (Greek start) or
//                    1 (Latin start) is written as a blank
//   2 to 5 RTF       2 header+body+closing, 3 body, 4 header+body, 5 body+closing; every
//                    character as itself, "\" "{" "}" escaped, others as \uN?
//
// kUnknownCodeMark has no place in the character map: display and single-font text
// write it as the byte kMarkGlyph (0x1A), which reads back as the mark in every font and
// never switches fonts, and RTF as \u-3? in the font in use.
//
// Plain text (ConvertToUnicode) needs no fonts: stage 1, then UTF-8. Every conversion works in
// fixed buffers and allocates nothing, except the std::string overloads for texts of any length.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/logical_font.h"
#include "betacode/unknown_codes.h"

namespace kelidon::betacode {

enum Alphabet : int { kGreek = 1, kLatin = 2 };

// What a byte after a small sigma says of the sigma's form: the word ends there (final ς,
// at a blank, a line break or punctuation), goes on (medial σ, at a letter other than S,
// "!", "'" or "-"), or the byte is passed over (marks, digits, S, other codes).
enum class SigmaContext { kEndsWord, kContinuesWord, kPassedOver };
SigmaContext SigmaContextOf(char c);

enum OutputMode : int {
  kKeepOutputMode = 0,  // as an argument of Convert: the mode set before
  kDisplayText = 1,
  kRtfDocument = 2,
  kRtfBody = 3,
  kRtfHeaderAndBody = 4,
  kRtfBodyAndClosing = 5,
  kSingleFont = 6,
};

// Bits of BetaConverter::error_flags().
enum ConverterError : std::uint32_t {
  kBadStartAlphabet = 1u << 0,
  kBadOutputMode = 1u << 1,
  kUnmappedCode = 1u << 2,  // a code no font has was dropped
  kNoFontFiles = 1u << 4,   // "Font Files" lists nothing
  kFontWithoutCharMap = 1u << 5,
  kTextTooLong = 1u << 6,  // display text over 1024 bytes was not drawn
};

// One font family of the font store: what its description file says.
struct FontFamily {
  bool present = false;
  std::string file_name;
  std::string description;
  FontDescription font;
  // Glyph byte → character code, from this font's own "Char Map" (0: no glyph there).
  // Display text is read back through it, whichever font won the character map.
  std::array<char32_t, 256> glyph_codes{};
};

class BetaConverter {
 public:
  static constexpr std::size_t kCodeCapacity = 1024;    // codes, with the terminating 0
  static constexpr std::size_t kOutputCapacity = 1024;  // bytes, with the terminating 0
  static constexpr std::size_t kCharacterMapSize = 12320;
  static constexpr std::size_t kRtfReserve = 16;  // RTF stops with fewer bytes left
  static constexpr int kMaxFonts = 16;
  static constexpr int kVariantsPerFont = 16;
  static constexpr char kFontSwitch = 1;     // display text: 01 N selects font N
  static constexpr char kVariantSwitch = 2;  // display text: 02 N selects variant N-1
  // Display and single-font text: kUnknownCodeMark, in whatever font is in use. ASCII's
  // "substitute"; no font description file can give this byte a glyph.
  static constexpr char kMarkGlyph = 0x1A;

  BetaConverter();

  // 1 Greek or 2 Latin; any other value sets 1 (Greek) and an error flag.
  void SetStartAlphabet(int alphabet);
  int start_alphabet() const { return start_alphabet_; }
  // 1 to 6; any other value sets 1 and an error flag.
  void SetOutputMode(int mode);
  int output_mode() const { return output_mode_; }

  // Stage 1 into codes, composed into NFC (capacity counts the terminating 0, at most
  // kCodeCapacity are used); returns the number of codes before the terminating 0.
  std::size_t ParseCodes(std::string_view text, char32_t* codes, std::size_t capacity);

  // Both stages into destination (capacity counts the terminating 0, at most
  // kOutputCapacity bytes are used). Returns the bytes written before the 0.
  std::size_t Convert(std::string_view text, char* destination, std::size_t capacity,
                      int output_mode = kKeepOutputMode);
  // Stage 2 alone, over codes of stage 1. In display and single-font text, code_of_byte
  // (when given) receives for each byte written the index of the code that wrote it.
  std::size_t WriteOutput(const char32_t* codes, std::size_t count, char* destination,
                          std::size_t capacity, int output_mode,
                          std::vector<std::size_t>* code_of_byte = nullptr);
  // Display text as Convert writes it, and for each of its bytes the offset in `text` of
  // the Beta Code that wrote it: a letter's glyph comes from its "*" (a capital) or its
  // first character, a font switch from the glyph after it.
  //
  //   "KAI\ *)A/NQRWPOS" (Greek)  →  κ α ὶ ␠ Ἄ ν ...   sources 0 1 2 4 5 9 ...
  std::string DisplayTextWithSources(std::string_view text, std::vector<std::size_t>* sources);

  // Plain text: UTF-8 in NFC form, no fonts involved. The
  // bounded form stops at 1023 codes like Convert, before a character that would not
  // fit, and writes the terminating 0; the string form takes texts of any length.
  std::size_t ConvertToUnicode(std::string_view text, char* destination, std::size_t capacity);
  std::string ConvertToUnicode(std::string_view text);
  // The string form appended to out, with the converter's own buffers: a stream of lines
  // converted one after another allocates only while its longest line grows them.
  void AppendUnicode(std::string_view text, std::string& out);
  // Character codes (for example read back from display text) as plain text.
  static std::string CodesToPlainText(const std::vector<char32_t>& codes);

  // Character map: n × 256 + glyph byte, 0 when no font has the code.
  std::uint16_t MapEntry(std::uint32_t code) const {
    return code < kCharacterMapSize ? character_map_[code] : 0;
  }
  // Gives the code to font n's glyph unless a font has it already (the first font in
  // "Font Files" order wins). False when the code lies beyond the map or was taken.
  bool AddMapEntry(std::uint32_t code, int font_number, unsigned glyph);

  // Font store, by font number 1 to 16.
  void SetFamily(int font_number, FontFamily family);
  const FontFamily* Family(int font_number) const;
  int FontCount() const;  // the highest font number present, 0 when none
  // The character that glyph byte draws in font n; a blank is a blank and kMarkGlyph
  // the mark in every font.
  char32_t GlyphCode(int font_number, unsigned char glyph) const;

  std::string& rtf_header() { return rtf_header_; }
  const std::string& rtf_header() const { return rtf_header_; }

  // The numbered codes converted into kUnknownCodeMark since the last Clear.
  const UnknownCodes& unknown_codes() const { return unknown_codes_; }
  void ClearUnknownCodes() { unknown_codes_.Clear(); }

  std::uint32_t error_flags() const { return error_flags_; }
  void RaiseError(std::uint32_t flags) { error_flags_ |= flags; }
  void ClearErrors() { error_flags_ = 0; }

 private:
  // The glyph of font n for the code, 0 when that font has none.
  unsigned FamilyGlyph(int font_number, char32_t code) const;
  std::uint16_t OutputEntry(char32_t code, int current_font, int output_mode) const;
  // Calls put(code, entry) for the code's glyph, or for the glyphs of its letter and
  // marks when no font has the code itself.
  template <class Put>
  void ForEachGlyph(char32_t code, int current_font, int output_mode, Put&& put);
  std::size_t WriteRtf(const char32_t* codes, std::size_t count, char* destination,
                       std::size_t limit, int output_mode);

  int start_alphabet_ = kLatin;
  int output_mode_ = kDisplayText;
  std::uint32_t error_flags_ = 0;
  UnknownCodes unknown_codes_;
  std::array<std::uint16_t, kCharacterMapSize> character_map_{};
  std::array<char32_t, kCodeCapacity> codes_{};
  std::array<char32_t, kCodeCapacity> composed_{};  // stage 1 after composition
  // Per font: code → glyph byte (0 none), every font's own map whichever font won the
  // character map; allocated with the first entry.
  std::vector<std::uint8_t> family_glyphs_;
  std::vector<char32_t> line_codes_;  // AppendUnicode's stage 1 and composition
  std::vector<char32_t> line_composed_;
  std::array<FontFamily, kMaxFonts> families_{};
  std::string rtf_header_;
};

}  // namespace kelidon::betacode
