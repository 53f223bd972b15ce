#include "corpus/dir_file.h"

#include <algorithm>
#include <limits>
#include <new>

namespace kelidon::corpus {

namespace {
constexpr std::size_t kTextLimit = 128;
constexpr std::int64_t kKeyBytes = 8;
constexpr std::int64_t kHeaderBytes = 8;  // a group header's tag and length

// "TLG0012 ", "DOCCAN1 ", "CENT08  ": 7-bit printable text beginning with a capital. A
// record whose key holds an end byte, a tag byte or a control byte is no entry.
bool IsEntryKey(const unsigned char* key, std::size_t available) {
  // All eight key bytes must be present, so a record cut off by the end of the data is refused
  // before any later byte is read.
  if (available < static_cast<std::size_t>(kKeyBytes) || key[0] < 'A' || key[0] > 'Z') return false;
  for (std::int64_t i = 0; i < kKeyBytes; ++i)
    if (key[i] < 0x20 || key[i] > 0x7E) return false;
  return true;
}
}  // namespace

DirFile::DirFile(const config::UserProfile& settings, std::string_view file_name, int kind,
                 bool open_now, std::size_t minimum)
    : RecordFile(settings, kWholeFile, file_name, kind, open_now, kWhole, minimum) {}

template <typename T>
bool DirFile::Admit(std::vector<T>& index, const T& item, std::size_t offset) {
  try {
    index.push_back(item);
    return true;
  } catch (const std::bad_alloc&) {
    damage_.Note("no memory to index the file from offset " + std::to_string(offset) + " on");
    return false;
  }
}

void DirFile::ScanIndex() {
  groups_.clear();
  entry_start_.clear();
  data_end_ = 0;
  damage_ = {};
  if (status() != kUsable) return;
  const unsigned char* d = data();
  std::size_t end = loaded();
  // Only a file read whole can be told to end before a group length says.
  const bool whole = static_cast<std::int64_t>(end) >= size();
  if (end > 0 && d[0] != '*') damage_.Note("the file does not begin with a group header");

  // Groups: a header every "length" bytes until "*END". Each step moves forward by at
  // least one byte, so there are never more groups than bytes.
  constexpr std::size_t kMostIndexed = static_cast<std::size_t>(std::numeric_limits<int>::max());
  std::size_t offset = 0;
  while (offset + 4 <= end && d[offset] == '*') {
    if (std::string_view(reinterpret_cast<const char*>(d + offset), 4) == "*END") {
      end = offset;
      break;
    }
    if (groups_.size() == kMostIndexed) {
      damage_.Note("the groups from offset " + std::to_string(offset) +
                   " on are more than an index can number");
      end = offset;
      break;
    }
    Group group;
    group.start = static_cast<std::int64_t>(offset);
    // The search starts after the length, whose bytes may be 0x83 or 0xFF.
    for (std::size_t i = offset + kHeaderBytes; i < end && d[i] != kRecordEnd; ++i) {
      if (d[i] == kLanguageTag) {
        if (i + 1 < end) group.language = static_cast<char>(d[i + 1]);
        break;
      }
    }
    if (!Admit(groups_, group, offset)) {
      end = offset;
      break;
    }
    if (offset + kHeaderBytes > end) break;
    const std::uint32_t length = (std::uint32_t{d[offset + 4]} << 24) |
                                 (std::uint32_t{d[offset + 5]} << 16) |
                                 (std::uint32_t{d[offset + 6]} << 8) | d[offset + 7];
    if (length == 0) {
      damage_.Note("a group header's length is 0");
      break;
    }
    if (whole && offset + length > end) {
      damage_.Note("a group's length runs past the file's end");
      offset = end;
      break;
    }
    offset += length;
  }
  data_end_ = end;

  // Entries: every record after an end byte (or two) that is not a header. Records and
  // groups both lie in file order, so each entry's group is the current one or a later one.
  std::size_t group = 0;
  std::size_t header = 0;  // the next group header the walk comes to
  for (std::size_t p = 0; p < end;) {
    if (header < groups_.size() && static_cast<std::int64_t>(p) >= groups_[header].start) {
      // A header's tag and length are no record bytes: a length of 0x1FF (00 00 01 FF)
      // ends no record, and the title after it begins no entry.
      p = std::max(p, static_cast<std::size_t>(groups_[header].start + kHeaderBytes));
      ++header;
      continue;
    }
    if (d[p] != kRecordEnd) {
      ++p;
      continue;
    }
    ++p;
    if (p < end && d[p] == kRecordEnd) ++p;
    // Headers and "*END" are no entries, nor the zero filler after the last record.
    if (p >= end || d[p] == '*' || d[p] == 0) continue;
    if (!IsEntryKey(d + p, end - p)) {
      damage_.Note("an entry's key is not a corpus key (at offset " + std::to_string(p) + ")");
      continue;
    }
    if (entry_start_.size() == kMostIndexed) {
      damage_.Note("the entries from offset " + std::to_string(p) +
                   " on are more than an index can number");
      break;
    }
    const auto at = static_cast<std::int64_t>(p);
    if (!Admit(entry_start_, at, p)) break;
    while (group + 1 < groups_.size() && groups_[group + 1].start <= at) ++group;
    if (group < groups_.size() && groups_[group].start <= at) ++groups_[group].entries;
  }
  // A group's first entry is the index the first entry after its start receives.
  for (Group& g : groups_)
    g.first_entry = static_cast<int>(
        std::lower_bound(entry_start_.begin(), entry_start_.end(), g.start) - entry_start_.begin());
}

int DirFile::group_of_entry_offset(std::int64_t offset) const {
  const auto after = std::upper_bound(groups_.begin(), groups_.end(), offset,
                                      [](std::int64_t o, const Group& g) { return o < g.start; });
  return static_cast<int>(after - groups_.begin()) - 1;
}

int DirFile::entries_in_group(int group) const {
  return ValidGroup(group) ? groups_[static_cast<std::size_t>(group)].entries : 0;
}

int DirFile::entry_index(int group, int n) const {
  return ValidGroup(group) ? groups_[static_cast<std::size_t>(group)].first_entry + n : n;
}

// The result is 0 also for an invalid entry or one before any header, so 0 alone does not prove
// that group 0 exists.
int DirFile::group_of_entry(int entry) const {
  if (!ValidEntry(entry)) return 0;
  return std::max(0, group_of_entry_offset(entry_start_[static_cast<std::size_t>(entry)]));
}

char DirFile::group_language(int group) const {
  return ValidGroup(group) ? groups_[static_cast<std::size_t>(group)].language : '?';
}

// Collecting stops at a zero byte or at any byte with bit 7 set, which includes the end byte 0xFF,
// so text does not run on into the following record.
std::string DirFile::TextAt(std::int64_t offset) const {
  std::string out;
  if (offset < 0) return out;
  const unsigned char* d = data();
  const std::size_t end = std::min(data_end_, static_cast<std::size_t>(offset) + kTextLimit);
  std::size_t p = static_cast<std::size_t>(offset);
  while (p < end && (d[p] & 0x80)) ++p;
  while (p < end && d[p] != 0 && !(d[p] & 0x80)) out.push_back(static_cast<char>(d[p++]));
  return out;
}

// An unterminated last record ends at the end of the indexed data.
std::int64_t DirFile::RecordEnd(std::int64_t offset) const {
  const unsigned char* d = data();
  std::size_t p = static_cast<std::size_t>(offset);
  while (p < data_end_ && d[p] != kRecordEnd) ++p;
  return static_cast<std::int64_t>(p);
}

std::string DirFile::entry_key(int entry) const {
  if (!ValidEntry(entry)) return {};
  const std::size_t start = static_cast<std::size_t>(entry_start_[static_cast<std::size_t>(entry)]);
  const std::size_t end = std::min(data_end_, start + kKeyBytes);
  std::string key(reinterpret_cast<const char*>(data()) + start, end - start);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

std::string DirFile::entry_name(int entry) const {
  if (!ValidEntry(entry)) return {};
  return TextAt(entry_start_[static_cast<std::size_t>(entry)] + kKeyBytes);
}

std::string DirFile::group_tag(int group) const {
  return ValidGroup(group) ? TextAt(groups_[static_cast<std::size_t>(group)].start) : std::string();
}

std::string DirFile::group_title(int group) const {
  return ValidGroup(group) ? TextAt(groups_[static_cast<std::size_t>(group)].start + kHeaderBytes)
                           : std::string();
}

int DirFile::find_entry(std::string_view text) const {
  const unsigned char* d = data();
  for (int i = entry_count() - 1; i >= 0; --i) {
    const std::size_t start = static_cast<std::size_t>(entry_start_[static_cast<std::size_t>(i)]);
    if (start + text.size() <= data_end_ &&
        std::equal(text.begin(), text.end(), reinterpret_cast<const char*>(d) + start))
      return i;
  }
  return -1;
}

// The offset returned counts from the start of the file's data, not from the entry.
std::int64_t DirFile::tag_position(int entry, unsigned char tag) const {
  if (!ValidEntry(entry)) return -1;
  const std::int64_t start = entry_start_[static_cast<std::size_t>(entry)];
  const std::int64_t end = RecordEnd(start);
  for (std::int64_t p = start; p < end; ++p)
    if (data()[p] == tag) return p;
  return -1;
}

int DirFile::tag_count(int entry, unsigned char tag) const {
  if (!ValidEntry(entry)) return 0;
  const std::int64_t start = entry_start_[static_cast<std::size_t>(entry)];
  const std::int64_t end = RecordEnd(start);
  return static_cast<int>(std::count(data() + start, data() + end, tag));
}

std::string DirFile::tag_text(int entry, unsigned char tag, int n) const {
  if (!ValidEntry(entry) || n < 0) return {};
  const std::int64_t start = entry_start_[static_cast<std::size_t>(entry)];
  const std::int64_t end = RecordEnd(start);
  for (std::int64_t p = start; p < end; ++p) {
    if (data()[p] != tag) continue;
    // Each matching tag uses up one of n: with n = 1 the first match lowers it to 0 and the second
    // is returned. TextAt itself passes over the tag byte.
    if (n-- == 0) return TextAt(p);
  }
  return {};
}

}  // namespace kelidon::corpus
