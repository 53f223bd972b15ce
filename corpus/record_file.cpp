#include "corpus/record_file.h"

#include <algorithm>

namespace kelidon::corpus {

namespace {
constexpr int kKeyBit = 0x80;
// No record in these formats is longer than a page; a longer run is damage.
constexpr std::int64_t kMaxRecordScan = 2 * static_cast<std::int64_t>(kBlockSize);
constexpr std::size_t kMaxText = kScratchSize - 1;
constexpr std::size_t kMaxKeyDigits = 8;
}  // namespace

RecordFile::RecordFile(const config::UserProfile& settings, std::size_t capacity,
                       std::string_view file_name, int kind, bool open_now, Mode mode,
                       std::size_t minimum, std::size_t block_size)
    : PagedFile(settings, capacity, file_name, kind, open_now, mode, minimum, block_size) {}

std::int64_t RecordFile::block_of(std::int64_t position) const {
  return position / static_cast<std::int64_t>(kBlockSize);
}

std::int64_t RecordFile::record_start(std::int64_t position) {
  return Start(position, /*may_load=*/true);
}

std::int64_t RecordFile::Start(std::int64_t position, bool may_load) {
  last_result_ = kUsable;
  int b = At(position, may_load);
  if (b < 0) {
    last_result_ = position >= 0 && position < page_start() ? kBeforeBuffer : kShortRead;
    return -1;
  }
  std::int64_t p = position;
  const std::int64_t limit = std::max<std::int64_t>(0, position - kMaxRecordScan);
  const auto step_back = [&]() -> int {
    if (p == limit && limit > 0) {
      last_result_ = kShortRead;  // a run longer than any record: damage
      return -1;
    }
    const int prev = At(p - 1, may_load);
    if (prev < 0) last_result_ = kBeforeBuffer;
    return prev;
  };
  // In the text: back to the nearest key byte.
  while (!(b & kKeyBit)) {
    if (p == 0) return 0;  // text at the file's start, before any key
    if ((b = step_back()) < 0) return -1;
    --p;
  }
  // In the key: back over it.
  while (p > 0) {
    const int prev = step_back();
    if (prev < 0) return -1;
    if (!(prev & kKeyBit)) break;
    --p;
  }
  if (At(p, may_load) == kEndOfBlock) last_result_ = kEndOfBlockRecord;
  return p;
}

std::string RecordFile::key(std::int64_t position) {
  std::string out;
  std::int64_t p = record_start(position);
  if (p < 0) return out;
  for (int b = At(p, true); b >= 0 && (b & kKeyBit) && out.size() < kMaxText; b = At(++p, true))
    out.push_back(static_cast<char>(b));
  return out;
}

std::int64_t RecordFile::key_value(std::int64_t position) {
  const std::string k = key(position);
  if (k.empty()) return -1;
  std::int64_t value = 0;
  for (std::size_t i = 0; i < k.size() && i < kMaxKeyDigits; ++i)
    value = value * 128 + (static_cast<unsigned char>(k[i]) & 0x7F);
  return value;
}

std::string RecordFile::text(std::int64_t position) {
  std::string out;
  std::int64_t p = record_start(position);
  if (p < 0) return out;
  int b = At(p, true);
  while (b >= 0 && (b & kKeyBit)) b = At(++p, true);
  while (b > 0 && !(b & kKeyBit) && out.size() < kMaxText) {
    out.push_back(static_cast<char>(b));
    b = At(++p, true);
  }
  return out;
}

std::int64_t RecordFile::next_record(std::int64_t position, bool may_load) {
  const std::int64_t start = Start(position, may_load);
  if (start < 0) return -1;
  std::int64_t p = start;
  int b = At(p, may_load);
  if (b != kEndOfBlock) {
    // Over the key, then over the text, to the next key byte.
    for (const bool in_key : {true, false}) {
      while (b >= 0 && static_cast<bool>(b & kKeyBit) == in_key) {
        if (p - start > kMaxRecordScan) {
          last_result_ = kShortRead;  // a run longer than any record: damage
          return -1;
        }
        b = At(++p, may_load);
      }
    }
    if (b < 0) {
      // The buffer (without loading) or the file ended before the next record.
      if (may_load) last_result_ = kShortRead;
      return may_load ? -1 : start;
    }
    if (b != kEndOfBlock) return p;
  }
  // The rest of this block is filler: the following block starts the next record.
  const std::int64_t next = (block_of(p) + 1) * static_cast<std::int64_t>(kBlockSize);
  if (At(next, may_load) < 0) {
    if (may_load) last_result_ = kShortRead;
    return may_load ? -1 : start;
  }
  return next;
}

std::int64_t RecordFile::previous_record(std::int64_t position) {
  const std::int64_t start = record_start(position);
  if (start <= 0) return -1;
  std::int64_t prev = record_start(start - 1);
  if (prev < 0) return -1;
  if (At(prev, false) == kEndOfBlock) {
    if (prev == 0) return -1;
    prev = record_start(prev - 1);
  }
  return prev;
}

}  // namespace kelidon::corpus
