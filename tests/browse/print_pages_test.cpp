/*
 * Checks how print lines are divided into numbered pages, each with a citation made from the
 * position of its first line.
 */
#include "browse/print_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelidon::browse {
namespace {

TEST(PrintPages, CutsTheLinesIntoFullPagesEachCitingItsFirstLine) {
  std::vector<PrintLine> lines;
  for (int n = 1; n <= 70; ++n) lines.push_back({"LINE " + std::to_string(n), "", n * 10});
  const PrintDocument document = CutIntoPages("Homerus: Ilias", lines, 30, [](std::int64_t p) {
    return " line " + std::to_string(p / 10);
  });
  EXPECT_EQ(document.title, "Homerus: Ilias");
  ASSERT_EQ(document.page_count, 3);
  ASSERT_EQ(document.pages.size(), 3u);
  const std::size_t sizes[] = {30, 30, 10};
  const char* citations[] = {" line 1", " line 31", " line 61"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(document.pages[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(document.pages[i].lines.size(), sizes[i]);
    EXPECT_EQ(document.pages[i].citation, citations[i]);
  }
  EXPECT_EQ(document.pages[2].lines.back().text, "LINE 70");

  EXPECT_EQ(CutIntoPages("", {}, 30, nullptr).page_count, 0);
  // A page size of 0 works as 1, and a null citing function is accepted even when pages are made.
  EXPECT_EQ(CutIntoPages("", lines, 0, nullptr).page_count, 70);  // at least a line a page
}

}  // namespace
}  // namespace kelidon::browse
