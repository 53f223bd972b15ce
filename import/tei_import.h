#pragma once
// Open editions as a Kelidon library: TEI XML editions (one file per work edition, named
// by a CTS URN) turned into a TLG corpus of the Greek ones and a PHI 5 corpus of the Latin
// ones, each with its word index, and canon lists that name the imported Greek works.
//
//   PATH.../tlg0012.tlg001.perseus-grc2.xml   →  OUT_DIR/tlg/TLG0012.IDT, TLG0012.TXT, ...
//   PATH.../phi0448.phi001.perseus-lat2.xml   →  OUT_DIR/phi5/LAT0448.IDT, LAT0448.TXT, ...
//   OUT_DIR/tlg:  AUTHTAB.DIR, the texts, TLGW*.INX (the word index), LSTSCDCN.DIR and
//                 the canon index files
//   OUT_DIR/phi5: AUTHTAB.DIR, the texts, LATW*.INX
//
// Everything is written under temporary names in OUT_DIR and renamed into place at the
// end, so an import that fails leaves the library as it was.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::importing {

// The Kelidon author key of a URN's text group:
//   "tlg0012" Greek → "TLG0012"     "phi0448" Latin → "LAT0448"
//   "stoa0033a", "ggm0001", a "tlg" group in Latin, ... → a number of its own, from 9000
//   up in the edition's corpus ("TLG9000", "LAT9000"), the same for every edition of
//   the group. Keys have four digits: once 9999 is given out, a further group gets none.
class AuthorKeys {
 public:
  static constexpr int kFirstOwnNumber = 9000;
  static constexpr int kLastOwnNumber = 9999;

  // The key, or an empty text when the group needs a number of its own and none is left.
  std::string KeyFor(std::string_view text_group, bool greek);
  // The groups that got numbers of their own: group → key.
  const std::map<std::string, std::string>& own_numbers() const { return own_; }

 private:
  std::map<std::string, std::string> own_;
  int next_[2] = {kFirstOwnNumber, kFirstOwnNumber};  // Latin, Greek
};

// The number of a URN's work: its digits ("tlg001" 1, "phi0959" 959); 0 when it has none
// or they are out of 1 to 999.
int WorkNumberOf(std::string_view work);

// What an import did, for the user to read.
struct ImportReport {
  int greek_editions = 0;
  int latin_editions = 0;
  std::vector<std::string> skipped;          // "FILE: reason"
  std::vector<std::string> other_editions;   // "FILE: another edition of KEY work N (FILE)"
  std::map<std::string, std::string> own_numbers;  // text group → key
  std::map<char32_t, std::uint64_t> missing;       // characters Beta Code lacks, with counts
  // Characters written as a look-alike that comes back instead (᾽ as ’), with the number of
  // lines that hold them.
  std::map<char32_t, std::uint64_t> replaced;
};

class TeiImport {
 public:
  // The editions under `paths` (files, or folders searched for "*.xml") into `out_dir`.
  // False with error() set when no library could be written; editions that cannot be
  // read are skipped and listed in the report.
  bool Run(const std::vector<std::filesystem::path>& paths, const std::filesystem::path& out_dir);

  const ImportReport& report() const { return report_; }
  const std::string& error() const { return error_; }

  // The edition files under the paths, in name order; a path that does not exist is
  // reported as skipped.
  std::vector<std::filesystem::path> EditionFiles(
      const std::vector<std::filesystem::path>& paths);

 private:
  ImportReport report_;
  std::string error_;
};

}  // namespace kelidon::importing
