#include "wordindex/form_frequencies.h"

#include <algorithm>
#include <array>

namespace kelidon::wordindex {

namespace {

// What each byte of a form adds to its letters key: itself, S for final sigma J, a Latin
// capital's lower case, or nothing (0) for a byte the order does not rank. A table, as
// every byte of the counted texts passes through it.
using LetterFold = std::array<char, 256>;

LetterFold MakeFold(text::IndexOrder order) {
  LetterFold fold{};
  for (int c = 1; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    if (text::CollationValue(ch, order) == 0) continue;
    if (order == text::IndexOrder::kLatin)
      fold[static_cast<std::size_t>(c)] =
          ch >= 'A' && ch <= 'Z' ? static_cast<char>(c - 'A' + 'a') : ch;
    else
      fold[static_cast<std::size_t>(c)] = ch == 'J' ? 'S' : ch;
  }
  return fold;
}

const LetterFold& FoldOf(text::IndexOrder order) {
  static const LetterFold greek = MakeFold(text::IndexOrder::kGreek);
  static const LetterFold latin = MakeFold(text::IndexOrder::kLatin);
  return order == text::IndexOrder::kLatin ? latin : greek;
}

// Writes the letters key of a form at `to`, which has room for the whole form, and returns
// its end. A byte that adds nothing is written and then written over, without a branch.
char* FoldLetters(std::string_view form, const LetterFold& fold, char* to) {
  for (const char c : form) {
    const char letter = fold[static_cast<unsigned char>(c)];
    *to = letter;
    to += letter != 0;
  }
  return to;
}

}  // namespace

std::string LettersOf(std::string_view form, text::IndexOrder order) {
  std::string letters(form.size(), '\0');
  letters.resize(
      static_cast<std::size_t>(FoldLetters(form, FoldOf(order), letters.data()) - letters.data()));
  return letters;
}

void FormFrequencies::Add(std::span<const std::string_view> forms) {
  if (key_ == FrequencyKey::kForm) {
    counts_.AddPadded(forms.data(), forms.size(), 0, 0);
    return;
  }
  // The keys end to end in one buffer that holds every byte of the batch's forms (a key is
  // never longer than its form), so that its views stay put and the table takes the batch
  // as a whole; padded after them, as the forms were.
  std::size_t bytes = WordCounts::kFormSlack;
  for (const std::string_view form : forms) bytes += form.size();
  if (letters_.size() < bytes) letters_.resize(bytes);
  const LetterFold& fold = FoldOf(order_);
  char* to = letters_.data();
  keys_.clear();
  for (const std::string_view form : forms) {
    char* const key = to;
    to = FoldLetters(form, fold, to);
    if (to != key) keys_.emplace_back(key, static_cast<std::size_t>(to - key));
  }
  counts_.AddPadded(keys_.data(), keys_.size(), 0, 0);
}

void FormFrequencies::Merge(const FormFrequencies& other) {
  const WordCounts::SortedForms sorted = other.counts_.Sorted(other.order_);
  for (const WordCounts::Form& form : sorted.forms) counts_.Add(form.text, 0, 0, form.total);
}

std::vector<FormFrequencies::Entry> FormFrequencies::Ranked(std::size_t top) const {
  const WordCounts::SortedForms sorted = counts_.Sorted(order_);
  std::vector<const WordCounts::Form*> ranked;
  ranked.reserve(sorted.forms.size());
  for (const WordCounts::Form& form : sorted.forms) ranked.push_back(&form);
  // Stable: equal counts keep the index's order.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto* a, const auto* b) { return a->total > b->total; });
  if (top != 0 && ranked.size() > top) ranked.resize(top);
  std::vector<Entry> entries;
  entries.reserve(ranked.size());
  for (const WordCounts::Form* form : ranked)
    entries.push_back({std::string(form->text), form->total});
  return entries;
}

}  // namespace kelidon::wordindex
