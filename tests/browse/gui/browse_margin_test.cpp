// Citations in the margin of the browse window, on the sample library: every fifth line of
// the Iliad, each new section of Herodotus, the View menu's switch that is remembered, and
// copies that carry them only when the Options menu asks for it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "betacode/font_table.h"
#include "config/profile_file.h"
#include "support/gui/sample_library.h"
#include "text/cauthor.h"
#include "ui/commands.h"

namespace kelidon::browse::gui {
namespace {

using testing::gui::Choose;
using testing::gui::Key;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Press;
using testing::gui::ShiftDown;
using testing::gui::Status;
using namespace kelidon::ui;

const QString kViewMenu = "&View";
const QString kMarginItem = "Citations in Mar&gin";
const QString kOptionsMenu = "&Options";
const QString kCopiesItem = "Include Margin Citations in C&opies";

// The labels of the rows shown, "" for a row without one.
std::vector<std::string> Labels(Cbrowse_view* view, int rows) {
  std::vector<std::string> out;
  for (int i = 0; i < rows; ++i) out.push_back(view->painter()->RowLabel(i));
  return out;
}

std::string SettingsValue(Library& library, std::string_view key) {
  return config::ProfileFiles(library.dir.path()).GetString("Settings", key, "", 64, "KELIDON.INI");
}

TEST(BrowseMargin, ShowsEveryFifthLineOfPoetryAndEachNewSectionOfProse) {
  Library library;
  Cbrowse_view* homer = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(homer, nullptr);
  BrowsePainter* painter = homer->painter();
  ASSERT_GE(painter->visible_lines(), 16);
  EXPECT_EQ(Labels(homer, 16), (std::vector<std::string>{"", "", "", "", "5", "", "", "", "", "10",
                                                         "", "", "", "", "15", ""}));
  ASSERT_TRUE(painter->margin_shown());
  // The text starts after the margin, which holds the widest label in the display font.
  const QFontMetrics metrics(painter->BaseFont());
  EXPECT_GT(painter->margin_width(), metrics.horizontalAdvance("15"));
  EXPECT_EQ(painter->TextX(), painter->line_height() * 3 / 2 + painter->margin_width());
  // A click on the text of the seventh row selects that line.
  const int h = painter->line_height();
  QTest::mouseClick(homer->viewport(), Qt::LeftButton, {},
                    QPoint(painter->TextX() + 5, h + 6 * h + h / 2));
  EXPECT_NE(Status(homer).find("book 1 line 7"), std::string::npos) << Status(homer);
  // Scrolling down brings line 20 in with its label.
  for (int i = 0; i < painter->visible_lines() + 5; ++i) Key(homer, Qt::Key_Down);
  bool twenty = false;
  for (int i = 0; i < painter->visible_lines(); ++i) twenty |= painter->RowLabel(i) == "20";
  EXPECT_TRUE(twenty);
  // The concordance has its own labels: no margin there, and back in the text it returns.
  library.Run(ID_CONCORDANCE_VIEW);
  ASSERT_TRUE(painter->TwoColumn());
  EXPECT_FALSE(painter->margin_shown());
  library.Run(ID_TEXT_VIEW_NO_REPOSITION);
  EXPECT_TRUE(painter->margin_shown());
  Key(homer, Qt::Key_Home);
  EXPECT_EQ(painter->RowLabel(4), "5");

  // Herodotus: chapter and section, the preface "pr" first.
  Cbrowse_view* herodotus = library.Open("[TLG0016-001] Herodotus");
  ASSERT_NE(herodotus, nullptr);
  ASSERT_GE(herodotus->painter()->visible_lines(), 21);
  const std::vector<std::string> labels = Labels(herodotus, 21);
  const std::vector<std::pair<int, std::string>> expected = {{0, "pr.1"}, {4, "1.1"},  {9, "1.2"},
                                                             {12, "1.3"}, {16, "1.4"}, {20, "2.1"}};
  int labelled = 0;
  for (const auto& [row, label] : expected) EXPECT_EQ(labels[row], label) << row;
  for (const std::string& label : labels) labelled += !label.empty();
  EXPECT_EQ(labelled, static_cast<int>(expected.size()));
}

TEST(BrowseMargin, TheViewMenuHidesAndShowsItAndTheChoiceSurvivesARestart) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  const QImage with_margin = view->viewport()->grab().toImage();
  library.frame.UpdateCommandStates();
  EXPECT_TRUE(library.frame.action(ID_MARGIN_CITATIONS)->isChecked());

  ASSERT_TRUE(Choose(library.frame, kViewMenu, kMarginItem));
  EXPECT_FALSE(view->painter()->margin_shown());
  EXPECT_EQ(view->painter()->TextX(), view->painter()->line_height() * 3 / 2);
  EXPECT_TRUE(view->viewport()->grab().toImage() != with_margin);
  EXPECT_FALSE(library.frame.action(ID_MARGIN_CITATIONS)->isChecked());
  EXPECT_EQ(SettingsValue(library, "MarginCitations"), "0");

  library.Restart();
  view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->painter()->margin_shown());
  library.frame.UpdateCommandStates();
  EXPECT_FALSE(library.frame.action(ID_MARGIN_CITATIONS)->isChecked());

  ASSERT_TRUE(Choose(library.frame, kViewMenu, kMarginItem));
  EXPECT_TRUE(view->painter()->margin_shown());
  EXPECT_EQ(SettingsValue(library, "MarginCitations"), "1");
  EXPECT_TRUE(view->viewport()->grab().toImage() == with_margin);
}

// Lines 4 and 5 of the Iliad copied with Ctrl+C: as before while the Options choice is off,
// with a tab and "5" and a tab in front while it is on.
TEST(BrowseMargin, CopiesCarryTheCitationsOnlyWhenTheOptionsMenuSaysSo) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  const auto copy_lines_4_and_5 = [&] {
    Key(view, Qt::Key_Home);
    for (int i = 0; i < 3; ++i) Key(view, Qt::Key_Down);
    ShiftDown(view, 2);
    EXPECT_TRUE(Press(QKeySequence("Ctrl+C")));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data ? std::pair(data->text().toStdString(), data->data("text/rtf").toStdString())
                : std::pair(std::string(), std::string());
  };
  library.frame.UpdateCommandStates();
  EXPECT_FALSE(library.frame.action(ID_MARGIN_CITATIONS_IN_COPIES)->isChecked());
  const auto plain_copy = copy_lines_4_and_5();
  betacode::FontTable* fonts = library.controller->font_table();
  std::string expected, with_margin;
  for (int i = 3; i <= 4; ++i) {
    expected += fonts->PlainGreek(view->painter()->RowText(i)) + "\r\n";
    with_margin += view->painter()->RowLabel(i) + "\t" +
                   fonts->PlainGreek(view->painter()->RowText(i)) + "\r\n";
  }
  EXPECT_EQ(plain_copy.first, expected);
  EXPECT_EQ(plain_copy.second.find("\\tab"), std::string::npos);

  ASSERT_TRUE(Choose(library.frame, kOptionsMenu, kCopiesItem));
  EXPECT_TRUE(library.frame.action(ID_MARGIN_CITATIONS_IN_COPIES)->isChecked());
  EXPECT_EQ(SettingsValue(library, "MarginCitationsInCopies"), "1");
  const auto margin_copy = copy_lines_4_and_5();
  EXPECT_EQ(margin_copy.first, with_margin);
  EXPECT_TRUE(with_margin.starts_with("\t")) << with_margin;
  EXPECT_NE(with_margin.find("\r\n5\t"), std::string::npos) << with_margin;
  EXPECT_TRUE(with_margin.ends_with("\r\n")) << with_margin;
  EXPECT_NE(margin_copy.second.find("\\tab"), std::string::npos) << margin_copy.second;

  // Export takes them as well.
  Key(view, Qt::Key_Home);
  for (int i = 0; i < 3; ++i) Key(view, Qt::Key_Down);
  ShiftDown(view, 2);
  const std::string rtf = testing::gui::ExportThroughTheDialog(library, library.dir / "iliad.rtf");
  EXPECT_NE(rtf.find("\\tab"), std::string::npos) << rtf;

  // Off again: the copy is byte for byte what it was.
  ASSERT_TRUE(Choose(library.frame, kOptionsMenu, kCopiesItem));
  EXPECT_EQ(SettingsValue(library, "MarginCitationsInCopies"), "0");
  EXPECT_EQ(copy_lines_4_and_5(), plain_copy);
}

TEST(BrowseMargin, PrintsTheMarginBesideTheText) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((library.dir / "page.pdf").string()));
  std::vector<PrintLine> lines = {{"A", "5", 0}, {"B", "", 1}, {"C", "1000000", 2}};
  const BrowsePainter::PrintLayout layout = view->painter()->LayoutPrint(printer, lines);
  // Labels end before the text, which moves right for a wide one rather than cut it.
  EXPECT_GT(layout.margin_end, 0);
  EXPECT_LT(layout.margin_end, layout.text_x);
  std::vector<PrintLine> narrow = {{"A", "5", 0}};
  EXPECT_GT(layout.text_x, view->painter()->LayoutPrint(printer, narrow).text_x);

  ASSERT_TRUE(Choose(library.frame, kViewMenu, kMarginItem));
  EXPECT_EQ(view->painter()->LayoutPrint(printer, lines).margin_end, 0);
}

}  // namespace
}  // namespace kelidon::browse::gui
