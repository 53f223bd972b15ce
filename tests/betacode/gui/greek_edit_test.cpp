/*
 * Drives an edit field and a drawn text field through real Qt events and compares what they show
 * with what they hand back. For the edit field the path is the same almost throughout: choose a
 * script, put in Beta Code, type or paste, then read both the shown text and the Beta Code. The
 * fixture's font table supplies the conversion and the display fonts, so it must be loaded before
 * a field uses it. The drawn field is rendered once into a recorder for its text and once into an
 * image for its pixels.
 */
#include "betacode/gui/greek_edit.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "betacode/default_font_files.h"
#include "betacode/gui/display_text_field.h"
#include "config/profile_file.h"
#include "tests/betacode/gui/gui_fixture.h"

namespace kelidon::betacode::gui {
namespace {

// The fonts Kelidon ships, installed into a fresh settings directory.
class GreekEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before any widget exists; later tests get the same one back.
    TestApp();
    std::string error;
    // Loading reads the directory that this step fills, so the order matters. A failed ASSERT here
    // keeps the test body from running.
    ASSERT_GT(InstallDefaultFontFiles(ShippedFontDirectory(), dir.path(), &error), 0) << error;
    ASSERT_TRUE(table.Load());
  }
  // Declared before the table, whose initializer reads its path; members are built in this order
  // and destroyed in reverse.
  testing::TempDir dir;
  FontTable table{config::ProfileFiles(dir.path())};
};

TEST_F(GreekEditTest, KeysTypeTheLettersOfTheConvertedAlphabet) {
  GreekEdit edit(&table);
  edit.SetScript(GreekEdit::Script::kGreek);
  // The letters stand in the order of the keys a to z, so the third, ξ, belongs to c. The final
  // sigma follows as the 27th.
  EXPECT_EQ(edit.alphabet(), QString::fromUtf8("αβξδεφγηιjκλμνοπθρστυϝωχψζς"));
  struct Case {
    const char* keys;
    const char* shown;
    const char* beta;
  };
  // A typed s stays σ even at the end of a word, and both sigmas give S.
  const Case cases[] = {
      {"logos", "λογοσ", "LOGOS"},
      {"Qeos", "Θεοσ", "QEOS"},           // Shift types the capital; Beta Code keeps no case
      {"logoj", "λογος", "LOGOS"},        // J is the final sigma
      {"a)/ 12,", "α)/ 12,", "A)/ 12,"},  // marks, digits and blanks as typed
      {"cvw", "ξϝω", "CVW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // One field serves all the cases, so the text of the previous one has to go first.
    edit.SetBetaText("");
    TypeKeys(&edit, c.keys);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(edit.BetaText(), c.beta);
  }
}

TEST_F(GreekEditTest, SetTextComesBackUnchangedAndEditsMapLettersWithTheirMarks) {
  GreekEdit edit(&table);
  edit.SetScript(GreekEdit::Script::kGreek);
  edit.SetBetaText("*A)/NQRWPOS &CAESAR$");
  EXPECT_EQ(edit.text(), QString::fromUtf8("Ἄνθρωπος CAESAR"));
  // The "&" and "$" are not in the shown text, yet an unedited field still returns them.
  EXPECT_EQ(edit.BetaText(), "*A)/NQRWPOS &CAESAR$");
  edit.SetBetaText("A)/NQRWPOS A/|");
  // Positions count shown characters, not Beta Code: ἄνθρωπος takes 8, while A)/NQRWPOS takes 10.
  edit.setCursorPosition(8);  // after the final sigma
  TypeKeys(&edit, "i+");
  // The ς keeps its form although a letter now follows it: typing does not convert the word anew.
  EXPECT_EQ(edit.text(), QString::fromUtf8("ἄνθρωποςι+ ᾴ"));
  EXPECT_EQ(edit.BetaText(), "A)/NQRWPOSI+ A/|");
  // A sign beyond U+FFFF (a Greek acrophonic numeral) keeps its two UTF-16 units together.
  edit.SetBetaText("A");
  edit.end(false);
  // In the QString this sign is the pair D800 DD75, which must come back as one four-byte UTF-8
  // sequence, not as two halves.
  edit.insert(QString::fromUtf8("\U00010175β"));
  EXPECT_EQ(edit.BetaText(), "A\U00010175B");
}

// A search pattern converted whole read its "&" as the switch to the Latin font: QEA &&
// MHNIN showed "θεα  MHNIN".
TEST_F(GreekEditTest, APatternFieldConvertsItsTermsAndShowsItsOperatorsAsTyped) {
  using Script = GreekEdit::Script;
  struct Case {
    Script script;
    bool pattern;
    const char* set;
    const char* shown;
  } cases[] = {
      {Script::kGreek, true, "QEA && MHNIN", "θεα && μηνιν"},
      {Script::kGreek, true, "#20QEA&!MHNIN", "#20θεα&!μηνιν"},
      {Script::kGreek, true, "\\<LOGOS||QEOS\\>", "\\<λογος||θεος\\>"},
      {Script::kGreek, true, "KAI&<DE", "και&<δε"},
      {Script::kGreek, true, "*A)/NQRWPOS &CAESAR$", "Ἄνθρωπος CAESAR"},  // a switch in a term
      {Script::kLatin, true, "et && que", "et && que"},
      {Script::kBetaCode, true, "QEA && MHNIN", "QEA && MHNIN"},
      // A field of words, not patterns, converts its text whole.
      {Script::kGreek, false, "QEA && MHNIN", "θεα  MHNIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // A new field for each case, so neither script nor pattern mode carries over.
    GreekEdit edit(&table);
    edit.SetScript(c.script);
    edit.SetHoldsPattern(c.pattern);
    edit.SetBetaText(c.set);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
    // Holds for the field of words too, where both ampersands have vanished from the shown text.
    EXPECT_EQ(edit.BetaText(), c.set);
  }
  // Typed, and shown again in lower case as the search string dialog shows it, a pattern
  // comes back as the same Beta Code.
  GreekEdit edit(&table);
  edit.SetScript(Script::kGreek);
  edit.SetHoldsPattern(true);
  TypeKeys(&edit, "#20qea &! mhnin");
  EXPECT_EQ(edit.text(), QString::fromUtf8("#20θεα &! μηνιν"));
  EXPECT_EQ(edit.BetaText(), "#20QEA &! MHNIN");
  edit.SetBetaText("QEA&&MHNIN");
  // The text goes in as Greek letters this time, and lower-case θεα must still give QEA in
  // capitals.
  edit.setText(edit.text().toLower());
  EXPECT_EQ(edit.BetaText(), "QEA&&MHNIN");
}

TEST_F(GreekEditTest, PastedLatinLettersTurnGreekButConvertedLatinStays) {
  GreekEdit edit(&table);
  edit.SetScript(GreekEdit::Script::kGreek);
  edit.SetBetaText("&CAESAR$ ");
  edit.end(false);
  QGuiApplication::clipboard()->setText("kai");
  edit.paste();
  // Only the pasted letters are mapped; running the whole text through the key mapping would turn
  // CAESAR Greek as well.
  EXPECT_EQ(edit.text(), QString::fromUtf8("CAESAR και"));
  // Behind the last pasted letter, here position 10.
  EXPECT_EQ(edit.cursorPosition(), edit.text().size());
}

TEST_F(GreekEditTest, LatinAndBetaCodeScriptsKeepTheKeys) {
  struct Case {
    GreekEdit::Script script;
    const char* set;
    const char* shown;
  };
  const Case cases[] = {
      {GreekEdit::Script::kLatin, "Caesar &a", "Caesar a"},
      {GreekEdit::Script::kBetaCode, "A)/NQRWPOS", "A)/NQRWPOS"},
  };
  for (const Case& c : cases) {
    GreekEdit edit(&table);
    edit.SetScript(c.script);
    EXPECT_TRUE(edit.alphabet().isEmpty());
    edit.SetBetaText(c.set);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(edit.BetaText(), c.set);
    edit.end(false);
    TypeKeys(&edit, "ab");
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown) + "ab");
    // After typing, the result follows the shown text: "Caesar &a" came back whole while
    // untouched, but now gives "Caesar aab" without its "&".
    EXPECT_EQ(edit.BetaText(), std::string(c.shown) + "ab");
  }
}

TEST_F(GreekEditTest, WithoutAUsableTableTheFieldKeepsBetaCode) {
  testing::TempDir empty;
  FontTable unusable{config::ProfileFiles(empty.path())};
  // The directory is empty, so the result of loading is not asserted; the field has to cope with a
  // table that has no fonts.
  unusable.Load();
  GreekEdit edit(&unusable);
  edit.SetScript(GreekEdit::Script::kGreek);
  edit.SetBetaText("LO");
  edit.end(false);
  TypeKeys(&edit, "gos");
  EXPECT_EQ(edit.text(), "LOgos");
  // The typed letters stay in lower case, since no mapping back to Beta Code takes place.
  EXPECT_EQ(edit.BetaText(), "LOgos");
}

TEST_F(GreekEditTest, ScriptTakesTheTablesDisplayFont) {
  GreekEdit edit(&table);
  edit.SetScript(GreekEdit::Script::kGreek);
  // QFont::family() names the font asked for, so this holds even where the font is not installed.
  EXPECT_EQ(edit.font().family(), "GFS Didot");
  edit.SetScript(GreekEdit::Script::kLatin);
  EXPECT_EQ(edit.font().family(), "DejaVu Serif");
}

// Needs neither the fixture nor a table, because Lines is called without a field.
TEST(DisplayTextFieldLines, SplitAtCarriageReturnsSkippingTheNextCharacter) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> lines;
  };
  // An empty line between two returns is kept, but a return at the very end opens no further line.
  const Case cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\nB", {"A", "B"}},
      {"A\r\n", {"A"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"A\rBC", {"A", "C"}},  // whatever follows the return is skipped
      {"A\r", {"A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayTextField::Lines(c.text), c.lines) << c.text;
}

TEST_F(GreekEditTest, OwnerDrawnFieldDrawsLinesTwentyPixelsApartOnWhiteInAFrame) {
  DisplayTextField field(&table);
  field.resize(120, 60);
  std::string line1, line2;
  table.ConvertGreek(&line1, "A", false);
  table.ConvertGreek(&line2, "B", false);
  // The line break joins strings that are already converted; this field takes converted text, not
  // Beta Code.
  field.SetDisplayText(line1 + "\r\n" + line2);

  RecordingDevice device;
  field.render(&device);
  const auto& items = device.items();
  // The recorder ignores paths, so the frame adds no items and each line counts as one.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, QString::fromUtf8("α"));
  EXPECT_EQ(items[1].text, QString::fromUtf8("β"));
  EXPECT_DOUBLE_EQ(items[0].origin.x(), DisplayTextField::kLeft);
  EXPECT_DOUBLE_EQ(items[1].origin.x(), DisplayTextField::kLeft);
  // Comparing the two baselines leaves the font's height and the top margin out of the check.
  EXPECT_DOUBLE_EQ(items[1].origin.y() - items[0].origin.y(), DisplayTextField::kLineStep);

  QImage image(field.size(), QImage::Format_RGB32);
  // Starting from red shows that the white comes from the field's own painting.
  image.fill(Qt::red);
  field.render(&image);
  EXPECT_EQ(image.pixelColor(60, 50), QColor(Qt::white));
  // The middle of each side, on the outermost pixels: a width of 120 ends at column 119, a height
  // of 60 at row 59.
  for (const QPoint frame : {QPoint(0, 30), QPoint(119, 30), QPoint(60, 0), QPoint(60, 59)})
    EXPECT_LT(qGray(image.pixel(frame)), 128) << frame.x() << "," << frame.y();
}

}  // namespace
}  // namespace kelidon::betacode::gui
