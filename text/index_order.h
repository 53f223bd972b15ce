#pragma once
// The two alphabetical orders of a word index and the buckets they give a word.
//
// A bucket is fixed by a word's first two letters; the word list keeps the blocks of
// each bucket together, in ascending bucket order:
//
//   Greek  (forms in upper case): bucket = 27 * (max(g(c1), 1) - 1) + 1 + g(c2)
//          "A" (A, nothing) 28     "AB" 31     "WW" 702
//   Latin  (forms in lower case): bucket = 27 * l(c1) + l(c2) + 1
//          "a" 28                  "ab" 30     "zz" 729
//
// g and l are the ranks of the collations (apostrophe 1, A 2 ... W 26 in Greek; a..z
// 1..26 in Latin); a missing letter counts 0.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::text {

enum class IndexOrder { kGreek, kLatin };

inline constexpr int kFirstBucket = 1;
inline constexpr int kLastGreekBucket = 702;
inline constexpr int kLastLatinBucket = 729;

// The order of an index kind: Latin for the Latin indexes (5, 6), Greek otherwise.
IndexOrder OrderOfKind(int kind);

// The rank of a character in the order: 0 for characters the order passes over.
int CollationValue(char c, IndexOrder order);

// CompareGreek or CompareLatin with the key first: -1, 0 or 1.
int CompareForms(std::string_view key, std::string_view form, IndexOrder order);

// The bucket of a word from its first two ranked characters, so that a stored form with
// diacritics (A)NHR) lies where its letters (ANHR) put it; for keys of letters only this
// is the bucket of the first two characters.
int BucketOf(std::string_view word, IndexOrder order);

// Many words' keys in the index order, end to end: keys compare byte by byte (then by
// length) as the words compare by bucket and then by CompareForms, so that sorting many
// words compares no characters' ranks. A key is the word's bucket (two bytes, highest
// first), then its collation key (betacode::AppendGreekKey, AppendLatinKey).
class IndexKeys {
 public:
  explicit IndexKeys(IndexOrder order) : order_(order) {}
  void Add(std::string_view word);
  std::string_view operator[](std::size_t i) const {
    return std::string_view(bytes_).substr(ends_[i], ends_[i + 1] - ends_[i]);
  }
  std::size_t size() const { return ends_.size() - 1; }

 private:
  IndexOrder order_;
  std::string bytes_;
  std::vector<std::size_t> ends_{0};
};

// The last bucket of the order: the bucket of "WW" or "zz".
int LastBucket(IndexOrder order);

// A key as looked up: upper case for Greek, lower case for Latin, padded with blanks to
// two characters ("a" of the Greek index becomes "A ").
std::string NormaliseKey(std::string_view key, IndexOrder order);

}  // namespace kelidon::text
