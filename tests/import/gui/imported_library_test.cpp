// A library imported from TEI editions, opened in the desktop program as a reader would: the
// author list, a text window with its citations, a search and the Greek Word Index.

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betacode/gui/greek_edit.h"
#include "browse/gui/browse_painter.h"
#include "browse/gui/browse_view.h"
#include "import/tei_import.h"
#include "search/gui/search_frame.h"
#include "search/gui/search_view.h"
#include "search/gui/spec0view.h"
#include "search/gui/spec1view.h"
#include "search/search_doc.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "ui/commands.h"

namespace kelidon::importing {
namespace {

using testing::gui::Library;
using testing::gui::Press;
using testing::gui::WaitFor;

// Two editions: Homer's verse by book and line, Herodotus's prose by book, chapter and
// section.
void WriteEditions(const kelidon::testing::TempDir& dir) {
  // Wraps a body in the smallest TEI document these tests use, with the URN on the edition
  // division. The arguments go in unescaped, so they must already be valid XML.
  const auto edition = [](const char* urn, const char* author, const char* title,
                          const std::string& body) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc>"
               "<titleStmt><title>") +
           title + "</title><author>" + author +
           "</author></titleStmt></fileDesc></teiHeader><text><body>"
           "<div type=\"edition\" xml:lang=\"grc\" n=\"" +
           urn + "\">" + body + "</div></body></text></TEI>\n";
  };
  dir.Write("tlg0012.tlg001.perseus-grc2.xml",
            edition("urn:cts:greekLit:tlg0012.tlg001.perseus-grc2", "Homer", "Iliad",
                    "<div type=\"textpart\" subtype=\"book\" n=\"1\">"
                    "<l n=\"1\">μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος</l>"
                    "<l n=\"2\">οὐλομένην, ἣ μυρί᾽ Ἀχαιοῖς ἄλγε᾽ ἔθηκε,</l>"
                    "<l n=\"3\">πολλὰς δ᾽ ἰφθίμους ψυχὰς Ἄϊδι προΐαψεν</l></div>"));
  dir.Write("tlg0016.tlg001.perseus-grc2.xml",
            edition("urn:cts:greekLit:tlg0016.tlg001.perseus-grc2", "Herodotus", "Histories",
                    "<div type=\"textpart\" subtype=\"book\" n=\"1\">"
                    "<div type=\"textpart\" subtype=\"chapter\" n=\"1\">"
                    "<div type=\"textpart\" subtype=\"section\" n=\"1\"><p>Ἡροδότου "
                    "Ἁλικαρνησσέος ἱστορίης ἀπόδεξις ἥδε, ὡς μήτε τὰ γενόμενα ἐξ ἀνθρώπων τῷ "
                    "χρόνῳ ἐξίτηλα γένηται.</p></div></div></div>"));
}

std::vector<std::string> Lines(QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

// Imports the two editions afresh for each test and opens the desktop library on the result.
class ImportedLibraryTest : public ::testing::Test {
 protected:
  // Static because it runs while library_ is being initialised, before the fixture is complete.
  // in_ and out_ must stay declared ahead of library_, since their folders are used in that call.
  static std::filesystem::path Imported(const kelidon::testing::TempDir& in,
                                        const kelidon::testing::TempDir& out) {
    WriteEditions(in);
    TeiImport import;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a path.
    EXPECT_TRUE(import.Run({in.path()}, out.path())) << import.error();
    return out / "tlg";
  }
  kelidon::testing::TempDir in_;
  kelidon::testing::TempDir out_;
  Library library_{Imported(in_, out_)};
};

// Opens one text through the author list and the other by its identifier, and reads the citation
// from the status text. Verse shows two levels, book and line; the prose shows four.
TEST_F(ImportedLibraryTest, TheAuthorListOpensATextWithItsCitations) {
  browse::gui::Cbrowse_view* view = library_.OpenThroughTheAuthorList("Hom");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->author()->FileStem(), "TLG0012");
  EXPECT_NE(testing::gui::Status(view).find("book 1 line 1"), std::string::npos)
      << testing::gui::Status(view);
  // The edition was written in Unicode, but the row's text is Beta code: μῆνιν comes back as
  // MH=NIN, and the capital Π of Πηληϊάδεω as *P.
  EXPECT_EQ(view->painter()->RowText(0), "MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS");

  view = library_.Open("[TLG0016-001]");
  ASSERT_NE(view, nullptr);
  EXPECT_NE(testing::gui::Status(view).find("book 1 chapter 1 section 1 line 1"), std::string::npos)
      << testing::gui::Status(view);
}

// Walks through the search window in order: authors are picked on the first page, the string is
// typed on the next, and the results are read on the last. Each step waits for the state it needs,
// because keys sent too early would go to the wrong widget.
TEST_F(ImportedLibraryTest, ASearchFindsItsWordInBothAuthors) {
  library_.Run(ui::ID_NEW_SEARCH);
  auto* frame =
      qobject_cast<search::gui::Csearch_frame*>(library_.frame.mdi_area()->activeSubWindow());
  ASSERT_NE(frame, nullptr);
  // Both authors must be listed before a name is typed, or the prefix would have nothing to match.
  ASSERT_TRUE(WaitFor([&] { return frame->author_page()->choices()->count() == 2; }));
  for (const char* typed : {"Hom", "Her"}) {
    // Typing goes to whichever widget has the focus, and a null one cannot be passed to keyClicks,
    // so the focus is awaited on both rounds.
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::mouseClick(frame->author_page()->findChild<QPushButton*>("button263"), Qt::LeftButton);
  }
  QTest::mouseClick(frame->author_page()->findChild<QPushButton*>("button1"), Qt::LeftButton);
  QWidget* edit = frame->string_page()->edit();
  // The button above leads to the string page; the wait makes sure that its field, not the author
  // page, receives the next key.
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == edit; }));
  QTest::keyClicks(edit, "h");  // in both texts, in every search mode
  QTest::mouseClick(frame->string_page()->findChild<QPushButton*>("button1"), Qt::LeftButton);
  // Being on the results page is not enough: the list is compared only when no search is pending
  // and the frame has stopped running, or it could still be incomplete.
  ASSERT_TRUE(WaitFor([&] {
    return frame->current_page() == search::kResultsPage && !frame->document().SearchPending() &&
           !frame->running();
  }));
  EXPECT_EQ(Lines(frame->results_page()->works()),
            (std::vector<std::string>{"TLG0012: Homer", "TLG0016: Herodotus"}));
}

// Opens a Greek text, calls up the index with F12, finds a form by typing it, and then lists the
// works that contain it.
TEST_F(ImportedLibraryTest, TheGreekWordIndexListsTheImportedForms) {
  ASSERT_NE(library_.Open("[TLG0012-001]"), nullptr);
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_F12)));
  QWidget* window = library_.frame.findChild<QWidget*>("greekWordIndex");
  ASSERT_NE(window, nullptr);
  // A visible window may not have the focus yet, and the keys below follow the focus, so both are
  // awaited.
  ASSERT_TRUE(WaitFor([&] {
    return window->isVisible() && QApplication::focusWidget() &&
           QApplication::focusWidget()->window() == window;
  }));
  auto* forms = window->findChild<QListWidget*>("list5000");
  // The field takes Beta code, where q is θ, and "qea" without an accent is enough to bring θεὰ to
  // the top.
  QTest::keyClicks(QApplication::focusWidget(), "qea");
  // The emptiness test comes first because front() on an empty vector is undefined; the failure
  // message below guards itself the same way.
  ASSERT_TRUE(WaitFor([&] { return !Lines(forms).empty() && Lines(forms).front() == "1\tθεὰ"; }))
      << (Lines(forms).empty() ? "" : Lines(forms).front());
  // Return on the selected form fills the second list with its works. The word stands only in the
  // Homer edition, so one row is expected.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Lines(window->findChild<QListWidget*>("list5001")),
            (std::vector<std::string>{"1\tTLG0012-01: Homer"}));
}

}  // namespace
}  // namespace kelidon::importing
