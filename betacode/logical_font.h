#pragma once
// A display font as its font description file gives it: the fields of a Windows
// logical font, the point size, and which variant of its family is meant.
//
//   [Font Characteristics]
//   Height=-16           ; negative: character height
//   Weight=400
//   Italic=0
//   CharSet=161
//   FaceName=GFS Didot  ; at most 31 characters are used
//   PointSize=120        ; tenths of a point, 120 when missing
//   [Char Map]
//   33=391               ; glyph byte (decimal) = character code (hexadecimal)

#include <cstdint>
#include <string>
#include <string_view>

#include "config/profile_file.h"

namespace kelidon::betacode {

inline constexpr std::string_view kFontCharacteristics = "Font Characteristics";
inline constexpr std::string_view kCharMap = "Char Map";
inline constexpr std::size_t kMaxFaceName = 31;
inline constexpr int kDefaultPointSize = 120;

struct LogicalFont {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::string face_name;
  std::uint8_t pitch_and_family = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;

  bool operator==(const LogicalFont&) const = default;

  // Variants 1 and 8 are the font in italics, variant 2 with the weight raised by 300;
  // every other variant is the font unchanged.
  LogicalFont Variant(int variant) const;
};

struct FontDescription {
  LogicalFont font;
  int point_size = kDefaultPointSize;  // tenths of a point

  bool operator==(const FontDescription&) const = default;
};

// Reads "Font Characteristics" of a font description file; missing numbers read as 0.
FontDescription ReadFontDescription(const config::ProfileFiles& files, std::string_view file_name);

// Writes every key of "Font Characteristics" in the order Height, Width, Escapement,
// Orientation, Weight, Italic, Underline, StrikeOut, CharSet, FaceName, PitchAndFamily,
// OutPrecision, ClipPrecision, Quality, PointSize. False when a write failed.
bool WriteFontDescription(const config::ProfileFiles& files, std::string_view file_name,
                          const FontDescription& description);

}  // namespace kelidon::betacode
