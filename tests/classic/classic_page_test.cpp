#include "classic/classic_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/author_corpus_fixture.h"
#include "text/cccattext.h"

namespace kelidon::classic {
namespace {

using text::testing::NumberedLines;
using text::testing::WrittenCorpus;

// Work 1: 400 lines "LINE n KAI ..." over several blocks, the first at the file's start;
// work 2: three short lines.
std::string Source() {
  return "@group *TLG g Thesaurus Linguae Graecae\n"
         "@author TLG0001 g &1Testis\n"
         "@work 1 Prima\n@levels book/line\n" +
         NumberedLines(400) +
         "@work 2 Secunda\n@levels line\n"
         "1 ALFA\n"
         "2 BHTA\n"
         "3 GAMMA\n";
}

// The numbers n of the lines "LINE n ...".
std::vector<int> Numbers(const std::vector<ClassicPage::Line>& lines) {
  std::vector<int> out;
  for (const ClassicPage::Line& line : lines) out.push_back(std::stoi(line.text.substr(5)));
  return out;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> out;
  for (int n = first; n <= last; ++n) out.push_back(n);
  return out;
}

class ClassicPageTest : public ::testing::Test {
 protected:
  ClassicPageTest() : corpus_(Source()), text_(corpus_.profile, "TLG", "TLG0001", 1), page_(text_) {
    page_.SetCapacity(10);
    page_.PrepareWork();
  }
  int Current() const { return Numbers(page_.lines())[page_.current_line()]; }

  WrittenCorpus corpus_;
  text::Cccattext text_;
  ClassicPage page_;
};

TEST_F(ClassicPageTest, OpensOnTheWorksFirstPage) {
  ASSERT_TRUE(page_.work_shown());
  EXPECT_EQ(Numbers(page_.lines()), Range(1, 10));
  EXPECT_EQ(page_.lines()[0].offset, 0);  // the first line of the file is shown too
  EXPECT_EQ(page_.current_line(), 0);
  EXPECT_NE(page_.CurrentCitation().find("line 1 "), std::string::npos);
}

TEST_F(ClassicPageTest, LinesAndPagesMoveWithinTheWork) {
  page_.Up();  // at the work's start nothing moves
  EXPECT_EQ(Numbers(page_.lines()), Range(1, 10));
  for (int i = 0; i < 9; ++i) page_.Down();
  EXPECT_EQ(Current(), 10);
  page_.Down();  // past the page's last line the page scrolls by one
  EXPECT_EQ(Numbers(page_.lines()), Range(2, 11));
  EXPECT_EQ(Current(), 11);
  page_.PageDown();  // the last line becomes the first
  EXPECT_EQ(Numbers(page_.lines()), Range(11, 20));
  page_.PageUp();
  EXPECT_EQ(Numbers(page_.lines()), Range(2, 11));
  page_.PageUp();  // less than a page before the start: the work's first page
  EXPECT_EQ(Numbers(page_.lines()), Range(1, 10));

  page_.End();
  EXPECT_EQ(Numbers(page_.lines()), Range(391, 400));
  EXPECT_EQ(Current(), 400);
  EXPECT_NE(page_.CurrentCitation().find("line 400 "), std::string::npos);
  page_.Down();  // the work's last line: nothing follows
  EXPECT_EQ(Current(), 400);
  page_.PageDown();  // the page stays full
  EXPECT_EQ(Numbers(page_.lines()), Range(391, 400));
  page_.Home();
  EXPECT_EQ(Numbers(page_.lines()), Range(1, 10));
  EXPECT_EQ(page_.current_line(), 0);
}

TEST_F(ClassicPageTest, TheWheelMovesThePageBetweenTheWorksEnds) {
  page_.Down();
  page_.ScrollLines(3);
  EXPECT_EQ(Numbers(page_.lines()), Range(4, 13));
  EXPECT_EQ(Current(), 5);  // the current line keeps its place on the page
  page_.ScrollLines(-10);
  EXPECT_EQ(Numbers(page_.lines()), Range(1, 10));
  page_.ScrollLines(1000);
  EXPECT_EQ(Numbers(page_.lines()), Range(391, 400));
}

TEST_F(ClassicPageTest, AShortWorkFillsPartOfThePage) {
  std::vector<std::int64_t> keys;
  text_.ListWorks([&](std::string_view, std::int64_t key) { keys.push_back(key); });
  ASSERT_EQ(keys.size(), 2u);
  ASSERT_TRUE(text_.SelectWorkAt(keys[1]));
  ASSERT_EQ(text_.WorkNumber(), 2);
  page_.PrepareWork();
  ASSERT_EQ(page_.lines().size(), 3u);
  EXPECT_EQ(page_.lines()[0].text, "ALFA");
  EXPECT_EQ(page_.lines()[2].text, "GAMMA");
  page_.PageDown();
  page_.Down();
  page_.Down();
  page_.Down();
  EXPECT_EQ(page_.lines()[0].text, "ALFA");
  EXPECT_EQ(page_.current_line(), 2);
  page_.End();
  EXPECT_EQ(page_.lines()[0].text, "ALFA");
  EXPECT_EQ(page_.current_line(), 2);
}

TEST_F(ClassicPageTest, ShiftAndArrowsSelectWholeLines) {
  page_.Down();
  page_.Down();  // line 3
  page_.StartSelecting();
  for (int i = 0; i < 4; ++i) page_.Down();
  page_.StopSelecting();
  EXPECT_EQ(Numbers(page_.SelectedLines()), Range(3, 7));
  EXPECT_TRUE(page_.Selected(page_.lines()[2].offset));
  EXPECT_FALSE(page_.Selected(page_.lines()[7].offset));

  // Shift again below the selection goes on with it; the selection only grows.
  page_.StartSelecting();
  page_.Down();
  page_.Up();
  page_.StopSelecting();
  EXPECT_EQ(Numbers(page_.SelectedLines()), Range(3, 8));

  // Shift away from the selection starts a new one.
  page_.Down();
  page_.Down();
  page_.Down();  // line 10
  page_.StartSelecting();
  EXPECT_FALSE(page_.HasSelection());
  page_.ClearSelection();
  EXPECT_TRUE(page_.SelectedLines().empty());
}

TEST_F(ClassicPageTest, ASelectionRunsBeyondThePage) {
  page_.StartSelecting();
  for (int i = 0; i < 24; ++i) page_.Down();
  page_.StopSelecting();
  EXPECT_EQ(Numbers(page_.lines()), Range(16, 25));
  EXPECT_EQ(Numbers(page_.SelectedLines()), Range(1, 25));

  page_.ClearSelection();
  page_.StartSelecting();
  page_.End();  // from line 25 to the work's end
  EXPECT_EQ(Numbers(page_.SelectedLines()), Range(25, 400));
  page_.Home();
  EXPECT_EQ(Numbers(page_.SelectedLines()), Range(1, 400));
}

TEST_F(ClassicPageTest, TheMouseSelectsTheLinesItPassesOver) {
  page_.Press(4);
  EXPECT_EQ(Current(), 5);
  EXPECT_FALSE(page_.HasSelection());  // a click alone selects nothing
  page_.MoveTo(6);
  page_.MoveTo(2);
  page_.Release();
  EXPECT_EQ(Numbers(page_.SelectedLines()), Range(3, 7));
  page_.MoveTo(9);  // the button is up: nothing follows the pointer
  EXPECT_EQ(Current(), 3);
  page_.Press(5);  // inside the selection: it stays
  EXPECT_TRUE(page_.HasSelection());
  page_.Press(8);  // outside: it goes
  EXPECT_FALSE(page_.HasSelection());
  page_.Press(42);  // below the page's lines: nothing
  EXPECT_EQ(Current(), 9);
}

TEST_F(ClassicPageTest, JumpsAreRememberedForGoBack) {
  EXPECT_FALSE(page_.CanGoBack());
  const std::int64_t target = text_.GotoCitation("", "", "", "", "1", "200");
  page_.JumpTo(target);
  EXPECT_EQ(Numbers(page_.lines()).front(), 200);
  page_.GoBack();
  EXPECT_EQ(Numbers(page_.lines()).front(), 1);
  page_.GoBack();  // Go Back swaps: again to line 200
  EXPECT_EQ(Numbers(page_.lines()).front(), 200);

  const int value = page_.ScrollValue();
  EXPECT_GT(value, 0);
  page_.ScrollTo(0, /*remember=*/true);
  EXPECT_EQ(Numbers(page_.lines()).front(), 1);
  page_.GoBack();
  EXPECT_EQ(Numbers(page_.lines()).front(), 200);
  page_.PrepareWork();  // another work forgets the position
  EXPECT_FALSE(page_.CanGoBack());
}

TEST(ClassicPageScale, TheScrollBarStaysWithin16000Steps) {
  struct Case {
    std::int64_t length;
    std::int64_t scale;
  };
  for (const Case& c : std::vector<Case>{
           {0, 1}, {16000, 1}, {16001, 2}, {32000, 2}, {32001, 3}, {16000 * 7 + 1, 8}}) {
    EXPECT_EQ(ClassicPage::ScaleFor(c.length), c.scale) << c.length;
  }
}

TEST_F(ClassicPageTest, TheHorizontalShiftStaysWithin0To500) {
  page_.Left();
  EXPECT_EQ(page_.horizontal(), 0);
  page_.Right();
  EXPECT_EQ(page_.horizontal(), 10);
  page_.SetHorizontal(800);
  EXPECT_EQ(page_.horizontal(), 500);
  page_.Home();
  EXPECT_EQ(page_.horizontal(), 0);
}

}  // namespace
}  // namespace kelidon::classic
