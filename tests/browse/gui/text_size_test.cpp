// The size of the text, changed with Ctrl+Plus, Ctrl+Minus and Ctrl+0 from the keyboard:
// the browse and classic windows measure, hit-test and print by it, the word index window
// follows it, and the next start keeps it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPrinter>
#include <QTest>

#include "config/profile_file.h"
#include "support/gui/sample_library.h"
#include "ui/commands.h"

namespace kelidon::browse::gui {
namespace {

using testing::gui::Library;
using testing::gui::Press;
using testing::gui::Status;
using testing::gui::WaitFor;

// Reads the setting back from KELIDON.INI, so the checks see what was stored and not what the
// running window holds.
std::string TextSizeSetting(Library& library) {
  return config::ProfileFiles(library.dir.path())
      .GetString("Settings", "TextSize", "", 64, "KELIDON.INI");
}

TEST(TextSize, CtrlPlusTwiceEnlargesTheTextAndTheNextStartKeepsIt) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  BrowsePainter* painter = view->painter();
  // These values at the normal size are taken before the first key press; they are the base for
  // the larger, smaller and restored sizes below.
  const int normal_height = painter->line_height();
  const int normal_lines = painter->visible_lines();
  const int normal_margin = painter->margin_width();
  const qreal normal_font = QFontInfo(painter->BaseFont()).pointSizeF();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  // Printing goes to a PDF in the library's own directory, so the layout needs no installed
  // printer.
  printer.setOutputFileName(QString::fromStdString((library.dir / "page.pdf").string()));
  const std::vector<PrintLine> lines = {{"MH=NIN A)/EIDE QEA\\", "", 0}};
  const BrowsePainter::PrintLayout normal_print = painter->LayoutPrint(printer, lines);

  view->setFocus();
  ASSERT_TRUE(Press(QKeySequence("Ctrl++")));
  ASSERT_TRUE(Press(QKeySequence("Ctrl+=")));  // Ctrl+Plus where + needs Shift
  // Two steps up from 100 end at 125; further down, one step below 100 ends at 90.
  EXPECT_EQ(painter->text_size(), 125);
  EXPECT_EQ(TextSizeSetting(library), "125");
  EXPECT_GT(QFontInfo(painter->BaseFont()).pointSizeF(), normal_font);
  EXPECT_GT(painter->line_height(), normal_height);
  EXPECT_LT(painter->visible_lines(), normal_lines);
  EXPECT_GT(painter->margin_width(), normal_margin) << "the margin grows with its labels";
  EXPECT_EQ(painter->RowLabel(4), "5");
  // A click on the seventh row at the new size selects line 7.
  const int h = painter->line_height();
  // Rows begin one line height down. With h = 20, y is 20 + 120 + 10 = 150, the middle of the
  // seventh row, which spans 140 to 160. The 5 pixels past TextX put the click in the text.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    QPoint(painter->TextX() + 5, h + 6 * h + h / 2));
  EXPECT_NE(Status(view).find("book 1 line 7"), std::string::npos) << Status(view);
  // Printing follows: lines further apart.
  EXPECT_GT(painter->LayoutPrint(printer, lines).line_height, normal_print.line_height);
  const int large_height = painter->line_height();

  library.Restart();
  // The work is opened again after the restart, and view and painter are both fetched anew before
  // they are used.
  view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  painter = view->painter();
  EXPECT_EQ(painter->text_size(), 125);
  EXPECT_EQ(painter->line_height(), large_height);

  view->setFocus();
  ASSERT_TRUE(Press(QKeySequence("Ctrl+0")));
  EXPECT_EQ(painter->text_size(), 100);
  // Ctrl+0 goes straight from 125 to 100, and the line height must equal the first measurement
  // exactly.
  EXPECT_EQ(painter->line_height(), normal_height);
  ASSERT_TRUE(Press(QKeySequence("Ctrl+-")));
  EXPECT_EQ(painter->text_size(), 90);
  EXPECT_LT(painter->line_height(), normal_height);
  EXPECT_EQ(TextSizeSetting(library), "90");
}

TEST(TextSize, StopsAtTheLargestSizeAndItsCommandIsThenDisabled) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  view->setFocus();
  // Twenty presses go on past the largest size; the result of Press is left unchecked because the
  // command is disabled once 300 is reached.
  for (int i = 0; i < 20; ++i) Press(QKeySequence("Ctrl++"));
  EXPECT_EQ(view->painter()->text_size(), 300);
  library.frame.UpdateCommandStates();
  EXPECT_FALSE(library.frame.action(ui::ID_TEXT_LARGER)->isEnabled());
  EXPECT_TRUE(library.frame.action(ui::ID_TEXT_SMALLER)->isEnabled());
  // Even at the largest size a page shows at least one row.
  EXPECT_GE(view->painter()->visible_lines(), 1);
}

TEST(TextSize, AWrongValueInTheSettingsFileGivesTheNormalSize) {
  Library library;
  // The value is written before the restart so that the next start finds it. "7x" begins with a
  // digit, yet it does not count as 7: the whole value gives way to 100.
  config::ProfileFiles(library.dir.path()).WriteString("Settings", "TextSize", "7x", "KELIDON.INI");
  library.Restart();
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->painter()->text_size(), 100);
}

TEST(TextSize, TheLatinWordIndexWindowFollowsIt) {
  Library library;
  ASSERT_NE(library.Open("[TLG0012-001] Homerus"), nullptr);
  library.Run(ui::ID_LATIN_WORD_INDEX);
  auto* index = library.frame.findChild<QWidget*>("latinWordIndex");
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(WaitFor([&] { return index->isVisible(); }));
  auto* words = index->findChild<QListWidget*>("list5000");
  // A row must be there before its height can be measured, so the test waits for the window and
  // then for its words.
  ASSERT_TRUE(WaitFor([&] { return words->count() > 0; }));
  const qreal normal = QFontInfo(words->font()).pointSizeF();
  const int normal_row = words->sizeHintForRow(0);
  // The keys work where the word index window has the keyboard.
  index->activateWindow();
  words->setFocus();
  ASSERT_TRUE(Press(QKeySequence("Ctrl++")));
  EXPECT_GT(QFontInfo(words->font()).pointSizeF(), normal);
  EXPECT_GT(words->sizeHintForRow(0), normal_row);
}

}  // namespace
}  // namespace kelidon::browse::gui
