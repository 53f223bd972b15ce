/*
 * Finds an author's concordance file, checks it and moves a cursor over its entries. Open comes
 * first: it sets the size, the first node and the block index that later reads are checked
 * against. A move then picks a node, reads it through ReadNode and ends in Fill, which turns a
 * node and an index into a cursor. PositionAt and FindKey use the block headers to start near
 * their goal and follow next links from there, while Next and Back work from the node the cursor
 * names.
 */
#include "text/concordance_file.h"

#include <algorithm>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/located_file.h"

namespace kelidon::text {

namespace {
constexpr std::size_t kCapacity = 16400;
constexpr std::size_t kMinimum = 128;
constexpr std::int64_t kBlock = 8192;
constexpr std::int64_t kHeader = static_cast<std::int64_t>(kBlockHeaderSize);
constexpr std::int64_t kNode = static_cast<std::int64_t>(kNodeSize);

// Goes through 32 bits so that a stored 0xFFFFFFFF widens to -1, the mark for no node, and not to
// 4294967295.
std::int64_t Signed(std::uint32_t v) {
  return static_cast<std::int32_t>(v);
}
}  // namespace

int ConcordanceLocationKind(const config::UserProfile& settings, std::string_view stem,
                            int text_kind) {
  const std::string name = std::string(stem) + ".MSO";
  for (const int kind : {static_cast<int>(corpus::kWorkingDirectory), text_kind}) {
    if (corpus::LocatedFile(settings, name, kind, true).found()) return kind;
  }
  return -1;
}

ConcordanceFile::ConcordanceFile(const config::UserProfile& settings, std::string_view stem,
                                 int text_kind)
    : settings_(settings), stem_(stem), text_kind_(text_kind) {}

ConcordanceFile::~ConcordanceFile() = default;

std::int64_t ConcordanceFile::StepEntry(std::int64_t entry) {
  const std::int64_t next = entry + 4;
  return next % kBlock == 0 ? next + kHeader : next;
}

bool ConcordanceFile::ReadInt(std::int64_t offset, std::int64_t& value) {
  if (offset < 0 || offset + 4 > size_) return false;
  const std::string_view b = reader_->bytes(offset, 4);
  if (b.size() != 4) return false;
  const auto u = [&b](int i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]));
  };
  value = Signed(u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24));
  return true;
}

// first_node_ must be set before the first call, since offsets and links below it are refused.
// After a failure the node may be partly filled, so callers use it only on true.
bool ConcordanceFile::ReadNode(std::int64_t offset, Node& node) {
  if (offset < first_node_ || offset + kNode > size_) return false;
  std::int64_t word = 0;
  if (!ReadInt(offset, word) || !ReadInt(offset + 4, node.previous) ||
      !ReadInt(offset + 8, node.next) || !ReadInt(offset + 12, node.count))
    return false;
  node.word = static_cast<std::int32_t>(word);
  // Nodes lie in file order: a link that does not lead onwards (or back) is damage, and
  // so the chain can never loop.
  if (node.next != -1 && (node.next <= offset || node.next + kNode > size_)) return false;
  if (node.previous != -1 && (node.previous >= offset || node.previous < first_node_)) return false;
  // The number of entries that begin between this node and the end of the file; it bounds the
  // count, so that EntryAt cannot start an entry past the end.
  const std::int64_t room = EntriesUpTo(offset, size_);
  if (node.count == 0) node.count = room;  // a count of 0 runs to the end of the file
  if (node.count < 0 || node.count > room) return false;
  return true;
}

// Goes block by block, because each header passed moves the later entries on by 16 bytes. For a
// node at 8160 the entries start at 8176 and four fit before 8192; entry 5 leaves remaining at 0
// after that block and lands at 8208.
std::int64_t ConcordanceFile::EntryAt(std::int64_t node, std::int64_t i) const {
  std::int64_t p = node + kNode;
  if (p % kBlock == 0) p += kHeader;
  std::int64_t remaining = i - 1;
  while (remaining > 0) {
    const std::int64_t block_end = (p / kBlock + 1) * kBlock;
    const std::int64_t room = (block_end - p) / 4;
    if (remaining < room) return p + 4 * remaining;
    remaining -= room;
    p = block_end + kHeader;
  }
  return p;
}

// Entries of the node that begin before `end` (block headers passed over).
std::int64_t ConcordanceFile::EntriesUpTo(std::int64_t node, std::int64_t end) const {
  std::int64_t p = node + kNode;
  if (p % kBlock == 0) p += kHeader;
  if (end <= p) return 0;
  const std::int64_t first_block_end = (p / kBlock + 1) * kBlock;
  if (end <= first_block_end) return (end - p + 3) / 4;
  std::int64_t n = (first_block_end - p) / 4;
  const std::int64_t last_block = end / kBlock;  // the block that `end` lies in
  n += (last_block - first_block_end / kBlock) * ((kBlock - kHeader) / 4);
  // A tail of zero or less means that end lies in the block's header and adds no entry. With a
  // node at 8160 and end 8213, the 4 entries before 8192 are joined by a tail of 5 bytes, in which
  // 2 more begin: 6 in all.
  const std::int64_t tail = end - last_block * kBlock - kHeader;
  if (tail > 0) n += (tail + 3) / 4;
  return n;
}

int ConcordanceFile::Open() {
  status_ = kConcordanceNotFound;
  const int kind = ConcordanceLocationKind(settings_, stem_, text_kind_);
  if (kind < 0) return status_;
  reader_ = std::make_unique<corpus::PagedFile>(settings_, kCapacity, stem_ + ".MSO", kind, false,
                                                corpus::PagedFile::kPaged, kMinimum);
  if (reader_->open(reader_->file_name()) != corpus::kUsable) return status_;
  size_ = reader_->size();
  status_ = kConcordanceDamaged;
  std::int64_t d = 0, stored_size = 0, check = 0, a = 0, b = 0;
  if (size_ < static_cast<std::int64_t>(kConcordanceHeaderSize) + kNode + 4 || size_ > INT32_MAX ||
      !ReadInt(4, d) || !ReadInt(24, stored_size) || !ReadInt(28, check) || !ReadInt(32, a) ||
      !ReadInt(36, b))
    return status_;
  // The integrity check: the size and the first node as written, bound together.
  if (stored_size != size_ ||
      static_cast<std::uint32_t>(check) != (static_cast<std::uint32_t>(stored_size) ^
                                            static_cast<std::uint32_t>(d) ^ kConcordanceCheck))
    return status_;
  const std::int64_t tables_end = static_cast<std::int64_t>(kConcordanceHeaderSize) +
                                  a * static_cast<std::int64_t>(kFirstTableRecord) +
                                  b * static_cast<std::int64_t>(kSecondTableRecord);
  // The first node must follow both tables and leave room for itself and one entry. With A = 1 and
  // B = 1 the tables end at 368 + 228 + 224 = 820, the lowest D accepted.
  if (a < 0 || b < 0 || a > size_ || b > size_ || d < tables_end || d + kNode + 4 > size_)
    return status_;
  first_node_ = d;
  Node first;
  if (!ReadNode(d, first)) return status_;
  first_word_ = last_word_ = first.word;

  // The block index.
  const std::int64_t d_block = d / kBlock;
  last_block_ = (size_ - 1) / kBlock;
  first_full_block_ = d_block + 1;
  has_block_index_ = last_block_ > first_full_block_;
  // The last word: walk from the last block's node (or from D).
  std::int64_t node = has_block_index_ ? NodeOfBlock(last_block_) : -1;
  if (node < 0) node = d;
  Node n;
  std::int64_t steps = 0;
  // The node named by the last block may be followed by others in that block, so the next links
  // are followed to the end of the chain.
  while (ReadNode(node, n)) {
    last_word_ = n.word;
    if (n.next == -1) break;
    node = n.next;
    if (++steps > size_ / kNode) return status_;
  }
  status_ = kConcordanceUsable;
  return status_;
}

std::int64_t ConcordanceFile::NodeOfBlock(std::int64_t block) {
  std::int64_t start = block * kBlock;
  if (start < first_node_) start = 0;  // the file header stands for the block's header
  std::int64_t in_progress = -1, first = -1;
  if (!ReadInt(start + 8, in_progress) || !ReadInt(start + 4, first)) return -1;
  // A node in progress is preferred because its entries come first in the block. When neither
  // field names a node within the data the result is -1, and callers start from an earlier node.
  const std::int64_t node = in_progress != -1 ? in_progress : first;
  if (node < first_node_ || node + kNode > size_) return -1;
  return node;
}

std::int32_t ConcordanceFile::WordOfNode(std::int64_t node) {
  Node n;
  return ReadNode(node, n) ? n.word : -1;
}

// Clamps the index to the node's entries and writes the cursor last, so a failed read leaves the
// caller's cursor as it was.
int ConcordanceFile::Fill(std::int64_t node_offset, const Node& node, std::int64_t index,
                          ConcordanceCursor& cursor) {
  if (node.count < 1) return kConcordanceDamaged;
  index = std::clamp<std::int64_t>(index, 1, node.count);
  const std::int64_t entry = EntryAt(node_offset, index);
  std::int64_t offset = 0;
  if (!ReadInt(entry, offset)) return kConcordanceDamaged;
  cursor = ConcordanceCursor{node.word, offset, entry, node_offset, node.next, index, node.count};
  return 0;
}

int ConcordanceFile::PositionAt(std::int64_t offset, ConcordanceCursor& cursor) {
  if (status_ != kConcordanceUsable) return kConcordanceDamaged;
  offset = std::min(offset, size_ - 4);
  std::int64_t node = first_node_;
  if (offset > first_node_ + kNode) {
    const std::int64_t named = NodeOfBlock(offset / kBlock);
    if (named >= 0 && named <= offset) node = named;
  }
  Node n;
  if (!ReadNode(node, n)) return kConcordanceDamaged;
  for (Node next; n.next != -1 && n.next <= offset;) {
    if (!ReadNode(n.next, next)) return kConcordanceDamaged;
    node = n.next;
    n = next;
  }
  // An offset within the node's own 16 bytes gives entry 1; otherwise offset + 1 makes the entry
  // that contains the offset count. For a node at 1000, offset 1023 gives (1024 - 1016 + 3) / 4 =
  // 2, the entry at 1020.
  const std::int64_t index = offset < node + kNode ? 1 : EntriesUpTo(node, offset + 1);
  return Fill(node, n, index, cursor);
}

int ConcordanceFile::Next(ConcordanceCursor& cursor) {
  Node n;
  if (!ReadNode(cursor.node, n)) return kConcordanceDamaged;
  if (cursor.index < n.count) return Fill(cursor.node, n, cursor.index + 1, cursor);
  if (n.next == -1) return kConcordanceAtEnd;
  const std::int64_t next = n.next;
  if (!ReadNode(next, n)) return kConcordanceDamaged;
  return Fill(next, n, 1, cursor);
}

// An index below 1 lies in an earlier node, and adding that node's count turns it into an index
// there. From entry 2, five back gives -3; a previous node of 4 entries makes it 1, that node's
// first entry.
int ConcordanceFile::Back(ConcordanceCursor& cursor, std::int64_t n) {
  std::int64_t node = cursor.node;
  Node current;
  if (!ReadNode(node, current)) return kConcordanceDamaged;
  std::int64_t index = cursor.index - n;
  while (index < 1) {
    if (current.previous == -1) {
      const int r = Fill(node, current, 1, cursor);
      return r != 0 ? r : kConcordanceAtFirst;
    }
    node = current.previous;
    if (!ReadNode(node, current)) return kConcordanceDamaged;
    index += current.count;
  }
  return Fill(node, current, index, cursor);
}

int ConcordanceFile::EntryOfNode(ConcordanceCursor& cursor, std::int64_t i) {
  Node n;
  if (!ReadNode(cursor.node, n)) return kConcordanceDamaged;
  return Fill(cursor.node, n, i, cursor);
}

int ConcordanceFile::FindKey(std::int32_t k, ConcordanceCursor& cursor) {
  if (status_ != kConcordanceUsable) return kConcordanceDamaged;
  std::int64_t node = first_node_;
  if (has_block_index_) {
    // The last block whose named node has a word number below k; the walk starts there.
    std::int64_t lo = first_full_block_, hi = last_block_, from = -1;
    while (lo <= hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      const std::int64_t named = NodeOfBlock(mid);
      const std::int32_t word = named >= 0 ? WordOfNode(named) : -1;
      // Strictly below k: nodes may share a word number and a block can name a later one of them,
      // so starting at an equal node could miss the first. A block that names no node sends the
      // search lower, which only lengthens the walk.
      if (named >= 0 && word < k) {
        from = named;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (from >= 0) node = from;
  }
  Node n;
  if (!ReadNode(node, n)) return kConcordanceDamaged;
  for (Node next; n.word < k && n.next != -1;) {
    if (!ReadNode(n.next, next)) return kConcordanceDamaged;
    node = n.next;
    n = next;
  }
  return Fill(node, n, 1, cursor);
}

}  // namespace kelidon::text
