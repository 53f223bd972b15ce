#pragma once
// Reads one TEI XML edition of a Greek or Latin text, as the canonical Greek and Latin
// repositories and First Thousand Years of Greek publish them, into cited lines of UTF-8
// text for a Kelidon corpus. The file is read as a stream (libxml2's xmlTextReader): only
// the edition's own lines are kept, and nothing outside the file is fetched or expanded (no
// network, no external DTD or entity; an entity reference contributes nothing).
//
// Verse: every <l> is a line, cited by the n of each enclosing div type="textpart", top
// down, and its own n; an <l> without n is numbered after the line before it:
//
//   <div type="edition" n="urn:cts:greekLit:tlg0012.tlg001.perseus-grc2" xml:lang="grc">
//    <div type="textpart" subtype="book" n="1">
//     <l n="1">μῆνιν ἄειδε θεὰ</l>                  1.1  "μῆνιν ἄειδε θεὰ"
//     <lg><l>οὐλομένην,<note>…</note></l></lg>      1.2  "οὐλομένην,"
//     <l n="5a">Διὸς δ᾽</l><l>ἐξ οὗ</l>             1.5a "Διὸς δ᾽"   1.6 "ἐξ οὗ"
//
// Prose: the text of each <p> or <ab> is cut into pieces of at most kTeiProsePieceChars code
// points, as the discs lay prose out in lines: after the last sentence end (. ! ? ; or the
// Greek question mark, closing quotes and brackets after it allowed) that leaves a piece of
// at least half that length, otherwise at the last blank. A word is never cut, except one
// longer than kTeiMaxLineBytes. A paragraph always starts a new piece. Each piece is cited
// by the enclosing divisions and a running "line" number within the deepest one (1, 2, ...),
// which counts on from any numbered <l> before it in that division:
//
//   <div type="textpart" subtype="chapter" n="3">
//    <div type="textpart" subtype="section" n="1">
//     <p>Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam
//        Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli appellantur.</p>
//                  3.1.1  "Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae,"
//                  3.1.2  "aliam Aquitani, tertiam qui ipsorum lingua Celtae, nostra Galli"
//                  3.1.3  "appellantur."
//
// A prose work of five divisions has no room for the line number: its pieces are cited by
// the five division values alone. An <l> inside a <p> is running text of the paragraph.
//
// Level names, top down: from the header's <refsDecl> — its <cRefPattern n="..."> (listed
// there deepest first) or else its <refState unit="..."> — when they name as many levels as
// the text is divided into (the divisions and, for verse, the line); otherwise the subtype
// of each division ("part" for one without) and "line" for verse. Prose adds "line" below
// the named levels when the work has fewer than kTeiMaxLevels. Every line must be cited by
// as many levels as the first one. Prose outside any division has no citation levels.
//
// The text of a line is its character data with XML whitespace runs collapsed to one blank
// and trimmed, cut at kTeiMaxLineBytes (at a character's start). What a line leaves out:
// - <note>, <bibl>, <fw>: notes, references and page furniture are not the text;
// - <app>: only the lemma stays; readings (<rdg>, <rdgGrp>, <witDetail>) go;
// - <choice>: the editor's <corr>, <reg> and <expan> stay; <sic>, <orig> and <abbr> go;
// - <head>: a heading labels a division, it is not one of its cited lines (and <speaker>,
//   like any text outside <l>, <p> and <ab>, is not in a line);
// - <gap>, <milestone>, <pb>, <lb>, <cb>: nothing (no text, no blank);
// - an <l> with no text: no line, though its number counts.
// <del> stays, in square brackets: the editions mark so the words an editor judges
// spurious yet prints in brackets, and a reader searching the text expects to find them.
// Every other element (<q>, <quote>, <persName>, <hi>, <foreign>, <add>, <supplied>, <lem>
// ...) contributes its text.
//
// The root is <TEI>, in the TEI namespace (or in none); the text is the first
// div type="edition" in a <body> (a second one is not read, nor a translation). The URN
// comes from the edition div's n, else from the file name
// ("tlg0012.tlg001.perseus-grc2.xml", in "latinLit" when the language is "lat", else in
// "greekLit"); its work component must have three parts: text group, work, edition. The
// language is the xml:lang in force on the edition div, else the edition's suffix
// ("perseus-lat2" gives "lat"). The title is the header's first titleStmt title of type
// "main", else the first without type, else the first; the author is its first author.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kelidon::writer {

inline constexpr std::size_t kTeiMaxLevels = 5;         // the corpus cites by five levels
inline constexpr std::size_t kTeiProsePieceChars = 70;  // a prose line's width on the discs
inline constexpr std::size_t kTeiMaxLineBytes = 4096;   // a line's text, title or author
inline constexpr std::size_t kTeiMaxLabelBytes = 64;    // a citation value or URN part

struct TeiLine {
  std::vector<std::string> citation;  // one value per level, top down ("1", "20")
  std::string text;                   // UTF-8, as the edition has it (whitespace collapsed)
};

struct TeiEdition {
  std::filesystem::path file;
  std::string urn;         // "urn:cts:greekLit:tlg0012.tlg001.perseus-grc2"
  std::string text_group;  // "tlg0012"   (from the URN)
  std::string work;        // "tlg001"
  std::string edition;     // "perseus-grc2"
  std::string language;    // xml:lang of the text: "grc", "lat", ...
  std::string author;      // from the TEI header (titleStmt/author), whitespace collapsed
  std::string title;       // from the TEI header (titleStmt/title, the main one)
  std::vector<std::string> level_names;  // top down, 1..5: "book", "line"
  std::vector<TeiLine> lines;
};

// Reads one edition; false with `error` set to one line "reason" (the caller adds the file),
// `edition` untouched. The reasons:
//   "not found", "not a regular file (a directory)"    what stands under the name, as
//                                                      config::FileProblem tells it
//   "cannot read the file: Input/output error", "the file is empty"
//   "not XML: the file holds no element"
//   "malformed XML at line 7: Opening and ending tag mismatch: l line 6 and div"
//   "malformed XML at line 9: the file ends inside <l>"
//   "not TEI: the root element is <html>, not <TEI>"
//   "no edition: the body holds no div type=\"edition\""   (or names a translation)
//   "no CTS URN: the edition div's n is not one, nor is the file name"
//   "no citation levels: prose at line 12 lies in no div type=\"textpart\""
//   "more than 5 citation levels: a line at line 40 lies in 5 divisions"
//   "citation levels differ: the line at line 80 is cited by 2, the lines before by 3"
//   "a citation value at line 9 is longer than 64 bytes"
//   "no text: the edition holds no lines"
bool ReadTeiEdition(const std::filesystem::path& file, TeiEdition& edition, std::string& error);

}  // namespace kelidon::writer
