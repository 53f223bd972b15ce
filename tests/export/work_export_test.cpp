// kelidon-cli export: TEI that import-tei reads back to the same citations and text, cited
// plain text, and what a damaged text, a bad request or a corpus folder as output give.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "export/work_export.h"
#include "import/tei_import.h"
#include "support/cli_run.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "writer/tei_edition.h"

namespace kelidon {
namespace {

namespace fs = std::filesystem;

using Outcome = testing::CliOutcome;

// Runs the export command in process against a given corpus, with settings kept in the test's own
// temporary folder.
class ExportCommand : public ::testing::Test {
 protected:
  // The settings and corpus options go before the word "export" and the caller's arguments after
  // it, so this helper cannot pass a further global option such as --raw.
  Outcome Run(const fs::path& corpus, std::vector<std::string> command) {
    std::vector<std::string> args{"--settings-dir", (temp_ / "settings").string(), "--corpus",
                                  corpus.string(), "export"};
    args.insert(args.end(), command.begin(), command.end());
    return testing::RunCli(args);
  }

  // A newline at the end of the output adds no empty last entry, so the size is the number of
  // lines written.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  testing::TempDir temp_;
};

// The import keeps a line's text with its blanks collapsed: so is the original compared.
std::string Collapsed(const std::string& line) {
  // A blank is dropped at the start, after another blank, and after the tab that ends the
  // citation. For example, "1:1.1", a tab and "  a  b " come out as "1:1.1", a tab and "a b"; the
  // last blank goes in the loop below.
  std::string out;
  for (char c : line) {
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\t')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Makes a round trip for each corpus: every author is exported to TEI, all the editions are
// imported in one run into a new library, and the plain text of both libraries is compared line by
// line. Plain text serves as the measure because each line carries its citation.
TEST_F(ExportCommand, SampleLibraryComesBackFromImportWithItsCitationsAndText) {
  const fs::path sample(KELIDON_SAMPLE_DIR);
  if (!fs::exists(sample / "tlg" / "AUTHTAB.DIR")) GTEST_SKIP() << "no sample library";
  for (const char* corpus : {"tlg", "phi5"}) {
    SCOPED_TRACE(corpus);
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(sample / corpus))
      // The authors' texts; the bibliography (DOCCAN1) lies beside them but is no author.
      if (entry.path().extension() == ".IDT" && !entry.path().stem().string().starts_with("DOC"))
        stems.push_back(entry.path().stem().string());
    // Without this, a folder with no matching files would export nothing and compare nothing.
    ASSERT_FALSE(stems.empty());
    const fs::path editions = temp_ / (std::string(corpus) + "-tei");
    for (const std::string& stem : stems) {
      // No work number is given, so the whole author is exported and --output names a folder, one
      // for each stem.
      const Outcome exported =
          Run(sample / corpus, {stem, "--format", "tei", "--output", (editions / stem).string()});
      ASSERT_EQ(exported.status, 0) << stem << ": " << exported.err;
    }
    importing::TeiImport import;
    const fs::path library = temp_ / (std::string(corpus) + "-library");
    ASSERT_TRUE(import.Run({editions}, library)) << import.error();
    // The streamed message is evaluated only when the check fails, that is when skipped has a
    // first entry to read.
    EXPECT_TRUE(import.report().skipped.empty()) << import.report().skipped.front();
    for (const std::string& stem : stems) {
      SCOPED_TRACE(stem);
      const Outcome original = Run(sample / corpus, {stem, "--format", "text"});
      // The import puts its result in a subfolder with the corpus's name, so that folder, not the
      // library root, is opened.
      const Outcome back = Run(library / corpus, {stem, "--format", "text"});
      ASSERT_EQ(original.status, 0) << original.err;
      ASSERT_EQ(back.status, 0) << back.err;
      const auto want = Lines(original.out);
      const auto got = Lines(back.out);
      // The sizes must agree before the loop, which indexes both vectors by the same i.
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], Collapsed(want[i])) << i;
    }
  }
}

// Homer's three lines and Plato's one (support/corpus_fixture.h).
TEST_F(ExportCommand, PlainTextIsOneCitedLinePerTextLine) {
  ASSERT_TRUE(testing::WriteCorpus(temp_ / "tlg", testing::kSmallTlgSource));
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;
  } cases[] = {
      {{"TLG0012", "1", "--format", "text"},
       {"1:1.1\tμῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος",
        "1:1.2\tοὐλομένην, ἣ μυρί’ Ἀχαιοῖς ἄλγε’ ἔθηκε,",
        "1:1.3\tπολλὰς δ’ ἰφθίμους ψυχὰς Ἄϊδι πρόϊψεν"}},
      {{"--raw", "TLG0059", "--format", "text"},
       {"2:17a.1\tO(/TI ME\\N U(MEI=S, W)= A)/NDRES *)AQHNAI=OI, PEPO/NQATE"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    std::vector<std::string> global;
    // A leading --raw in a case is a global option, so it is moved from the export arguments to
    // the part before "export". The case's arguments are copied first because the table is
    // read-only here.
    if (args.front() == "--raw") {
      global.push_back("--raw");
      args.erase(args.begin());
    }
    std::vector<std::string> full{"--settings-dir", (temp_ / "settings").string(), "--corpus",
                                  (temp_ / "tlg").string()};
    full.insert(full.end(), global.begin(), global.end());
    full.push_back("export");
    full.insert(full.end(), args.begin(), args.end());
    std::ostringstream out, err;
    ASSERT_EQ(cli::Run(full, out, err), 0) << err.str();
    EXPECT_EQ(Lines(out.str()), c.lines);
  }
}

// One work of 2000 lines fills several blocks; block 1 is then damaged two ways.
class DamagedText : public ExportCommand {
 protected:
  // Each line has the same text and only its number changes, so the expected form of any line
  // follows from its position. The damage test also calls this directly between its cases.
  void SetUp() override {
    std::string source =
        "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n@work 1 Opus\n"
        "@levels book/line\n";
    for (int n = 1; n <= 2000; ++n)
      source += "1." + std::to_string(n) + " MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS\n";
    ASSERT_TRUE(testing::WriteCorpus(temp_ / "tlg", source));
  }
  fs::path Text() const { return temp_ / "tlg" / "TLG0001.TXT"; }
};

TEST_F(DamagedText, StopsAtTheDamageWithWholeLinesAndAWellFormedEdition) {
  const std::uintmax_t size = fs::file_size(Text());
  // Blocks are 8192 bytes and counted from 0, so block 1 starts at byte 8192. More than three
  // blocks means that sound text lies before the damage and, in the second case, after it.
  ASSERT_GT(size, 3 * 8192u);
  struct Case {
    const char* what;
    void (*damage)(const fs::path& text);
  } cases[] = {
      {"file cut in block 1", [](const fs::path& text) { fs::resize_file(text, 8192 + 100); }},
      {"an ID byte missing its operand in block 1",
       [](const fs::path& text) {
         // The line at block 1's byte 200 or after: its ID byte becomes "set level b" (0xEF)
         // with a text byte where the operand belongs.
         std::fstream f(text, std::ios::in | std::ios::out | std::ios::binary);
         std::string block(8192, '\0');
         f.seekg(8192);
         f.read(block.data(), 8192);
         // The first loop passes over text to a byte with its high bit set, and the second moves
         // to the last byte of that run. The byte after it is therefore text, which is what leaves
         // the new ID byte without an operand.
         std::size_t at = 200;
         while (!(static_cast<unsigned char>(block[at]) & 0x80)) ++at;
         while (static_cast<unsigned char>(block[at + 1]) & 0x80) ++at;
         // A file stream has to be repositioned between reading and writing, and the read above
         // has also moved it past the block.
         f.seekp(8192 + static_cast<std::streamoff>(at));
         f.put(static_cast<char>(0xEF));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a sound corpus again
    c.damage(Text());
    const Outcome text = Run(temp_ / "tlg", {"TLG0001", "1", "--format", "text"});
    // Status 3 marks an export that was cut short: the lines before the damage are still on the
    // output, and the message names the file, the work and the block.
    EXPECT_EQ(text.status, 3);
    EXPECT_NE(text.err.find("TLG0001.TXT: work 1: block 1"), std::string::npos) << text.err;
    const auto lines = Lines(text.out);
    // The lower bound shows that the text ahead of the damage was kept, the upper bound that the
    // export did stop.
    ASSERT_GT(lines.size(), 10u);
    ASSERT_LT(lines.size(), 2000u);
    // Counting up from 1.1 with the full text each time shows that no line was lost, repeated or
    // cut in the middle.
    for (std::size_t i = 0; i < lines.size(); ++i)
      ASSERT_EQ(lines[i], "1:1." + std::to_string(i + 1) + "\tμῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος");

    const fs::path file = temp_ / "out" / "tlg0001.tlg001.kelidon-grc1.xml";
    fs::create_directories(file.parent_path());
    const Outcome tei =
        Run(temp_ / "tlg", {"TLG0001", "1", "--format", "tei", "--output", file.string()});
    EXPECT_EQ(tei.status, 3);
    writer::TeiEdition edition;
    std::string error;
    ASSERT_TRUE(writer::ReadTeiEdition(file, edition, error)) << error;
    // Both formats must stop at the same line, so the edition holds as many lines as the plain
    // text.
    EXPECT_EQ(edition.lines.size(), lines.size());
  }
}

// Puts reserved characters in the titles, a level name and the citations, then reads the file
// back. Equal values show that the escapes are undone to the same characters.
TEST(TeiWorkWriter, EscapesWhatXmlReserves) {
  testing::TempDir temp;
  const fs::path file = temp / "tlg0001.tlg001.kelidon-grc1.xml";
  {
    // The inner block closes the stream, so everything is written out before the file is read
    // back.
    std::ofstream out(file, std::ios::binary);
    exporting::TeiWorkWriter writer(out);
    exporting::ExportedWork work{"TLG0001", 1, true, "&1A&", "B", {"a<b>&\"c\"", "line"}};
    writer.Start(work);
    const std::vector<std::string> citation{"1&2", "<3>"};
    writer.Line(citation, "MH=NIN");
    // The note contains "--", which XML does not allow inside a comment; the edition must still
    // parse.
    writer.Finish("block 2 -- damaged");
  }
  writer::TeiEdition edition;
  std::string error;
  ASSERT_TRUE(writer::ReadTeiEdition(file, edition, error)) << error;
  EXPECT_EQ(edition.level_names, (std::vector<std::string>{"a<b>&\"c\"", "line"}));
  ASSERT_EQ(edition.lines.size(), 1u);
  EXPECT_EQ(edition.lines[0].citation, (std::vector<std::string>{"1&2", "<3>"}));
  // The line went in as Beta code and comes back as Unicode: MH=NIN is μῆνιν, with H= giving ῆ.
  EXPECT_EQ(edition.lines[0].text, "μῆνιν");
}

// Status 2 goes with a request that is wrong in itself, such as an unknown format or an output
// inside the corpus, and status 1 with a well-formed request for an author or work the corpus
// lacks.
TEST_F(ExportCommand, RefusesBadRequestsAndTheCorpusFolder) {
  ASSERT_TRUE(testing::WriteCorpus(temp_ / "tlg", testing::kSmallTlgSource));
  const std::string in_corpus = (temp_ / "tlg" / "out.xml").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"TLG0012", "1"}, 2, "--format is tei or text"},
      {{"TLG0012", "1", "--format", "rtf"}, 2, "--format is tei or text"},
      {{"TLG0012", "--format", "tei"}, 2, "give --output DIR"},
      {{"TLG0012", "x", "--format", "text"}, 2, "WORK must be a number"},
      {{"TLG0012", "7", "--format", "text"}, 1, "has no work 7"},
      {{"TLG0099", "--format", "text"}, 1, "no such author"},
      {{"TLG0012", "1", "--format", "tei", "--output", in_corpus}, 2, "corpus is never written"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(temp_ / "tlg", c.args);
    EXPECT_EQ(o.status, c.status) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // Checked after all the cases: the refusal must come before the output file is created.
  EXPECT_FALSE(fs::exists(in_corpus));
}

}  // namespace
}  // namespace kelidon
