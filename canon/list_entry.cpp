/*
 * Builds the label of a sub-list item from its author's name or zero-padded number and its works.
 */
#include "canon/list_entry.h"

#include <cstdio>

namespace kelidon::canon {

std::string ListEntry::Text() const {
  char works[32] = "";
  const bool named = !display_name.empty();
  // Only 0 and 0 leaves the works out; 0 and 3 still prints 000-003.
  if (first_work != 0 || last_work != 0) {
    if (first_work == last_work)
      std::snprintf(works, sizeof works, named ? " w. %03d" : " %03d", first_work);
    else
      std::snprintf(works, sizeof works, named ? " w. %03d-%03d" : " %03d-%03d", first_work,
                    last_work);
  }
  if (named) return display_name + works;
  char number[16];
  std::snprintf(number, sizeof number, "%04d", author);
  return number + std::string(works);
}

}  // namespace kelidon::canon
