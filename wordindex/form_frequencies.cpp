#include "wordindex/form_frequencies.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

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

void FormFrequencies::Merge(FormFrequencies&& other) {
  if (counts_.form_count() == 0) {
    counts_ = std::move(other.counts_);
    return;
  }
  for (const WordCounts::Total& form : other.counts_.Totals())
    counts_.Add(form.text, 0, 0, form.total);
}

std::vector<FormFrequencies::Entry> FormFrequencies::Ranked(std::size_t top) const {
  const std::vector<WordCounts::Total> forms = counts_.Totals();
  text::IndexKeys keys(order_);
  for (const WordCounts::Total& form : forms) keys.Add(form.text);
  // By descending count; equal counts in the index's order, ties of that order by bytes.
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    if (forms[a].total != forms[b].total) return forms[a].total > forms[b].total;
    if (const int c = keys[a].compare(keys[b]); c != 0) return c < 0;
    return forms[a].text < forms[b].text;
  };
  std::vector<std::uint32_t> ranked(forms.size());
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i] = static_cast<std::uint32_t>(i);
  const std::size_t kept = top != 0 ? std::min(top, ranked.size()) : ranked.size();
  // Only the first `kept` need their places (a partial sort of all would be a heap sort).
  if (kept == ranked.size())
    std::sort(ranked.begin(), ranked.end(), before);
  else
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                      ranked.end(), before);
  std::vector<Entry> entries;
  entries.reserve(kept);
  for (std::size_t k = 0; k < kept; ++k)
    entries.push_back({std::string(forms[ranked[k]].text), forms[ranked[k]].total});
  return entries;
}

}  // namespace kelidon::wordindex
