#pragma once
// A canon index file (list key + ".BIN"): the sub-lists of one canon list. Integers are
// big-endian.
//
//   00 00 00 1A          D: the directory's length; data offsets count from D
//   00 00 00 00  05 "Epici"          sub-list 0: data offset, name (length byte, text)
//   00 00 00 0C  09 "Historici"      sub-list 1; a data offset of 0 ends the directory
//   00 00 00 00
//   D + 0:  00 0C  01 20            author 12, works 1-1 ... (sub-list data, below)
//
// Sub-list data: author groups, each an author word (bit 15 set in every word after the
// first) and work items: a work byte (bit 6 clear: work w & 0x1F; set: (w & 0x1F) plus
// the next byte), then optionally a range byte (bit 5 set, bit 7 clear: up to the work +
// (r & 0x1F)); an item without a range byte is the group's last. A group without items
// is the whole author. The data ends with the words 0000 0000.
//
//   80 2A  05 23  41 10   author 42: works 5-8, then work 1 + 16 = 17

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canon/file_condition.h"
#include "canon/list_entry.h"
#include "config/damage.h"
#include "corpus/paged_file.h"

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::corpus {
class DirFile;
}

namespace kelidon::canon {

inline constexpr std::size_t kCanonIndexMinimum = 4096;
inline constexpr int kMaxSubLists = 1024;
inline constexpr int kSubListFormatError = 5;
// A TLG author number has four digits.
inline constexpr int kLastCanonAuthor = 9999;

struct SubList {
  std::string name;  // Beta Code with formatting codes
  std::int64_t data_offset = 0;
};

class CanonIndex {
 public:
  // Opens key + ".BIN" in the TLG text locations (kind 8) and reads it whole.
  CanonIndex(const config::UserProfile& settings, std::string_view key);
  ~CanonIndex();

  // 0 when usable, else the reader's status (3 not found, 6 shorter than 4096 bytes).
  int status() const;
  // Why the file could not be opened (kNone when it was): not found, not a regular file ...
  const config::FileProblem& problem() const;
  // Missing in both locations, or damaged: unreadable, a directory that runs past the
  // file or past D, or no sub-list at all (the sub-lists read before the damage stay).
  FileCondition condition() const;
  // The directory; it stops at a data offset of 0, at D or after 1024 sub-lists.
  const std::vector<SubList>& sub_lists() const { return sub_lists_; }

  // What is wrong with the directory, when it ends otherwise than the format says.
  const config::Damage& damage() const { return damage_; }

  // The items of sub-list i, each with the display name of its author in `authors` (the
  // TLG author table; may be null). 0, kSubListFormatError at a 0 word followed by
  // another, or kShortRead when the data runs past the file or i is not a sub-list; the
  // entries read before a failure are kept. An author group whose number has more than
  // four digits is passed over and noted in `damage` (when given).
  int ReadSubList(int i, const corpus::DirFile* authors, std::vector<ListEntry>& entries,
                  config::Damage* damage = nullptr) const;

  // Reads the directory from bytes (the file as loaded); *damaged tells whether it ended
  // otherwise than at a data offset of 0, at D or at the 1024th sub-list.
  // `why`, when given, receives what ended it so.
  static std::vector<SubList> ReadDirectory(std::string_view bytes, std::int64_t& d,
                                            bool* damaged = nullptr, std::string* why = nullptr);
  static int ReadData(std::string_view bytes, std::int64_t start, const corpus::DirFile* authors,
                      std::vector<ListEntry>& entries, config::Damage* damage = nullptr);

 private:
  std::unique_ptr<corpus::PagedFile> reader_;
  std::vector<SubList> sub_lists_;
  std::int64_t d_ = 0;
  bool directory_damaged_ = false;
  config::Damage damage_;
};

}  // namespace kelidon::canon
