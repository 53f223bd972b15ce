#include "text/cccattext.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <span>

#include "config/user_profile.h"
#include "text/cauthor.h"
#include "text/citation_target.h"

namespace kelidon::text {

namespace {

constexpr unsigned char kEndOfBlockByte = 0xFE;
constexpr std::string_view kLevelLetters = "zyxwv";  // level description subtypes 0..4
constexpr std::string_view kNamedOrder = "vwxyz";

bool IsId(unsigned char c) {
  return c & 0x80;
}

}  // namespace

Cccattext::Cccattext(const config::UserProfile& settings, std::string_view corpus_name,
                     std::string_view prefix, int author_number, int work_number)
    : settings_(settings) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", std::clamp(author_number, 0, 9999));
  Open(corpus_name, std::string(prefix) + number, work_number);
}

Cccattext::Cccattext(const config::UserProfile& settings, std::string_view corpus_name,
                     std::string_view file_name, int work_number)
    : settings_(settings) {
  Open(corpus_name, file_name, work_number);
}

void Cccattext::Open(std::string_view corpus_name, std::string_view file_name, int work_number) {
  file_name_ = file_name;
  civ_ = file_name_.starts_with("CIV");
  author_number_ = 0;
  if (file_name_.size() >= 4)
    for (char c : file_name_.substr(file_name_.size() - 4))
      if (c >= '0' && c <= '9') author_number_ = author_number_ * 10 + (c - '0');
  work_number_ = work_number;
  try {
    id_.assign(kIdBufferSize, 0);
    text_.assign(kTextWindow + 6, 0);
    history_.assign(kMaxHistory + 1, 0);
  } catch (const std::bad_alloc&) {
    id_.clear();
    text_.clear();
    history_.clear();
    return;
  }
  config::Store store;
  if (corpus_name == "PHI5") {
    store = config::Store::kPhi5;
  } else if (corpus_name == "PHI6 / 7" || corpus_name == "FFR") {
    store = config::Store::kPhi6;
  } else if (corpus_name == "TLG") {
    store = config::Store::kTlgTexts;
  } else {
    return;
  }
  const std::string first = settings_.HardDisk(store);
  const std::string second = settings_.CompactDisk(store);
  text_file_ = corpus::LocatedFile(first, second, file_name_ + ".TXT", true);
  id_file_ = corpus::LocatedFile(first, second, file_name_ + ".IDT", true);
  files_found_ = text_file_.found() && id_file_.found();
  if (!files_found_) return;
  id_length_ = id_file_.read(0, kIdReadLimit, id_.data());
  if (FindWork(work_number, -1)) LocateWork();
  occurrence_index_ = occurrence_count_ = 0;
  last_stored_hit_ = 0;
}

// ---- The ID table. ----

bool Cccattext::FindWork(int w, std::int64_t select_at) {
  CitationState state;
  const std::size_t n = id_length_;
  const auto at = [&](std::size_t i) -> int { return i < n ? id_[i] : 0; };
  const auto skip_run = [&](std::size_t i) {
    while (i < n && IsId(id_[i])) ++i;
    return i;
  };
  int seen = 0;
  std::int64_t entry = -1;
  int entry_length = 0, first = 0, last = 0;
  std::string author, title;
  std::array<std::string, 5> names;
  bool done = false, found = false;
  std::size_t p = 0;
  while (p < n && !done) {
    const int code = id_[p];
    switch (code) {
      case 0:
        done = true;
        found = seen > 0 && (w == 0 || select_at >= 0 || state.NumberOf('b') == w);
        break;
      case 1:
        p += 5;
        break;
      case 2:
        if (seen > 0) {
          if (select_at >= 0 ? static_cast<std::int64_t>(p) > select_at
                             : (w == 0 || state.NumberOf('b') == w)) {
            done = found = true;
            break;
          }
        }
        entry = static_cast<std::int64_t>(p);
        entry_length = (at(p + 1) << 8) | at(p + 2);
        first = (at(p + 3) << 8) | at(p + 4);
        ++seen;
        if (!civ_)
          for (std::string& name : names) name.clear();
        p += 5;
        break;
      case 3:
        last = (at(p + 1) << 8) | at(p + 2);
        p += 3;
        break;
      case 10:
        ++last;
        p = skip_run(p + 1);
        break;
      case 8:
      case 9:
      case 12:
        p = skip_run(p + 1);
        break;
      case 11:
      case 13:
        p = skip_run(p + 3);
        break;
      case 16:
      case 17: {
        const int subtype = at(p + 1);
        const int length = at(p + 2) >= 128 ? 0 : at(p + 2);
        const std::size_t from = std::min(p + 3, n);
        const std::string text(reinterpret_cast<const char*>(id_.data() + from),
                               std::min<std::size_t>(static_cast<std::size_t>(length), n - from));
        if (code == 16 && subtype <= 1) {
          (subtype == 0 ? author : title) = text;
          p += 3 + static_cast<std::size_t>(length);
        } else if (code == 17 && subtype <= 4) {
          names[static_cast<std::size_t>(subtype)] = text;
          p += 3 + static_cast<std::size_t>(length);
        } else {
          p += 3;
        }
        break;
      }
      case 239: {
        const IdRun run = state.Apply(std::span<const unsigned char>(id_.data(), n), p);
        p = std::max(run.end, p + 1);
        break;
      }
      case 4:
      case 5:
      case 6:
      case 7:
      case 14:
      case 15: {
        const std::size_t end =
            entry < 0 ? p + 1
                      : static_cast<std::size_t>(entry) + static_cast<std::size_t>(entry_length);
        p = std::max(end, p + 1);
        break;
      }
      default:
        ++p;
    }
  }
  if (!done) found = seen > 0 && (w == 0 || select_at >= 0 || state.NumberOf('b') == w);
  if (!found) return false;
  work_entry_ = entry;
  work_entry_length_ = entry_length;
  first_block_ = first;
  last_block_ = last;
  author_name_ = author;
  work_title_ = title;
  level_names_ = names;
  work_number_ = state.NumberOf('b');
  found_ = 1;
  return true;
}

int Cccattext::ListWorks(const std::function<void(std::string_view title, std::int64_t key)>& add) {
  if (!files_found_) return 0;
  int count = 0;
  const std::size_t n = id_length_;
  std::int64_t entry = -1;
  std::size_t entry_end = 0;
  std::size_t p = 0;
  while (p < n && id_[p] != 0) {
    const int code = id_[p];
    if (code == 1) {
      p += 5;
    } else if (code == 2) {
      entry = static_cast<std::int64_t>(p);
      entry_end = p + ((p + 2 < n ? (id_[p + 1] << 8) | id_[p + 2] : 0));
      p += 5;
    } else if (code == 16 || code == 17) {
      const int length = p + 2 < n && id_[p + 2] < 128 ? id_[p + 2] : 0;
      if (code == 16 && p + 1 < n && id_[p + 1] == 1 && entry >= 0) {
        const std::size_t from = std::min(p + 3, n);
        add(std::string_view(reinterpret_cast<const char*>(id_.data() + from),
                             std::min<std::size_t>(static_cast<std::size_t>(length), n - from)),
            entry);
        ++count;
      }
      p += 3 + static_cast<std::size_t>(length);
    } else if (code == 3 || (code >= 7 && code <= 12)) {
      p = std::max(entry_end, p + 1);
    } else if (IsId(static_cast<unsigned char>(code))) {
      while (p < n && IsId(id_[p])) ++p;
    } else {
      ++p;
    }
  }
  return count;
}

bool Cccattext::SelectWorkAt(std::int64_t entry_offset) {
  if (!files_found_ || !FindWork(0, entry_offset)) return false;
  LocateWork();
  current_position_ = work_start_;
  return found_ != 0;
}

// ---- The text. ----

bool Cccattext::Load(std::int64_t offset, std::size_t count) {
  if (text_.empty() || offset < 0) return false;
  const std::int64_t aligned = offset - offset % static_cast<std::int64_t>(kBlock);
  count = std::min(count, kTextWindow);
  buffer_length_ = text_file_.read(static_cast<std::uint64_t>(aligned), count, text_.data());
  buffer_offset_ = aligned;
  const unsigned char sentinel[] = {0, kEndOfBlockByte, 0, kEndOfBlockByte};
  std::copy(std::begin(sentinel), std::end(sentinel),
            text_.begin() + static_cast<std::ptrdiff_t>(buffer_length_));
  return buffer_length_ > 0;
}

void Cccattext::Walk(CitationState& state, const std::function<bool(const Line&)>& visit) const {
  state.Clear();
  const std::span<const unsigned char> bytes(text_.data(), buffer_length_);
  std::size_t p = 0;
  while (p < bytes.size()) {
    const unsigned char c = bytes[p];
    if (c == kEndOfBlockByte || c == 0) {
      // The block's filler: the next line starts the next block afresh.
      const std::size_t next = (p / kBlock + 1) * kBlock;
      if (next >= bytes.size()) return;
      p = next;
      state.Clear();
      continue;
    }
    if (!IsId(c)) {
      ++p;
      continue;
    }
    const IdRun run = state.Apply(bytes, p);
    if (run.end_of_text || run.error) return;
    if (run.end_of_block) {
      p = std::max(run.end, p + 1);
      continue;
    }
    std::size_t end = run.end;
    while (end < bytes.size() && bytes[end] != 0 && !IsId(bytes[end])) ++end;
    const Line line{buffer_offset_ + static_cast<std::int64_t>(p),
                    buffer_offset_ + static_cast<std::int64_t>(run.end),
                    buffer_offset_ + static_cast<std::int64_t>(end)};
    if (!visit(line)) return;
    p = std::max(end, p + 1);
  }
}

std::string Cccattext::TextOf(const Line& line) const {
  const std::int64_t from = line.text - buffer_offset_;
  const std::int64_t to = line.end - buffer_offset_;
  if (from < 0 || to > static_cast<std::int64_t>(buffer_length_) || to < from) return {};
  return std::string(reinterpret_cast<const char*>(text_.data() + from),
                     static_cast<std::size_t>(to - from));
}

void Cccattext::LocateWork() {
  found_ = 0;
  work_start_ = work_end_ = -1;
  CitationState state;
  if (!Load(static_cast<std::int64_t>(last_block_) * static_cast<std::int64_t>(kBlock), kBlock))
    return;
  bool seen = false;
  Walk(state, [&](const Line& line) {
    if (state.NumberOf('b') == work_number_) {
      seen = true;
      end_levels_ = state;
    } else if (seen) {
      work_end_ = line.start - 1;
      return false;
    }
    return true;
  });
  if (work_end_ < 0) work_end_ = buffer_offset_ + static_cast<std::int64_t>(buffer_length_) - 1;
  if (!Load(static_cast<std::int64_t>(first_block_) * static_cast<std::int64_t>(kBlock),
            kTextWindow))
    return;
  Walk(state, [&](const Line& line) {
    if (state.NumberOf('b') != work_number_) return true;
    work_start_ = line.start == 0 ? 1 : line.start;
    start_levels_ = state;
    return false;
  });
  if (work_start_ < 0) return;
  found_ = 1;
  current_position_ = work_start_;
}

std::string Cccattext::LineText(int k, std::int64_t* offset) {
  if (offset) *offset = current_position_;
  if (!found_) return {};
  const std::int64_t from = std::max(work_start_, current_position_ - kMaxStepBack);
  if (!InBuffer(from) || !InBuffer(current_position_)) Load(from, kTextWindow);
  std::int64_t anchor = current_position_;  // the line counted from
  int steps = k;
  // Each pass covers the buffer's lines; a walk forward past them reads on from the last
  // line's block, so every pass starts further into the file.
  for (;;) {
    std::vector<Line> lines;
    CitationState state;
    Walk(state, [&](const Line& line) {
      if (line.start > work_end_) return false;
      if (line.start >= work_start_ || line.start == 0) lines.push_back(line);
      return true;
    });
    std::ptrdiff_t i = -1;
    for (std::size_t j = 0; j < lines.size(); ++j)
      if (lines[j].start <= anchor) i = static_cast<std::ptrdiff_t>(j);
    if (i < 0) return {};
    const std::ptrdiff_t target = i + steps;
    if (target < 0) return {};
    if (target < static_cast<std::ptrdiff_t>(lines.size())) {
      const Line& line = lines[static_cast<std::size_t>(target)];
      if (offset) *offset = line.start;
      return TextOf(line);
    }
    const std::int64_t old_offset = buffer_offset_;
    const std::int64_t held_to = buffer_offset_ + static_cast<std::int64_t>(buffer_length_);
    if (held_to > work_end_ || buffer_length_ < kTextWindow) return {};
    steps = static_cast<int>(target - static_cast<std::ptrdiff_t>(lines.size()) + 1);
    anchor = lines.back().start;
    if (!Load(anchor, kTextWindow) || buffer_offset_ <= old_offset) return {};
  }
}

// ---- Citations. ----

int Cccattext::Letter(int selector) const {
  if (selector >= 1 && selector <= 5) {
    int k = 0;
    for (char letter : kNamedOrder)
      if (!level_names_[kLevelLetters.find(letter)].empty() && ++k == selector) return letter;
    return 'z';
  }
  return selector;
}

int Cccattext::NamedLevelCount() const {
  return static_cast<int>(std::count_if(level_names_.begin(), level_names_.end(),
                                        [](const std::string& s) { return !s.empty(); }));
}

std::string Cccattext::LevelName(int selector) const {
  const int letter = Letter(selector);
  if (letter == 'a') return author_name_;
  if (letter == 'b') return work_title_;
  const std::size_t i = kLevelLetters.find(static_cast<char>(letter));
  return letter >= 'v' && letter <= 'z' && i != std::string_view::npos ? level_names_[i]
                                                                       : std::string();
}

std::string Cccattext::StartLevel(int selector) const {
  return start_levels_.Value(static_cast<char>(Letter(selector)));
}

std::string Cccattext::EndLevel(int selector) const {
  return end_levels_.Value(static_cast<char>(Letter(selector)));
}

std::string Cccattext::LineLevel(int selector, std::int64_t position) {
  CitationText(position);
  return line_levels_.Value(static_cast<char>(Letter(selector)));
}

std::string Cccattext::LevelText(const CitationState& state) const {
  std::string out;
  if (!state.Value('n').empty()) {
    out = level_names_[0] + " " + state.Value('n') + "   ";
    for (char letter : std::string_view("vwxy"))
      if (!state.Value(letter).empty()) out += state.Value(letter) + "   ";
    return out + state.Value('z') + "       ";
  }
  for (char letter : std::string_view("vwxy")) {
    const std::string& name = level_names_[kLevelLetters.find(letter)];
    if (!name.empty()) out += name + " " + state.Value(letter) + " ";
  }
  if (!level_names_[0].empty()) out += level_names_[0] + " " + state.Value('z') + "      ";
  return out;
}

std::string Cccattext::CitationText(std::int64_t position) {
  line_levels_.Clear();
  if (!found_ || position < 0) return {};
  const std::int64_t block = position - position % static_cast<std::int64_t>(kBlock);
  if (!InBuffer(position) || !InBuffer(block)) Load(block, kTextWindow);
  CitationState state;
  bool any = false;
  Walk(state, [&](const Line& line) {
    if (line.start < block) return true;
    if (line.start > position) return false;
    line_levels_ = state;
    any = true;
    return true;
  });
  return any ? LevelText(line_levels_) : std::string();
}

std::int64_t Cccattext::GotoCitation(std::string_view n, std::string_view v, std::string_view w,
                                     std::string_view x, std::string_view y, std::string_view z) {
  if (!found_) return -1;
  CitationTarget target(std::array<std::string_view, 6>{n, v, w, x, y, z});
  CitationState& scan = target.Scan();
  scan.Clear();
  const std::size_t len = id_length_;
  const auto skip_run = [&](std::size_t i) {
    while (i < len && IsId(id_[i])) ++i;
    return i;
  };
  std::int64_t block = -1;
  bool entered = false, candidate = false, done = false;
  std::size_t p = 0;
  while (p < len && !done) {
    const int code = id_[p];
    switch (code) {
      case 0:
      case 4:
      case 5:
      case 6:
      case 7:
      case 14:
      case 15:
        return -1;
      case 1:
        p += 5;
        break;
      case 2:
        if (static_cast<std::int64_t>(p) > work_entry_) {
          done = true;
          break;
        }
        p += 5;
        break;
      case 3:
        block = p + 2 < len ? (id_[p + 1] << 8) | id_[p + 2] : -1;
        p += 3;
        break;
      case 8: {
        const IdRun run = scan.Apply(std::span<const unsigned char>(id_.data(), len), p + 1);
        if (entered && target.CompareWithScan() >= 0) candidate = true;
        p = std::max(run.end, p + 1);
        break;
      }
      case 9:
      case 10: {
        const IdRun run = scan.Apply(std::span<const unsigned char>(id_.data(), len), p + 1);
        if (candidate && target.CompareWithScan() <= 0) done = true;
        if (!done) {
          if (code == 10) {
            ++block;
          } else {
            candidate = false;
          }
        }
        p = std::max(run.end, p + 1);
        break;
      }
      case 11:
      case 13:
        p = skip_run(p + 3);
        break;
      case 12:
        p = skip_run(p + 1);
        break;
      case 16:
      case 17:
        p += 3 + (p + 2 < len && id_[p + 2] < 128 ? id_[p + 2] : 0);
        break;
      case 239: {
        const IdRun run = scan.Apply(std::span<const unsigned char>(id_.data(), len), p);
        if (scan.NumberOf('b') == work_number_) entered = true;
        p = std::max(run.end, p + 1);
        break;
      }
      default:
        ++p;
    }
  }
  if (block < 0) return -1;
  const std::int64_t start = block * static_cast<std::int64_t>(kBlock);
  if (buffer_offset_ != start && !Load(start, kBlock)) return -1;
  std::int64_t greater = -1, equal = -1;
  CitationState& state = target.Scan();
  bool in_work = false;
  Walk(state, [&](const Line& line) {
    if (line.start >= start + static_cast<std::int64_t>(kBlock)) return false;
    if (state.NumberOf('b') == work_number_) in_work = true;
    if (!in_work) return true;
    const int order = target.CompareWithScan();
    if (order == 0) {
      equal = line.text;
      return false;
    }
    if (order < 0 && greater < 0) greater = line.text;
    return true;
  });
  return equal >= 0 ? equal : greater;
}

// ---- Occurrences. ----

void Cccattext::StoreHit(std::int64_t hit) {
  current_hit_ = hit;
  if (occurrence_index_ < kMaxHistory) history_[static_cast<std::size_t>(occurrence_index_)] = hit;
  ++occurrence_index_;
  if (occurrence_index_ > occurrence_count_) {
    occurrence_count_ = std::min(occurrence_index_, kMaxHistory);
    last_stored_hit_ = hit;
  }
}

int Cccattext::FindFirst(std::string_view pattern, std::int64_t from, std::int64_t to, int mode,
                         const std::function<void(std::string_view message)>& error) {
  matcher_.reset();
  hits_ = nullptr;
  if (!found_) return 0;
  try {
    matcher_ = std::make_unique<TextMatcher>(file_name_.find("LAT") != std::string::npos ? 1 : 0);
  } catch (const std::bad_alloc&) {
    if (error) error("Out of memory creating search object.");
    return 0;
  }
  if (matcher_->Status() != 0) {
    if (error) error("Error creating search object.");
    matcher_.reset();
    return 0;
  }
  matcher_->Compile(pattern, mode);
  hits_ = &pending_;
  if (matcher_->Status() != 0) {
    if (error) error("Error initializing search object.");
    matcher_.reset();
    hits_ = nullptr;
    return 0;
  }
  if (from == 0) from = work_start_;
  if (to == 0) to = work_end_;
  const std::int64_t block = from - from % static_cast<std::int64_t>(kBlock);
  pending_.Clear();
  if (Load(block, kBlock)) ScanBuffer();
  scanned_to_ = block + static_cast<std::int64_t>(kBlock);
  current_hit_ = from;
  return FindNext(pattern, from, to, mode);
}

int Cccattext::FindNext(std::string_view, std::int64_t from, std::int64_t to, int) {
  if (!found_ || !matcher_ || !hits_) return 0;
  if (occurrence_count_ > 0 && current_hit_ > 0 && current_hit_ < last_stored_hit_) {
    for (int i = 0; i < occurrence_count_; ++i) {
      if (history_[static_cast<std::size_t>(i)] > current_hit_) {
        occurrence_index_ = i + 1;
        current_hit_ = history_[static_cast<std::size_t>(i)];
        return 1;
      }
    }
  }
  if (occurrence_index_ < occurrence_count_) {
    current_hit_ = history_[static_cast<std::size_t>(occurrence_index_++)];
    return 1;
  }
  const std::int64_t end = to == 0 ? work_end_ : std::min(to, work_end_);
  const std::int64_t low = from == 0 ? current_hit_ : from;
  for (int blocks = 0;; ++blocks) {
    std::int64_t hit;
    while ((hit = hits_->Peek()) > 0 && hit < low) hits_->Next();
    if (hit > 0) {
      if (hit > end) return 0;  // left in the list for a later call
      hits_->Next();
      StoreHit(hit);
      return 1;
    }
    hits_->Clear();
    // The list is exhausted: the next block not scanned yet, when it holds the lower
    // limit or lies before the end (one further block a call).
    const std::int64_t next = std::max(scanned_to_, low - low % static_cast<std::int64_t>(kBlock));
    if (next > work_end_ || next > end || blocks > 0) return 0;
    if (!Load(next, kBlock)) return 0;
    ScanBuffer();
    scanned_to_ = next + static_cast<std::int64_t>(kBlock);
  }
}

void Cccattext::ScanBuffer() {
  matcher_->Scan(std::span<const unsigned char>(text_.data(), buffer_length_), buffer_offset_,
                 pending_);
}

int Cccattext::PreviousHit() {
  if (!found_ || occurrence_index_ <= 0) return 0;
  occurrence_index_ = std::min(occurrence_index_, kMaxHistory) - 1;
  current_hit_ = history_[static_cast<std::size_t>(occurrence_index_)];
  return 1;
}

int Cccattext::StepBackHit() {
  if (!found_ || occurrence_index_ <= 1) return 0;
  occurrence_index_ = std::min(occurrence_index_, kMaxHistory) - 1;
  current_hit_ = history_[static_cast<std::size_t>(occurrence_index_ - 1)];
  return 1;
}

void Cccattext::RestoreHistory(int count, int index, const std::vector<std::int64_t>& offsets) {
  if (history_.empty()) {
    occurrence_index_ = occurrence_count_ = 0;
    last_stored_hit_ = 0;
    return;
  }
  occurrence_count_ = std::clamp(count, 0, kMaxHistory);
  occurrence_index_ = std::clamp(index, 0, occurrence_count_);
  for (int i = 0; i <= occurrence_count_; ++i)
    history_[static_cast<std::size_t>(i)] =
        static_cast<std::size_t>(i) < offsets.size() ? offsets[static_cast<std::size_t>(i)] : 0;
}

std::string Cccattext::ShowHitContext(
    bool convert, char language,
    const std::function<std::string(std::string_view beta, bool greek)>& converter) {
  if (!found_ || current_hit_ <= 0) return {};
  const std::int64_t block = current_hit_ - current_hit_ % static_cast<std::int64_t>(kBlock);
  if (!(buffer_offset_ >= 0 && buffer_offset_ <= block &&
        current_hit_ - buffer_offset_ <= static_cast<std::int64_t>(kBlock) &&
        InBuffer(current_hit_)))
    Load(block, kBlock);
  std::vector<Line> lines;
  CitationState state;
  Walk(state, [&](const Line& line) {
    if (line.start >= block + static_cast<std::int64_t>(kBlock)) return false;
    if (line.start >= block) lines.push_back(line);
    return true;
  });
  std::size_t hit_line = 0;
  for (std::size_t j = 0; j < lines.size(); ++j)
    if (lines[j].start <= current_hit_) hit_line = j;
  std::size_t first = hit_line;
  if (hit_line > 0 && lines[hit_line - 1].start >= work_start_) first = hit_line - 1;
  const bool greek = language == 'g' || language == 'G';
  std::string out;
  for (std::size_t j = first; j < first + 3; ++j) {
    if (j > first) out += "\r\n";
    if (j > lines.size()) break;
    if (j == lines.size()) continue;  // the block's end: one empty line, then no more
    const std::string text = TextOf(lines[j]);
    out += convert && converter ? converter(text, greek) : text;
  }
  return out;
}

std::string Cccattext::DescribeHit(int base) {
  CitationText(current_hit_);
  std::string text = author_name_ + " (" + line_levels_.Value('a') + ") ";
  if (!work_title_.empty()) text += work_title_ + "  (" + line_levels_.Value('b') + ") ";
  text += "Occurrence " + std::to_string(base + occurrence_index_) + ": " +
          CitationText(current_hit_) + " ";
  return Cauthor::RemoveFontCodes(text);
}

}  // namespace kelidon::text
