#include "wordindex/word_counts.h"

#include <algorithm>
#include <cstring>

namespace kelidon::wordindex {

std::uint64_t WordCounts::HashOf(std::string_view s) {
  // Eight bytes a step: forms are short, and the hash is taken once per word.
  constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = s.size() * k;
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t w;
  for (; n >= 8; n -= 8, p += 8) {
    std::memcpy(&w, p, 8);
    h = (h ^ w) * k;
    h ^= h >> 31;
  }
  if (n > 0) {
    w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * k;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

std::string_view WordCounts::TextOf(std::uint32_t unit) const {
  const Entry& e = arena_[unit];
  return {reinterpret_cast<const char*>(&arena_[unit + 1]), e.length};
}

void WordCounts::Grow() {
  slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint32_t unit : offsets_) {
    const std::uint64_t h = HashOf(TextOf(unit));
    std::size_t i = h & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = Slot{static_cast<std::uint32_t>(h >> 32), unit + 1};
  }
}

void WordCounts::Reserve(std::size_t more) {
  while ((offsets_.size() + more) * 2 > slots_.size()) Grow();
}

WordCounts::Entry& WordCounts::Find(std::string_view form, std::uint64_t h) {
  Reserve(1);
  const auto tag = static_cast<std::uint32_t>(h >> 32);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i].entry != 0) {
    if (slots_[i].tag == tag) {
      const std::uint32_t unit = slots_[i].entry - 1;
      Entry& e = arena_[unit];
      if (e.length == form.size() && std::memcmp(&arena_[unit + 1], form.data(), form.size()) == 0)
        return e;
    }
    i = (i + 1) & mask;
  }
  // A new form: its entry, then its bytes in whole units.
  const auto unit = static_cast<std::uint32_t>(arena_.size());
  const std::size_t units = 1 + (form.size() + sizeof(Entry) - 1) / sizeof(Entry);
  if (arena_.capacity() < arena_.size() + units)
    arena_.reserve(std::max<std::size_t>(arena_.size() * 2, 4096));
  arena_.resize(arena_.size() + units);
  Entry& e = arena_[unit];
  e.index = static_cast<std::uint32_t>(offsets_.size());
  e.length = static_cast<std::uint32_t>(form.size());
  if (!form.empty()) std::memcpy(&arena_[unit + 1], form.data(), form.size());
  offsets_.push_back(unit);
  slots_[i] = Slot{tag, unit + 1};
  return e;
}

void WordCounts::Add(std::string_view form, int author, int work, std::int64_t count) {
  Count(Find(form), AuthorWork(author, work), count);
}

void WordCounts::AddAll(const std::string_view* forms, std::size_t n, int author, int work) {
  const std::uint32_t value = AuthorWork(author, work);
  constexpr std::size_t kGroup = 16;
  std::uint64_t hashes[kGroup];
  while (n > 0) {
    const std::size_t m = std::min(n, kGroup);
    Reserve(m);  // the mask stays the same through the group
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < m; ++k) {
      hashes[k] = HashOf(forms[k]);
      __builtin_prefetch(&slots_[hashes[k] & mask]);
    }
    for (std::size_t k = 0; k < m; ++k) {
      const std::uint32_t entry = slots_[hashes[k] & mask].entry;
      if (entry != 0) __builtin_prefetch(&arena_[entry - 1]);
    }
    for (std::size_t k = 0; k < m; ++k) Count(Find(forms[k], hashes[k]), value, 1);
    forms += m;
    n -= m;
  }
}

void WordCounts::Count(Entry& e, std::uint32_t value, std::int64_t count) {
  if (e.has_run != 0 && e.work == value) {
    e.count += count;
  } else {
    if (e.has_run != 0) runs_.push_back(Run{e.index, e.work, e.count});
    e.work = value;
    e.count = count;
    e.has_run = 1;
  }
  occurrences_ += count;
}

void WordCounts::AddForm(std::string_view form) {
  Find(form);
}

std::vector<WordCounts::Form> WordCounts::Sorted(IndexOrder order) const {
  const std::size_t n = offsets_.size();
  // The finished runs grouped by form, each form's in the order they ended.
  std::vector<std::uint32_t> first(n + 1, 0);
  for (const Run& r : runs_) ++first[r.index + 1];
  for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
  std::vector<std::pair<std::uint32_t, std::int64_t>> grouped(runs_.size());
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (const Run& r : runs_) grouped[next[r.index]++] = {r.work, r.count};
  }

  // The index order, buckets worked out once a form.
  std::vector<int> buckets(n);
  for (std::size_t i = 0; i < n; ++i) buckets[i] = BucketOf(TextOf(offsets_[i]), order);
  std::vector<std::uint32_t> ranked(n);
  for (std::size_t i = 0; i < n; ++i) ranked[i] = static_cast<std::uint32_t>(i);
  std::sort(ranked.begin(), ranked.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (buckets[a] != buckets[b]) return buckets[a] < buckets[b];
    const std::string_view ta = TextOf(offsets_[a]), tb = TextOf(offsets_[b]);
    if (const int c = CompareForms(ta, tb, order); c != 0) return c < 0;
    return ta < tb;
  });

  std::vector<Form> out(n);
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = ranked[k];
    const Entry& e = arena_[offsets_[i]];
    Form& f = out[k];
    f.text = TextOf(offsets_[i]);
    f.works.reserve(first[i + 1] - first[i] + 1);
    f.works.assign(grouped.begin() + first[i], grouped.begin() + first[i + 1]);
    if (e.has_run != 0) f.works.emplace_back(e.work, e.count);
    for (const auto& w : f.works) f.total += w.second;
    std::sort(f.works.begin(), f.works.end());
    // Merge the runs of one work that came apart.
    std::size_t kept = 0;
    for (std::size_t j = 0; j < f.works.size(); ++j) {
      if (kept > 0 && f.works[kept - 1].first == f.works[j].first)
        f.works[kept - 1].second += f.works[j].second;
      else
        f.works[kept++] = f.works[j];
    }
    f.works.resize(kept);
  }
  return out;
}

}  // namespace kelidon::wordindex
