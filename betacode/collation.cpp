/*
 * Maps bytes to ranks through two tables built at compile time, then compares words or builds sort
 * keys from those ranks. The Greek and Latin functions differ only in the table they pass to the
 * shared helpers. Compare and AppendKey must keep the same end test and the same treatment of rank
 * 0, or sorted keys would disagree with direct comparison.
 */
#include "betacode/collation.h"

#include <array>
#include <cstdint>

namespace kelidon::betacode {

namespace {

using RankTable = std::array<std::uint8_t, 256>;

constexpr RankTable MakeGreekRanks() {
  RankTable r{};
  constexpr std::string_view kOrder = "'ABGDEVZHQIKLMNCOPRS";
  constexpr std::string_view kAfterSigma = "TUFXYW";
  std::uint8_t rank = 0;
  // The increment comes before the store, so ranks start at 1 and 0 stays free for unlisted bytes.
  for (char c : kOrder) r[static_cast<unsigned char>(c)] = ++rank;
  r['J'] = rank;  // J is a sigma
  for (char c : kAfterSigma) r[static_cast<unsigned char>(c)] = ++rank;
  return r;
}

constexpr RankTable MakeLatinRanks() {
  RankTable r{};
  for (int i = 0; i < 26; ++i) {
    r[static_cast<unsigned>('A' + i)] = static_cast<std::uint8_t>(i + 1);
    r[static_cast<unsigned>('a' + i)] = static_cast<std::uint8_t>(i + 1);
  }
  return r;
}

constexpr RankTable kGreekRanks = MakeGreekRanks();
constexpr RankTable kLatinRanks = MakeLatinRanks();

// A text ends at its view's end or at a zero byte, as stored words do.
bool EndsAt(std::string_view s, std::size_t i) {
  return i == s.size() || s[i] == '\0';
}

int Compare(std::string_view a, std::string_view b, const RankTable& ranks) {
  std::size_t i = 0, j = 0;
  for (;;) {
    if (EndsAt(a, i)) return EndsAt(b, j) ? 0 : -1;
    if (EndsAt(b, j)) return 1;
    const unsigned ra = ranks[static_cast<unsigned char>(a[i])];
    const unsigned rb = ranks[static_cast<unsigned char>(b[j])];
    if (ra == rb) {
      ++i;
      ++j;
    } else if (ra != 0 && rb != 0) {
      return ra < rb ? -1 : 1;
    } else if (ra == 0) {
      // Only the side at an unranked character moves: for "A)B" against "AB", ")" is skipped while
      // b waits at B.
      ++i;
    } else {
      ++j;
    }
  }
}

void AppendKey(std::string_view word, const RankTable& ranks, std::string& key) {
  std::uint32_t after_last = 0;
  for (std::size_t i = 0; !EndsAt(word, i); ++i) {
    const std::uint8_t rank = ranks[static_cast<unsigned char>(word[i])];
    if (rank == 0) {
      ++after_last;
    } else {
      key += static_cast<char>(rank);
      after_last = 0;
    }
  }
  // Being below every rank, the 0 sorts a word before its extensions: "A" goes on 02 00, "AB" 02
  // 03.
  key += '\0';
  for (int shift = 24; shift >= 0; shift -= 8) key += static_cast<char>(after_last >> shift & 0xFF);
}

}  // namespace

int CompareGreek(std::string_view a, std::string_view b) {
  return Compare(a, b, kGreekRanks);
}
int CompareLatin(std::string_view a, std::string_view b) {
  return Compare(a, b, kLatinRanks);
}

int GreekRank(char c) {
  return kGreekRanks[static_cast<unsigned char>(c)];
}
int LatinRank(char c) {
  return kLatinRanks[static_cast<unsigned char>(c)];
}

void AppendGreekKey(std::string_view word, std::string& key) {
  AppendKey(word, kGreekRanks, key);
}
void AppendLatinKey(std::string_view word, std::string& key) {
  AppendKey(word, kLatinRanks, key);
}

}  // namespace kelidon::betacode
