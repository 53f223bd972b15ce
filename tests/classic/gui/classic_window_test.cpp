// The classic text window as a reader meets it: opened by the reference named at start-up,
// driven by real keys and mouse events on the sample library.

#include <QAbstractButton>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "betacode/font_table.h"
#include "classic/gui/jump_dialog.h"
#include "classic/gui/kelidon_frame.h"
#include "classic/gui/kelidon_view.h"
#include "export/gui/select_work_dialog.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cccattext.h"
#include "ui/commands.h"

namespace kelidon::classic::gui {
namespace {

using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Ok;
using testing::gui::Press;
using testing::gui::WaitFor;

// Null when no window is active or the active one is of another type; callers that use the result
// at once rely on a successful open just before.
CKELIDONFrame* ClassicFrame(Library& library) {
  return qobject_cast<CKELIDONFrame*>(library.frame.mdi_area()->activeSubWindow());
}

// The letters of Beta Code, in upper case: "*)axilh=os" gives "AXILHOS".
std::string Letters(std::string_view beta) {
  // Accents, breathings, blanks and digits all drop out, so a test can compare the start of a line
  // without its exact coding or word breaks: "A)/NDRA MOI" gives "ANDRAMOI". The casts keep bytes
  // above 127 from reaching isalpha and toupper as negative values, which is undefined.
  std::string out;
  for (char c : beta)
    if (std::isalpha(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The citation of the current line without its trailing blanks.
std::string Citation(CKELIDONView* view) {
  std::string citation = view->page().CurrentCitation();
  while (!citation.empty() && citation.back() == ' ') citation.pop_back();
  return citation;
}

// Each test gets its own library and window, so selections, zoom and menu settings don't carry
// over. frame_ and view_ point into windows that belong to library_'s frame and must not be used
// after that window closes.
class ClassicWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the bodies use frame_ and
    // view_ without checking them again.
    ASSERT_TRUE(library_.frame.OpenStartDocument("[TLG0012-001]"));
    frame_ = ClassicFrame(library_);
    ASSERT_NE(frame_, nullptr);
    view_ = frame_->view();
    // Focus arrives through the event loop. Keys sent before it does could miss the view, and
    // every test here begins with keys, menu commands or mouse events.
    ASSERT_TRUE(WaitFor([&] { return view_->hasFocus(); }));
  }
  // After a modal dialog the main window is active again, as a window system makes it, and
  // the keys go to the view.
  bool MainWindowActiveAgain() {
    QApplication::setActiveWindow(&library_.frame);
    return WaitFor([&] { return QApplication::focusWidget() == view_; });
  }
  // front() needs a page with at least one line, which holds once a work is shown.
  std::string FirstLine() const { return view_->page().lines().front().text; }

  Library library_;
  CKELIDONFrame* frame_ = nullptr;
  CKELIDONView* view_ = nullptr;
};

// The author and work of the reference both show in the title, and the page begins at the work's
// first line. The number of lines depends on the window's height and the font, so only a lower
// bound is checked.
TEST_F(ClassicWindowTest, AReferenceAtStartUpOpensTheWorkWithItsMenu) {
  EXPECT_EQ(frame_->windowTitle(), "Homerus: Ilias");
  EXPECT_EQ(Letters(FirstLine()).substr(0, 10), "MHNINAEIDE");
  EXPECT_EQ(Citation(view_), "book 1 line 1");
  EXPECT_GT(view_->page().lines().size(), 10u);
  // The window's commands: another work, no way back yet, nothing selected to copy.
  library_.frame.UpdateCommandStates();
  // Enabled states are read only after UpdateCommandStates has run, as they are not asked for at
  // the moment of the check.
  EXPECT_TRUE(library_.frame.action(ui::ID_DIFFERENT_WORK)->isEnabled());
  EXPECT_FALSE(library_.frame.action(ui::ID_GO_BACK)->isEnabled());
  EXPECT_FALSE(library_.frame.action(ui::ID_COPY)->isEnabled());
}

// The path is PageDown, two steps down, then a selection with Shift, so the selected lines lie in
// the middle of a page that is not the work's first. That shows the copy takes the selection and
// not the top of the page or of the work.
TEST_F(ClassicWindowTest, PageDownAndShiftArrowsSelectTheLinesCtrlCCopies) {
  // Held by value: these are the lines from before PageDown, still needed after the page has moved
  // on.
  const auto page = view_->page().lines();
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_PageDown)));
  EXPECT_EQ(FirstLine(), page.back().text);  // the last line became the first
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Down)));
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Down)));  // the third line of the page
  QTest::keyPress(view_, Qt::Key_Shift);
  // From index 2, three steps down reach index 5 and the step up returns to 4, yet index 5 stays
  // selected.
  for (int i = 0; i < 3; ++i) QTest::keyClick(view_, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(view_, Qt::Key_Up, Qt::ShiftModifier);  // the selection does not shrink
  QTest::keyRelease(view_, Qt::Key_Shift);
  const auto lines = view_->page().lines();
  // Indexes 0 to 6 take in unselected lines on both sides of the selection, so one line too many
  // at either end fails as well.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(view_->page().Selected(lines[static_cast<std::size_t>(i)].offset), i >= 2 && i <= 5)
        << i;

  ASSERT_TRUE(Press(QKeySequence("Ctrl+C")));
  betacode::FontTable* fonts = library_.controller->font_table();
  ASSERT_NE(fonts, nullptr);
  // Each line, the last included, ends in a carriage return and line feed, and the text is
  // converted from Beta Code by the same font table the application uses.
  std::string expected;
  for (int i = 2; i <= 5; ++i)
    expected += fonts->PlainGreek(lines[static_cast<std::size_t>(i)].text) + "\r\n";
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->text().toStdString(), expected);
  // Rich text may be listed under its Windows clipboard name or its MIME type, depending on the
  // platform; either will do.
  EXPECT_TRUE(copied->hasFormat("Rich Text Format") || copied->hasFormat("text/rtf"))
      << copied->formats().join(",").toStdString();
  EXPECT_FALSE(view_->page().HasSelection());  // a copy clears the selection

  // Escape clears a selection made with the mouse.
  QWidget* viewport = view_->viewport();
  QTest::mousePress(viewport, Qt::LeftButton, {}, view_->LineRect(1).center());
  // A move event has no button of its own, hence NoButton, but names LeftButton as held, which
  // makes it a drag. Position and global position must describe the same point of the viewport.
  QMouseEvent move(QEvent::MouseMove, QPointF(view_->LineRect(3).center()),
                   viewport->mapToGlobal(QPointF(view_->LineRect(3).center())), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so the view has handled the drag by the time the button
  // is released.
  QApplication::sendEvent(viewport, &move);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, view_->LineRect(3).center());
  EXPECT_EQ(view_->page().current_line(), 3);
  // Dragging from index 1 to index 3 takes in both ends, which makes three lines.
  EXPECT_EQ(view_->page().SelectedLines().size(), 3u);
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_Escape)));
  EXPECT_FALSE(view_->page().HasSelection());
}

// Every fifth line carries its number in the margin; the View menu hides it, and Ctrl+C
// copies it in front of its line only while the Options menu asks for it.
TEST_F(ClassicWindowTest, TheMarginShowsEveryFifthLineAndCopiesTakeItWhenAsked) {
  // Copied here, so that the expected texts below don't change as the page's current line moves.
  const auto lines = view_->page().lines();
  ASSERT_GE(lines.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_EQ(lines[i].margin, i == 4 ? "5" : i == 9 ? "10" : "") << i;
  const int margin = view_->MarginWidth();
  ASSERT_GT(margin, 0);
  // The text begins one and a half line heights from the left, plus the margin. With a height of
  // 20 and a margin of 30 that is 20 * 3 / 2 + 30 = 60.
  EXPECT_EQ(view_->TextX(), view_->LineRect(0).height() * 3 / 2 + margin);

  // Lines 4 to 6 copied: as before, then with the margin.
  const auto copy = [&] {
    EXPECT_TRUE(Press(QKeySequence(Qt::Key_Home)));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Press(QKeySequence(Qt::Key_Down)));
    testing::gui::ShiftDown(view_, 2);
    EXPECT_TRUE(Press(QKeySequence("Ctrl+C")));
    return QApplication::clipboard()->mimeData()->text().toStdString();
  };
  betacode::FontTable* fonts = library_.controller->font_table();
  std::string plain, with_margin;
  for (std::size_t i = 3; i <= 5; ++i) {
    plain += fonts->PlainGreek(lines[i].text) + "\r\n";
    with_margin += lines[i].margin + "\t" + fonts->PlainGreek(lines[i].text) + "\r\n";
  }
  EXPECT_EQ(copy(), plain);
  // The menu entry is a switch: choosing it once turns the margin on for copies, and choosing it
  // again below turns it off.
  ASSERT_TRUE(
      testing::gui::Choose(library_.frame, "&Options", "Include Margin Citations in C&opies"));
  EXPECT_EQ(copy(), with_margin);
  ASSERT_TRUE(
      testing::gui::Choose(library_.frame, "&Options", "Include Margin Citations in C&opies"));
  EXPECT_EQ(copy(), plain);

  ASSERT_TRUE(testing::gui::Choose(library_.frame, "&View", "Citations in Mar&gin"));
  // Hiding the citations gives their space back to the text, so only the fixed one and a half line
  // heights remain in TextX.
  EXPECT_EQ(view_->MarginWidth(), 0);
  EXPECT_EQ(view_->TextX(), view_->LineRect(0).height() * 3 / 2);
  library_.frame.UpdateCommandStates();
  EXPECT_FALSE(library_.frame.action(ui::ID_MARGIN_CITATIONS)->isChecked());
  ASSERT_TRUE(testing::gui::Choose(library_.frame, "&View", "Citations in Mar&gin"));
  // The same width as before, since the lines and the font have not changed in between.
  EXPECT_EQ(view_->MarginWidth(), margin);
}

// Ctrl+Plus from the keyboard: taller lines, fewer of them on the page, a wider margin, and
// a click still selects the line under it; Ctrl+0 gives the page back as it was.
TEST_F(ClassicWindowTest, CtrlPlusEnlargesTheTextAndCtrl0RestoresIt) {
  // Taken before any zooming; the checks are relative to these values, because the actual sizes
  // depend on the fonts of the machine.
  const int height = view_->LineRect(0).height();
  const std::size_t lines = view_->page().lines().size();
  const int margin = view_->MarginWidth();
  // In the key sequence's text the first plus joins the keys and the second is the key itself.
  ASSERT_TRUE(Press(QKeySequence("Ctrl++")));
  ASSERT_TRUE(Press(QKeySequence("Ctrl++")));
  EXPECT_GT(view_->LineRect(0).height(), height);
  EXPECT_LT(view_->page().lines().size(), lines);
  EXPECT_GT(view_->MarginWidth(), margin);
  QTest::mouseClick(view_->viewport(), Qt::LeftButton, {},
                    QPoint(view_->TextX() + 5, view_->LineRect(6).center().y()));
  EXPECT_EQ(Citation(view_), "book 1 line 7");
  ASSERT_TRUE(Press(QKeySequence("Ctrl+0")));
  EXPECT_EQ(view_->LineRect(0).height(), height);
  EXPECT_EQ(view_->MarginWidth(), margin);
}

// The export takes the selection, writes a file in the library's folder and clears the selection,
// as a copy does.
TEST_F(ClassicWindowTest, ExportWritesTheSelectedLinesAsRichText) {
  testing::gui::ShiftDown(view_, 2);  // lines 1 to 3
  // The script must exist before the command runs: a modal dialog holds up the call that opens it,
  // so only something set up earlier can answer it. The dialog is accepted as it stands, with its
  // default file name.
  ModalScript script({{"Export", [](QWidget* d) { qobject_cast<QDialog*>(d)->accept(); }}});
  library_.Run(ui::ID_EXPORT);
  ASSERT_EQ(script.seen.size(), 1u);
  std::ifstream in(library_.dir / "export.rtf", std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 40);
  std::size_t lines = 0;
  // One paragraph per line is expected. The search also matches longer control words that begin
  // the same way, such as \pard, so an export that starts to write them would raise this count.
  for (std::size_t at = rtf.find("\\par"); at != std::string::npos; at = rtf.find("\\par", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u);
  EXPECT_FALSE(view_->page().HasSelection());
}

// This dialog doesn't hold up the caller: the key press returns while it is open, and the test
// types into its fields directly instead of through a script.
TEST_F(ClassicWindowTest, F4JumpsByBookAndLineShiftF4GoesBack) {
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_F4)));
  JumpDialog* jump = view_->jump_dialog();
  ASSERT_NE(jump, nullptr);
  ASSERT_TRUE(WaitFor([&] { return jump->isVisible(); }));
  EXPECT_EQ(jump->dialog_number(), 144);  // book and line
  // The fields are looked up by object name, so renaming them in the dialog gives null pointers
  // here.
  auto* book = jump->findChild<QLineEdit*>("edit111");
  auto* line = jump->findChild<QLineEdit*>("edit115");
  ASSERT_TRUE(WaitFor([&] { return book->hasFocus(); }));
  QTest::keyClicks(book, "1");
  EXPECT_EQ(line->text(), "");  // a new book empties the line
  line->setFocus();
  QTest::keyClicks(line, "20");
  QTest::keyClick(line, Qt::Key_Return);  // Select
  ASSERT_TRUE(WaitFor([&] { return !jump->isVisible(); }));
  // The jump puts the target at the top of the page and makes it the current line, which is why
  // the citation can be read right after it.
  EXPECT_EQ(Citation(view_), "book 1 line 20");
  EXPECT_EQ(view_->page().current_line(), 0);

  ASSERT_TRUE(WaitFor([&] { return view_->hasFocus(); }));
  ASSERT_TRUE(Press(QKeySequence("Shift+F4")));
  EXPECT_EQ(Citation(view_), "book 1 line 1");
  ASSERT_TRUE(Press(QKeySequence("Shift+F4")));  // and back again
  EXPECT_EQ(Citation(view_), "book 1 line 20");
}

// A hit is shown as the first line of the page, so both its text and its citation can be read
// there. On the first hit there is nothing to step back to, and the command for it is disabled.
TEST_F(ClassicWindowTest, FindFindsAWordAndStepsThroughItsHits) {
  ModalScript script({{"Search for Character String", [](QWidget* d) {
                         d->findChild<QAbstractButton*>("radio234")->click();  // Any
                         d->findChild<QLineEdit*>("edit111")->setText("AXAI");
                         Ok(d);
                       }}});
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_F2)));
  ASSERT_GE(script.seen.size(), 1u);  // the "Searching..." dialog may come and go too
  EXPECT_EQ(script.seen[0], "Search for Character String");
  EXPECT_EQ(library_.frame.statusBar()->currentMessage(), "The search was successful.");
  const std::string first_citation = Citation(view_);
  EXPECT_NE(Letters(FirstLine()).find("AXAI"), std::string::npos) << FirstLine();
  EXPECT_EQ(first_citation, "book 1 line 2");
  EXPECT_FALSE(library_.frame.action(ui::ID_FIND_PREVIOUS)->isEnabled());

  std::vector<std::string> citations = {first_citation};
  for (int i = 0; i < 3; ++i) {
    // The search's dialogs take the focus from the view, so each round gives it back before a key
    // is pressed.
    ASSERT_TRUE(MainWindowActiveAgain());
    library_.frame.UpdateCommandStates();
    ASSERT_TRUE(library_.frame.action(ui::ID_FIND_NEXT)->isEnabled());
    ASSERT_TRUE(Press(QKeySequence(Qt::Key_F3)));
    EXPECT_NE(Letters(FirstLine()).find("AXAI"), std::string::npos) << FirstLine();
    citations.push_back(Citation(view_));
  }
  EXPECT_EQ(citations, (std::vector<std::string>{"book 1 line 2", "book 1 line 12",
                                                 "book 1 line 15", "book 1 line 17"}));
  ASSERT_TRUE(MainWindowActiveAgain());
  library_.frame.UpdateCommandStates();
  ASSERT_TRUE(library_.frame.action(ui::ID_FIND_PREVIOUS)->isEnabled());
  ASSERT_TRUE(Press(QKeySequence("Shift+F3")));
  EXPECT_EQ(Citation(view_), citations[2]);
}

// Printing goes straight to PrintTo with a PDF printer, so the test needs neither a print dialog
// nor a device.
TEST_F(ClassicWindowTest, PrintingToPdfGivesOnePageOfTheLinesAndTheCitation) {
  library_.frame.UpdateCommandStates();
  EXPECT_TRUE(library_.frame.action(ui::ID_FILE_PRINT)->isEnabled());
  testing::TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::filesystem::path pdf = dir / "page.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  view_->PrintTo(printer);
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(bytes.starts_with("%PDF"));
  std::size_t pages = 0;
  // The line feed after the name tells a page object from the page tree, whose type is /Pages.
  for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos;
       at = bytes.find("/Type /Page\n", at + 1))
    ++pages;
  EXPECT_EQ(pages, 1u);
}

// The list is driven by keys alone: Down goes from the first work to the second, and Return takes
// it. A position remembered in the old work would mean nothing in the new one, so there is no way
// back afterwards.
TEST_F(ClassicWindowTest, SelectWorkChangesTheWork) {
  exporting::gui::SelectWorkDialog* lister = view_->work_lister();
  ASSERT_TRUE(Press(QKeySequence("Ctrl+F4")));
  ASSERT_TRUE(WaitFor([&] { return lister->isVisible(); }));
  ASSERT_EQ(lister->ItemCount(), 2);
  QTest::keyClick(lister->list(), Qt::Key_Down);
  QTest::keyClick(lister->list(), Qt::Key_Return);
  // The title is waited for, since the change of work need not be finished when the key event
  // returns.
  ASSERT_TRUE(WaitFor([&] { return frame_->windowTitle() == "Homerus: Odyssea"; }));
  EXPECT_EQ(Letters(FirstLine()).substr(0, 8), "ANDRAMOI");
  EXPECT_EQ(Citation(view_), "book 1 line 1");
  EXPECT_FALSE(view_->page().CanGoBack());
}

TEST(ClassicWindowStart, AnAuthorWithoutAWorkAsksForOne) {
  Library library;
  QMdiArea* area = library.frame.mdi_area();
  // Cancelling the question closes the window.
  ASSERT_TRUE(library.frame.OpenStartDocument("[TLG0012]"));
  // The window and its view exist before a work is chosen; only the page is still without one.
  CKELIDONView* view = ClassicFrame(library)->view();
  ASSERT_TRUE(WaitFor([&] { return view->work_lister()->isVisible(); }));
  QTest::keyClick(view->work_lister()->list(), Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return area->subWindowList().isEmpty(); }));

  // Choosing a work shows it.
  ASSERT_TRUE(library.frame.OpenStartDocument("[TLG0012]"));
  // The earlier view went away with its window, so it has to be fetched again from the new one.
  view = ClassicFrame(library)->view();
  ASSERT_TRUE(WaitFor([&] { return view->work_lister()->isVisible(); }));
  QTest::keyClick(view->work_lister()->list(), Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return view->page().work_shown(); }));
  EXPECT_EQ(ClassicFrame(library)->windowTitle(), "Homerus: Ilias");

  // An author of one work is shown without asking.
  area->closeAllSubWindows();
  ASSERT_TRUE(library.frame.OpenStartDocument("[TLG0003]"));
  view = ClassicFrame(library)->view();
  ASSERT_TRUE(WaitFor([&] { return view->page().work_shown(); }));
  EXPECT_FALSE(view->work_lister()->isVisible());
  EXPECT_EQ(Citation(view).substr(0, 4), "book");
}

TEST(ClassicWindowStart, EachCorpusOpensFromItsOwnLocations) {
  Library library;
  struct Case {
    const char* reference;
    const char* title;
  };
  // The references vary on purpose: a work number without leading zeros, one followed by an
  // offset, and three identifier prefixes.
  for (const Case& c : std::vector<Case>{{"[LAT0448-2]", "Caesar: De Bello Civili"},
                                         {"[TLG0012-2.100]", "Homerus: Odyssea"},
                                         {"[DDP0001-1]", "Oxyrhynchus Papyri: Hilarion to Alis"}}) {
    ASSERT_TRUE(library.frame.OpenStartDocument(c.reference)) << c.reference;
    CKELIDONFrame* frame = ClassicFrame(library);
    EXPECT_EQ(frame->windowTitle().toStdString(), c.title);
    EXPECT_TRUE(frame->view()->display());
    EXPECT_FALSE(frame->view()->page().lines().empty());
    // Closed before the next reference opens, so that ClassicFrame can't return a window of the
    // case before.
    frame->close();
  }
}

TEST(ClassicWindowStart, NamesThatAreNoReferenceAreRefused) {
  Library library;
  struct Case {
    const char* name;
    QString message;
  };
  // Two of the names stand twice because their message box must hold both the general sentence and
  // the particular cause.
  for (const Case& c :
       std::vector<Case>{{"notes.txt", "is neither a text reference"},
                         {"[TLG9998-001]", CKELIDONFrame::kOpenFailed},  // no such author
                         {"[TLG9998-001]", "TLG9998.IDT: not found"},
                         {"[TLG0012-099]", CKELIDONFrame::kOpenFailed},  // no such work
                         {"[TLG0012-099]", "Homerus has no work 99"}}) {
    QString text;
    // The box is modal, so its text is copied out while it is open and checked after the call has
    // returned.
    ModalScript script({{"Kelidon 2002", [&](QWidget* d) {
                           text = qobject_cast<QMessageBox*>(d)->text();
                           Ok(d);
                         }}});
    EXPECT_FALSE(library.frame.OpenStartDocument(c.name)) << c.name;
    EXPECT_TRUE(text.contains(c.message)) << c.name << ": " << text.toStdString();
    // A refused name leaves no empty window behind.
    EXPECT_EQ(library.frame.mdi_area()->subWindowList().size(), 0) << c.name;
  }
}

// Damaged files of the author: a text that is no text is refused with a box naming the
// file and the block; a damaged ID table still opens and the status line says so.
TEST(ClassicWindowDamage, SaysTheFileAtFault) {
  testing::TempDir corpus;
  // The damage is done to a copy, so the sample that other tests read stays whole.
  std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
  const std::filesystem::path table = corpus.path() / "TLG0012.IDT";
  std::string bytes = testing::ReadFile(table);
  // The index just past the last byte that isn't zero. Everything from there on becomes blanks, so
  // "AB" and two zero bytes turn into "AB" and two blanks: the size stays, the end entry is gone.
  const std::size_t end = bytes.find_last_not_of('\0') + 1;  // the end entry
  bytes.replace(end, std::string::npos, bytes.size() - end, ' ');
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // library opens it.
  std::ofstream(table, std::ios::binary | std::ios::trunc) << bytes;
  const std::filesystem::path text = corpus.path() / "TLG0016.TXT";
  const auto text_size = std::filesystem::file_size(text);
  // Same length as before, so only the content can be the reason for the refusal.
  std::ofstream(text, std::ios::binary | std::ios::trunc) << std::string(text_size, '\xff');

  Library library(corpus.path());
  // The damaged table doesn't stop the opening; the report goes to the status line and no box has
  // to be answered.
  ASSERT_TRUE(library.frame.OpenClassicText("[TLG0012-001]"));
  const std::string status = library.frame.statusBar()->currentMessage().toStdString();
  EXPECT_NE(status.find("TLG0012.IDT is damaged: 1 passed over (first: the table ends without "
                        "its end entry)"),
            std::string::npos)
      << status;

  QString box;
  ModalScript script({{"Kelidon 2002", [&](QWidget* w) {
                         auto* message = qobject_cast<QMessageBox*>(w);
                         box = message->text();
                         message->button(QMessageBox::Ok)->click();
                       }}});
  EXPECT_FALSE(library.frame.OpenClassicText("[TLG0016-001]"));
  EXPECT_TRUE(box.contains("TLG0016.TXT: block 0 holds no line: it is not a text block"))
      << box.toStdString();
}

}  // namespace
}  // namespace kelidon::classic::gui
