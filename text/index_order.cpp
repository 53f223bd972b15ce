/*
 * Chooses between the Greek and Latin collations and derives bucket numbers and sort keys from
 * them. IndexKeys takes its bucket from BucketOf, so changing that formula also changes the
 * sorting.
 */
#include "text/index_order.h"

#include <algorithm>

#include "betacode/collation.h"
#include "corpus/corpus_kind.h"
#include "ui/ascii_case.h"

namespace kelidon::text {

IndexOrder OrderOfKind(int kind) {
  return kind == corpus::kLatinIndex || kind == corpus::kLatinSampleIndex ? IndexOrder::kLatin
                                                                          : IndexOrder::kGreek;
}

int CollationValue(char c, IndexOrder order) {
  return order == IndexOrder::kLatin ? betacode::LatinRank(c) : betacode::GreekRank(c);
}

int CompareForms(std::string_view key, std::string_view form, IndexOrder order) {
  return order == IndexOrder::kLatin ? betacode::CompareLatin(key, form)
                                     : betacode::CompareGreek(key, form);
}

int BucketOf(std::string_view word, IndexOrder order) {
  int ranks[2] = {0, 0};
  int found = 0;
  for (const char c : word) {
    if (found == 2) break;
    if (const int r = CollationValue(c, order); r != 0) ranks[found++] = r;
  }
  if (order == IndexOrder::kLatin) return 27 * ranks[0] + ranks[1] + 1;
  // Without the max, a word with no ranked character would give -26; with it, the result is 1, the
  // first bucket.
  return 27 * (std::max(ranks[0], 1) - 1) + 1 + ranks[1];
}

void IndexKeys::Add(std::string_view word) {
  const int bucket = BucketOf(word, order_);
  // Buckets pass 255, so two bytes are needed, and the high one leads to make byte order follow
  // number order: 729 is stored as 2, 217.
  bytes_ += static_cast<char>(bucket >> 8);
  bytes_ += static_cast<char>(bucket & 0xFF);
  if (order_ == IndexOrder::kLatin)
    betacode::AppendLatinKey(word, bytes_);
  else
    betacode::AppendGreekKey(word, bytes_);
  // Recorded after both parts are appended; `ends_` starts with 0, so key i runs from ends_[i] to
  // ends_[i + 1].
  ends_.push_back(bytes_.size());
}

int LastBucket(IndexOrder order) {
  return order == IndexOrder::kLatin ? kLastLatinBucket : kLastGreekBucket;
}

// Longer keys keep their length, and an empty key becomes two blanks.
std::string NormaliseKey(std::string_view key, IndexOrder order) {
  std::string out(key);
  for (char& c : out) {
    c = order == IndexOrder::kLatin ? ui::AsciiLower(c) : ui::AsciiUpper(c);
  }
  while (out.size() < 2) out += ' ';
  return out;
}

}  // namespace kelidon::text
