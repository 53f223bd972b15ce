#include "text/keyword_context.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "corpus/record_file.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

// Lines read on either side at most: enough for the context of lines of one or two words,
// and a bound on the reads of a text that holds only blanks.
constexpr int kMaxLinesAway = 64;

// The first blank at or after `i`, else the line's end: eight bytes at a time, as words are
// most of a line.
std::size_t NextBlank(std::string_view line, std::size_t i) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  for (; i + 8 <= line.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, line.data() + i, 8);
    w ^= ' ' * kOnes;  // a blank is now a zero byte
    // The lowest byte flagged is the first zero byte (a borrow flags only bytes above it).
    if (const std::uint64_t zero = (w - kOnes) & ~w & (0x80 * kOnes); zero != 0)
      return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
  }
  while (i < line.size() && line[i] != ' ') ++i;
  return i;
}

}  // namespace

std::string_view KeywordContexts::DecodedBlock::Text(std::size_t line) const {
  const std::int64_t start = block * static_cast<std::int64_t>(corpus::kBlockSize);
  return {reinterpret_cast<const char*>(bytes.data()) + (lines[line].text - start),
          static_cast<std::size_t>(lines[line].end - lines[line].text)};
}

const KeywordContexts::DecodedBlock& KeywordContexts::Decoded(std::int64_t block) {
  DecodedBlock* farthest = &decoded_[0];
  for (DecodedBlock& d : decoded_) {
    if (d.block == block) return d;
    const auto distance = [block](const DecodedBlock& x) {
      return x.block < 0 ? INT64_MAX : std::abs(x.block - block);
    };
    if (distance(d) > distance(*farthest)) farthest = &d;
  }
  farthest->block = block;
  BlockLinesEnd how = BlockLinesEnd::kBlockEnd;
  if (block < 0 ||
      file_.ReadBlock(block, farthest->bytes, farthest->lines, &farthest->works, &how) != 0)
    farthest->lines.clear();
  farthest->damaged = how == BlockLinesEnd::kError;
  return *farthest;
}

bool KeywordContexts::Step(std::int64_t* block, std::size_t* index, bool forward, int work) {
  if (forward && *index + 1 < Decoded(*block).lines.size()) {
    ++*index;
  } else if (!forward && *index > 0) {
    --*index;
  } else {
    // Leaving a damaged block forward, or entering one backward, would pass over the
    // unknown text after its run.
    if (forward && Decoded(*block).damaged) return false;
    const std::int64_t next = *block + (forward ? 1 : -1);
    const DecodedBlock& neighbour = Decoded(next);
    if (neighbour.lines.empty() || (!forward && neighbour.damaged)) return false;
    const std::vector<TextLine>& lines = neighbour.lines;
    *block = next;
    *index = forward ? 0 : lines.size() - 1;
  }
  return Decoded(*block).works[*index] == work;
}

void KeywordContexts::AddWords(std::string_view line, std::vector<Piece>* words) {
  // Copied out of its block: reading a neighbour may decode another block in the place of
  // one read before.
  const std::size_t base = arena_.size();
  arena_ += line;
  words->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t begin = i;
    i = NextBlank(line, i);
    if (i > begin) words->push_back({base + begin, i - begin});
  }
}

bool KeywordContexts::Hyphenated(Piece word) const {
  return word.size > 1 && arena_[word.at + word.size - 1] == '-';
}

KeywordContexts::Piece KeywordContexts::Joined(Piece head, Piece tail) {
  // The hyphen at the end of the head is dropped.
  const Piece joined{arena_.size(), head.size - 1 + tail.size};
  arena_.append(arena_, head.at, head.size - 1);
  arena_.append(arena_, tail.at, tail.size);
  return joined;
}

bool KeywordContexts::At(std::int64_t offset, int words, KeywordInContext* out) {
  out->left.clear();
  out->match.clear();
  out->right.clear();
  // The hit's line: the last of its block that begins at or before it.
  std::int64_t block = offset / static_cast<std::int64_t>(corpus::kBlockSize);
  const DecodedBlock& decoded = Decoded(block);
  const std::vector<TextLine>& lines = decoded.lines;
  const auto after =
      std::upper_bound(lines.begin(), lines.end(), offset,
                       [](std::int64_t at, const TextLine& line) { return at < line.start; });
  if (after == lines.begin()) return false;
  const std::size_t line_index = static_cast<std::size_t>(after - lines.begin()) - 1;
  const TextLine& hit_line = lines[line_index];
  const int work = decoded.works[line_index];
  if (offset >= hit_line.end) return false;  // past its text: a block's filler
  const std::size_t at =
      static_cast<std::size_t>(std::max<std::int64_t>(0, offset - hit_line.text));

  // The words in text order are the words before the hit's line, nearest first (before_),
  // then those of the hit's line and the lines after it (ahead_).
  arena_.clear();
  before_.clear();
  AddWords(decoded.Text(line_index), &ahead_);  // at the arena's start: its words' places
                                                // there are their places in the line
  if (ahead_.empty()) return false;
  // The word the hit falls in, else the first after it (a hit on a blank), else the last.
  std::size_t hit = 0;
  while (hit + 1 < ahead_.size() && ahead_[hit].at + ahead_[hit].size <= at) ++hit;
  const auto wanted = static_cast<std::size_t>(words);

  // Before: whole lines until there are enough words, a hyphenated last word joined to
  // the first word of the line after it.
  std::int64_t back_block = block;
  std::size_t back = line_index;
  for (int n = 0; n < kMaxLinesAway && before_.size() + hit < wanted + 1; ++n) {
    if (!Step(&back_block, &back, false, work)) break;
    AddWords(Decoded(back_block).Text(back), &read_);
    if (!read_.empty() && Hyphenated(read_.back())) {
      Piece& first = before_.empty() ? ahead_.front() : before_.back();
      first = Joined(read_.back(), first);
      read_.pop_back();
    }
    before_.insert(before_.end(), read_.rbegin(), read_.rend());
  }
  // After: likewise, the hit's line's hyphenated last word taking the next line's first.
  std::int64_t ahead_block = block;
  std::size_t ahead = line_index;
  for (int n = 0; n < kMaxLinesAway && ahead_.size() - hit <= wanted + 1; ++n) {
    if (!Step(&ahead_block, &ahead, true, work)) break;
    AddWords(Decoded(ahead_block).Text(ahead), &read_);
    auto first = read_.begin();
    if (!read_.empty() && Hyphenated(ahead_.back())) {
      ahead_.back() = Joined(ahead_.back(), read_.front());
      ++first;
    }
    ahead_.insert(ahead_.end(), first, read_.end());
  }

  const auto text = [&](Piece p) { return std::string_view(arena_).substr(p.at, p.size); };
  const auto append = [&](std::string& to, Piece p) {
    if (!to.empty()) to += ' ';
    to += text(p);
  };
  for (std::size_t i = std::min(wanted, before_.size() + hit); i > 0; --i)
    append(out->left, i > hit ? before_[i - hit - 1] : ahead_[hit - i]);
  out->match = text(ahead_[hit]);
  for (std::size_t i = hit + 1; i < ahead_.size() && i <= hit + wanted; ++i)
    append(out->right, ahead_[i]);
  return true;
}

}  // namespace kelidon::text
