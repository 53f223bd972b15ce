/*
 * Sorts a file stem into a corpus kind and a script by its first three characters, with a few CIV
 * stems decided by the whole stem.
 */
#include "browse/corpus_prefix.h"

#include "corpus/corpus_kind.h"

namespace kelidon::browse {
namespace {

constexpr int kGreek = 0;
constexpr int kLatin = 1;
constexpr int kLatinOfCiv0001 = 2;

}  // namespace

StemCorpus CorpusOfStem(std::string_view stem) {
  // A stem shorter than three characters matches no prefix and ends at the current selection.
  const std::string_view prefix = stem.substr(0, 3);
  if (prefix == "TLG") return {corpus::kTlg, kGreek};
  if (prefix == "DOC") return {corpus::kTlg, kLatin};
  if (prefix == "COP") return {corpus::kPhi5, kGreek};
  if (prefix == "CIV") {
    if (stem == "CIV0001") return {corpus::kPhi5, kLatinOfCiv0001};
    if (stem == "CIV0002" || stem == "CIV0003") return {corpus::kPhi5, kGreek};
    return {corpus::kPhi5, kLatin};
  }
  if (prefix == "LAT") return {corpus::kPhi5, kLatin};
  if (prefix == "FFR") return {corpus::kFounders, kLatin};
  // From here on the collection decides the script, not the prefix.
  const bool latin = corpus::IsLatinCollection(stem);
  const int script = latin ? kLatin : kGreek;
  if (prefix == "CHR" || prefix == "DDP" || prefix == "INS") return {corpus::kPhi6, script};
  return {corpus::kCurrentSelection, script};
}

}  // namespace kelidon::browse
