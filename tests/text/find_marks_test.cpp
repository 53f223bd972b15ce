// Where the hits of a find lie in a line: the matcher's match ends and the marks of the
// lines a window shows.

#include "text/find_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/text_matcher.h"

namespace kelidon::text {
namespace {

using betacode::ByteRange;

TEST(TextMatcherMatchEnd, EndsAfterTheLastPatternCharacterAndItsDiacritics) {
  struct Case {
    const char* pattern;
    int mode;
    const char* text;
    std::size_t start;
    std::size_t end;  // == start: no match there
  };
  const Case cases[] = {
      {"AXAI", 0, "KAI\\ A)XAIOI/", 5, 10},         // breathing inside, a letter after
      {"AXAIOI", 0, "KAI\\ A)XAIOI/", 5, 13},       // the accent after the last letter
      {"A)XAIOI", 3, "KAI\\ A)XAIOI/ KAI", 5, 13},  // exact word, a blank after
      {"A)XAIOI", 3, "KAI\\ A)XAIOI/", 5, 13},      // exact word at the line's end
      {"AXAI", 3, "KAI\\ A)XAIOI/", 5, 5},          // not a whole word
      {"AXAI", 1, "*)AXAIOI", 0, 6},                // prefix: from the capital's "*"
      {"LOGOS", 0, "TO\\N LO/-", 5, 9},             // hyphenated: to the line's end
      {"LOGOS", 0, "TO\\N LO/GOS", 3, 3},           // no match at a blank
      {"KAI||LOGOS", 0, "LO/GOS KAI\\", 7, 11},     // the second term of "or"
      {"IULIUS", 0, "C. IVLIVS", 3, 9},             // mode 0 in a Latin matcher below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
    TextMatcher matcher(std::string(c.pattern) == "IULIUS" ? 1 : 0);
    matcher.Compile(c.pattern, c.mode);
    EXPECT_EQ(matcher.MatchEnd(c.text, c.start), c.end);
  }
}

TEST(FindMarks, MarksTheHitsThatLieInTheLine) {
  // "MH=NIN A)EIDE QEA\ ... A)XAIW=N" at offset 1000; hits at 1007 and 1025, and one in
  // the next line.
  const std::string line = "MH=NIN A)/EIDE QEA\\ A)XAIW=N";
  const FindMarks marks("AEIDE", 0, 0, {1007, 5000});
  EXPECT_EQ(marks.InLine(line, 1000), (std::vector<ByteRange>{{7, 14}}));
  EXPECT_TRUE(marks.InLine(line, 2000).empty());

  const FindMarks two("EIDE||A)XAIW=N", 0, 0, {1010, 1020});
  EXPECT_EQ(two.InLine(line, 1000), (std::vector<ByteRange>{{10, 14}, {20, 28}}));
  // On a capital, from its "*" and breathing.
  EXPECT_EQ(FindMarks("AXAI", 0, 0, {1007}).InLine("KAI\\ *)AXAIOI/", 1000),
            (std::vector<ByteRange>{{5, 11}}));
  EXPECT_TRUE(FindMarks().InLine(line, 1000).empty());
  // A hit the pattern does not match where it lies (a stale offset) is not marked.
  EXPECT_TRUE(FindMarks("QEA", 0, 0, {1001}).InLine(line, 1000).empty());
}

}  // namespace
}  // namespace kelidon::text
