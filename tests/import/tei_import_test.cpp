/*
 * Writes small TEI editions into a temporary folder, imports them and reads the resulting corpus
 * back. Most tests take the same path: Verse wraps a body in a complete document, TeiImport::Run
 * turns the input folders into corpus files under the output folder, and the fixture's profile
 * points Cccattext and AuthorTable at those files. Greek is turned back into Unicode by
 * BetaConverter, so the comparisons cover the whole way from edition to reader. The AuthorKeys
 * tests need no files and check directly how text groups get author keys and work numbers.
 */
#include "import/tei_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "betacode/beta_converter.h"
#include "betacode/unicode_form.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "support/temp_dir.h"
#include "text/cccattext.h"

namespace kelidon::importing {
namespace {

using kelidon::testing::TempDir;

// A verse edition: two books of the Iliad's opening, with a note and a refsDecl.
std::string Verse(std::string_view urn, std::string_view lang, std::string_view author,
                  std::string_view title, std::string_view body) {
  // The raw strings carry the delimiter tei because the patterns hold a parenthesis followed by a
  // quote, as in (\w+)", which would end a raw string without a delimiter. In the replacement
  // patterns $1 is the book and $2 the line, in the order of the groups in matchPattern.
  return std::string(R"tei(<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0">
 <teiHeader><fileDesc><titleStmt><title>)tei") +
         std::string(title) + "</title><author>" + std::string(author) +
         R"tei(</author></titleStmt></fileDesc>
  <encodingDesc><refsDecl n="CTS">
   <cRefPattern n="line" matchPattern="(\w+).(\w+)" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']//tei:l[@n='$2'])"/>
   <cRefPattern n="book" matchPattern="(\w+)" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1'])"/>
  </refsDecl></encodingDesc></teiHeader>
 <text><body><div type="edition" n=")tei" +
         std::string(urn) + R"tei(" xml:lang=")tei" + std::string(lang) + R"tei(">)tei" +
         std::string(body) + "</div></body></text></TEI>\n";
}

const char kIliad[] =
    R"tei(<div type="textpart" subtype="book" n="1">
<l n="1">μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος</l>
<l n="2">οὐλομένην, ἣ μυρί᾽ Ἀχαιοῖς ἄλγε᾽ ἔθηκε,<note>a note</note></l>
</div><div type="textpart" subtype="book" n="2">
<l n="1">ἄλλοι μέν ῥα θεοί τε καὶ ἀνέρες ἱπποκορυσταὶ</l>
</div>)tei";

// Shaped like the Greek sample, with one book and one line, so that a single run has to fill both
// the Greek and the Latin corpus.
const char kCaesar[] =
    R"tei(<div type="textpart" subtype="book" n="1">
<l n="1">Gallia est omnis divisa in partes tres</l>
</div>)tei";

// Keeps the editions and the imported library in separate temporary folders, so a listing of out_
// shows only what the import left there. The profile reads from out_, and a test can open a corpus
// as soon as Run has returned.
class TeiImportTest : public ::testing::Test {
 protected:
  // The import is given only out_ and puts its corpora in the subfolders tlg and phi5. The profile
  // must name the same two, or the readers would look elsewhere.
  TeiImportTest() {
    profile_.SetHardDisk(config::Store::kTlgTexts, (out_ / "tlg").string());
    profile_.SetHardDisk(config::Store::kPhi5, (out_ / "phi5").string());
  }
  TempDir in_;
  // Must be declared before profile_, whose initializer calls out_.path(); members are initialized
  // in the order of their declaration.
  TempDir out_;
  config::UserProfile profile_{config::ProfileFiles(out_.path())};
};

TEST_F(TeiImportTest, VerseBecomesAWorkWithItsCitationsAndText) {
  in_.Write("tlg0012/tlg001/tlg0012.tlg001.perseus-grc2.xml",
            Verse("urn:cts:greekLit:tlg0012.tlg001.perseus-grc2", "grc", "Homer", "Iliad", kIliad));
  in_.Write("tlg0012/tlg001/__cts__.xml", "<work/>");  // a catalogue, not an edition
  // The phi group and the language lat send this edition to the Latin corpus, where phi0448
  // becomes LAT0448.
  in_.Write("phi0448/phi001/phi0448.phi001.perseus-lat2.xml",
            Verse("urn:cts:latinLit:phi0448.phi001.perseus-lat2", "lat", "Caesar",
                  "De bello Gallico", kCaesar));
  TeiImport import;
  ASSERT_TRUE(import.Run({in_.path()}, out_.path())) << import.error();
  EXPECT_EQ(import.report().greek_editions, 1);
  EXPECT_EQ(import.report().latin_editions, 1);
  // If the list is not empty the message prints its first entry; front() is evaluated only when
  // the check fails, so an empty list does no harm.
  EXPECT_TRUE(import.report().skipped.empty()) << import.report().skipped.front();
  // The elision mark ᾽ of line 2 comes back as ’, and says so.
  EXPECT_EQ(import.report().replaced, (std::map<char32_t, std::uint64_t>{{0x1FBD, 1}}));
  EXPECT_TRUE(import.report().missing.empty());
  for (const char* file :
       {"tlg/AUTHTAB.DIR", "tlg/TLG0012.IDT", "tlg/TLG0012.TXT", "tlg/TLGWLIST.INX",
        "tlg/LSTSCDCN.DIR", "phi5/LAT0448.TXT", "phi5/LATWLIST.INX"})
    EXPECT_TRUE(std::filesystem::exists(out_ / file)) << file;

  // The key comes from the text group tlg0012 and the last argument, 1, from the work part tlg001
  // of the URN.
  text::Cccattext iliad(profile_, "TLG", "TLG0012", 1);
  ASSERT_EQ(iliad.Found(), 1);
  EXPECT_EQ(iliad.WorkTitle(), "Iliad");
  // The citation levels take their names from the edition: z is the innermost, the line, and y the
  // one around it, the book.
  EXPECT_EQ(iliad.LevelName('y'), "book");
  EXPECT_EQ(iliad.LevelName('z'), "line");
  betacode::BetaConverter converter;
  // The converter has to be told that the text starts in Greek, since the stored line is Beta Code
  // in plain letters.
  converter.SetStartAlphabet(betacode::kGreek);
  std::vector<std::string> lines, citations;
  std::int64_t offset = iliad.WorkStart();
  for (int k = 0; k < 3; ++k) {
    // LineText counts k from the current position, so the position goes back to the start of the
    // work before each call. It also sets offset to the place of the line it returned, which
    // CitationText then needs.
    iliad.SetCurrentPosition(iliad.WorkStart());
    std::string beta = iliad.LineText(k, &offset);
    lines.push_back(converter.ConvertToUnicode(beta));
    citations.push_back(iliad.CitationText(offset));
  }
  EXPECT_EQ(lines[0], "μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος");
  EXPECT_EQ(lines[2], "ἄλλοι μέν ῥα θεοί τε καὶ ἀνέρες ἱπποκορυσταὶ");
  EXPECT_NE(citations[1].find("book 1 line 2"), std::string::npos) << citations[1];
  EXPECT_NE(citations[2].find("book 2 line 1"), std::string::npos) << citations[2];

  text::Cccattext caesar(profile_, "PHI5", "LAT0448", 1);
  ASSERT_EQ(caesar.Found(), 1);
  std::int64_t at = 0;
  caesar.SetCurrentPosition(caesar.WorkStart());
  // Latin is compared as it is stored, with no converter between.
  EXPECT_EQ(caesar.LineText(0, &at), "Gallia est omnis divisa in partes tres");
}

// Run succeeds as long as some edition can be imported; what went wrong with the others is told in
// the report, under other_editions or skipped.
TEST_F(TeiImportTest, BadEditionsAreReportedAndSkippedTheOthersImported) {
  const std::string iliad =
      Verse("urn:cts:greekLit:tlg0012.tlg001.perseus-grc2", "grc", "Homer", "Iliad", kIliad);
  in_.Write("a/tlg0012.tlg001.perseus-grc2.xml", iliad);
  // Both files hold the same text and the same URN, and only their names differ. The one in folder
  // a is imported and this one is listed as another edition of TLG0012 work 1, not as skipped.
  in_.Write("b/tlg0012.tlg001.perseus-grc1.xml", iliad);  // a second edition of the work
  // Half of the text ends before the closing tags, so the XML is not well formed.
  in_.Write("c/damaged.xml", iliad.substr(0, iliad.size() / 2));
  in_.Write("c/notes.xml", "<notes><note>not TEI</note></notes>");
  in_.Write("c/nourn.xml", Verse("", "grc", "Homer", "Iliad", kIliad));
  in_.Write("c/hebrew.xml",
            Verse("urn:cts:greekLit:tlg9999.tlg001.x-heb1", "heb", "Anon", "Psalmi", kIliad));
  in_.Write("d/stoa0033a.stoa001.opp-grc1.xml", Verse("urn:cts:greekLit:stoa0033a.stoa001.opp-grc1",
                                                      "grc", "Anonymus", "Carmen", kIliad));
  TeiImport import;
  ASSERT_TRUE(import.Run({in_.path(), in_ / "missing"}, out_.path())) << import.error();
  const ImportReport& report = import.report();
  // The Iliad from folder a and the stoa edition from folder d; the second Iliad is not counted.
  EXPECT_EQ(report.greek_editions, 2);
  ASSERT_EQ(report.other_editions.size(), 1u);
  EXPECT_NE(report.other_editions[0].find("perseus-grc1.xml: another edition of TLG0012 work 1"),
            std::string::npos)
      << report.other_editions[0];
  std::vector<std::string> skipped_files;
  // Each entry is a path, then ": " and a reason. Cutting at the first ": " and taking the file
  // name leaves something to compare that does not depend on the temporary folder.
  for (const std::string& line : report.skipped)
    skipped_files.push_back(std::filesystem::path(line.substr(0, line.find(": "))).filename());
  // The order is fixed: the input folder that does not exist comes first, then the files in the
  // order of their paths.
  EXPECT_EQ(skipped_files, (std::vector<std::string>{"missing", "damaged.xml", "hebrew.xml",
                                                     "notes.xml", "nourn.xml"}));
  // Only stoa0033a has no number of the discs, so it gets the first own one, TLG9000. The Hebrew
  // edition is skipped and takes none.
  EXPECT_EQ(report.own_numbers.size(), 1u);
  EXPECT_EQ(report.own_numbers.begin()->second, "TLG9000");

  corpus::AuthorTable table(profile_, corpus::kTlg, /*open_now=*/true, /*verify=*/false);
  ASSERT_EQ(table.table_status(), 0);
  // find_entry gives an index, so 0 is a valid answer and a negative one means that the key is not
  // in the table.
  EXPECT_GE(table.find_entry("TLG0012"), 0);
  EXPECT_GE(table.find_entry("TLG9000"), 0);
}

TEST_F(TeiImportTest, AFailedImportLeavesTheLibraryAsItWas) {
  in_.Write("tlg0012.tlg001.perseus-grc2.xml",
            Verse("urn:cts:greekLit:tlg0012.tlg001.perseus-grc2", "grc", "Homer", "Iliad", kIliad));
  TeiImport first;
  ASSERT_TRUE(first.Run({in_.path()}, out_.path())) << first.error();
  const std::string text = kelidon::testing::ReadFile(out_ / "tlg/TLG0012.TXT");

  // A folder of its own, so that the broken file is the only input and nothing at all can be
  // imported.
  TempDir damaged;
  damaged.Write("broken.xml", "<TEI><text>");
  TeiImport second;
  EXPECT_FALSE(second.Run({damaged.path()}, out_.path()));
  EXPECT_EQ(second.error(), "no edition could be imported");
  // Comparing the bytes shows that the failed run did not touch the corpus written by the first
  // one.
  EXPECT_EQ(kelidon::testing::ReadFile(out_ / "tlg/TLG0012.TXT"), text);

  // A new import replaces the corpus whole and leaves nothing of its own behind.
  TeiImport third;
  ASSERT_TRUE(third.Run({in_.path()}, out_.path())) << third.error();
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(out_.path()))
    entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  // The listing would show any working folder left beside the corpus. There is no phi5 either,
  // because no Latin edition was given.
  EXPECT_EQ(entries, (std::vector<std::string>{"tlg"}));
}

// The second argument of KeyFor tells whether the edition is Greek, and so whether the key begins
// with TLG or LAT. A group keeps its number only in its own language's corpus; others are numbered
// from 9000 up, in the order in which they are first asked for.
TEST(AuthorKeys, TextGroupsOfTheDiscsKeepTheirNumbers) {
  AuthorKeys keys;
  EXPECT_EQ(keys.KeyFor("tlg0012", true), "TLG0012");
  EXPECT_EQ(keys.KeyFor("phi0448", false), "LAT0448");
  EXPECT_EQ(keys.KeyFor("stoa0033a", true), "TLG9000");
  EXPECT_EQ(keys.KeyFor("ggm0001", true), "TLG9001");
  EXPECT_EQ(keys.KeyFor("stoa0033a", true), "TLG9000");  // the same group, the same key
  EXPECT_EQ(keys.KeyFor("tlg0012", false), "LAT9000");   // a Greek group's Latin edition
  // The number is the run of digits after the letters, and a letter behind it is ignored. Zero
  // means no usable number: 1000 is too large for a work, and opus has no digits.
  EXPECT_EQ(WorkNumberOf("tlg001"), 1);
  EXPECT_EQ(WorkNumberOf("phi0959"), 959);
  EXPECT_EQ(WorkNumberOf("stoa001a"), 1);
  EXPECT_EQ(WorkNumberOf("tlg1000"), 0);
  EXPECT_EQ(WorkNumberOf("opus"), 0);
}

// Regression: past TLG9999 every further group got TLG9999, its editions merged into
// another author's without a word; now it gets no key, and its editions are told skipped.
TEST(AuthorKeys, OwnNumbersRunOutAtTLG9999) {
  AuthorKeys keys;
  // The loop stops one short of the last number: its groups take TLG9000 to TLG9998, which leaves
  // exactly TLG9999 for the next new group.
  for (int g = AuthorKeys::kFirstOwnNumber; g < AuthorKeys::kLastOwnNumber; ++g)
    keys.KeyFor("group" + std::to_string(g), true);
  EXPECT_EQ(keys.KeyFor("last", true), "TLG9999");
  EXPECT_EQ(keys.KeyFor("one too many", true), "");
  EXPECT_EQ(keys.KeyFor("last", true), "TLG9999") << "a group keeps the key it got";
  EXPECT_EQ(keys.KeyFor("tlg0012", true), "TLG0012") << "the discs' numbers are not own numbers";
  EXPECT_EQ(keys.KeyFor("one too many", false), "LAT9000") << "the Latin numbers are apart";
}

// Every breathing, accent, iota subscript and diaeresis, on small letters and capitals, with
// the Greek punctuation.
const char kDiacritics[] =
    "ἀἁἂἃἄἅἆἇ ᾀᾁᾂᾃᾄᾅᾆᾇ ᾳᾲᾴᾶᾷ ἐἑἒἓἔἕ ἠἡἢἣἤἥἦἧ ᾐᾑᾒᾓᾔᾕᾖᾗ ῃῂῄῆῇ ἰἱἲἳἴἵἶἷ ϊΐῒῗ "
    "ὀὁὂὃὄὅ ὐὑὒὓὔὕὖὗ ϋΰῢῧ ὠὡὢὣὤὥὦὧ ᾠᾡᾢᾣᾤᾥᾦᾧ ῳῲῴῶῷ ῥῤ ά έ ή ί ό ύ ώ "
    "Ἀ Ἁ Ἂ Ἃ Ἄ Ἅ Ἆ Ἇ ᾈ ᾉ ᾊ ᾋ ᾌ ᾍ ᾎ ᾏ ᾼ Ἐ Ἑ Ἒ Ἓ Ἔ Ἕ Ἠ Ἡ Ἢ Ἣ Ἤ Ἥ Ἦ Ἧ ᾘ ᾙ ῌ Ἰ Ἱ Ἲ Ἳ Ἴ Ἵ Ἶ Ἷ Ϊ "
    "Ὀ Ὁ Ὂ Ὃ Ὄ Ὅ Ὑ Ὓ Ὕ Ὗ Ϋ Ὠ Ὡ Ὢ Ὣ Ὤ Ὥ Ὦ Ὧ ᾨ ᾩ ῼ Ῥ σοφός, λόγος; τί· ἦν.";

// All the signs stand in one l element and come back as one line, so a single comparison covers
// them. A sign that was lost, changed or composed differently would make the strings differ.
TEST_F(TeiImportTest, GreekComesBackFromTheCorpusAsTheEditionHasIt) {
  in_.Write("tlg0001.tlg001.test-grc1.xml",
            Verse("urn:cts:greekLit:tlg0001.tlg001.test-grc1", "grc", "Grammaticus", "Signa",
                  std::string("<div type=\"textpart\" subtype=\"book\" n=\"1\"><l n=\"1\">") +
                      kDiacritics + "</l></div>"));
  TeiImport import;
  ASSERT_TRUE(import.Run({in_.path()}, out_.path())) << import.error();
  EXPECT_TRUE(import.report().missing.empty());
  text::Cccattext text(profile_, "TLG", "TLG0001", 1);
  ASSERT_EQ(text.Found(), 1);
  text.SetCurrentPosition(text.WorkStart());
  std::int64_t offset = 0;
  betacode::BetaConverter converter;
  converter.SetStartAlphabet(betacode::kGreek);
  EXPECT_EQ(converter.ConvertToUnicode(text.LineText(0, &offset)), kDiacritics);
}

// Prose has no l elements, so the import breaks the paragraph into lines itself and adds the line
// as a fourth level below book, chapter and section.
TEST_F(TeiImportTest, ProseIsCitedByItsDivisionsAndALineWithinThem) {
  const std::string paragraph =
      "Ἡροδότου Ἁλικαρνησσέος ἱστορίης ἀπόδεξις ἥδε, ὡς μήτε τὰ γενόμενα ἐξ ἀνθρώπων τῷ "
      "χρόνῳ ἐξίτηλα γένηται, μήτε ἔργα μεγάλα τε καὶ θωμαστά, τὰ μὲν Ἕλλησι, τὰ δὲ "
      "βαρβάροισι ἀποδεχθέντα, ἀκλεᾶ γένηται.";
  in_.Write("tlg0016.tlg001.perseus-grc2.xml",
            Verse("urn:cts:greekLit:tlg0016.tlg001.perseus-grc2", "grc", "Herodotus", "Histories",
                  "<div type=\"textpart\" subtype=\"book\" n=\"1\"><div type=\"textpart\" "
                  "subtype=\"chapter\" n=\"1\"><div type=\"textpart\" subtype=\"section\" "
                  "n=\"0\"><p>" +
                      paragraph + "</p></div></div></div>"));
  TeiImport import;
  ASSERT_TRUE(import.Run({in_.path()}, out_.path())) << import.error();
  text::Cccattext text(profile_, "TLG", "TLG0016", 1);
  ASSERT_EQ(text.Found(), 1);
  EXPECT_EQ(text.NamedLevelCount(), 4);
  EXPECT_EQ(text.LevelName(1), "book");
  EXPECT_EQ(text.LevelName(4), "line");
  betacode::BetaConverter converter;
  converter.SetStartAlphabet(betacode::kGreek);
  std::string joined;
  std::vector<std::string> citations;
  for (int k = 0;; ++k) {
    text.SetCurrentPosition(text.WorkStart());
    std::int64_t offset = 0;
    const std::string beta = text.LineText(k, &offset);
    // An empty line marks the end of the work and is the only way out of this loop.
    if (beta.empty()) break;
    // One blank between the lines must give back the paragraph exactly, so lines may break only
    // between words and may not lose or repeat any.
    joined += (joined.empty() ? "" : " ") + converter.ConvertToUnicode(beta);
    citations.push_back(text.CitationText(offset));
  }
  EXPECT_EQ(joined, paragraph);
  // Guards the use of citations[2] below; the paragraph has to be long enough to fill three lines.
  ASSERT_GE(citations.size(), 3u);
  EXPECT_NE(citations[0].find("book 1 chapter 1 section 0 line 1 "), std::string::npos)
      << citations[0];
  EXPECT_NE(citations[2].find("line 3 "), std::string::npos) << citations[2];
}

}  // namespace
}  // namespace kelidon::importing
