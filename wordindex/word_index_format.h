#pragma once
// The byte rules of the word index files, shared by every reader of them (WordIndex and
// the TLG Word Index window's reader): the entries of a word-list block, the block search
// of a lookup, the header of a counts record, the work entries and the author-work pairs.
// See word_index.h for the files' layout.
//
//   block:   81 0C "A)NH/R" 83 62 "A)NHR" 01 00 ...   → (140, A)NH/R) (482, A)NHR, end)
//   record:  00 07 | 05 04 00 01 2C 89 02             → header 2 bytes, work list 7 bytes
//   pair 2:  bytes 3..5 of the author-work list  00 30 01  → author 12, work 1

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "text/index_order.h"

namespace kelidon::wordindex {

using ByteSpan = std::span<const unsigned char>;

inline constexpr std::size_t kWordBlockSize = 8192;
// After the index's last form.
inline constexpr unsigned char kEndOfIndex = 0x01;

// One entry of a word-list block.
struct WordEntry {
  std::uint16_t offset;    // its first frequency byte, within the block
  std::uint16_t form_end;  // one past the form
  std::int64_t frequency;
  bool end_of_index;  // the index's last entry: a byte 0x01 follows its form
};

// The entries of a block in order, from the bytes read of it (a whole 8192-byte block or
// a shorter last one). An entry starts at a run of bytes with bit 7 set and holds a form
// of bytes 0x03-0x7F; an entry without a form (a 0xFE end-of-block byte before filler) and
// the end-of-index byte end the block's entries.
std::vector<WordEntry> DecodeWordBlock(ByteSpan block);
std::string_view FormOf(ByteSpan block, const WordEntry& entry);
// The index of the entry that holds byte `offset` of its block; 0 before the first.
std::size_t EntryHolding(const std::vector<WordEntry>& entries, std::int64_t offset);
// The entries of the block that begin before `offset`.
std::int64_t EntriesBefore(const std::vector<WordEntry>& entries, std::int64_t offset);
// The first entry whose form is not below the key (the first of equal forms);
// entries.size() when every form of the block lies below it.
std::size_t FirstNotBelow(std::string_view key, text::IndexOrder order, ByteSpan block,
                          const std::vector<WordEntry>& entries);

// The block search of a lookup over the blocks [lo, hi) of the key's bucket: the block
// whose first and last forms enclose the key, else the block after the last one whose
// forms all lie below it. `load` loads block n and gives its first and last forms, or
// answers a failure status, which ends the search.
struct BlockSearch {
  int status = 0;
  std::int64_t block = -1;
};
using BlockLoader =
    std::function<int(std::int64_t n, std::string_view& first, std::string_view& last)>;
BlockSearch SearchBlocks(std::string_view key, text::IndexOrder order, std::int64_t lo,
                         std::int64_t hi, const BlockLoader& load);

// The header of a counts record: a byte passed over, then the work list's length in one
// byte (bit 7 clear) or two (L = (first & 0x7F) * 256 + second).
struct RecordHeader {
  int size;             // 2 or 3 bytes
  std::int64_t length;  // of the work list that follows
};
// From `byte(i)`, byte i of the record (negative where the data ends); none when the
// header is cut short.
template <typename ByteAt>
std::optional<RecordHeader> ReadRecordHeader(ByteAt byte) {
  const int first = byte(1);
  if (first < 0) return std::nullopt;
  if (!(first & 0x80)) return RecordHeader{2, first};
  const int second = byte(2);
  if (second < 0) return std::nullopt;
  return RecordHeader{3, std::int64_t{first & 0x7F} * 256 + second};
}

// The most of a counts record's work list that the TLG Word Index window reads; from
// 16384 bytes on, the two windows step over a record differently (seven bits of its first
// length byte, or six). A work list no longer than this reads alike everywhere.
inline constexpr std::int64_t kLongestWorkListRead = 16382;

// One work entry of a counts record:
//   05            step 1, count 1 (head h: step h >> 2, count h & 3 when not 0)
//   04 2A         step 1, count 42
//   04 81 2C      step 1, count 0x01 * 256 + 0x2C = 300 (bit 7: two count bytes)
//   04 00 01 2C   step 1, count 300 (00: the count in the next two bytes)
//   89 02         step (0x89 >> 2 & 0x1F) * 256 + 2 = 514, count 1 (bit 7: two head bytes)
// The running sum of the steps numbers the entry's (author, work) pair.
struct WorkEntry {
  std::int64_t step;
  std::int64_t count;
};
// From `next()`, the record's next byte (negative past the work list); none when the entry
// is cut short.
template <typename NextByte>
std::optional<WorkEntry> DecodeWorkEntry(NextByte next) {
  const int h = next();
  if (h < 0) return std::nullopt;
  WorkEntry e{h >> 2, h & 3};
  if (h & 0x80) {
    const int low = next();
    if (low < 0) return std::nullopt;
    e.step = std::int64_t{(h >> 2) & 0x1F} * 256 + low;
  }
  if (e.count != 0) return e;
  const int t = next();
  if (t < 0) return std::nullopt;
  if (t & 0x80) {
    const int low = next();
    if (low < 0) return std::nullopt;
    e.count = std::int64_t{t & 0x7F} * 256 + low;
  } else if (t != 0) {
    e.count = t;
  } else {
    const int high = next(), low = next();
    if (high < 0 || low < 0) return std::nullopt;
    e.count = std::int64_t{high} * 256 + low;
  }
  return e;
}

// Pair i (from 1) of the author-work list: 3 bytes at 3 (i - 1), the author in the top
// 14 bits and the work in the low 10; none when they lie outside the bytes.
struct AuthorAndWork {
  std::int64_t author;
  std::int64_t work;
};
inline constexpr std::size_t kPairBytes = 3;
// A pair of the TLG index names an author of four digits (the key TLG0012); the 14 bits
// hold up to 16383.
inline constexpr std::int64_t kLastTlgAuthor = 9999;
inline std::optional<AuthorAndWork> PairOf(ByteSpan list, std::int64_t pair) {
  if (pair < 1) return std::nullopt;
  const std::int64_t at = static_cast<std::int64_t>(kPairBytes) * (pair - 1);
  if (at > static_cast<std::int64_t>(list.size()) - static_cast<std::int64_t>(kPairBytes))
    return std::nullopt;
  const std::int64_t v = (std::int64_t{list[at]} << 16) | (list[at + 1] << 8) | list[at + 2];
  return AuthorAndWork{v >> 10, v & 0x3FF};
}

}  // namespace kelidon::wordindex
