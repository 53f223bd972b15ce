#include "text/keyword_context.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string_view>
#include <vector>

#include "corpus/record_file.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

// Lines read on either side at most: enough for the context of lines of one or two words,
// and a bound on the reads of a text that holds only blanks.
constexpr int kMaxLinesAway = 64;

// The blank-separated words of a line, each with where it ends in the line.
struct Word {
  std::string_view text;
  std::size_t end = 0;
};

void WordsOf(std::string_view line, std::vector<Word>* words) {
  words->clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > begin) words->push_back({line.substr(begin, i - begin), i});
  }
}

bool Hyphenated(std::string_view word) {
  return word.size() > 1 && word.back() == '-';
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
  if (block < 0 || file_.ReadBlock(block, farthest->bytes, farthest->lines, &farthest->works) != 0)
    farthest->lines.clear();
  return *farthest;
}

bool KeywordContexts::Step(std::int64_t* block, std::size_t* index, bool forward, int work) {
  if (forward && *index + 1 < Decoded(*block).lines.size()) {
    ++*index;
  } else if (!forward && *index > 0) {
    --*index;
  } else {
    const std::int64_t next = *block + (forward ? 1 : -1);
    const std::vector<TextLine>& lines = Decoded(next).lines;
    if (lines.empty()) return false;
    *block = next;
    *index = forward ? 0 : lines.size() - 1;
  }
  return Decoded(*block).works[*index] == work;
}

bool KeywordContexts::At(std::int64_t offset, int words, KeywordInContext* out) {
  *out = {};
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
  // What is read is copied out of the blocks: reading a neighbour may decode another block in
  // the place of one read before.
  std::deque<std::string> joined;  // words made of a hyphenated word's halves
  std::vector<Word> here_words;
  std::string here_text(decoded.Text(line_index));
  WordsOf(here_text, &here_words);
  // The word the hit falls in, else the first after it (a hit on a blank).
  std::size_t hit = 0;
  while (hit < here_words.size() && here_words[hit].end <= at) ++hit;
  if (hit == here_words.size()) {
    if (here_words.empty()) return false;
    hit = here_words.size() - 1;
  }

  // The words in text order, the hit's line first, then lines added before and after.
  std::deque<std::string_view> stream;
  for (const Word& w : here_words) stream.push_back(w.text);
  std::size_t match = hit;
  std::deque<std::string> texts;  // the lines read, kept while their words are in use
  std::vector<Word> read;

  // Before: whole lines until there are enough words, a hyphenated last word joined to
  // the first word of the line after it.
  std::int64_t back_block = block;
  std::size_t back = line_index;
  for (int n = 0; n < kMaxLinesAway && match < static_cast<std::size_t>(words) + 1; ++n) {
    if (!Step(&back_block, &back, false, work)) break;
    WordsOf(texts.emplace_back(Decoded(back_block).Text(back)), &read);
    if (!read.empty() && Hyphenated(read.back().text) && !stream.empty()) {
      std::string_view head = read.back().text;
      head.remove_suffix(1);
      stream.front() = joined.emplace_back(std::string(head) + std::string(stream.front()));
      read.pop_back();
    }
    for (auto w = read.rbegin(); w != read.rend(); ++w) {
      stream.push_front(w->text);
      ++match;
    }
  }
  // After: likewise, the hit's line's hyphenated last word taking the next line's first.
  std::int64_t ahead_block = block;
  std::size_t ahead = line_index;
  for (int n = 0; n < kMaxLinesAway && stream.size() - match <= static_cast<std::size_t>(words) + 1;
       ++n) {
    if (!Step(&ahead_block, &ahead, true, work)) break;
    WordsOf(texts.emplace_back(Decoded(ahead_block).Text(ahead)), &read);
    std::size_t first = 0;
    if (!read.empty() && !stream.empty() && Hyphenated(stream.back())) {
      std::string_view head = stream.back();
      head.remove_suffix(1);
      stream.back() = joined.emplace_back(std::string(head) + std::string(read.front().text));
      first = 1;
    }
    for (std::size_t i = first; i < read.size(); ++i) stream.push_back(read[i].text);
  }

  out->match = stream[match];
  const std::size_t left_from = match > static_cast<std::size_t>(words) ? match - words : 0;
  for (std::size_t i = left_from; i < match; ++i) {
    if (!out->left.empty()) out->left += ' ';
    out->left += stream[i];
  }
  for (std::size_t i = match + 1; i < stream.size() && i <= match + static_cast<std::size_t>(words);
       ++i) {
    if (!out->right.empty()) out->right += ' ';
    out->right += stream[i];
  }
  return true;
}

}  // namespace kelidon::text
