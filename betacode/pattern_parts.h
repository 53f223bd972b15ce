#pragma once
// A search pattern cut into what a field converts and what it shows as typed. The terms are
// Beta Code text; the operators, the distances and the anchors are the pattern's own signs,
// which a conversion of the whole would misread ("&" is the Beta Code switch to the Latin
// font). The parts follow the matcher's reading of a pattern: blanks next to an operator or
// a distance belong to it, since the matcher leaves them out of the terms. Joined, the parts
// give the pattern back byte for byte; case does not matter.
//
//   QEA && MHNIN       term "QEA", sign " && ", term "MHNIN"
//   #20QEA&!MHNIN      sign "#20", term "QEA", sign "&!", term "MHNIN"
//   logos || qeos      term "logos", sign " || ", term "qeos"
//   \<LOGOS\>          sign "\<", term "LOGOS", sign "\>"
//   A)/NDRA| LO\GOS    term "A)/NDRA| LO\GOS" (one bar is the iota subscript, "\G" a grave)
//   &1KAI #A           term "&1KAI #A" ("&" before no operator, "#" before no digit)

#include <string_view>
#include <vector>

namespace kelidon::betacode {

struct PatternPart {
  enum class Kind { kTerm, kSign };
  Kind kind;
  std::string_view text;  // a view into the pattern split
};

// The parts of `pattern` in order, terms and signs alternating; none for an empty pattern.
std::vector<PatternPart> SplitPattern(std::string_view pattern);

}  // namespace kelidon::betacode
