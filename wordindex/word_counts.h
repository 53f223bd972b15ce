#pragma once
// Word forms with their occurrences per (author, work), gathered for a word index.
// A work is the 24-bit value of the author-work list: author number << 10 | work number.

#include <cstdint>
#include <deque>
#include <span>
#include <string_view>
#include <vector>

#include "text/index_order.h"

namespace kelidon::wordindex {

inline constexpr int kMaxAuthorNumber = 16383;  // 14 bits
inline constexpr int kMaxWorkNumber = 1023;     // 10 bits

constexpr std::uint32_t AuthorWork(int author, int work) {
  return (static_cast<std::uint32_t>(author) << 10) | static_cast<std::uint32_t>(work);
}

class WordCounts {
 public:
  // A form's occurrences in one work. The count stops at 2^32 - 1, far above what a text
  // holds; the form's total is exact.
  struct WorkCount {
    std::uint32_t work = 0;  // author-work value
    std::uint32_t count = 0;
    friend auto operator<=>(const WorkCount&, const WorkCount&) = default;
  };
  struct Form {
    std::string_view text;  // held by the counts: valid while no form is added
    std::int64_t total = 0;
    std::span<const WorkCount> works;  // ascending by value, each value once
  };
  // The forms in index order. Their work lists lie end to end in one buffer, `works`,
  // rather than in a vector each: a corpus has millions of (form, work) pairs.
  struct SortedForms {
    std::vector<Form> forms;
    std::vector<WorkCount> works;
  };

  // One more occurrence (or `count`, none when negative) of the form in the work.
  // Occurrences of one work usually come together; later ones are merged when the forms
  // are sorted.
  void Add(std::string_view form, int author, int work, std::int64_t count = 1);
  // One occurrence each of several forms in the work (the words of a text's lines): the
  // table slots and entries of the forms are fetched ahead rather than one miss after
  // another. Each form may be read kFormSlack bytes from its start (its buffer goes on,
  // or is padded, past it): a short form is then loaded whole and cut to its length, with
  // no branch on the length, the likeliest to be mispredicted.
  static constexpr std::size_t kFormSlack = 16;
  void AddPadded(const std::string_view* forms, std::size_t n, int author, int work);
  // A form that occurs in no work (its work list stays empty).
  void AddForm(std::string_view form);
  // Every form and occurrence of another count, as if counted here after what this one
  // holds: its forms new here take their numbers in the order the other saw them first.
  // Counted apart (an author each) and merged in a fixed order, the counts are those of
  // one count of everything in that order.
  void Merge(const WordCounts& other);

  std::size_t form_count() const { return offsets_.size(); }
  std::int64_t occurrences() const { return occurrences_; }
  // The forms in the index order (ties by their bytes), with their work lists merged.
  SortedForms Sorted(text::IndexOrder order) const;
  // Each form with its occurrences in all works, in the order the forms were first seen:
  // for what needs neither the index order nor the works.
  struct Total {
    std::string_view text;  // as in Form
    std::int64_t total = 0;
  };
  std::vector<Total> Totals() const;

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
  struct Run {  // 12 bytes: there is one for nearly every (form, work) pair
    std::uint32_t index;
    std::uint32_t work;
    std::uint32_t count;  // a longer run (never met in a text) is kept in parts
  };

  // A form of at most kShortForm bytes as two words, zero after its bytes: hashed and
  // compared whole, without a branch on each of its bytes.
  static constexpr std::size_t kShortForm = 16;
  struct ShortKey {
    std::uint64_t lo = 0, hi = 0;
  };
  struct Probe {
    std::uint64_t hash = 0;
    ShortKey key;  // of a short form only
  };
  static ShortKey KeyOf(std::string_view s);
  static ShortKey PaddedKeyOf(std::string_view s);
  template <bool kPadded>
  static Probe ProbeOf(std::string_view s);
  std::string_view TextOf(std::uint32_t unit) const;
  Entry& Find(std::string_view form);
  Entry& Find(std::string_view form, const Probe& probe);
  // A form not seen before: its entry and table slot.
  Entry& Insert(std::string_view form, std::uint64_t hash);
  void Count(Entry& e, std::uint32_t value, std::int64_t count);
  void EndRun(const Entry& e);
  void Grow();

  std::vector<Slot> slots_;
  std::vector<Entry> arena_;
  std::vector<std::uint32_t> offsets_;  // arena unit of each form's entry, by form number
  // Finished runs, in the order they ended: one for nearly every (form, work) pair, so
  // they grow by pieces rather than by copying the whole list into a larger one.
  std::deque<Run> runs_;
  std::int64_t occurrences_ = 0;
};

}  // namespace kelidon::wordindex
