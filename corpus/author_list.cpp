#include "corpus/author_list.h"

#include <algorithm>
#include <new>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/dir_file.h"
#include "corpus/located_file.h"
#include "corpus/display_name.h"

namespace kelidon::corpus {

namespace {
constexpr std::size_t kMaxNumberedName = 48;
constexpr std::size_t kHeaderBytes = 8;  // tag and length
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
  // The whole table, however long, so that no author past some size is left unnamed; the
  // walk never passes the bytes read.
  const std::int64_t length = file_.length();
  if (length <= 0) return items;
  std::string data;
  try {
    data.assign(static_cast<std::size_t>(length), '\0');
  } catch (const std::bad_alloc&) {
    return items;
  }
  data.resize(file_.read(0, data.size(), data.data()));
  const auto* d = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t end = data.size();

  // Past the first group header and the end bytes after it.
  std::size_t p = 0;
  auto next_record = [&] {
    while (p < end && d[p] != kRecordEnd) ++p;
    while (p < end && d[p] == kRecordEnd) ++p;
  };
  // A header's tag and length are no record bytes: a length of 0x1FF (00 00 01 FF) does not
  // end the header.
  auto next_after_header = [&] {
    p = std::min(p + kHeaderBytes, end);
    next_record();
  };
  next_after_header();
  while (p < end && static_cast<int>(items.size()) <= maximum) {
    const std::size_t start = p;
    if (d[p] == '*') {
      if (end - p >= 4 && data.compare(p, 4, "*END") == 0) break;
      next_after_header();  // another group's header
      continue;
    }
    // Characters 4 to 8 of the key: the author number and its blank.
    const std::size_t number_at = std::min(start + 3, end);
    const std::string number = data.substr(number_at, std::min<std::size_t>(5, end - number_at));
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
