/*
 * Turns the raw bytes of a word-list block into entries and finds places among them.
 * DecodeWordBlock records only offsets and frequencies, so FormOf and FirstNotBelow need the same
 * bytes the entries were decoded from. A lookup narrows a bucket to one block with SearchBlocks,
 * then to one entry with FirstNotBelow; both rely on forms ascending in the given order. Nothing
 * is kept between calls.
 */
#include "wordindex/word_index_format.h"

#include <algorithm>

namespace kelidon::wordindex {

namespace {

// A frequency has at most this many 7-bit groups that count.
constexpr int kMaxFrequencyBytes = 8;

bool High(unsigned char b) {
  return (b & 0x80) != 0;
}
bool FormByte(unsigned char b) {
  return b >= 0x03 && b < 0x80;
}

}  // namespace

std::vector<WordEntry> DecodeWordBlock(ByteSpan block) {
  std::vector<WordEntry> entries;
  const std::size_t size = block.size();
  std::size_t p = 0;
  while (p < size && !High(block[p])) ++p;
  while (p < size) {
    WordEntry e{static_cast<std::uint16_t>(p), 0, 0, false};
    std::size_t q = p;
    int groups = 0;
    while (q < size && High(block[q])) {
      // Groups past the eighth are stepped over but not added, so the value stays within 56 bits;
      // 81 0C gives 1 * 128 + 12 = 140.
      if (++groups <= kMaxFrequencyBytes) e.frequency = e.frequency * 128 + (block[q] & 0x7F);
      ++q;
    }
    const std::size_t form_start = q;
    while (q < size && FormByte(block[q])) ++q;
    if (q == form_start) break;
    e.form_end = static_cast<std::uint16_t>(q);
    e.end_of_index = q < size && block[q] == kEndOfIndex;
    entries.push_back(e);
    if (e.end_of_index) break;
    while (q < size && !High(block[q])) ++q;
    p = q;
  }
  return entries;
}

std::string_view FormOf(ByteSpan block, const WordEntry& entry) {
  std::size_t start = entry.offset;
  while (start < entry.form_end && High(block[start])) ++start;
  return {reinterpret_cast<const char*>(block.data()) + start, entry.form_end - start};
}

std::size_t EntryHolding(const std::vector<WordEntry>& entries, std::int64_t offset) {
  const auto after = std::upper_bound(entries.begin(), entries.end(), offset,
                                      [](std::int64_t value, const WordEntry& e) {
                                        return value < static_cast<std::int64_t>(e.offset);
                                      });
  // The entry before the first one that starts past the offset: with entries at 0 and 8, offset 7
  // gives 0 and offset 8 gives 1.
  return after == entries.begin() ? 0 : static_cast<std::size_t>(after - entries.begin()) - 1;
}

std::int64_t EntriesBefore(const std::vector<WordEntry>& entries, std::int64_t offset) {
  return std::count_if(entries.begin(), entries.end(), [offset](const WordEntry& e) {
    return static_cast<std::int64_t>(e.offset) < offset;
  });
}

std::size_t FirstNotBelow(std::string_view key, text::IndexOrder order, ByteSpan block,
                          const std::vector<WordEntry>& entries) {
  const auto at = std::partition_point(entries.begin(), entries.end(), [&](const WordEntry& e) {
    return text::CompareForms(key, FormOf(block, e), order) > 0;
  });
  return static_cast<std::size_t>(at - entries.begin());
}

BlockSearch SearchBlocks(std::string_view key, text::IndexOrder order, std::int64_t lo,
                         std::int64_t hi, const BlockLoader& load) {
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    std::string_view first, last;
    if (const int status = load(mid, first, last); status != 0) return {status, mid};
    // Both views are used only before the next load, so the loader may reuse its buffer.
    if (text::CompareForms(key, first, order) < 0) {
      hi = mid;
    } else if (text::CompareForms(key, last, order) <= 0) {
      return {0, mid};
    } else {
      lo = mid + 1;
    }
  }
  // No block encloses the key; this may be the initial hi, one past the range searched.
  return {0, lo};
}

}  // namespace kelidon::wordindex
