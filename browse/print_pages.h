#pragma once
// A browse window's print cut into pages: each page holds up to the lines that fit on it
// and names the citation of its first line under the author and work.
//
//   title "Homerus: Ilias", 70 lines, 30 to a page
//   →  page 1: lines 1-30 " book 1 line 1",  page 2: 31-60 " book 1 line 31",
//      page 3: 61-70 " book 1 line 61"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelidon::browse {

struct PrintLine {
  std::string text;   // raw Beta Code, as the window draws it
  std::string label;  // the label column of the concordance layout
  std::int64_t position = -1;
};

struct PrintPage {
  int number = 1;        // from 1
  std::string citation;  // of its first line, as the status line shows it
  std::vector<PrintLine> lines;
};

struct PrintDocument {
  std::string title;  // the author and the work
  int page_count = 0;
  std::vector<PrintPage> pages;
};

// The lines cut into pages of `lines_per_page` (at least one line a page); `citation`
// gives the citation of a line's position. No lines, no pages.
PrintDocument CutIntoPages(std::string title, std::vector<PrintLine> lines, int lines_per_page,
                           const std::function<std::string(std::int64_t)>& citation);

}  // namespace kelidon::browse
