// A search pattern cut into its terms and its signs, as a field shows them.

#include "betacode/pattern_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace kelidon::betacode {
namespace {

// The parts written out, each sign in braces: "QEA{ && }MHNIN".
std::string Written(std::string_view pattern) {
  std::string out;
  for (const PatternPart& part : SplitPattern(pattern))
    out += part.kind == PatternPart::Kind::kTerm ? std::string(part.text)
                                                 : "{" + std::string(part.text) + "}";
  return out;
}

TEST(PatternParts, TermsAndSignsAsTheMatcherReadsThem) {
  struct Case {
    const char* pattern;
    const char* parts;
  } cases[] = {
      {"QEA&&MHNIN", "QEA{&&}MHNIN"},
      // Blanks next to an operator or a distance are the operator's.
      {"QEA && MHNIN", "QEA{ && }MHNIN"},
      {"#20QEA&!MHNIN", "{#20}QEA{&!}MHNIN"},
      {"#20 QEA  &!  MHNIN", "{#20 }QEA{  &!  }MHNIN"},
      {"logos || qeos", "logos{ || }qeos"},
      {"KAI&<DE", "KAI{&<}DE"},
      {"KAI #50&& DE", "KAI{ #50&& }DE"},
      {"&& KAI", "{&& }KAI"},
      {"KAI &&", "KAI{ &&}"},
      // Anchors are signs; blanks beside them stay in the terms.
      {"\\<LOGOS\\>", "{\\<}LOGOS{\\>}"},
      {"KAI \\<LOGOS", "KAI {\\<}LOGOS"},
      // Beta Code inside a term: blanks, one bar (iota subscript), a grave, a font switch,
      // a "#" before no digit, an "&" that begins no operator.
      {"KAI A)NHR", "KAI A)NHR"},
      {"A)/NDRA| LO\\GOS", "A)/NDRA| LO\\GOS"},
      {"LO\\\\<GOS", "LO\\\\<GOS"},
      {"*A)/NQRWPOS &CAESAR$", "*A)/NQRWPOS &CAESAR$"},
      {"#A &1KAI", "#A &1KAI"},
      {"KAI|DE", "KAI|DE"},
      {"  KAI", "  KAI"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Written(c.pattern), c.parts);
    // Joined, the parts are the pattern; terms and signs alternate.
    std::string joined;
    const auto parts = SplitPattern(c.pattern);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      joined += parts[i].text;
      EXPECT_FALSE(parts[i].text.empty());
      if (i > 0) {
        EXPECT_NE(parts[i].kind, parts[i - 1].kind);
      }
    }
    EXPECT_EQ(joined, c.pattern);
  }
}

}  // namespace
}  // namespace kelidon::betacode
