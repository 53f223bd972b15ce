#include "text/keyword_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "author_corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

using testing::WrittenCorpus;

// A hit and the context it is given.
struct ContextCase {
  const char* at;  // the hit: the first byte of these bytes in the text
  int words;
  const char* left;
  const char* match;
  const char* right;
};

void ExpectContexts(KeywordContexts& contexts, const std::string& bytes,
                    std::span<const ContextCase> cases) {
  for (const ContextCase& c : cases) {
    SCOPED_TRACE(c.at);
    const std::size_t at = bytes.find(c.at);
    ASSERT_NE(at, std::string::npos);
    KeywordInContext in_context;
    ASSERT_TRUE(contexts.At(static_cast<std::int64_t>(at), c.words, &in_context));
    EXPECT_EQ(in_context.left, c.left);
    EXPECT_EQ(in_context.match, c.match);
    EXPECT_EQ(in_context.right, c.right);
  }
}

// Two works; the first hyphenates EYI-LON over a line end, and its last line ends with a
// hyphen that the next work does not take up.
constexpr std::string_view kSource =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0001 g &1Testis\n"
    "@work 1 Prima\n"
    "@levels book/line\n"
    "1.1 ALFA BHTA GAMMA\n"
    "1.2 DELTA EYI-\n"
    "1.3 LON ZHTA XI\n"
    "1.4 QHTA-\n"
    "@work 2 Secunda\n"
    "@levels book/line\n"
    "1.1 IWTA KAPPA\n";

TEST(KeywordContext, WordsAcrossLineEndsAndHyphensWithinTheWork) {
  WrittenCorpus corpus(kSource);
  const std::string bytes = kelidon::testing::ReadFile(corpus.dir.path() / "TLG0001.TXT");
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  ASSERT_EQ(file.Status(), 0);
  KeywordContexts contexts(file, /*latin=*/false);
  const ContextCase cases[] = {
      {"BHTA", 2, "ALFA", "BHTA", "GAMMA DELTA"},      // on into the next line
      {"AMMA", 1, "BHTA", "GAMMA", "DELTA"},           // a hit inside a word gives the word
      {"EYI", 1, "DELTA", "EYILON", "ZHTA"},           // the hyphenated word joined
      {"LON", 1, "DELTA", "EYILON", "ZHTA"},           // from its second half too
      {"ZHTA", 2, "DELTA EYILON", "ZHTA", "XI QHTA"},  // the joined word as context
      {"QHTA", 3, "EYILON ZHTA XI", "QHTA", ""},       // the work ends here
      {"IWTA", 2, "", "IWTA", "KAPPA"},                // and the next begins afresh
      {"GAMMA", 0, "", "GAMMA", ""},
      {"ALFA", 20, "", "ALFA", "BHTA GAMMA DELTA EYILON ZHTA XI QHTA"},
  };
  ExpectContexts(contexts, bytes, cases);
}

// kwic parted words at blanks alone, keeping punctuation in them; its words are the
// matcher's and the word forms': punctuation parts words without a blank, a capital's "*"
// and the edition's brackets are inside them, and a hyphen joins across a line that holds
// a word's middle alone.
TEST(KeywordContext, WordsAreTheSearchsWords) {
  WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n"
      "@author TLG0001 g &1Testis\n"
      "@work 1 Prima\n"
      "@levels book/line\n"
      "1.1 ALFA,BHTA *K*A*T*A*L*O*G*O*S\n"
      "1.2 [1E)PEI]1 A)N-\n"
      "1.3 QRW/-\n"
      "1.4 POS KAI\\ . XI\n"
      "1.5 ; ;\n"
      "1.6 QHTA\n"
      "1.7 E)K-\n"
      "1.8 [1-\n"
      "1.9 TOS\n");
  const std::string bytes = kelidon::testing::ReadFile(corpus.dir.path() / "TLG0001.TXT");
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  KeywordContexts contexts(file, /*latin=*/false);
  const ContextCase cases[] = {
      {"BHTA", 1, "ALFA", "BHTA", "*K*A*T*A*L*O*G*O*S"},
      {"*K*A", 1, "BHTA", "*K*A*T*A*L*O*G*O*S", "[1E)PEI]1"},
      {"L*O", 0, "", "*K*A*T*A*L*O*G*O*S", ""},
      {"E)PEI", 1, "*K*A*T*A*L*O*G*O*S", "[1E)PEI]1", "A)NQRW/POS"},
      {"QRW", 1, "[1E)PEI]1", "A)NQRW/POS", "KAI\\"},
      {"POS", 2, "*K*A*T*A*L*O*G*O*S [1E)PEI]1", "A)NQRW/POS", "KAI\\ XI"},
      {". XI", 1, "KAI\\", "XI", "QHTA"},  // on punctuation: the word after it
      {"; ;", 1, "XI", "", "QHTA"},        // on a line of no word: none
      {"QHTA", 3, "A)NQRW/POS KAI\\ XI", "QHTA", "E)K[1TOS"},
      // Through a line of marks alone, from either part.
      {"TOS", 1, "QHTA", "E)K[1TOS", ""},
      {"TOS", 0, "", "E)K[1TOS", ""},
      {"E)K-", 0, "", "E)K[1TOS", ""},
  };
  ExpectContexts(contexts, bytes, cases);
}

// A work of many blocks: line k is "1.k" followed by the words Word(k, 'X') and
// Word(k, 'Y'), each word of the work its own.
constexpr int kManyLines = 2500;  // four blocks
std::string Word(int k, char last) {
  std::string w;
  for (; k > 0; k /= 20) w += static_cast<char>('A' + k % 20);
  return w + last;
}
std::string ManyLines(std::vector<std::string>* all) {
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Testis\n@work 1 Prima\n"
      "@levels book/line\n";
  for (int k = 1; k <= kManyLines; ++k) {
    source += "1." + std::to_string(k) + " " + Word(k, 'X') + " " + Word(k, 'Y') + "\n";
    all->push_back(Word(k, 'X'));
    all->push_back(Word(k, 'Y'));
  }
  return source;
}

// The context of each line's hit reaches into the lines around it across the blocks' ends,
// whatever the order of the hits.
TEST(KeywordContext, ContextCrossesBlocksInEitherOrder) {
  constexpr int kLines = kManyLines;
  const auto word = Word;
  std::vector<std::string> all;  // every word of the work in order
  WrittenCorpus corpus(ManyLines(&all));
  const std::string bytes = kelidon::testing::ReadFile(corpus.dir.path() / "TLG0001.TXT");
  ASSERT_GT(bytes.size(), 2 * corpus::kBlockSize);
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  KeywordContexts contexts(file, /*latin=*/false);
  const auto joined = [&all](std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < all.size(); ++i)
      out += (out.empty() ? "" : " ") + all[i];
    return out;
  };
  std::vector<int> order;
  for (int k = 1; k <= kLines; ++k) order.push_back(k);
  for (int pass = 0; pass < 2; ++pass) {
    for (const int k : order) {
      const std::size_t at = bytes.find(" " + word(k, 'Y'));
      ASSERT_NE(at, std::string::npos);
      KeywordInContext in_context;
      ASSERT_TRUE(contexts.At(static_cast<std::int64_t>(at + 1), 3, &in_context)) << k;
      const std::size_t hit = 2 * static_cast<std::size_t>(k) - 1;
      EXPECT_EQ(in_context.left, joined(hit >= 3 ? hit - 3 : 0, hit)) << k;
      EXPECT_EQ(in_context.match, all[hit]) << k;
      EXPECT_EQ(in_context.right, joined(hit + 1, hit + 4)) << k;
    }
    std::reverse(order.begin(), order.end());
  }
}

// A block whose lines end at a broken citation run: the text from the run to the next
// block is unknown, so a context stops at the run, on either side of it.
TEST(KeywordContext, ContextStopsAtABrokenCitationRun) {
  std::vector<std::string> all;
  WrittenCorpus corpus(ManyLines(&all));
  const auto path = corpus.dir.path() / "TLG0001.TXT";
  std::string bytes = kelidon::testing::ReadFile(path);
  const auto line_at = [&](int k) { return bytes.find(Word(k, 'X') + " " + Word(k, 'Y')); };
  constexpr auto kBlock = corpus::kBlockSize;
  int broken = 1;  // the first line in the second half of block 1
  while (line_at(broken) < kBlock + kBlock / 2) ++broken;
  int next = broken;  // the first line of block 2
  while (line_at(next) < 2 * kBlock) ++next;
  const std::size_t broken_at = line_at(broken);
  // An error byte in place of the blank between the broken line's words.
  bytes[broken_at + Word(broken, 'X').size()] = '\xF5';
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  KeywordContexts contexts(file, /*latin=*/false);
  const auto words = [](std::initializer_list<std::string> list) {
    std::string out;
    for (const std::string& w : list) out += (out.empty() ? "" : " ") + w;
    return out;
  };
  const int b = broken, n = next;
  const struct {
    const char* what;
    std::size_t at;
    std::string left, match, right;
  } cases[] = {
      {"the line before the run: the run's line, cut there, is its last context",
       line_at(b - 1) + Word(b - 1, 'X').size() + 1,
       words({Word(b - 2, 'X'), Word(b - 2, 'Y'), Word(b - 1, 'X')}), Word(b - 1, 'Y'),
       Word(b, 'X')},
      {"the run's own line: nothing after the run", broken_at,
       words({Word(b - 2, 'Y'), Word(b - 1, 'X'), Word(b - 1, 'Y')}), Word(b, 'X'), ""},
      {"the next block's first line: nothing before the run", line_at(n), "", Word(n, 'X'),
       words({Word(n, 'Y'), Word(n + 1, 'X'), Word(n + 1, 'Y')})},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t step = 0; step < std::size(cases); ++step) {
      const std::size_t i = pass == 0 ? step : std::size(cases) - 1 - step;
      SCOPED_TRACE(cases[i].what);
      KeywordInContext in_context;
      ASSERT_TRUE(contexts.At(static_cast<std::int64_t>(cases[i].at), 3, &in_context));
      EXPECT_EQ(in_context.left, cases[i].left);
      EXPECT_EQ(in_context.match, cases[i].match);
      EXPECT_EQ(in_context.right, cases[i].right);
    }
  }
}

TEST(KeywordContext, AnOffsetOnNoLineHasNoContext) {
  WrittenCorpus corpus(kSource);
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  KeywordContexts contexts(file, /*latin=*/false);
  KeywordInContext in_context;
  // Past the text's end, and in a filler of its last block.
  EXPECT_FALSE(contexts.At(1 << 20, 3, &in_context));
  EXPECT_FALSE(contexts.At(8000, 3, &in_context));
}

}  // namespace
}  // namespace kelidon::text
