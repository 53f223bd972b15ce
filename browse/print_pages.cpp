/*
 * Moves a flat list of lines into numbered pages of equal length, the last one taking the
 * remainder.
 */
#include "browse/print_pages.h"

#include <algorithm>

namespace kelidon::browse {

PrintDocument CutIntoPages(std::string title, std::vector<PrintLine> lines, int lines_per_page,
                           const std::function<std::string(std::int64_t)>& citation) {
  PrintDocument document;
  document.title = std::move(title);
  // At least 1, or a zero step would keep the loop below from ever ending.
  const auto per_page = static_cast<std::size_t>(std::max(1, lines_per_page));
  for (std::size_t first = 0; first < lines.size(); first += per_page) {
    PrintPage page;
    page.number = static_cast<int>(document.pages.size()) + 1;
    const std::size_t last = std::min(lines.size(), first + per_page);
    page.lines.assign(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(first)),
                      std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(last)));
    // The loop condition guarantees a first line; it is read from the page because the source line
    // has been moved from.
    if (citation) page.citation = citation(page.lines.front().position);
    document.pages.push_back(std::move(page));
  }
  document.page_count = static_cast<int>(document.pages.size());
  return document;
}

}  // namespace kelidon::browse
