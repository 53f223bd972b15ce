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

// Appends the letters key of a form to `out`.
void AppendLetters(std::string_view form, const LetterFold& fold, std::string& out) {
  for (const char c : form)
    if (const char letter = fold[static_cast<unsigned char>(c)]; letter != 0) out += letter;
}

}  // namespace

std::string LettersOf(std::string_view form, text::IndexOrder order) {
  std::string letters;
  AppendLetters(form, FoldOf(order), letters);
  return letters;
}

void FormFrequencies::Add(std::span<const std::string_view> forms) {
  if (key_ == FrequencyKey::kForm) {
    counts_.AddAll(forms.data(), forms.size(), 0, 0);
    return;
  }
  // The keys are gathered end to end first and viewed once the buffer no longer moves,
  // so that the table takes the batch as a whole.
  letters_.clear();
  ends_.clear();
  const LetterFold& fold = FoldOf(order_);
  for (const std::string_view form : forms) {
    AppendLetters(form, fold, letters_);
    if (ends_.empty() ? !letters_.empty() : letters_.size() > ends_.back())
      ends_.push_back(letters_.size());
  }
  keys_.clear();
  std::size_t from = 0;
  for (const std::size_t end : ends_) {
    keys_.emplace_back(letters_.data() + from, end - from);
    from = end;
  }
  counts_.AddAll(keys_.data(), keys_.size(), 0, 0);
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
