/*
 * Finds the author table of the chosen corpus, names the corpus from the table's first four bytes,
 * and lists authors by walking the raw records. Constructing the list already runs Refresh, which
 * stores the recognised name in the profile and writes the settings file when a table is found.
 * The profile is held by reference and must outlive the list.
 */
#include "corpus/author_list.h"

#include <algorithm>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/dir_file.h"
#include "corpus/located_file.h"
#include "corpus/display_name.h"

namespace kelidon::corpus {

namespace {
constexpr std::size_t kReadLimit = 65535;
constexpr std::size_t kMaxNumberedName = 48;
}  // namespace

AuthorList::AuthorList(config::UserProfile& profile) : profile_(profile) { Refresh(); }

void AuthorList::Refresh() {
  const int kind = KindForChosenCorpus(profile_.ChosenCorpus());
  const std::string first = kind == kAutoSelect ? std::string() : FirstLocation(profile_, kind);
  file_ = LocatedFile(first, SecondLocation(profile_, kind), "authtab.dir", true);
  if (!file_.found()) return;

  // Four bytes are read into five, so the last stays zero and ends the tag. KindFromTag therefore
  // sees "*TLG" alone here, whatever byte follows it in the file.
  char head[5] = {};
  file_.read(0, 4, head);
  const std::string tag(head);
  const int tag_kind = KindFromTag(std::string_view(head, 5));
  if (kind == kAutoSelect) {
    if (tag_kind == kPhi5 || tag_kind == kPhi6 || tag_kind == kTlg) {
      recognised_ = CorpusName(tag_kind);
    } else {
      // An unlisted tag is shown by its last three characters: "*FFR" gives "FFR".
      recognised_ = tag.size() > 3 ? tag.substr(tag.size() - 3) : tag;
    }
  } else if (kind == tag_kind) {
    recognised_ = CorpusName(kind);
  }
  profile_.SetLastKnownCd(recognised_);
  profile_.SaveSettings();
}

std::vector<AuthorList::Item> AuthorList::FillNumbered(int maximum) {
  std::vector<Item> items;
  if (!file_.found()) return items;
  // The whole table fits the read limit; the walk never passes the bytes read.
  std::string data(kReadLimit, '\0');
  data.resize(file_.read(0, kReadLimit, data.data()));
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t end = data.size();

  // Past the first group header and the end bytes after it.
  std::size_t p = 0;
  auto next_record = [&] {
    while (p < end && d[p] != kRecordEnd) ++p;
    while (p < end && d[p] == kRecordEnd) ++p;
  };
  next_record();
  // The comparison lets one entry more than maximum through: 10 yields up to 11, and -1 yields
  // none.
  while (p < end && static_cast<int>(items.size()) <= maximum) {
    const std::size_t start = p;
    if (d[p] == '*') {
      if (end - p >= 4 && data.compare(p, 4, "*END") == 0) break;
      next_record();  // another group's header
      continue;
    }
    // Characters 4 to 8 of the key: the author number and its blank.
    const std::size_t number_at = std::min(start + 3, end);
    const std::string number = data.substr(number_at, std::min<std::size_t>(5, end - number_at));
    // A record "TLG0012 Homerus" gives the number "0012 " and the name "Homerus". The name ends at
    // a zero byte, a byte of 0x80 or above, or 48 characters; the clamps to end keep a short last
    // record within the data.
    std::size_t q = std::min(start + 8, end);
    std::string name;
    while (q < end && !(d[q] & 0x80) && d[q] != 0 && name.size() < kMaxNumberedName)
      name.push_back(static_cast<char>(d[q++]));
    items.push_back({number + AuthorDisplayName(name), static_cast<std::int64_t>(start)});
    next_record();
  }
  return items;
}

}  // namespace kelidon::corpus
