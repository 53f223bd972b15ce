#pragma once
// What the search windows take from the application beyond what every tool window takes:
// the result set of the dialog search and the "Search Results" dialog. The Controller
// implements it.

#include "text/tool_host.h"

namespace kelidon::search {

class Csresults;

// The Controller messages the pages send (the Controller's own numbers).
inline constexpr int kRetryCorpusMessage = 2076;
inline constexpr int kFullWindowMessage = 2077;
inline constexpr int kWrongCorpusMessage = 2102;
using text::kMessageNotHandled;

class SearchHost : public text::ToolHost {
 public:
  // The one result set of the dialog search.
  virtual Csresults& ResultSet() = 0;
  // Hides the other tool windows and shows "Search Results".
  virtual void ShowSearchResults() = 0;
};

}  // namespace kelidon::search
