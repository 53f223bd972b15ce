#pragma once
// The entries chosen on the canon lists' "List Contents" page, one per row of its
// right-hand list: the items of the sub-lists displayed or added, each listed once, and
// the author names they hand to the Prepare Search dialog.
//
//   Display "Philosophi"  →  Plato w. 002, Plato w. 030
//   Add "Philosophi"      →  nothing more (both listed already)
//   hand over             →  "Plato" (once for both rows)

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "canon/list_entry.h"

namespace kelidon::corpus {
class DirFile;
}

namespace kelidon::canon {

class CanonIndex;

inline constexpr std::size_t kMaxSubListsRead = 128;
inline constexpr std::size_t kMaxHandOverRows = 4096;

class ChosenEntries {
 public:
  const std::vector<ListEntry>& entries() const { return entries_; }

  // Appends the entry unless one with the same prefix, author and works is listed; true
  // when it was appended.
  bool Add(ListEntry entry);
  // Reads the sub-lists of the index (the first 128 of those given, in that order), each
  // item named from `authors` (the TLG author table; may be null), and adds its entries.
  // A damaged sub-list adds the entries before the damage (and none of an author group
  // whose number has more than four digits); the others are still read.
  // Returns how many of the sub-lists were damaged.
  int AddSubLists(const CanonIndex& index, const std::vector<int>& sub_lists,
                  const corpus::DirFile* authors);
  // Removes the rows (in any order; rows out of range are passed over).
  void Remove(const std::vector<int>& rows);
  void Clear();

  // The author names of the rows (the first 4096 of them in row order), or of every row
  // when none are given, in row order and each once. An author the table lacks has no
  // name to hand over: the Prepare Search dialog would take an empty name for the first
  // author of its list.
  std::vector<std::string> HandOverNames(const std::vector<int>& rows) const;

 private:
  // What makes two entries the same; kept beside the rows so that a sub-list of thousands
  // of items is checked against what is listed without going through every row.
  using Identity = std::tuple<std::string, int, int, int>;
  static Identity IdentityOf(const ListEntry& e) {
    return {e.prefix, e.author, e.first_work, e.last_work};
  }

  std::vector<ListEntry> entries_;
  std::set<Identity> listed_;
};

}  // namespace kelidon::canon
