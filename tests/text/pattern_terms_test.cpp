// What a pattern field converts as terms is what the matcher reads as terms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "betacode/pattern_parts.h"
#include "text/text_matcher.h"

namespace kelidon::text {
namespace {

// Raises only ASCII a to z; marks and digits pass through unchanged, so "a)/" becomes "A)/".
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

TEST(PatternTerms, AreTheMatchersTerms) {
  for (const char* pattern :
       {"QEA&&MHNIN", "QEA && MHNIN", "#20QEA&!MHNIN", "#20 qea  &!  mhnin", "logos || qeos",
        "KAI&<DE", "KAI #50&& DE", "KAI A)NHR", "A)/NDRA| LO\\GOS", "LO\\\\<GOS", "KAI|DE",
        "#A KAI", "&& KAI", "KAI &&"}) {
    SCOPED_TRACE(pattern);
    // The expected terms in pattern order, in capitals because TermText must give capitals even
    // for "logos || qeos"; parts of other kinds are left out.
    std::vector<std::string> terms;
    for (const betacode::PatternPart& part : betacode::SplitPattern(pattern))
      if (part.kind == betacode::PatternPart::Kind::kTerm) terms.push_back(Upper(part.text));
    TextMatcher matcher(0);
    matcher.Compile(pattern, 0);
    // Stops the test on unequal counts, since the loop below indexes terms by the matcher's count
    // and could read past the vector's end.
    ASSERT_EQ(matcher.TermCount(), static_cast<int>(terms.size()));
    for (int t = 0; t < matcher.TermCount(); ++t)
      EXPECT_EQ(matcher.TermText(t), terms[static_cast<std::size_t>(t)]);
  }
}

}  // namespace
}  // namespace kelidon::text
