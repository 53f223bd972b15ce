#pragma once
// Writes an author's ID table (stem + ".IDT"): the author, then per work its number,
// title, level names and the citations that open and close each of its blocks.
//
//   01 LL LL 00 00                    new author: length up to the end byte, first block 0
//   EF 80 B0 B0 B1 B2 FF              level a := "0012"
//   10 00 07 "Homerus"                description 0: the author's name
//   02 LL LL 00 00                    new work: length of its whole entry, first block 0
//   EF 81 B0 B0 B1 FF                 level b := "001"
//   10 01 05 "Ilias"                  description 1: the title
//   11 01 04 "book"  11 00 04 "line"  level descriptions: 1 is y, 0 is z
//   03 00 00                          new section at block 0
//   08 91 81   0A 91 8B 81 95         block 0: first citation 1.1, last 1.149
//   08 91 8B 81 96   09 92 88 A0      block 1: first 1.150, last of the section 2.32
//   00                                end of table, then zeros up to 2048 bytes
//
// Citations in the table set every used level explicitly, so each stands on its own.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/citation_encoder.h"

namespace kelidon::text {

// What the ID table says of one work.
struct IdTableWork {
  struct Block {
    std::int64_t block = 0;
    LineCitation first, last;  // the work's first and last line in that block
  };

  std::string number;                      // level b, for example "001"
  std::string title;                       // raw Beta Code
  std::array<std::string, 5> level_names;  // v, w, x, y, z; "" for none
  std::vector<Block> blocks;               // consecutive, at least one
};

class IdTableWriter {
 public:
  static constexpr std::size_t kMinimumSize = 2048;    // the reader refuses shorter tables
  static constexpr std::size_t kMaximumSize = 65535;   // the reader reads no further
  static constexpr std::size_t kMaxDescription = 127;  // a signed length byte
  static constexpr std::size_t kMaxWorks = 512;

  IdTableWriter(std::string author_level, std::string author_name);

  void AddWork(IdTableWork work);

  // The table's bytes, padded with zeros to the minimum size. False, with a reason in
  // `error`, when a text is too long or not 7-bit, the blocks of a work are not
  // consecutive, or the table grows past what a reader reads.
  bool Write(std::string& out, std::string& error) const;

 private:
  std::string author_level_;
  std::string author_name_;
  std::vector<IdTableWork> works_;
};

}  // namespace kelidon::text
