#include "canon/canon_lists.h"

#include "corpus/corpus_kind.h"

namespace kelidon::canon {

namespace {
constexpr std::string_view kFixedLabels[] = {
    "Lists pertaining to works on CD (chronological)",
    "Lists pertaining to entire canon (chronological)",
    "Lists pertaining to works on CD (by TLG number)",
    "Lists pertaining to entire canon (by TLG number)",
};
}  // namespace

CanonLists::CanonLists(const config::UserProfile& settings)
    : file_(settings, kCanonListsCapacity, kCanonListsName, corpus::kTlg, true,
            kCanonListsMinimum) {
  file_.ScanIndex();
}

FileCondition CanonLists::condition() const {
  if (file_.status() == corpus::kNotFound) return FileCondition::kMissing;
  if (file_.status() != corpus::kUsable || Groups().empty()) return FileCondition::kDamaged;
  return FileCondition::kUsable;
}

std::vector<ListGroup> CanonLists::Groups() const {
  std::vector<ListGroup> groups;
  if (file_.status() != corpus::kUsable) return groups;
  for (int g = 0; g < file_.group_count(); ++g) {
    const std::string tag = file_.group_tag(g);
    if (tag.size() < 3 || tag.compare(1, 2, "LS") != 0) continue;
    const std::size_t n = groups.size();
    groups.push_back(
        {g, n < std::size(kFixedLabels) ? std::string(kFixedLabels[n]) : file_.group_title(g)});
  }
  return groups;
}

std::vector<CanonList> CanonLists::Lists(int group) const {
  std::vector<CanonList> lists;
  for (int n = 0; n < file_.entries_in_group(group); ++n) {
    const int entry = file_.entry_index(group, n);
    lists.push_back({entry, file_.entry_key(entry), file_.entry_name(entry)});
  }
  return lists;
}

}  // namespace kelidon::canon
