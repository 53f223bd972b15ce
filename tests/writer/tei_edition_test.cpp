/*
 * Checks ReadTeiEdition on small TEI files written to a temporary directory: which lines come out,
 * how they are cited, and where URN, language, title and level names come from. Most cases put
 * header declarations and a body into Tei, read the file with ReadOrFail and compare the result as
 * strings from Lines or Texts. Verse keeps its l elements as lines, while prose is cut into pieces
 * and numbered within its division. The refusal tests expect a one-line reason and an edition left
 * unchanged.
 */
#include "writer/tei_edition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::writer {
namespace {

using testing::TempDir;

constexpr std::string_view kIliadEdition =
    R"(n="urn:cts:greekLit:tlg0012.tlg001.perseus-grc2" xml:lang="grc")";

// A TEI file: `refs` inside the header's encodingDesc, `body` inside the edition div, which
// starts on line 6.
std::string Tei(std::string_view refs, std::string_view body,
                std::string_view edition = kIliadEdition) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
             " <teiHeader><fileDesc><titleStmt><title>Iliad</title><author>Homer</author>"
             "</titleStmt>\n"
             "  <publicationStmt><p>Not a line of the text.</p></publicationStmt></fileDesc>\n"
             "  <encodingDesc>") +
         std::string(refs) +
         "</encodingDesc></teiHeader>\n"
         " <text><body><div type=\"edition\" " +
         std::string(edition) + ">" + std::string(body) + "</div></body></text>\n</TEI>\n";
}

// The raw string needs the delimiter xml because the patterns contain a closing parenthesis
// followed by a quote, which would end a plain one. The deepest level comes first, line before
// book, the reverse of the order in a citation.
constexpr std::string_view kBookLinePatterns =
    R"xml(<refsDecl n="CTS">
    <cRefPattern n="line" matchPattern="(\w+).(\w+)" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']//tei:l[@n='$2'])"/>
    <cRefPattern n="book" matchPattern="(\w+)" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1'])"/>
  </refsDecl>)xml";

// Each line as "citation joined by dots|text".
std::vector<std::string> Lines(const TeiEdition& edition) {
  std::vector<std::string> lines;
  for (const TeiLine& line : edition.lines) {
    std::string cited;
    for (const std::string& value : line.citation) cited += (cited.empty() ? "" : ".") + value;
    lines.push_back(cited + "|" + line.text);
  }
  return lines;
}

std::vector<std::string> Texts(const TeiEdition& edition) {
  std::vector<std::string> texts;
  for (const TeiLine& line : edition.lines) texts.push_back(line.text);
  return texts;
}

std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code
  // points: the two bytes CE B1 of α give one. A letter with a separate combining accent would
  // count as two.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool StartsAtCharacter(std::string_view text) {
  return text.empty() || (static_cast<unsigned char>(text.front()) & 0xC0) != 0x80;
}

TeiEdition ReadOrFail(const std::filesystem::path& file) {
  TeiEdition edition;
  std::string error;
  // A failed read is recorded, but the function goes on and returns an empty edition, so a caller
  // that takes the first line has to test for one beforehand.
  EXPECT_TRUE(ReadTeiEdition(file, edition, error)) << error;
  return edition;
}

TEST(TeiEdition, ReadsVerseCitedByBookAndLineWithItsHeader) {
  TempDir dir;
  // The Iliad's start as the canonical repository has it, with a heading, a note, an lg
  // wrapper, a line without n and a milestone.
  const auto file = dir.Write("tlg0012.tlg001.perseus-grc2.xml", R"(<?xml version="1.0"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0">
 <teiHeader>
  <fileDesc>
   <titleStmt>
    <title type="sub">Machine readable text</title>
    <title>Iliad</title>
    <author>
       Homer   </author>
    <author>Somebody Else</author>
   </titleStmt>
   <sourceDesc><biblStruct><monogr><title type="main">Homeri Opera</title>
     <author>Monro</author></monogr></biblStruct></sourceDesc>
  </fileDesc>
  <encodingDesc>)" + std::string(kBookLinePatterns) +
                                                                     R"(</encodingDesc>
 </teiHeader>
 <text><body><div type="edition" n="urn:cts:greekLit:tlg0012.tlg001.perseus-grc2" xml:lang="grc">
   <div type="textpart" subtype="book" n="1">
     <head>Α</head>
     <l n="1">μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος</l>
     <l n="2">οὐλομένην, ἣ μυρί᾽ Ἀχαιοῖς ἄλγε᾽ ἔθηκε,<note>a note left out</note></l>
     <lg><l n="3">πολλὰς δ᾽ ἰφθίμους ψυχὰς Ἄϊδι προΐαψεν</l>
     <l>ἡρώων, αὐτοὺς δὲ ἑλώρια τεῦχε κύνεσσιν</l></lg>
     <milestone unit="card" n="5"/>
     <l n="5">οἰωνοῖσί τε πᾶσι, Διὸς δ᾽ ἐτελείετο βουλή,</l>
   </div>
   <div type="textpart" subtype="book" n="2">
     <l n="1">ἄλλοι μέν ῥα θεοί τε καὶ ἀνέρες ἱπποκορυσταὶ</l>
   </div>
 </div></body></text>
</TEI>
)");
  const TeiEdition edition = ReadOrFail(file);
  EXPECT_EQ(edition.file, file);
  EXPECT_EQ(edition.urn, "urn:cts:greekLit:tlg0012.tlg001.perseus-grc2");
  EXPECT_EQ(edition.text_group, "tlg0012");
  EXPECT_EQ(edition.work, "tlg001");
  EXPECT_EQ(edition.edition, "perseus-grc2");
  EXPECT_EQ(edition.language, "grc");
  // The header offers several titles and authors. Neither the title marked sub nor the main title
  // of the printed source is taken for the work's, and of the two authors the first counts,
  // without the blanks and line break around the name.
  EXPECT_EQ(edition.title, "Iliad");
  EXPECT_EQ(edition.author, "Homer");
  EXPECT_EQ(edition.level_names, (std::vector<std::string>{"book", "line"}));
  // The line without n follows 3 and so becomes 4; the milestone with n="5" has no part in the
  // count. Heading and note leave no trace, not even a blank behind the comma of 1.2.
  EXPECT_EQ(Lines(edition), (std::vector<std::string>{
                                "1.1|μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος",
                                "1.2|οὐλομένην, ἣ μυρί᾽ Ἀχαιοῖς ἄλγε᾽ ἔθηκε,",
                                "1.3|πολλὰς δ᾽ ἰφθίμους ψυχὰς Ἄϊδι προΐαψεν",
                                "1.4|ἡρώων, αὐτοὺς δὲ ἑλώρια τεῦχε κύνεσσιν",
                                "1.5|οἰωνοῖσί τε πᾶσι, Διὸς δ᾽ ἐτελείετο βουλή,",
                                "2.1|ἄλλοι μέν ῥα θεοί τε καὶ ἀνέρες ἱπποκορυσταὶ",
                            }));
}

TEST(TeiEdition, ReadsVerseWithoutRefsDeclByTheDivisionsSubtypes) {
  TempDir dir;
  // Catullus, the language given on <text>, the second poem without n.
  const auto file = dir.Write("catullus.xml", R"(<TEI xmlns="http://www.tei-c.org/ns/1.0">
 <teiHeader><fileDesc><titleStmt><title type="main">Carmina</title><author>Catullus</author>
 </titleStmt></fileDesc></teiHeader>
 <text xml:lang="lat"><body><div type="edition" n="urn:cts:latinLit:phi0472.phi001.perseus-lat2">
  <div type="textpart" subtype="poem" n="1">
   <l n="1">Cui dono lepidum novum libellum</l>
   <l>arida modo pumice expolitum?</l>
  </div>
  <div type="textpart" subtype="poem">
   <l>Passer, deliciae meae puellae,</l>
  </div>
 </div></body></text>
</TEI>)");
  // The second poem has no n and follows poem 1, so it is 2, and its line count starts over at 1.
  // The language sits on text rather than on the edition div, and without a refsDecl the first
  // level takes its name from subtype.
  const TeiEdition edition = ReadOrFail(file);
  EXPECT_EQ(edition.text_group, "phi0472");
  EXPECT_EQ(edition.language, "lat");
  EXPECT_EQ(edition.title, "Carmina");
  EXPECT_EQ(edition.author, "Catullus");
  EXPECT_EQ(edition.level_names, (std::vector<std::string>{"poem", "line"}));
  EXPECT_EQ(Lines(edition), (std::vector<std::string>{
                                "1.1|Cui dono lepidum novum libellum",
                                "1.2|arida modo pumice expolitum?",
                                "2.1|Passer, deliciae meae puellae,",
                            }));
}

TEST(TeiEdition, NamesLevelsFromTheHeaderWhenTheyFitTheText) {
  // The subtype liber differs from the header's book, so the names that come back show which
  // source was used.
  const std::string book_line =
      R"(<div type="textpart" subtype="liber" n="1"><l n="1">a</l></div>)";
  // The order of preference is cRefPattern names, then refState units, then the subtypes, with
  // part for a division that has none. Header names count only if their number fits the text. Two
  // names over book, card and line do not, and then the subtypes name the divisions; two names
  // over two divisions of prose do, with line added below. Five divisions use up the five levels,
  // so prose there gets no line number.
  struct Case {
    const char* what;
    std::string refs;
    std::string body;
    std::vector<std::string> names;
    std::string first;  // the first line
  } cases[] = {
      {"cRefPatterns, deepest first",
       std::string(kBookLinePatterns),
       book_line,
       {"book", "line"},
       "1.1|a"},
      {"refState units, top down",
       R"(<refsDecl><refState unit="book"/><refState unit="verse"/></refsDecl>)",
       book_line,
       {"book", "verse"},
       "1.1|a"},
      {"cRefPatterns win over an earlier refState refsDecl",
       R"(<refsDecl><refState unit="liber"/><refState unit="versus"/></refsDecl>)" +
           std::string(kBookLinePatterns),
       book_line,
       {"book", "line"},
       "1.1|a"},
      {"no refsDecl: the subtypes and line", "", book_line, {"liber", "line"}, "1.1|a"},
      {"a refsDecl that does not fit (a card division it does not cite)",
       std::string(kBookLinePatterns),
       R"(<div type="textpart" subtype="book" n="1"><div type="textpart" subtype="card" n="1">
       <l n="1">a</l></div></div>)",
       {"book", "card", "line"},
       "1.1.1|a"},
      {"a division without subtype",
       "",
       R"(<div type="textpart" n="1"><l n="1">a</l></div>)",
       {"part", "line"},
       "1.1|a"},
      {"verse in no division", "", R"(<l n="7">a</l>)", {"line"}, "7|a"},
      {"prose adds line below the header's levels",
       R"(<refsDecl n="CTS"><cRefPattern n="section"/><cRefPattern n="book"/></refsDecl>)",
       R"(<div type="textpart" subtype="b" n="2"><div type="textpart" subtype="s" n="3">
       <p>a</p></div></div>)",
       {"book", "section", "line"},
       "2.3.1|a"},
      {"prose of five divisions has no line level",
       "",
       R"(<div type="textpart" subtype="a" n="1"><div type="textpart" subtype="b" n="2">
       <div type="textpart" subtype="c" n="3"><div type="textpart" subtype="d" n="4">
       <div type="textpart" subtype="e" n="5"><p>a</p><p>b</p></div></div></div></div></div>)",
       {"a", "b", "c", "d", "e"},
       "1.2.3.4.5|a"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TeiEdition edition = ReadOrFail(dir.Write("levels.xml", Tei(c.refs, c.body)));
    EXPECT_EQ(edition.level_names, c.names);
    ASSERT_FALSE(edition.lines.empty());
    EXPECT_EQ(Lines(edition).front(), c.first);
  }
}

TEST(TeiEdition, NumbersLinesAndDivisionsWithoutNAfterTheOneBefore) {
  TempDir dir;
  // Lines without n, one with no text, numbers with letters or none, divisions without n,
  // prose numbered on from the verse before it.
  const TeiEdition edition = ReadOrFail(dir.Write("numbers.xml", Tei("", R"(
    <div type="textpart" subtype="book" n="5">
     <l n="1">a</l><l n="2"><gap reason="lost"/></l><l>c</l>
     <l n="10a">d</l><l>e</l><l n="x">f</l><l>g</l>
    </div>
    <div type="textpart" subtype="book"><l>h</l></div>
    <div type="textpart" subtype="book"><l>i</l></div>
    <div type="textpart" subtype="book" n="9"><l n="3">j</l><ab>prose after verse</ab></div>)")));
  EXPECT_EQ(Lines(edition),
            (std::vector<std::string>{"5.1|a", "5.3|c", "5.10a|d", "5.11|e", "5.x|f", "5.13|g",
                                      "6.1|h", "7.1|i", "9.3|j", "9.4|prose after verse"}));
}

TEST(TeiEdition, KeepsTheEditionsTextAndLeavesOutNotesReadingsAndLabels) {
  // Where the edition offers alternatives one is kept: lem over rdg, corr over sic, reg over orig,
  // expan over abbr. A sic outside choice has no rival and stays. Deleted words are kept in square
  // brackets with the blanks inside trimmed, also when del surrounds a whole line.
  struct Case {
    const char* what;
    std::string book;  // inside book 1
    std::vector<std::string> texts;
  } cases[] = {
      {"a note",
       R"(<l n="1">ἄλγε᾽ ἔθηκε,<note>a note <l>not a line</l></note></l>)",
       {"ἄλγε᾽ ἔθηκε,"}},
      {"the lemma stays, the readings go",
       R"(<l n="1"><app><lem>μῆνιν</lem><rdg wit="#A">μῆνις</rdg><rdgGrp><rdg>μ</rdg></rdgGrp>
        </app> ἄειδε</l>)",
       {"μῆνιν ἄειδε"}},
      {"whole lines in an apparatus",
       R"(<app><lem><l n="1">a</l></lem><rdg><l n="1">b</l></rdg></app>)",
       {"a"}},
      {"the correction stays, the error goes",
       R"(<l n="1"><choice><sic>ἀειδε</sic><corr>ἄειδε</corr></choice> θεὰ <sic>Πηλ</sic></l>)",
       {"ἄειδε θεὰ Πηλ"}},
      {"regularised and expanded forms stay",
       R"(<l n="1"><choice><orig>a</orig><reg>b</reg></choice> <choice><abbr>c</abbr><expan>d</expan></choice></l>)",
       {"b d"}},
      {"deleted words in brackets",
       R"(<l n="1">θεὰ <del> Πηληϊάδεω </del> Ἀχιλῆος</l><del><l n="2">ὃ</l></del>)",
       {"θεὰ [Πηληϊάδεω] Ἀχιλῆος", "[ὃ]"}},
      {"a heading, a bibliography, page furniture and a speaker",
       R"(<head>Α</head><sp><speaker>Χορός</speaker><l n="1">ἰώ <bibl>Il. 1</bibl></l></sp>
        <fw>p. 3</fw>)",
       {"ἰώ"}},
      {"gaps and breaks add nothing",
       R"(<l n="1">ἄλ<gap/>γε <pb n="2"/>ἔθη<lb/>κε <milestone unit="card"/>,</l>)",
       {"ἄλγε ἔθηκε ,"}},
      {"inline elements contribute their text",
       R"(<l n="1"><q>μῆνιν</q> <persName><hi rend="bold">Ἀχιλῆος</hi></persName>
        <foreign xml:lang="lat">arma</foreign> <add>καί</add><placeName>Τροίη</placeName>
        <quote>ἔπος</quote> <supplied>ἦν</supplied></l>)",
       {"μῆνιν Ἀχιλῆος arma καίΤροίη ἔπος ἦν"}},
      {"whitespace collapsed and trimmed, references and CDATA as text",
       "<l n=\"1\">\n   μῆνιν\t\tἄειδε  \r\n θεὰ &amp; &#x3b1; <![CDATA[a < b]]>  </l>",
       {"μῆνιν ἄειδε θεὰ & α a < b"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Elements bring no blank of their own: add directly before placeName gives καίΤροίη, and a
    // gap inside a word leaves ἄλγε whole. Only whitespace in the file separates words, and each
    // run of it, line breaks included, becomes one blank.
    const TeiEdition edition = ReadOrFail(
        dir.Write("content.xml",
                  Tei("", "<div type=\"textpart\" subtype=\"book\" n=\"1\">" + c.book + "</div>")));
    EXPECT_EQ(Texts(edition), c.texts);
  }
}

TEST(TeiEdition, CutsProseAtSentenceEndsOrWordBoundaries) {
  const std::string long_word(80, 'w');
  // A piece may hold 70 characters, as the first one of the Quid case does, while adding aliam to
  // the first piece of the Gallia case would make 74. A sentence end within the limit is preferred
  // to a later word boundary: Arma virumque is cut after venit. at 52, although Italiam fato would
  // fit up to 65. An end as early as Quid? at 5 is passed over, as it would leave a very short
  // line.
  struct Case {
    const char* what;
    std::string paragraph;
    std::vector<std::string> pieces;
  } cases[] = {
      {"word boundaries when no sentence ends",
       "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam\n"
       "      Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli appellantur.",
       {"Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae,",
        "aliam Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli", "appellantur."}},
      {"a sentence end before the last word boundary",
       "Arma virumque cano, Troiae qui primus ab oris venit. Italiam fato profugus Laviniaque "
       "venit litora.",
       {"Arma virumque cano, Troiae qui primus ab oris venit.",
        "Italiam fato profugus Laviniaque venit litora."}},
      {"a sentence end too early to end a line",
       "Quid? Arma virumque cano, Troiae qui primus ab oris venit Italiam fato profugus.",
       {"Quid? Arma virumque cano, Troiae qui primus ab oris venit Italiam fato", "profugus."}},
      {"closing quotes after the sentence end",
       "Dixit ille verba quae omnes audiverunt: «Arma virumque cano.» Italiam fato profugus "
       "venit.",
       {"Dixit ille verba quae omnes audiverunt: «Arma virumque cano.»",
        "Italiam fato profugus venit."}},
      {"the Greek question mark",
       "τί δή ποτε, ὦ Σώκρατες, οὐ τὰ σὰ λέγεις ὑπὲρ τῆς πόλεως; καὶ οὕτως ἔδοξε τοῖς ἄλλοις "
       "πᾶσιν.",
       {"τί δή ποτε, ὦ Σώκρατες, οὐ τὰ σὰ λέγεις ὑπὲρ τῆς πόλεως;",
        "καὶ οὕτως ἔδοξε τοῖς ἄλλοις πᾶσιν."}},
      {"a word longer than a line stays whole", "a " + long_word + " b", {"a", long_word, "b"}},
  };
  TempDir dir;
  // Closing quotes stay with the sentence they end, and the semicolon ends one because it serves
  // as the Greek question mark. The Greek case also shows that characters are counted and not
  // bytes: its letters take two or three bytes each in UTF-8, and its first piece has 56
  // characters but far more than 70 bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TeiEdition edition = ReadOrFail(
        dir.Write("prose.xml", Tei("", "<div type=\"textpart\" subtype=\"section\" n=\"4\"><p>" +
                                           c.paragraph + "</p></div>")));
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < c.pieces.size(); ++i)
      expected.push_back("4." + std::to_string(i + 1) + "|" + c.pieces[i]);
    EXPECT_EQ(Lines(edition), expected);
  }
}

TEST(TeiEdition, ReadsProseByBookChapterSectionWithRunningLines) {
  TempDir dir;
  const std::string refs = R"xml(<refsDecl n="CTS">
    <cRefPattern n="section" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']/tei:div[@n='$2']/tei:div[@n='$3'])"/>
    <cRefPattern n="chapter" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1']/tei:div[@n='$2'])"/>
    <cRefPattern n="book" replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='$1'])"/>
  </refsDecl>)xml";
  // Caesar: a heading, two sections, two paragraphs in the second, a note, quoted verse.
  const TeiEdition edition = ReadOrFail(
      dir.Write("phi0448.phi001.perseus-lat2.xml",
                Tei(refs, R"(
  <div type="textpart" subtype="book" n="1">
   <head>Liber I</head>
   <div type="textpart" subtype="chapter" n="1">
    <div type="textpart" subtype="section" n="1">
     <p>Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam
        Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli appellantur.</p>
    </div>
    <div type="textpart" subtype="section" n="2">
     <p>Hi omnes lingua, institutis, legibus inter se differunt.<note>n</note></p>
     <p>Gallos ab Aquitanis Garumna flumen, a Belgis Matrona et Sequana dividit. Horum
        omnium fortissimi sunt Belgae.</p>
    </div>
   </div>
   <div type="textpart" subtype="chapter" n="2">
    <div type="textpart" subtype="section" n="1">
     <p>Ut ait poeta <quote><l n="1">arma virumque cano</l></quote> et cetera.</p>
    </div>
   </div>
  </div>)",
                    R"(n="urn:cts:latinLit:phi0448.phi001.perseus-lat2" xml:lang="lat")")));
  EXPECT_EQ(edition.language, "lat");
  EXPECT_EQ(edition.level_names, (std::vector<std::string>{"book", "chapter", "section", "line"}));
  EXPECT_EQ(Lines(edition),
            (std::vector<std::string>{
                "1.1.1.1|Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae,",
                "1.1.1.2|aliam Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli",
                "1.1.1.3|appellantur.",
                "1.1.2.1|Hi omnes lingua, institutis, legibus inter se differunt.",
                "1.1.2.2|Gallos ab Aquitanis Garumna flumen, a Belgis Matrona et Sequana",
                "1.1.2.3|dividit. Horum omnium fortissimi sunt Belgae.",
                "1.2.1.1|Ut ait poeta arma virumque cano et cetera.",
            }));
}

TEST(TeiEdition, StreamsLongParagraphsAndLinesIntoBoundedPieces) {
  // A paragraph of some 300 kB in many text nodes and one long one, words never cut.
  std::string paragraph;
  // This is what the reader should give back: the same words with single blanks. The paragraph has
  // a line break and three blanks after every eleventh word, and hi elements that split its text
  // into several nodes, so a piece has to be carried on from one node to the next.
  std::string words;
  const char* vocabulary[] = {"λόγος", "ἦν", "πρὸς", "τὸν", "θεόν.", "Καὶ", "ἐν", "ἀρχῇ,"};
  for (int i = 0; i < 30000; ++i) {
    const std::string word = vocabulary[(i * 7 + i / 3) % 8];
    words += (words.empty() ? "" : " ") + word;
    paragraph += word + (i % 11 == 0 ? "\n   " : " ");
    if (i % 5000 == 0) {
      paragraph += "<hi>x</hi> ";
      words += " x";
    }
  }
  // One word longer than a line, starting a byte after a character's start.
  const std::string huge_word = "a" + [] {
    // α takes two bytes, so with the a in front each one starts at an odd offset, and a cut at an
    // even number of bytes would fall inside a character. The whole word has 10001 bytes and no
    // blank to cut at.
    std::string s;
    for (int i = 0; i < 5000; ++i) s += "α";
    return s;
  }();
  std::string long_line;
  for (int i = 0; i < 3000; ++i) long_line += "αβ ";

  TempDir dir;
  const TeiEdition edition = ReadOrFail(
      dir.Write("long.xml", Tei("", "<div type=\"textpart\" subtype=\"section\" n=\"1\"><p>" +
                                        paragraph + "</p><p>" + huge_word +
                                        "</p></div>"
                                        "<div type=\"textpart\" subtype=\"section\" n=\"2\"><l>" +
                                        long_line + "</l></div>")));
  ASSERT_GT(edition.lines.size(), 3u);
  std::string joined;
  std::string huge_pieces;
  std::size_t i = 0;
  for (; i < edition.lines.size() && edition.lines[i].citation[0] == "1"; ++i) {
    const TeiLine& line = edition.lines[i];
    ASSERT_EQ(line.citation, (std::vector<std::string>{"1", std::to_string(i + 1)}));
    EXPECT_TRUE(StartsAtCharacter(line.text));
    EXPECT_LE(line.text.size(), kTeiMaxLineBytes);
    // No other word begins with a plain a or α: ἀρχῇ starts with a different code point, and the
    // hi elements add x. Such a piece is therefore from the huge word. It is held only to the byte
    // limit, and its pieces are joined without a blank, because a word is cut inside only when it
    // is too long for one line.
    if (line.text.starts_with("a") || line.text.starts_with("α")) {
      huge_pieces += line.text;
      continue;
    }
    EXPECT_LE(CodePoints(line.text), kTeiProsePieceChars) << line.text;
    EXPECT_NE(line.text.front(), ' ');
    EXPECT_NE(line.text.back(), ' ');
    // A cut drops the blank at which it is made, so one is put back here. Equality with words then
    // shows that no word was lost, doubled or split.
    joined += (joined.empty() ? "" : " ") + line.text;
  }
  EXPECT_EQ(joined, words);
  EXPECT_EQ(huge_pieces, huge_word);
  // Section 2 gave a single line: verse that is too long is cut off, not spread over further lines
  // as prose is.
  ASSERT_EQ(i + 1, edition.lines.size());
  const std::string& cut_line = edition.lines.back().text;
  EXPECT_LE(cut_line.size(), kTeiMaxLineBytes);
  EXPECT_GT(cut_line.size(), kTeiMaxLineBytes - 4);
  EXPECT_TRUE(long_line.starts_with(cut_line));
  EXPECT_NE(cut_line.back(), ' ');
  // CE is the first byte of both α and β, so a text ending in it would have lost the second half
  // of a letter.
  EXPECT_FALSE(cut_line.ends_with("\xCE"));  // not inside a character
}

TEST(TeiEdition, TakesTheUrnAndLanguageFromTheFileNameWhenTheEditionLacksThem) {
  TempDir dir;
  const TeiEdition edition =
      ReadOrFail(dir.Write("phi0448.phi001.perseus-lat2.xml",
                           Tei("",
                               "<div type=\"textpart\" subtype=\"book\" n=\"1\"><p>Gallia "
                               "est omnis divisa.</p></div>",
                               "n=\"not a urn\"")));
  // The n of the edition div does not parse as a URN, so the parts come from the file name,
  // including latinLit and lat, which nothing inside the file supplies.
  EXPECT_EQ(edition.urn, "urn:cts:latinLit:phi0448.phi001.perseus-lat2");
  EXPECT_EQ(edition.text_group, "phi0448");
  EXPECT_EQ(edition.work, "phi001");
  EXPECT_EQ(edition.edition, "perseus-lat2");
  EXPECT_EQ(edition.language, "lat");
}

TEST(TeiEdition, NeitherFetchesNorExpandsEntities) {
  TempDir dir;
  // This lies beside the edition, where the relative entity could reach it, so SECRET would show
  // in the line if the entity were resolved.
  dir.Write("secret.txt", "SECRET");
  const TeiEdition edition = ReadOrFail(dir.Write("entities.xml", R"(<?xml version="1.0"?>
<!DOCTYPE TEI SYSTEM "http://example.invalid/tei.dtd" [
  <!ENTITY secret SYSTEM "secret.txt">
  <!ENTITY word "λόγος">
]>
<TEI xmlns="http://www.tei-c.org/ns/1.0"><text><body>
 <div type="edition" n="urn:cts:greekLit:tlg0031.tlg004.perseus-grc1" xml:lang="grc">
  <div type="textpart" subtype="chapter" n="1"><l n="1">ἐν ἀρχῇ &secret; ἦν ὁ &word;</l></div>
 </div></body></text></TEI>)"));
  // Both references vanish without an error, the one to a file as well as the one defined as plain
  // text, and the two blanks around the first shrink to one.
  EXPECT_EQ(Lines(edition), (std::vector<std::string>{"1.1|ἐν ἀρχῇ ἦν ὁ"}));
}

TEST(TeiEdition, ReportsWhyAFileIsNoEdition) {
  // Each entity holds ten references to the one before, so l9 would expand to a thousand million
  // copies of ha. The reader has to stop with an error instead of building that text.
  std::string laughs = "<!DOCTYPE TEI [<!ENTITY l0 \"ha\">";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\" n=\"&l9;\">&l9;</TEI>";
  const std::string book = R"(<div type="textpart" subtype="book" n="1">)";
  std::string six_divisions, five_divisions;
  for (int i = 0; i < 5; ++i) five_divisions += book;
  six_divisions = five_divisions + book;
  std::string cut_file = Tei("", book + "\n<l n=\"1\">μῆνιν ἄειδε</l></div>");
  cut_file.resize(cut_file.find(" ἄειδε"));

  struct Case {
    const char* what;
    std::string name;
    std::optional<std::string> content;  // none: nothing written
    std::string error;                   // its start
  } cases[] = {
      {"a file that does not exist", "absent.xml", std::nullopt, "not found"},
      {"a directory", "folder.xml", "", "not a regular file (a directory)"},
      {"an empty file", "empty.xml", "", "the file is empty"},
      {"a file cut inside a line", "cut.xml", cut_file,
       "malformed XML at line 7: the file ends inside <l>"},
      {"mismatched tags", "tags.xml", "<TEI>\n <text>\n </body>\n</TEI>\n",
       "malformed XML at line 3: Opening and ending tag mismatch: text line 2 and body"},
      {"not XML", "beta.txt", "1.1 MH=NIN A)/EIDE\n", "not XML: the file holds no element"},
      {"entities that expand without end", "laughs.xml", laughs,
       "malformed XML at line 2: Detected an entity reference loop"},
      {"another XML document", "page.xml", "<html><body><p>a</p></body></html>",
       "not TEI: the root element is <html>, not <TEI>"},
      {"a TEI P4 document", "p4.xml", "<TEI.2><text/></TEI.2>",
       "not TEI: the root element is <TEI.2>, not <TEI>"},
      {"a TEI element of another namespace", "other.xml", "<TEI xmlns=\"urn:x\"/>",
       "not TEI: the root element <TEI> is in the namespace urn:x"},
      {"no edition", "bare.xml",
       "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body>" + book +
           "<l n=\"1\">a</l></div></body></text></TEI>",
       "no edition: the body holds no div type=\"edition\""},
      {"a translation", "eng.xml",
       "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><text><body><div type=\"translation\">" + book +
           "<l n=\"1\">a</l></div></div></body></text></TEI>",
       "no edition: the body holds a translation, no div type=\"edition\""},
      {"no URN", "iliad.xml", Tei("", book + "<l n=\"1\">a</l></div>", "xml:lang=\"grc\""),
       "no CTS URN: the edition div's n is not one, nor is the file name"},
      {"a URN without edition", "iliad.xml",
       Tei("", book + "<l n=\"1\">a</l></div>", "n=\"urn:cts:greekLit:tlg0012.tlg001\""),
       "no CTS URN"},
      {"prose in no division", "levels.xml", Tei("", "\n<p>Gallia est omnis divisa.</p>"),
       "no citation levels: prose at line 7 lies in no div type=\"textpart\""},
      {"a line in five divisions", "deep.xml",
       Tei("", five_divisions + "\n<l n=\"1\">a</l></div></div></div></div></div>"),
       "more than 5 citation levels: a line at line 7 lies in 5 divisions"},
      {"six divisions", "deeper.xml",
       Tei("", five_divisions + "\n" + book + "<p>a</p></div></div></div></div></div></div>"),
       "more than 5 citation levels: divisions nest deeper than 5 at line 7"},
      {"lines cited by different levels", "mixed.xml",
       Tei("", book + "<l n=\"1\">a</l></div>\n<l n=\"9\">b</l>"),
       "citation levels differ: the line at line 7 is cited by 1, the lines before by 2"},
      {"a citation value too long", "long.xml",
       Tei("", book + "\n<l n=\"" + std::string(65, '1') + "\">a</l></div>"),
       "a citation value at line 7 is longer than 64 bytes"},
      {"no text", "empty-edition.xml", Tei("", book + "<head>Α</head><l n=\"1\"><gap/></l></div>"),
       "no text: the edition holds no lines"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::path file = dir / c.name;
    if (c.name == "folder.xml")
      std::filesystem::create_directory(file);
    else if (c.content)
      file = dir.Write(c.name, *c.content);
    TeiEdition edition;
    // A mark that shows afterwards whether a refused file changed the caller's edition.
    edition.urn = "untouched";
    std::string error;
    EXPECT_FALSE(ReadTeiEdition(file, edition, error));
    EXPECT_TRUE(error.starts_with(c.error)) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(edition.urn, "untouched");
  }
}

TEST(TeiEdition, ANameThatIsNoRegularFileIsToldAndNeverWaitedOn) {
  TempDir dir;
  // A readable edition of one line, handed to MakeOddFile for the kinds that have to read like a
  // real file. Those have an empty problem and must answer 1.
  const auto real = dir.Write("real.xml", Tei("",
                                              "<div type=\"textpart\" subtype=\"book\" n=\"1\">"
                                              "<l n=\"1\">MH=NIN</l></div>"));
  int n = 0;
  for (const testing::OddFile& odd : testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    const auto file = dir / ("odd" + std::to_string(++n) + ".xml");
    testing::MakeOddFile(odd.kind, file, real);
    // The answer is a single string: the number of lines when the read works, otherwise the error.
    // No answer in time means that the open blocked, as it does on a named pipe nobody writes to.
    const auto answer = testing::AnswerWithin([&] {
      TeiEdition edition;
      std::string error;
      return ReadTeiEdition(file, edition, error) ? std::to_string(edition.lines.size()) : error;
    });
    ASSERT_TRUE(answer) << "the edition's open waited";
    EXPECT_EQ(*answer, odd.problem.empty() ? "1" : std::string(odd.problem));
  }
}

}  // namespace
}  // namespace kelidon::writer
