#pragma once
// The author table of a corpus (AUTHTAB.DIR): its groups and authors, the corpus its first
// tag names, and whether it is the corpus the user chose.

#include <string>
#include <utility>
#include <vector>

#include "corpus/corpus_kind.h"
#include "corpus/dir_file.h"

namespace kelidon::corpus {

inline constexpr std::size_t kAuthorTableMinimum = 2048;
inline constexpr std::string_view kAuthorTableName = "AUTHTAB.DIR";

// Statuses beyond the reader's.
inline constexpr int kOtherCorpus = 4;  // the corpus found is not the one chosen

class AuthorTable : public DirFile {
 public:
  // Reads AUTHTAB.DIR of the kind; with `verify`, checks it against the profile's current
  // corpus kind at once.
  AuthorTable(const config::UserProfile& settings, int kind, bool open_now = true,
              bool verify = true);

  int table_status() const { return table_status_; }
  int detected_kind() const { return detected_kind_; }
  int built_for_kind() const { return kind(); }

  // 0 when the table may be used for the profile's current corpus kind; otherwise the
  // status that makes it unusable (kept: an unusable table stays unusable).
  //  - current kind 0 (autoselection): with `verify`, a table built for kind 0 re-reads its
  //    first bytes (kChanged when another disk was put in), one built for another kind is
  //    kOtherCorpus;
  //  - any other kind: kOtherCorpus unless it is the detected kind.
  int CheckValidity(bool verify);

  int language_count(int entry) const { return tag_count(entry, kLanguageTag); }
  // 'g', 'l', ... or '?' when the entry names no language.
  char language_code(int entry) const;

  struct ListItem {
    std::string display_name;
    int entry;
  };
  // Every entry of the group (all entries for a negative group) in file order.
  std::vector<ListItem> Listing(int group) const;

 private:
  const config::UserProfile& profile_;
  int table_status_;
  int detected_kind_ = kUnknownCorpus;
};

}  // namespace kelidon::corpus
