#include "text/keyword_context.h"

#include <gtest/gtest.h>

#include <string>

#include "author_corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/id_table.h"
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
  IdTable table(corpus.profile, "TLG0001.IDT", WrittenCorpus::kKind);
  ASSERT_EQ(file.Status(), 0);
  KeywordContexts contexts(file, table);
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

TEST(KeywordContext, AnOffsetOnNoLineHasNoContext) {
  WrittenCorpus corpus(kSource);
  TextFile file(corpus.profile, "TLG0001.TXT", WrittenCorpus::kKind);
  IdTable table(corpus.profile, "TLG0001.IDT", WrittenCorpus::kKind);
  KeywordContexts contexts(file, table);
  KeywordInContext in_context;
  // Past the text's end, and in a filler of its last block.
  EXPECT_FALSE(contexts.At(1 << 20, 3, &in_context));
  EXPECT_FALSE(contexts.At(8000, 3, &in_context));
}

}  // namespace
}  // namespace kelidon::text
