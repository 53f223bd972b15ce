#include "wordindex/word_counts.h"

#include <algorithm>

namespace kelidon::wordindex {

void WordCounts::Add(std::string_view form, int author, int work, std::int64_t count) {
  auto it = forms_.find(form);
  if (it == forms_.end()) it = forms_.emplace(std::string(form), Data{}).first;
  Data& d = it->second;
  const std::uint32_t value = AuthorWork(author, work);
  if (!d.works.empty() && d.works.back().first == value)
    d.works.back().second += count;
  else
    d.works.emplace_back(value, count);
  d.total += count;
  occurrences_ += count;
}

void WordCounts::AddForm(std::string_view form) {
  if (forms_.find(form) == forms_.end()) forms_.emplace(std::string(form), Data{});
}

std::vector<WordCounts::Form> WordCounts::Sorted(IndexOrder order) const {
  std::vector<Form> out;
  out.reserve(forms_.size());
  for (const auto& [text, data] : forms_) {
    Form f{text, data.total, data.works};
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
