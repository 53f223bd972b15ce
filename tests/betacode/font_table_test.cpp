/*
 * Checks the font table, largely against small ini files written into a temporary directory:
 * loading, conversion, runs for drawing, and writing the files back. BETACONV.INI numbers the font
 * files, and a font file maps glyph bytes to character codes. Load merges these into one map from
 * code to font and byte, which the conversions use; DrawText turns glyph bytes back into
 * characters. In display text byte 1 and a number select a font, byte 2 and a number a variant.
 * Files must be written before Load, and a changed list is picked up by Reload.
 */
#include "betacode/font_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/temp_dir.h"

namespace kelidon::betacode {
namespace {

using testing::TempDir;

// A font description file: a face and "Char Map" lines (glyph byte = hexadecimal code).
std::string FontFile(std::string_view face, std::string_view char_map,
                     std::string_view extra = "PointSize=100\n") {
  return "[Font Characteristics]\nHeight=-13\nWeight=400\nCharSet=161\nFaceName=" +
         std::string(face) + "\n" + std::string(extra) + "[Char Map]\n" + std::string(char_map);
}

class FontTableTest : public ::testing::Test {
 protected:
  // Font 1 (lat.ini): a b c , blank; font 2 (grk.ini): α at "a", β at "b", and also "c".
  void WriteTwoFonts(std::string_view font_files = "1=lat.ini,Latin\n2=grk.ini,Greek\n") {
    dir.Write("BETACONV.INI", "[Font Files]\n" + std::string(font_files));
    dir.Write("lat.ini", FontFile("Latin Face", "97=61\n98=62\n99=63\n44=2C\n32=20\n"));
    dir.Write("grk.ini", FontFile("Greek Face", "97=3B1\n98=3B2\n99=63\n", ""));
  }
  FontTable Table() { return FontTable(config::ProfileFiles(dir.path())); }
  TempDir dir;
};

TEST_F(FontTableTest, LoadsFontsCharacterMapAndRtfHeader) {
  WriteTwoFonts();
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  EXPECT_TRUE(table.load_problems().empty());
  const BetaConverter& conv = *table.converter();
  // A map entry is the font number times 256 plus the glyph byte: α is 2 * 256 + 97 = 609.
  EXPECT_EQ(conv.MapEntry(0x03B1), 2 * 256 + 'a');
  EXPECT_EQ(conv.MapEntry('c'), 1 * 256 + 'c');  // the first font listed wins
  EXPECT_EQ(conv.rtf_header(),
            "{\\rtf1\\ansi \\deff0{\\fonttbl{\\f1\\fcharset161 Latin Face;}"
            "{\\f2\\fcharset161 Greek Face;}");
  EXPECT_EQ(table.latin_display_font(), 1);
  EXPECT_EQ(table.greek_display_font(), 2);
  // PointSize counts tenths of a point, so 100 is 10 points and the default 120 is 12.
  EXPECT_EQ(table.Family(1)->font.point_size, 100);
  EXPECT_EQ(table.Family(2)->font.point_size, 120);  // no PointSize: 12 points
  EXPECT_EQ(table.Family(2)->description, "Greek");
  EXPECT_EQ(table.greatest_height(), 13);
  EXPECT_EQ(table.OutputMode(), kDisplayText);
}

TEST_F(FontTableTest, FirstFontInFileOrderWinsNotLowestNumber) {
  WriteTwoFonts("2=grk.ini,Greek\n1=lat.ini,Latin\n");
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  // Both fonts have c. Font 2 is listed first, so the entry is 2 * 256 + 99 = 611, though font 1
  // has the lower number.
  EXPECT_EQ(table.converter()->MapEntry('c'), 2 * 256 + 'c');
}

TEST_F(FontTableTest, DisplayFontsMatchFileNameMarksInExactCase) {
  dir.Write("BETACONV.INI", "[Font Files]\n1=LAT.INI,x\n2=kelgrk.ini,y\n3=mylat.ini,z\n");
  for (const char* name : {"LAT.INI", "kelgrk.ini", "mylat.ini"})
    dir.Write(name, FontFile("F", "65=41\n"));
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  // LAT.INI differs in case and is passed over, so the Latin font is 3 and not 1. The mark may
  // stand inside a name, as in kelgrk.ini and mylat.ini.
  EXPECT_EQ(table.latin_display_font(), 3);
  EXPECT_EQ(table.greek_display_font(), 2);
}

TEST_F(FontTableTest, ConvertsThroughTheTable) {
  WriteTwoFonts();
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  std::string out;
  EXPECT_EQ(table.ConvertGreek(&out, "AB, &c", false), 1);
  // α and β come from font 2; the comma exists in font 1 alone, so a font code precedes it, and c
  // then stays in font 1. The literal is split because \x02ab would be read as one hexadecimal
  // escape.
  EXPECT_EQ(out,
            "\x01\x02"
            "ab\x01\x01, c");
  // A character that the font before it has too stays in that font.
  table.ConvertGreek(&out, "AB&c", false);
  EXPECT_EQ(out,
            "\x01\x02"
            "abc");
  // A single-font Greek conversion blanks font 1's glyphs but keeps those font 2 has.
  table.ConvertGreek(&out, "AB, &c", true);
  // Font 2 has neither the comma nor the space, so both become blanks, which gives the two spaces;
  // no font codes are written.
  EXPECT_EQ(out, "ab  c");
  table.ConvertLatin(&out, "c", false);
  EXPECT_EQ(out,
            "\x01\x01"
            "c");
  table.SetOutputMode(kRtfBody);
  table.ConvertLatin(&out, "c", false);
  // In the RTF body a font change closes the current group and opens a new one, where display text
  // has bytes 1 and 1.
  EXPECT_EQ(out, "}{\\f1 c");
  table.SetOutputMode(6);  // not one a caller may set
  EXPECT_EQ(table.OutputMode(), kDisplayText);
  EXPECT_EQ(table.PlainGreek("*)/A"), "Ἄ");
}

// When nothing can be loaded the table may still be called: conversions hand the input through
// unchanged, and drawing gives one run in font 0.
TEST_F(FontTableTest, DamagedFilesLeaveTheTableUnusable) {
  const struct {
    const char* what;
    const char* betaconv;
    const char* font;
  } cases[] = {
      {"no file", nullptr, nullptr},
      {"no Font Files", "[Other]\n1=lat.ini,x\n", "[Char Map]\n65=41\n"},
      {"empty Font Files", "[Font Files]\n", "[Char Map]\n65=41\n"},
      {"no Char Map", "[Font Files]\n1=lat.ini,x\n", "[Font Characteristics]\nFaceName=F\n"},
      {"empty Char Map", "[Font Files]\n1=lat.ini,x\n", "[Char Map]\n"},
      {"missing font file", "[Font Files]\n1=gone.ini,x\n", "[Char Map]\n65=41\n"},
      {"no file name", "[Font Files]\n1=,x\n", "[Char Map]\n65=41\n"},
  };
  for (const auto& c : cases) {
    TempDir d;
    if (c.betaconv) d.Write("BETACONV.INI", c.betaconv);
    if (c.font) d.Write("lat.ini", c.font);
    FontTable table{config::ProfileFiles(d.path())};
    EXPECT_FALSE(table.Load()) << c.what;
    EXPECT_FALSE(table.usable());
    EXPECT_FALSE(table.load_problems().empty()) << c.what;
    std::string out;
    // The result is 1 even here, so the return value alone does not tell a caller that nothing was
    // converted.
    EXPECT_EQ(table.ConvertGreek(&out, "A)/NQRWPOS", false), 1);
    EXPECT_EQ(out, "A)/NQRWPOS") << c.what;
    EXPECT_EQ(table.PlainLatin("a/"), "a/");
    const DisplayDrawing drawing = table.DrawText(0, 0, "A)/", false, false, false);
    ASSERT_EQ(drawing.runs.size(), 1u);
    EXPECT_EQ(drawing.runs[0].font_number, 0);
    EXPECT_EQ(drawing.runs[0].text, "A)/");
  }
}

TEST_F(FontTableTest, EntriesThatCannotBePlacedAreLeftOut) {
  dir.Write(
      "BETACONV.INI",
      "[Font Files]\n1=lat.ini,Latin\n17=big.ini,x\n0=zero.ini,y\nx=bad.ini,z\n1=dup.ini,w\n");
  // Kept are 65=41 and 71=10. Refused are codes 3020 and FFFF, bytes 0, 1, 2 and 26, byte 32 for a
  // character other than the blank, bytes above 255, and codes that are not hexadecimal, are empty
  // or have five digits.
  dir.Write("lat.ini", FontFile("F",
                                "65=41\n66=3020\n67=FFFF\n0=42\n1=43\n2=44\n256=45\n32=46\n"
                                "68=zz\n69=\n70=12345\n71=10\n999999999999=47\n26=49\n"));
  for (const char* name : {"big.ini", "zero.ini", "bad.ini", "dup.ini"})
    dir.Write(name, FontFile("G", "72=48\n"));
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  EXPECT_EQ(table.load_problems().size(), 5u);  // four fonts and lat.ini's entries
  const BetaConverter& conv = *table.converter();
  // Font numbers 17, 0 and x are refused, and the second font 1 does not replace the first.
  EXPECT_EQ(conv.FontCount(), 1);
  EXPECT_EQ(conv.MapEntry('A'), 256 + 65);
  EXPECT_EQ(conv.MapEntry(0x10), 256 + 71);
  EXPECT_EQ(conv.MapEntry('H'), 0);  // only in fonts that were left out
  // Byte 26 is the unknown-code mark's in display text: no font draws anything else there.
  for (char32_t code : {U'B', U'C', U'D', U'E', U'F', U'G', U'I'})
    EXPECT_EQ(conv.MapEntry(code), 0);
  EXPECT_EQ(conv.MapEntry(0x3020), 0);
  EXPECT_EQ(conv.MapEntry(0xFFFF), 0);
}

TEST_F(FontTableTest, DrawTextYieldsRunsPerFontCode) {
  WriteTwoFonts();
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  // "c" before any code, α β in font 2, variant 2 of it, then font 9 (not listed), font 1.
  const std::string text =
      "c\x01\x02"
      "ab\x02\x03"
      "a\x01\x09"
      "b\x01\x01"
      "c\t,";
  // The byte after 2 is the variant plus one, so 3 gives variant 2, while the byte after 1 is the
  // font number itself. Font 9 is unknown: the run ends but font 2 goes on, and variant 2 lasts
  // through the change to font 1.
  const DisplayDrawing left = table.DrawText(5, 3, text, false, true, false);
  EXPECT_EQ(left.result, 1);
  EXPECT_TRUE(left.baseline);
  ASSERT_EQ(left.runs.size(), 5u);
  const struct {
    int font, variant;
    const char* text;
  } expected[] = {{0, 0, "c"}, {2, 0, "αβ"}, {2, 2, "α"}, {2, 2, "β"}, {1, 2, "c\t,"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(left.runs[i].font_number, expected[i].font) << i;
    EXPECT_EQ(left.runs[i].variant, expected[i].variant) << i;
    EXPECT_EQ(left.runs[i].text, expected[i].text) << i;
  }
  const DisplayDrawing right = table.DrawText(100, 3, text, false, true, true);
  ASSERT_EQ(right.runs.size(), 5u);
  EXPECT_FALSE(right.baseline);
  EXPECT_EQ(right.runs[4].variant, 0);  // a font code there selects variant 0

  // 1025 bytes exceed the limit: the text is not cut short, the result is 0 and the converter
  // records the error.
  const DisplayDrawing too_long = table.DrawText(0, 0, std::string(1025, 'a'), false, false, false);
  EXPECT_EQ(too_long.result, 0);
  EXPECT_TRUE(too_long.runs.empty());
  EXPECT_TRUE(table.converter()->error_flags() & kTextTooLong);
}

TEST(FontRunPlacementTest, RightAlignedRunsAreDrawnWhileXIsPositive) {
  // Widths 30, 40, 50 ending at x = 70: the last run spans 20..70, the middle one
  // -20..20 (drawn: its right end is positive), the first is not drawn.
  const auto placed = PlaceRunsRightAligned({30, 40, 50}, 70);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].index, 2u);
  EXPECT_EQ(placed[0].left, 20);
  EXPECT_EQ(placed[1].index, 1u);
  EXPECT_EQ(placed[1].left, -20);
  // x is tested before the first run too, so an end at 0 gives an empty list.
  EXPECT_TRUE(PlaceRunsRightAligned({10}, 0).empty());
}

TEST_F(FontTableTest, WriteFontListRenumbersAndReloadFollows) {
  WriteTwoFonts();
  FontTable table = Table();
  ASSERT_TRUE(table.Load());
  ASSERT_TRUE(table.WriteFontList({"grk.ini", "lat.ini"}, {"Greek", "Latin"}));
  EXPECT_EQ(dir.Read("BETACONV.INI"), "[Font Files]\n1=grk.ini,Greek\n2=lat.ini,Latin\n");
  ASSERT_TRUE(table.Reload());
  // With Greek now font 1, α moves from 2 * 256 + 97 = 609 to 1 * 256 + 97 = 353.
  EXPECT_EQ(table.converter()->MapEntry(0x03B1), 1 * 256 + 'a');
  EXPECT_EQ(table.greek_display_font(), 1);
  EXPECT_EQ(table.FontFileNames(), (std::vector<std::string>{"grk.ini", "lat.ini"}));
}

TEST_F(FontTableTest, ModifyFontWritesEveryCharacteristicInOrder) {
  dir.Write("f.ini", "[Char Map]\n65=41\n");
  FontTable table = Table();
  // No Load is needed, since the font file is read by its name. A callback that returns false
  // leaves the file as it was.
  EXPECT_FALSE(table.ModifyFont("f.ini", [](FontDescription&) { return false; }));
  EXPECT_EQ(dir.Read("f.ini"), "[Char Map]\n65=41\n");
  ASSERT_TRUE(table.ModifyFont("f.ini", [](FontDescription& d) {
    // The file has no [Font Characteristics], so the description arrives with its defaults: 120
    // for the point size and zeros for the numbers written below.
    EXPECT_EQ(d.point_size, 120);
    d.font.face_name = "GFS Didot";
    d.font.italic = 1;
    d.point_size = 140;
    return true;
  }));
  EXPECT_EQ(dir.Read("f.ini"),
            "[Char Map]\n65=41\n[Font Characteristics]\nHeight=0\nWidth=0\nEscapement=0\n"
            "Orientation=0\nWeight=0\nItalic=1\nUnderline=0\nStrikeOut=0\nCharSet=0\n"
            "FaceName=GFS Didot\nPitchAndFamily=0\nOutPrecision=0\nClipPrecision=0\nQuality=0\n"
            "PointSize=140\n");
}

// Variants 1 and 8 are italic, 2 is bold by adding 300 to the weight (400 + 300 = 700), and 5
// leaves the font as it is.
TEST(FontVariantTest, ItalicAndBoldVariants) {
  LogicalFont f;
  f.weight = 400;
  EXPECT_EQ(f.Variant(1).italic, 1);
  EXPECT_EQ(f.Variant(8).italic, 1);
  EXPECT_EQ(f.Variant(2).weight, 700);
  EXPECT_EQ(f.Variant(2).italic, 0);
  EXPECT_EQ(f.Variant(5), f);
}

// A damaged font file's numbers reach the int's ends (the profile reader clamps them there);
// the bold variant and the table's greatest height must not overflow on them.
TEST_F(FontTableTest, NumbersAtTheIntsEndsAreHeldThere) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    const char* numbers;
    std::int32_t bold_weight;
    int greatest_height;
  } cases[] = {
      {"Height=-99999999999\nWeight=99999999999\n", kMax, kMax},
      {"Height=99999999999\nWeight=2147483600\n", kMax, kMax},
      {"Height=-2147483647\nWeight=-99999999999\n", std::numeric_limits<std::int32_t>::min() + 300,
       kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.numbers);
    dir.Write("BETACONV.INI", "[Font Files]\n1=f.ini,Font\n");
    dir.Write("f.ini", "[Font Characteristics]\n" + std::string(c.numbers) +
                           "FaceName=F\n[Char Map]\n97=61\n");
    FontTable table = Table();
    ASSERT_TRUE(table.Load());
    // In the first case the weight is clamped to 2147483647 and adding 300 holds there. In the
    // second, 2147483600 + 300 would pass the end and is held. In the third, the lowest int plus
    // 300 is -2147483348, which fits.
    EXPECT_EQ(table.FontVariant(1, 2).weight, c.bold_weight);
    // The height counts by magnitude, and that of -2147483648 does not fit in the int, so it is
    // held at 2147483647.
    EXPECT_EQ(table.greatest_height(), c.greatest_height);
  }
}

}  // namespace
}  // namespace kelidon::betacode
