/*
 * Loads the fonts listed in the settings profile into a BetaConverter, converts Beta Code through
 * it, and reads the resulting display text back into characters and runs to draw. Load must
 * succeed first: it builds a new converter and calls LoadFont for the listed fonts, which fills
 * the character maps and extends the RTF header. The flag usable_ records whether that worked;
 * while it is false, the conversions hand the Beta Code back unchanged. Display text is read with
 * a current font number that its codes change, and DrawnCharacter turns a glyph byte into the
 * character it draws. The editing methods write to the profile files, not to the loaded converter,
 * so a Reload is needed to see their effect.
 */
#include "betacode/font_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "betacode/utf8.h"

namespace kelidon::betacode {

namespace {

constexpr std::size_t kFontFilesValueBytes = 256;
// Four digits and a terminating zero; LoadFont takes one less than this as the length it keeps of
// a value.
constexpr std::size_t kCodeValueBytes = 5;  // up to 4 hexadecimal digits
constexpr std::string_view kRtfHeaderStart = "{\\rtf1\\ansi \\deff0{\\fonttbl";
constexpr char32_t kReplacement = 0xFFFD;

// The keys that a key list of `bytes` holds: each name and its zero, and a final zero.
std::vector<std::string> KeysWithin(std::vector<std::string> keys, std::size_t bytes) {
  // Starts at 1 for the final zero. Keys "1" and "2" need 1 + 2 + 2 = 5 bytes, so a limit of 4
  // keeps just "1".
  std::size_t used = 1;
  std::size_t n = 0;
  while (n < keys.size() && used + keys[n].size() + 1 <= bytes) used += keys[n++].size() + 1;
  // The result is a prefix of the keys: the first one that does not fit ends the list, even if a
  // shorter one follows. LoadFont relies on this to pair keys with entries by index.
  keys.resize(n);
  return keys;
}

// Leading decimal digits, as a profile reads a number; -1 when there are none or too many.
int LeadingNumber(std::string_view s) {
  int n = 0;
  std::size_t i = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    n = n * 10 + (s[i] - '0');
    // Tested after each digit, so n is at most 99999 before the next multiplication and cannot
    // overflow an int. "12abc" gives 12.
    if (n > 99999) return -1;
  }
  return i == 0 ? -1 : n;
}

// A hexadecimal value of 1 to 4 digits; -1 otherwise.
long HexCode(std::string_view s) {
  // Four digits at most keep the result within 0xFFFF, which fits a long on every platform. A
  // prefix is not accepted: "0x41" fails at the x.
  if (s.empty() || s.size() > 4) return -1;
  long v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return -1;
    v = v * 16 + d;
  }
  return v;
}

// A backslash or brace in a face name would otherwise be read as RTF syntax and upset the grouping
// of the font table.
std::string RtfEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

void AppendLatin1(std::string_view bytes, std::string& out) {
  // The cast keeps bytes from 0x80 up from turning negative where char is signed: E9 must become
  // U+00E9, written as C3 A9.
  for (char b : bytes) AppendUtf8(static_cast<unsigned char>(b), out);
}

}  // namespace

FontTable::FontTable(config::ProfileFiles files) : files_(std::move(files)) {}
FontTable::~FontTable() = default;

bool FontTable::Reload() {
  // Frees the old converter before Load makes the new one, so the two do not exist side by side. A
  // pointer obtained from Family must not be kept across this call.
  converter_.reset();
  return Load();
}

bool FontTable::Load() {
  converter_ = std::make_unique<BetaConverter>();
  // Stays false until the last step, so an early return leaves a converter that can report its
  // error flags but is not used to convert.
  usable_ = false;
  greek_font_ = latin_font_ = 0;
  greatest_height_ = 0;
  problems_.clear();
  BetaConverter& conv = *converter_;
  conv.SetStartAlphabet(kLatin);
  conv.SetOutputMode(kDisplayText);

  const auto keys = KeysWithin(files_.Keys(kFontFilesSection, kConversionFile), kFontListBytes);
  if (keys.empty()) {
    conv.RaiseError(kNoFontFiles);
    Problem(std::string(kConversionFile) + ": no fonts listed in [" +
            std::string(kFontFilesSection) + "]");
    return false;
  }
  // Must be set before the loop, because LoadFont appends an entry for its font to this header.
  conv.rtf_header() = kRtfHeaderStart;
  for (const std::string& key : keys) {
    const std::string value =
        files_.GetString(kFontFilesSection, key, "", kFontFilesValueBytes, kConversionFile);
    // Splits at the first comma, so a description may contain more: "a.ini,Greek, bold" gives the
    // file "a.ini" and the description "Greek, bold". Without a comma the whole value is the file
    // name.
    const auto comma = value.find(',');
    const std::string file_name = value.substr(0, comma);
    const std::string description = comma == std::string::npos ? "" : value.substr(comma + 1);
    if (!LoadFont(LeadingNumber(key), file_name, description)) return false;
  }
  // The lowest font number whose file name holds the mark wins, and 0 remains when none does. The
  // search is case-sensitive.
  for (int n = 1; n <= BetaConverter::kMaxFonts; ++n) {
    const FontFamily* f = conv.Family(n);
    if (!f) continue;
    if (latin_font_ == 0 && f->file_name.find(kLatinFileMark) != std::string::npos) latin_font_ = n;
    if (greek_font_ == 0 && f->file_name.find(kGreekFileMark) != std::string::npos) greek_font_ = n;
  }
  usable_ = conv.error_flags() == 0;
  return usable_;
}

// Returns false, which ends the whole load, when the font has no character map. A bad or repeated
// number merely leaves this font out and returns true. The map is checked first, so a font without
// one fails the load whatever its number.
bool FontTable::LoadFont(int font_number, const std::string& file_name,
                         const std::string& description) {
  BetaConverter& conv = *converter_;
  // The map read once: a file of many keys would otherwise be read again for each.
  const auto entries = file_name.empty() ? std::vector<config::ProfileFiles::Entry>{}
                                         : files_.Entries(kCharMap, file_name);
  // The names keep the order of the entries, so after the cut glyph_keys[k] still belongs to
  // entries[k] in the loop below.
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const auto& entry : entries) names.push_back(entry.key);
  const auto glyph_keys = KeysWithin(std::move(names), kCharMapListBytes);
  if (glyph_keys.empty()) {
    conv.RaiseError(kFontWithoutCharMap);
    Problem((file_name.empty() ? std::string("(no file name)") : file_name) +
            ": no [Char Map] in the font description file");
    return false;
  }
  // Also catches a key that is not a number, for which LeadingNumber gave -1.
  if (font_number < 1 || font_number > BetaConverter::kMaxFonts) {
    Problem(std::string(kConversionFile) + ": font " + file_name +
            " has a number outside 1-16 and is left out");
    return true;
  }
  // The first font listed under a number keeps it.
  if (conv.Family(font_number)) {
    Problem(std::string(kConversionFile) + ": font number " + std::to_string(font_number) +
            " is listed twice; " + file_name + " is left out");
    return true;
  }
  FontFamily family;
  family.file_name = file_name;
  family.description = description;
  family.font = ReadFontDescription(files_, file_name);
  // The lowest height a file can give has no int magnitude: it counts as the highest.
  const std::int32_t height = std::max(family.font.font.height, -INT32_MAX);
  // Heights are compared by magnitude: -16 counts as 16 and outranks 12.
  greatest_height_ = std::max(greatest_height_, static_cast<int>(std::abs(height)));
  conv.rtf_header() += "{\\f" + std::to_string(font_number) + "\\fcharset" +
                       std::to_string(family.font.font.char_set) + " " +
                       RtfEscaped(family.font.font.face_name) + ";}";
  int ignored = 0;
  for (std::size_t k = 0; k < glyph_keys.size(); ++k) {
    // The key is the glyph byte in decimal and the value its character in hexadecimal: "65=0391"
    // says that glyph 65 draws U+0391.
    const int glyph = LeadingNumber(glyph_keys[k]);
    const long code =
        HexCode(entries[k].value.substr(0, kCodeValueBytes - 1));  // as GetString cuts
    // Bytes 0, 1 and 2 end display text or start its font codes, and kMarkGlyph is the
    // unknown-code mark in every font; a blank is a blank.
    const bool glyph_ok = glyph >= 3 && glyph <= 0xFF &&
                          glyph != static_cast<unsigned char>(BetaConverter::kMarkGlyph) &&
                          (glyph != ' ' || code == ' ');
    // HexCode's -1 is caught by the test for code <= 0, before the cast to an unsigned type.
    if (!glyph_ok || code <= 0 ||
        static_cast<std::size_t>(code) >= BetaConverter::kCharacterMapSize) {
      ++ignored;
      continue;
    }
    // The map is stored in both directions: glyph to character here, for reading display text
    // back, and character to font and glyph in the converter, for producing it.
    family.glyph_codes[static_cast<std::size_t>(glyph)] = static_cast<char32_t>(code);
    conv.AddMapEntry(static_cast<std::uint32_t>(code), font_number, static_cast<unsigned>(glyph));
  }
  if (ignored != 0)
    Problem(file_name + ": " + std::to_string(ignored) +
            " [Char Map] entries left out (glyph byte outside 3-255 or the mark's byte 26, or "
            "code beyond the map)");
  conv.SetFamily(font_number, std::move(family));
  return true;
}

// Null means there is no such font. The display text readers pass whatever byte follows a font
// code and rely on that answer.
const FontFamily* FontTable::Family(int font_number) const {
  return converter_ ? converter_->Family(font_number) : nullptr;
}

LogicalFont FontTable::FontVariant(int font_number, int variant) const {
  const FontFamily* f = Family(font_number);
  return f ? f->font.font.Variant(variant) : LogicalFont{};
}

void FontTable::SetOutputMode(int mode) {
  if (!converter_) return;
  // Every mode outside the range from kDisplayText to kRtfBodyAndClosing is passed on as the one
  // value -1.
  converter_->SetOutputMode(mode >= kDisplayText && mode <= kRtfBodyAndClosing ? mode : -1);
}

int FontTable::Convert(std::string* destination, std::string_view beta, bool single_font,
                       int alphabet) {
  // Without usable fonts the caller gets its Beta Code back, and the return value is still 1.
  if (!usable_) {
    destination->assign(beta);
    return 1;
  }
  char buffer[BetaConverter::kOutputCapacity];
  converter_->SetStartAlphabet(alphabet);
  const int mode = converter_->output_mode();
  const std::size_t n =
      converter_->Convert(beta, buffer, sizeof buffer, single_font ? kSingleFont : mode);
  converter_->SetOutputMode(mode);  // single-font text is asked for per call
  // Assigned by length, so a zero byte within the output would not cut it short.
  destination->assign(buffer, n);
  return 1;
}

// Finds which display bytes draw the given ranges of the Beta Code. The result has one range per
// input range, at the same index.
std::vector<ByteRange> FontTable::DisplayRanges(std::string_view beta, bool latin,
                                                std::span<const ByteRange> ranges) {
  if (!usable_) return {ranges.begin(), ranges.end()};
  converter_->SetStartAlphabet(latin ? kLatin : kGreek);
  std::vector<std::size_t> sources;
  const std::string display = converter_->DisplayTextWithSources(beta, &sources);
  std::vector<ByteRange> out(ranges.size());
  // What a display byte draws runs from its source to the next byte's greater source.
  std::vector<std::size_t> ends(sources.size(), beta.size());
  // Runs backwards so that bytes sharing a source share its end. Sources 0 0 2 5 for a text of 6
  // bytes give ends 2 2 5 6; the range [1, 3) then meets display bytes 0 to 2 and becomes [0, 3).
  for (std::size_t b = sources.size(); b-- > 1;)
    ends[b - 1] = sources[b] > sources[b - 1] ? sources[b] : ends[b];
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    const ByteRange& range = ranges[r];
    std::size_t first = sources.size();
    std::size_t last = 0;
    for (std::size_t b = 0; b < sources.size(); ++b) {
      if (sources[b] < range.end && ends[b] > range.begin) {
        first = std::min(first, b);
        last = b + 1;
      }
    }
    // A range that no display byte overlaps stays {0, 0}, so the later results keep their places.
    if (first < last) out[r] = {first, last};
  }
  return out;
}

int FontTable::ConvertGreek(std::string* destination, std::string_view beta, bool single_font) {
  return Convert(destination, beta, single_font, kGreek);
}

int FontTable::ConvertLatin(std::string* destination, std::string_view beta, bool single_font) {
  return Convert(destination, beta, single_font, kLatin);
}

std::string FontTable::PlainGreek(std::string_view beta) {
  if (!usable_) return std::string(beta);
  converter_->SetStartAlphabet(kGreek);
  return converter_->ConvertToUnicode(beta);
}

std::string FontTable::PlainLatin(std::string_view beta) {
  if (!usable_) return std::string(beta);
  converter_->SetStartAlphabet(kLatin);
  return converter_->ConvertToUnicode(beta);
}

DisplayDrawing FontTable::DrawText(int x, int y, std::string_view text, bool point_size,
                                   bool baseline, bool right_aligned) {
  DisplayDrawing drawing;
  drawing.x = x;
  drawing.y = y;
  drawing.point_size = point_size;
  // Right alignment takes precedence: a request for both is drawn without the baseline.
  drawing.baseline = baseline && !right_aligned;
  drawing.right_aligned = right_aligned;
  // The length is checked on the whole text, before a zero byte could end it. The error flag
  // raised here does not touch usable_, so later calls still draw.
  if (text.size() > kMaxDisplayText) {
    if (converter_) converter_->RaiseError(kTextTooLong);
    drawing.result = 0;
    return drawing;
  }
  if (!usable_) {
    // With no fonts to read the glyphs through, the whole text becomes one run of font 0 and its
    // bytes are taken as Latin-1, font codes included.
    DisplayRun run;
    AppendLatin1(text, run.text);
    drawing.runs.push_back(std::move(run));
    return drawing;
  }
  DisplayRun run;
  int glyph_font = 0;  // whose glyph bytes follow; the run's font may draw alike
  // Ends a run but keeps its font and variant for the next one. Runs without text are dropped, so
  // two codes in a row leave nothing empty behind.
  const auto close_run = [&] {
    if (!run.text.empty()) drawing.runs.push_back(run);
    run.text.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == 0) break;
    if ((b == BetaConverter::kFontSwitch || b == BetaConverter::kVariantSwitch) &&
        i + 1 < text.size()) {
      // Consumes the byte after the code, so a value of 0, 1 or 2 there is not mistaken for the
      // end of the text or another code.
      const int k = static_cast<unsigned char>(text[++i]);
      if (b == BetaConverter::kFontSwitch) {
        // A font beyond the list selects nothing.
        const FontFamily* next = Family(k);
        if (!next) {
          close_run();
          continue;
        }
        // Updated even when the run goes on below. If fonts 2 and 5 draw alike, 01 02 'a' 01 05
        // 'b' is one run of font 2, yet b must be read through the map of font 5.
        glyph_font = k;
        const FontFamily* current = Family(run.font_number);
        // A switch between two fonts that draw alike (a face's characters spread over
        // several font files) keeps the run whole, so marks stay on their letters.
        if (current && current->font == next->font && (!right_aligned || run.variant == 0))
          continue;
        close_run();
        run.font_number = k;
        if (right_aligned) run.variant = 0;
      } else {
        close_run();
        // Variants are written from 1, so 02 03 selects variant 2. A value out of range ends the
        // run but leaves the variant as it was.
        if (k >= 1 && k <= BetaConverter::kVariantsPerFont) run.variant = k - 1;
      }
      continue;
    }
    // Reached when a code is the last byte: with no value after it, the text ends here.
    if (b == BetaConverter::kFontSwitch || b == BetaConverter::kVariantSwitch) break;
    AppendUtf8(DrawnCharacter(glyph_font, b), run.text);
  }
  close_run();
  return drawing;
}

char32_t FontTable::DrawnCharacter(int font_number, unsigned char glyph) const {
  // Tested before the font's map, so the mark reads the same in every font, font 0 included.
  if (glyph == static_cast<unsigned char>(BetaConverter::kMarkGlyph)) return kUnknownCodeMark;
  char32_t code =
      font_number == 0 || !converter_ ? glyph : converter_->GlyphCode(font_number, glyph);
  // A code of 0 means the font has no character for this glyph. Control bytes such as the tab then
  // stand for themselves; other bytes become U+FFFD.
  if (code == 0) code = glyph < 0x20 ? glyph : kReplacement;
  return code;
}

// Reads the codes as DrawText does, but variants are skipped, as they do not change the character,
// and there is no length limit. A switch to an unknown font leaves the current one in force.
std::vector<char32_t> FontTable::DisplayTextCodes(std::string_view text) const {
  std::vector<char32_t> codes;
  int font = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == 0) break;
    if (b == BetaConverter::kFontSwitch || b == BetaConverter::kVariantSwitch) {
      if (i + 1 >= text.size()) break;
      const int k = static_cast<unsigned char>(text[++i]);
      if (b == BetaConverter::kFontSwitch && Family(k)) font = k;
      continue;
    }
    codes.push_back(DrawnCharacter(font, b));
  }
  return codes;
}

std::string FontTable::DisplayTextToPlainText(std::string_view text) const {
  return BetaConverter::CodesToPlainText(DisplayTextCodes(text));
}

std::string FontTable::DescribeDisplayText(std::string_view text) const {
  std::string out;
  int font = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == 0) break;
    if (b == BetaConverter::kFontSwitch || b == BetaConverter::kVariantSwitch) {
      if (i + 1 >= text.size()) break;
      const int k = static_cast<unsigned char>(text[++i]);
      // The marker shows the code as written, even for a font that is not loaded; the bytes after
      // it are then still read through the previous font.
      out += (b == BetaConverter::kFontSwitch ? "{f" : "{v") + std::to_string(k) + "}";
      if (b == BetaConverter::kFontSwitch && Family(k)) font = k;
      continue;
    }
    AppendUtf8(DrawnCharacter(font, b), out);
  }
  return out;
}

std::string FontTable::SingleFontToUnicode(std::string_view text, int start_alphabet) const {
  std::string out;
  // The text is read without font codes, so the alphabet picks the font by fixed number: 2 for
  // kGreek, 1 for any other value. The fonts that Load found by file name play no part.
  const int font = start_alphabet == kGreek ? 2 : 1;
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b == 0) break;
    AppendUtf8(DrawnCharacter(font, b), out);
  }
  return out;
}

bool FontTable::ModifyFont(std::string_view file_name,
                           const std::function<bool(FontDescription&)>& choose) const {
  FontDescription d = ReadFontDescription(files_, file_name);
  // When choose returns false the file is left untouched.
  if (!choose(d)) return false;
  return WriteFontDescription(files_, file_name, d);
}

bool FontTable::WriteFontList(const std::vector<std::string>& file_names,
                              const std::vector<std::string>& descriptions) const {
  // Clearing the section first removes numbers beyond the new list: going from five fonts to three
  // would otherwise leave 4 and 5 listed.
  files_.DeleteSection(kFontFilesSection, kConversionFile);  // may not be there yet
  bool ok = true;
  for (std::size_t i = 0; i < file_names.size(); ++i) {
    const std::string description = i < descriptions.size() ? descriptions[i] : "";
    // The write stands before && so that it is attempted even after an earlier one failed. The key
    // i + 1 becomes the font number at the next load.
    ok = files_.WriteString(kFontFilesSection, std::to_string(i + 1),
                            file_names[i] + "," + description, kConversionFile) &&
         ok;
  }
  return ok;
}

std::vector<std::string> FontTable::FontFileNames() const {
  std::vector<std::string> names;
  if (!converter_) return names;
  for (int n = 1; n <= converter_->FontCount(); ++n) {
    const FontFamily* f = converter_->Family(n);
    // A number without a font gets an empty name, so that entry i remains font i + 1 and matches
    // FontDescriptions index for index.
    names.push_back(f ? f->file_name : std::string());
  }
  return names;
}

std::vector<std::string> FontTable::FontDescriptions() const {
  std::vector<std::string> list;
  if (!converter_) return list;
  for (int n = 1; n <= converter_->FontCount(); ++n) {
    const FontFamily* f = converter_->Family(n);
    list.push_back(f ? f->description : std::string());
  }
  return list;
}

}  // namespace kelidon::betacode
