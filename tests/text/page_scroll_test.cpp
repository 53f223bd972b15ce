// The page moved by whole lines, as a mouse wheel moves it, over a work of several blocks.

#include <gtest/gtest.h>

#include <string>

#include "author_corpus_fixture.h"
#include "text/author_text.h"

namespace kelidon::text {
namespace {

using testing::NumberedLines;
using testing::WrittenCorpus;

constexpr int kLines = 800;  // about 40 bytes each: the work fills five blocks
constexpr int kPage = 10;

class PageScrollTest : public ::testing::Test {
 protected:
  PageScrollTest()
      : corpus_(
            "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Testis\n"
            "@work 1 Prima\n@levels book/line\n" +
            NumberedLines(kLines)),
        text_(corpus_.profile, "TLG0001", 0, WrittenCorpus::kKind, AuthorText::kWithPage, true) {
    EXPECT_EQ(text_.SelectWork(0), 0);
    page_.SetCount(kPage);
  }
  // The number n of page line i ("LINE n KAI ..."), -1 for an empty line.
  int Number(int i) const {
    const std::string& text = page_.Text(i);
    return text.starts_with("LINE ") ? std::stoi(text.substr(5)) : -1;
  }
  int SelectedNumber() const { return Number(page_.SelectedLine()); }
  // Fills the page from line `top` with line `selected` selected.
  void Show(int top, int selected) {
    ASSERT_EQ(text_.FillPage(text_.TextStart(), 0, true, page_), kPageOk);
    for (int n = 1; n < top; ++n) text_.FillPage(page_.Position(1), 0, false, page_);
    ASSERT_EQ(Number(0), top);
    ASSERT_TRUE(page_.Select(selected - top));
  }

  WrittenCorpus corpus_;
  AuthorText text_;
  LinePage page_;
};

TEST_F(PageScrollTest, MovesThePageKeepingTheSelectedLineWhileItIsShown) {
  struct Case {
    const char* what;
    int top, selected, lines;
    int result, new_top, new_selected;
  };
  const Case cases[] = {
      {"down, the selection stays", 1, 5, 3, kPageOk, 4, 5},
      {"down past the selection: the top line", 1, 2, 3, kPageOk, 4, 4},
      {"up, the selection stays", 20, 22, -3, kPageOk, 17, 22},
      {"up past the selection: the bottom line", 20, 28, -3, kPageOk, 17, 26},
      {"up near the start stops at the first line", 2, 5, -3, kPageOk, 1, 5},
      {"up at the start", 1, 5, -3, kPageAtStart, 1, 5},
      {"down across block ends", 200, 205, 30, kPageOk, 230, 230},
      {"down near the end stops at the last line", kLines - kPage, kLines - 1, 3, kPageOk,
       kLines - kPage + 1, kLines - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(c.top, c.selected);
    EXPECT_EQ(text_.ScrollLines(&page_, c.lines), c.result);
    EXPECT_EQ(Number(0), c.new_top);
    EXPECT_EQ(SelectedNumber(), c.new_selected);
    for (int i = 1; i < kPage; ++i) EXPECT_EQ(Number(i), Number(0) + i);
  }
}

TEST_F(PageScrollTest, TheLastLineOfTheTextStaysAtTheBottom) {
  Show(kLines - kPage + 1, kLines);
  EXPECT_EQ(text_.ScrollLines(&page_, 3), kPageAtEnd);
  EXPECT_EQ(Number(kPage - 1), kLines);
  EXPECT_EQ(SelectedNumber(), kLines);
}

}  // namespace
}  // namespace kelidon::text
