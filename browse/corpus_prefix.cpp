#include "browse/corpus_prefix.h"

#include <algorithm>
#include <array>

#include "corpus/corpus_kind.h"

namespace kelidon::browse {
namespace {

// The texts of the papyri and inscription collections that are written in Latin.
constexpr std::array<std::string_view, 19> kLatinCollections = {
    "CHR9999", "CHR9910", "CHR9900", "CHR0120", "CHR0130", "CHR0140", "DDP9998",
    "DDP9999", "INS0015", "INS0025", "INS0085", "INS8000", "INS9900", "INS9910",
    "INS9920", "INS9930", "INS9996", "INS9997", "INS9998"};

constexpr int kGreek = 0;
constexpr int kLatin = 1;
constexpr int kLatinOfCiv0001 = 2;

}  // namespace

StemCorpus CorpusOfStem(std::string_view stem) {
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
  const bool latin = std::find(kLatinCollections.begin(), kLatinCollections.end(), stem) !=
                     kLatinCollections.end();
  const int script = latin ? kLatin : kGreek;
  if (prefix == "CHR" || prefix == "DDP" || prefix == "INS") return {corpus::kPhi6, script};
  return {corpus::kCurrentSelection, script};
}

}  // namespace kelidon::browse
