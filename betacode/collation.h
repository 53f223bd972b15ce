#pragma once
// The orders in which Beta Code words are compared (word indexes, concordances).
//
// Greek ranks the capitals by the Greek alphabet, "'ABGDEVZHQIKLMNCOPRSJTUFXYW": the
// apostrophe 1, A 2, B 3 ... S 20, J also 20 (a sigma), T 21 ... W 26. Latin ranks
// letters of either case 1 to 26. Every other character (diacritics, digits and, in
// Greek, lower-case letters) has rank 0 and is passed over, but still counts as a
// character left when one word runs out:
//
//   CompareGreek("A)", "A") == 1     CompareGreek("a", "B") == -1   (a is passed over)
//   CompareGreek("S", "J") == 0      CompareLatin("caesar", "CAESAR") == 0

#include <string_view>

namespace kelidon::betacode {

int CompareGreek(std::string_view a, std::string_view b);
int CompareLatin(std::string_view a, std::string_view b);

// A character's rank in the order: 0 for one it passes over.
int GreekRank(char c);
int LatinRank(char c);

}  // namespace kelidon::betacode
