#include "text/keyword_context.h"

#include <deque>
#include <string_view>
#include <vector>

#include "corpus/record_file.h"
#include "text/citation_state.h"
#include "text/id_table.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

// Lines read on either side at most: enough for the context of lines of one or two words,
// and a bound on the reads of a text that holds only blanks.
constexpr int kMaxLinesAway = 64;

struct Word {
  std::string text;
  std::size_t end = 0;  // where it ends in its line's text
};

std::vector<Word> WordsOf(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > begin) words.push_back({std::string(line.substr(begin, i - begin)), i});
  }
  return words;
}

bool Hyphenated(const std::string& word) {
  return word.size() > 1 && word.back() == '-';
}

}  // namespace

bool KeywordContexts::Locate(std::int64_t offset) {
  if (offset >= work_start_ && offset <= work_end_) return true;
  work_start_ = work_end_ = -1;
  CitationState state;
  if (file_.StateAt(offset, state) != 0 || state == CitationState{}) return false;
  const int number = state.NumberOf('b');
  const int index = table_.WorkIndexOf(number);
  if (index >= 0 && table_.SelectWork(index) == 0 &&
      file_.LocateWork(table_.WorkFirstBlock(index), table_.LastBlock(), number) == 0) {
    work_start_ = file_.WorkStart();
    work_end_ = file_.WorkEnd();
  }
  return true;
}

bool KeywordContexts::At(std::int64_t offset, int words, KeywordInContext* out) {
  *out = {};
  if (!Locate(offset)) return false;
  corpus::RecordFile& records = file_.Records();
  const std::int64_t start = records.record_start(offset);
  if (start < 0) return false;
  const std::string line = records.text(offset);
  const std::int64_t text_start = start + static_cast<std::int64_t>(records.key(offset).size());
  const std::size_t at = static_cast<std::size_t>(std::max<std::int64_t>(0, offset - text_start));
  // The text of a line of the work next to the hit's; false past the work's ends.
  const auto line_of_work = [&](std::int64_t record, std::string* text) {
    if (record < 0 || record < work_start_ || record > work_end_) return false;
    *text = records.text(record);
    return true;
  };

  std::vector<Word> here = WordsOf(line);
  // The word the hit falls in, else the first after it (a hit on a blank).
  std::size_t hit = 0;
  while (hit < here.size() && here[hit].end <= at) ++hit;
  if (hit == here.size()) {
    if (here.empty()) return false;
    hit = here.size() - 1;
  }

  // The words in text order, the hit's line first, then lines added before and after.
  std::deque<std::string> stream;
  for (const Word& w : here) stream.push_back(w.text);
  std::size_t match = hit;

  // Before: whole lines until there are enough words, a hyphenated last word joined to
  // the first word of the line after it.
  std::int64_t back = start;
  for (int n = 0; n < kMaxLinesAway && match < static_cast<std::size_t>(words) + 1; ++n) {
    back = records.previous_record(back);
    std::string text;
    if (!line_of_work(back, &text)) break;
    std::vector<Word> before = WordsOf(text);
    if (!before.empty() && Hyphenated(before.back().text) && !stream.empty()) {
      std::string joined = before.back().text;
      joined.pop_back();
      stream.front() = joined + stream.front();
      before.pop_back();
    }
    for (auto w = before.rbegin(); w != before.rend(); ++w) {
      stream.push_front(w->text);
      ++match;
    }
  }
  // After: likewise, the hit's line's hyphenated last word taking the next line's first.
  std::int64_t ahead = start;
  for (int n = 0; n < kMaxLinesAway && stream.size() - match <= static_cast<std::size_t>(words) + 1;
       ++n) {
    ahead = records.next_record(ahead, true);
    std::string text;
    if (!line_of_work(ahead, &text)) break;
    std::vector<Word> after = WordsOf(text);
    std::size_t first = 0;
    if (!after.empty() && !stream.empty() && Hyphenated(stream.back())) {
      stream.back().pop_back();
      stream.back() += after.front().text;
      first = 1;
    }
    for (std::size_t i = first; i < after.size(); ++i) stream.push_back(after[i].text);
  }

  out->match = stream[match];
  const std::size_t left_from = match > static_cast<std::size_t>(words) ? match - words : 0;
  for (std::size_t i = left_from; i < match; ++i)
    out->left += (out->left.empty() ? "" : " ") + stream[i];
  for (std::size_t i = match + 1; i < stream.size() && i <= match + static_cast<std::size_t>(words);
       ++i)
    out->right += (out->right.empty() ? "" : " ") + stream[i];
  return true;
}

}  // namespace kelidon::text
