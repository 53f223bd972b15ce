#pragma once
// Directory files (AUTHTAB.DIR, LSTSCDCN.DIR): groups, each a header record followed by
// its entry records, the whole file read at once and indexed.
//
//   "*TLG" 00 00 01 2C "Thesaurus Linguae Graecae" 83 "g" FF      group header:
//                                                                   tag, length (big-endian,
//                                                                   header to next header),
//                                                                   title, tagged fields
//   "TLG0012 " "&1Homerus&" 83 "g" FF                                entry: 8-byte key, name,
//   "TLG0059 " "&1Plato&" FF FF                                      tagged fields, end byte(s)
//   ...
//   "*END"                                                          after the last group
//
// A tagged field is a byte with bit 7 set followed by 7-bit text; 0x83 gives the language
// ("g" Greek, "l" Latin).
//
// Nothing in the layout bounds the number of groups or entries, so the file is read whole,
// however long, and every group and entry in it is indexed: the index grows with the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/damage.h"
#include "corpus/record_file.h"

namespace kelidon::corpus {

inline constexpr unsigned char kRecordEnd = 0xFF;
inline constexpr unsigned char kLanguageTag = 0x83;

class DirFile : public RecordFile {
 public:
  // Opens the file of the kind whole; shorter than `minimum` bytes it is unusable.
  DirFile(const config::UserProfile& settings, std::string_view file_name, int kind, bool open_now,
          std::size_t minimum);

  // Builds the group and entry index; nothing when the reader is not usable.
  void ScanIndex();

  int entry_count() const { return static_cast<int>(entry_start_.size()); }
  int group_count() const { return static_cast<int>(groups_.size()); }
  int entries_in_group(int group) const;
  // The global index of entry n of the group.
  int entry_index(int group, int n) const;
  int group_of_entry(int entry) const;
  // The group header's byte after its first 0x83, '?' when it has none.
  char group_language(int group) const;

  // The 8-byte key without trailing blanks: "TLG0012".
  std::string entry_key(int entry) const;
  // The stored name after the key, as stored (see text::AuthorDisplayName).
  std::string entry_name(int entry) const;
  std::string group_tag(int group) const;
  std::string group_title(int group) const;
  // The last entry whose first bytes are the text, -1 when none.
  int find_entry(std::string_view text) const;
  // Offset of the first tag byte in the entry's record, -1 when its end comes first.
  std::int64_t tag_position(int entry, unsigned char tag) const;
  int tag_count(int entry, unsigned char tag) const;
  // The text after the n-th (from 0) tag byte; empty when there is none.
  std::string tag_text(int entry, unsigned char tag, int n) const;

  // The bytes indexed: the loaded data, cut at "*END".
  std::size_t data_end() const { return data_end_; }

  // What the index passed over: a file that does not begin with a group header, a group
  // length running past the file's end, entries whose 8-byte key is no key (it must be
  // 7-bit printable text beginning with a capital, as in "TLG0012 " or "CENT08  ").
  const config::Damage& damage() const { return damage_; }

 protected:
  // 7-bit text at the offset (bytes with bit 7 set passed over first), at most 128 bytes
  // counted from the offset.
  std::string TextAt(std::int64_t offset) const;

 private:
  struct Group {
    std::int64_t start = 0;  // offset of the header
    int first_entry = 0;     // the index the first entry after the header receives
    int entries = 0;
    char language = '?';
  };

  bool ValidEntry(int entry) const { return entry >= 0 && entry < entry_count(); }
  bool ValidGroup(int group) const { return group >= 0 && group < group_count(); }
  std::int64_t RecordEnd(std::int64_t offset) const;
  // Appends to the index; false, noted, when memory runs out at that offset of the file.
  template <typename T>
  bool Admit(std::vector<T>& index, const T& item, std::size_t offset);
  // The last group whose header is not after the offset, -1 when none.
  int group_of_entry_offset(std::int64_t offset) const;

  std::size_t data_end_ = 0;
  config::Damage damage_;
  std::vector<Group> groups_;
  std::vector<std::int64_t> entry_start_;
};

}  // namespace kelidon::corpus
