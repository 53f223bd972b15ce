#pragma once
// The bibliographic canon entries of one author and one of its works, read from the
// canon text DOCCAN1, which the TLG ships as one more author of its corpus: level x
// holds the author number, level y "a" for the author's own entry or the work number.
//
//   x=12 y=a  HOMERUS Epic.                      → author lines
//   x=12 y=a  (8 B.C.?)
//   x=12 y=1  001 Ilias                          → work lines of work 1
//   x=12 y=1  Ed. T.W. Allen, Homeri Ilias, ...
//
// At most 32 lines of each entry are read.

#include <string>
#include <string_view>
#include <vector>

namespace kelidon::config {
class UserProfile;
}
namespace kelidon::text {
class TextServices;
}

namespace kelidon::canon {

inline constexpr std::string_view kBibliographyStem = "DOCCAN1";
inline constexpr std::string_view kBibliographyName = "TLG Canon, Bibliography Format";

struct BibliographyEntries {
  bool canon_found = false;  // the canon text was found and opened
  // When the canon's files are there but cannot be read: why, naming the file at fault
  // ("DOCCAN1.IDT: ..."); empty when they are missing.
  std::string problem;
  std::vector<std::string> author_lines;
  std::vector<std::string> work_lines;
};

// The entries of author `author_number` and its work `work_number`, each line converted for
// display (Unicode) with the owner's fonts, or left Beta Code when the settings ask for raw
// display or there are no fonts. A canon text that cannot be found or opened gives no lines;
// so does an author or work the canon does not list.
BibliographyEntries ReadBibliographyEntries(const config::UserProfile* settings,
                                            text::TextServices* owner, int author_number,
                                            int work_number);

// The author number of a file stem: its last four characters as a decimal number
// (TLG0012 → 12); -1 when they are not four digits.
int AuthorNumberOfStem(std::string_view file_stem);

}  // namespace kelidon::canon
