#pragma once
// Writes canon lists from a plain-text source: LSTSCDCN.DIR and one canon index file
// per list.
//
//   @group *LS0 Lists pertaining to works on CD (chronological)     a list group
//   @list CENT08 Eighth century B.C.                                 a list: key, title
//   @sublist Epici                                                   a sub-list: its name
//   0012                                                             Homer, whole
//   0012 1 5-8                                                       works 1 and 5 to 8
//
// Work items of a group are written with range bytes except the last (a single work as
// the range +0), so that every item but the last carries one.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::canon {

struct SourceItem {
  int first = 0, last = 0;
};
struct SourceAuthorGroup {
  int author = 0;
  std::vector<SourceItem> items;  // empty: the whole author
};
struct SourceSubList {
  std::string name;
  std::vector<SourceAuthorGroup> authors;
};
struct SourceList {
  std::string key, title;
  std::vector<SourceSubList> sub_lists;
};
struct SourceListGroup {
  std::string tag, title;
  std::vector<SourceList> lists;
};

class CanonWriter {
 public:
  static constexpr int kMaxWork = 286;  // (w & 0x1F) + one byte

  // Parses a source text; false with "NAME:LINE: reason" in error().
  bool Parse(std::string_view text, std::string_view file_name);
  // The bytes of one canon index file.
  static std::string IndexFile(const SourceList& list);
  // Writes LSTSCDCN.DIR and every KEY.BIN into the directory.
  bool Write(const std::filesystem::path& directory);

  const std::vector<SourceListGroup>& groups() const { return groups_; }
  const std::string& error() const { return error_; }

 private:
  std::vector<SourceListGroup> groups_;
  std::string error_;
};

}  // namespace kelidon::canon
