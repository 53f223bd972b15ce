#pragma once
// The reader of an author's ID table (stem + ".IDT"): the author's name, the works with
// their numbers, titles, first and last blocks and level names, and the first and last
// citation of every 8192-byte block of the text, by which a citation is found.
//
// The table is a sequence of entries, each a code byte and its bytes (numbers big-endian):
//
//   01 LL LL BB BB           new author (length, first block)
//   EF E1 80                 ID bytes: level a := 1
//   10 00 06 "&1Hom&"        description, subtype 0: the author's name (6 characters)
//   02 LL LL BB BB           new work: entry length from this byte, first block
//   EF E1 81                 ID bytes: level b := 1 (the work number, read at the title)
//   10 01 05 "Ilias"         description, subtype 1: the title
//   11 04 04 "book"          level description, 4 = v (0 z, 1 y, 2 x, 3 w)
//   11 00 04 "line"
//   03 00 00                 new section starting at block 0
//   08 <ID bytes>            first citation of the block
//   0A <ID bytes>            last citation of the block; the next block follows
//   08 <ID bytes> 09 <ID bytes>   the section's last block, closed by code 9
//   00                       end of the table
//
// The whole table (at most 65535 bytes) is read once, when it is opened; every later
// question is answered from that copy. Damaged tables give short answers, never a read
// outside the bytes loaded.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/damage.h"
#include "corpus/paged_file.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

class CitationTarget;

class IdTable {
 public:
  static constexpr std::size_t kCapacity = 65535;
  static constexpr std::size_t kMinimum = 2048;  // shorter files are refused
  static constexpr std::size_t kMaxWorks = 512;
  static constexpr std::size_t kMaxTitle = 255;
  static constexpr std::size_t kMaxLevelName = 255;

  // Opens file_name (stem + ".IDT"; a leading "*" takes the kind's prefix) in the kind's
  // locations, reads it whole and lists the works.
  IdTable(const config::UserProfile& settings, std::string_view file_name, int kind);

  // 0 when usable, else the reader's status (3 not found, 6 shorter than 2048 bytes, ...).
  int Status() const { return reader_.status(); }
  const std::string& FileName() const { return reader_.file_name(); }
  // Why the file could not be opened (kNone when it was): not found, not a regular file ...
  const config::FileProblem& Problem() const { return reader_.file().problem(); }
  // What the work list passed over in a table that breaks its order of entries: one that
  // does not begin with a new-author entry, a work entry whose length runs past the table
  // or is shorter than its own header, a description running past the table, a table read
  // whole that ends without its end entry.
  const config::Damage& damage() const { return damage_; }
  // The author's name in display form ("&1Ccc&" marks the proper name); "" if none.
  const std::string& AuthorName() const { return author_name_; }
  // The author's name as the table holds it (raw Beta Code, "&1Homerus&"); "" if none.
  const std::string& RawAuthorName() const { return raw_author_name_; }

  int WorkCount() const { return static_cast<int>(works_.size()); }
  // The stored values of work i; -1 when i is out of range.
  int WorkNumber(int i) const;
  int WorkFirstBlock(int i) const;
  std::int64_t WorkEntry(int i) const;  // offset of the work's new-work entry
  // The index of the work numbered `number`, -1 when there is none.
  int WorkIndexOf(int number) const;
  // Work i's title as raw Beta Code (several title descriptions are joined); "" when
  // out of range. Does not change the selected work.
  std::string WorkTitle(int i) const;
  // Calls add(title, index) for every work in order; returns the number of works.
  int ListWorks(const std::function<void(std::string_view title, int index)>& add) const;

  // Reads work i's entry: its title, level names and last block. For a "CIV" author the
  // level names of work 0 stand in for those a work does not name. Returns 0, or -1
  // when the table is unusable or i is out of range (the selection is then cleared).
  int SelectWork(int i);
  int SelectedWork() const { return selected_; }
  // The selected work's title (raw Beta Code), last block and level names.
  const std::string& Title() const { return title_; }
  int LastBlock() const { return last_block_; }
  // The name of level v, w, x, y or z (either case); "" for any other letter.
  const std::string& LevelName(char letter) const;
  // How many of the five level names are not empty: 0..5.
  int NamedLevelCount() const;
  // The letter a level selector stands for: an ordinal 1..5 counts the named levels from
  // v to z (a work naming book and line: 1 is 'y', 2 is 'z'), 'z' beyond them; any other
  // selector ('a', 'n', 'v' ...) stands for itself.
  int SelectorLetter(int selector) const;

  // The block of the text to search for the target in work i: once level b has reached
  // work i's number, the first block whose first citation (code 8) is not above the
  // target and whose last citation (code 9 or 10) is not below it. Without one, the
  // block the reading stopped at (at the next work's entry, an end code or the end of
  // the bytes): the work's last block, or -1 when no section was seen or the table is
  // unusable. Compares on target.Letters(); drives target.Scan() from a cleared state.
  int FindBlock(CitationTarget& target, int i) const;

  // The table's bytes as loaded.
  std::span<const unsigned char> Bytes() const;

 private:
  struct Work {
    std::size_t entry = 0;
    std::size_t length = 0;
    int number = 0;
    int first_block = 0;
  };

  void ReadWorkList();
  void ReadWorkEntry(int i, bool names_only);

  corpus::PagedFile reader_;
  config::Damage damage_;
  std::string raw_author_name_;
  std::string author_name_;
  std::vector<Work> works_;
  int selected_ = -1;
  std::string title_;
  std::string level_names_[5];  // z, y, x, w, v
  int last_block_ = -1;
};

}  // namespace kelidon::text
