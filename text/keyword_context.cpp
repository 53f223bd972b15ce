#include "text/keyword_context.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "corpus/record_file.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

// Lines read on either side at most: enough for the context of lines of one or two words,
// and a bound on the reads of a text that holds only blanks.
constexpr int kMaxLinesAway = 64;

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

void KeywordContexts::Read(std::string_view text, ContextLine& line) const {
  line.text.assign(text);
  line.runs.clear();
  line.edges = EdgesOfLine(text, latin_);
  const WordBytes& bytes = WordBytesOf(latin_);
  // The runs of word bytes that hold a letter, from the masks' edges; a run that a bracket
  // ends goes on through the bracket's number, and over the runs that this joins to it.
  std::size_t start = 0, taken = 0;
  bool open = false;
  WordByteMasks masks;
  std::size_t from = 0;
  const auto take = [&](std::size_t end) {
    if (start < taken) return;
    bool letter;
    if (bytes[static_cast<unsigned char>(text[end - 1])] == WordByte::kEditionMark ||
        start < from) {
      end = WordEnd(text, start, latin_, &letter);
    } else {
      const std::size_t width = end - start;  // within these 64 bytes
      const std::uint64_t bits = masks.letter >> (start - from);
      letter = (width == 64 ? bits : bits & ((std::uint64_t{1} << width) - 1)) != 0;
    }
    if (letter) line.runs.push_back({start, end});
    taken = end;
  };
  std::uint64_t carry = 0;
  for (; from < text.size(); from += 64) {
    masks = WordByteMasksAt(text, from, latin_);
    const std::uint64_t in_word = masks.in_word;
    for (std::uint64_t edges = in_word ^ ((in_word << 1) | carry); edges != 0; edges &= edges - 1) {
      const std::size_t at = from + static_cast<std::size_t>(std::countr_zero(edges));
      if (open)
        take(at);
      else
        start = at;
      open = !open;
    }
    carry = in_word >> 63;
  }
  if (open) take(text.size());
}

std::size_t KeywordContexts::LineAt(std::int64_t block, std::size_t index) {
  // The lines are few (a hit's and its neighbours'): a line read for this hit or the one
  // before is found among them, else one no longer wanted takes it.
  std::size_t free = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    ContextLine& line = lines_[i];
    if (line.block == block && line.index == index) {
      line.hit = hit_;
      return i;
    }
    if (line.hit != hit_ && (free == lines_.size() || line.hit < lines_[free].hit)) free = i;
  }
  if (free == lines_.size()) lines_.emplace_back();
  ContextLine& line = lines_[free];
  line.block = block;
  line.index = index;
  line.hit = hit_;
  Read(Decoded(block).Text(index), line);
  return free;
}

void KeywordContexts::JoinWords() {
  // As the word forms are cut: a hyphenated word, held, takes the next line's lead, and
  // goes on through a line that passes it (EdgesOfLine).
  words_.clear();
  arena_.clear();
  bool holding = false;
  Word held;
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const ContextLine& line = lines_[order_[i]];
    const LineEdges& edges = line.edges;
    std::size_t rest = 0;
    if (holding) {
      // The held word is the arena's last bytes: the lead goes on after them.
      arena_.append(line.text, 0, edges.lead_end);
      held.size += edges.lead_end;
      held.line = i;
      held.end = edges.lead_end;
      if (edges.passes) continue;
      words_.push_back(held);
      holding = false;
      rest = edges.lead_end;
    }
    const bool hyphenated = edges.head_start != LineEdges::kNoHead && edges.head_start >= rest;
    const std::size_t own_end = hyphenated ? edges.head_start : line.text.size();
    for (const Run& run : line.runs)
      if (run.start >= rest && run.start < own_end)
        words_.push_back({&line.text, run.start, run.end - run.start, i, i, run.end});
    if (hyphenated) {
      // The hyphen at the end of the head is dropped.
      held = {&arena_, arena_.size(), line.text.size() - 1 - own_end, i, i, line.text.size() - 1};
      arena_.append(line.text, own_end, held.size);
      holding = true;
    }
  }
  if (holding) words_.push_back(held);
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

  ++hit_;
  before_.clear();
  after_.clear();
  const std::size_t hit = LineAt(block, line_index);
  const auto wanted = static_cast<std::int64_t>(words);
  // Lines are read until their whole words are enough: a line's hyphenated last word is
  // one with the next line's first, and the first word of the earliest line read, and the
  // last of the latest, may go on in a line not read.
  const auto leads = [&](std::size_t i) {
    return !lines_[i].runs.empty() && lines_[i].runs.front().start == 0;
  };
  const auto hyphenated = [&](std::size_t i) {
    return lines_[i].edges.head_start != LineEdges::kNoHead;
  };
  std::int64_t words_before = 0;
  for (const Run& run : lines_[hit].runs) {
    if (run.end > at) break;
    ++words_before;
  }
  // The hit's word and those after it.
  std::int64_t words_after = static_cast<std::int64_t>(lines_[hit].runs.size()) - words_before;
  bool earliest_leads = leads(hit);
  std::int64_t back_block = block;
  std::size_t back = line_index;
  for (int n = 0; n < kMaxLinesAway && words_before - (earliest_leads ? 1 : 0) < wanted; ++n) {
    if (!Step(&back_block, &back, false, work)) break;
    const std::size_t i = LineAt(back_block, back);
    before_.push_back(i);
    words_before += static_cast<std::int64_t>(lines_[i].runs.size()) - (hyphenated(i) ? 1 : 0);
    earliest_leads = leads(i) || (lines_[i].edges.passes && earliest_leads);
  }
  bool open = hyphenated(hit);  // the latest line's last word goes on in the next
  std::int64_t ahead_block = block;
  std::size_t ahead = line_index;
  for (int n = 0; n < kMaxLinesAway && words_after - (open ? 1 : 0) < wanted + 1; ++n) {
    if (!Step(&ahead_block, &ahead, true, work)) break;
    const std::size_t i = LineAt(ahead_block, ahead);
    after_.push_back(i);
    words_after += static_cast<std::int64_t>(lines_[i].runs.size()) - (open && leads(i) ? 1 : 0);
    open = hyphenated(i) || (open && lines_[i].edges.passes);
  }
  order_.assign(before_.rbegin(), before_.rend());
  const std::size_t h = order_.size();  // the hit's line among them
  order_.push_back(hit);
  order_.insert(order_.end(), after_.begin(), after_.end());
  JoinWords();

  // The word the hit falls in, else the first after it on its line, else its line's last;
  // on a line of no word, no word, between the words before it and after it.
  std::size_t k = 0;
  while (k < words_.size() && (words_[k].line < h || (words_[k].line == h && words_[k].end <= at)))
    ++k;
  bool on_word = k < words_.size() && words_[k].first_line <= h;
  if (!on_word && k > 0 && words_[k - 1].line == h) {
    --k;
    on_word = true;
  }

  const auto text = [](const Word& w) { return std::string_view(*w.bytes).substr(w.at, w.size); };
  const auto append = [&](std::string& to, const Word& w) {
    if (!to.empty()) to += ' ';
    to += text(w);
  };
  const auto count = static_cast<std::size_t>(std::max<std::int64_t>(0, wanted));
  for (std::size_t i = k - std::min(count, k); i < k; ++i) append(out->left, words_[i]);
  if (on_word) out->match = text(words_[k]);
  const std::size_t first_after = on_word ? k + 1 : k;
  for (std::size_t i = first_after; i < words_.size() && i < first_after + count; ++i)
    append(out->right, words_[i]);
  return true;
}

}  // namespace kelidon::text
