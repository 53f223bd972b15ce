#include "canon/chosen_entries.h"

#include <algorithm>

#include "canon/canon_index.h"

namespace kelidon::canon {

bool ChosenEntries::Add(ListEntry entry) {
  const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                  [&](const ListEntry& e) { return e.SameAs(entry); });
  if (!listed) entries_.push_back(std::move(entry));
  return !listed;
}

int ChosenEntries::AddSubLists(const CanonIndex& index, const std::vector<int>& sub_lists,
                               const corpus::DirFile* authors) {
  int damaged = 0;
  const std::size_t n = std::min(sub_lists.size(), kMaxSubListsRead);
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<ListEntry> read;
    if (index.ReadSubList(sub_lists[i], authors, read) != 0) ++damaged;
    for (ListEntry& e : read) Add(std::move(e));
  }
  return damaged;
}

void ChosenEntries::Remove(std::vector<int> rows) {
  // From the last row to the first, so that the rows still to go keep their places.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto r = rows.rbegin(); r != rows.rend(); ++r)
    if (*r >= 0 && *r < static_cast<int>(entries_.size())) entries_.erase(entries_.begin() + *r);
}

std::vector<std::string> ChosenEntries::HandOverNames(const std::vector<int>& rows) const {
  std::vector<int> taken = rows;
  std::sort(taken.begin(), taken.end());
  if (taken.size() > kMaxHandOverRows) taken.resize(kMaxHandOverRows);
  if (taken.empty())
    for (int r = 0; r < static_cast<int>(entries_.size()); ++r) taken.push_back(r);
  std::vector<std::string> names;
  for (const int r : taken) {
    if (r < 0 || r >= static_cast<int>(entries_.size())) continue;
    const std::string& name = entries_[static_cast<std::size_t>(r)].display_name;
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(name);
  }
  return names;
}

}  // namespace kelidon::canon
