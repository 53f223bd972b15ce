// The Greek and Latin Word Index windows on the sample library, used as a reader uses
// them: F12 or Shift+F12 from a text window, a form's letters typed, its works shown with
// Return, the occurrences stepped through and one opened in a text window; the keys that
// move through the index; a corpus without an index and a damaged one.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "betacode/gui/display_text_field.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "wordindex/index_builder.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::wordindex::gui {
namespace {

using browse::gui::Cbrowse_view;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::Press;
using testing::gui::WaitFor;

std::vector<std::string> Lines(QWidget* window, const char* list) {
  std::vector<std::string> lines;
  auto* widget = window->findChild<QListWidget*>(list);
  for (int i = 0; i < widget->count(); ++i) lines.push_back(widget->item(i)->text().toStdString());
  return lines;
}

std::string Text(QWidget* window, const char* label) {
  return window->findChild<QLabel*>(label)->text().toStdString();
}

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

bool Enabled(QWidget* window, const char* name) {
  return window->findChild<QPushButton*>(name)->isEnabled();
}

// The index window the key opens from the Iliad's text window, with the keyboard in it.
QWidget* OpenIndex(Library& library, const QKeySequence& key, const char* name) {
  if (library.frame.mdi_area()->subWindowList().isEmpty()) {
    EXPECT_NE(library.Open("[TLG0012-001]"), nullptr);
  }
  EXPECT_TRUE(Press(key));
  QWidget* window = library.frame.findChild<QWidget*>(name);
  if (!window) return nullptr;
  EXPECT_TRUE(WaitFor([&] {
    return window->isVisible() && QApplication::focusWidget() &&
           QApplication::focusWidget()->window() == window;
  }));
  return window;
}

// Types a form's letters where the keyboard is and waits for the list to move to it.
bool TypeForm(QWidget* window, const char* letters, const std::string& first_row) {
  QTest::keyClicks(QApplication::focusWidget(), letters);
  return WaitFor([&] {
    const auto rows = Lines(window, "list5000");
    return !rows.empty() && rows.front() == first_row;
  });
}

TEST(WordIndexWindow, AGreekFormsWorksAndOccurrencesOpenTheIliadAtTheLastOfThem) {
  Library library;
  QWidget* window = OpenIndex(library, QKeySequence(Qt::Key_F12), "greekWordIndex");
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Lines(window, "list5000").size(), 13u);
  EXPECT_EQ(Lines(window, "list5000").front(), "1\tἀγαθὰ");

  // θεὰ (QEA\) follows θεά (QEA/), which the letters find first.
  ASSERT_TRUE(TypeForm(window, "qea", "1\tθεά"));
  EXPECT_EQ(window->findChild<QLineEdit*>("edit5005")->text(), "θεα");
  EXPECT_EQ(Lines(window, "list5000")[1], "5\tθεὰ");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // As kelidon-cli word --index tlg 'QEA\' counts them.
  EXPECT_EQ(Lines(window, "list5001"),
            (std::vector<std::string>{"3\tTLG0012-01: Homerus", "2\tTLG0012-02: Homerus"}));
  ASSERT_EQ(QApplication::focusWidget()->objectName(), "list5001");

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the Iliad's occurrences
  EXPECT_NE(Text(window, "static165").find("book 1 line 1"), std::string::npos)
      << Text(window, "static165");
  EXPECT_EQ(library.desktop.StatusText(), "Searching:  Homerus -- 3 Occurrences found");
  EXPECT_FALSE(Enabled(window, "button151"));
  Click(window, "button156");
  Click(window, "button156");
  EXPECT_NE(Text(window, "static165").find("line 195"), std::string::npos)
      << Text(window, "static165");
  EXPECT_FALSE(Enabled(window, "button156")) << "the third of three";
  EXPECT_TRUE(Enabled(window, "button151"));
  EXPECT_FALSE(
      window->findChild<betacode::gui::DisplayTextField*>("edit167")->display_text().empty());

  const int before = static_cast<int>(library.frame.mdi_area()->subWindowList().size());
  Click(window, "button153");  // Full Window
  Cbrowse_view* view = library.NewWindow(before);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->author()->FileStem(), "TLG0012");
  EXPECT_NE(testing::gui::Status(view).find("line 195"), std::string::npos)
      << testing::gui::Status(view);
}

TEST(WordIndexWindow, ALatinFormIsFoundInCaesar) {
  Library library;
  QWidget* window = OpenIndex(library, QKeySequence("Shift+F12"), "latinWordIndex");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Latin Word Index");
  ASSERT_TRUE(TypeForm(window, "galliae", "2\tgalliae"));
  EXPECT_EQ(window->findChild<QLineEdit*>("edit5005")->text(), "galliae");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const std::vector<std::string> works = Lines(window, "list5001");
  ASSERT_EQ(works.size(), 1u);
  EXPECT_EQ(works[0].rfind("2\tLAT0448-01: ", 0), 0u) << works[0];
  Click(window, "button5002");  // Show Text
  EXPECT_NE(Text(window, "static165").find("book 1 chapter 1 section 6"), std::string::npos)
      << Text(window, "static165");
  Click(window, "button156");
  EXPECT_NE(Text(window, "static165").find("chapter 2 section 2"), std::string::npos);

  // Backspace takes the last letter back; the list follows after the pause.
  QTest::keyClick(window->findChild<QWidget*>("list5000"), Qt::Key_Backspace);
  EXPECT_EQ(window->findChild<QLineEdit*>("edit5005")->text(), "gallia");
  ASSERT_TRUE(WaitFor([&] { return Lines(window, "list5001").empty(); }));
}

// The keys of the word list move through the whole index, thirteen rows at a time in view.
TEST(WordIndexWindow, TheListsKeysMoveThroughTheWholeIndexAndStopAtItsEnds) {
  Library library;
  QWidget* window = OpenIndex(library, QKeySequence(Qt::Key_F12), "greekWordIndex");
  ASSERT_NE(window, nullptr);
  auto* words = window->findChild<QListWidget*>("list5000");
  const std::vector<std::string> first = Lines(window, "list5000");

  // Up at the index's first form changes nothing.
  QTest::keyClick(words, Qt::Key_Up);
  EXPECT_EQ(Lines(window, "list5000"), first);
  // Down past the thirteenth row brings the fourteenth form in at the bottom.
  for (int i = 0; i < 13; ++i) QTest::keyClick(words, Qt::Key_Down);
  std::vector<std::string> moved = Lines(window, "list5000");
  ASSERT_EQ(moved.size(), 13u);
  EXPECT_EQ(moved.front(), first[1]);
  EXPECT_EQ(words->currentRow(), 12);
  // Page Down on the last row: ten forms further.
  QTest::keyClick(words, Qt::Key_PageDown);
  EXPECT_EQ(words->currentRow(), 12);
  EXPECT_NE(Lines(window, "list5000").front(), moved.front());

  // End: the index's last form, shown without its end mark; Down adds nothing after it.
  QTest::keyClick(words, Qt::Key_End);
  const std::vector<std::string> last = Lines(window, "list5000");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(words->currentRow(), static_cast<int>(last.size()) - 1);
  EXPECT_EQ(last.back().find('\x01'), std::string::npos);
  QTest::keyClick(words, Qt::Key_Down);
  QTest::keyClick(words, Qt::Key_PageDown);
  EXPECT_EQ(Lines(window, "list5000"), last);

  // Home: back to the first.
  QTest::keyClick(words, Qt::Key_Home);
  EXPECT_EQ(Lines(window, "list5000"), first);

  // Escape only hides the window; F12 shows it as it was.
  QTest::keyClick(words, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }));
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_F12)));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(Lines(window, "list5000"), first);
}

// A form whose works fill several counts records is one row, with all its works: the
// window shows the same rows and works over the sample's index as over one written with a
// record for each work (every form of more than one work in entries one after another).
TEST(WordIndexWindow, AFormOfSeveralEntriesIsOneRowWithAllItsWorks) {
  testing::TempDir corpus;
  std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
  IndexBuilder builder(text::IndexOrder::kGreek);
  ASSERT_TRUE(builder.CountCorpus(corpus.path())) << builder.error();
  WordIndexWriter writer(text::IndexOrder::kGreek);
  writer.set_work_list_limit(1);
  ASSERT_TRUE(writer.Write(builder.counts(), corpus.path(), "TLG")) << writer.error();

  // The rows met moving through the index, and the works of QEA\ (in two works).
  const auto seen = [](Library& library) {
    std::vector<std::vector<std::string>> lists;
    QWidget* window = OpenIndex(library, QKeySequence(Qt::Key_F12), "greekWordIndex");
    EXPECT_NE(window, nullptr);
    if (!window) return lists;
    auto* words = window->findChild<QListWidget*>("list5000");
    lists.push_back(Lines(window, "list5000"));
    for (int i = 0; i < 20; ++i) QTest::keyClick(words, Qt::Key_Down);
    lists.push_back(Lines(window, "list5000"));
    QTest::keyClick(words, Qt::Key_PageDown);
    lists.push_back(Lines(window, "list5000"));
    for (int i = 0; i < 20; ++i) QTest::keyClick(words, Qt::Key_Up);
    lists.push_back(Lines(window, "list5000"));
    QTest::keyClick(words, Qt::Key_End);
    QTest::keyClick(words, Qt::Key_Down);
    lists.push_back(Lines(window, "list5000"));
    QTest::keyClick(words, Qt::Key_PageUp);
    lists.push_back(Lines(window, "list5000"));
    QTest::keyClick(words, Qt::Key_Home);
    EXPECT_TRUE(TypeForm(window, "qea", "1\tθεά"));
    lists.push_back(Lines(window, "list5000"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    lists.push_back(Lines(window, "list5000"));
    lists.push_back(Lines(window, "list5001"));
    return lists;
  };
  std::vector<std::vector<std::string>> sample, entries;
  {
    Library library;
    sample = seen(library);
  }
  {
    Library library(corpus.path());
    entries = seen(library);
  }
  ASSERT_EQ(sample.size(), 9u);
  EXPECT_EQ(sample.back(),
            (std::vector<std::string>{"3\tTLG0012-01: Homerus", "2\tTLG0012-02: Homerus"}));
  for (std::size_t i = 0; i < sample.size(); ++i) EXPECT_EQ(entries[i], sample[i]) << i;
}

// A corpus without index files says how to build them; a damaged one gives a file error.
TEST(WordIndexWindow, NoIndexOrADamagedOneGivesAMessageAndNoWindow) {
  struct Case {
    const char* name;
    bool truncate;  // the word list cut short rather than removed with the other files
    const char* message_start;
    const char* status;  // the main window's status line names the file at fault
  };
  for (const Case& c :
       {Case{"missing", false, "No Greek word index was found.", "TLGWLIST.INX was not found"},
        Case{"damaged", true, "File error -- ",
             "TLGWLIST.INX is damaged: its last block is cut short at 100 of 8192 bytes"}}) {
    SCOPED_TRACE(c.name);
    testing::TempDir corpus;
    std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
    for (const auto& entry : std::filesystem::directory_iterator(corpus.path())) {
      if (entry.path().extension() != ".INX") continue;
      if (!c.truncate) {
        std::filesystem::remove(entry.path());
      } else if (entry.path().filename() == "TLGWLIST.INX") {
        std::filesystem::resize_file(entry.path(), 100);
      }
    }
    Library library(corpus.path());
    ASSERT_NE(library.Open("[TLG0012-001]"), nullptr);
    QString text;
    ModalScript script({{"Kelidon 2002", [&](QWidget* w) {
                           auto* box = qobject_cast<QMessageBox*>(w);
                           text = box->text();
                           box->button(QMessageBox::Ok)->click();
                         }}});
    ASSERT_TRUE(Press(QKeySequence(Qt::Key_F12)));
    ASSERT_TRUE(WaitFor([&] { return !text.isEmpty(); }));
    EXPECT_TRUE(text.startsWith(c.message_start)) << text.toStdString();
    if (!c.truncate) {
      EXPECT_TRUE(text.contains("kelidon-cli build-index")) << text.toStdString();
    }
    EXPECT_EQ(library.frame.statusBar()->currentMessage().toStdString(), c.status);
    QWidget* window = library.frame.findChild<QWidget*>("greekWordIndex");
    EXPECT_TRUE(!window || !window->isVisible());
  }
}

}  // namespace
}  // namespace kelidon::wordindex::gui
