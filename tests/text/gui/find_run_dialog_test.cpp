// "Searching...": a long work is searched block by block while the dialog shows what is
// left and what was searched; Cancel stops it between two steps; a short work is searched
// without the dialog.

#include "text/gui/find_run_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <utility>

#include "support/gui/modal_script.h"
#include "text/author_corpus_fixture.h"
#include "text/cccattext.h"

namespace kelidon::text::gui {
namespace {

using kelidon::testing::gui::App;
using text::testing::NumberedLines;
using text::testing::WrittenCorpus;

// Work 1: 1500 numbered lines, then QEOS in its last line; work 2: QEOS in its first.
std::string Source() {
  return "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
         "@work 1 Longum\n@levels book/line\n" +
         NumberedLines(1500) + "1.1501 QEOS 1501\n" +
         "@work 2 Breve\n@levels book/line\n1.1 QEOS KAI\n1.2 KAI\n";
}

// Looks at the modal window on every turn of the event loop while a find runs (a run
// takes few turns, too few for a polling script): its title once, its lines as they
// change, and acts on it once.
class Watcher {
 public:
  explicit Watcher(std::function<void(QWidget*)> act = {}) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(0);
  }
  std::vector<QString> titles;
  QString length, searched;

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (titles.empty() || modal != last_) titles.push_back(modal->windowTitle());
    last_ = modal;
    if (auto* line = modal->findChild<QLabel*>("line225"); line && !line->text().isEmpty())
      length = line->text();
    if (auto* line = modal->findChild<QLabel*>("line227"); line && !line->text().isEmpty())
      searched = line->text();
    if (act_) std::exchange(act_, {})(modal);
  }
  std::function<void(QWidget*)> act_;
  QWidget* last_ = nullptr;
  QTimer timer_;
};

class FindRunDialogTest : public ::testing::Test {
 protected:
  FindRunDialogTest() : corpus_(Source()) {}
  struct ApplicationFirst {
    ApplicationFirst() { App(); }
  } application_first_;
  WrittenCorpus corpus_;
  QWidget parent_;
};

TEST_F(FindRunDialogTest, StepsThroughALongWorkWithItsTwoLines) {
  Cccattext text(corpus_.profile, "TLG", "TLG0001", 1);
  ASSERT_TRUE(text.Found());
  std::vector<std::string> status;
  FindRun::Result result;
  {
    Watcher watcher;
    result = FindRunDialog::Run(text, "QEOS", false, 0, &parent_,
                                [&](std::string_view s) { status.emplace_back(s); });
    EXPECT_EQ(watcher.titles, std::vector<QString>{"Searching..."});
    EXPECT_EQ(watcher.length,
              "Characters to search: " + QString::number(text.WorkEnd() - text.WorkStart()) + " ");
    EXPECT_TRUE(watcher.searched.endsWith(" searched so far.")) << watcher.searched.toStdString();
  }
  EXPECT_EQ(result, FindRun::kFound);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back(), "Searching:");
  // The hit is in the last line.
  std::int64_t offset = 0;
  text.SetCurrentPosition(text.CurrentHit());
  EXPECT_EQ(text.LineText(0, &offset).substr(0, 9), "QEOS 1501");

  // Not there: the work's end.
  Cccattext again(corpus_.profile, "TLG", "TLG0001", 1);
  EXPECT_EQ(FindRunDialog::Run(again, "LOGOS", false, 0, &parent_), FindRun::kEndOfWork);
}

TEST_F(FindRunDialogTest, CancelOrEscapeStopsTheRun) {
  Cccattext text(corpus_.profile, "TLG", "TLG0001", 1);
  ASSERT_TRUE(text.Found());
  for (const bool escape : {false, true}) {
    Watcher watcher([escape](QWidget* dialog) {
      if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog->findChild<QPushButton*>("button2"), Qt::LeftButton);
    });
    EXPECT_EQ(FindRunDialog::Run(text, "LOGOS", false, 0, &parent_), FindRun::kCancelled) << escape;
    EXPECT_EQ(watcher.titles.size(), 1u);
  }
}

TEST_F(FindRunDialogTest, AShortWorkIsSearchedWithoutTheDialog) {
  Cccattext text(corpus_.profile, "TLG", "TLG0001", 2);
  ASSERT_TRUE(text.Found());
  Watcher watcher;
  EXPECT_EQ(FindRunDialog::Run(text, "QEOS", false, 0, &parent_), FindRun::kFound);
  EXPECT_EQ(FindRunDialog::Run(text, "QEOS", true, 0, &parent_), FindRun::kEndOfWork);
  QApplication::processEvents();
  EXPECT_TRUE(watcher.titles.empty());
}

}  // namespace
}  // namespace kelidon::text::gui
