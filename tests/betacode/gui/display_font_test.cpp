#include "betacode/gui/display_font.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cstdint>
#include <limits>

#include "tests/betacode/gui/gui_fixture.h"

// fontconfig keeps its caches until the process ends; with the address sanitizer's leak
// check every test that lays out text would fail on them. Only fontconfig is excused.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace kelidon::betacode::gui {
namespace {

FontDescription Description(std::int32_t height, std::int32_t weight, std::uint8_t italic,
                            std::uint8_t pitch_and_family) {
  FontDescription d;
  d.font.height = height;
  d.font.weight = weight;
  d.font.italic = italic;
  d.font.char_set = 161;
  d.font.pitch_and_family = pitch_and_family;
  d.font.face_name = "GFS Didot";
  d.point_size = 120;
  return d;
}

TEST(DisplayFont, ScreenFontsByHeightPointFontsBySize) {
  TestApp();
  struct Case {
    FontDescription description;
    bool point_font;
    int pixel_size;  // -1: made by points
    double points;   // -1: made by pixels
    QFont::Weight weight;
    bool italic;
    QFont::StyleHint hint;
  };
  const Case cases[] = {
      {Description(-16, 400, 0, 0x12), false, 16, -1, QFont::Normal, false, QFont::Serif},
      {Description(-16, 700, 1, 0x22), true, -1, 12, QFont::Bold, true, QFont::SansSerif},
      {Description(0, 0, 0, 0), false, -1, 12, QFont::Normal, false, QFont::AnyStyle},
  };
  for (const Case& c : cases) {
    const QFont font = DisplayFont(c.description, c.point_font);
    EXPECT_EQ(font.family(), "GFS Didot");
    EXPECT_EQ(font.pixelSize(), c.pixel_size);
    EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
    EXPECT_EQ(font.weight(), c.weight);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.styleHint(), c.hint);
  }
  // A positive height is the cell: the font is made so that ascent and descent fill it.
  const QFont cell = DisplayFont(Description(30, 400, 0, 0), false);
  EXPECT_NEAR(QFontMetricsF(cell).height(), 30, 2);
}

// A damaged font file's height may lie at the int's ends: the pixel size is made without
// overflow, as the highest the int holds or the square of a cell height reckoned whole.
TEST(DisplayFont, HeightsAtTheIntsEndsDoNotOverflow) {
  TestApp();
  EXPECT_EQ(DisplayFont(Description(std::numeric_limits<std::int32_t>::min(), 400, 0, 0), false)
                .pixelSize(),
            std::numeric_limits<int>::max());
  const int cell = DisplayFont(Description(100000, 400, 0, 0), false).pixelSize();
  EXPECT_GT(cell, 50000);
  EXPECT_LE(cell, 100000);
}

TEST(DisplayFont, TheFontDialogsChoiceKeepsTheOtherFields) {
  TestApp();
  const FontDescription before = Description(-16, 400, 0, 0x12);
  QFont chosen("DejaVu Serif");
  chosen.setPointSizeF(10.5);
  chosen.setWeight(QFont::Bold);
  chosen.setItalic(true);
  const FontDescription after = DescriptionOfFont(chosen, before, 96);
  EXPECT_EQ(after.font.face_name, "DejaVu Serif");
  EXPECT_EQ(after.point_size, 105);
  EXPECT_EQ(after.font.height, -14);
  EXPECT_EQ(after.font.weight, 700);
  EXPECT_EQ(after.font.italic, 1);
  EXPECT_EQ(after.font.char_set, 161);
  EXPECT_EQ(after.font.pitch_and_family, 0x12);
}

}  // namespace
}  // namespace kelidon::betacode::gui
