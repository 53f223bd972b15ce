/*
 * Records what the display text painter draws and compares texts, fonts and positions with values
 * worked out from the same font metrics. The fixture loads a Latin font as 1 and a Greek font as
 * 2, and Record draws display text into a recording device. The painter splits the text into runs
 * through the table, makes a font for a run, and lays the runs out from the left or, right
 * aligned, from the last one back. One test draws into an image instead and looks at the pixels.
 */
#include "betacode/gui/display_text_painter.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "config/profile_file.h"
#include "tests/betacode/gui/gui_fixture.h"

namespace kelidon::betacode::gui {
namespace {

// α β in the Greek font, then ", x" in the Latin one.
constexpr std::string_view kGreekThenLatin =
    "\x01\x02;<\x01\x01"
    ", x";

class DisplayTextPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    WriteLatinAndGreekFonts(dir);
    ASSERT_TRUE(table.Load());
  }
  // Draws into a fresh recording and returns what was drawn.
  std::vector<RecordingEngine::Item> Record(int x, int y, std::string_view text,
                                            DisplayTextOptions options = {}, int dpi = 96,
                                            int* result = nullptr) {
    RecordingDevice device(dpi);
    QPainter painter(&device);
    painter.setFont(painter_font);
    const int r = DisplayTextPainter(table).Draw(painter, x, y, text, options);
    if (result) *result = r;
    painter.end();
    return device.items();
  }
  int Advance(const QString& text, const QFont& font) {
    RecordingDevice device;
    // Measured on a recording device, since metrics depend on the resolution, and rounded because
    // the painter advances by whole pixels.
    return static_cast<int>(std::lround(QFontMetricsF(font, &device).horizontalAdvance(text)));
  }
  double Ascent(const QFont& font) {
    RecordingDevice device;
    return QFontMetricsF(font, &device).ascent();
  }

  testing::TempDir dir;
  FontTable table{config::ProfileFiles(dir.path())};
  // A face that neither table font uses, so text drawn in font 0 can be told apart.
  QFont painter_font{"DejaVu Sans", 11};
};

TEST_F(DisplayTextPainterTest, RunsFollowEachOtherInTheirFontsOnOneBaseline) {
  const auto items = Record(10, 40, kGreekThenLatin);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, QString::fromUtf8("αβ"));
  EXPECT_EQ(items[0].font.family(), "GFS Didot");
  EXPECT_EQ(items[0].font.pixelSize(), 16);
  EXPECT_EQ(items[1].text, ", x");
  EXPECT_EQ(items[1].font.family(), "DejaVu Serif");
  EXPECT_DOUBLE_EQ(items[0].origin.x(), 10);
  EXPECT_DOUBLE_EQ(items[1].origin.x(), 10 + Advance("αβ", items[0].font));
  // y is the top of the text: the baseline lies the taller ascent below it.
  const double ascent = std::max(Ascent(items[0].font), Ascent(items[1].font));
  EXPECT_DOUBLE_EQ(items[0].origin.y(), 40 + ascent);
  EXPECT_DOUBLE_EQ(items[1].origin.y(), items[0].origin.y());
}

// The byte of an unknown code's mark draws U+FFFD in the run it stands in (Qt hands
// over the text in pieces where a fallback face draws the mark).
TEST_F(DisplayTextPainterTest, UnknownCodeMarkIsDrawnNotDropped) {
  const auto items = Record(10, 40, "\x01\x02;\x1A<\x1A");
  ASSERT_FALSE(items.empty());
  QString drawn;
  for (const auto& item : items) drawn += item.text;
  EXPECT_EQ(drawn, QString::fromUtf8("α\uFFFDβ\uFFFD"));
  EXPECT_EQ(items[0].font.family(), "GFS Didot");
}

TEST_F(DisplayTextPainterTest, RightAlignedRunsEndAtXWhileXStaysPositive) {
  const QFont greek = DisplayTextPainter(table).RunFont({2, 0, {}}, painter_font, false);
  const QFont latin = DisplayTextPainter(table).RunFont({1, 0, {}}, painter_font, false);
  const int greek_width = Advance("αβ", greek);
  const int latin_width = Advance(", x", latin);
  struct Case {
    int x;
    std::vector<QString> drawn;  // in drawing order: the last run first
  };
  // With x at latin_width + 1 the last run leaves x at 1, which is positive, so αβ is drawn
  // starting at 1 - greek_width. With x at latin_width it leaves 0 and drawing stops.
  const Case cases[] = {
      {300, {", x", "αβ"}},
      {latin_width + 1, {", x", "αβ"}},  // the first run begins left of 0 and is drawn
      {latin_width, {", x"}},            // x reaches 0 after the last run: nothing more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const auto items = Record(c.x, 0, kGreekThenLatin, {.right_aligned = true});
    ASSERT_EQ(items.size(), c.drawn.size());
    EXPECT_EQ(items[0].text, ", x");
    EXPECT_DOUBLE_EQ(items[0].origin.x(), c.x - latin_width);
    if (items.size() > 1) {
      EXPECT_EQ(items[1].text, QString::fromUtf8("αβ"));
      EXPECT_DOUBLE_EQ(items[1].origin.x(), c.x - latin_width - greek_width);
    }
  }
}

TEST_F(DisplayTextPainterTest, VariantsItalicAndBoldAndFontZeroIsThePaintersFont) {
  // "x" before any code, then α, β in variant 1 (italic), γ in variant 2 (bold).
  const auto items = Record(0, 0,
                            "x\x01\x02;\x02\x02<\x02\x03"
                            "=");
  // Byte 2 is followed by the variant plus one, so 2 gives variant 1 and 3 gives variant 2. The
  // codes here each start a new run: x, α, β and γ are four items.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].font.family(), painter_font.family());
  EXPECT_FALSE(items[1].font.italic());
  EXPECT_TRUE(items[2].font.italic());
  EXPECT_EQ(items[2].font.weight(), QFont::Normal);
  EXPECT_FALSE(items[3].font.italic());
  EXPECT_EQ(items[3].font.weight(), 700);
  EXPECT_EQ(items[3].text, QString::fromUtf8("γ"));
}

TEST_F(DisplayTextPainterTest, BaselineMovesYDownByTheGreekAscent) {
  const auto items = Record(0, 40, kGreekThenLatin, {.baseline = true});
  ASSERT_EQ(items.size(), 2u);
  const QFont greek = DisplayTextPainter(table).RunFont({2, 0, {}}, painter_font, false);
  // With baseline set, y moves down by the rounded ascent of the Greek font plus 1, and both runs
  // stand on that line. Without the option the taller ascent is used unrounded, as tested above.
  EXPECT_DOUBLE_EQ(items[0].origin.y(), static_cast<double>(40 + std::lround(Ascent(greek)) + 1));
  EXPECT_DOUBLE_EQ(items[1].origin.y(), items[0].origin.y());
}

TEST_F(DisplayTextPainterTest, PointSizeFontsAreMadeForTheDevice) {
  // At 300 dots per inch a 12 point font is 12 / 72 * 300 = 50 pixels high, while the font made by
  // pixels keeps its 16.
  const auto screen = Record(0, 0, kGreekThenLatin, {}, 300);
  const auto points = Record(0, 0, kGreekThenLatin, {.point_size = true}, 300);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(screen[0].font.pixelSize(), 16);
  EXPECT_DOUBLE_EQ(points[0].font.pointSizeF(), 12.0);
}

TEST_F(DisplayTextPainterTest, TabsAdvanceToEightAverageCharacters) {
  const auto items = Record(20, 0, "\x01\x01x\ty");
  ASSERT_EQ(items.size(), 2u);
  RecordingDevice device;
  // The average width is rounded before it is multiplied by 8. The stop is counted from the start
  // of the text at 20, not from the device's left edge, and x is narrower than it.
  const int tab =
      8 * static_cast<int>(std::lround(QFontMetricsF(items[0].font, &device).averageCharWidth()));
  EXPECT_DOUBLE_EQ(items[1].origin.x(), 20 + tab);
}

TEST_F(DisplayTextPainterTest, WidthIsTheAdvanceOfAllRuns) {
  RecordingDevice device;
  QPainter painter(&device);
  painter.setFont(painter_font);
  DisplayTextPainter text(table);
  const int width = text.Width(painter, kGreekThenLatin);
  painter.end();
  // Drawn at 0, the second run's origin is the width of the first, so adding its own advance gives
  // the whole width.
  const auto items = Record(0, 0, kGreekThenLatin);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_DOUBLE_EQ(width, items[1].origin.x() + Advance(", x", items[1].font));
}

TEST_F(DisplayTextPainterTest, OverlongTextIsNotDrawn) {
  int result = -1;
  const auto items =
      Record(0, 0, std::string(FontTable::kMaxDisplayText + 1, 'x'), {}, 96, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(items.empty());
}

TEST_F(DisplayTextPainterTest, WithoutAUsableTableTheTextIsDrawnAsItStands) {
  testing::TempDir empty;
  FontTable unusable{config::ProfileFiles(empty.path())};
  // An empty directory has no BETACONV.INI, so Load fails. Draw still returns 1 and shows the raw
  // letters in the painter's own font.
  ASSERT_FALSE(unusable.Load());
  RecordingDevice device;
  QPainter painter(&device);
  painter.setFont(painter_font);
  EXPECT_EQ(DisplayTextPainter(unusable).Draw(painter, 3, 0, "A)/NQRWPOS"), 1);
  painter.end();
  ASSERT_EQ(device.items().size(), 1u);
  EXPECT_EQ(device.items()[0].text, "A)/NQRWPOS");
  EXPECT_EQ(device.items()[0].font.family(), painter_font.family());
}

// The drawn pixels of right-aligned text end at x.
TEST_F(DisplayTextPainterTest, RightAlignedPixelsEndAtX) {
  // The image runs 100 pixels past x, so text drawn too far right would be seen and not clipped.
  QImage image(400, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  DisplayTextPainter(table).Draw(painter, 300, 5, kGreekThenLatin, {.right_aligned = true});
  painter.end();
  int rightmost = -1;
  int leftmost = image.width();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        // Pixels darker than the middle grey count, which leaves out the faint edges of smoothed
        // glyphs.
        rightmost = std::max(rightmost, x);
        leftmost = std::min(leftmost, x);
      }
  EXPECT_LE(rightmost, 300);
  // This limit also catches an empty drawing, where rightmost stays -1 and would pass the check
  // before it.
  EXPECT_GT(rightmost, 290);
  EXPECT_LT(leftmost, 280);
}

}  // namespace
}  // namespace kelidon::betacode::gui
