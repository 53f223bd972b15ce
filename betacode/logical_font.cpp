/*
 * Moves a font's fields between memory and one section of a profile file, and derives the italic
 * or bold form of a font already read. Reading and writing each go through the same fifteen keys,
 * so a key renamed or added on one side alone no longer survives a round trip. No state is kept
 * between calls.
 */
#include "betacode/logical_font.h"

#include <algorithm>
#include <limits>

namespace kelidon::betacode {

namespace {

constexpr int kBoldIncrease = 300;

// Keeps the low eight bits and does not clamp: 161 stays 161, 256 becomes 0 and -1 becomes 255.
std::uint8_t ByteValue(std::int32_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace

LogicalFont LogicalFont::Variant(int variant) const {
  // Works on a copy, so the font it is called on keeps its own style. For variant 2 a weight of
  // 400 gives 700, and any weight above 2147483347 ends at 2147483647 instead of overflowing.
  LogicalFont f = *this;
  if (variant == 1 || variant == 8) f.italic = 1;
  // A weight read from a damaged file may be near the int's top; bold stops there.
  if (variant == 2)
    f.weight = std::min(f.weight, std::numeric_limits<std::int32_t>::max() - kBoldIncrease) +
               kBoldIncrease;
  return f;
}

FontDescription ReadFontDescription(const config::ProfileFiles& files, std::string_view file_name) {
  const auto num = [&](std::string_view key) {
    return files.GetInt(kFontCharacteristics, key, 0, file_name);
  };
  FontDescription d;
  LogicalFont& f = d.font;
  f.height = num("Height");
  f.width = num("Width");
  f.escapement = num("Escapement");
  f.orientation = num("Orientation");
  f.weight = num("Weight");
  f.italic = ByteValue(num("Italic"));
  f.underline = ByteValue(num("Underline"));
  f.strike_out = ByteValue(num("StrikeOut"));
  f.char_set = ByteValue(num("CharSet"));
  f.face_name = files.GetString(kFontCharacteristics, "FaceName", "", kMaxFaceName + 1, file_name);
  f.pitch_and_family = ByteValue(num("PitchAndFamily"));
  f.out_precision = ByteValue(num("OutPrecision"));
  f.clip_precision = ByteValue(num("ClipPrecision"));
  f.quality = ByteValue(num("Quality"));
  // Bypasses num, whose fallback of 0 would replace the default size.
  d.point_size = files.GetInt(kFontCharacteristics, "PointSize", kDefaultPointSize, file_name);
  return d;
}

bool WriteFontDescription(const config::ProfileFiles& files, std::string_view file_name,
                          const FontDescription& d) {
  const LogicalFont& f = d.font;
  // The array's order is the order of writing. The byte fields are promoted to int by to_string,
  // so 161 is written as the digits "161", not as one character.
  const std::pair<std::string_view, std::string> keys[] = {
      {"Height", std::to_string(f.height)},
      {"Width", std::to_string(f.width)},
      {"Escapement", std::to_string(f.escapement)},
      {"Orientation", std::to_string(f.orientation)},
      {"Weight", std::to_string(f.weight)},
      {"Italic", std::to_string(f.italic)},
      {"Underline", std::to_string(f.underline)},
      {"StrikeOut", std::to_string(f.strike_out)},
      {"CharSet", std::to_string(f.char_set)},
      {"FaceName", f.face_name.substr(0, kMaxFaceName)},
      {"PitchAndFamily", std::to_string(f.pitch_and_family)},
      {"OutPrecision", std::to_string(f.out_precision)},
      {"ClipPrecision", std::to_string(f.clip_precision)},
      {"Quality", std::to_string(f.quality)},
      {"PointSize", std::to_string(d.point_size)},
  };
  bool ok = true;
  // The write stands before "&& ok", so a failed key does not keep the later ones from being
  // written, while one failure still makes the result false.
  for (const auto& [key, value] : keys)
    ok = files.WriteString(kFontCharacteristics, key, value, file_name) && ok;
  return ok;
}

}  // namespace kelidon::betacode
