/*
 * Answers questions about an author's works by walking the loaded ID table from one entry code to
 * the next, each walk moving an offset on by the length of the entry it stands at. The constructor
 * makes the first walk, which keeps every listed work's entry offset, number and first block.
 * Titles and level names are read again from that offset when asked for, while the block search
 * starts at the table's first byte. SelectWork fills the title, last block and level names that
 * the level queries then use, so it has to come before them. An unusable table gives an empty span
 * of bytes and an empty work list.
 */
#include "text/id_table.h"

#include <algorithm>

#include "corpus/display_name.h"
#include "text/citation_state.h"
#include "text/citation_target.h"
#include "text/id_table_format.h"
#include "ui/ascii_case.h"

namespace kelidon::text {

namespace {

using namespace idt;

constexpr std::size_t kHeaderBytes = 5;        // new author, new work
constexpr std::size_t kDescriptionHeader = 3;  // code, subtype, length
constexpr std::size_t kMaxRun = 256;           // ID bytes of one work-list citation
constexpr int kLevelNames = 5;

// A view of the loaded table with bounded reads.
class Entries {
 public:
  explicit Entries(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  // Unchecked: the caller must already know that off is below size(), as the walking loops do from
  // their own condition.
  unsigned char at(std::size_t off) const { return bytes_[off]; }
  bool Has(std::size_t off, std::size_t count) const {
    // Written as a subtraction so that a large count cannot wrap round, as off + count could.
    return off <= bytes_.size() && count <= bytes_.size() - off;
  }
  // The 2-byte big-endian number at off; the caller checked Has(off, 2).
  int Number16(std::size_t off) const { return bytes_[off] << 8 | bytes_[off + 1]; }
  // Past a run of bytes with bit 7 set.
  std::size_t SkipRun(std::size_t off) const {
    while (off < bytes_.size() && (bytes_[off] & 0x80)) ++off;
    return off;
  }
  // The caller must have checked that count bytes lie at off. The limit shortens only the copy, so
  // a caller still moves on by the full count.
  std::string Text(std::size_t off, std::size_t count, std::size_t limit) const {
    return std::string(reinterpret_cast<const char*>(bytes_.data() + off), std::min(count, limit));
  }
  std::span<const unsigned char> bytes() const { return bytes_; }

  // A description or level description at off: its subtype and text length. The length
  // byte is signed: 128 or more means no text.
  struct Description {
    int subtype;
    std::size_t length;
  };
  // Checks the three header bytes only. Whether the text itself fits is HasText's question, since
  // some callers read no text.
  bool ReadDescription(std::size_t off, Description& d) const {
    if (!Has(off, kDescriptionHeader)) return false;
    d.subtype = bytes_[off + 1];
    d.length = bytes_[off + 2] >= 128 ? 0 : bytes_[off + 2];
    return true;
  }
  bool HasText(std::size_t off, const Description& d) const {
    return Has(off + kDescriptionHeader, d.length);
  }

  // Past one entry, by its own structure alone; off + 1 for a code of no structure.
  std::size_t SkipEntry(std::size_t off) const {
    // The result may lie past the end of the bytes for an entry that is cut off; the calling loops
    // compare it with size() before they read again.
    switch (bytes_[off]) {
      case kNewSection:
        return off + 3;
      case kFirstOfBlock:
      case kLastOfSection:
      case kLastOfBlock:
      case kSkipped12:
        return SkipRun(off + 1);
      case kSkipped11:
      case kSkipped13:
        // Codes 11 and 13 have two bytes before their ID bytes. These are stepped over whatever
        // their value, as one with bit 7 clear would otherwise end the run at once.
        return SkipRun(off + 3);
      case kDescription:
      case kLevelDescription: {
        Description d{};
        if (!ReadDescription(off, d)) return bytes_.size();
        return off + kDescriptionHeader + d.length;
      }
      default:
        return off + 1;
    }
  }

 private:
  std::span<const unsigned char> bytes_;
};

// Codes 3, 7 to 12 and 17: what follows a work's number and title (its level names and
// sections). They end the listing part of a work: its title, and the work list's look
// at the work.
bool EndsListing(unsigned char code) {
  switch (code) {
    case kNewSection:
    case kEndOfTitle:
    case kFirstOfBlock:
    case kLastOfSection:
    case kLastOfBlock:
    case kSkipped11:
    case kSkipped12:
    case kSkipped13:
    case kLevelDescription:
      return true;
    default:
      return false;
  }
}

bool StartsWithCiv(std::string_view name) {
  // Only the last path component counts, so a directory whose name begins with CIV does not match.
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() < 3) return false;
  return ui::EqualsIgnoringCase(name.substr(0, 3), "CIV");
}

}  // namespace

IdTable::IdTable(const config::UserProfile& settings, std::string_view file_name, int kind)
    : reader_(settings, kCapacity, file_name, kind, /*open_now=*/true, corpus::PagedFile::kWhole,
              kMinimum) {
  if (Status() == corpus::kUsable) ReadWorkList();
}

std::span<const unsigned char> IdTable::Bytes() const {
  if (Status() != corpus::kUsable) return {};
  return {reader_.data(), reader_.loaded()};
}

void IdTable::ReadWorkList() {
  const Entries table(Bytes());
  CitationState state;
  std::size_t off = 0;
  Work* current = nullptr;
  // Only a table read whole can be told to end early; a longer one is cut at the capacity.
  const bool whole = static_cast<std::int64_t>(table.size()) >= reader_.opened_length();
  if (table.size() > 0 && table.at(0) != kNewAuthor)
    damage_.Note("the table does not begin with a new-author entry");
  while (off < table.size()) {
    const unsigned char code = table.at(off);
    if (EndsListing(code)) {
      // The rest of the work's entry (its sections) is passed over at once. Before the
      // first work, or when the entry's length does not reach past here, only this
      // entry is passed over, so the reading always moves on.
      const std::size_t end = current ? current->entry + current->length : 0;
      // For a work entered at 20 with length 100, a level description met at 45 moves the reading
      // to 120, where the next work should begin.
      off = end > off ? end : table.SkipEntry(off);
      continue;
    }
    switch (code) {
      case kEndOfTable:
        return;
      case kNewAuthor:
        if (!table.Has(off, kHeaderBytes)) {
          damage_.Note("a new-author entry runs past the table's end");
          return;
        }
        off += kHeaderBytes;
        break;
      case kNewWork: {
        // The 512th work is still read up to its title, which gives its number.
        if (works_.size() == kMaxWorks) return;
        if (!table.Has(off, kHeaderBytes)) {
          damage_.Note("a new-work entry runs past the table's end");
          return;
        }
        Work w;
        w.entry = off;
        w.length = static_cast<std::size_t>(table.Number16(off + 1));
        w.first_block = table.Number16(off + 3);
        // The work is noted as damaged but still listed. The test against the table's end is left
        // out for a table cut at the capacity, where the last work may run past the loaded bytes.
        if (w.length < kHeaderBytes || (whole && !table.Has(off, w.length))) {
          damage_.Note(std::string(w.length < kHeaderBytes
                                       ? "a work entry is shorter than its header"
                                       : "a work entry runs past the table's end") +
                       " (offset " + std::to_string(off) + ")");
        }
        works_.push_back(w);
        // Taken anew after each push_back, which may move the vector's elements and leave an
        // earlier pointer dangling.
        current = &works_.back();
        off += kHeaderBytes;
        break;
      }
      case kDescription: {
        Entries::Description d{};
        // The text is checked only for the two subtypes that step over it; for the others the
        // following bytes are read one code at a time under the loop's own bound.
        if (!table.ReadDescription(off, d) ||
            ((d.subtype == kAuthorName || d.subtype == kTitle) && !table.HasText(off, d))) {
          damage_.Note("a description runs past the table's end");
          return;
        }
        if (d.subtype == kAuthorName) {
          raw_author_name_ = table.Text(off + kDescriptionHeader, d.length, d.length);
          author_name_ = corpus::AuthorDisplayName(raw_author_name_);
          off += kDescriptionHeader + d.length;
        } else if (d.subtype == kTitle) {
          // The citation between the new-work entry and the title has set level b by now: EF E1 81
          // gives 1. A work without a title description keeps number 0.
          if (current) current->number = state.NumberOf('b');
          off += kDescriptionHeader + d.length;
        } else {
          off += kDescriptionHeader;  // the text is read as further codes
        }
        break;
      }
      case kCitation: {
        const std::size_t limit = std::min(table.size(), off + kMaxRun);
        // At least one byte is consumed even if the citation state takes none, so the loop cannot
        // stay in place.
        off = std::max(off + 1, state.Apply(table.bytes().first(limit), off).end);
        break;
      }
      default:
        ++off;
        break;
    }
  }
  // Reached only when the bytes run out, since the end entry returns from inside the loop.
  if (whole) damage_.Note("the table ends without its end entry");
}

int IdTable::WorkNumber(int i) const {
  return i >= 0 && i < WorkCount() ? works_[static_cast<std::size_t>(i)].number : -1;
}

int IdTable::WorkFirstBlock(int i) const {
  return i >= 0 && i < WorkCount() ? works_[static_cast<std::size_t>(i)].first_block : -1;
}

std::int64_t IdTable::WorkEntry(int i) const {
  return i >= 0 && i < WorkCount()
             ? static_cast<std::int64_t>(works_[static_cast<std::size_t>(i)].entry)
             : -1;
}

int IdTable::WorkIndexOf(int number) const {
  // With works numbered 1, 2, 3 at indices 0, 1, 2, asking for 2 finds number 3 at index 2 and
  // falls through to the scan, which gives 1. If a number occurs twice, this test may pick a later
  // work than the scan would.
  if (WorkNumber(number) == number) return number;  // numbers and indices often coincide
  for (int i = 0; i < WorkCount(); ++i)
    if (works_[static_cast<std::size_t>(i)].number == number) return i;
  return -1;
}

std::string IdTable::WorkTitle(int i) const {
  std::string title;
  if (i < 0 || i >= WorkCount()) return title;
  const Entries table(Bytes());
  std::size_t off = works_[static_cast<std::size_t>(i)].entry;
  // The first header met is the work's own and is stepped over; the flag tells it from the next
  // one, which ends the title.
  bool own_entry = true;
  while (off < table.size()) {
    const unsigned char code = table.at(off);
    if (code == kEndOfTable || EndsListing(code)) return title;
    switch (code) {
      case kNewAuthor:
      case kNewWork:
        // The title ends at the next author or work at the latest.
        if (!own_entry) return title;
        own_entry = false;
        off += kHeaderBytes;
        break;
      case kDescription: {
        Entries::Description d{};
        if (!table.ReadDescription(off, d)) return title;
        if (d.subtype == kAuthorName) return title;
        if (d.subtype == kTitle) {
          if (!table.HasText(off, d)) return title;
          // The title never grows past kMaxTitle, so the subtraction cannot go below zero: three
          // parts of 100 characters add 100, 100 and 55.
          title += table.Text(off + kDescriptionHeader, d.length, kMaxTitle - title.size());
          off += kDescriptionHeader + d.length;
        } else {
          off += kDescriptionHeader;
        }
        break;
      }
      case kCitation:
        // The citation code has bit 7 set itself, so the run starts with it and at least one byte
        // is passed.
        off = table.SkipRun(off);
        break;
      default:
        ++off;
        break;
    }
  }
  return title;
}

int IdTable::ListWorks(const std::function<void(std::string_view title, int index)>& add) const {
  // The title passed is a view of a temporary string, valid only during the call; a callback that
  // keeps it must copy it.
  for (int i = 0; i < WorkCount(); ++i) add(WorkTitle(i), i);
  return WorkCount();
}

int IdTable::SelectWork(int i) {
  // Everything is cleared before the arguments are checked, so a failed call leaves nothing of the
  // previous selection.
  selected_ = -1;
  title_.clear();
  for (std::string& name : level_names_) name.clear();
  last_block_ = -1;
  if (Status() != corpus::kUsable || i < 0 || i >= WorkCount()) return -1;
  // Work 0 is read first so that the selected work's own names overwrite the borrowed ones. A
  // level description without text also overwrites, leaving that name empty.
  if (StartsWithCiv(FileName()) && i != 0) ReadWorkEntry(0, /*names_only=*/true);
  // Set before the entry is read, because the reading counts on from it; it stands as the last
  // block if the work has no section.
  last_block_ = works_[static_cast<std::size_t>(i)].first_block;
  ReadWorkEntry(i, /*names_only=*/false);
  selected_ = i;
  return 0;
}

void IdTable::ReadWorkEntry(int i, bool names_only) {
  const Entries table(Bytes());
  // Starts past the work's own header, so the first new-work code met belongs to the next work and
  // ends the reading.
  std::size_t off = works_[static_cast<std::size_t>(i)].entry + kHeaderBytes;
  while (off < table.size()) {
    const unsigned char code = table.at(off);
    switch (code) {
      case kEndOfTable:
      case kNewAuthor:
      case kNewWork:
        return;
      case kNewSection:
        if (!table.Has(off, 3)) return;
        // A section sets the block and each code 10 after it adds one, while code 9 adds none: a
        // section at 3 with two codes 10 and a closing 9 ends at block 5.
        if (!names_only) last_block_ = table.Number16(off + 1);
        off += 3;
        break;
      case kLastOfBlock:
        if (!names_only) ++last_block_;
        off = table.SkipRun(off + 1);
        break;
      case kFirstOfBlock:
      case kLastOfSection:
      case kSkipped12:
      case kSkipped11:
      case kSkipped13:
      case kCitation:
        off = code == kCitation ? table.SkipRun(off) : table.SkipEntry(off);
        break;
      case kDescription:
      case kLevelDescription: {
        Entries::Description d{};
        if (!table.ReadDescription(off, d)) return;
        const bool title = code == kDescription && d.subtype == kTitle;
        // The bound keeps the subtype a valid index into level_names_.
        const bool name = code == kLevelDescription && d.subtype < kLevelNames;
        const bool skip_text = title || name || (code == kDescription && d.subtype == kAuthorName);
        if (!skip_text) {
          off += kDescriptionHeader;
          break;
        }
        if (!table.HasText(off, d)) return;
        const std::size_t text = off + kDescriptionHeader;
        // Each title description replaces the one before, so a title in several parts leaves its
        // last part here, where WorkTitle joins them.
        if (title && !names_only) title_ = table.Text(text, d.length, kMaxTitle);
        if (name)
          level_names_[static_cast<std::size_t>(d.subtype)] =
              table.Text(text, d.length, kMaxLevelName);
        off = text + d.length;
        break;
      }
      default:
        ++off;
        break;
    }
  }
}

const std::string& IdTable::LevelName(char letter) const {
  // Static, so that the reference returned for an unknown letter stays valid after the call.
  static const std::string kNone;
  // Setting bit 5 folds upper case to lower. The names are stored by subtype, which runs from z at
  // 0 back to v at 4.
  switch (letter | 0x20) {
    case 'z':
      return level_names_[0];
    case 'y':
      return level_names_[1];
    case 'x':
      return level_names_[2];
    case 'w':
      return level_names_[3];
    case 'v':
      return level_names_[4];
    default:
      return kNone;
  }
}

int IdTable::NamedLevelCount() const {
  return static_cast<int>(std::count_if(std::begin(level_names_), std::end(level_names_),
                                        [](const std::string& name) { return !name.empty(); }));
}

int IdTable::SelectorLetter(int selector) const {
  if (selector < 1 || selector > kLevelNames) return selector;
  int k = 0;
  for (char letter : std::string_view("vwxyz"))
    if (!LevelName(letter).empty() && ++k == selector) return letter;
  return 'z';
}

int IdTable::FindBlock(CitationTarget& target, int i) const {
  if (i < 0 || i >= WorkCount()) return -1;
  const Entries table(Bytes());
  const std::size_t work_entry = works_[static_cast<std::size_t>(i)].entry;
  const int work_number = works_[static_cast<std::size_t>(i)].number;
  CitationState& scan = target.Scan();
  scan.Clear();
  int block = -1;
  bool entered = false;
  bool candidate = false;
  // Starting at the table's beginning lets the scan take in levels set before the work's entry,
  // such as level a.
  std::size_t off = 0;
  while (off < table.size()) {
    const unsigned char code = table.at(off);
    switch (code) {
      case kNewAuthor:
      case kNewWork:
        if (code == kNewWork && off > work_entry) return block;
        off += kHeaderBytes;
        break;
      case kNewSection:
        if (!table.Has(off, 3)) return block;
        block = table.Number16(off + 1);
        off += 3;
        break;
      case kFirstOfBlock:
        off = scan.Apply(table.bytes(), off + 1).end;
        // A block becomes a candidate only inside the wanted work and when its first citation is
        // not above the target.
        candidate = entered && target.CompareWithScan() >= 0;
        break;
      case kLastOfSection:
      case kLastOfBlock:
        off = scan.Apply(table.bytes(), off + 1).end;
        // With block 0 holding 1.1 to 1.149 and block 1 holding 1.150 to 2.32, target 1.200 passes
        // the first test at 1.1 but lies above 1.149. The count moves to 1, where 2.32 is not
        // below it, and 1 is returned.
        if (candidate && target.CompareWithScan() <= 0) return block;
        if (code == kLastOfBlock) {
          // The candidate is kept here, so a next block that gives no first citation can still be
          // chosen by its last one; a first citation decides it afresh.
          ++block;
        } else {
          candidate = false;
        }
        break;
      case kSkipped11:
      case kSkipped12:
      case kSkipped13:
        off = table.SkipEntry(off);
        break;
      case kDescription:
      case kLevelDescription: {
        Entries::Description d{};
        if (!table.ReadDescription(off, d)) return block;
        // The text is stepped over for every subtype, so none of its bytes is taken for a code. A
        // length reaching past the end just ends the loop.
        off += kDescriptionHeader + d.length;
        break;
      }
      case kCitation:
        off = std::max(off + 1, scan.Apply(table.bytes(), off).end);
        // Sections read before this still move the block number but cannot match, since their
        // citations belong to other works.
        if (scan.NumberOf('b') == work_number) entered = true;
        break;
      default:
        // 0, 4 to 7, 14 and 15 end the table's citations; any other byte is passed over.
        if (code < kDescription) return block;
        ++off;
        break;
    }
  }
  return block;
}

}  // namespace kelidon::text
