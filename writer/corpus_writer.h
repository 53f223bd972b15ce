#pragma once
// Builds a corpus in the publishers' format from a CorpusSource: the author table
// AUTHTAB.DIR and, per author, KEY.IDT and KEY.TXT.
//
// AUTHTAB.DIR, one group with one author:
//
//   "*TLG" 00 00 00 38 "Thesaurus Linguae Graecae" 83 "g" FF    group header: tag, length
//                                                               to the next group, title,
//                                                               language field, end byte
//   "TLG0012 " "&1Homerus" 83 "g" FF                            entry: 8-byte key, name,
//                                                               language field, end byte
//   "*END"  00 00 ...                                           zeros up to 2048 bytes
//
// The high byte of the first group's length is 0, which ends the tag "*TLG" as a text.
// That is all the layout limits: a group runs at most 0xFFFFFF bytes (some 700000 authors
// of short names); the number of groups and of authors is free.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "writer/corpus_source.h"

namespace kelidon::writer {

class CorpusWriter {
 public:
  static constexpr std::size_t kMinimumTableSize = 2048;  // the reader refuses shorter
  // A group's length with its high byte 0, which ends the group's tag as a text.
  static constexpr std::size_t kMaxGroupLength = 0xFFFFFF;
  static constexpr unsigned char kEndOfRecord = 0xFF;
  static constexpr unsigned char kLanguageField = 0x83;

  struct WrittenAuthor {
    std::string key;
    std::size_t works = 0;
    std::uintmax_t text_bytes = 0;  // size of KEY.TXT
  };

  // The bytes of AUTHTAB.DIR for the groups; false with a reason in `error`.
  static bool AuthorTable(const std::vector<SourceGroup>& groups, std::string& out,
                          std::string& error);
  // The bytes of one author's ID table and text; false with "FILE:LINE: reason" in `error`.
  static bool AuthorFiles(const SourceAuthor& author, std::string& id_table, std::string& text,
                          std::string& error);

  // Builds every file in memory, then writes them into `directory` (created when missing).
  // Nothing is written when the source cannot be built.
  bool Write(const CorpusSource& source, const std::filesystem::path& directory);

  const std::vector<WrittenAuthor>& written() const { return written_; }
  const std::string& error() const { return error_; }

 private:
  std::vector<WrittenAuthor> written_;
  std::string error_;
};

}  // namespace kelidon::writer
