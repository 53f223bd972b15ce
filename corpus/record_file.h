#pragma once
// A paged file whose records are a key (bytes with bit 7 set) followed by a text (bytes
// with bit 7 clear). In a text file every line is such a record: its ID bytes, then its
// Beta Code.
//
//   ... 'e' 'n' | 0x81 0xB2 | 'm' 'h' 'n' 'i' 'n' | 0xFE | 00 00 ... | next block
//                 key         text                  end of block's records
//
// A record whose first byte is 0xFE ends the records of its 8192-byte block; the block's
// rest is filler and the next record is the first of the following block.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "corpus/paged_file.h"
#include "corpus/record_text.h"

namespace kelidon::corpus {

inline constexpr unsigned char kEndOfBlock = 0xFE;

class RecordFile : public PagedFile {
 public:
  RecordFile(const config::UserProfile& settings, std::size_t capacity, std::string_view file_name,
             int kind, bool open_now, Mode mode = kPaged, std::size_t minimum = 1,
             std::size_t block_size = kBlockSize);

  // The first byte of the record holding the position; -1 when it cannot be read.
  std::int64_t record_start(std::int64_t position);
  // The record's key bytes (bit 7 set), and those read 7 bits a byte, most significant
  // first: 0x81 0x82 is 130; -1 when the record has no key.
  std::string key(std::int64_t position);
  std::int64_t key_value(std::int64_t position);
  // The record's text: the bytes after the key up to a byte with bit 7 set or a zero
  // byte, at most 1023 of them.
  std::string text(std::int64_t position);
  // The neighbouring records' first bytes; -1 when there is none or a read failed.
  // Without loading, next_record stays within the buffer and returns the current
  // record's start when the buffer ends first.
  std::int64_t next_record(std::int64_t position, bool may_load);
  std::int64_t previous_record(std::int64_t position);

  // 0, or kShortRead, kBeforeBuffer, kEndOfBlockRecord: how the last operation fared.
  int last_result() const { return last_result_; }

 private:
  std::int64_t block_of(std::int64_t position) const;
  std::int64_t Start(std::int64_t position, bool may_load);

  int last_result_ = kUsable;
};

}  // namespace kelidon::corpus
