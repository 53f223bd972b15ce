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
  // One occurrence each of several forms in the work (the words of a line): the table
  // slots of a group of forms are fetched together rather than one miss after another.
  void AddAll(const std::string_view* forms, std::size_t n, int author, int work);
  // A form that occurs in no work (its work list stays empty).
  void AddForm(std::string_view form);

  std::size_t form_count() const { return offsets_.size(); }
  std::int64_t occurrences() const { return occurrences_; }
  // The forms in the index order (ties by their bytes), with their work lists merged.
  std::vector<Form> Sorted(IndexOrder order) const;

 private:
  // One look-up per word of the corpus is the builder's hottest path, so a form's running
  // count and its bytes sit together in one arena (one cache line for most forms), found
  // through an open-addressing table (linear probing, at most half full). A form keeps
  // only its current run (work, occurrences) there; when the work changes the run goes to
  // runs_, so consecutive occurrences in one work only increment.
  struct Entry {
    std::int64_t count = 0;     // occurrences of the current run
    std::uint32_t work = 0;     // author-work value of the current run
    std::uint32_t index = 0;    // the form's number, in order of first sight
    std::uint32_t length = 0;   // bytes of the form, stored in the units after this one
    std::uint32_t has_run = 0;  // 0 until the form's first occurrence
  };
  struct Slot {
    std::uint32_t tag = 0;    // high bits of the hash
    std::uint32_t entry = 0;  // arena unit of the entry + 1; 0 for an empty slot
  };
  struct Run {
    std::uint32_t index;
    std::uint32_t work;
    std::int64_t count;
  };

  static std::uint64_t HashOf(std::string_view s);
  std::string_view TextOf(std::uint32_t unit) const;
  Entry& Find(std::string_view form) { return Find(form, HashOf(form)); }
  Entry& Find(std::string_view form, std::uint64_t hash);
  void Count(Entry& e, std::uint32_t value, std::int64_t count);
  void Reserve(std::size_t more);
  void Grow();

  std::vector<Slot> slots_;
  std::vector<Entry> arena_;
  std::vector<std::uint32_t> offsets_;  // arena unit of each form's entry, by form number
  std::vector<Run> runs_;               // finished runs, in the order they ended
  std::int64_t occurrences_ = 0;
};

}  // namespace kelidon::wordindex
