/*
 * Decodes a binary index of named sub-lists into author and work ranges. The constructor loads the
 * whole file and reads its directory once, noting what is wrong with it. ReadSubList then decodes
 * one sub-list's data on demand from the same loaded bytes, so the reader must live as long as the
 * index. The decoding sits in two static functions that work on plain bytes and keep what they
 * read before a failure.
 */
#include "canon/canon_index.h"

#include <cstdio>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/dir_file.h"
#include "corpus/display_name.h"

namespace kelidon::canon {

namespace {
// The caller must have checked that n bytes lie at `at`. The unsigned cast keeps bytes from 0x80
// up from counting as negative where char is signed; 01 20 gives 1 * 256 + 32 = 288.
std::int64_t BigEndian(std::string_view b, std::size_t at, int n) {
  std::int64_t v = 0;
  for (int i = 0; i < n; ++i)
    v = v * 256 + static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
}  // namespace

CanonIndex::CanonIndex(const config::UserProfile& settings, std::string_view key) {
  // Read whole, however long: a list of thousands of authors runs past 32 KB.
  reader_ = std::make_unique<corpus::PagedFile>(settings, corpus::kWholeFile,
                                                std::string(key) + ".BIN", corpus::kTlg, true,
                                                corpus::PagedFile::kWhole, kCanonIndexMinimum);
  if (status() == corpus::kUsable) {
    std::string why;
    sub_lists_ = ReadDirectory({reinterpret_cast<const char*>(reader_->data()), reader_->loaded()},
                               d_, &directory_damaged_, &why);
    // Damage is tested first, since a directory broken at its first record is empty too and its
    // own reason says more.
    if (directory_damaged_)
      damage_.Note(why);
    else if (sub_lists_.empty())
      damage_.Note("its directory holds no sub-list");
  }
}

CanonIndex::~CanonIndex() = default;

int CanonIndex::status() const {
  return reader_->status();
}

const config::FileProblem& CanonIndex::problem() const {
  return reader_->file().problem();
}

// A damaged directory does not stop ReadSubList, which checks only the reader's status and the
// index: sub-lists read before the damage can still be opened.
FileCondition CanonIndex::condition() const {
  if (status() == corpus::kNotFound) return FileCondition::kMissing;
  if (status() != corpus::kUsable || directory_damaged_ || sub_lists_.empty())
    return FileCondition::kDamaged;
  return FileCondition::kUsable;
}

std::vector<SubList> CanonIndex::ReadDirectory(std::string_view bytes, std::int64_t& d,
                                               bool* damaged, std::string* why) {
  std::string reason;
  std::vector<SubList> lists;
  bool broken = false;
  d = 0;
  if (bytes.size() < 4) {
    broken = true;
    reason = "shorter than its directory's length";
  } else {
    d = BigEndian(bytes, 0, 4);
    // The directory holds at least one offset and lies within the file.
    broken = d < 8 || d > static_cast<std::int64_t>(bytes.size());
    if (broken)
      reason = "its directory's length " + std::to_string(d) +
               (d < 8 ? " leaves no room for a sub-list"
                      : " runs past the file's end at " + std::to_string(bytes.size()));
  }
  for (std::size_t p = 4; !broken && lists.size() < static_cast<std::size_t>(kMaxSubLists);) {
    if (static_cast<std::int64_t>(p) >= d) break;
    if (p + 4 > bytes.size()) {
      broken = true;
      reason = "its directory runs past the file's end";
      break;
    }
    const std::int64_t offset = BigEndian(bytes, p, 4);
    // Sub-list 0's data begins at D itself: only a later 0 ends the directory.
    if (offset == 0 && !lists.empty()) break;
    // A missing length byte counts as 0 here; the p + 5 test below then reports it.
    const std::size_t n = p + 4 < bytes.size() ? static_cast<unsigned char>(bytes[p + 4]) : 0;
    if (p + 5 > bytes.size() || n > 127 || static_cast<std::int64_t>(p + 5 + n) > d) {
      broken = true;
      reason = "the name of sub-list " + std::to_string(lists.size()) +
               (n > 127 ? " is longer than 127 bytes" : " runs past the directory's end");
      break;
    }
    lists.push_back({std::string(bytes.substr(p + 5, n)), offset});
    // Four offset bytes, the length byte and the name: "Epici" at p = 4 puts the next record at
    // 14.
    p += 5 + n;
  }
  if (damaged) *damaged = broken;
  if (why) *why = reason;
  return lists;
}

int CanonIndex::ReadData(std::string_view bytes, std::int64_t start, const corpus::DirFile* authors,
                         std::vector<ListEntry>& entries, config::Damage* damage) {
  if (start < 0) return corpus::kShortRead;
  std::size_t p = static_cast<std::size_t>(start);
  const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  bool passed_over = false;  // the group's author is no TLG author number
  // A passed-over group is still parsed byte by byte, so that p arrives at the next author word;
  // only its entries are dropped. Works 0 to 0 stand for the whole author.
  const auto add = [&](int author, int first, int last) {
    if (passed_over) return;
    ListEntry e;
    e.author = author;
    e.first_work = first;
    e.last_work = last;
    if (authors) {
      char key[16];
      std::snprintf(key, sizeof key, "TLG%04d", author);
      if (const int entry = authors->find_entry(key); entry >= 0)
        e.display_name = corpus::AuthorDisplayName(authors->entry_name(entry));
    }
    entries.push_back(std::move(e));
  };
  for (;;) {
    if (p + 2 > bytes.size()) return corpus::kShortRead;
    const std::int64_t word = BigEndian(bytes, p, 2);
    p += 2;
    // Only a word of two 0 bytes ends the data; 80 00 still opens a group, with author 0.
    if (word == 0) {
      if (p + 2 > bytes.size()) return corpus::kShortRead;
      return BigEndian(bytes, p, 2) == 0 ? 0 : kSubListFormatError;
    }
    const int author = static_cast<int>(word & 0x7FFF);
    passed_over = author > kLastCanonAuthor;
    if (passed_over && damage)
      damage->Note("author word " + std::to_string(word) + " names no four-digit TLG author");
    bool whole = true;
    while (p < bytes.size() && byte(p) != 0 && !(byte(p) & 0x80)) {
      const unsigned char w = byte(p++);
      int work = w & 0x1F;
      if (w & 0x40) {
        if (p >= bytes.size()) return corpus::kShortRead;
        // The extra byte is taken whole, even when it is 0 or has bit 7 set, so the loop's end
        // test does not see it: 42 C8 gives 2 + 200 = 202.
        work += byte(p++);
      }
      whole = false;
      // A range byte also says that another item may follow, so a single work in mid-group carries
      // an empty range: 05 20 is work 5 alone and the loop goes on, while 05 without one ends the
      // items.
      if (p < bytes.size() && (byte(p) & 0x20) && !(byte(p) & 0x80)) {
        add(author, work, work + (byte(p++) & 0x1F));
        continue;
      }
      add(author, work, work);
      break;
    }
    // The group ends at the next 0 byte or author word.
    while (p < bytes.size() && byte(p) != 0 && !(byte(p) & 0x80)) ++p;
    if (whole) add(author, 0, 0);
  }
}

int CanonIndex::ReadSubList(int i, const corpus::DirFile* authors, std::vector<ListEntry>& entries,
                            config::Damage* damage) const {
  if (status() != corpus::kUsable || i < 0 || i >= static_cast<int>(sub_lists_.size()))
    return corpus::kShortRead;
  const std::string_view bytes(reinterpret_cast<const char*>(reader_->data()), reader_->loaded());
  const std::int64_t start = d_ + sub_lists_[static_cast<std::size_t>(i)].data_offset;
  if (start < 0 || start >= static_cast<std::int64_t>(bytes.size())) return corpus::kShortRead;
  return ReadData(bytes, start, authors, entries, damage);
}

}  // namespace kelidon::canon
