/*
 * Checks how a document is opened from a bracketed reference: the identifier gives corpus and
 * language, the work number and offset give the text's position and the request that a view
 * follows. Most tests write a small corpus to a temporary folder, open a CKELIDONDoc on its
 * profile and then read the document's state. The corpus has to outlive the document, whose text
 * is read from that folder. A failed opening leaves no text, and Problem() tells the cause; a
 * damaged file that can still be read opens and sets Problem() too.
 */
#include "classic/kelidon_doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "text/author_corpus_fixture.h"
#include "text/cccattext.h"

namespace kelidon::classic {
namespace {

using text::testing::WrittenCorpus;

// The prefix alone doesn't settle the language: INS0015 is Latin but INS0016 Greek, and CIV
// changes with its number. The pairs on either side of such a border matter most when the rules
// change.
TEST(CorpusLanguage, ComesFromTheIdentifiersPrefix) {
  struct Case {
    std::string identifier, corpus;
    char language;
  };
  for (const Case& c : std::vector<Case>{{"TLG0012", "TLG", 'g'},
                                         {"DOCCAN1", "TLG", 'l'},
                                         {"COP0001", "PHI5", 'g'},
                                         {"CIV0001", "PHI5", 'h'},
                                         {"CIV0002", "PHI5", 'g'},
                                         {"CIV0003", "PHI5", 'g'},
                                         {"CIV0004", "PHI5", 'l'},
                                         {"LAT0474", "PHI5", 'l'},
                                         {"FFR0001", "FFR", 'l'},
                                         {"INS0015", "PHI6 / 7", 'l'},
                                         {"DDP9999", "PHI6 / 7", 'l'},
                                         {"DDP0001", "PHI6 / 7", 'g'},
                                         {"INS0016", "PHI6 / 7", 'g'}}) {
    const CorpusLanguage where = CorpusLanguageOf(c.identifier);
    EXPECT_EQ(where.corpus, c.corpus) << c.identifier;
    EXPECT_EQ(where.language, c.language) << c.identifier;
  }
}

// A Latin inscription stands under an INS stem, which holds no "LAT": its find read it as
// Greek, so that DIUI did not find "divi" nor IULIUS "Iulius".
TEST(ClassicDocument, FindsALatinCollectionsTextAsLatin) {
  // Not const, unlike the other corpora here, since the profile is changed before the opening.
  WrittenCorpus corpus(
      "@group *INS g Inscriptions\n@author INS0025 l Ancyra\n@work 1 Res Gestae\n"
      "@levels line\n1 Res gestae divi Augusti, Iulius\n");
  // An INS identifier is looked up under PHI 6, so that location must point to the folder just
  // written.
  corpus.profile.SetHardDisk(config::Store::kPhi6, corpus.dir.path().string());
  for (const char* pattern : {"DIUI", "IULIUS", "AUGUSTI"}) {
    // A new document for each pattern, so no search starts from where the last one stopped.
    CKELIDONDoc document;
    ASSERT_TRUE(document.OnOpenDocument(corpus.profile, "[INS0025-001]"));
    EXPECT_EQ(document.Text()->FindFirst(pattern, 0, 0, 3), 1) << pattern;
  }
}

// The title is what stands between &1 and the next &, or the end of the name when no other mark
// follows. A name without a mark is taken whole.
TEST(DocumentTitle, IsTheAuthorNamesMarkedPart) {
  EXPECT_EQ(CKELIDONDoc::TitleOfAuthorName("&1Homerus&"), "Homerus");
  EXPECT_EQ(CKELIDONDoc::TitleOfAuthorName("&1Testis"), "Testis");
  EXPECT_EQ(CKELIDONDoc::TitleOfAuthorName("Scholia &1in Homerum&1 Vetera"), "in Homerum");
  EXPECT_EQ(CKELIDONDoc::TitleOfAuthorName("Anonymus"), "Anonymus");
}

// Author TLG0001 with two works.
const char kSource[] =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0001 g &1Testis&\n"
    "@work 1 Prima\n@levels line\n1 A\n2 B\n3 C\n"
    "@work 2 Secunda\n@levels line\n1 D\n2 E\n";

// Work and offset are checked in the text as well as in the request, so that the two can't
// disagree. The lower-case reference still gives the identifier in upper case.
TEST(ClassicDocument, OpensAtTheReferencesWorkAndOffset) {
  const WrittenCorpus corpus(kSource);
  struct Case {
    std::string name;
    int mode;
    int work;             // the text's work, -1 when the opening fails
    // Where a work starts depends on how the corpus is laid out in blocks, so the table marks that
    // case with -2 and the test asks the text for the value.
    std::int64_t offset;  // -2: the work's start
  };
  for (const Case& c :
       std::vector<Case>{{"[TLG0001-1.5]", OpenRequest::kOffset, 1, 5},
                         {"[TLG0001-2] Testis: Secunda", OpenRequest::kWorkStart, 2, -2},
                         {"[tlg0001]", OpenRequest::kNoPosition, 1, -1},
                         {"[TLG0001-3]", 0, -1, -1},  // no such work
                         {"[TLG0002-1]", 0, -1, -1},  // no such author
                         {"TLG0001", 0, -1, -1},      // not a reference
                         {"", 0, -1, -1}}) {
    CKELIDONDoc doc;
    const bool opened = doc.OnOpenDocument(corpus.profile, c.name);
    EXPECT_EQ(opened, c.work >= 0) << c.name;
    EXPECT_EQ(doc.opened(), opened) << c.name;
    if (!opened) {
      EXPECT_EQ(doc.Text(), nullptr) << c.name;
      // The checks below go through Text(), which is null after a failed opening.
      continue;
    }
    EXPECT_EQ(doc.Title(), "Testis");
    EXPECT_EQ(doc.AuthorId(), "TLG0001");
    EXPECT_EQ(doc.Corpus(), "TLG");
    EXPECT_EQ(doc.Language(), 'g');
    EXPECT_EQ(doc.Text()->WorkNumber(), c.work) << c.name;
    EXPECT_EQ(doc.Request().mode, c.mode) << c.name;
    // Without a position in the reference, the request's key and offset are not compared; the -1
    // in that row only fills the column.
    if (c.mode != OpenRequest::kNoPosition) {
      EXPECT_EQ(doc.Request().work_key, doc.Text()->WorkKey()) << c.name;
      EXPECT_EQ(doc.Request().offset, c.offset == -2 ? doc.Text()->WorkStart() : c.offset)
          << c.name;
    }
  }
}

// Read in binary mode, so that zero bytes and line ends come through unchanged and the size equals
// the file's.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A text that cannot be opened, or opens damaged, says which file is at fault and how.
TEST(ClassicDocument, SaysWhichFileIsAtFault) {
  using Path = std::filesystem::path;
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the folder reaches
    // them as an argument.
    void (*damage)(const Path& dir);
    bool opens;
    const char* problem;  // its beginning
  } const cases[] = {
      {"sound", [](const Path&) {}, true, ""},
      {"no ID table", [](const Path& dir) { std::filesystem::remove(dir / "TLG0001.IDT"); }, false,
       "TLG0001.IDT: "},
      {"a text of FF bytes",
       [](const Path& dir) {
         // The old file is read for its size before WriteFile empties it, as arguments are
         // evaluated before the call.
         WriteFile(dir / "TLG0001.TXT", std::string(ReadFile(dir / "TLG0001.TXT").size(), '\xff'));
       },
       false, "TLG0001.TXT: block 0 holds no line: it is not a text block"},
      {"an ID table without its end entry",
       [](const Path& dir) {
         std::string table = ReadFile(dir / "TLG0001.IDT");
         const std::size_t end = table.find_last_not_of('\0') + 1;  // the end entry
         // The zero bytes at the table's end are overwritten with blanks up to the same length, so
         // the table loses its end entry but not its size.
         table.replace(end, std::string::npos, table.size() - end, ' ');
         WriteFile(dir / "TLG0001.IDT", table);
       },
       true, "TLG0001.IDT is damaged: 1 passed over (first: the table ends without its end entry)"},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so that one case's damage can't reach the next.
    const WrittenCorpus corpus(kSource);
    c.damage(corpus.dir.path());
    CKELIDONDoc doc;
    EXPECT_EQ(doc.OnOpenDocument(corpus.profile, "[TLG0001-1]"), c.opens) << c.what;
    EXPECT_TRUE(doc.Problem().starts_with(c.problem)) << c.what << ": " << doc.Problem();
    // Every string starts with an empty one, so the check above proves nothing for the sound
    // corpus; this one demands that it report no problem at all.
    EXPECT_EQ(doc.Problem().empty(), *c.problem == 0) << c.what;
  }
}

}  // namespace
}  // namespace kelidon::classic
