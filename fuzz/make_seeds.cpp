// Writes the harnesses' seed corpora: small valid files made by Kelidon's own writers (the
// corpus, word index, concordance, canon and search document writers) from the sample
// library's sources and a few texts of its own, so that every harness starts from inputs
// that reach deep into its reader. Multi-file seeds are packed as the harness splits them.
//
//   make_seeds <seeds directory>      (fuzz/seeds; tools/fuzz.sh --make-seeds runs it)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canon/canon_writer.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"
#include "search/search_doc.h"
#include "search/sresults.h"
#include "text/cauthor.h"
#include "text/index_order.h"
#include "wordindex/concordance_writer.h"
#include "wordindex/word_counts.h"
#include "wordindex/word_index_writer.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

using namespace kelidon;
namespace fs = std::filesystem;

namespace {

// The sample texts and the shipped font files are looked up under this directory. It is fixed by a
// macro when the program is compiled, so the command line names only where the seeds go.
const fs::path kSourceDir = KELIDON_SOURCE_DIR;

// Leaves through std::exit, which counts as a normal exit, so the scratch directory is still
// removed. Seeds already written stay where they are. Because it does not return, callers use a
// result straight after the test that guards it.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_seeds: %s\n", what.c_str());
  std::exit(1);
}

// Writes one seed to seeds/harness/name, creating the directories as needed. A seed of the same
// name is replaced, but seeds that are no longer generated are left in place. The harness name
// must be the directory that harness reads its corpus from.
void Seed(const fs::path& seeds, std::string_view harness, std::string_view name,
          std::string_view bytes) {
  const fs::path dir = seeds / harness;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary);
  // The explicit length keeps zero bytes, which option bytes and binary files contain, and the
  // binary mode above keeps line ends unchanged.
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened is reported here too, since writing to such a stream leaves it
  // failed.
  if (!out) Fail("cannot write " + (dir / name).string());
}

// ReadWholeFile returns "" for a file it cannot read, so an empty result is taken as a failure. A
// file that exists but is empty therefore stops the program as well, which keeps a missing source
// from turning into a useless seed.
std::string Read(const fs::path& path) {
  std::string bytes = fuzzing::ReadWholeFile(path);
  if (bytes.empty()) Fail("cannot read " + path.string());
  return bytes;
}

// A corpus from source text, written into a fresh directory under `work`.
fs::path WriteCorpus(const fs::path& work, std::string_view name, std::string_view source) {
  writer::CorpusSource parsed;
  if (!parsed.Parse(source, name) || !parsed.Check()) Fail(parsed.error());
  // Nothing clears this directory, so each caller passes a name of its own; two corpora under one
  // name would mix their files.
  const fs::path dir = work / name;
  writer::CorpusWriter writer;
  if (!writer.Write(parsed, dir)) Fail(writer.error());
  return dir;
}

// Two authors in one group and one in a second, so that the author table has a group change as
// well as neighbours within a group. Only AUTHTAB.DIR is taken from this corpus.
constexpr std::string_view kTwoGroups =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0012 g &1Homerus\n@work 1 Ilias\n@levels book/line\n1.1 MH=NIN A)/EIDE\n"
    "@author TLG0059 g &1Plato\n@work 2 Apologia\n@levels page/line\n17a.1 O(/TI\n"
    "@group *LAT l Latin Texts\n"
    "@author LAT0448 l &1Caesar\n@work 1 Bellum\n@levels line\n1 gallia est\n";

// An author of several works and levels, with enough lines to span blocks.
std::string ManyWorks() {
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Carmina\n@levels book/line\n";
  for (int line = 1; line <= 200; ++line)
    source += std::to_string(1 + line / 100) + "." + std::to_string(line) +
              " MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS OU)LOME/NHN\n";
  // The second work has three levels instead of two, with values that are not plain numbers: page
  // 17a, then 17b, and a section "pr" before section 1.
  source +=
      "@work 2 Dialogus\n@levels page/section/line\n17a.pr.1 O(/TI ME\\N U(MEI=S\n"
      "17a.pr.2 W)= A)/NDRES\n17b.1.1 PEPO/NQATE\n";
  return source;
}

// Each corpus is written in full, but only its author table becomes a seed.
void AuthorTables(const fs::path& seeds, const fs::path& work) {
  const fs::path tlg = WriteCorpus(work, "tables_tlg", kTwoGroups);
  Seed(seeds, "author_table", "two_groups", Read(tlg / "AUTHTAB.DIR"));
  const fs::path phi = WriteCorpus(work, "tables_phi6", Read(kSourceDir / "sample/phi6/INS.txt"));
  Seed(seeds, "author_table", "inscriptions", Read(phi / "AUTHTAB.DIR"));
}

// Makes seeds for three harnesses from the same corpora: the ID table alone, the ID table packed
// before its text, and the text alone behind one leading byte.
void Texts(const fs::path& seeds, const fs::path& work) {
  const fs::path many = WriteCorpus(work, "texts_many", ManyWorks());
  Seed(seeds, "id_table", "many_works", Read(many / "TLG0001.IDT"));
  Seed(seeds, "text_file", "many_works",
       fuzzing::PackFiles({Read(many / "TLG0001.IDT"), Read(many / "TLG0001.TXT")}));
  for (std::string_view stem : {"TLG0016", "TLG0059"}) {
    std::string source = Read(kSourceDir / "sample/tlg" / (std::string(stem) + ".txt"));
    const fs::path dir = WriteCorpus(work, "texts_" + std::string(stem), source);
    const std::string idt = Read(dir / (std::string(stem) + ".IDT"));
    const std::string txt = Read(dir / (std::string(stem) + ".TXT"));
    Seed(seeds, "id_table", stem, idt);
    // The reader knows the files as TLG0001; the bytes do not name their author's key.
    Seed(seeds, "text_file", stem, fuzzing::PackFiles({idt, txt}));
    // The zero byte is built by count, because a literal "\0" would convert to an empty string and
    // the text's own first byte would take its place. The Latin text below gets a 1 here instead.
    Seed(seeds, "text_forms", stem, std::string(1, '\0') + txt);
  }
  const fs::path latin =
      WriteCorpus(work, "texts_latin", Read(kSourceDir / "sample/phi5/LAT0448.txt"));
  Seed(seeds, "text_forms", "LAT0448", "\x01" + Read(latin / "LAT0448.TXT"));
}

void WordIndexes(const fs::path& seeds) {
  wordindex::WordCounts counts;
  // The first two forms differ only in the accent, and A)NHR is added again with other numbers, so
  // the index holds both near-identical forms and a form with several records.
  counts.Add("A)NH/R", 12, 1, 140);
  counts.Add("A)NHR", 12, 1, 2);
  counts.Add("A)NHR", 59, 30, 480);
  counts.Add("AN", 16, 1, 4);
  counts.Add("A)=", 12, 2, 1);
  counts.Add("W)=", 12, 1, 5);
  counts.Add("W)=", 9000, 900, 70000);  // a far step and a large count
  // As written, and with a record for each work: a form in entries one after another.
  for (const std::size_t limit : {std::size_t{0}, std::size_t{1}}) {
    // The writer and its files are made anew in each pass, so the second index owes nothing to the
    // first. A limit of 0 means that the writer's own limit stays in force; the value 0 is never
    // passed to it.
    wordindex::WordIndexWriter writer(text::IndexOrder::kGreek);
    if (limit != 0) writer.set_work_list_limit(limit);
    wordindex::WordIndexFiles files;
    if (!writer.Build(counts, files)) Fail(writer.error());
    // The packed parts carry no names, so their order is the only thing that tells the harness
    // which file is which.
    const std::string packed =
        fuzzing::PackFiles({files.word_list, files.bucket_table, files.count_index, files.counts,
                            files.author_work_list});
    // The first byte chooses among the lookups.
    Seed(seeds, "word_index", limit == 0 ? "greek" : "greek-entries",
         std::string(1, '\0') + packed);
  }
}

void Concordances(const fs::path& seeds, const fs::path& work) {
  const fs::path dir =
      WriteCorpus(work, "concordance", Read(kSourceDir / "sample/phi5/LAT0448.txt"));
  config::UserProfile profile{config::ProfileFiles(dir)};
  // The writer reads the text through the profile, so the autoselection location has to point at
  // the corpus just written before ReadText asks for kAutoSelect.
  profile.SetAutoselectionLocation(dir.string());
  wordindex::ConcordanceWriter writer(text::IndexOrder::kLatin);
  // Write runs only if ReadText succeeded, and the finished file lands beside the corpus it was
  // made from.
  if (!writer.ReadText(profile, corpus::kAutoSelect, "LAT0448") || !writer.Write("LAT0448", dir))
    Fail(writer.error());
  Seed(seeds, "concordance", "caesar", Read(dir / "LAT0448.MSO"));
}

void Canon(const fs::path& seeds, const fs::path& work) {
  canon::CanonWriter writer;
  if (!writer.Parse(Read(kSourceDir / "sample/canon/LISTS.txt"), "LISTS.txt")) Fail(writer.error());
  const fs::path dir = work / "canon";
  if (!writer.Write(dir)) Fail(writer.error());
  Seed(seeds, "canon_lists", "sample", Read(dir / "LSTSCDCN.DIR"));
  // One seed for each list, named by its key and built in memory rather than read back from the
  // directory. A key occurring in two groups would leave only the later list's seed.
  for (const auto& group : writer.groups())
    for (const auto& list : group.lists)
      Seed(seeds, "canon_index", list.key, canon::CanonWriter::IndexFile(list));

  const fs::path doccan =
      WriteCorpus(work, "doccan", Read(kSourceDir / "sample/canon/DOCCAN1.txt"));
  const std::string files =
      fuzzing::PackFiles({Read(doccan / "DOCCAN1.IDT"), Read(doccan / "DOCCAN1.TXT")});
  // Two bytes name the author and work asked for: Homer (12) and the Iliad (1), Plato (59).
  Seed(seeds, "bibliography", "homer", std::string("\x0c\x01", 2) + files);
  // 0x3b is 59, which fits the range of 64 the bibliography harness asks for the author, and 2
  // fits its range of 8 for the work. The harness cuts off these two bytes before it splits the
  // files.
  Seed(seeds, "bibliography", "plato", std::string("\x3b\x02", 2) + files);
}

void SearchDocuments(const fs::path& seeds, const fs::path& work) {
  // The times are fixed numbers, not the clock, so they do not make the seed differ from one run
  // to the next.
  search::Csearch_doc doc(nullptr, nullptr, 1000000000);
  doc.set_spec("LOGOS", 1);
  doc.SetCompleted(true);
  doc.SetEndTime(1000000065);
  doc.SetDetailLevel(4);
  auto homer = std::make_unique<text::Cauthor>("Homerus", "TLG0012", 8, 0, 0, 0, nullptr, nullptr);
  homer->SetBytesSearched(0x1000);
  // The numbers agree with one another: the works span 0x20 to 0x900 and 0x900 to 0x1000, the end
  // equals the bytes searched, and the hits 0x34 and 0x950 fall in the first and the second work.
  homer->AddWork("Ilias", 0, 1, 0, 0x20, 0x900);
  homer->AddWork("Odyssea", 1, 2, 1, 0x900, 0x1000);
  homer->AddResultInWork(0x34, 0);
  homer->AddResultInWork(0x950, 1);
  auto caesar =
      std::make_unique<text::Cauthor>("Caesar", "LAT0448", 3, 0, 0, 1, nullptr, nullptr, 0, 0x50);
  caesar->SetBytesSearched(0x200);
  // No work is added for this author, and the hit is given -1 where Homer's hits give 0 and 1, so
  // the document also holds a hit outside any listed work.
  caesar->AddResultInWork(0x50, -1);
  // The document takes ownership here and both pointers are null afterwards, so the authors must
  // be filled in before this point.
  doc.Results().push_back(std::move(homer));
  doc.Results().push_back(std::move(caesar));
  const auto bytes = doc.SaveBytes();
  Seed(seeds, "search_doc", "two_authors", std::string(bytes.begin(), bytes.end()));
  // A document with a search but no authors covers the empty result list.
  search::Csearch_doc empty(nullptr, nullptr, 0);
  empty.set_spec("A)NHR&&QEOS", 3);
  const auto none = empty.SaveBytes();
  Seed(seeds, "search_doc", "no_results", std::string(none.begin(), none.end()));

  // A result set as the dialog search writes it.
  const fs::path dir = work / "sresults";
  fs::create_directories(dir);
  const config::ProfileFiles files(dir);
  {
    // The inner block ends the life of this object before its two files are read back below.
    search::Csresults set(files);
    set.begin_set("KELabc.INI", "TLGSearchResults", "LO/GOS", "1", "g", false);
    // A work does not name its author, nor a hit its work, so the order of the calls carries the
    // nesting: 0x34 and 0x120 follow work 1, and 0x950 follows work 2.
    set.add_author("TLG0012", "Homerus");
    set.add_work(1, "Ilias");
    set.add_hit(0x34);
    set.add_hit(0x120);
    set.add_work(2, "Odyssea");
    set.add_hit(0x950);
    set.add_author("TLG0059", "Plato, a name longer than twenty");
    set.add_work(2, "Apologia Socratis");
    set.add_hit(17);
  }
  // The name is derived from the settings file and section just as the sresults harness derives
  // it, so both must be the ones given to begin_set.
  const std::string data_file = search::DataFileName("KELabc.INI", "TLGSearchResults");
  Seed(seeds, "sresults", "homer_plato",
       fuzzing::PackFiles({Read(dir / "KELabc.INI"), Read(dir / data_file)}));
}

void Settings(const fs::path& seeds, const fs::path& work) {
  const fs::path dir = work / "settings";
  fs::create_directories(dir);
  config::UserProfile profile{config::ProfileFiles(dir)};
  // The user id decides the file name: with "abc" the settings are read back from KELabc.INI.
  profile.SetUserId("abc");
  profile.SetAutoselectionLocation("/media/cdrom");
  profile.SetNewProfileDefaults();
  // A scholar's folder, not the folder the seeds were made in.
  profile.SetOutputFilesPath("/home/scholar/kelidon/");
  // The explicit values come after the defaults, which could otherwise replace them.
  profile.SetOutputFile("/home/scholar/kelidon/textout.abc");
  profile.SetSearchString("LO/GOS");
  profile.SetSearchMode(config::kExactMode);
  profile.SetSearchLanguage('g');
  profile.SetConcordanceWord("A)NHR");
  profile.SetWordProcessor(config::kWordPerfect);
  profile.Save();
  // The first byte's bit 0 chooses the system profile; 'b' (0x62) has it clear.
  const std::string user = Read(dir / "KELabc.INI");
  Seed(seeds, "settings", "user", user);
  // This seed begins with '[' (0x5B), whose bit 0 is set, so the settings harness stores it as the
  // system profile's file and loads it as the system user.
  Seed(seeds, "settings", "multi_user", "[Kelidon]\nMultiUser=Y\n" + user);
}

// The harness names the parts by position: BETACONV.INI, fontgrk.ini, fontlat.ini. In the small
// seed the list gives fontlat.ini as font 1, yet its description is packed last.
void FontFiles(const fs::path& seeds) {
  const fs::path data = kSourceDir / "betacode/data";
  // A few glyphs each: every key is read from the file anew, so small files fuzz fastest.
  Seed(seeds, "font_files", "small",
       fuzzing::PackFiles({"[Font Files]\n1=fontlat.ini,Latin\n2=fontgrk.ini,Greek\n",
                           "[Font Characteristics]\nHeight=-16\nWeight=400\nCharSet=161\n"
                           "FaceName=GFS Didot\nPointSize=120\n[Char Map]\n97=3B1\n98=3B2\n"
                           "161=1F00\n162=301\n",
                           "[Font Characteristics]\nHeight=-13\nItalic=1\nFaceName=Times\n"
                           "[Char Map]\n65=41\n66=42\n32=20\n"}));
  Seed(seeds, "font_files", "shipped",
       fuzzing::PackFiles(
           {Read(data / "BETACONV.INI"), Read(data / "fontgrk.ini"), Read(data / "fontlat.ini")}));
  // By position, the harness stores fontgrk2.ini as fontgrk.ini and fontsym.ini as fontlat.ini, so
  // the shipped list is read with other character maps behind the same names.
  Seed(seeds, "font_files", "second_greek",
       fuzzing::PackFiles(
           {Read(data / "BETACONV.INI"), Read(data / "fontgrk2.ini"), Read(data / "fontsym.ini")}));
}

// The zero option byte needs its explicit length of 1; without it the string would be empty and
// the '*' of the text would be read as the option byte.
void BetaCode(const fs::path& seeds) {
  // Option byte: bit 0 Latin start, bits 1-3 the output mode.
  Seed(seeds, "beta_code", "greek",
       std::string("\x00", 1) + "*)/ANQRWPOS MH=NIN A)/EIDE QEA\\ W(|= S1 S2 S3 #2 [1]1 %5 @1");
  // 5 is binary 101: bit 0 starts in Latin and the bits above it give output mode 2.
  Seed(seeds, "beta_code", "latin_rtf",
       std::string("\x05") + "Gallia est $*(/OMHROS& e/ a+ ~ {}\\");
  // 2 is binary 10: Latin start off, output mode 1. The text is already Unicode, not beta code.
  Seed(seeds, "beta_code", "unicode", std::string("\x02") + "μῆνιν ἄειδε θεὰ Ἄϊδι ᾯ Caesar καί");
}

void Patterns(const fs::path& seeds) {
  // A hexadecimal escape takes in every hex digit that follows it. O and M are not hex digits, so
  // the bytes 0x80 and 0x81 end where they should; a letter from A to F there would need the
  // literal split.
  const std::string text =
      "MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS\x80\x81OU)LO-\x80ME/NHN LO/GOS";
  // Option byte: bits 0-1 the mode, bit 2 Latin, bit 3 a second block.
  Seed(seeds, "text_matcher", "near", std::string("\x00", 1) + "MHNIN&&QEA\n" + text);
  Seed(seeds, "text_matcher", "classes", std::string("\x01") + "[A-E]I[^S]E||#50&<LOGOS\n" + text);
  // 7 is binary 0111: mode 3 with Latin on and no second block. As in the other two seeds, the
  // option byte is followed by the pattern, a newline and the text.
  Seed(seeds, "text_matcher", "anchors", std::string("\x07") + "\\<OULOMENHN\\>&!?X|\n" + text);
}

void TeiEditions(const fs::path& seeds) {
  // The reference patterns list line before book, the reverse of the nesting in the body. One line
  // has no number, one is numbered 5a, and a note, a variant reading and a correction stand inside
  // the lines.
  Seed(seeds, "tei_edition", "verse", R"(<?xml version="1.0"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0"><teiHeader><fileDesc><titleStmt>
<title>Iliad</title><author>Homer</author></titleStmt></fileDesc><encodingDesc><refsDecl>
<cRefPattern n="line"/><cRefPattern n="book"/></refsDecl></encodingDesc></teiHeader>
<text><body><div type="edition" n="urn:cts:greekLit:tlg0012.tlg001.perseus-grc2" xml:lang="grc">
<div type="textpart" subtype="book" n="1"><head>Α</head>
<l n="1">μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος</l>
<lg><l>οὐλομένην, ἣ μυρί᾽<note>n</note> Ἀχαιοῖς</l></lg><milestone unit="card"/>
<l n="5a"><app><lem>Διὸς</lem><rdg>x</rdg></app> <choice><sic>a</sic><corr>b</corr></choice></l>
</div></div></body></text></TEI>
)");
  // Unlike the verse seed, this one has no XML declaration and no reference patterns, so its
  // chapter and section levels appear only in the nested divisions.
  Seed(seeds, "tei_edition", "prose", R"(<TEI xmlns="http://www.tei-c.org/ns/1.0"><teiHeader>
<fileDesc><titleStmt><title type="main">De bello Gallico</title><author>Caesar</author>
</titleStmt></fileDesc></teiHeader><text><body>
<div type="edition" n="urn:cts:latinLit:phi0448.phi001.perseus-lat2" xml:lang="lat">
<div type="textpart" subtype="chapter" n="1"><div type="textpart" subtype="section" n="1">
<p>Gallia est omnis divisa in partes tres, quarum unam incolunt Belgae, aliam Aquitani,
tertiam qui ipsorum lingua Celtae, nostra Galli appellantur. <del>Hi omnes</del> lingua.</p>
</div></div></div></body></text></TEI>
)");
}

}  // namespace

// The groups can run in any order, since none reads what another wrote and their directories under
// the scratch directory have different names.
int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: make_seeds <seeds directory>");
  const fs::path seeds = argv[1];
  const fs::path work = fuzzing::ScratchDirectory();
  AuthorTables(seeds, work);
  Texts(seeds, work);
  WordIndexes(seeds);
  Concordances(seeds, work);
  Canon(seeds, work);
  SearchDocuments(seeds, work);
  Settings(seeds, work);
  FontFiles(seeds);
  BetaCode(seeds);
  Patterns(seeds);
  TeiEditions(seeds);
  return 0;
}
