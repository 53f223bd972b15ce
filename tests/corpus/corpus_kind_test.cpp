/*
 * Checks the functions that turn a chosen corpus name or a run of tag bytes into a kind, and those
 * that turn a kind back into a name or a file-name prefix.
 */
#include "corpus/corpus_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace kelidon::corpus {
namespace {

// Only case is forgiven: "TLG " with its trailing blank and "PHI6" without " / 7" both fall back
// to kAutoSelect.
TEST(CorpusKind, ChosenCorpusIgnoresCase) {
  struct Case {
    std::string_view chosen;
    int kind;
  } cases[] = {{"PHI5", kPhi5}, {"phi5", kPhi5},   {"PHI6 / 7", kPhi6}, {"TLG", kTlg},
               {"tlg", kTlg},   {"", kAutoSelect}, {"PHI6", kAutoSelect}, {"TLG ", kAutoSelect}};
  for (const Case& c : cases) EXPECT_EQ(KindForChosenCorpus(c.chosen), c.kind) << c.chosen;
}

TEST(CorpusKind, TagMatchesOnlyWhenAZeroByteFollows) {
  using namespace std::string_literals;
  struct Case {
    // The s suffix keeps zero bytes inside the literals; without it a string would end at its
    // first zero.
    std::string bytes;
    int kind;
  } cases[] = {
      {"*TLG\0\x10"s, kTlg},     {"*LAT\0"s, kPhi5},       {"*INS\0"s, kPhi6},
      {"*FFR\0"s, kFounders},    {"*TLG\x01"s, kUnknownCorpus}, {"*TL\0G"s, kUnknownCorpus},
      {""s, kUnknownCorpus},     {"*CIV\0"s, kUnknownCorpus},
  };
  for (const Case& c : cases) EXPECT_EQ(KindFromTag(c.bytes), c.kind);
}

TEST(CorpusKind, NamesAndPrefixes) {
  EXPECT_EQ(CorpusName(kTlg), "TLG");
  EXPECT_EQ(CorpusName(kPhi6), "PHI6 / 7");
  EXPECT_EQ(CorpusName(kUnknownCorpus), "UNKNOWN");
  EXPECT_EQ(ExpandFileName("*WLIST.INX", kTlgIndex), "TLGWLIST.INX");
  EXPECT_EQ(ExpandFileName("*WLIST.INX", kLatinSampleIndex), "LSPWLIST.INX");
  // kAutoSelect has an empty prefix, so the star is simply dropped.
  EXPECT_EQ(ExpandFileName("*0012.TXT", kAutoSelect), "0012.TXT");
  EXPECT_EQ(ExpandFileName("AUTHTAB.DIR", kTlg), "AUTHTAB.DIR");
}

}  // namespace
}  // namespace kelidon::corpus
