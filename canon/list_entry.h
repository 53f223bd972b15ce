#pragma once
// One item of a canon sub-list: an author, whole or with a work or a range of works.
//   author in the table:  "Homerus"   "Homerus w. 001"   "Homerus w. 005-008"
//   author not in it:     "0012"      "0012 001"         "0012 005-008"

#include <string>

namespace kelidon::canon {

struct ListEntry {
  std::string prefix = "TLG";
  std::string display_name;  // empty when the author is not in the author table
  int author = 0;
  int first_work = 0;  // 0 and 0 for a whole author; equal for one work
  int last_work = 0;

  std::string Text() const;
  // Same prefix, author and works (the name does not count).
  bool SameAs(const ListEntry& other) const {
    return prefix == other.prefix && author == other.author && first_work == other.first_work &&
           last_work == other.last_work;
  }
};

}  // namespace kelidon::canon
