#pragma once
// Word forms with their occurrences per (author, work), gathered for a word index.
// A work is the 24-bit value of the author-work list: author number << 10 | work number.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wordindex/index_order.h"

namespace kelidon::wordindex {

inline constexpr int kMaxAuthorNumber = 16383;  // 14 bits
inline constexpr int kMaxWorkNumber = 1023;     // 10 bits

constexpr std::uint32_t AuthorWork(int author, int work) {
  return (static_cast<std::uint32_t>(author) << 10) | static_cast<std::uint32_t>(work);
}

class WordCounts {
 public:
  struct Form {
    std::string text;
    std::int64_t total = 0;
    // (author-work value, occurrences), ascending by value, each value once.
    std::vector<std::pair<std::uint32_t, std::int64_t>> works;
  };

  // One more occurrence (or `count`) of the form in the work. Occurrences of one work
  // usually come together; later ones are merged when the forms are sorted.
  void Add(std::string_view form, int author, int work, std::int64_t count = 1);
  // A form that occurs in no work (its work list stays empty).
  void AddForm(std::string_view form);

  std::size_t form_count() const { return data_.size(); }
  std::int64_t occurrences() const { return occurrences_; }
  // The forms in the index order (ties by their bytes), with their work lists merged.
  std::vector<Form> Sorted(IndexOrder order) const;

 private:
  // An open-addressing table (linear probing, at most half full) over the forms: one
  // look-up per word of the corpus is the builder's hottest path.
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t form = 0;  // index + 1 into data_; 0 for an empty slot
  };
  static std::uint64_t HashOf(std::string_view s);
  Form& Find(std::string_view form);
  void Grow();

  std::vector<Slot> slots_;
  std::vector<Form> data_;
  std::int64_t occurrences_ = 0;
};

}  // namespace kelidon::wordindex
