// The matcher against the plain reference (support/plain_matcher.h) on random texts: ID
// runs with every operand value 0x80-0xFF (0xFE among them) at block starts and inside
// blocks, words at block ends, hyphenations within a block and across block ends,
// capitals with breathings, all-capitals words, punctuation without blanks; every mode and
// every operator.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "support/matcher_scan.h"
#include "support/plain_matcher.h"
#include "text/hit_sink.h"
#include "text/text_matcher.h"

namespace kelidon::text {
namespace {

constexpr std::size_t kBlock = 8192;

std::vector<std::int64_t> Scanned(std::string_view pattern, int mode,
                                  const std::vector<unsigned char>& bytes, int latin) {
  return kelidon::testing::ScanText(pattern, mode, bytes, latin);
}

// Words from few letters, so that patterns meet many near misses (ANANAS for ANAS).
class RandomText {
 public:
  explicit RandomText(std::uint32_t seed) : random_(seed) {}

  std::string Word() {
    static constexpr std::string_view kLetters = "ANSKIOLGE";
    std::string word;
    const bool all_capitals = Chance(30);
    for (int n = 1 + Below(6); n > 0; --n) {
      const char letter = kLetters[static_cast<std::size_t>(Below(kLetters.size()))];
      if (all_capitals || (word.empty() && Chance(8))) {
        word += '*';
        if (Chance(2)) word += ")(/="[Below(4)];  // a capital's marks before its letter
        word += letter;
      } else {
        word += letter;
        if (Chance(4)) word += ")(/\\=|"[Below(6)];
      }
      if (Chance(40)) word += "[]"[Below(2)];
      if (Chance(60)) word += std::to_string(Below(10));
    }
    if (Chance(15)) word += '\'';
    return word;
  }

  std::string Line() {
    std::string line;
    for (int n = Below(8); n > 0; --n) {
      line += Word();
      line += Chance(5) ? ",.:-"[Below(4)] : ' ';
      if (Chance(10)) line += ' ';
    }
    if (Chance(4) && !line.empty()) {
      line.back() = '-';  // hyphenated at the line's end
    } else if (Chance(3)) {
      line += Word();
      line += '-';
    }
    return line;
  }

  // An ID run: usually z := z + 1, now and then an operation with operands of any value, and
  // now and then the start of another work (level b := "1" or "2").
  std::vector<unsigned char> Run(bool block_start) {
    const bool new_work = block_start ? Chance(4) : Chance(40);
    if (!block_start && !new_work && !Chance(6)) return {0x80};
    std::vector<unsigned char> run;
    if (new_work) work_ = 3 - work_;
    if (block_start || new_work) run = {0xEF, 0x81, static_cast<unsigned char>(0xB0 + work_), 0xFF};
    const auto operand = [&] { return static_cast<unsigned char>(0x80 | Below(128)); };
    switch (Below(4)) {
      case 0:
        run.insert(run.end(), {0x88, operand()});  // z := 0..127
        break;
      case 1:
        run.insert(run.end(), {0x8B, operand(), operand()});  // z := 14 bits
        break;
      case 2:
        run.insert(run.end(), {0x98, operand(), 0x88, 0xFE});  // y := ..., z := 126
        break;
      default:
        run.insert(run.end(), {0x8B, 0x81, 0xFE});  // z := 254
    }
    return run;
  }

  std::vector<unsigned char> Text(int blocks) {
    std::vector<unsigned char> bytes;
    for (int b = 0; b < blocks; ++b) {
      std::vector<unsigned char> block;
      // Some blocks end a few bytes short of 8192, some fill it to the last byte.
      const std::size_t room = Chance(3) ? kBlock : kBlock - 1 - Below(40);
      for (bool first = true;; first = false) {
        std::vector<unsigned char> line = Run(first);
        const std::string text = Line();
        line.insert(line.end(), text.begin(), text.end());
        if (block.size() + line.size() > room) {
          // Fill the rest with one line cut to fit, so the block's last word is cut at its
          // end: a word at a block's end.
          const std::size_t rest = room - block.size();
          if (rest > line.size() / 2 && rest > 4) {
            line.resize(rest);
            while (line.back() >= 0x80) line.pop_back();
            block.insert(block.end(), line.begin(), line.end());
          }
          break;
        }
        block.insert(block.end(), line.begin(), line.end());
      }
      if (block.size() < kBlock) block.push_back(0xFE);
      block.resize(kBlock, 0);
      bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
  }

  std::string Pattern() {
    static constexpr std::string_view kLetters = "ANSKIOLGE";
    std::string term;
    for (int n = 1 + Below(4); n > 0; --n) {
      const int kind = Below(10);
      if (kind == 0 && n > 1) {
        term += '?';
      } else if (kind == 1 && n > 1) {
        term += "[^S]";
      } else if (kind == 2) {
        term += "[AN]";
      } else {
        term += kLetters[static_cast<std::size_t>(Below(kLetters.size()))];
        if (Chance(5)) term += ")(/="[Below(4)];
      }
    }
    return term;
  }

  std::string TwoTerms() {
    std::string pattern = Pattern();
    if (Chance(2)) return pattern;
    if (Chance(2)) pattern = "#" + std::to_string(Below(300)) + (Chance(2) ? " " : "") + pattern;
    const char* operators[] = {"&&", "&!", "&<", "||"};
    const std::string blank = Chance(2) ? " " : "";
    return pattern + blank + operators[Below(4)] + blank + Pattern();
  }

  int Below(std::size_t n) { return static_cast<int>(random_() % n); }
  bool Chance(int one_in) { return Below(static_cast<std::size_t>(one_in)) == 0; }

 private:
  std::mt19937 random_;
  int work_ = 1;
};

// Where two lists of hits first differ, with the text around it (ID bytes as <hex>).
std::string FirstDifference(const std::vector<std::int64_t>& got,
                            const std::vector<std::int64_t>& want,
                            const std::vector<unsigned char>& text) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  const std::int64_t at = i < got.size() && i < want.size() ? std::min(got[i], want[i])
                          : i < got.size()                  ? got[i]
                          : i < want.size()                 ? want[i]
                                                            : 0;
  std::string out = "first difference at hit " + std::to_string(i) + ": got " +
                    (i < got.size() ? std::to_string(got[i]) : "none") + ", wanted " +
                    (i < want.size() ? std::to_string(want[i]) : "none") + "; text from " +
                    std::to_string(std::max<std::int64_t>(0, at - 30)) + ": ";
  for (std::int64_t k = std::max<std::int64_t>(0, at - 30);
       k < std::min<std::int64_t>(static_cast<std::int64_t>(text.size()), at + 30); ++k) {
    const unsigned char c = text[static_cast<std::size_t>(k)];
    if (c >= 0x80 || c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

TEST(MatcherReference, TheMatcherFindsWhatThePlainReadingFinds) {
  int compared = 0, with_hits = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    RandomText random(seed);
    const std::vector<unsigned char> text = random.Text(3);
    for (int latin = 0; latin < 2; ++latin) {
      for (int k = 0; k < 12; ++k) {
        const std::string pattern = random.TwoTerms();
        for (int mode = 0; mode < 4; ++mode) {
          const std::vector<std::int64_t> want =
              kelidon::testing::PlainMatcher::Find(pattern, mode, text, latin);
          const std::vector<std::int64_t> got = Scanned(pattern, mode, text, latin);
          ASSERT_EQ(got, want) << "seed " << seed << " pattern " << pattern << " mode " << mode
                               << " latin " << latin << "\n"
                               << FirstDifference(got, want, text);
          ++compared;
          with_hits += !want.empty();
        }
      }
    }
  }
  // Most comparisons have something to find.
  EXPECT_GT(with_hits, compared / 2);
}

}  // namespace
}  // namespace kelidon::text
