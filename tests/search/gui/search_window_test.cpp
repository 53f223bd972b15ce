// The search window on the sample library, used as a user does: File > New Search, the
// authors chosen by typing and clicking, the string typed, OK; the run fills the results
// page; Show Text, Next, Full Window; Save As and File > Open Search; Esc and Stop during
// a run; a damaged file; closing before the run starts.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "betacode/gui/display_text_field.h"
#include "betacode/gui/greek_edit.h"
#include "corpus/corpus_kind.h"
#include "search/document_run.h"
#include "search/gui/search_frame.h"
#include "search/gui/search_view.h"
#include "search/gui/spec0view.h"
#include "search/gui/spec1view.h"
#include "search/search_doc.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "text/search_observer.h"
#include "ui/commands.h"

namespace kelidon::search::gui {
namespace {

using browse::gui::Cbrowse_view;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Press;
using testing::gui::WaitFor;

void Click(QWidget* widget) {
  ASSERT_TRUE(widget);
  ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
  QTest::mouseClick(widget, Qt::LeftButton);
}

QPushButton* ButtonOf(QWidget* page, const char* name) {
  return page->findChild<QPushButton*>(name);
}

std::vector<std::string> Lines(QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) lines.push_back(list->item(i)->text().toStdString());
  return lines;
}

std::string StatusBar(Library& library) {
  return library.frame.statusBar()->currentMessage().toStdString();
}

// Answers a file dialog with the path, as a user types it and presses Enter.
ModalScript::Step ChooseFile(const QString& title, const std::filesystem::path& path) {
  return {title, [path](QWidget* w) {
            // The name typed into the dialog's field, then Enter.
            auto* name = w->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setFocus();
            name->setText(QString::fromStdString(path.string()));
            QTest::keyClick(name, Qt::Key_Return);
          }};
}

// A search window, driven as a user drives it.
struct SearchWindow {
  Library& library;
  Csearch_frame* frame = nullptr;

  // File > New Search: the window on its author page, the authors listed.
  static SearchWindow New(Library& library) {
    SearchWindow window{library};
    library.Run(ui::ID_NEW_SEARCH);
    window.frame = qobject_cast<Csearch_frame*>(library.frame.mdi_area()->activeSubWindow());
    if (window.frame) WaitFor([&] { return window.frame->author_page()->choices()->count() > 0; });
    return window;
  }

  // Types the beginning of an author's name into the combo box and clicks "&Add >>".
  void AddAuthor(const QString& typed) {
    QWidget* edit = QApplication::focusWidget();
    ASSERT_TRUE(edit);
    ASSERT_EQ(edit->objectName(), "combo172");
    QTest::keyClicks(edit, typed);
    Click(ButtonOf(frame->author_page(), "button263"));
  }
  void Continue() { Click(ButtonOf(frame->author_page(), "button1")); }
  // Types the string on the search-string page and clicks OK; the run follows.
  void Search(const QString& typed) {
    ASSERT_EQ(frame->current_page(), kStringPage);
    // After a message box the keyboard comes back once the event loop turns.
    QWidget* edit = frame->string_page()->edit();
    WaitFor([&] { return QApplication::focusWidget() == edit; }, 1000);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, typed);
    Click(ButtonOf(frame->string_page(), "button1"));
  }
  bool WaitForRun() {
    return WaitFor([&] {
      return frame->current_page() == kResultsPage && !frame->document().SearchPending() &&
             !frame->running();
    });
  }
  Csearch_view* results() const { return frame->results_page(); }
  // Clicks the Found: line and "Show &Text".
  void ShowText(int line) {
    QListWidget* found = results()->found();
    QListWidgetItem* item = found->item(line);
    ASSERT_TRUE(item);
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualItemRect(item).center());
    Click(results()->button(148));
  }
};

// A new search over two Greek authors: the run fills both lists, Show Text shows a hit,
// Save As writes a .SCH, and opening it again shows the same results without a search.
TEST(SearchWindow, SearchesTwoAuthorsShowsAHitAndReopensFromItsFile) {
  Library library;
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  EXPECT_EQ(window.frame->current_page(), kAuthorListPage);
  window.AddAuthor("Hom");
  window.AddAuthor("Pla");
  EXPECT_EQ(Lines(window.frame->author_page()->list()),
            (std::vector<std::string>{"Homerus", "Plato"}));
  // The window takes the size of each page in turn.
  const QSize author_page = window.frame->size();
  window.Continue();
  const QSize string_page = window.frame->size();
  EXPECT_LT(string_page.height(), author_page.height());
  // What the page says while the run goes on, as each hit comes.
  struct RunLines : SearchDocListener {
    Csearch_view* page;
    std::vector<std::string> lines;
    void Update(int value, text::Cauthor*) override {
      if (value == text::kHitInWork) lines.push_back(page->status_line()->text().toStdString());
    }
  } run_lines;
  run_lines.page = window.results();
  window.frame->document().AddListener(&run_lines);
  window.Search("kai");
  ASSERT_TRUE(window.WaitForRun());
  window.frame->document().RemoveListener(&run_lines);
  ASSERT_GE(run_lines.lines.size(), 2u);
  EXPECT_EQ(run_lines.lines.front(), "Searching:  TLG0012: Homerus    Occurrences found: 1");
  EXPECT_EQ(run_lines.lines.back(), "Searching:  TLG0059: Plato    Occurrences found: " +
                                        std::to_string(run_lines.lines.size()));
  EXPECT_EQ(window.results()->status_line()->text().toStdString(),
            "Occurrences found: " + std::to_string(run_lines.lines.size()));
  EXPECT_GT(window.frame->size().height(), string_page.height());

  Csearch_view* results = window.results();
  EXPECT_EQ(Lines(results->works()),
            (std::vector<std::string>{"TLG0012: Homerus", "TLG0059: Plato"}));
  const std::vector<std::string> found = Lines(results->found());
  ASSERT_GE(found.size(), 2u);
  // Two authors: a line per work with hits, its count first.
  EXPECT_NE(found.front().find("\tHomerus, "), std::string::npos) << found.front();
  EXPECT_NE(found.back().find("\tPlato, "), std::string::npos) << found.back();
  // Homer's hits lie in the Iliad and the Odyssey: a line for each.
  EXPECT_EQ(std::count_if(found.begin(), found.end(),
                          [](const std::string& line) {
                            return line.find("\tHomerus, ") != std::string::npos;
                          }),
            2);
  EXPECT_EQ(StatusBar(library).rfind("Search complete.  Search time:  ", 0), 0u)
      << StatusBar(library);
  EXPECT_NE(StatusBar(library).find("Bytes Searched"), std::string::npos);
  EXPECT_EQ(window.frame->document().SearchString(), "KAI");

  window.ShowText(0);
  EXPECT_TRUE(results->hit_shown());
  const std::string first_hit = results->status_line()->text().toStdString();
  EXPECT_NE(first_hit.find("Occurrence:"), std::string::npos) << first_hit;
  EXPECT_FALSE(results->context()->display_text().empty());
  EXPECT_TRUE(results->button(156)->isEnabled()) << "the line has more than one hit";
  EXPECT_FALSE(results->button(151)->isEnabled());
  Click(results->button(156));
  EXPECT_NE(results->status_line()->text().toStdString(), first_hit);
  EXPECT_TRUE(results->button(151)->isEnabled());

  // Save As (Ctrl+S asks for a name the first time).
  const std::filesystem::path file = library.dir / "KAI.SCH";
  {
    ModalScript script({ChooseFile("Save As", file)});
    ASSERT_TRUE(Press(QKeySequence("Ctrl+S")));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(file); }));
  }
  const std::vector<std::string> works = Lines(results->works());
  Click(results->button(2));  // &Close
  ASSERT_TRUE(WaitFor([&] { return library.frame.mdi_area()->subWindowList().isEmpty(); }));

  // File > Open Search: the same lines, and nothing searched.
  library.frame.statusBar()->showMessage("before opening");
  {
    ModalScript script({ChooseFile("Open Search", file)});
    library.Run(ui::ID_OPEN_SEARCH);
  }
  auto* opened = qobject_cast<Csearch_frame*>(library.frame.mdi_area()->activeSubWindow());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->current_page(), kResultsPage);
  WaitFor([] { return false; }, 100);  // a search would have started by now
  EXPECT_EQ(Lines(opened->results_page()->works()), works);
  EXPECT_EQ(Lines(opened->results_page()->found()), found);
  EXPECT_EQ(StatusBar(library), "before opening");
  EXPECT_EQ(opened->windowTitle(), "Search - KAI.SCH");
  SearchWindow again{library, opened};
  again.ShowText(static_cast<int>(found.size()) - 1);
  EXPECT_TRUE(opened->results_page()->hit_shown());
}

// A line whose author has a single hit can only be opened in full; Full Window opens a
// text window on that work.
TEST(SearchWindow, ASingleHitLeavesNextAndPrevDisabledAndOpensInFull) {
  Library library;
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  window.AddAuthor("Hom");
  window.AddAuthor("Pla");
  window.Continue();
  window.Search("kathgo");
  ASSERT_TRUE(window.WaitForRun());
  Csearch_view* results = window.results();
  ASSERT_EQ(Lines(results->found()).size(), 1u);
  EXPECT_EQ(Lines(results->found()).front().rfind("1\tPlato, ", 0), 0u);
  window.ShowText(0);
  EXPECT_TRUE(results->hit_shown());
  EXPECT_FALSE(results->button(156)->isEnabled());
  EXPECT_FALSE(results->button(151)->isEnabled());
  EXPECT_TRUE(results->button(153)->isEnabled());

  Click(results->button(153));
  Cbrowse_view* view = library.NewWindow(1);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->author()->FileStem(), "TLG0059");
  // At the hit, in its work (the Apology, work 2), as the first of that work's hits.
  EXPECT_EQ(view->author()->WorkNumber(view->current_work()), 2);
  EXPECT_EQ(view->current_result(), 0);
}

// The string typed with operators shows its terms in Greek and its operators as typed (the
// field once showed "θεα  MHNIN", its "&" read as a font switch), gives back the Beta Code
// pattern, and the run finds what it names; a chi typed is searched as a chi (the document
// once swapped it for a xi).
TEST(SearchWindow, AStringWithOperatorsShowsAndSearchesAsTyped) {
  struct Case {
    const char* typed;
    const char* shown;
    const char* beta;
    const char* mode_button;
    const char* results_field;
    int hits;
  } cases[] = {
      {"qea && mhnin", "θεα && μηνιν", "QEA && MHNIN", "radio234", "θεα && μηνιν", 1},
      {"#20qea&!mhnin", "#20θεα&!μηνιν", "#20QEA&!MHNIN", "radio234", "#20θεα&!μηνιν", 7},
      {"a)xilleu/s", "α)χιλλευ/σ", "A)XILLEU/S", "radio236", "ἀχιλλεύς", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Library library;
    SearchWindow window = SearchWindow::New(library);
    ASSERT_TRUE(window.frame);
    window.AddAuthor("Hom");
    window.Continue();
    Cspec1view* page = window.frame->string_page();
    betacode::gui::GreekEdit* edit = page->edit();
    WaitFor([&] { return QApplication::focusWidget() == edit; }, 1000);
    ASSERT_EQ(QApplication::focusWidget(), edit);
    ASSERT_EQ(edit->selectedText(), edit->text()) << "what is typed replaces the last string";
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(edit->BetaText(), c.beta);
    Click(page->findChild<QRadioButton*>(c.mode_button));
    Click(ButtonOf(page, "button1"));
    ASSERT_TRUE(window.WaitForRun());
    EXPECT_EQ(window.frame->document().SearchString(), c.beta);
    auto* field = window.results()->findChild<betacode::gui::GreekEdit*>("edit111");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QString::fromUtf8(c.results_field));
    int hits = 0;
    for (const std::string& line : Lines(window.results()->found())) hits += std::stoi(line);
    EXPECT_EQ(hits, c.hits);
  }
}

// Esc and "&Stop" during a run over every author end it where it is, keeping what it
// found, and the status bar says so.
TEST(SearchWindow, EscOrStopDuringARunInterruptsIt) {
  struct Case {
    const char* name;
    bool escape;
  };
  for (const Case& c : {Case{"Esc", true}, Case{"Stop", false}}) {
    SCOPED_TRACE(c.name);
    Library library;
    SearchWindow window = SearchWindow::New(library);
    ASSERT_TRUE(window.frame);
    Click(ButtonOf(window.frame->author_page(), "button265"));  // Add All >>
    ASSERT_EQ(window.frame->author_page()->list()->count(), 4);
    window.Continue();

    // The user stops as soon as the first author's line is there.
    struct StopAfterFirst : SearchDocListener {
      Csearch_view* page;
      bool escape;
      bool sent = false;
      void Update(int value, text::Cauthor*) override {
        if (value != text::kAuthorFinished || sent) return;
        sent = true;
        if (escape) {
          Press(QKeySequence(Qt::Key_Escape));
        } else {
          QTest::mouseClick(ButtonOf(page, "buttonStop"), Qt::LeftButton);
        }
      }
    } stopper;
    stopper.page = window.results();
    stopper.escape = c.escape;
    window.frame->document().AddListener(&stopper);
    window.Search("kai");
    ASSERT_TRUE(window.WaitForRun());
    window.frame->document().RemoveListener(&stopper);

    EXPECT_TRUE(stopper.sent);
    // The author in hand when the stop came keeps what it found; the ones after it are
    // never searched.
    EXPECT_EQ(Lines(window.results()->works()),
              (std::vector<std::string>{"TLG0003: Thucydides", "TLG0012: Homerus"}));
    EXPECT_EQ(StatusBar(library).rfind("Search interrupted.  ", 0), 0u) << StatusBar(library);
    EXPECT_FALSE(window.frame->document().Completed());
  }
}

// A box's button clicked, its text kept.
ModalScript::Step Answer(QMessageBox::StandardButton button, QString* text) {
  return {"Kelidon 2002", [button, text](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            *text = box->text();
            box->button(button)->click();
          }};
}

// OK on the search-string page: an empty string is refused while there are no results;
// with results, the same search shows them again without asking, another one asks first,
// and only Yes searches the same authors again.
TEST(SearchWindow, OkOnTheStringPageAsksBeforeThrowingResultsAway) {
  Library library;
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  window.AddAuthor("Pla");
  window.Continue();
  QWidget* ok = ButtonOf(window.frame->string_page(), "button1");
  QWidget* back = window.results()->button(292);
  QString text;
  {
    ModalScript script({Answer(QMessageBox::Ok, &text)});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);  // the string, selected
    Click(ok);
    EXPECT_EQ(text.toStdString(), "No search string has been specified.  Please enter one.");
    EXPECT_EQ(window.frame->current_page(), kStringPage);
  }
  window.Search("kathgo");
  ASSERT_TRUE(window.WaitForRun());
  const std::vector<std::string> found = Lines(window.results()->found());
  ASSERT_EQ(found.size(), 1u);

  struct Step {
    const char* name;
    QString typed;                       // empty: the string shown is kept
    QMessageBox::StandardButton answer;  // NoButton: no question expected
    bool searched;
  };
  const Step steps[] = {
      {"the same search", "", QMessageBox::NoButton, false},
      {"another string, No", "kai", QMessageBox::No, false},
      {"another string, Yes", "kai", QMessageBox::Yes, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Click(back);
    ASSERT_EQ(window.frame->current_page(), kStringPage);
    library.frame.statusBar()->showMessage("unchanged");
    text.clear();
    std::vector<ModalScript::Step> answers;
    if (step.answer != QMessageBox::NoButton) answers.push_back(Answer(step.answer, &text));
    ModalScript script(answers);
    if (!step.typed.isEmpty()) {
      ASSERT_EQ(QApplication::focusWidget(), window.frame->string_page()->edit());
      QTest::keyClicks(QApplication::focusWidget(), step.typed);
    }
    Click(ok);
    ASSERT_TRUE(window.WaitForRun());
    WaitFor([] { return false; }, 50);
    EXPECT_EQ(text.toStdString(), step.answer == QMessageBox::NoButton
                                      ? ""
                                      : "Delete existing results and redo search?");
    EXPECT_EQ(StatusBar(library) != "unchanged", step.searched) << StatusBar(library);
    EXPECT_EQ(Lines(window.results()->works()), (std::vector<std::string>{"TLG0059: Plato"}));
    EXPECT_EQ(Lines(window.results()->found()) != found, step.searched);
  }
  EXPECT_EQ(window.frame->document().SearchString(), "KAI");
}

// A second window's search started while another runs waits until that run has ended.
TEST(SearchWindow, ASecondWindowsRunWaitsForTheFirstToEnd) {
  Library library;
  SearchWindow second = SearchWindow::New(library);
  ASSERT_TRUE(second.frame);
  second.AddAuthor("Hom");
  second.Continue();
  QTest::keyClicks(second.frame->string_page()->edit(), "kai");
  SearchWindow first = SearchWindow::New(library);
  ASSERT_TRUE(first.frame);
  Click(ButtonOf(first.frame->author_page(), "button265"));  // Add All >>
  first.Continue();

  // Both runs' starts and ends in the order they happen; OK on the second window's
  // string page is clicked while the first run is at its first author.
  std::vector<std::string> events;
  struct Log : SearchDocListener {
    std::vector<std::string>* events;
    std::string name;
    std::function<void()> at_first_author;
    void Update(int value, text::Cauthor*) override {
      if (value == text::kRunStarted) events->push_back(name + " started");
      if (value == kRunCompletedUpdate) events->push_back(name + " ended");
      if (value == text::kAuthorFinished && at_first_author) std::exchange(at_first_author, {})();
    }
  } first_log, second_log;
  first_log.events = second_log.events = &events;
  first_log.name = "first";
  second_log.name = "second";
  first_log.at_first_author = [&] { Click(ButtonOf(second.frame->string_page(), "button1")); };
  first.frame->document().AddListener(&first_log);
  second.frame->document().AddListener(&second_log);
  first.Search("a");
  ASSERT_TRUE(first.WaitForRun());
  ASSERT_TRUE(second.WaitForRun());
  first.frame->document().RemoveListener(&first_log);
  second.frame->document().RemoveListener(&second_log);
  EXPECT_EQ(events, (std::vector<std::string>{"first started", "first ended", "second started",
                                              "second ended"}));
  EXPECT_EQ(Lines(second.results()->works()), (std::vector<std::string>{"TLG0012: Homerus"}));
}

// A favourite list whose authors the corpus lacks leaves the list empty but lets the user
// go on; OK then warns that no authors were specified, and the run searches nothing.
TEST(SearchWindow, NoAuthorsAreWarnedAboutAndSearchNothing) {
  Library library;
  {
    std::ofstream ini(library.dir / "KELsys.INI", std::ios::app);
    ini << "\n[TLGFavoriteAuthors]\nAuthorCount=1\nA0=Nobody\n";
  }
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  EXPECT_EQ(window.frame->author_page()->list()->count(), 0);
  window.Continue();
  QString text;
  ModalScript script({Answer(QMessageBox::Ok, &text)});
  window.Search("kai");
  ASSERT_TRUE(window.WaitForRun());
  EXPECT_EQ(text.toStdString(),
            "No authors have been specified.  Please go back to the preceding screen and specify "
            "which authors to search");
  EXPECT_EQ(window.results()->works()->count(), 0);
  EXPECT_EQ(StatusBar(library), "0 Bytes Searched");
}

// An author's text gone from the disc ends the whole run with a message; the authors
// searched before it keep their lines and hits.
TEST(SearchWindow, AMissingTextFileAbortsTheRunKeepingTheAuthorsBefore) {
  testing::TempDir corpus;
  std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
  std::filesystem::remove(corpus / "TLG0059.TXT");
  Library library(corpus.path());
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  window.AddAuthor("Hom");
  window.AddAuthor("Pla");
  window.Continue();
  QString text;
  ModalScript script({Answer(QMessageBox::Ok, &text)});
  window.Search("kai");
  ASSERT_TRUE(window.WaitForRun());
  EXPECT_EQ(text.toStdString().rfind("The requested file cannot be found.", 0), 0u)
      << text.toStdString();
  EXPECT_EQ(StatusBar(library).rfind("Search aborted.  ", 0), 0u) << StatusBar(library);
  EXPECT_EQ(Lines(window.results()->works()), (std::vector<std::string>{"TLG0012: Homerus"}));
  EXPECT_FALSE(window.frame->document().Completed());
}

// A hit of an author whose ID table is damaged is shown from what could be read, and the
// status line names the table and what was passed over.
TEST(SearchWindow, ShowTextOfAnAuthorWithADamagedIdTableSaysSoInTheStatusLine) {
  testing::TempDir corpus;
  std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
  const std::filesystem::path table = corpus / "TLG0059.IDT";
  std::string bytes = testing::ReadFile(table);
  const std::size_t end = bytes.find_last_not_of('\0') + 1;  // the end entry
  bytes.replace(end, std::string::npos, bytes.size() - end, ' ');
  std::ofstream(table, std::ios::binary | std::ios::trunc) << bytes;
  Library library(corpus.path());
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  window.AddAuthor("Pla");
  window.Continue();
  window.Search("kathgo");
  ASSERT_TRUE(window.WaitForRun());
  ASSERT_EQ(Lines(window.results()->found()).size(), 1u);
  window.ShowText(0);
  EXPECT_TRUE(window.results()->hit_shown());
  EXPECT_NE(StatusBar(library).find("TLG0059.IDT is damaged: 1 passed over (first: the table "
                                    "ends without its end entry)"),
            std::string::npos)
      << StatusBar(library);
}

// A damaged file gives a message and no window.
TEST(SearchWindow, ADamagedFileGivesAMessageAndNoWindow) {
  Library library;
  const std::filesystem::path file = library.dir / "BROKEN.SCH";
  {
    std::ofstream out(file, std::ios::binary);
    out << "\x05LOG";  // a string of 5 characters that stops after 3
  }
  ModalScript script({ChooseFile("Open Search", file), {"Kelidon 2002", testing::gui::Ok}});
  library.Run(ui::ID_OPEN_SEARCH);
  ASSERT_EQ(script.seen.size(), 2u);
  EXPECT_EQ(script.seen.back(), "Kelidon 2002");
  EXPECT_TRUE(library.frame.mdi_area()->subWindowList().isEmpty());
}

// A saved document dropped on the main window opens with its results as their run showed
// them: one "Works Searched:" line per author, cut to 64 characters.
TEST(SearchWindow, ADroppedFileShowsItsAuthorsWithLongNamesCutTo64Characters) {
  Library library;
  const std::string long_name(70, 'N');
  const std::filesystem::path file = library.dir / "LONG.SCH";
  {
    Csearch_doc document(nullptr, nullptr, 0);
    document.Results().push_back(std::make_unique<text::Cauthor>(long_name, "TLG0012", corpus::kTlg,
                                                                 0, 0, 0, nullptr, nullptr));
    document.Results().back()->AppendLoadedResult({100, -1});
    document.Results().back()->AppendLoadedResult({200, -1});
    document.SetDetailLevel(0);
    ASSERT_EQ(document.SaveFile(file), kArchiveOk);
  }
  // The file dropped on the main window.
  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  const QPoint at = library.frame.rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&library.frame, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&library.frame, &drop);
  auto* frame = qobject_cast<Csearch_frame*>(library.frame.mdi_area()->activeSubWindow());
  ASSERT_TRUE(frame);
  const std::vector<std::string> works = Lines(frame->results_page()->works());
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works.front(), ("TLG0012: " + long_name).substr(0, 64));
  EXPECT_EQ(Lines(frame->results_page()->found()), (std::vector<std::string>{"2\t" + long_name}));
}

// Closing the window in the moment between OK and the start of the run searches nothing.
TEST(SearchWindow, ClosingBeforeTheRunStartsSearchesNothing) {
  Library library;
  SearchWindow window = SearchWindow::New(library);
  ASSERT_TRUE(window.frame);
  window.AddAuthor("Hom");
  window.Continue();
  library.frame.statusBar()->showMessage("before the run");
  window.Search("kai");
  ASSERT_TRUE(Press(QKeySequence("F7")));  // File > Close
  ASSERT_TRUE(WaitFor([&] { return library.frame.mdi_area()->subWindowList().isEmpty(); }));
  WaitFor([] { return false; }, 100);
  EXPECT_EQ(StatusBar(library), "before the run");
}

}  // namespace
}  // namespace kelidon::search::gui
