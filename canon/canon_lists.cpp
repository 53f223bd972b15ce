/*
 * Tells which groups of the canon lists file hold lists, and which lists each has. The constructor
 * scans the file's index and notes what is wrong with it; Groups and Lists then work their answers
 * out from the file anew on each call. A group number from Groups is what Lists takes.
 */
#include "canon/canon_lists.h"

#include "corpus/corpus_kind.h"

namespace kelidon::canon {

namespace {
// Given by order among the list groups, not by group number: if groups 0 and 2 are the first two,
// group 2 gets the second label. A fifth keeps the file's own title.
constexpr std::string_view kFixedLabels[] = {
    "Lists pertaining to works on CD (chronological)",
    "Lists pertaining to entire canon (chronological)",
    "Lists pertaining to works on CD (by TLG number)",
    "Lists pertaining to entire canon (by TLG number)",
};

// A list's key names its canon index file: printable characters without blanks.
bool NamesFile(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (c <= ' ' || c > '~') return false;
  return true;
}
}  // namespace

CanonLists::CanonLists(const config::UserProfile& settings)
    : file_(settings, kCanonListsName, corpus::kTlg, true, kCanonListsMinimum) {
  file_.ScanIndex();
  if (file_.status() != corpus::kUsable) return;
  const std::vector<ListGroup> groups = Groups();
  if (file_.group_count() == 0) {
    damage_.Note("no group header at its start");
  } else if (groups.empty()) {
    damage_.Note("none of its " + std::to_string(file_.group_count()) + " groups is a list group");
  }
  for (const ListGroup& g : groups)
    for (int n = 0; n < file_.entries_in_group(g.group); ++n)
      if (const int entry = file_.entry_index(g.group, n); !NamesFile(file_.entry_key(entry)))
        damage_.Note("list " + std::to_string(n) + " of group " + std::to_string(g.group) +
                     " has a key that names no file");
}

// A key that names no file is noted in the damage but leaves the condition usable; Lists drops
// that list.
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
    // The size test must come first, as compare throws when position 1 lies past the end of an
    // empty tag. The tag's first character may be anything.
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
    if (!NamesFile(file_.entry_key(entry))) continue;
    lists.push_back({entry, file_.entry_key(entry), file_.entry_name(entry)});
  }
  return lists;
}

}  // namespace kelidon::canon
