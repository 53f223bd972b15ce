// The browse window's text view as the user meets it on the sample library, headless:
// the mouse wheel and drags, the horizontal scroll bar, the marks of a find and printing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "export/gui/shared_printer.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"
#include "text/cauthor.h"

namespace kelidon::browse::gui {
namespace {

using testing::gui::Key;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Mouse;
using testing::gui::Ok;
using testing::gui::ShiftDown;
using testing::gui::Status;
using testing::gui::WaitFor;
using namespace kelidon::ui;

// One turn of the wheel over the text by `notches` notches (positive: away from the user).
void Wheel(QWidget* viewport, int notches, bool horizontal = false) {
  const QPointF at(120, 100);
  const QPoint angle = horizontal ? QPoint(notches * 120, 0) : QPoint(0, notches * 120);
  QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &event);
}

int RowY(Cbrowse_view* view, int row) {
  const int h = view->painter()->line_height();
  return h + row * h + h / 2;  // below the top margin
}

TEST(BrowseViewMouse, TheWheelScrollsThreeLinesANotchKeepingTheSelectedLine) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  BrowsePainter* painter = view->painter();
  std::vector<std::string> first_rows;
  for (int i = 0; i < 8; ++i) first_rows.push_back(painter->RowText(i));
  Key(view, Qt::Key_Down);
  Key(view, Qt::Key_Down);
  Key(view, Qt::Key_Down);
  Key(view, Qt::Key_Down);
  const std::int64_t selected = view->author()->SelectedPosition();
  const std::string status = Status(view);

  Wheel(view->viewport(), -1);  // towards the user: down the text
  EXPECT_EQ(painter->RowText(0), first_rows[3]);
  EXPECT_EQ(painter->RowText(1), first_rows[4]);
  EXPECT_EQ(view->author()->SelectedPosition(), selected);
  EXPECT_EQ(painter->marked_row(), 1);
  EXPECT_EQ(Status(view), status);

  Wheel(view->viewport(), -1);  // the selected line leaves the page: the top line is selected
  EXPECT_EQ(painter->RowText(0), first_rows[6]);
  EXPECT_EQ(painter->marked_row(), 0);
  EXPECT_NE(Status(view).find("book 1 line 7"), std::string::npos) << Status(view);

  Wheel(view->viewport(), 2);
  EXPECT_EQ(painter->RowText(0), first_rows[0]);
  Wheel(view->viewport(), 1);  // at the start nothing moves
  EXPECT_EQ(painter->RowText(0), first_rows[0]);
  EXPECT_NE(Status(view).find("book 1 line 7"), std::string::npos) << Status(view);

  // The concordance moves its selected entry three entries on.
  library.Run(ID_CONCORDANCE_VIEW);
  ASSERT_TRUE(view->author()->ConcordanceActive());
  const std::string fourth = painter->RowText(3);
  Wheel(view->viewport(), -1);
  EXPECT_EQ(painter->marked_row(), 3);
  EXPECT_EQ(painter->RowText(3), fourth);
}

// A quick drag: the button comes up over a line that no move event reached.
TEST(BrowseViewMouse, ADragSelectsTheLineWhereTheButtonIsReleased) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  QWidget* viewport = view->viewport();
  Mouse(viewport, QEvent::MouseButtonPress, RowY(view, 2), Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, RowY(view, 3), Qt::LeftButton);
  Mouse(viewport, QEvent::MouseButtonRelease, RowY(view, 6), Qt::NoButton);
  EXPECT_NE(Status(view).find("book 1 line 7"), std::string::npos) << Status(view);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(view->painter()->RowHighlighted(i), i >= 2 && i <= 6) << i;
  // Moving afterwards with no button held changes nothing.
  Mouse(viewport, QEvent::MouseMove, RowY(view, 8), Qt::NoButton);
  EXPECT_FALSE(view->painter()->RowHighlighted(8));
}

// The rightmost column of the rows' area that is not white; -1 when all is white.
int RightmostInk(const QImage& image, int top, int bottom) {
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = top; y < bottom; ++y)
      if (image.pixelColor(x, y) != Qt::white) return x;
  return -1;
}

TEST(BrowseViewScrollBar, TheHorizontalRangeEndsWhereTheWidestLineEnds) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0059-002] Plato");
  ASSERT_NE(view, nullptr);
  QScrollBar* bar = view->horizontalScrollBar();
  BrowsePainter* painter = view->painter();
  const auto rows_bottom = [&] { return painter->line_height() * (painter->visible_lines() + 1); };
  // A window wider than every line: nothing to scroll to.
  library.frame.mdi_area()->activeSubWindow()->resize(1600, 600);
  ASSERT_TRUE(WaitFor([&] { return bar->maximum() == 0; })) << bar->maximum();
  for (int i = 0; i < 20; ++i) Key(view, Qt::Key_Right);
  EXPECT_EQ(painter->horizontal_offset(), 0);

  // A narrow one: scrolled to the end, the widest line ends just inside the right edge.
  library.frame.mdi_area()->activeSubWindow()->resize(300, 600);
  ASSERT_TRUE(WaitFor([&] { return bar->maximum() > 0; }));
  bar->setValue(bar->maximum());
  EXPECT_EQ(painter->horizontal_offset(), bar->maximum());
  const QImage shown = view->viewport()->grab().toImage();
  const int ink = RightmostInk(shown, painter->line_height(), rows_bottom());
  EXPECT_GT(ink, shown.width() - 3 * painter->line_height()) << "scrolled into empty space";
  EXPECT_LT(ink, shown.width()) << "the widest line is cut";
}

// The columns of row i's band that show a find's mark.
std::vector<int> MarkedColumns(Cbrowse_view* view, int row) {
  const QImage shown = view->viewport()->grab().toImage();
  const int h = view->painter()->line_height();
  const int y = h + row * h + h / 8;  // above the letters, inside the row
  std::vector<int> columns;
  for (int x = 0; x < shown.width(); ++x) {
    const QColor c = shown.pixelColor(x, y);
    if (c == BrowsePainter::MarkColor(false) || c == BrowsePainter::MarkColor(true))
      columns.push_back(x);
  }
  return columns;
}

// The Beta Code of a mark without its diacritics, in capitals: "A)XAI" → "AXAI".
std::string Letters(std::string_view beta) {
  std::string out;
  for (const char c : beta)
    if (std::string_view(")(/\\=+|*").find(c) == std::string_view::npos)
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

TEST(BrowseViewFind, TheTextStaysBehindTheCountAndTheHitsAreMarkedUntilEscape) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  std::string behind_the_box;
  ModalScript script({{"Search for Character String",
                       [](QWidget* d) {
                         d->findChild<QAbstractButton*>("radio234")->click();  // Any
                         d->findChild<QLineEdit*>("edit111")->setText("axai");
                         Ok(d);
                       }},
                      {"Kelidon 2002", [&](QWidget* d) {
                         behind_the_box = view->painter()->RowText(0);
                         Ok(d);
                       }}});
  library.Run(ID_FIND);
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_FALSE(behind_the_box.empty()) << "the page was cleared behind the count";

  BrowsePainter* painter = view->painter();
  const auto marked_rows = [&](bool on_screen) {
    int rows = 0;
    for (int i = 0; i < painter->visible_lines(); ++i) {
      const auto marks = painter->RowMarks(i);
      for (const betacode::ByteRange& m : marks)
        EXPECT_EQ(Letters(painter->RowText(i).substr(m.begin, m.end - m.begin)), "AXAI")
            << painter->RowText(i);
      if (marks.empty()) continue;
      ++rows;
      if (!on_screen) continue;
      // A word's width is marked, not the row.
      const std::vector<int> columns = MarkedColumns(view, i);
      EXPECT_GT(columns.size(), 10u) << "row " << i;
      EXPECT_LT(columns.size(), 150u) << "row " << i;
    }
    return rows;
  };
  EXPECT_GT(marked_rows(true), 0);
  // The hit is found in the rows with the word, in Greek or as raw Beta Code.
  library.Run(ID_BETA_CODE);
  EXPECT_GT(marked_rows(true), 0);
  library.Run(ID_STANDARD);

  Key(view, Qt::Key_Escape);
  EXPECT_EQ(marked_rows(false), 0);
  for (int i = 0; i < painter->visible_lines(); ++i) EXPECT_TRUE(MarkedColumns(view, i).empty());
}

// Pages of a PDF file: its page objects.
int PdfPages(const std::filesystem::path& pdf) {
  std::ifstream file(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::regex page("/Type\\s*/Page[^s]");
  return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page),
                                        std::sregex_iterator()));
}

// The ink of an image below row `top`: leftmost and rightmost columns that are not white.
std::pair<int, int> InkColumns(const QImage& image, int top = 0) {
  int left = image.width(), right = -1;
  for (int y = top; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != Qt::white) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right};
}

// Page `page` of the print as a preview shows it, on a screen-resolution printer.
QImage PreviewPage(Cbrowse_view* view, int page) {
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  BrowsePainter::PrintLayout layout;
  const PrintDocument document = view->PreparePrint(printer, &layout);
  QImage image(layout.page, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  view->painter()->PrintPageOn(painter, document, page, layout);
  return image;
}

TEST(BrowseViewPrint, PrintsTheSelectedLinesOnFullPagesUnderTheAuthorWorkAndCitation) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  BrowsePainter::PrintLayout layout;

  // Nothing selected: the page's lines.
  PrintDocument document = view->PreparePrint(printer, &layout);
  ASSERT_EQ(document.page_count, 1);
  EXPECT_EQ(document.title, "Homerus: Ilias");
  EXPECT_EQ(static_cast<int>(document.pages[0].lines.size()), view->painter()->visible_lines());
  EXPECT_EQ(document.pages[0].citation, "Ilias:  book 1 line 1");

  // Ninety lines from line 2 on, most of them beyond the page.
  Key(view, Qt::Key_Down);
  const std::string second = view->painter()->RowText(1);
  ShiftDown(view, 90);
  const std::string shown = view->painter()->RowText(1);
  document = view->PreparePrint(printer, &layout);
  EXPECT_GT(layout.lines_per_page, view->painter()->visible_lines());
  EXPECT_EQ(layout.scale, 1.0);
  ASSERT_EQ(document.page_count, (90 + layout.lines_per_page - 1) / layout.lines_per_page);
  ASSERT_GT(document.page_count, 1);
  int printed = 0;
  for (const PrintPage& page : document.pages) {
    SCOPED_TRACE(page.number);
    if (page.number < document.page_count) {
      EXPECT_EQ(static_cast<int>(page.lines.size()), layout.lines_per_page);
    }
    EXPECT_EQ(page.citation, "Ilias:  book 1 line " + std::to_string(2 + printed));
    printed += static_cast<int>(page.lines.size());
  }
  EXPECT_EQ(printed, 90);
  EXPECT_EQ(document.pages[0].lines[0].text, second);

  const std::filesystem::path pdf = library.dir / "selection.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  view->PrintTo(printer);
  EXPECT_EQ(PdfPages(pdf), document.page_count);
  // Printing leaves the screen as it was.
  EXPECT_EQ(view->painter()->RowText(1), shown);
  EXPECT_LT(view->painter()->line_height(), 100);

  // The first page as the preview shows it, kept for a look.
  const QImage first = PreviewPage(view, 0);
  first.save("/tmp/print_preview.png");
  const auto [left, right] = InkColumns(first, 3 * 24 + 4);  // below the header
  // The text an inch from the left, the margin citations before it half an inch at the least.
  EXPECT_GE(left, 96 / 2 - 2) << "half an inch from the left";
  EXPECT_LT(right, first.width() - 1);
}

TEST(BrowseViewPrint, PrintPreviewShowsThePagesThatPrintPrints) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  Key(view, Qt::Key_Down);
  ShiftDown(view, 90);
  int shown = -1;
  ModalScript script({{"Print Preview", [&](QWidget* d) {
                         auto* preview = d->findChild<QPrintPreviewWidget*>();
                         ASSERT_NE(preview, nullptr);
                         WaitFor([&] { return preview->pageCount() > 0; });
                         shown = preview->pageCount();
                         qobject_cast<QDialog*>(d)->reject();
                       }}});
  library.Run(ID_FILE_PRINT_PREVIEW);
  ASSERT_EQ(script.seen.size(), 1u);
  BrowsePainter::PrintLayout layout;  // on the printer the preview shows
  const PrintDocument document = view->PreparePrint(exporting::gui::SharedPrinter(), &layout);
  EXPECT_GT(document.page_count, 1);
  EXPECT_EQ(shown, document.page_count);
}

TEST(BrowseViewPrint, TheConcordanceIsPrintedWhole) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  library.Run(ID_CONCORDANCE_VIEW);
  ASSERT_TRUE(view->author()->ConcordanceActive());
  const QImage page = PreviewPage(view, 0);
  page.save("/tmp/print_preview_concordance.png");
  // The lines, below the header's three lines of a quarter inch (96 dots an inch here).
  const auto [left, right] = InkColumns(page, 3 * 24 + 4);
  EXPECT_GT(left, 0) << "cut at the left edge";
  EXPECT_LT(right, page.width() - 1) << "cut at the right edge";
}

}  // namespace
}  // namespace kelidon::browse::gui
