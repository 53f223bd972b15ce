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

#include <string>
#include <string_view>

namespace kelidon::betacode {

int CompareGreek(std::string_view a, std::string_view b);
int CompareLatin(std::string_view a, std::string_view b);

// A character's rank in the order: 0 for one it passes over.
int GreekRank(char c);
int LatinRank(char c);

// Appends the word's key in the order: bytes that compare as the word does (a plain
// comparison of two keys, byte by byte and then by length, gives CompareGreek or
// CompareLatin of the words), for sorting many words. The key is the word's ranks that
// are not 0, then a 0, then the number of characters after its last ranked one (four
// bytes, highest first): those are what one word's running out is decided by.
//   "A)/NHR" -> 02 0F 09 13 00 00 00 00 00      "A)" -> 02 00 00 00 00 01
void AppendGreekKey(std::string_view word, std::string& key);
void AppendLatinKey(std::string_view word, std::string& key);

}  // namespace kelidon::betacode
