#pragma once
// How often each word form occurs in the texts counted, for a frequency list: the forms
// as the word index cuts them (TextForms), counted by the exact form or by its letters.
//
//   forms cut:   A)/NDRA  A)NDRA/  A)/NDRA  POLU/J  POLU/S
//   by form:     2 A)/NDRA   1 A)NDRA/   1 POLU/J   1 POLU/S
//   by letters:  3 ANDRA     2 POLUS
//
// The letters of a form are the characters the index's order ranks (the Greek letters
// and the apostrophe of elision; Latin letters), breathings, accents, iota subscript and
// diaeresis left out and final sigma J written S, so that the forms one letters key
// gathers are the forms the index compares equal. Memory grows with the distinct keys,
// not with the text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/index_order.h"
#include "wordindex/word_counts.h"

namespace kelidon::wordindex {

enum class FrequencyKey { kForm, kLetters };

// The letters key of a form: "A)/NDRAJ" -> "ANDRAS" (Greek), "Gallia" -> "gallia" (Latin).
std::string LettersOf(std::string_view form, text::IndexOrder order);

class FormFrequencies {
 public:
  struct Entry {
    std::string form;  // Beta Code, as the index writes its forms
    std::int64_t count = 0;
  };

  FormFrequencies(text::IndexOrder order, FrequencyKey key) : order_(order), key_(key) {}

  text::IndexOrder order() const { return order_; }

  // One occurrence of each form, cut by TextForms for this order (each form may be read
  // WordCounts::kFormSlack bytes from its start).
  void Add(std::span<const std::string_view> forms);
  // The counts of another table of the same order and key (taken whole into an empty one).
  void Merge(FormFrequencies&& other);

  std::size_t size() const { return counts_.form_count(); }
  std::int64_t occurrences() const { return counts_.occurrences(); }

  // The keys by descending count; equal counts in the index's order (ties of that order
  // by their bytes). `top` keeps the first so many (0: all).
  std::vector<Entry> Ranked(std::size_t top = 0) const;

 private:
  text::IndexOrder order_;
  FrequencyKey key_;
  // Every key as one work's form: a form's count then only ever grows in place.
  WordCounts counts_;
  std::vector<char> letters_;  // the letters keys of a batch, end to end
  std::vector<std::string_view> keys_;
};

}  // namespace kelidon::wordindex
