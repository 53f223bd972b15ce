#include "wordindex/word_counts.h"

#include <algorithm>

namespace kelidon::wordindex {

std::uint64_t WordCounts::HashOf(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h | 1;
}

void WordCounts::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.form == 0) continue;
    std::size_t i = s.hash & mask;
    while (slots_[i].form != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

WordCounts::Form& WordCounts::Find(std::string_view form) {
  if ((data_.size() + 1) * 2 > slots_.size()) Grow();
  const std::uint64_t h = HashOf(form);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i].form != 0) {
    if (slots_[i].hash == h && data_[slots_[i].form - 1].text == form)
      return data_[slots_[i].form - 1];
    i = (i + 1) & mask;
  }
  data_.push_back(Form{std::string(form), 0, {}});
  slots_[i] = Slot{h, static_cast<std::uint32_t>(data_.size())};
  return data_.back();
}

void WordCounts::Add(std::string_view form, int author, int work, std::int64_t count) {
  Form& d = Find(form);
  const std::uint32_t value = AuthorWork(author, work);
  if (!d.works.empty() && d.works.back().first == value)
    d.works.back().second += count;
  else
    d.works.emplace_back(value, count);
  d.total += count;
  occurrences_ += count;
}

void WordCounts::AddForm(std::string_view form) {
  Find(form);
}

std::vector<WordCounts::Form> WordCounts::Sorted(IndexOrder order) const {
  std::vector<Form> out;
  out.reserve(data_.size());
  for (const Form& data : data_) {
    Form f = data;
    std::sort(f.works.begin(), f.works.end());
    // Merge the runs of one work that came apart.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < f.works.size(); ++i) {
      if (kept > 0 && f.works[kept - 1].first == f.works[i].first)
        f.works[kept - 1].second += f.works[i].second;
      else
        f.works[kept++] = f.works[i];
    }
    f.works.resize(kept);
    out.push_back(std::move(f));
  }
  std::sort(out.begin(), out.end(), [order](const Form& a, const Form& b) {
    const int ba = BucketOf(a.text, order), bb = BucketOf(b.text, order);
    if (ba != bb) return ba < bb;
    if (const int c = CompareForms(a.text, b.text, order); c != 0) return c < 0;
    return a.text < b.text;
  });
  return out;
}

}  // namespace kelidon::wordindex
