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
std::size_t Length(std::string_view s) {
  const auto nul = s.find('\0');
  return nul == std::string_view::npos ? s.size() : nul;
}

int Compare(std::string_view a, std::string_view b, const RankTable& ranks) {
  const std::size_t na = Length(a), nb = Length(b);
  std::size_t i = 0, j = 0;
  for (;;) {
    if (i == na) return j < nb ? -1 : 0;
    if (j == nb) return 1;
    const unsigned ra = ranks[static_cast<unsigned char>(a[i])];
    const unsigned rb = ranks[static_cast<unsigned char>(b[j])];
    if (ra == rb) {
      ++i;
      ++j;
    } else if (ra != 0 && rb != 0) {
      return ra < rb ? -1 : 1;
    } else if (ra == 0) {
      ++i;
    } else {
      ++j;
    }
  }
}

}  // namespace

int CompareGreek(std::string_view a, std::string_view b) {
  return Compare(a, b, kGreekRanks);
}
int CompareLatin(std::string_view a, std::string_view b) {
  return Compare(a, b, kLatinRanks);
}

}  // namespace kelidon::betacode
