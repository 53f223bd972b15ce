#pragma once
// A whole work leaves the program as a file: its lines, in order, each with the values of
// the work's citation levels, written as they are read (one block of the text at a time,
// so memory stays flat whatever the work's size).
//
// TEI (TeiWorkWriter), one edition per work, that import-tei reads back to the same
// citations and text. Every line is an <l>, cited by the divisions around it and its own n
// (a <p> would be cut into pieces of its own width on import):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <TEI xmlns="http://www.tei-c.org/ns/1.0">
//    <teiHeader><fileDesc><titleStmt><title type="main">Ilias</title>
//     <author>Homerus</author></titleStmt>...</fileDesc>
//     <encodingDesc><refsDecl n="CTS">
//      <cRefPattern n="line" .../><cRefPattern n="book" .../>      deepest level first
//     </refsDecl></encodingDesc></teiHeader>
//    <text><body>
//     <div type="edition" n="urn:cts:greekLit:tlg0012.tlg001.kelidon-grc1" xml:lang="grc">
//      <div type="textpart" subtype="book" n="1">
//       <l n="1">μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος</l>
//      ...
//
// Plain text (CitedTextWriter), one line per text line:
//
//   1:1.1<TAB>μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος
//   WORK:V.W.X...<TAB>TEXT   the work number, then the values of the work's named levels,
//                            top down, joined by "."; TABs and line breaks become blanks
//
// An export that stops early (a damaged block, Ctrl+C) keeps every line written before it
// whole; the TEI is then closed, still well-formed, with a comment where it stopped:
//   <!-- The export stopped here: block 3 cannot be read (status 7). The lines above are whole. -->
//
// Text is converted from Beta Code into Unicode in NFC (by the work's script), or kept as
// Beta Code in plain text when asked. Lines with no text are left out: they cite nothing a
// reader sees, and an empty <l> would not come back from an import.

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/beta_converter.h"

namespace kelidon::text {
class IdTable;
class TextFile;
}  // namespace kelidon::text

namespace kelidon::exporting {

// What a writer is told of a work before its lines.
struct ExportedWork {
  std::string stem;                      // "TLG0012", "LAT0448"
  int number = 0;                        // 1 to 999
  bool greek = false;                    // the author's script
  std::string author;                    // Beta Code, as the ID table has it
  std::string title;                     // Beta Code
  std::vector<std::string> level_names;  // top down: "book", "line"
};

// Receives one work after another. Finish is called once a work ends or stops early;
// `stopped` says why it stopped ("" when the work is whole), and the writer closes what it
// opened so that every line written stays whole.
class WorkWriter {
 public:
  virtual ~WorkWriter() = default;
  virtual void Start(const ExportedWork& work) = 0;
  // `citation` holds one value per level of the work, top down; `beta` the line's text.
  virtual void Line(std::span<const std::string> citation, std::string_view beta) = 0;
  virtual void Finish(std::string_view stopped) = 0;
};

class TeiWorkWriter : public WorkWriter {
 public:
  explicit TeiWorkWriter(std::ostream& out) : out_(out) {}
  void Start(const ExportedWork& work) override;
  void Line(std::span<const std::string> citation, std::string_view beta) override;
  void Finish(std::string_view stopped) override;

  // The CTS URN the edition is named by, from which import-tei takes the author key and the
  // work number: TLG0012 work 1 "urn:cts:greekLit:tlg0012.tlg001.kelidon-grc1", LAT0448
  // work 2 "urn:cts:latinLit:phi0448.phi002.kelidon-lat1".
  static std::string Urn(const ExportedWork& work);
  // The file name an edition is written under: the URN's last part and ".xml".
  static std::string FileName(const ExportedWork& work);

 private:
  std::ostream& out_;
  betacode::BetaConverter converter_;
  std::vector<std::string> level_names_;
  std::vector<std::string> open_;  // the values of the divisions open, top down
  std::string line_;               // reused for each line's bytes
};

class CitedTextWriter : public WorkWriter {
 public:
  // `beta`: the text as stored, not converted.
  CitedTextWriter(std::ostream& out, bool beta) : out_(out), beta_(beta) {}
  void Start(const ExportedWork& work) override;
  void Line(std::span<const std::string> citation, std::string_view beta) override;
  void Finish(std::string_view) override {}

 private:
  std::ostream& out_;
  bool beta_;
  betacode::BetaConverter converter_;
  std::string work_;  // "1:"
  std::string line_;
};

// How an export of a work ended.
enum class ExportEnding {
  kDone,
  kDamaged,      // a block could not be read or holds a damaged run; the lines before it are out
  kInterrupted,  // `keep_going` said stop
};

struct ExportResult {
  ExportEnding ending = ExportEnding::kDone;
  std::string problem;  // for kDamaged: "block 3: ...", naming the file's block
  std::int64_t lines = 0;  // written
};

// Writes work `work_index` of the table's author through `writer`, block by block from the
// text file. `keep_going(done, total)` is asked before each block (blocks read and blocks of
// the work); false stops the export there. The writer is finished in every case.
ExportResult ExportWork(text::IdTable& table, text::TextFile& file, int work_index,
                        const ExportedWork& work, WorkWriter& writer,
                        const std::function<bool(int done, int total)>& keep_going);

// The work's cited levels, top down, as letters of v..z with their names: the levels the ID
// table names ("book", "line" → "yz"); a work that names none is cited by z, "line".
std::string CitedLevels(const text::IdTable& table, std::vector<std::string>* names);

}  // namespace kelidon::exporting
