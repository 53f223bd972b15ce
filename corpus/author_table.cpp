/*
 * Loads an author table, detects its corpus from the leading tag, and indexes it only while its
 * status is usable. Once a check fails, later checks return that status unchanged and listings
 * stay empty.
 */
#include "corpus/author_table.h"

#include <string_view>

#include "config/user_profile.h"
#include "corpus/display_name.h"

namespace kelidon::corpus {

AuthorTable::AuthorTable(const config::UserProfile& settings, int kind, bool open_now, bool verify)
    : DirFile(settings, kAuthorTableName, kind, open_now, kAuthorTableMinimum),
      profile_(settings),
      table_status_(status()) {
  if (table_status_ != kUsable) return;
  // Detection comes before the check, which compares this kind with the profile's.
  detected_kind_ = KindFromTag(
      std::string_view(reinterpret_cast<const char*>(data()), std::min<std::size_t>(loaded(), 5)));
  if (verify) CheckValidity(true);
  if (table_status_ == kUsable) ScanIndex();
}

int AuthorTable::CheckValidity(bool verify) {
  if (table_status_ != kUsable) return table_status_;
  const int current = profile_.CurrentCorpusKind();
  int result = kUsable;
  if (current == kAutoSelect) {
    if (verify) result = built_for_kind() == kAutoSelect ? this->verify() : kOtherCorpus;
  } else if (current != detected_kind_) {
    result = kOtherCorpus;
  }
  table_status_ = result;
  return result;
}

char AuthorTable::language_code(int entry) const {
  // Only the first language field counts; its text starts after the tag byte.
  const std::string text = tag_text(entry, kLanguageTag, 0);
  return text.empty() ? '?' : text.front();
}

std::vector<AuthorTable::ListItem> AuthorTable::Listing(int group) const {
  std::vector<ListItem> items;
  if (table_status_ != kUsable) return items;
  // Items keep the table-wide index: a group holding entries 5 and 6 lists 5 and 6, not 0 and 1.
  for (int i = 0; i < entry_count(); ++i)
    if (group < 0 || group_of_entry(i) == group)
      items.push_back({AuthorDisplayName(entry_name(i)), i});
  return items;
}

}  // namespace kelidon::corpus
