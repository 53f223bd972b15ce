// "TLG Word Index" on the sample library, driven as a user drives it: Alt+F12, a form
// typed in Beta Code letters, Show Works, Show Text, Next and Prev, Full Window, F12.

#include "wordindex/gui/tlg_word_index_old.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "betacode/font_table.h"
#include "betacode/gui/greek_edit.h"
#include "corpus/corpus_kind.h"
#include "support/gui/sample_library.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "wordindex/word_counts.h"
#include "wordindex/word_index.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::wordindex::gui {
namespace {

using namespace kelidon::testing::gui;
using Window = TlgWordIndexOld;

std::string FormAt(QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  return item ? item->data(Window::kFormRole).toByteArray().toStdString() : std::string();
}

std::vector<std::string> Rows(QListWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
  return rows;
}

QListWidget* Words(QWidget* w) {
  return w->findChild<QListWidget*>("list142");
}
QListWidget* Works(QWidget* w) {
  return w->findChild<QListWidget*>("list145");
}
QString Text(QWidget* w, const char* label) {
  return w->findChild<QLabel*>(label)->text();
}

void Click(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

void ClickRow(QListWidget* list, int row) {
  ASSERT_LT(row, list->count());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(row)).center());
}

// Answers a message box with OK, keeping its text.
struct Boxes {
  std::vector<std::string> texts;
  ModalScript::Step Step() {
    return {"Kelidon 2002", [this](QWidget* w) {
              if (auto* box = qobject_cast<QMessageBox*>(w))
                texts.push_back(box->text().toStdString());
              Dismiss(w);
            }};
  }
};

class TlgWordIndexOldTest : public ::testing::Test {
 protected:
  // Alt+F12 from a text window, as the user opens the window.
  Window* ShowIndex() {
    if (library_.frame.mdi_area()->subWindowList().isEmpty()) {
      EXPECT_NE(library_.Open("[TLG0012-001]"), nullptr);
    }
    EXPECT_TRUE(Press(QKeySequence(Qt::ALT | Qt::Key_F12)));
    auto* window = library_.frame.findChild<Window*>("tlgWordIndexOld");
    if (window) {
      WaitFor([&] { return Words(window)->count() > 0 || !window->active(); });
    }
    return window;
  }

  // Letters typed into the focused control; the list moves once typing pauses.
  static bool Type(QWidget* window, const char* letters, const std::string& lands_on) {
    QTest::keyClicks(QApplication::focusWidget(), letters);
    return WaitFor([&] { return FormAt(Words(window), 0) == lands_on; });
  }

  // The works of a form as the index engine lists them ("kelidon-cli word" reads them so).
  std::vector<std::string> IndexWorks(std::string_view form) {
    static const std::map<std::int64_t, std::string> kAuthors = {
        {3, "0003 Thucydides"}, {12, "0012 Homerus"}, {16, "0016 Herodotus"}, {59, "0059 Plato"}};
    WordIndex index(*library_.controller->profile(), corpus::kTlgIndex);
    std::vector<std::string> rows;
    if (index.find(form) != 0) return rows;
    // Of forms that compare equal the lookup lands on the first: on to the form itself.
    std::int64_t position = -1, frequency = 0;
    for (std::string at = index.step(0, position, frequency); at != form;
         at = index.step(1, position, frequency)) {
      if (at == kAfterLast || at == kStepError) return rows;
    }
    std::int64_t start = -1, end = -1;
    index.occurrence_range(position, start, end);
    std::int64_t cursor = start, count = 0, author = 0, work = 0;
    while (index.next_work(start, end, cursor, count, author, work) == 0 && cursor != -1)
      rows.push_back(std::to_string(count) + "\t" + kAuthors.at(author) + " w. " +
                     std::to_string(work));
    return rows;
  }

  Library library_;
};

TEST_F(TlgWordIndexOldTest, TypedLettersMoveTheListOnceTypingPauses) {
  Window* window = ShowIndex();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "TLG Word Index");
  QListWidget* words = Words(window);
  // Nothing typed: the lookup of A, its first form selected with the focus.
  ASSERT_EQ(words->count(), Window::kWordRows);
  EXPECT_EQ(FormAt(words, 0), "A)GAQA\\");
  EXPECT_EQ(words->currentRow(), 0);
  EXPECT_EQ(QApplication::focusWidget(), words);

  ASSERT_TRUE(Type(window, "agamemnwn", "A)GAME/MNWN")) << FormAt(words, 0);
  EXPECT_EQ(window->typed_letters(), "AGAMEMNWN");
  auto* typed = window->findChild<betacode::gui::GreekEdit*>("edit163");
  EXPECT_EQ(typed->BetaText(), "AGAMEMNWN");
  EXPECT_EQ(typed->text(), "αγαμεμνων");
  // The scroll bar stands at the bucket of "AG" less 28.
  EXPECT_EQ(window->findChild<QScrollBar*>("scroll222")->value(), 27 + 1 + 4 - 28);
  // Rows: the frequency, a tab and the form in Greek.
  EXPECT_EQ(words->item(0)->text(), "4\tἀγαμέμνων");

  // Back to nothing typed: A again.
  for (int i = 0; i < 9; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
  EXPECT_EQ(window->typed_letters(), "");
  ASSERT_TRUE(WaitFor([&] { return FormAt(words, 0) == "A)GAQA\\"; }));
}

TEST_F(TlgWordIndexOldTest, KeysOfTheWordListPageAndReachBothEnds) {
  Window* window = ShowIndex();
  ASSERT_NE(window, nullptr);
  QListWidget* words = Words(window);
  ASSERT_EQ(FormAt(words, 0), "A)GAQA\\");

  // At the index's first entry Up and Page Up insert nothing.
  QTest::keyClick(words, Qt::Key_Up);
  QTest::keyClick(words, Qt::Key_PageUp);
  EXPECT_EQ(FormAt(words, 0), "A)GAQA\\");
  EXPECT_EQ(words->count(), Window::kWordRows);

  // Down at the last row appends the next entry, keeping 13 rows; Page Down there ten.
  const std::string second = FormAt(words, 1);
  const std::string last = FormAt(words, Window::kWordRows - 1);
  for (int i = 0; i < Window::kWordRows - 1; ++i) QTest::keyClick(words, Qt::Key_Down);
  EXPECT_EQ(FormAt(words, 0), "A)GAQA\\");
  QTest::keyClick(words, Qt::Key_Down);
  EXPECT_EQ(FormAt(words, 0), second);
  EXPECT_EQ(FormAt(words, Window::kWordRows - 2), last);
  EXPECT_EQ(words->currentRow(), Window::kWordRows - 1);
  QTest::keyClick(words, Qt::Key_PageDown);
  EXPECT_EQ(words->count(), Window::kWordRows);
  EXPECT_EQ(words->currentRow(), Window::kWordRows - 1);
  // Up at the top brings back the entry before.
  for (int i = 0; i < Window::kWordRows - 1; ++i) QTest::keyClick(words, Qt::Key_Up);
  const std::string top = FormAt(words, 0);
  QTest::keyClick(words, Qt::Key_Up);
  EXPECT_EQ(FormAt(words, 1), top);
  EXPECT_EQ(words->currentRow(), 0);

  // End looks up WWN, at the end of the alphabet: the list ends with the index's last
  // form, selected.
  QTest::keyClick(words, Qt::Key_End);
  EXPECT_EQ(window->typed_letters(), "WWN");
  ASSERT_TRUE(WaitFor([&] { return FormAt(words, Window::kWordRows - 1) == "W)/|XETO"; }));
  EXPECT_EQ(words->currentRow(), Window::kWordRows - 1);
  // Home clears the letters: A.
  QTest::keyClick(words, Qt::Key_Home);
  EXPECT_EQ(window->typed_letters(), "");
  ASSERT_TRUE(WaitFor([&] { return FormAt(words, 0) == "A)GAQA\\"; }));

  // Right and Left move between the lists; Return does nothing.
  QTest::keyClick(words, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), Works(window));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), words);
  EXPECT_TRUE(window->isVisible());
}

// Where a part of the scroll bar lies on it.
QPoint On(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.subControls = QStyle::SC_All;
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

TEST_F(TlgWordIndexOldTest, TheScrollBarMovesTheListAndItsThumbLooksUp) {
  Window* window = ShowIndex();
  ASSERT_NE(window, nullptr);
  QListWidget* words = Words(window);
  auto* bar = window->findChild<QScrollBar*>("scroll222");
  ASSERT_TRUE(Type(window, "AGAMEMNWN", "A)GAME/MNWN"));
  QTest::keyClick(words, Qt::Key_Down);
  const std::string selected = FormAt(words, 1), second = FormAt(words, 1);
  const std::string third = FormAt(words, 2);
  const int value = bar->value();

  // The arrow below moves the list by one entry; the selection stays on its form and
  // the thumb where it was.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, On(bar, QStyle::SC_ScrollBarAddLine));
  EXPECT_EQ(FormAt(words, 0), second);
  EXPECT_EQ(FormAt(words, 1), third);
  EXPECT_EQ(FormAt(words, words->currentRow()), selected);
  EXPECT_EQ(bar->value(), value);
  // The arrow above moves it back.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, On(bar, QStyle::SC_ScrollBarSubLine));
  EXPECT_EQ(FormAt(words, 0), "A)GAME/MNWN");
  EXPECT_EQ(FormAt(words, words->currentRow()), selected);

  // The page area below the thumb pages the list as Page Down does: to the last row,
  // then ten entries on.
  const std::string top = FormAt(words, 0);
  for (int i = 0; i < 2; ++i)
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, On(bar, QStyle::SC_ScrollBarAddPage));
  EXPECT_EQ(words->currentRow(), words->count() - 1);
  EXPECT_NE(FormAt(words, 0), top);
  EXPECT_EQ(window->typed_letters(), "");
  EXPECT_EQ(bar->value(), value);

  // The thumb dragged to the bottom and let go: the end of the alphabet.
  const QPoint thumb = On(bar, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb);
  const QPoint bottom(thumb.x(), bar->height() - 1);
  QMouseEvent drag(QEvent::MouseMove, bottom, bar->mapToGlobal(bottom), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &drag);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bottom);
  EXPECT_EQ(bar->value(), Window::kScrollMaximum);
  EXPECT_EQ(FormAt(words, words->count() - 1), "W)/|XETO");
}

TEST_F(TlgWordIndexOldTest, ShowWorksListsTheWorksWithTheIndexCounts) {
  Window* window = ShowIndex();
  ASSERT_NE(window, nullptr);
  QListWidget* words = Words(window);
  ASSERT_TRUE(Type(window, "KAI", "KAI/"));
  QTest::keyClick(words, Qt::Key_Down);
  ASSERT_EQ(FormAt(words, 1), "KAI\\");
  Click(window, "button220");  // Show Works
  QListWidget* works = Works(window);
  ASSERT_TRUE(WaitFor([&] { return works->count() > 0; }));
  EXPECT_EQ(Rows(works), IndexWorks("KAI\\"));
  EXPECT_EQ(works->count(), 6);
  EXPECT_TRUE(window->works_complete());
  EXPECT_EQ(QApplication::focusWidget(), works);
  EXPECT_FALSE(window->findChild<QPushButton*>("button148")->isEnabled());

  // A double click on a word row shows its works too; another row clears them.
  const QRect first = words->visualItemRect(words->item(0));
  // (QTest sends a double click's second press: the first comes from a click.)
  QTest::mouseClick(words->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
  QTest::mouseDClick(words->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
  ASSERT_TRUE(WaitFor([&] { return works->count() == 2; }));
  EXPECT_EQ(Rows(works), IndexWorks("KAI/"));
  ClickRow(works, 1);
  EXPECT_TRUE(window->findChild<QPushButton*>("button148")->isEnabled());
  ClickRow(words, 2);
  EXPECT_EQ(works->count(), 0);
}

TEST_F(TlgWordIndexOldTest, ShowTextFindsTheFormStepsThroughItAndOpensAFullWindow) {
  Boxes boxes;
  ModalScript script({boxes.Step(), boxes.Step(), boxes.Step()});
  Window* window = ShowIndex();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Type(window, "AGAMEMNWN", "A)GAME/MNWN"));
  // Show &Works: the window's Alt key, not the main window's Window menu.
  ASSERT_TRUE(Press(QKeySequence(Qt::ALT | Qt::Key_W)));
  QListWidget* works = Works(window);
  ASSERT_TRUE(WaitFor([&] { return works->count() > 0; }));
  ASSERT_EQ(Rows(works), (std::vector<std::string>{"4\t0012 Homerus w. 1"}));

  ClickRow(works, 0);
  Click(window, "button148");  // Show Text: the Iliad is searched block by block
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  // The form in capitals, *)AGAME/MNWN, is found through its second spelling.
  const std::string capital = library_.controller->font_table()->PlainGreek("*)AGAME/MNWN");
  auto* context = window->findChild<QPlainTextEdit*>("edit167");
  EXPECT_NE(context->toPlainText().toStdString().find(capital), std::string::npos)
      << context->toPlainText().toStdString();
  EXPECT_NE(Text(window, "line165").indexOf("94"), -1) << Text(window, "line165").toStdString();
  EXPECT_EQ(window->occurrence(), 1);
  auto* prev = window->findChild<QPushButton*>("button151");
  auto* next = window->findChild<QPushButton*>("button156");
  EXPECT_FALSE(prev->isEnabled());
  EXPECT_TRUE(next->isEnabled());

  // Next through the four occurrences (book 1 lines 94, 102, 130 and 172), Prev back.
  for (const char* line : {"102", "130", "172"}) {
    Click(window, "button156");
    EXPECT_NE(Text(window, "line165").indexOf(line), -1) << Text(window, "line165").toStdString();
  }
  EXPECT_EQ(window->occurrence(), 4);
  EXPECT_FALSE(next->isEnabled());
  for (const char* line : {"130", "102"}) {
    Click(window, "button151");
    EXPECT_NE(Text(window, "line165").indexOf(line), -1) << Text(window, "line165").toStdString();
  }
  EXPECT_EQ(window->occurrence(), 2);
  EXPECT_TRUE(prev->isEnabled());
  EXPECT_TRUE(next->isEnabled());

  // Full Window: a text window at the occurrence shown; the index window goes down.
  const int before = static_cast<int>(library_.frame.mdi_area()->subWindowList().size());
  Click(window, "button153");
  Cbrowse_view* view = library_.NewWindow(before);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->author()->FileStem(), "TLG0012");
  EXPECT_EQ(view->current_work(), 0);
  EXPECT_NE(Status(view).find("line 102"), std::string::npos) << Status(view);
  EXPECT_TRUE(window->isMinimized() || !window->isVisible());
  EXPECT_TRUE(boxes.texts.empty());

  // Shown again, the window keeps its lists.
  library_.Run(ui::ID_TLG_WORD_INDEX_OLD);
  EXPECT_TRUE(window->isVisible() && !window->isMinimized());
  EXPECT_EQ(FormAt(Words(window), 0), "A)GAME/MNWN");
}

TEST_F(TlgWordIndexOldTest, F12HidesTheWindowWhichComesBackAsItWas) {
  Window* window = ShowIndex();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Type(window, "KAI", "KAI/"));
  // F12 is claimed before the main window's keys see it.
  QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_F12, Qt::NoModifier);
  claim.ignore();
  QApplication::sendEvent(QApplication::focusWidget(), &claim);
  EXPECT_TRUE(claim.isAccepted());
  ASSERT_TRUE(Press(QKeySequence(Qt::Key_F12)));
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->active());
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() != nullptr; }));
  EXPECT_NE(QApplication::focusWidget()->window(), window);

  ASSERT_TRUE(Press(QKeySequence(Qt::ALT | Qt::Key_F12)));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(FormAt(Words(window), 0), "KAI/");
  EXPECT_EQ(window->typed_letters(), "KAI");
  // Close hides it too.
  Click(window, "button2");
  EXPECT_FALSE(window->isVisible());

  // Beta Code display: shown again, the index shows its forms as they are stored.
  library_.Run(ui::ID_BETA_CODE);
  library_.Run(ui::ID_TLG_WORD_INDEX_OLD);
  ASSERT_TRUE(
      WaitFor([&] { return Words(window)->count() > 0 && FormAt(Words(window), 0) == "KAI/"; }));
  EXPECT_EQ(Words(window)->item(0)->text(), "4\t$1KAI/");
  EXPECT_EQ(window->findChild<QLineEdit*>("edit163")->text(), "KAI");
}

// A TLG folder with the sample's texts and author table, and an index of its own.
struct Folder {
  kelidon::testing::TempDir dir;
  Folder() {
    for (const auto& entry : std::filesystem::directory_iterator(kSample / "tlg"))
      if (entry.path().extension() != ".INX")
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename().string());
  }
};

class TlgWordIndexOldFolder : public ::testing::Test {
 protected:
  Window* ShowIndex(Library& library) {
    EXPECT_NE(library.Open("[TLG0012-001]"), nullptr);
    EXPECT_TRUE(Press(QKeySequence(Qt::ALT | Qt::Key_F12)));
    return library.frame.findChild<Window*>("tlgWordIndexOld");
  }
  Folder folder_;
};

TEST_F(TlgWordIndexOldFolder, AMissingIndexTellsHowToBuildOne) {
  Library library(folder_.dir.path());
  Boxes boxes;
  ModalScript script({boxes.Step(), boxes.Step()});
  Window* window = ShowIndex(library);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return !boxes.texts.empty(); }));
  EXPECT_EQ(boxes.texts[0],
            "File error --   Check to ensure that the proper CD-ROM is mounted.    If so, also "
            "check 'User File Information' (Options Menu) for correct file paths.");
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->active());
  auto* notice = window->findChild<QLabel*>("noIndex");
  EXPECT_TRUE(notice->isVisible());
  EXPECT_NE(notice->text().indexOf("kelidon-cli build-index"), -1);
  // The keys of the lists do nothing without an index.
  QTest::keyClicks(window, "AB");
  QApplication::processEvents();
  EXPECT_EQ(Words(window)->count(), 0);
  EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(TlgWordIndexOldFolder, ADamagedIndexIsToldAndTheWindowCloses) {
  struct Case {
    const char* why;
    const char* file;
    std::string bytes;
  } cases[] = {
      {"a bucket table cut short", "TLGWLINX.INX", std::string(100, '\1')},
      {"a word list of noise", "TLGWLIST.INX", std::string(20000, '\x7F')},
  };
  for (const Case& k : cases) {
    Folder folder;
    for (const auto& entry : std::filesystem::directory_iterator(kSample / "tlg"))
      if (entry.path().extension() == ".INX")
        std::filesystem::copy_file(entry.path(), folder.dir / entry.path().filename().string());
    folder.dir.Write(k.file, k.bytes);
    Library library(folder.dir.path());
    Boxes boxes;
    ModalScript script({boxes.Step(), boxes.Step()});
    Window* window = ShowIndex(library);
    ASSERT_NE(window, nullptr) << k.why;
    ASSERT_TRUE(WaitFor([&] { return !boxes.texts.empty(); })) << k.why;
    EXPECT_EQ(boxes.texts[0], "File error --   The TLG word index files are damaged or incomplete.")
        << k.why;
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); })) << k.why;
    EXPECT_FALSE(window->active()) << k.why;
    EXPECT_EQ(boxes.texts.size(), 1u) << k.why;
  }
}

TEST_F(TlgWordIndexOldFolder, UnknownAuthorsAndManyWorks) {
  // AB in 8001 works; AG in a work of author 9999, whom the author table lacks.
  WordCounts counts;
  for (int a = 1; a <= 8001; ++a) counts.Add("AB", a, 1);
  counts.Add("AG", 9999, 3);
  WordIndexWriter writer(text::IndexOrder::kGreek);
  ASSERT_TRUE(writer.Write(counts, folder_.dir.path(), "TLG")) << writer.error();
  Library library(folder_.dir.path());
  Window* window = ShowIndex(library);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Words(window)->count() == 2; }));
  QListWidget* words = Words(window);
  QListWidget* works = Works(window);

  QTest::keyClick(words, Qt::Key_Down);
  Click(window, "button220");
  ASSERT_TRUE(WaitFor([&] { return works->count() > 0; }));
  EXPECT_EQ(Rows(works), (std::vector<std::string>{"1\tAuthor 9999 w. 3"}));
  // Its text is nowhere: said, and the window stays as it was.
  {
    Boxes boxes;
    ModalScript script({boxes.Step(), boxes.Step()});
    ClickRow(works, 0);
    Click(window, "button148");
    ASSERT_TRUE(WaitFor([&] { return !boxes.texts.empty(); }));
    EXPECT_EQ(
        boxes.texts[0].rfind("The file containing the works of the author you requested could "
                             "not be found.",
                             0),
        0u)
        << boxes.texts[0];
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Rows(works), (std::vector<std::string>{"1\tAuthor 9999 w. 3"}));
    EXPECT_FALSE(window->findChild<QPushButton*>("button153")->isEnabled());
  }

  // 8000 rows at first; End then adds nothing (2000 in all), marks the list complete and
  // selects its last row.
  ClickRow(words, 0);
  Click(window, "button220");
  ASSERT_TRUE(WaitFor([&] { return works->count() > 0; }));
  EXPECT_EQ(works->count(), Window::kWorksFirst);
  EXPECT_FALSE(window->works_complete());
  EXPECT_EQ(works->item(0)->text(), "1\tAuthor 0001 w. 1");
  EXPECT_EQ(works->item(11)->text(), "1\t0012 Homerus w. 1");
  QTest::keyClick(works, Qt::Key_End);
  EXPECT_EQ(works->count(), Window::kWorksFirst);
  EXPECT_TRUE(window->works_complete());
  EXPECT_EQ(works->currentRow(), Window::kWorksFirst - 1);
}

}  // namespace
}  // namespace kelidon::wordindex::gui
