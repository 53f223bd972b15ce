/*
 * Feeds stems and bracketed references to two lookups and compares the answers with tables of
 * expected results. The stem's letters settle the corpus kind, while within CIV and INS the digits
 * also change the script. Both loops stream the input into the failure message, so a broken row
 * names itself.
 */
#include "browse/corpus_prefix.h"

#include <gtest/gtest.h>

#include "browse/browse_doc.h"
#include "corpus/corpus_kind.h"

namespace kelidon::browse {
namespace {

TEST(CorpusOfStem, PrefixChoosesCorpusAndScript) {
  struct Case {
    const char* stem;
    int kind;
    int script;
  };
  // INS0015 and INS0016 share a kind but expect scripts 1 and 0. PAP0001 and the empty stem expect
  // the current selection.
  const Case cases[] = {
      {"TLG0012", corpus::kTlg, 0},         {"DOCCAN1", corpus::kTlg, 1},
      {"COP0001", corpus::kPhi5, 0},        {"CIV0001", corpus::kPhi5, 2},
      {"CIV0002", corpus::kPhi5, 0},        {"CIV0003", corpus::kPhi5, 0},
      {"CIV0004", corpus::kPhi5, 1},        {"LAT0474", corpus::kPhi5, 1},
      {"FFR0001", corpus::kFounders, 1},    {"INS0015", corpus::kPhi6, 1},
      {"INS0016", corpus::kPhi6, 0},        {"CHR9999", corpus::kPhi6, 1},
      {"DDP0001", corpus::kPhi6, 0},        {"PAP0001", corpus::kCurrentSelection, 0},
      {"INS9998", corpus::kPhi6, 1},        {"", corpus::kCurrentSelection, 0},
  };
  for (const Case& c : cases) {
    const StemCorpus got = CorpusOfStem(c.stem);
    EXPECT_EQ(got.kind, c.kind) << c.stem;
    EXPECT_EQ(got.script, c.script) << c.stem;
  }
}

TEST(BrowseDocument, AuthorNameOfAReference) {
  // The name is what follows the bracket, trimmed and cut at a colon; without either, it is empty.
  const std::pair<const char*, const char*> cases[] = {
      {"[TLG0012-001] Homerus", "Homerus"},
      {"[TLG0012-001.4096]   Homerus  ", "Homerus"},
      {"[TLG0012-001] Homerus: Ilias", "Homerus"},  // a recent text names its work too
      {"[TLG0012]", ""},
      {"no reference", ""},
  };
  for (const auto& [reference, name] : cases)
    EXPECT_EQ(Cbrowse_doc::NameOfReference(reference), name) << reference;
}

}  // namespace
}  // namespace kelidon::browse
