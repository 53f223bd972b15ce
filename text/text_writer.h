#pragma once
// Writes an author's text file (stem + ".TXT"): 8192-byte blocks of whole lines, each
// line its ID bytes then its Beta Code.
//
//   block 0: EF 80 "0012" FF EF 81 "001" FF 91 81 |MH=NIN A)/EIDE ...|   first line: all afresh
//            80 |OU)LOME/NHN, ...|  ...  80 |...|  FE 00 00 ... 00        end of block, filler
//   block 1: EF 80 ... 91 8B 81 96 |...|  ...                             afresh again (1.150)
//   last:    ... 80 |...|  FE F0 00 ... 00                                 end of block, of text
//
// Every block is written whole, the last one too, so a reader's 8192-byte read never
// comes up short.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/citation_encoder.h"

namespace kelidon::text {

class TextWriter {
 public:
  static constexpr std::size_t kBlockSize = 8192;
  static constexpr unsigned char kEndOfBlock = 0xFE;
  static constexpr unsigned char kEndOfText = 0xF0;
  // Bytes a block keeps free after its last line: the end-of-block and end-of-text bytes.
  static constexpr std::size_t kBlockTail = 2;

  struct Added {
    std::int64_t block = -1;      // the block that holds the line
    std::int64_t position = -1;   // the line's first ID byte
    const char* error = nullptr;  // why the line was refused, or null
  };

  // Whether a text can be a line's text: at least one byte, all from blank to '~'.
  static bool IsValidText(std::string_view text);

  // Appends a line after the previous one, opening a new block when it does not fit.
  Added AddLine(const LineCitation& citation, std::string_view text);

  // Closes the last block with the end-of-block and end-of-text bytes and returns the
  // file's bytes. Nothing can be added afterwards.
  const std::string& Finish();

 private:
  void CloseBlock(bool end_of_text);

  CitationEncoder encoder_;
  std::string bytes_;
  std::size_t block_start_ = 0;
  bool block_empty_ = true;
  bool finished_ = false;
};

}  // namespace kelidon::text
