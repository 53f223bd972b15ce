#pragma once
// The reader of an author's concordance file (stem + ".MSO"): every occurrence of every
// word of the author as an offset into the author's text, word by word in alphabetical
// order. All integers are 32-bit little-endian.
//
//   0      16-byte file header: [4..7] D, the first word node; [8..11] -1 (the node in
//          progress of the block that holds D, when that block starts before D)
//   16     88 fields of 4 bytes: [24] the file's size, [28] the check value (size XOR D
//          XOR "KELI"), [32] A, [36] B
//   368    A records of 228 bytes, then B records of 224 bytes (held, not used)
//   D      word nodes, each 16 bytes: word number, previous node (-1), next node (-1),
//          entry count (0: to the end of the file), then its entries, 4 bytes each, the
//          occurrence's offset in the text
//
// From the block that holds D on, every 8192-byte block starts with a 16-byte header:
// [4..7] the first node that begins in the block, [8..11] the node whose entries run
// into it (-1 for none). Entries never cover a header: after the entry at 8188 within a
// block comes the entry at 16 of the next block.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "corpus/paged_file.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

// Opening results.
inline constexpr int kConcordanceUsable = 0;
inline constexpr int kConcordanceDamaged = 12;
inline constexpr int kConcordanceNotFound = 14;
// Moving results.
inline constexpr int kConcordanceAtFirst = 4;
inline constexpr int kConcordanceAtEnd = 7;

inline constexpr std::size_t kConcordanceHeaderSize = 368;
inline constexpr std::size_t kFirstTableRecord = 228;
inline constexpr std::size_t kSecondTableRecord = 224;
inline constexpr std::size_t kNodeSize = 16;
inline constexpr std::size_t kBlockHeaderSize = 16;
inline constexpr std::uint32_t kConcordanceCheck = 0x494C454B;  // "KELI" little-endian

// One entry of the concordance.
struct ConcordanceCursor {
  std::int32_t word = -1;         // the node's word number
  std::int64_t text_offset = -1;  // the occurrence in the author's text
  std::int64_t entry = -1;        // the entry's file position
  std::int64_t node = -1;         // the node's file position
  std::int64_t next_node = -1;
  std::int64_t index = 0;  // the entry within its node, from 1
  std::int64_t count = 0;  // the node's entries
};

// The location kind whose places hold an author's concordance (stem + ".MSO"), or -1 when
// none does. It is looked for in the working directory, then the autoselection location
// (kind 2), then where the author's own text files are found: the hard-disk and CD
// locations of its corpus (`text_kind`, for example 3 for LAT0448 of PHI 5).
int ConcordanceLocationKind(const config::UserProfile& settings, std::string_view stem,
                            int text_kind);

class ConcordanceFile {
 public:
  // The concordance of the author `stem` of the corpus `text_kind`, found where
  // ConcordanceLocationKind says.
  ConcordanceFile(const config::UserProfile& settings, std::string_view stem, int text_kind);
  ~ConcordanceFile();

  // Reads the header, the two tables and the block index: 0, kConcordanceNotFound or
  // kConcordanceDamaged.
  int Open();
  int status() const { return status_; }
  std::int64_t first_node() const { return first_node_; }
  std::int64_t size() const { return size_; }
  std::int32_t first_word() const { return first_word_; }
  std::int32_t last_word() const { return last_word_; }

  // The entry that holds the file offset (clamped to the data): 0, or kConcordanceDamaged
  // when the node chain cannot be followed.
  int PositionAt(std::int64_t offset, ConcordanceCursor& cursor);
  // The next entry: 0, or kConcordanceAtEnd after the last (the cursor unchanged).
  int Next(ConcordanceCursor& cursor);
  // n entries back: 0, or kConcordanceAtFirst with the file's first entry.
  int Back(ConcordanceCursor& cursor, std::int64_t n);
  // Entry i (from 1) of the cursor's node.
  int EntryOfNode(ConcordanceCursor& cursor, std::int64_t i);
  // The first entry of the first node whose word number is at least k (the last node
  // when there is none).
  int FindKey(std::int32_t k, ConcordanceCursor& cursor);
  // The cursor's word number of the node after the cursor's node (-1 when none).
  std::int32_t WordOfNode(std::int64_t node);

  // The position after an entry, passing a block header.
  static std::int64_t StepEntry(std::int64_t entry);

 private:
  struct Node {
    std::int32_t word = -1;
    std::int64_t previous = -1, next = -1, count = 0;
  };
  bool ReadInt(std::int64_t offset, std::int64_t& value);
  bool ReadNode(std::int64_t offset, Node& node);
  std::int64_t EntryAt(std::int64_t node, std::int64_t i) const;
  std::int64_t EntriesUpTo(std::int64_t node, std::int64_t end) const;
  int Fill(std::int64_t node_offset, const Node& node, std::int64_t index,
           ConcordanceCursor& cursor);
  // The node a block header names for the block (in progress, else first); -1 if none.
  std::int64_t NodeOfBlock(std::int64_t block);

  const config::UserProfile& settings_;
  std::string stem_;
  int text_kind_;
  std::unique_ptr<corpus::PagedFile> reader_;  // made by Open, where the file is found
  int status_ = kConcordanceNotFound;
  std::int64_t size_ = 0;
  std::int64_t first_node_ = -1;
  std::int32_t first_word_ = -1;
  std::int32_t last_word_ = -1;
  // The block index: present when the file extends more than one block beyond D's.
  bool has_block_index_ = false;
  std::int64_t first_full_block_ = -1;
  std::int64_t last_block_ = -1;
};

}  // namespace kelidon::text
