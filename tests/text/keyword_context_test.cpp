#include "text/keyword_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "author_corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

using testing::WrittenCorpus;

// Two works; the first hyphenates EYI-LON over a line end.
constexpr std::string_view kSource =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0001 g &1Testis\n"
    "@work 1 Prima\n"
    "@levels book/line\n"
    "1.1 ALFA BHTA GAMMA\n"
    "1.2 DELTA EYI-\n"
    "1.3 LON ZHTA XI\n"
    "1.4 QHTA\n"
    "@work 2 Secunda\n"
    "@levels book/line\n"
    "1.1 IWTA KAPPA\n";

TEST(KeywordContext, WordsAcrossLineEndsAndHyphensWithinTheWork) {
  WrittenCorpus corpus(kSource);
  const std::string bytes = kelidon::testing::ReadFile(corpus.dir.path() / "TLG0001.TXT");
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  ASSERT_EQ(file.Status(), 0);
  KeywordContexts contexts(file);
  const struct {
    const char* at;  // the hit: the first byte of these letters in the text
    int words;
    const char* left;
    const char* match;
    const char* right;
  } cases[] = {
      {"BHTA", 2, "ALFA", "BHTA", "GAMMA DELTA"},      // on into the next line
      {"AMMA", 1, "BHTA", "GAMMA", "DELTA"},           // a hit inside a word gives the word
      {"EYI", 1, "DELTA", "EYILON", "ZHTA"},           // the hyphenated word joined
      {"LON", 1, "DELTA", "EYILON", "ZHTA"},           // from its second half too
      {"ZHTA", 2, "DELTA EYILON", "ZHTA", "XI QHTA"},  // the joined word as context
      {"QHTA", 3, "EYILON ZHTA XI", "QHTA", ""},       // the work ends here
      {"IWTA", 2, "", "IWTA", "KAPPA"},                // and the next begins
      {"GAMMA", 0, "", "GAMMA", ""},
      {"ALFA", 20, "", "ALFA", "BHTA GAMMA DELTA EYILON ZHTA XI QHTA"},
  };
  for (const auto& c : cases) {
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

// A work of many blocks: the context of each line's hit reaches into the lines around it
// across the blocks' ends, whatever the order of the hits.
TEST(KeywordContext, ContextCrossesBlocksInEitherOrder) {
  constexpr int kLines = 2500;  // four blocks
  const auto word = [](int k, char last) {
    std::string w;
    for (; k > 0; k /= 20) w += static_cast<char>('A' + k % 20);
    return w + last;
  };
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Testis\n@work 1 Prima\n"
      "@levels book/line\n";
  std::vector<std::string> all;  // every word of the work in order
  for (int k = 1; k <= kLines; ++k) {
    source += "1." + std::to_string(k) + " " + word(k, 'X') + " " + word(k, 'Y') + "\n";
    all.push_back(word(k, 'X'));
    all.push_back(word(k, 'Y'));
  }
  WrittenCorpus corpus(source);
  const std::string bytes = kelidon::testing::ReadFile(corpus.dir.path() / "TLG0001.TXT");
  ASSERT_GT(bytes.size(), 2 * corpus::kBlockSize);
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  KeywordContexts contexts(file);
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

TEST(KeywordContext, AnOffsetOnNoLineHasNoContext) {
  WrittenCorpus corpus(kSource);
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  KeywordContexts contexts(file);
  KeywordInContext in_context;
  // Past the text's end, and in a filler of its last block.
  EXPECT_FALSE(contexts.At(1 << 20, 3, &in_context));
  EXPECT_FALSE(contexts.At(8000, 3, &in_context));
}

}  // namespace
}  // namespace kelidon::text
