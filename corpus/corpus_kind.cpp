/*
 * Translates between the user's corpus choice, the numeric kind, the tag in a table and the places
 * where files lie. A choice becomes a kind, the kind selects a first and a second location and a
 * file name prefix, and the tag of the table found there tells which corpus it really is. The
 * functions keep no state; locations are read from the profile at each call.
 */
#include "corpus/corpus_kind.h"

#include <algorithm>
#include <array>

#include "config/profile_file.h"
#include "config/user_profile.h"

namespace kelidon::corpus {

std::string_view NamePrefix(int kind) {
  switch (kind) {
    case kPhi5:
    case kLatinIndex:
    case kLatin:
      return "LAT";
    case kLatinSampleIndex:
      return "LSP";
    case kTlg:
    case kTlgIndex:
      return "TLG";
    default:
      return "";
  }
}

// Letter case is ignored, and a choice that matches none of the three names means autoselection.
int KindForChosenCorpus(std::string_view favorite_cd) {
  using config::EqualsIgnoringCase;
  if (EqualsIgnoringCase(favorite_cd, kChoicePhi5)) return kPhi5;
  if (EqualsIgnoringCase(favorite_cd, kChoicePhi6)) return kPhi6;
  if (EqualsIgnoringCase(favorite_cd, kChoiceTlg)) return kTlg;
  return kAutoSelect;
}

// "*TLG" followed by a byte 1 is a five-character tag and gives kUnknownCorpus; a view of just the
// four characters matches.
int KindFromTag(std::string_view first_bytes) {
  // The tag is compared as a zero-terminated text: "*TLG" matches only when the byte
  // after it (the high byte of the first group's length) is zero.
  const std::string_view tag = first_bytes.substr(0, first_bytes.find('\0'));
  if (tag == "*TLG") return kTlg;
  if (tag == "*LAT") return kPhi5;
  if (tag == "*INS") return kPhi6;
  if (tag == "*FFR") return kFounders;
  return kUnknownCorpus;
}

std::string_view CorpusName(int kind) {
  switch (kind) {
    case kPhi5:
      return "PHI5";
    case kPhi6:
      return "PHI6 / 7";
    case kTlg:
      return "TLG";
    case kFounders:
      return "FOUNDERS";
    default:
      return "UNKNOWN";
  }
}

// A leading "*" stands for the prefix of the kind: "*0012.TXT" becomes "TLG0012.TXT" for kTlg. For
// a kind without a prefix, such as kPhi6, the star is simply dropped.
std::string ExpandFileName(std::string_view name, int kind) {
  if (!name.empty() && name.front() == '*') return std::string(NamePrefix(kind)) + std::string(name.substr(1));
  return std::string(name);
}

// The hard-disk side of the pair. The Latin kinds look in the working directory instead, and a
// kind not listed gives an empty location.
std::string FirstLocation(const config::UserProfile& profile, int kind) {
  switch (kind) {
    case kWorkingDirectory:
    case kLatinIndex:
    case kLatinSampleIndex:
    case kLatin:
      return config::WorkingDirectory();
    case kPhi5:
      return profile.HardDisk(config::Store::kPhi5);
    case kPhi6:
      return profile.HardDisk(config::Store::kPhi6);
    case kTlg:
      return profile.HardDisk(config::Store::kTlgTexts);
    case kTlgIndex:
      return profile.HardDisk(config::Store::kTlgIndex);
    case kFounders:
      return profile.HardDisk(config::Store::kFounders);
    default:
      return {};
  }
}

// The CD side: the Latin kinds share the PHI5 disc here, and kinds not listed fall back to the
// autoselection location.
std::string SecondLocation(const config::UserProfile& profile, int kind) {
  switch (kind) {
    case kPhi5:
    case kLatinIndex:
    case kLatinSampleIndex:
    case kLatin:
      return profile.CompactDisk(config::Store::kPhi5);
    case kPhi6:
      return profile.CompactDisk(config::Store::kPhi6);
    case kTlg:
      return profile.CompactDisk(config::Store::kTlgTexts);
    case kTlgIndex:
      return profile.CompactDisk(config::Store::kTlgIndex);
    case kFounders:
      return profile.CompactDisk(config::Store::kFounders);
    default:
      return profile.AutoselectionLocation();
  }
}

// Expects the name without extension and in capitals, as the comparison is exact. The list is not
// sorted, so it is searched from end to end.
bool IsLatinCollection(std::string_view stem) {
  static constexpr std::array<std::string_view, 19> kLatinCollections = {
      "CHR9999", "CHR9910", "CHR9900", "CHR0120", "CHR0130", "CHR0140", "DDP9998",
      "DDP9999", "INS0015", "INS0025", "INS0085", "INS8000", "INS9900", "INS9910",
      "INS9920", "INS9930", "INS9996", "INS9997", "INS9998"};
  return std::find(kLatinCollections.begin(), kLatinCollections.end(), stem) !=
         kLatinCollections.end();
}

}  // namespace kelidon::corpus
