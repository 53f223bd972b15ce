#pragma once
// Which corpus a text's file stem belongs to, and the script its Beta Code is converted
// by (0 Greek, 1 Latin, 2 Latin as well), from the stem's first three characters:
//
//   TLG0012 → TLG texts (8), Greek      LAT0474 → PHI 5 (3), Latin
//   CIV0002 → PHI 5 (3), Greek           INS0015 → PHI 6/7 (4), Latin (a Latin collection)
//   DOCCAN1 → TLG texts (8), Latin       XYZ0001 → the current selection (11), Greek

#include <string_view>

namespace kelidon::browse {

struct StemCorpus {
  int kind;
  int script;
};

StemCorpus CorpusOfStem(std::string_view stem);

}  // namespace kelidon::browse
