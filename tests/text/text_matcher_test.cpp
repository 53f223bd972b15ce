#include "text/text_matcher.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "text/hit_sink.h"

namespace kelidon::text {
namespace {

// A block from text in which "$" stands for a line start (the ID byte 0x80); the block
// ends with the end-of-block byte and zeros.
std::vector<unsigned char> Block(std::string_view lines, bool end_byte = true) {
  std::vector<unsigned char> bytes;
  // Bytes other than "$" pass through unchanged, so a case can write a further ID byte such as
  // "\x81" straight into its text.
  for (char c : lines) bytes.push_back(c == '$' ? 0x80 : static_cast<unsigned char>(c));
  if (end_byte) bytes.push_back(0xFE);
  bytes.resize(bytes.size() + 8, 0);
  return bytes;
}

// Collects what a scan hands to its sink.
struct CollectingSink : HitSink {
  void Take(std::int64_t offset) override { hits.push_back(static_cast<std::int32_t>(offset)); }
  std::vector<std::int32_t> hits;
};

// The hits in one block, the text ended after it; a blank is added after the text so that
// its last word is followed by something.
std::vector<std::int32_t> Find(std::string_view pattern, int mode, std::string_view lines,
                               int latin = 0, std::string_view after = " ") {
  TextMatcher matcher(latin);
  matcher.Compile(pattern, mode);
  const auto block = Block(std::string(lines) + std::string(after));
  CollectingSink sink;
  matcher.Scan(block, 0, sink);
  matcher.Finish(sink);
  return sink.hits;
}

// One pattern, one block and the hits expected from it. The name becomes part of the test's name,
// so it must be unique and hold only characters that a test name allows.
struct Case {
  const char* name;
  const char* pattern;
  // 0 finds the term anywhere, 1 at a word's start, 2 at a word's end and 3 as a whole word. "LOG"
  // in mode 1 finds LOGOS at 1 but passes over ALOGOS.
  int mode;
  int latin;
  const char* text;
  // With two terms joined by a near operator the hits are the first term's. For "#10LOGOS&&QEOS"
  // QEOS stands at 7 and LOGOS at 1, 12 and 31: the distances are 6, 5 and 24, which leaves 1 and
  // 12. "&<" wants the second term after the first, so in "$QEOS LOGOS QEOS LOGOS" the LOGOS at 6
  // counts (QEOS follows at 12) and the one at 17 does not.
  std::vector<std::int32_t> hits;
};

class MatcherCases : public ::testing::TestWithParam<Case> {};

// In whole-word mode a hit is one past the byte that matched the word start. In "\x81$KAI" that
// byte is the 0x81 at 0, so the hit is 1, the second ID byte, although K stands at 2.
TEST_P(MatcherCases, FindsTheHits) {
  const Case& c = GetParam();
  EXPECT_EQ(Find(c.pattern, c.mode, c.text, c.latin), c.hits) << c.pattern << " in " << c.text;
}

// Offsets count from the block's first byte; "$" is one ID byte.
INSTANTIATE_TEST_SUITE_P(
    Patterns, MatcherCases,
    ::testing::Values(
        Case{"AccentInPatternIsRequired", "LO/GOS", 0, 0, "$LO/GOS LO\\GOS LOGOS", {1, 8}},
        Case{"AccentsInTextAreIgnored", "LOGOS", 0, 0, "$LO/GOS LO\\GOS LOGOS", {1, 8, 15}},
        Case{"BreathingIgnored", "ANHR", 0, 0, "$A)NHR", {1}},
        Case{"LowerCasePatternAndText", "logos", 0, 0, "$logos", {1}},
        Case{"HyphenAtLineEnd", "LOGOS", 0, 0, "$KAI LO-$GOS KAI", {5}},
        Case{"HyphenInsideALinePartsWords", "KAI", 0, 0, "$A-B KAI$KAI", {5, 9}},
        Case{"HyphenInsideALineEndsAnExactWord", "A", 3, 0, "$A-B A-$A", {1}},
        Case{"LatinIJUV", "IULIUS", 0, 1, "$IVLIVS Iulius", {1, 8}},
        // The edition's brackets inside a word, as the word index reads it.
        Case{
            "EditionMarksInsideAWord", "QUAEQUE", 3, 1, "$quae[que] quae[1que]1 quae-que", {1, 11}},
        Case{"GreekKeepsIAndJApart", "IULIUS", 0, 0, "$IVLIVS IULIUS", {8}},
        Case{"ExactAfterBlank", "A)NHR", 3, 0, "$KAI A)NHR KAI", {5}},
        Case{"ExactTwiceInARow", "A)NHR", 3, 0, "$A)NHR A)NHR$A)NHR", {1, 7, 13}},
        Case{"AdjacentWords", "LOGOS", 0, 0, "$LOGOSLOGOS", {1, 6}},
        Case{"ExactAtLineEnd", "A)NHR", 3, 0, "$KAI A)NHR$KAI", {5}},
        Case{"ExactNotBeforeLetter", "A)NHR", 3, 0, "$KAI A)NHRA KAI", {}},
        Case{"ExactAtLineStartIsItsFirstLetter", "KAI", 3, 0, "\x81$KAI", {2}},
        Case{"LineEndEndsAWord", "LOGOS", 0, 0, "$LO$GOS", {}},
        // What a word is (word_bytes.h): punctuation separates words, in every mode.
        Case{"PunctuationBeginsAWord", "DE", 3, 0, "$KAI,DE KAI.DE KAI:DE", {5, 12, 19}},
        Case{"PunctuationBreaksAWord", "KAIDE", 0, 0, "$KAI,DE KAI.DE KAIDE", {15}},
        Case{"ApostropheBelongsToAGreekWord", "ALL", 3, 0, "$A)LL' A)LLA", {1}},
        Case{"ParenthesesSeparateLatinWords", "et", 3, 1, "$(et) [et]", {2, 7}},
        Case{"DashPartsWords", "quae", 3, 1, "$bella--quae", {8}},
        Case{"PrefixMode", "LOG", 1, 0, "$LOGOS ALOGOS", {1}},
        Case{"SuffixMode", "GOS", 2, 0, "$LOGOS GOSA", {3}},
        Case{"AnchorsInPattern", "\\<LOG", 0, 0, "$LOGOS ALOGOS", {1}},
        Case{"WordEndCharacters", "LOGOS\\>", 0, 0, "$LOGOS, LOGOS. LOGOS: LOGOSA", {1, 8, 15}},
        Case{"AnyCharacter", "L?GOS", 0, 0, "$LOGOS LAGOS", {1, 7}},
        Case{"List", "L[OA]GOS", 0, 0, "$LOGOS LAGOS LEGOS", {1, 7}},
        Case{"NegatedList", "L[^O]GOS", 0, 0, "$LOGOS LAGOS", {7}},
        Case{"Range", "L[A-E]GOS", 0, 0, "$LOGOS LAGOS LEGOS", {7, 13}},
        Case{"HyphenFirstInList", "A[-B]C", 0, 0, "$ABC", {1}},
        Case{"SingleBarIsIotaSubscript", "W|", 0, 0, "$TW= W", {}},
        Case{"IotaSubscript", "W|", 0, 0, "$TW=| ", {2}},
        Case{"EscapedCharacter", "\\/A", 0, 0, "$/A \\/A //A", {4, 8}},
        Case{"UnknownOperatorFindsNothing", "LOGOS&xQEOS", 0, 0, "$LOGOS QEOS", {}},
        Case{"ThirdTermFindsNothing", "A||B||C", 0, 0, "$A B C", {}},
        Case{"Or", "QEOS||LOGOS", 0, 0, "$LOGOS QEOS", {1, 7}},
        Case{"OrMergesInOrder", "LOGOS||QEOS", 0, 0, "$QEOS LOGOS QEOS", {1, 6, 12}},
        Case{"Near", "#10LOGOS&&QEOS", 0, 0, "$LOGOS QEOS LOGOS xxxxxxxxxxxx LOGOS", {1, 12}},
        Case{"NotNear", "#10LOGOS&!QEOS", 0, 0, "$LOGOS QEOS xxxxxxxxxxxxxxx LOGOS", {28}},
        Case{"FollowedBy", "#10LOGOS&<QEOS", 0, 0, "$QEOS LOGOS QEOS LOGOS", {6}}),
    [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST(TextMatcher, ParsesOperatorsDistancesAndAnchors) {
  struct {
    const char* pattern;
    // 100 is what a pattern without "#" gets. The number may stand before the first term
    // ("#7A&<B") or after it ("A#20&!B").
    int terms, op, distance;
  } cases[] = {
      {"LOGOS", 1, TextMatcher::kNoOperator, 100}, {"A&&B", 2, TextMatcher::kNear, 100},
      {"A#20&!B", 2, TextMatcher::kNotNear, 20},   {"#7A&<B", 2, TextMatcher::kFollowedBy, 7},
      {"A||B", 2, TextMatcher::kOr, 100},
  };
  for (const auto& c : cases) {
    TextMatcher m(0);
    m.Compile(c.pattern, 0);
    EXPECT_EQ(m.Status(), 0) << c.pattern;
    EXPECT_EQ(m.TermCount(), c.terms) << c.pattern;
    EXPECT_EQ(m.OperatorValue(), c.op) << c.pattern;
    EXPECT_EQ(m.Distance(), c.distance) << c.pattern;
  }
  TextMatcher m(0);
  // The anchors are taken out of the term's text and its letter is raised to upper case. Mode 1
  // adds a word start to both terms, which is how "b" comes to have one without writing it.
  m.Compile("\\<a\\>&&b", 1);
  EXPECT_EQ(m.TermText(0), "A");
  EXPECT_EQ(m.TermAnchors(0), TextMatcher::kWordStart | TextMatcher::kWordEnd);
  EXPECT_EQ(m.TermAnchors(1), TextMatcher::kWordStart);
}

TEST(TextMatcher, BadPatternsAndFlagsGiveAStatus) {
  EXPECT_EQ(TextMatcher(2).Status(), TextMatcher::kBadLatinFlag);
  struct {
    std::string pattern;
    int type, status;
  } cases[] = {
      {"A&xB", 0, TextMatcher::kUnknownOperator},
      {"A&", 0, TextMatcher::kUnknownOperator},
      {"A", 1, TextMatcher::kBadType},
      {"A||B||C", 0, TextMatcher::kPatternTooLarge},
      {std::string(96, 'A'), 0, TextMatcher::kPatternTooLarge},
      {std::string(40, 'A'), 0, TextMatcher::kPatternTooLarge},  // over 31 elements
  };
  for (const auto& c : cases) {
    TextMatcher m(0);
    m.Compile(c.pattern, 0, c.type);
    EXPECT_EQ(m.Status(), c.status) << c.pattern;
    const auto block = Block("$" + c.pattern);
    CollectingSink sink;
    m.Scan(block, 0, sink);
    m.Finish(sink);
    EXPECT_TRUE(sink.hits.empty()) << c.pattern;
  }
  TextMatcher m(0);
  m.Compile(std::string(31, 'A'), 0);
  EXPECT_EQ(m.Status(), 0);
  m.Compile(std::string(30, 'A'), 1);  // the start anchor takes a row
  EXPECT_EQ(m.Status(), 0);
}

TEST(TextMatcher, BuildsTheRowsAsDescribed) {
  TextMatcher m(0);
  m.Compile("LO/", 3);
  // Row 0: the word start.
  EXPECT_EQ(m.ActionAt(0, 0, 'A'), TextMatcher::kMismatch);
  EXPECT_EQ(m.ActionAt(0, 0, ' '), TextMatcher::kAdvance);
  EXPECT_EQ(m.ActionAt(0, 0, 0x81), TextMatcher::kAdvance);
  EXPECT_EQ(m.ActionAt(0, 1, 'l'), TextMatcher::kAdvance);
  EXPECT_EQ(m.ActionAt(0, 1, ')'), TextMatcher::kIgnore);
  EXPECT_EQ(m.ActionAt(0, 0, '*'), TextMatcher::kMismatch);   // no word begins inside one
  EXPECT_EQ(m.ActionAt(0, 1, 0x90), TextMatcher::kMismatch);  // a line's end ends a word
  EXPECT_EQ(m.ActionAt(0, 1, '-'), TextMatcher::kMismatch);
  EXPECT_EQ(m.ActionAt(0, 2, '-'), TextMatcher::kLineEndHyphen);
  EXPECT_EQ(m.ActionAt(0, 1, ';'), TextMatcher::kMismatch);
  EXPECT_EQ(m.ActionAt(0, 3, '\\'), TextMatcher::kAdvance);
  EXPECT_EQ(m.ActionAt(0, 4, ','), TextMatcher::kMatchComplete);
  EXPECT_EQ(m.ActionAt(0, 4, 0xC1), TextMatcher::kMatchComplete);
  EXPECT_EQ(m.ActionAt(0, 4, 'A'), TextMatcher::kMismatch);
}

TEST(TextMatcher, BlockEndsAndDamagedBlocks) {
  // The block's end ends the word before it, in every mode and after a full stop too.
  for (int mode = 0; mode < 4; ++mode) {
    EXPECT_EQ(Find("LOGOS", mode, "$LOGOS", 0, ""), std::vector<std::int32_t>{1}) << mode;
    EXPECT_EQ(Find("LOGOS", mode, "$LOGOS.", 0, ""), std::vector<std::int32_t>{1}) << mode;
  }
  EXPECT_EQ(Find("LOGOS", 0, "$LOGO", 0, ""), std::vector<std::int32_t>{});
  // A one-element term that completes in its first row does not loop.
  EXPECT_EQ(Find("?", 2, "$AB C", 0, ""), (std::vector<std::int32_t>{2, 3, 4}));
  // A block without its end byte or zeros ends with its bytes.
  TextMatcher m(0);
  m.Compile("LOGOS", 0);
  std::vector<unsigned char> bytes = {0x80, 'L', 'O', 'G', 'O', 'S', ' ', 'L', 'O', '-'};
  CollectingSink sink;
  m.Scan(bytes, 8192, sink);
  m.Finish(sink);
  EXPECT_EQ(sink.hits, std::vector<std::int32_t>{8193});
}

TEST(TextMatcher, AnEmptyBlockHoldsNoHit) {
  // A read that got no bytes gives a block without data: the scan passes over it.
  TextMatcher m(0);
  m.Compile("LOGOS", 0);
  CollectingSink sink;
  m.Scan(std::span<const unsigned char>(), 0, sink);
  m.Scan(Block("$LOGOS "), 8192, sink);
  m.Finish(sink);
  EXPECT_EQ(sink.hits, std::vector<std::int32_t>{8193});
}

TEST(TextMatcher, SinkTakesEveryHitOfALongText) {
  // Two texts, each 5000 times the same words: more than the 4095 hits a text once kept.
  // `at` are the hits' places within the words.
  struct {
    const char* pattern;
    std::string words;
    std::vector<std::int64_t> at;
  } cases[] = {
      {"A", "A ", {0}}, {"A||B", "A B ", {0, 2}}, {"#3A&&B", "A B ", {0}}, {"#3A&!C", "A B ", {0}}};
  for (const auto& c : cases) {
    std::string text = "$";
    std::vector<std::int32_t> want;
    for (std::int64_t block = 0; block < 2; ++block)
      for (std::int64_t i = 0; i < 5000; ++i)
        for (const std::int64_t at : c.at)
          want.push_back(static_cast<std::int32_t>(
              block * 16384 + 1 + i * static_cast<std::int64_t>(c.words.size()) + at));
    for (int i = 0; i < 5000; ++i) text += c.words;
    TextMatcher m(0);
    m.Compile(c.pattern, 0);
    CollectingSink sink;
    for (int b = 0; b < 2; ++b) m.Scan(Block(text), b * 16384, sink);
    m.Finish(sink);
    EXPECT_EQ(sink.hits, want) << c.pattern;
  }
}

}  // namespace
}  // namespace kelidon::text
