// One regression test for each way the search once missed a hit or cited it wrongly, on
// texts built here byte by byte, searched as every search runs: block by block through the
// matcher into a sink, the text ended after its last block.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/paged_file.h"
#include "support/matcher_scan.h"
#include "text/hit_sink.h"
#include "text/text_file.h"
#include "text/text_matcher.h"

namespace kelidon::text {
namespace {

constexpr std::size_t kBlock = corpus::kBlockSize;

// A text file made of blocks, each a list of lines (ID bytes and text), closed by the
// end-of-block byte and zero filler.
class TextBytes {
 public:
  // A line of the current block: its ID bytes, then its text.
  TextBytes& Line(std::vector<unsigned char> id, std::string_view text) {
    current_.insert(current_.end(), id.begin(), id.end());
    current_.insert(current_.end(), text.begin(), text.end());
    return *this;
  }
  // Lines of the form 80 "text" until the block holds `fill` bytes.
  TextBytes& FillTo(std::size_t fill) {
    while (current_.size() + 40 < fill) Line({0x80}, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX ");
    const std::size_t rest = fill - current_.size();
    if (rest >= 2) Line({0x80}, std::string(rest - 1, 'X'));
    return *this;
  }
  // Ends the current block: its lines, 0xFE, and zeros to 8192 bytes.
  TextBytes& EndBlock() {
    current_.push_back(0xFE);
    current_.resize(kBlock, 0);
    bytes_.insert(bytes_.end(), current_.begin(), current_.end());
    current_.clear();
    return *this;
  }
  // The current block's size so far.
  std::size_t BlockSize() const { return current_.size(); }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;
  std::vector<unsigned char> current_;
};

std::vector<std::int64_t> Search(std::string_view pattern, int mode,
                                 const std::vector<unsigned char>& bytes, int latin = 0) {
  int status = 0;
  std::vector<std::int64_t> hits = kelidon::testing::ScanText(pattern, mode, bytes, latin, &status);
  EXPECT_EQ(status, 0) << pattern;
  return hits;
}

// The place among its block's lines of the line whose text holds `offset`, -1 for none.
int LineIndexAt(const std::vector<unsigned char>& bytes, std::int64_t offset) {
  const auto block = offset / static_cast<std::int64_t>(kBlock);
  CitationState state;
  int index = -1, found = -1;
  DecodeBlockLines(std::span(bytes).subspan(static_cast<std::size_t>(block) * kBlock, kBlock),
                   block * static_cast<std::int64_t>(kBlock), state, [&](const TextLine& line) {
                     ++index;
                     if (line.text <= offset && offset < line.end) found = index;
                     return found < 0;
                   });
  return found;
}

TEST(SearchFaults, AnIdOperandOf126DoesNotHideTheRestOfItsBlock) {
  // z := 126 is 88 FE, z := 254 is 8B 81 FE: the FE is an operand, not the block's end.
  for (const std::vector<unsigned char>& id :
       {std::vector<unsigned char>{0x88, 0xFE}, {0x8B, 0x81, 0xFE}, {0x98, 0xFE, 0x88, 0xFE}}) {
    TextBytes text;
    text.Line(id, "arma uirumque cano").Line({0x80}, "arma").EndBlock();
    EXPECT_EQ(Search("arma", 3, text.Bytes(), 1),
              (std::vector<std::int64_t>{static_cast<std::int64_t>(id.size()),
                                         static_cast<std::int64_t>(id.size()) + 19}))
        << id.size();
    EXPECT_EQ(Search("que", 2, text.Bytes(), 1).size(), 1u);
    // The line decoder and the matcher walk the same lines.
    CitationState state;
    int lines = 0;
    DecodeBlockLines(text.Bytes(), 0, state, [&](const TextLine&) { return ++lines > 0; });
    EXPECT_EQ(lines, 2);
  }
}

TEST(SearchFaults, WordsHyphenationsAndOperatorsReachAcrossBlockEnds) {
  // KAI the last word of block 0, DE the first of block 1; LO- ends block 0 and GOS begins
  // block 1 in the second text.
  TextBytes pair;
  pair.FillTo(kBlock - 10).Line({0x80}, "KAI").EndBlock().Line({0xC1}, "DE TIS").EndBlock();
  const auto kai = static_cast<std::int64_t>(kBlock - 10 + 1);
  EXPECT_EQ(Search("KAI&&DE", 0, pair.Bytes()), std::vector<std::int64_t>{kai});
  EXPECT_EQ(Search("KAI&<DE", 3, pair.Bytes()), std::vector<std::int64_t>{kai});
  EXPECT_EQ(Search("KAI&!DE", 3, pair.Bytes()), std::vector<std::int64_t>{});
  EXPECT_EQ(Search("DE&&KAI", 3, pair.Bytes()), std::vector<std::int64_t>{kBlock + 1});
  EXPECT_EQ(Search("KAI||DE", 3, pair.Bytes()), (std::vector<std::int64_t>{kai, kBlock + 1}));
  EXPECT_EQ(Search("DE||KAI", 3, pair.Bytes()), (std::vector<std::int64_t>{kai, kBlock + 1}));

  TextBytes split;
  split.FillTo(kBlock - 10).Line({0x80}, "LO/-").EndBlock().Line({0xC1}, "GOS KAI").EndBlock();
  const auto lo = static_cast<std::int64_t>(kBlock - 10 + 1);
  for (int mode = 0; mode < 4; ++mode)
    EXPECT_EQ(Search("LOGOS", mode, split.Bytes()), std::vector<std::int64_t>{lo}) << mode;
  // The same pair inside one block, as it always was found.
  TextBytes inside;
  inside.Line({0x80}, "LO/-").Line({0x80}, "GOS KAI").EndBlock();
  EXPECT_EQ(Search("LOGOS", 3, inside.Bytes()), std::vector<std::int64_t>{1});
}

TEST(SearchFaults, ATextKeepsEveryHitOfATermBeyond4095) {
  // The term hits of a text were kept in lists of 4095: past them DE&&KAI found nothing more
  // (the search window gave 0 over Homer). 5000 lines "DE KAI" over several blocks.
  TextBytes text;
  for (int line = 0; line < 5000; ++line) {
    if (text.BlockSize() + 8 >= kBlock) text.EndBlock();
    text.Line({0x80}, "DE KAI ");
  }
  text.EndBlock();
  for (const char* pattern : {"DE&&KAI", "KAI&&DE", "DE||KAI", "KAI&!QEOS", "KAI"})
    EXPECT_EQ(Search(pattern, 3, text.Bytes()).size(),
              std::string_view(pattern) == "DE||KAI" ? 10000u : 5000u)
        << pattern;
}

TEST(SearchFaults, ABreathingTypedAfterACapitalsLetterFindsTheCapital) {
  // The capital's marks stand before its letter; the hit is at its "*".
  TextBytes text;
  text.Line({0x80}, "*)IHSOU=S KAI *)AXILLEU/S *)/AN I)HSOU=S").EndBlock();
  struct {
    const char* pattern;
    std::vector<std::int64_t> hits;
  } cases[] = {
      {"I)HSOU=S", {1, 33}}, {"I)HSOUS", {1, 33}}, {"IHSOUS", {1, 33}}, {"A)XILLEU/S", {15}},
      {"A)XAI", {}},         {"A)/N", {27}},       {"A/)N", {}},  // the marks in the order the
                                                                  // capital does not write them
  };
  for (const auto& c : cases)
    for (int mode : {0, 3})
      EXPECT_EQ(Search(c.pattern, mode, text.Bytes()), c.hits) << c.pattern << " mode " << mode;
  // The hit's match is marked from the "*" to the word's end.
  TextMatcher matcher(0);
  matcher.Compile("I)HSOU=S", 3);
  EXPECT_EQ(matcher.MatchEnd("*)IHSOU=S KAI", 0), 9u);
}

TEST(SearchFaults, BlanksAroundAnOperatorAreNotPartOfATerm) {
  TextBytes text;
  text.Line({0x80}, "MHNIN A)/EIDE QEA/ PHLHI+A/DEW").EndBlock();
  for (const char* pattern : {"QEA&&MHNIN", "QEA && MHNIN", "QEA  &&MHNIN", "#20 QEA && MHNIN",
                              "QEA #20&& MHNIN", "QEA &< PHLHIADEW", "QEA || KAI"}) {
    EXPECT_EQ(Search(pattern, 3, text.Bytes()), std::vector<std::int64_t>{15}) << pattern;
    TextMatcher matcher(0);
    matcher.Compile(pattern, 0);
    EXPECT_EQ(matcher.TermText(0).back(), 'A') << pattern;
  }
  // A blank inside a term, away from any operator, is still the term's.
  EXPECT_EQ(Search("A)/EIDE QEA", 0, text.Bytes()), std::vector<std::int64_t>{7});
}

TEST(SearchFaults, ExactModeDoesNotMatchTheTailOfAnAllCapitalsWord) {
  TextBytes text;
  text.Line({0x80}, "*K*A*T*A*L*O*G*O*S *L*O*G*O*S *D*H*M*O*S*Q*E*N*O*U*S").EndBlock();
  EXPECT_EQ(Search("LOGOS", 3, text.Bytes()), std::vector<std::int64_t>{20});
  EXPECT_EQ(Search("GOS", 3, text.Bytes()), std::vector<std::int64_t>{});
  EXPECT_EQ(Search("GOS", 2, text.Bytes()), (std::vector<std::int64_t>{13, 24}));
  EXPECT_EQ(Search("LOG", 1, text.Bytes()), std::vector<std::int64_t>{20});
}

TEST(SearchFaults, ALineInitialHitCarriesItsOwnLinesCitation) {
  // A line ending in a blank or "_", then a run of two ID bytes: the hit lies on the new
  // line, at its first letter.
  TextBytes text;
  text.Line({0x98, 0x81}, "Ego eo intro igitur. _")
      .Line({0x98, 0x82}, "Et praecepta")
      .Line({0x80}, "et ")
      .Line({0x8B, 0x81, 0x81}, "et")
      .EndBlock();
  const std::vector<std::int64_t> hits = Search("et", 3, text.Bytes(), 1);
  ASSERT_EQ(hits.size(), 3u);
  std::vector<int> lines;
  for (const std::int64_t hit : hits) {
    EXPECT_TRUE(text.Bytes()[static_cast<std::size_t>(hit)] == 'E' ||
                text.Bytes()[static_cast<std::size_t>(hit)] == 'e')
        << hit;
    lines.push_back(LineIndexAt(text.Bytes(), hit));
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace kelidon::text
