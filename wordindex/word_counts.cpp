#include "wordindex/word_counts.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace kelidon::wordindex {

namespace {

std::uint64_t Load64(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

std::uint32_t Load32(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// The last 1 to 7 bytes of a form as one word, without a call to memcpy: two loads that
// may overlap (4 to 7 bytes), or the first, middle and last byte (1 to 3).
std::uint64_t Tail(const char* p, std::size_t n) {
  if (n >= 4) return Load32(p) | static_cast<std::uint64_t>(Load32(p + n - 4)) << 32;
  return static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
         static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
}

// memcmp(a, b, n) == 0 for short forms, inline.
bool SameBytes(const char* a, const char* b, std::size_t n) {
  for (; n >= 8; n -= 8, a += 8, b += 8)
    if (Load64(a) != Load64(b)) return false;
  return n == 0 || Tail(a, n) == Tail(b, n);
}

std::uint32_t Saturated(std::int64_t count) {
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(count, 0, UINT32_MAX));
}

}  // namespace

inline WordCounts::ShortKey WordCounts::KeyOf(std::string_view s) {
  // Loads only the form's own bytes, overlapping where it is not a whole number of words:
  // bytes that two loads both bring stand in the same place in each.
  const char* p = s.data();
  const std::size_t n = s.size();
  if (n >= 8) {
    const std::uint64_t last = Load64(p + n - 8);
    return {Load64(p), n == 8 ? 0 : last >> (8 * (16 - n))};
  }
  if (n >= 4)
    return {Load32(p) | static_cast<std::uint64_t>(Load32(p + n - 4)) << (8 * (n - 4)), 0};
  if (n == 0) return {0, 0};
  return {static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
              static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << (8 * (n / 2)) |
              static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << (8 * (n - 1)),
          0};
}

// The bytes of the first n (0 to 16) of a short key's two words.
struct KeyMasks {
  std::uint64_t lo[WordCounts::kFormSlack + 1], hi[WordCounts::kFormSlack + 1];
};
constexpr KeyMasks MakeKeyMasks() {
  KeyMasks masks{};
  for (std::size_t n = 0; n <= WordCounts::kFormSlack; ++n) {
    masks.lo[n] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
    masks.hi[n] = n >= 16 ? ~std::uint64_t{0} : n > 8 ? (std::uint64_t{1} << (8 * (n - 8))) - 1 : 0;
  }
  return masks;
}
constexpr KeyMasks kKeyMasks = MakeKeyMasks();

inline WordCounts::ShortKey WordCounts::PaddedKeyOf(std::string_view s) {
  static_assert(kShortForm == kFormSlack);
  const char* p = s.data();
  return {Load64(p) & kKeyMasks.lo[s.size()], Load64(p + 8) & kKeyMasks.hi[s.size()]};
}

template <bool kPadded>
inline WordCounts::Probe WordCounts::ProbeOf(std::string_view s) {
  constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
  Probe probe{};
  std::uint64_t h = s.size() * k;
  if (s.size() <= kShortForm) {
    // Most forms: one key for the hash and for the comparison with the stored form.
    probe.key = kPadded ? PaddedKeyOf(s) : KeyOf(s);
    h = (h ^ probe.key.lo) * k;
    h ^= h >> 31;
    h = (h ^ probe.key.hi) * k;
  } else {
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; n -= 8, p += 8) {
      h = (h ^ Load64(p)) * k;
      h ^= h >> 31;
    }
    if (n > 0) h = (h ^ Tail(p, n)) * k;
  }
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  probe.hash = h;
  return probe;
}

std::string_view WordCounts::TextOf(std::uint32_t unit) const {
  const Entry& e = arena_[unit];
  return {reinterpret_cast<const char*>(&arena_[unit + 1]), e.length};
}

void WordCounts::Grow() {
  slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint32_t unit : offsets_) {
    const std::uint64_t h = ProbeOf<false>(TextOf(unit)).hash;
    std::size_t i = h & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    slots_[i] = Slot{static_cast<std::uint32_t>(h >> 32), unit + 1};
  }
}

inline WordCounts::Entry& WordCounts::Find(std::string_view form, const Probe& probe) {
  const std::uint64_t h = probe.hash;
  const auto tag = static_cast<std::uint32_t>(h >> 32);
  const std::size_t mask = slots_.size() - 1;
  const bool short_form = form.size() <= kShortForm;
  for (std::size_t i = h & mask; slots_[i].entry != 0; i = (i + 1) & mask) {
    if (slots_[i].tag != tag) continue;
    const std::uint32_t unit = slots_[i].entry - 1;
    Entry& e = arena_[unit];
    const char* stored = reinterpret_cast<const char*>(&arena_[unit + 1]);
    // A short form's bytes lie in one unit, zero after them: two words compare it whole.
    if (e.length != form.size()) continue;
    if (short_form ? Load64(stored) == probe.key.lo && Load64(stored + 8) == probe.key.hi
                   : SameBytes(stored, form.data(), form.size()))
      return e;
  }
  return Insert(form, h);
}

WordCounts::Entry& WordCounts::Find(std::string_view form) {
  if (slots_.empty()) Grow();
  return Find(form, ProbeOf<false>(form));
}

WordCounts::Entry& WordCounts::Insert(std::string_view form, std::uint64_t h) {
  if ((offsets_.size() + 1) * 2 > slots_.size()) Grow();  // at most half full
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  while (slots_[i].entry != 0) i = (i + 1) & mask;
  // The entry, then the form's bytes in whole units.
  const auto unit = static_cast<std::uint32_t>(arena_.size());
  // At least one unit for the bytes, even of an empty form, so that a short form's two
  // words can always be read.
  static_assert(sizeof(Entry) >= kShortForm);
  const std::size_t units =
      1 + std::max<std::size_t>(1, (form.size() + sizeof(Entry) - 1) / sizeof(Entry));
  if (arena_.capacity() < arena_.size() + units)
    arena_.reserve(std::max<std::size_t>(arena_.size() * 2, 4096));
  arena_.resize(arena_.size() + units);
  Entry& e = arena_[unit];
  e.index = static_cast<std::uint32_t>(offsets_.size());
  e.length = static_cast<std::uint32_t>(form.size());
  if (!form.empty()) std::memcpy(&arena_[unit + 1], form.data(), form.size());
  offsets_.push_back(unit);
  slots_[i] = Slot{static_cast<std::uint32_t>(h >> 32), unit + 1};
  return e;
}

inline void WordCounts::Count(Entry& e, std::uint32_t value, std::int64_t count) {
  if (e.has_run != 0 && e.work == value) {
    e.count += count;
  } else {
    if (e.has_run != 0) EndRun(e);
    e.work = value;
    e.count = count;
    e.has_run = 1;
  }
  occurrences_ += count;
}

void WordCounts::EndRun(const Entry& e) {
  constexpr std::int64_t kMostInRun = UINT32_MAX;
  std::int64_t left = e.count;
  for (; left > kMostInRun; left -= kMostInRun) runs_.push_back(Run{e.index, e.work, UINT32_MAX});
  runs_.push_back(Run{e.index, e.work, static_cast<std::uint32_t>(left)});
}

void WordCounts::Add(std::string_view form, int author, int work, std::int64_t count) {
  Count(Find(form), AuthorWork(author, work), std::max<std::int64_t>(count, 0));
}

void WordCounts::AddPadded(const std::string_view* forms, std::size_t n, int author, int work) {
  const std::uint32_t value = AuthorWork(author, work);
  // A pipeline of three steps, each kAhead forms behind the next: hash a form and fetch
  // its table slot; fetch the entry that the slot names; count the form. The cache misses
  // of many forms are then under way at once instead of one after another.
  constexpr std::size_t kAhead = 8;
  constexpr std::size_t kRing = 2 * kAhead;
  Probe probes[kRing];
  if (slots_.empty()) Grow();
  for (std::size_t k = 0; k < n + 2 * kAhead; ++k) {
    if (k >= 2 * kAhead) {
      const std::size_t j = k - 2 * kAhead;
      Count(Find(forms[j], probes[j % kRing]), value, 1);
    }
    if (k >= kAhead && k - kAhead < n) {
      const std::uint64_t h = probes[(k - kAhead) % kRing].hash;
      const std::uint32_t entry = slots_[h & (slots_.size() - 1)].entry;
      if (entry != 0) __builtin_prefetch(&arena_[entry - 1]);
    }
    if (k < n) {
      probes[k % kRing] = ProbeOf<true>(forms[k]);
      __builtin_prefetch(&slots_[probes[k % kRing].hash & (slots_.size() - 1)]);
    }
  }
}

void WordCounts::AddForm(std::string_view form) {
  Find(form);
}

void WordCounts::Merge(const WordCounts& other) {
  if (slots_.empty()) Grow();
  // The arena units of the other's forms here, all found before any is counted: a form
  // added here may move the arena.
  std::vector<std::uint32_t> unit_of(other.offsets_.size());
  for (std::size_t i = 0; i < other.offsets_.size(); ++i)
    unit_of[i] = static_cast<std::uint32_t>(&Find(other.TextOf(other.offsets_[i])) - arena_.data());
  for (const Run& r : other.runs_) Count(arena_[unit_of[r.index]], r.work, r.count);
  for (std::size_t i = 0; i < other.offsets_.size(); ++i)
    if (const Entry& e = other.arena_[other.offsets_[i]]; e.has_run != 0)
      Count(arena_[unit_of[i]], e.work, e.count);
}

std::vector<WordCounts::Total> WordCounts::Totals() const {
  std::vector<Total> totals(offsets_.size());
  for (std::size_t i = 0; i < offsets_.size(); ++i) {
    const Entry& e = arena_[offsets_[i]];
    totals[i] = {TextOf(offsets_[i]), e.has_run != 0 ? e.count : 0};
  }
  for (const Run& r : runs_) totals[r.index].total += r.count;
  return totals;
}

WordCounts::SortedForms WordCounts::Sorted(text::IndexOrder order) const {
  const std::size_t n = offsets_.size();
  // The index order, from keys made once a form.
  text::IndexKeys keys(order);
  for (std::size_t i = 0; i < n; ++i) keys.Add(TextOf(offsets_[i]));
  std::vector<std::uint32_t> ranked(n);
  for (std::size_t i = 0; i < n; ++i) ranked[i] = static_cast<std::uint32_t>(i);
  std::sort(ranked.begin(), ranked.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (const int c = keys[a].compare(keys[b]); c != 0) return c < 0;
    return TextOf(offsets_[a]) < TextOf(offsets_[b]);
  });

  // Each form's runs (the finished ones and its current one) get a place in the shared
  // buffer, the forms' places in index order.
  std::vector<std::uint32_t> runs_of(n, 0);
  for (const Run& r : runs_) ++runs_of[r.index];
  for (std::size_t i = 0; i < n; ++i)
    if (arena_[offsets_[i]].has_run != 0) ++runs_of[i];
  std::vector<std::size_t> next(n);
  std::size_t place = 0;
  for (const std::uint32_t i : ranked) {
    next[i] = place;
    place += runs_of[i];
  }
  SortedForms out;
  out.works.resize(place);
  for (const Run& r : runs_) out.works[next[r.index]++] = {r.work, r.count};
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& e = arena_[offsets_[i]];
    if (e.has_run != 0) out.works[next[i]++] = {e.work, Saturated(e.count)};
  }

  // Each form's runs sorted by work, the runs of one work that came apart merged; the
  // merged lists close up towards the buffer's start.
  out.forms.resize(n);
  std::size_t from = 0, kept = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = ranked[k];
    const auto first = out.works.begin() + static_cast<std::ptrdiff_t>(from);
    const auto last = first + runs_of[i];
    Form& f = out.forms[k];
    f.text = TextOf(offsets_[i]);
    for (auto w = first; w != last; ++w) f.total += w->count;
    if (const Entry& e = arena_[offsets_[i]]; e.has_run != 0)
      f.total += e.count - Saturated(e.count);  // the current run, exact
    if (!std::is_sorted(first, last)) std::sort(first, last);
    const std::size_t start = kept;
    for (auto w = first; w != last; ++w) {
      if (kept > start && out.works[kept - 1].work == w->work)
        out.works[kept - 1].count = Saturated(std::int64_t{out.works[kept - 1].count} + w->count);
      else
        out.works[kept++] = *w;
    }
    from += runs_of[i];
    f.works = {out.works.data() + start, kept - start};
  }
  return out;
}

}  // namespace kelidon::wordindex
