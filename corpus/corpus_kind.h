#pragma once
// Corpus kinds: the small integers by which every reader names what it wants. A kind
// selects the name prefix that replaces a leading "*" in a file name and the two
// locations in which the file is looked for (FirstLocation, SecondLocation).
//
//   kind  corpus                        prefix  first location       second location
//   0     autoselection                 -       -                    autoselection
//   2     working directory first       -       working directory    autoselection
//   3     PHI 5 Latin texts             LAT     hard-disk PHI 5      CD PHI 5
//   4     PHI 6 or 7                    -       hard-disk PHI 6/7    CD PHI 6/7
//   5     Latin word index              LAT     working directory    CD PHI 5
//   6     sample Latin word index       LSP     working directory    CD PHI 5
//   7     Latin files                   LAT     working directory    CD PHI 5
//   8     TLG texts                     TLG     hard-disk TLG        CD TLG
//   9     TLG word index                TLG     hard-disk TLG index  CD TLG index
//   10    founders                      -       hard-disk founders   CD founders
//   11    unknown corpus / current selection    -                    autoselection
// Any other kind behaves like 0.

#include <string>
#include <string_view>

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::corpus {

enum CorpusKind : int {
  kAutoSelect = 0,
  kWorkingDirectory = 2,
  kPhi5 = 3,
  kPhi6 = 4,
  kLatinIndex = 5,
  kLatinSampleIndex = 6,
  kLatin = 7,
  kTlg = 8,
  kTlgIndex = 9,
  kFounders = 10,
  kUnknownCorpus = 11,
  kCurrentSelection = 11,  // as a request to the corpus check
};

// The texts of "Settings" / "FavoriteCD" for the File menu's corpus choices.
inline constexpr std::string_view kChoicePhi5 = "PHI5";
inline constexpr std::string_view kChoicePhi6 = "PHI6 / 7";
inline constexpr std::string_view kChoiceTlg = "TLG";
inline constexpr std::string_view kChoiceAuto = "";

// "LAT", "LSP", "TLG" or empty.
std::string_view NamePrefix(int kind);

// The two folders in which a file of the kind is looked for, in this order, from the user's
// settings (table above); an empty one is skipped.
std::string FirstLocation(const config::UserProfile& profile, int kind);
std::string SecondLocation(const config::UserProfile& profile, int kind);

// The kind a chosen corpus text stands for, compared without regard to case
// ("tlg" is the TLG); anything unknown is autoselection.
int KindForChosenCorpus(std::string_view favorite_cd);

// The kind named by the first bytes of an author table: "*TLG", "*LAT", "*INS" or "*FFR"
// followed by a zero byte; anything else is an unknown corpus (kind 11).
int KindFromTag(std::string_view first_bytes);

// "PHI5", "PHI6 / 7", "TLG", "FOUNDERS" or "UNKNOWN", for a recognised kind.
std::string_view CorpusName(int kind);

// Replaces a leading "*" with the kind's prefix: "*WLIST.INX" of kind 9 is TLGWLIST.INX.
std::string ExpandFileName(std::string_view name, int kind);

// Whether a PHI 6/7 text (papyri, inscriptions) is written in Latin: the few collections
// listed by their file stems ("INS0015"); the others are Greek.
bool IsLatinCollection(std::string_view stem);

}  // namespace kelidon::corpus
