// Where an index's form occurs in a work: every occurrence of exactly that form, as the
// index counted it (capitals, diacritics written before a capital, edition marks), in
// that work only; and the author keys of the index's author numbers.

#include "wordindex/form_occurrences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "corpus/corpus_kind.h"
#include "corpus/paged_file.h"
#include "support/temp_dir.h"
#include "text/author_corpus_fixture.h"

namespace kelidon::wordindex {
namespace {

using text::testing::WrittenCorpus;

TEST(IndexAuthorKey, NamesTheAuthorAsTheCorpusDoes) {
  struct Case {
    int kind;
    std::int64_t author;
    const char* key;
  } cases[] = {
      {corpus::kTlgIndex, 12, "TLG0012"},
      {corpus::kLatinIndex, 448, "LAT0448"},
      {corpus::kLatinSampleIndex, 474, "LAT0474"},
      // The Latin indexes number the Civil War author past 10000.
      {corpus::kLatinIndex, 10000, "CIV0004"},
      {corpus::kLatinSampleIndex, 12345, "CIV0004"},
      {corpus::kTlgIndex, 10000, "TLG10000"},
      {corpus::kPhi5, 1, "???0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexAuthorKey(c.kind, c.author), c.key) << c.author;
}

std::vector<std::string> Found(const WrittenCorpus& corpus, int work, std::string_view form) {
  std::vector<std::string> found;
  const int status = ForEachFormOccurrence(
      corpus.profile, text::IndexOrder::kGreek, "TLG0001", work, form,
      [&](const FormOccurrence& o) { found.push_back(o.citation + "|" + o.line); });
  if (status != 0) found.push_back("status " + std::to_string(status));
  return found;
}

TEST(ForEachFormOccurrence, FindsTheFormAsTheIndexCountsItInThatWorkOnly) {
  const WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Primum\n@levels book/line\n"
      "1.1 MH=NIN A)/EIDE QEA\\ QEA/\n"
      "1.2 *(/HRH KAI\\ QEA\\ *QEA\\\n"
      "1.3 Q[EA\\] KAI\n"
      "@work 2 Alterum\n@levels book/line\n1.1 QEA\\ KAI\n");
  // Twice in line 1.2 (the capital too), once through the edition's brackets; the
  // acute form and the other work's line are other forms or another work.
  const std::vector<std::string> found = Found(corpus, 1, "QEA\\");
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0], " book 1 line 1|MH=NIN A)/EIDE QEA\\ QEA/");
  EXPECT_EQ(found[1], " book 1 line 2|*(/HRH KAI\\ QEA\\ *QEA\\");
  EXPECT_EQ(found[2], found[1]);
  EXPECT_EQ(found[3], " book 1 line 3|Q[EA\\] KAI");
  EXPECT_EQ(Found(corpus, 1, "*(/HRH"), std::vector<std::string>{});
  EXPECT_EQ(Found(corpus, 1, "(/HRH").size(), 0u) << "stored behind its capital: H(/RH";
  EXPECT_EQ(Found(corpus, 1, "H(/RH").size(), 1u);
  EXPECT_EQ(Found(corpus, 2, "QEA\\").size(), 1u);
  EXPECT_EQ(Found(corpus, 3, "QEA\\"), std::vector<std::string>{"status -1"});
}

// A word hyphenated at a line's end is found once, at its first part, with that part's line
// and citation; the word its second part begins is no form of its own there.
TEST(ForEachFormOccurrence, FindsAHyphenatedWordAtItsFirstPart) {
  const WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Primum\n@levels book/line\n"
      "1.1 MH=NIN A)/EI-\n"
      "1.2 DE QEA\\ E)PEI-\n"
      "1.3 DH\\ DH\\\n"
      "1.4 TELOS-\n"
      "@work 2 Alterum\n@levels book/line\n1.1 ARXH DE\n");
  const std::string bytes = kelidon::testing::ReadFile(corpus.dir.path() / "TLG0001.TXT");
  std::vector<std::int64_t> offsets;
  const auto found = [&](int work, std::string_view form) {
    std::vector<std::string> lines;
    offsets.clear();
    EXPECT_EQ(ForEachFormOccurrence(corpus.profile, text::IndexOrder::kGreek, "TLG0001", work, form,
                                    [&](const FormOccurrence& o) {
                                      lines.push_back(o.citation + "|" + o.line);
                                      offsets.push_back(o.offset);
                                    }),
              0);
    return lines;
  };
  EXPECT_EQ(found(1, "A)/EIDE"), std::vector<std::string>{" book 1 line 1|MH=NIN A)/EI-"});
  EXPECT_EQ(offsets, std::vector<std::int64_t>{static_cast<std::int64_t>(bytes.find("A)/EI-"))});
  EXPECT_EQ(found(1, "DE"), std::vector<std::string>{});
  EXPECT_EQ(found(1, "E)PEIDH\\").size(), 1u);
  EXPECT_EQ(found(1, "DH\\"), std::vector<std::string>{" book 1 line 3|DH\\ DH\\"});
  // Not into the next work: the last line's word stands alone.
  EXPECT_EQ(found(1, "TELOS"), std::vector<std::string>{" book 1 line 4|TELOS-"});
  EXPECT_EQ(found(2, "ARXH").size(), 1u);
}

// The lines after a broken citation run are unknown: what was found before it is given,
// and the answer says it is not the whole.
TEST(ForEachFormOccurrence, SaysABrokenCitationRunLeftOccurrencesOut) {
  const WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Primum\n@levels book/line\n"
      "1.1 MH=NIN A)/EIDE QEA\\\n"
      "1.2 *(/HRH KAI\\ QEA\\\n"
      "1.3 QEA\\ KAI\n");
  const auto path = corpus.dir.path() / "TLG0001.TXT";
  std::string bytes = kelidon::testing::ReadFile(path);
  const std::size_t blank = bytes.find(" QEA\\", bytes.find("KAI"));
  ASSERT_NE(blank, std::string::npos);
  bytes[blank] = '\xF5';
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  EXPECT_EQ(Found(corpus, 1, "QEA\\"),
            (std::vector<std::string>{" book 1 line 1|MH=NIN A)/EIDE QEA\\",
                                      "status " + std::to_string(corpus::kDamagedRun)}));
}

}  // namespace
}  // namespace kelidon::wordindex
