// The matcher passes over text on a term's rarest letter and reads only the words around
// its places: whatever stands around that letter (a capital's marks before it, a hyphen that
// joins lines, a block's end, a word-start anchor's blank), it finds what the plain reading
// finds. The second term of a near search is read only where the first's hits can use it.
// And the letter search itself finds every place at every length and alignment.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/paged_file.h"
#include "support/matcher_scan.h"
#include "support/plain_matcher.h"
#include "text/letter_finder.h"

namespace kelidon::text {
namespace {

// One block of lines, each 80 followed by its text, closed by FE and zero filler; a line
// of "~" fills the block to `before` bytes first, so that a case can sit at a block's end.
std::vector<unsigned char> BlockOfLines(const std::vector<std::string>& lines,
                                        std::size_t before = 0) {
  std::vector<unsigned char> bytes;
  while (bytes.size() + 40 < before) {
    bytes.push_back(0x80);
    bytes.insert(bytes.end(), 30, 'X');
    bytes.push_back(' ');
  }
  for (const std::string& line : lines) {
    bytes.push_back(0x80);
    bytes.insert(bytes.end(), line.begin(), line.end());
  }
  bytes.push_back(0xFE);
  bytes.resize((bytes.size() + corpus::kBlockSize - 1) / corpus::kBlockSize * corpus::kBlockSize,
               0);
  return bytes;
}

struct SkipCase {
  const char* what;
  const char* pattern;
  int mode;  // 0 any, 1 prefix, 2 suffix, 3 exact
  int latin;
  std::vector<std::string> lines;
  std::size_t hits;
};

TEST(RareLetterSkip, FindsWhatThePlainReadingFinds) {
  const std::vector<SkipCase> cases = {
      {"a capital's marks stand before its rare letter", "L=A", 0, 0, {"GI *=LAG KAI"}, 1},
      {"a capital's letter before the rare one", "I)HSOU", 3, 0, {"DE *)IHSOU KAI"}, 1},
      {"a capital's letter before the rare one (any)", "I)HS", 0, 0, {"DE *)IHSOU=S"}, 1},
      {"the rare letter after a diacritic", "A)GAP", 1, 0, {"KAI A)GAPH/ A)GAQO/S"}, 1},
      {"the rare letter begins the next line", "LOGOS", 3, 0, {"KAI LO-", "GOS DE"}, 1},
      {"the rare letter ends a hyphenated line", "A)GAQOS", 3, 0, {"TO\\N A)G-", "AQO/N"}, 0},
      {"the rare letter ends a hyphenated line (any)", "A)GAQO", 0, 0, {"A)G-", "AQO/N"}, 1},
      {"the rare letter after a blank, word start", "GAR", 1, 0, {"OU) GA\\R E)GW"}, 1},
      {"the rare letter after a blank inside the term", "KAI GAR", 0, 0, {"KAI GA\\R OU"}, 1},
      {"the rare letter twice in the term", "GEG", 0, 0, {"GEGONE GEGE EGEG"}, 3},
      {"a bracket's number before the rare letter", "AGAQ", 0, 0, {"A[2GAQO/S"}, 1},
      {"Latin I and J alike on the rare letter", "IVSTVS", 3, 1, {"ET iustus IVSTVS"}, 2},
      {"no letter to skip on", "[AE]?", 0, 0, {"KAI TE E"}, 2},
  };
  for (const SkipCase& c : cases) {
    for (const std::size_t before : {std::size_t{0}, corpus::kBlockSize - 40}) {
      const std::vector<unsigned char> text = BlockOfLines(c.lines, before);
      const std::vector<std::int64_t> want =
          kelidon::testing::PlainMatcher::Find(c.pattern, c.mode, text, c.latin);
      const std::vector<std::int64_t> got =
          kelidon::testing::ScanText(c.pattern, c.mode, text, c.latin);
      EXPECT_EQ(got, want) << c.what << " (block filled to " << before << ")";
      EXPECT_EQ(want.size(), c.hits) << c.what << " (block filled to " << before << ")";
    }
  }
}

// Near, not near and followed by pass over the second term's text where no first-term hit
// can use it: the second term's hits at every distance around the first's, in one block and
// across a block's end, are judged as the plain reading judges them.
TEST(SecondTermSkip, JudgesTheFirstTermsHitsAsThePlainReadingDoes) {
  const std::string filler(60, 'X');
  for (const char* op : {"&&", "&!", "&<"}) {
    for (const int gap : {0, 30, 85, 86, 87, 88, 95, 120, 300}) {
      const std::string pattern = std::string("#100QEOS") + op + "PROS";
      // The second term before the first, after it, and the first at a block's end with the
      // second at the next block's start.
      std::vector<unsigned char> text = BlockOfLines(
          {filler + " PROS" + std::string(static_cast<std::size_t>(gap), ' ') + "QEOS " + filler,
           "QEOS" + std::string(static_cast<std::size_t>(gap), ' ') + " PROS KAI",
           filler + " QEOS"},
          corpus::kBlockSize - 300);
      const std::vector<unsigned char> next = BlockOfLines({" PROS " + filler, "KAI QEOS"});
      text.insert(text.end(), next.begin(), next.end());
      for (const int mode : {0, 3}) {
        const std::vector<std::int64_t> want =
            kelidon::testing::PlainMatcher::Find(pattern, mode, text, 0);
        EXPECT_EQ(kelidon::testing::ScanText(pattern, mode, text, 0), want)
            << pattern << " gap " << gap << " mode " << mode;
      }
    }
  }
}

TEST(LetterFinder, FindsEveryPlaceAtEveryLengthAndAlignment) {
  std::mt19937 random(7);
  const std::string alphabet = "gGaA )/*-\x80\xC7\xE7";  // 0xC7 | 0x20 is no letter
  for (const std::string letters : {"g", "ij"}) {
    const LetterFinder finder(letters);
    for (int round = 0; round < 200; ++round) {
      const std::size_t length = random() % 300;
      std::vector<unsigned char> data(length);
      for (unsigned char& b : data)
        b = static_cast<unsigned char>(alphabet[random() % alphabet.size()]);
      if (letters == "ij") {
        for (unsigned char& b : data) {
          if (b == 'g' || b == 'A') b = (random() & 1) ? 'J' : 'i';
        }
      }
      const auto is_letter = [&](unsigned char b) {
        return letters.find(static_cast<char>(b | 0x20)) != std::string::npos;
      };
      // Next, from every place.
      for (std::size_t from = 0; from <= length; ++from) {
        std::size_t want = from;
        while (want < length && !is_letter(data[want])) ++want;
        ASSERT_EQ(finder.Next(data.data(), from, length), want) << "length " << length;
      }
      // Mark, with and without the byte that may not stand before a place.
      for (const unsigned char not_after :
           {static_cast<unsigned char>(0), static_cast<unsigned char>(' ')}) {
        std::vector<std::uint64_t> bits((length + 63) / 64, ~std::uint64_t{0});
        finder.Mark(data.data(), length, bits.data(), not_after);
        for (std::size_t i = 0; i < length; ++i) {
          const bool want =
              is_letter(data[i]) && (not_after == 0 || i == 0 || data[i - 1] != not_after);
          ASSERT_EQ(((bits[i / 64] >> (i % 64)) & 1) != 0, want)
              << "length " << length << " byte " << i;
        }
        // Bits past the end stay clear, so that a scan of the last word stops at the end.
        if (length % 64 != 0) {
          ASSERT_EQ(bits.back() >> (length % 64), 0u) << length;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelidon::text
