/*
 * Keeps the rows of chosen entries free of duplicates and derives from them the author names for a
 * search. The rows stand in entries_ and their identities in listed_; every change has to touch
 * both, or Add would refuse an entry no longer listed or take one twice.
 */
#include "canon/chosen_entries.h"

#include <algorithm>

#include "canon/canon_index.h"

namespace kelidon::canon {

bool ChosenEntries::Add(ListEntry entry) {
  // The identity is taken before the entry is moved away below.
  if (!listed_.insert(IdentityOf(entry)).second) return false;
  entries_.push_back(std::move(entry));
  return true;
}

void ChosenEntries::Clear() {
  entries_.clear();
  listed_.clear();
}

int ChosenEntries::AddSubLists(const CanonIndex& index, const std::vector<int>& sub_lists,
                               const corpus::DirFile* authors) {
  int damaged = 0;
  const std::size_t n = std::min(sub_lists.size(), kMaxSubListsRead);
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<ListEntry> read;
    config::Damage passed_over;
    // A sub-list counts once, whether its reading failed or only passed over an author group.
    if (index.ReadSubList(sub_lists[i], authors, read, &passed_over) != 0 || passed_over.any())
      ++damaged;
    for (ListEntry& e : read) Add(std::move(e));
  }
  return damaged;
}

void ChosenEntries::Remove(const std::vector<int>& rows) {
  std::vector<bool> removed(entries_.size(), false);
  for (const int r : rows)
    if (r >= 0 && r < static_cast<int>(entries_.size()))
      removed[static_cast<std::size_t>(r)] = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (removed[i]) {
      listed_.erase(IdentityOf(entries_[i]));
    } else {
      // Kept rows move down over removed ones in order; the test avoids moving an entry onto
      // itself.
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
  }
  entries_.resize(kept);
}

std::vector<std::string> ChosenEntries::HandOverNames(const std::vector<int>& rows) const {
  std::vector<int> taken = rows;
  std::sort(taken.begin(), taken.end());
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
  if (taken.size() > kMaxHandOverRows) taken.resize(kMaxHandOverRows);
  // The limit of 4096 applies to given rows only, not to this case.
  if (taken.empty())
    for (int r = 0; r < static_cast<int>(entries_.size()); ++r) taken.push_back(r);
  std::vector<std::string> names;
  std::set<std::string> named;
  for (const int r : taken) {
    if (r < 0 || r >= static_cast<int>(entries_.size())) continue;
    const std::string& name = entries_[static_cast<std::size_t>(r)].display_name;
    if (!name.empty() && named.insert(name).second) names.push_back(name);
  }
  return names;
}

}  // namespace kelidon::canon
