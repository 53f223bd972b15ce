// The browse window driven through its real widgets on the sample library, headless.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/controller.h"
#include "app/gui/author_selection_dialog.h"
#include "app/gui/desktop_windows.h"
#include "app/gui/main_frame.h"
#include "app/gui/qt_desktop.h"
#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "browse/gui/browse_frame.h"
#include "browse/gui/browse_painter.h"
#include "browse/gui/browse_view.h"
#include "classic/gui/jump_dialog.h"
#include "config/user_profile.h"
#include "corpus/display_name.h"
#include "corpus/located_file.h"
#include "support/corpus_fixture.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "ui/commands.h"
#include "writer/corpus_source.h"

namespace kelidon::browse::gui {
namespace {

using testing::TempDir;
using testing::gui::Cancel;
using testing::gui::Key;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Mouse;
using testing::gui::Ok;
using testing::gui::ShiftDown;
using testing::gui::Status;
using testing::gui::WaitFor;
using namespace kelidon::ui;

// Raw Beta Code of the Iliad's first line, as RowText gives it even while the window draws
// formatted Greek. The doubled backslash is one character in the text, the grave accent. Several
// tests compare row 0 with it to show that the page stands at the work's start.
constexpr const char* kFirstLine = "MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS";

// The reference names author and work but no offset, so row 0 must be the first line, and the
// status line must cite it. The title is compared whole, the status only in part.
TEST(BrowseWindow, OpensTheWorkOfTheReferenceAtItsStart) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  // ASSERT rather than EXPECT, since a null view would be dereferenced a few lines on.
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(),
            "Homerus: Ilias");
  EXPECT_EQ(view->painter()->RowText(0), kFirstLine);
  EXPECT_NE(Status(view).find("book 1 line 1"), std::string::npos) << Status(view);
  EXPECT_LE(view->painter()->visible_lines(), BrowsePainter::kMaxLines);
}

// The list fills once the dialog is up.
void ChooseWork(QWidget* dialog, int index) {
  // The numbers in object names such as list172 are how these tests reach a dialog's controls, so
  // renaming a control breaks them.
  auto* list = dialog->findChild<QListWidget*>("list172");
  // ASSERT works here because the helper returns void. It leaves this function alone, not the test
  // that called it, and the dialog then gets no Ok from here.
  ASSERT_NE(list, nullptr);
  // The index counts from 0, so row 1 exists once the count has reached 2.
  WaitFor([&] { return list->count() > index; });
  list->setCurrentRow(index);
  Ok(dialog);
}

// The citation of a source line as the status line shows it: " book 1 chapter pr ...".
std::string LevelPart(const writer::SourceWork& work, const writer::SourceLine& line) {
  std::string out;
  for (std::size_t i = 0; i < work.level_names.size() && i < line.levels.size(); ++i)
    out += " " + work.level_names[i] + " " + line.levels[i];
  return out;
}

// Every work of the sample library as the author list opens it: the corpus chosen on the
// File menu, the author's reference opened, and for an author of several works
// the work chosen. Each window shows the first lines of the work's source with the first
// line's citation, and keeps paging.
TEST(BrowseWindow, EveryWorkOfTheSampleLibraryOpensOnItsFirstLines) {
  Library library;
  const std::filesystem::path sources = std::filesystem::path(KELIDON_SOURCE_DIR) / "sample";
  // Pairs the folder a corpus is built from with the menu command that selects that corpus. The
  // two must agree, or the references below would be looked up in another corpus.
  const std::pair<const char*, int> corpora[] = {
      {"tlg", ID_CD_TLG}, {"phi5", ID_CD_PHI5}, {"phi6", ID_CD_PHI6}};
  int opened = 0;
  for (const auto& [folder, choice] : corpora) {
    // Expected lines and citations come from the source files, read apart from the window, so the
    // test compares the built corpus and its display with what was written.
    writer::CorpusSource source;
    ASSERT_TRUE(source.Read(sources / folder)) << source.error();
    library.Run(choice);
    for (const writer::SourceGroup& group : source.groups()) {
      for (const writer::SourceAuthor& author : group.authors) {
        for (std::size_t w = 0; w < author.works.size(); ++w) {
          const writer::SourceWork& work = author.works[w];
          // Holds the author's key and no work number, which is why an author of several works
          // brings up the Select Work dialog.
          const std::string reference =
              "[" + author.key + "] " + corpus::AuthorDisplayName(author.name);
          SCOPED_TRACE(reference + ": " + work.title);
          // Stays empty for an author with one work: no dialog is expected then. Otherwise the
          // step picks row w; w is captured by value, so the step keeps its own copy.
          std::vector<ModalScript::Step> steps;
          if (author.works.size() > 1)
            steps.push_back(
                {"Select Work", [w](QWidget* d) { ChooseWork(d, static_cast<int>(w)); }});
          // Must exist before Open, because the dialog comes up while the reference is being
          // opened.
          ModalScript script(steps);
          Cbrowse_view* view = library.Open(reference);
          ASSERT_NE(view, nullptr);
          ++opened;
          const std::vector<writer::SourceLine>& lines = work.lines;
          const std::int64_t start = view->author()->WorkStart(view->current_work());
          EXPECT_EQ(view->painter()->RowText(0), lines[0].text);
          EXPECT_EQ(view->author()->SelectedPosition(), start);
          EXPECT_NE(Status(view).find(LevelPart(work, lines[0])), std::string::npos)
              << Status(view);
          // A work of a single line has no second row to compare and no next line to move to.
          if (lines.size() > 1) {
            EXPECT_EQ(view->painter()->RowText(1), lines[1].text);
            Key(view, Qt::Key_Down);
            EXPECT_NE(Status(view).find(LevelPart(work, lines[1])), std::string::npos)
                << Status(view);
          }
          // PageDown then PageUp need not end on the first line, for instance in a work shorter
          // than a page, so Home settles the position before the start is checked again.
          Key(view, Qt::Key_PageDown);
          Key(view, Qt::Key_PageUp);
          Key(view, Qt::Key_Home);
          EXPECT_EQ(view->painter()->RowText(0), lines[0].text);
          EXPECT_EQ(view->author()->SelectedPosition(), start);
          // With no window left over, the next turn of the loop starts from an empty frame.
          library.frame.mdi_area()->closeAllSubWindows();
          // Qt holds back deleteLater requests until control returns to an event loop. Sending
          // them here destroys the closed windows now instead of letting them pile up through the
          // loop.
          QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
      }
    }
  }
  // Guards against loops that pass because they ran over nothing, and changes whenever a work is
  // added to or removed from the three sample corpora.
  EXPECT_EQ(opened, 19);
}

// Herodotus, whose first line's chapter is "pr", as the user opens him: F8, "Her", Return.
TEST(BrowseWindow, HerodotusOpensFromTheAuthorListOnHisPreface) {
  // Goes through the author list instead of a reference, so the typed letters "Her" have to be
  // enough to find the author.
  Library library;
  Cbrowse_view* view = library.OpenThroughTheAuthorList("Her");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(),
            "Herodotus: Historiae");
  // The first 18 characters, up to and including the K, are enough to recognise the line.
  EXPECT_EQ(view->painter()->RowText(0).substr(0, 18), "*(HRODO/TOU *(ALIK");
  // Compared whole, unlike most status checks here: the leading space, the three levels and the
  // chapter "pr", which is not a number, all have to be right.
  EXPECT_EQ(Status(view), " book 1 chapter pr section 1");
}

// Format > Beta Code: every open window shows its rows as raw Beta Code in the Latin
// display font at once, copies and exports them raw (plain text, and RTF in the Latin
// display font), and the choice is saved; Format > Standard shows the text as before.
TEST(BrowseWindow, BetaCodeShowsCopiesAndExportsTheRawTextInEveryWindow) {
  // Plato is opened last and is the window the later keys and commands work on. Homer stays in the
  // background and shows whether a format change reaches windows other than the current one.
  Library library;
  Cbrowse_view* homer = library.Open("[TLG0012-001] Homerus");
  Cbrowse_view* plato = library.Open("[TLG0059-002] Plato");
  ASSERT_TRUE(homer && plato);
  const auto shown = [](Cbrowse_view* view) { return view->viewport()->grab().toImage(); };
  // Pictures of both windows before the change. The first serves again at the end, where Standard
  // has to bring back the same pixels.
  const QImage homer_formatted = shown(homer);
  const QImage plato_formatted = shown(plato);
  // The profile names no conversion type: the windows show formatted text, and say so.
  library.frame.UpdateCommandStates();
  EXPECT_TRUE(library.frame.action(ID_STANDARD)->isChecked());
  EXPECT_FALSE(library.frame.action(ID_BETA_CODE)->isChecked());

  library.Run(ID_BETA_CODE);
  EXPECT_TRUE(library.frame.action(ID_BETA_CODE)->isChecked());
  EXPECT_FALSE(library.frame.action(ID_STANDARD)->isChecked());
  // Reads the setting through a new ProfileFiles object on the library's folder, not through the
  // running program's profile. The empty default makes a missing key fail the comparison.
  EXPECT_EQ(config::ProfileFiles(library.dir.path())
                .GetString("Settings", "ConversionType", "", 64, "KELIDON.INI"),
            "Beta Code");
  betacode::FontTable* fonts = library.controller->font_table();
  const QString latin_face =
      QString::fromStdString(fonts->Family(fonts->latin_display_font())->font.font.face_name);
  // The picture must differ and the base font must be the Latin one, in both windows. RowText
  // could not show the change, since it is raw Beta Code in either format.
  for (Cbrowse_view* view : {homer, plato}) {
    EXPECT_TRUE(shown(view) != (view == homer ? homer_formatted : plato_formatted))
        << "the window still shows formatted text";
    EXPECT_EQ(view->painter()->BaseFont().family().toStdString(), latin_face.toStdString());
  }

  // Three lines of the Apology copied and exported as they stand.
  Key(plato, Qt::Key_Down);
  // ShiftDown counts the line it starts on, so 3 selects three lines: rows 1, 2 and 3 after the
  // single Down.
  ShiftDown(plato, 3);
  std::vector<std::string> selected;
  // Takes the expected text from the rows the painter highlights, so what the user sees selected
  // is what the copy is held to.
  for (int i = 0; i < plato->painter()->visible_lines(); ++i)
    if (plato->painter()->RowHighlighted(i)) selected.push_back(plato->painter()->RowText(i));
  ASSERT_EQ(selected.size(), 3u);
  std::string plain, rtf_lines;
  for (const std::string& line : selected) {
    plain += line + "\r\n";
    std::string escaped;
    for (const char c : line) {
      // Backslash and braces are RTF's own syntax and need a backslash in front. A grave accent is
      // a backslash in Beta Code, so "KAI\" must appear in the RTF as "KAI\\".
      if (c == '\\' || c == '{' || c == '}') escaped += '\\';
      escaped += c;
    }
    // One group a line, opened by the font number. If the Latin display font were number 2, the
    // line "AB" would give {\f2 AB\par} and a line break.
    rtf_lines +=
        "{\\f" + std::to_string(fonts->latin_display_font()) + " " + escaped + "\\par}\r\n";
  }
  library.Run(ID_COPY);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text().toStdString(), plain);
  const std::string copied = data->data("text/rtf").toStdString();
  EXPECT_NE(copied.find(rtf_lines), std::string::npos) << copied;

  // A copy clears the selection, so the export needs a new one. It may cover other lines than
  // before, and the checks below look at the format and not at particular lines.
  Key(plato, Qt::Key_Down);
  ShiftDown(plato, 3);
  const std::string rtf =
      testing::gui::ExportThroughTheDialog(library, library.dir / "apology.rtf");
  EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf;
  EXPECT_NE(rtf.find("{\\f" + std::to_string(fonts->latin_display_font()) + " "), std::string::npos)
      << rtf;
  EXPECT_EQ(rtf.find("\\u"), std::string::npos) << "nothing converted: " << rtf;

  library.Run(ID_STANDARD);
  EXPECT_TRUE(library.frame.action(ID_STANDARD)->isChecked());
  EXPECT_TRUE(shown(homer) == homer_formatted) << "the window shows formatted text again";
}

// Options > Choose Fonts, a larger Greek font chosen with Modify, OK: every open window
// measures its rows again at once, so that fewer, taller lines fill the same window.
TEST(BrowseWindow, ChosenFontsTakeEffectInTheOpenWindows) {
  // Two windows on different works, so that the new font has to reach both and not just the one in
  // front.
  Library library;
  Cbrowse_view* iliad = library.Open("[TLG0012-001] Homerus");
  Cbrowse_view* odyssey = library.Open("[TLG0012-002] Homerus");
  ASSERT_TRUE(iliad && odyssey);
  const int height_before = iliad->painter()->line_height();
  const int lines_before = iliad->painter()->visible_lines();
  // The list shows the fonts in font-number order: the Greek display font's entry.
  const int greek = library.controller->font_table()->greek_display_font() - 1;
  // Modify in the first dialog brings up the second, so the script needs a step for each. The size
  // of 40 points is large enough to make the change in row height unmistakable.
  ModalScript script({{"Choose Fonts",
                       [greek](QWidget* d) {
                         d->findChild<QListWidget*>("list239")->setCurrentRow(greek);
                         d->findChild<QPushButton*>("button256")->click();  // Modify
                         Ok(d);
                       }},
                      {"Select Font", [](QWidget* d) {
                         auto* dialog = qobject_cast<QFontDialog*>(d);
                         QFont font = dialog->currentFont();
                         font.setPointSize(40);
                         dialog->setCurrentFont(font);
                         dialog->accept();
                       }}});
  library.Run(ID_CHOOSE_FONTS);
  // Makes sure the font dialog really came up once. Without it a Modify button that did nothing
  // would show up only as unchanged row heights.
  ASSERT_EQ(std::count(script.seen.begin(), script.seen.end(), "Select Font"), 1);
  for (Cbrowse_view* view : {iliad, odyssey}) {
    // Both windows are held to the Iliad window's old measurements, since they started with the
    // same fonts.
    EXPECT_GT(view->painter()->line_height(), height_before * 2);
    EXPECT_LT(view->painter()->visible_lines(), lines_before);
    // The page holds as many lines as the window shows, from the work's first line.
    EXPECT_EQ(view->author()->TextPage()->Count(), view->painter()->visible_lines());
    // The last visible row must have text, which shows that the page was filled for the new row
    // count and not merely measured again.
    EXPECT_FALSE(view->painter()->RowText(view->painter()->visible_lines() - 1).empty());
  }
  EXPECT_EQ(iliad->painter()->RowText(0), kFirstLine);
}

// Takes an offset from one window and opens a second window on it, so the number need not be
// written into the test and survives changes to the sample text.
TEST(BrowseWindow, AReferenceWithAnOffsetSelectsThatLine) {
  Library library;
  Cbrowse_view* first = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 9; ++i) Key(first, Qt::Key_Down);
  ASSERT_NE(Status(first).find("line 10"), std::string::npos) << Status(first);
  const std::int64_t position = first->author()->SelectedPosition();

  // The offset follows the work number after a dot. It counts from the start of the author's text
  // file, not of the work, and is the same number SelectedPosition gives.
  Cbrowse_view* second = library.Open("[TLG0012-001." + std::to_string(position) + "] Homerus");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->author()->SelectedPosition(), position);
  EXPECT_NE(Status(second).find("book 1 line 10"), std::string::npos) << Status(second);
}

// What the window reads of an author's text file while it pages.
struct Reads {
  std::int64_t calls = 0;
  std::int64_t bytes = 0;
};
// The read observer is a plain function and cannot capture a test's variables, so the counts live
// in this one static object. Assigning {} to the result sets them back to zero.
Reads& TextReads() {
  static Reads reads;
  return reads;
}
void CountRead(const std::string& path, std::uint64_t, std::size_t count) {
  // Reads of other files, such as the ID table, would blur the bounds below and are not counted.
  if (path.find("TLG0001.TXT") == std::string::npos) return;
  ++TextReads().calls;
  TextReads().bytes += static_cast<std::int64_t>(count);
}

// Builds its own corpus, because the bounds on reading need a text several chunks long. The test
// walks down by lines, back by pages, and then checks that End and Home reach the same two places.
TEST(BrowseWindow, PagesALongWorkToTheEndAndBackReadingEachChunkOnce) {
  Library library;
  // One work of 4000 lines, about 40 blocks: five of the reader's 64 KB chunks.
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Opus\n@levels book/line\n";
  for (int line = 1; line <= 4000; ++line)
    source += std::to_string(line / 100 + 1) + "." + std::to_string(line % 100 + 1) +
              " LO/GOS KAI\\ E)/RGON KAI\\ BI/OS A)NQRW/PWN, STI/XOS " + std::to_string(line) +
              "\n";
  const std::filesystem::path corpus = library.dir / "long";
  ASSERT_TRUE(testing::WriteCorpus(corpus, source));
  const auto file_size =
      static_cast<std::int64_t>(std::filesystem::file_size(corpus / "TLG0001.TXT"));
  // Has to come before Open, so that the reference is looked up in the corpus just written and not
  // in the sample.
  library.controller->profile()->SetHardDisk(config::Store::kTlgTexts, corpus.string());

  Cbrowse_view* view = library.Open("[TLG0001-001] Auctor");
  ASSERT_NE(view, nullptr);
  const std::string first = view->painter()->RowText(0);
  // Reset, and the observer set, after the window is open: what opening reads does not count
  // towards the limits.
  TextReads() = {};
  // The observer belongs to the class, not to this library, and stays set until it is cleared
  // below. Up to that point the checks are EXPECTs, which do not leave the test early; an ASSERT
  // in between could skip the clearing.
  corpus::LocatedFile::SetReadObserver(&CountRead);

  // Line by line to the end: each chunk is read as the page reaches it, not per line.
  std::string status;
  int steps = 0;
  // Ends when a Down leaves the status line unchanged, which is the last line of the work. The
  // limit of 5000 stops the loop if the status never settles.
  while (status != Status(view) && steps < 5000) {
    status = Status(view);
    Key(view, Qt::Key_Down);
    ++steps;
  }
  EXPECT_GT(steps, 3990);
  EXPECT_NE(status.find("line"), std::string::npos) << status;
  // Twice the file's size allows a chunk to be read again here and there. Reading a chunk for each
  // of the 4000 steps would exceed both this and the limit on calls many times over.
  EXPECT_LE(TextReads().bytes, 2 * file_size);
  EXPECT_LE(TextReads().calls, 20);

  // Page by page back to the start.
  const std::int64_t end = view->author()->SelectedPosition();
  TextReads() = {};
  int pages = 0;
  // The first row's text marks the start, which works because each line ends in its own number.
  for (; pages < 1000 && view->painter()->RowText(0) != first; ++pages) Key(view, Qt::Key_PageUp);
  EXPECT_EQ(view->painter()->RowText(0), first);
  // A page of fewer than 40 lines needs more than 100 steps for 4000 lines. A lower count would
  // mean that PageUp skipped text.
  EXPECT_GT(pages, 100);
  EXPECT_LE(TextReads().bytes, 2 * file_size);
  EXPECT_LE(TextReads().calls, 20);
  corpus::LocatedFile::SetReadObserver(nullptr);

  // End must land on the very line that single steps reached.
  Key(view, Qt::Key_End);
  EXPECT_EQ(view->author()->SelectedPosition(), end);
  Key(view, Qt::Key_Home);
  EXPECT_EQ(view->painter()->RowText(0), first);
}

TEST(BrowseWindow, CopyPutsExactlyTheSelectedLinesOnTheClipboard) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  // Moves off the first line before selecting, so that a copy which began at the top of the page
  // would be caught.
  Key(view, Qt::Key_Down);
  ShiftDown(view, 2);
  ASSERT_TRUE(view->author()->HasSelection());
  std::vector<std::string> selected;
  for (int i = 0; i < view->painter()->visible_lines(); ++i)
    if (view->painter()->RowHighlighted(i)) selected.push_back(view->painter()->RowText(i));
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0], view->painter()->RowText(1));

  library.Run(ID_COPY);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  betacode::FontTable* fonts = library.controller->font_table();
  std::string expected;
  // Plain text is Greek converted from Beta Code, with a line end after every line, the last
  // included. Comparing the whole string also rules out lines before or after the selection.
  for (const std::string& line : selected) expected += fonts->PlainGreek(line) + "\r\n";
  EXPECT_EQ(data->text().toStdString(), expected);
  const std::string rtf = data->data("text/rtf").toStdString();
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf.substr(0, 40);
  EXPECT_FALSE(view->author()->HasSelection());  // a copy clears the selection
}

TEST(BrowseWindow, FindCountsTheHitsAndStepsThroughThem) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  QString count_text;
  // Two dialogs follow one another: the search form, then the box with the count. The text is
  // typed in small letters, while the corpus holds capitals.
  ModalScript script({{"Search for Character String",
                       [](QWidget* d) {
                         d->findChild<QAbstractButton*>("radio234")->click();  // Any
                         d->findChild<QLineEdit*>("edit111")->setText("axai");
                         Ok(d);
                       }},
                      {"Kelidon 2002", [&](QWidget* d) {
                         count_text = qobject_cast<QMessageBox*>(d)->text();
                         Ok(d);
                       }}});
  library.Run(ID_FIND);
  ASSERT_TRUE(count_text.startsWith("Occurrences found:  ")) << count_text.toStdString();
  // The fixed text before the number is 20 characters long, its two closing spaces included. toInt
  // gives 0 for anything that is not a number, which the next check rejects.
  const int found = count_text.mid(20).toInt();
  EXPECT_GT(found, 3);
  EXPECT_EQ(view->author()->ResultCount(view->current_work()), found);

  // Reads the raw line from the text itself, not from a row on screen, so the check does not
  // depend on where the page stands. The position is a local copy, so the read cannot move the
  // selection.
  const auto selected_text = [&] {
    std::int64_t p = view->author()->SelectedPosition();
    return view->author()->Text()->ReadLine(p, nullptr);
  };
  EXPECT_NE(selected_text().find("AXAI"), std::string::npos) << selected_text();
  // The find has already selected a hit, so Find Next must go beyond it and Find Previous must
  // come back to exactly this place.
  const std::int64_t first = view->author()->SelectedPosition();
  library.Run(ID_FIND_NEXT);
  const std::int64_t next = view->author()->SelectedPosition();
  EXPECT_GT(next, first);
  EXPECT_NE(selected_text().find("AXAI"), std::string::npos) << selected_text();
  library.Run(ID_FIND_PREVIOUS);
  EXPECT_EQ(view->author()->SelectedPosition(), first);
}

TEST(BrowseWindow, JumpsByBookAndLineAndGoesBackTwice) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  const std::int64_t start = view->author()->SelectedPosition();
  // No ModalScript here: the jump dialog stays open beside the text, and the test fills it in
  // directly once the command has returned.
  library.Run(ID_JUMP);
  classic::gui::JumpDialog* jump = view->jump_dialog();
  ASSERT_NE(jump, nullptr);
  ASSERT_TRUE(jump->isVisible());
  EXPECT_EQ(jump->dialog_number(), 144);  // book and line
  jump->findChild<QLineEdit*>("edit111")->setText("2");
  jump->findChild<QLineEdit*>("edit115")->setText("3");
  jump->findChild<QPushButton*>("button1")->click();
  // Waits for the status line, since the jump need not be finished when the click returns.
  ASSERT_TRUE(WaitFor([&] { return Status(view).find("book 2 line 3") != std::string::npos; }))
      << Status(view);
  const std::int64_t target = view->author()->SelectedPosition();

  // Going back swaps the present place with the remembered one. The first call returns to the
  // start, and the second leads to the jump's target again rather than further back.
  library.Run(ID_GO_BACK);
  EXPECT_EQ(view->author()->SelectedPosition(), start);
  library.Run(ID_GO_BACK);
  EXPECT_EQ(view->author()->SelectedPosition(), target);
}

TEST(BrowseWindow, DifferentWorkShowsTheChosenWorkFromItsStart) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  // Row 1 of the list is the second work, and current_work counts from 0 in the same way.
  ModalScript script({{"Select Work", [](QWidget* d) { ChooseWork(d, 1); }}});
  library.Run(ID_DIFFERENT_WORK);
  EXPECT_EQ(view->current_work(), 1);
  EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(),
            "Homerus: Odyssea");
  EXPECT_NE(Status(view).find("Odyssea"), std::string::npos) << Status(view);
}

TEST(BrowseWindow, AWorkNumberTheAuthorLacksAsksForAWork) {
  Library library;
  {
    // The braces end this script's life before the next block sets up another one for the same
    // dialog title.
    ModalScript script({{"Select Work", [](QWidget* d) { ChooseWork(d, 1); }}});
    Cbrowse_view* view = library.Open("[TLG0012-099] Homerus");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->current_work(), 1);
  }
  {
    ModalScript script({{"Select Work", Cancel}});
    // Opening by name succeeds although no work will be shown: the author is known, and the
    // question about the work comes later. The window count then falls back to 1, the window left
    // open by the block above.
    ASSERT_TRUE(library.controller->OpenTextByName("[TLG0012-099] Homerus"));
    // Cancel closes the window the reference opened.
    EXPECT_TRUE(WaitFor([&] { return library.frame.mdi_area()->subWindowList().size() == 1; }));
  }
}

// A work its text cannot give (the text cut short before the work's last block) is said,
// naming the file and the block, and no other work's lines are shown under its title.
TEST(BrowseWindow, AWorkItsTextCannotGiveIsSaidAndNotShown) {
  TempDir damaged;
  // Damages a copy in a temporary folder, because the sample corpus is shared with the other
  // tests.
  std::filesystem::copy(testing::gui::kSample / "tlg", damaged.path() / "tlg");
  // Keeps two blocks of 8192 bytes, numbers 0 and 1. The first one missing is therefore block 2,
  // the number the message must name.
  std::filesystem::resize_file(damaged.path() / "tlg" / "TLG0012.TXT", 2 * 8192);
  Library library(damaged.path() / "tlg");
  const std::string told =
      "Homerus: Odyssea cannot be shown.\nTLG0012.TXT: block 2 lies past the file's end: the "
      "text is shorter than the ID table says";
  // Collects the message texts of both halves of the test, so the second half waits for a count of
  // 2.
  std::vector<std::string> boxes;
  const auto read_box = [&boxes](QWidget* d) {
    boxes.push_back(qobject_cast<QMessageBox*>(d)->text().toStdString());
    Ok(d);
  };
  {
    // Opened on it: told, then another work is asked for; Cancel closes the window.
    ModalScript script({{"Kelidon 2002", read_box}, {"Select Work", Cancel}});
    ASSERT_TRUE(library.controller->OpenTextByName("[TLG0012-002] Homerus"));
    // Waits for both dialogs to have been seen and for the window to be gone, as both happen after
    // the call above has returned.
    EXPECT_TRUE(WaitFor([&] {
      return script.seen.size() == 2 && library.frame.mdi_area()->subWindowList().isEmpty();
    }));
  }
  EXPECT_EQ(boxes, std::vector<std::string>{told});
  // Chosen in a window that shows another work: told, and the window stays on its work.
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  {
    // The order is the reverse of the first half: here the user picks the work first and is told
    // afterwards.
    ModalScript script(
        {{"Select Work", [](QWidget* d) { ChooseWork(d, 1); }}, {"Kelidon 2002", read_box}});
    library.Run(ID_DIFFERENT_WORK);
    EXPECT_TRUE(WaitFor([&] { return boxes.size() == 2; }));
  }
  EXPECT_EQ(boxes.back(), told);
  // Title, first row and status are checked along with the work number, so a window that changed
  // only some of them would fail.
  EXPECT_EQ(view->current_work(), 0);
  EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(),
            "Homerus: Ilias");
  EXPECT_EQ(view->painter()->RowText(0), kFirstLine);
  EXPECT_NE(Status(view).find("book 1 line 1"), std::string::npos) << Status(view);
}

// Past a broken citation run (an error byte in Iliad 1.163) the lines are unknown: the
// status line says so, never the citation of the line before the run.
TEST(BrowseWindow, ALinePastABrokenCitationRunIsSaidToHaveNoKnownCitation) {
  TempDir damaged;
  std::filesystem::copy(testing::gui::kSample / "tlg", damaged.path() / "tlg");
  const auto text = damaged.path() / "tlg" / "TLG0012.TXT";
  std::string bytes = testing::ReadFile(text);
  // The text file holds Beta Code as plain bytes, so the place where the string is found is also
  // the line's offset, usable in a reference below.
  const std::size_t line = bytes.find("OU) ME\\N SOI/ POTE");
  ASSERT_NE(line, std::string::npos);
  bytes[line + 8] = '\xF5';
  // The unnamed stream is closed at the end of this statement, so the bytes are on disk before the
  // library opens the file.
  std::ofstream(text, std::ios::binary | std::ios::trunc) << bytes;
  Library library(damaged.path() / "tlg");
  const struct {
    std::size_t offset;
    const char* status;
  } cases[] = {{line, "book 1 line 163"},
               {line + 300, "citation unknown: a broken citation run precedes this line"}};
  for (const auto& c : cases) {
    Cbrowse_view* view = library.Open("[TLG0012-001." + std::to_string(c.offset) + "] Homerus");
    ASSERT_NE(view, nullptr) << c.offset;
    EXPECT_NE(Status(view).find(c.status), std::string::npos) << Status(view);
    // Both sides are true or both false: the number 163 must appear for the line itself and must
    // not appear 300 bytes further on, where it would be a stale citation.
    EXPECT_EQ(Status(view).find("line 163") != std::string::npos, c.offset == line) << Status(view);
  }
}

TEST(BrowseWindow, TwoReferencesOpenedAtOnceEachShowTheirOwnText) {
  Library library;
  // The second reference is opened without waiting for the first, so both windows are still
  // pending together and could take each other's text.
  ASSERT_TRUE(library.controller->OpenTextByName("[TLG0012-002] Homerus"));
  ASSERT_TRUE(library.controller->OpenTextByName("[TLG0059-002] Plato"));
  const auto windows = library.frame.mdi_area()->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  // The title gets its colon, between author and work, when the text is shown. Until then the
  // titles cannot be compared.
  ASSERT_TRUE(WaitFor([&] {
    return windows[0]->windowTitle().contains(':') && windows[1]->windowTitle().contains(':');
  }));
  EXPECT_EQ(windows[0]->windowTitle().toStdString(), "Homerus: Odyssea");
  EXPECT_EQ(windows[1]->windowTitle().toStdString(), "Plato: Apologia Socratis");
}

TEST(BrowseWindow, AnUnknownAuthorOpensNoWindow) {
  Library library;
  // Expects one message box. The call must return false and leave no empty window behind.
  ModalScript script({{"Kelidon 2002", Ok}});
  EXPECT_FALSE(library.controller->OpenTextByName("[TLG9999-001] Nemo"));
  EXPECT_TRUE(library.frame.mdi_area()->subWindowList().isEmpty());
  ASSERT_EQ(script.seen.size(), 1u);
}

TEST(BrowseWindow, ConcordanceViewAndBackToTheText) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  // Whether a menu action is enabled is worked out on request, so it has to be brought up to date
  // before it is read.
  library.frame.UpdateCommandStates();
  ASSERT_TRUE(library.frame.action(ID_CONCORDANCE_VIEW)->isEnabled());
  library.Run(ID_CONCORDANCE_VIEW);
  ASSERT_TRUE(view->author()->ConcordanceActive());
  EXPECT_TRUE(view->painter()->TwoColumn());
  EXPECT_FALSE(view->painter()->RowText(0).empty());
  EXPECT_FALSE(view->painter()->RowLabel(1).empty());
  // Moves the selected entry on, so the caption checked next describes an occurrence reached by
  // paging.
  Key(view, Qt::Key_PageDown);
  // The caption names the selected occurrence's work, in plain letters.
  const QString caption = library.frame.mdi_area()->activeSubWindow()->windowTitle();
  EXPECT_TRUE(caption.startsWith("Homerus (0012), ")) << caption.toStdString();

  // Returns to the text without moving to the selected occurrence, so the first line is back on
  // top although the concordance was paged.
  library.Run(ID_TEXT_VIEW_NO_REPOSITION);
  EXPECT_FALSE(view->author()->ConcordanceActive());
  EXPECT_FALSE(view->painter()->TwoColumn());
  EXPECT_EQ(view->painter()->RowText(0), kFirstLine);
  EXPECT_EQ(library.frame.mdi_area()->activeSubWindow()->windowTitle().toStdString(),
            "Homerus: Ilias");
}

TEST(BrowseWindow, ADragSelectsLinesAndEscapeClearsThem) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  const int h = view->painter()->line_height();
  // Aims at the middle of a row. With a line height of 20, row 2 lies at 20 + 40 + 10 = 70.
  const auto row_y = [h](int i) { return h + i * h + h / 2; };  // below the top margin
  QWidget* viewport = view->viewport();
  Mouse(viewport, QEvent::MouseButtonPress, row_y(2), Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, row_y(4), Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, row_y(6), Qt::LeftButton);
  Mouse(viewport, QEvent::MouseButtonRelease, row_y(6), Qt::NoButton);
  EXPECT_NE(Status(view).find("book 1 line 7"), std::string::npos) << Status(view);
  EXPECT_TRUE(view->author()->HasSelection());
  // Row 3 got no event of its own. It is highlighted because it lies between the row pressed and
  // the row released.
  EXPECT_TRUE(view->painter()->RowHighlighted(3));
  EXPECT_FALSE(view->painter()->RowHighlighted(8));
  Key(view, Qt::Key_Escape);
  EXPECT_FALSE(view->author()->HasSelection());
  EXPECT_FALSE(view->painter()->RowHighlighted(3));
}

TEST(BrowseWindow, GoToOffsetShowsTheWorkHoldingIt) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  // Works share one text file and one count of offsets, so a place inside the Odyssey can be given
  // while the Iliad is shown.
  const std::int64_t odyssey = view->author()->WorkStart(1);
  // If the start were 0, the target would fall in the first work and the test would prove nothing.
  ASSERT_GT(odyssey, 0);
  const std::int64_t target = odyssey + 200;
  ModalScript script({{"Go to Offset", [target](QWidget* d) {
                         // The blanks around the number are deliberate: the dialog has to accept
                         // them.
                         d->findChild<QLineEdit*>("edit111")->setText(QString(" %1 ").arg(target));
                         Ok(d);
                       }}});
  library.Run(ID_BROWSE_ALT_SHIFT_O);
  EXPECT_EQ(view->current_work(), 1);
  EXPECT_NE(Status(view).find("Odyssea"), std::string::npos) << Status(view);
}

TEST(BrowseWindow, PrintsThePageItShows) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::filesystem::path pdf = library.dir / "page.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  view->PrintTo(printer);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // A file that merely exists could be empty, so a minimum size is asked for as well.
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  // Printing leaves the screen's layout as it was.
  EXPECT_EQ(view->painter()->RowText(0), kFirstLine);
  // A high-resolution printer has many more dots to the inch than the screen. A line height left
  // over from printing would be well above 100.
  EXPECT_LT(view->painter()->line_height(), 100);
}

TEST(BrowseWindow, ShowsTheBibliographyOfItsWork) {
  Library library;
  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  QString author_entry, work_entry;
  ModalScript script({{"TLG Canon, Bibliography Format", [&](QWidget* d) {
                         // Looks through every widget because the two fields may be plain or rich
                         // text edits. Each is tried as both types, and the object name decides
                         // which entry the text belongs to.
                         for (auto* edit : d->findChildren<QWidget*>()) {
                           QString text;
                           if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
                             text = plain->toPlainText();
                           else if (auto* rich = qobject_cast<QTextEdit*>(edit))
                             text = rich->toPlainText();
                           if (edit->objectName() == "edit111") author_entry = text;
                           if (edit->objectName() == "edit115") work_entry = text;
                         }
                         Ok(d);
                       }}});
  library.Run(ID_CANON_INFORMATION);
  EXPECT_TRUE(author_entry.contains("homerus", Qt::CaseInsensitive)) << author_entry.toStdString();
  EXPECT_TRUE(work_entry.contains("Allen", Qt::CaseInsensitive)) << work_entry.toStdString();
  // Both epics have the same author, so the author's entry alone could not reveal a mix-up. The
  // work's entry must name the Iliad's edition and not the Odyssey's.
  EXPECT_FALSE(work_entry.contains("Muehll", Qt::CaseInsensitive)) << "the Odyssey's edition";
}

}  // namespace
}  // namespace kelidon::browse::gui
