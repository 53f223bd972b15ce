#pragma once
// The canon lists file LSTSCDCN.DIR: a directory file whose groups with "LS" as the
// second and third characters of their tag ("*LS0") are list groups; each entry is one
// list, its key naming the canon index file (key + ".BIN") and its name the list's title.

#include <string>
#include <string_view>
#include <vector>

#include "canon/file_condition.h"
#include "config/damage.h"
#include "corpus/dir_file.h"

namespace kelidon::canon {

inline constexpr std::string_view kCanonListsName = "LSTSCDCN.DIR";
inline constexpr std::size_t kCanonListsMinimum = 2048;

struct ListGroup {
  int group = 0;      // the group number in the file
  std::string label;  // fixed for the first four list groups, else the group's title
};

struct CanonList {
  int entry = 0;
  std::string key;  // "CENT05": the file CENT05.BIN
  std::string title;
};

class CanonLists {
 public:
  // Reads LSTSCDCN.DIR in the TLG text locations (kind 8) and indexes it.
  explicit CanonLists(const config::UserProfile& settings);

  // 0 when usable, else the reader's status (3 not found, 6 shorter than 2048 bytes).
  int status() const { return file_.status(); }
  // Missing in both locations, or damaged: unreadable, or without a single list group.
  FileCondition condition() const;
  // What the file breaks, when it is there but lists nothing, or a list's key names no
  // file (such a list is passed over).
  const config::Damage& damage() const { return damage_; }
  std::vector<ListGroup> Groups() const;
  std::vector<CanonList> Lists(int group) const;
  const corpus::DirFile& file() const { return file_; }

 private:
  corpus::DirFile file_;
  config::Damage damage_;
};

}  // namespace kelidon::canon
