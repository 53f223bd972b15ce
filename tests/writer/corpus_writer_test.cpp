/*
 * Checks the corpus writer from two sides. The tests at the front parse small source texts, or
 * build groups by hand, and compare the author table, ID table and text that come out with bytes
 * worked out by hand; they also look at what a refused input leaves behind. The round-trip fixture
 * writes three authors to a temporary directory, points a user profile at it and lets the engine's
 * readers give the data back, with the parsed source groups as the yardstick.
 */
#include "support/bytes.h"
#include "writer/corpus_writer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "support/temp_dir.h"
#include "text/citation_state.h"
#include "text/citation_target.h"
#include "text/id_table.h"
#include "text/text_file.h"

namespace kelidon::writer {

using namespace kelidon::corpus;  // the tables the writer writes are read back with corpus
namespace {

using testing::TempDir;

using testing::Bytes;

// High byte first, as the ID table stores lengths and block numbers: Word(66) is hex 00 42. Bits
// above the low sixteen are dropped.
std::string Word(int value) {
  return Bytes({(value >> 8) & 0xFF, value & 0xFF});
}

// Homer with two lines of the Iliad.
constexpr std::string_view kHomer =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0012 g &1Homerus\n"
    "@work 1 Ilias\n"
    "@levels book/line\n"
    "1.1 MH=NIN\n"
    "1.2 OU)LOME/NHN\n";

// EXPECT is used because gtest's ASSERT macros need a function that returns void; a source that
// fails to parse is still returned and the test goes on with it. The name homer.txt is what later
// tests look for in error messages.
CorpusSource Parsed(std::string_view text) {
  CorpusSource source;
  EXPECT_TRUE(source.Parse(text, "homer.txt")) << source.error();
  EXPECT_TRUE(source.Check()) << source.error();
  return source;
}

TEST(CorpusWriterAuthorTable, WritesGroupHeaderEntryAndEndPaddedToTheMinimum) {
  std::string table, error;
  ASSERT_TRUE(CorpusWriter::AuthorTable(Parsed(kHomer).groups(), table, error)) << error;
  // Header 36 bytes and entry 20 bytes: the group runs 56 bytes to "*END".
  const std::string expected = "*TLG" + Bytes({0, 0, 0, 56}) + "Thesaurus Linguae Graecae" +
                               Bytes({0x83}) + "g" + Bytes({0xFF}) + "TLG0012 &1Homerus" +
                               Bytes({0x83}) + "g" + Bytes({0xFF}) + "*END";
  ASSERT_EQ(table.size(), CorpusWriter::kMinimumTableSize);
  EXPECT_EQ(table.substr(0, expected.size()), expected);
  EXPECT_EQ(table.find_first_not_of('\0', expected.size()), std::string::npos);
}

TEST(CorpusWriterAuthorTable, GroupLengthsLeadFromHeaderToHeader) {
  // The groups differ in shape: with a language, without one, and without title or authors. The
  // first takes 8 bytes of tag and length, 12 of title, 3 of language and end byte, then an entry
  // of 8 + 6 + 3, together 40, so *PAP is expected at offset 40.
  std::vector<SourceGroup> groups = {
      {"*INS", "g", "Inscriptions", {{"INS0001", "g", "Attica", {}, ""}}},
      {"*PAP", "", "Papyri", {{"PAP0001", "g", "Oxyrhynchus", {}, ""}, {"PAP2", "", "B", {}, ""}}},
      {"*LAT", "l", "", {}},
  };
  std::string table, error;
  ASSERT_TRUE(CorpusWriter::AuthorTable(groups, table, error)) << error;
  std::size_t at = 0;
  for (const SourceGroup& g : groups) {
    ASSERT_EQ(table.substr(at, 4), g.tag);
    // Two length bytes are enough for groups this small; the two before them are checked to be
    // zero below. The casts keep a byte of 0x80 or more from turning negative where char is
    // signed.
    const std::size_t length = (static_cast<unsigned char>(table[at + 6]) << 8) |
                               static_cast<unsigned char>(table[at + 7]);
    EXPECT_EQ(table[at + 4], 0);
    EXPECT_EQ(table[at + 5], 0);
    at += length;
  }
  // The length 5 is given because the constructor would otherwise stop at the NUL, which belongs
  // to the comparison.
  EXPECT_EQ(table.substr(at, 5), std::string("*END\0", 5));
  // A group without a language has no language field; a short key is padded with blanks.
  EXPECT_NE(table.find("Papyri\xFFPAP0001 Oxyrhynchus\x83g\xFFPAP2    B\xFF"), std::string::npos);
  EXPECT_EQ(table.find("Papyri\x83"), std::string::npos);
}

// Regression: the writer refused more than 2048 authors, 64 groups or 64 KB, although the
// layout bounds none of them; it bounds only a group's length, whose high byte ends the tag.
TEST(CorpusWriterAuthorTable, WritesAnyNumberOfGroupsAndAuthorsButNoGroupPastItsLength) {
  std::vector<SourceGroup> many_groups(
      70, SourceGroup{"*TLG", "g", "", {{"TLG0001", "g", "N", {}, ""}}});
  // An entry takes 8 bytes of key, 9 of fixed name, one to four digits and 3 end bytes. With the
  // 36-byte header the 3000 entries make a group of 70926 bytes, a length that two bytes cannot
  // hold.
  std::vector<SourceAuthor> authors;
  for (int i = 0; i < 3000; ++i)
    authors.push_back(
        {"TLG" + std::to_string(1000 + i), "g", "&1Auctor " + std::to_string(i), {}, ""});
  const std::vector<SourceGroup> many_authors = {
      {"*TLG", "g", "Thesaurus Linguae Graecae", authors}};
  // A group of the length: 18 bytes of tag, length, end bytes and key, the name the rest.
  const auto group_of = [](std::size_t length) {
    return std::vector<SourceGroup>{
        {"*TLG", "", "", {{"TLG0001", "", std::string(length - 18, 'n'), {}, ""}}}};
  };
  struct Case {
    const char* what;
    std::vector<SourceGroup> groups;
    int entries;  // read back; -1 when refused
  } const cases[] = {
      {"70 groups", many_groups, 70},
      {"3000 authors", many_authors, 3000},
      {"a group of the longest length", group_of(CorpusWriter::kMaxGroupLength), 1},
      {"a group one byte longer", group_of(CorpusWriter::kMaxGroupLength + 1), -1},
  };
  for (const Case& c : cases) {
    std::string table = "untouched", error;
    const bool written = CorpusWriter::AuthorTable(c.groups, table, error);
    ASSERT_EQ(written, c.entries >= 0) << c.what << ": " << error;
    if (!written) {
      EXPECT_EQ(table, "untouched") << c.what;
      // 16777215 is hex FFFFFF, the largest length that leaves the first of the four length bytes
      // zero; the message must name this limit.
      EXPECT_NE(error.find("16777215"), std::string::npos) << error;
      continue;
    }
    TempDir dir;
    dir.Write("AUTHTAB.DIR", table);
    config::UserProfile profile{config::ProfileFiles(dir.path())};
    profile.SetAutoselectionLocation(dir.path().string());
    AuthorTable read(profile, kAutoSelect, true, false);
    ASSERT_EQ(read.table_status(), kUsable) << c.what;
    EXPECT_EQ(read.detected_kind(), kTlg) << c.what;
    EXPECT_FALSE(read.damage().any()) << c.what << ": " << read.damage().first;
    EXPECT_EQ(read.group_count(), static_cast<int>(c.groups.size())) << c.what;
    ASSERT_EQ(read.entry_count(), c.entries) << c.what;
    const SourceAuthor& last = c.groups.back().authors.back();
    EXPECT_EQ(read.entry_key(c.entries - 1), last.key) << c.what;
  }
}

// A work's length counts from its type byte: 5 bytes of head, 6 of number, 8 of title, 7 for each
// of the two levels, 3 of section and 6 of citations make 42. The author's length covers its own
// 24 bytes and the work, 24 + 42 = 66, but not the closing zero byte. Digits are stored with the
// high bit set, so 0 is hex B0.
TEST(CorpusWriterAuthorFiles, WritesTheIdTableEntryByEntry) {
  const CorpusSource source = Parsed(kHomer);
  std::string id_table, text, error;
  ASSERT_TRUE(CorpusWriter::AuthorFiles(source.groups()[0].authors[0], id_table, text, error))
      << error;
  const std::string author = Bytes({0x01}) + Word(66) + Word(0) +                 // new author
                             Bytes({0xEF, 0x80, 0xB0, 0xB0, 0xB1, 0xB2, 0xFF}) +  // a 0012
                             Bytes({0x10, 0x00, 9}) + "&1Homerus";
  const std::string work = Bytes({0x02}) + Word(42) + Word(0) +           // new work, block 0
                           Bytes({0xEF, 0x81, 0xB0, 0xB0, 0xB1, 0xFF}) +  // b 001
                           Bytes({0x10, 0x01, 5}) + "Ilias" +             // title
                           Bytes({0x11, 0x01, 4}) + "book" +              // level y
                           Bytes({0x11, 0x00, 4}) + "line" +              // level z
                           Bytes({0x03, 0x00, 0x00}) +                    // section at block 0
                           Bytes({0x08, 0x91, 0x81, 0x09, 0x91, 0x82});   // 1.1 to 1.2
  const std::string expected = author + work + Bytes({0x00});
  ASSERT_EQ(id_table.size(), 2048u);
  EXPECT_EQ(id_table.substr(0, expected.size()), expected);
  EXPECT_EQ(id_table.find_first_not_of('\0', expected.size()), std::string::npos);
  EXPECT_EQ(text.size(), 8192u);
}

// With blocks of 8192 bytes, 165 + 53 * 151 = 8168 leaves 24 bytes in block 0 and 166 + 53 * 151 =
// 8169 leaves 23 in block 1, too few for another line, so the blocks turn after 1.54 and 1.108.
// The last citation of a block is marked 0A while the work runs on, and 09 where the work ends. A
// number too large for the code byte gets its own: 54 is 88 B6, while 1 is just 81.
TEST(CorpusWriterAuthorFiles, RecordsEveryBlockOfAWorkWithItsFirstAndLastCitation) {
  // Work 1 fills blocks 0 and 1 and starts block 2, where work 2 follows.
  std::string source_text =
      "@group *TLG g T\n@author TLG0012 g H\n@work 1 Ilias\n@levels book/line\n";
  const std::string line(150, 'A');
  for (int i = 1; i <= 120; ++i) source_text += "1." + std::to_string(i) + " " + line + "\n";
  source_text += "@work 2 Odyssea\n@levels book/line\n1.1 A\n1.2 B\n";
  const CorpusSource source = Parsed(source_text);
  std::string id_table, text, error;
  ASSERT_TRUE(CorpusWriter::AuthorFiles(source.groups()[0].authors[0], id_table, text, error))
      << error;
  ASSERT_EQ(text.size(), 3u * 8192u);
  // The first line takes 165 bytes, the others 151 (ID byte 0x80, 150 letters) or, first
  // in a block, 166: blocks 0 and 1 hold 54 lines each.
  const std::string sections =
      Bytes({0x03, 0x00, 0x00}) +                                // section, block 0
      Bytes({0x08, 0x91, 0x81, 0x0A, 0x91, 0x88, 0xB6}) +        // 1.1 .. 1.54
      Bytes({0x08, 0x91, 0x88, 0xB7, 0x0A, 0x91, 0x88, 0xEC}) +  // 1.55 .. 1.108
      Bytes({0x08, 0x91, 0x88, 0xED, 0x09, 0x91, 0x88, 0xF8});   // 1.109 .. 1.120
  EXPECT_NE(id_table.find(sections), std::string::npos);
  const std::string second_work = Bytes({0x02}) + Word(44) + Word(2);  // starts in block 2
  EXPECT_NE(id_table.find(second_work), std::string::npos);
  EXPECT_NE(id_table.find(Bytes({0x03, 0x00, 0x02, 0x08, 0x91, 0x81, 0x09, 0x91, 0x82})),
            std::string::npos);
}

// Parsing accepts the long line; AuthorFiles refuses it, because 8190 letters leave just 2 of a
// block's 8192 bytes for the citation. The line is the sixth of the source, and rfind with
// position 0 matches at the very start of the message and nowhere else.
TEST(CorpusWriterAuthorFiles, ReportsTheSourceLineOfALineTooLongForABlock) {
  const CorpusSource source =
      Parsed("@group *TLG g T\n@author TLG0012 g H\n@work 1 W\n@levels line\n1 A\n2 " +
             std::string(8190, 'B') + "\n");
  std::string id_table, text, error;
  EXPECT_FALSE(CorpusWriter::AuthorFiles(source.groups()[0].authors[0], id_table, text, error));
  EXPECT_EQ(error.rfind("homer.txt:6: ", 0), 0u) << error;
}

// Neither the target directory nor its parent exists beforehand, so Write has to make both. The
// list from written() follows the source, Homer first and Plato second.
TEST(CorpusWriterWrite, WritesTheAuthorTableAndEveryAuthorsFiles) {
  TempDir dir;
  CorpusSource source = Parsed(std::string(kHomer) +
                               "@group *TLG g Thesaurus Linguae Graecae\n"
                               "@author TLG0059 g &1Plato\n@work 30 Respublica\n"
                               "@levels Stephanus page/line\n327a.1 *KATE/BHN XQE\\S\n");
  CorpusWriter writer;
  ASSERT_TRUE(writer.Write(source, dir / "out" / "tlg")) << writer.error();
  ASSERT_EQ(writer.written().size(), 2u);
  EXPECT_EQ(writer.written()[1].key, "TLG0059");
  EXPECT_EQ(writer.written()[1].works, 1u);
  EXPECT_EQ(writer.written()[1].text_bytes, 8192u);
  for (const char* name :
       {"AUTHTAB.DIR", "TLG0012.IDT", "TLG0012.TXT", "TLG0059.IDT", "TLG0059.TXT"})
    EXPECT_TRUE(std::filesystem::exists(dir / "out" / "tlg" / name)) << name;
  // One group: Plato joined Homer's.
  EXPECT_EQ(testing::ReadFile(dir / "out" / "tlg" / "AUTHTAB.DIR").find("*TLG", 1),
            std::string::npos);
}

TEST(CorpusWriterWrite, WritesNothingWhenAnAuthorCannotBeBuilt) {
  TempDir dir;
  CorpusSource source = Parsed(std::string(kHomer) + "1.3 " + std::string(8200, 'A') + "\n");
  CorpusWriter writer;
  EXPECT_FALSE(writer.Write(source, dir / "out"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  EXPECT_NE(writer.error().find("homer.txt:7"), std::string::npos) << writer.error();
}

// A written corpus read back by the engine's own readers: the author table, each ID table
// and each text, line by line and citation by citation, across block boundaries.
class CorpusWriterRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Homer: work 1 over three blocks, work 2 starting inside the last of them. Plato:
    // pages with letters, large page numbers, strings. A four-level prose work with
    // repeated citations and a preface "pr".
    std::string homer =
        "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0012 g &1Homerus\n"
        "@work 1 Ilias\n@levels book/line\n";
    // The letters of one book come to 60 * 100 + 2 * 435 = 6870, those of three to 20610: more
    // than two blocks of 8192 and less than three. Length and letter vary with the line, which
    // helps to show up a line read from the wrong place.
    for (int book = 1; book <= 3; ++book)
      for (int line = 1; line <= 60; ++line)
        homer += std::to_string(book) + "." + std::to_string(line) + " " +
                 std::string(100 + line % 30, static_cast<char>('A' + line % 26)) + "\n";
    homer +=
        "6.146 OI(/H PER FU/LLWN\n6.147 FU/LLA\n@work 2 Odyssea\n@levels book/line\n"
        "1.1 A)/NDRA MOI E)/NNEPE\n1.2 PLA/GXQH\n";
    dir_.Write("src/TLG0012.txt", homer);
    dir_.Write("src/TLG0059.txt",
               "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0059 g &1Plato\n"
               "@work 30 Respublica\n@levels Stephanus page/line\n"
               "327a.1 *KATE/BHN\n327a.2 XQE\\S\n327b.1 EI)S\n327b.10 PEIRAIA=\n"
               "17000a.1 LONG\n17000a.2bis STRING\n@work 2 Apologia\n@levels page/line\n"
               "17a.1 O(/TI\n");
    dir_.Write("src/TLG0016.txt",
               "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0016 g &1Herodotus\n"
               "@work 1 Historiae\n@levels book/chapter/section/line\n"
               "1.pr.1.1 *(HRODO/TOU\n1.pr.1.1 *(ALIKARNHSSE/OS\n1.1.1.1 *PERSE/WN\n"
               "1.1.2.1 TO\\ DE\\\n1.200.1.1 LATER\n2.1.1.1 BOOK TWO\n");
    CorpusSource source;
    ASSERT_TRUE(source.Read(dir_ / "src")) << source.error();
    sources_ = source.groups();
    CorpusWriter writer;
    ASSERT_TRUE(writer.Write(source, dir_ / "tlg")) << writer.error();
    profile_.SetHardDisk(config::Store::kTlgTexts, (dir_ / "tlg").string());
  }

  // Members are built in the order of declaration, and the profile takes its path from dir_, so
  // dir_ has to stay ahead of it.
  TempDir dir_;
  config::UserProfile profile_{config::ProfileFiles(dir_.path())};
  std::vector<SourceGroup> sources_;
};

TEST_F(CorpusWriterRoundTrip, AuthorTableListsEveryAuthorWithKeyNameAndLanguage) {
  AuthorTable table(profile_, kTlg, true, false);
  ASSERT_EQ(table.table_status(), 0);
  EXPECT_EQ(table.detected_kind(), kTlg);
  ASSERT_EQ(table.group_count(), 1);
  EXPECT_EQ(table.group_tag(0), "*TLG");
  EXPECT_EQ(table.group_title(0), "Thesaurus Linguae Graecae");
  EXPECT_EQ(table.group_language(0), 'g');
  const auto& authors = sources_[0].authors;
  ASSERT_EQ(table.entry_count(), static_cast<int>(authors.size()));
  for (int i = 0; i < table.entry_count(); ++i) {
    EXPECT_EQ(table.entry_key(i), authors[i].key);
    EXPECT_EQ(table.entry_name(i), authors[i].name);
    EXPECT_EQ(table.language_code(i), 'g');
    EXPECT_EQ(table.group_of_entry(i), 0);
  }
}

TEST_F(CorpusWriterRoundTrip, IdTablesAndTextsGiveBackEveryWorkLineAndCitation) {
  for (const SourceAuthor& author : sources_[0].authors) {
    SCOPED_TRACE(author.key);
    text::IdTable table(profile_, author.key + ".IDT", kTlg);
    text::TextFile text(profile_, author.key + ".TXT", kTlg);
    ASSERT_EQ(table.Status(), 0);
    ASSERT_EQ(text.Status(), 0);
    EXPECT_EQ(table.AuthorName(), author.name.substr(2));  // "&1Plato" shows as "Plato"
    const std::string bytes = testing::ReadFile(dir_ / "tlg" / (author.key + ".TXT"));
    ASSERT_EQ(table.WorkCount(), static_cast<int>(author.works.size()));
    for (int w = 0; w < table.WorkCount(); ++w) {
      const SourceWork& work = author.works[w];
      SCOPED_TRACE(work.title);
      EXPECT_EQ(table.WorkNumber(w), work.number);
      EXPECT_EQ(table.WorkTitle(w), work.title);
      ASSERT_EQ(table.SelectWork(w), 0);
      // The innermost level is z and the others go before it: two levels give yz, four give wxyz.
      // The string has five letters, so a work here may have at most five levels.
      const char* letters = "vwxyz" + (5 - work.level_names.size());
      for (std::size_t l = 0; l < work.level_names.size(); ++l)
        EXPECT_EQ(table.LevelName(letters[l]), work.level_names[l]);
      ASSERT_EQ(text.LocateWork(table.WorkFirstBlock(w), table.LastBlock(), work.number), 0);
      EXPECT_EQ(text.StartLevel(letters[0]), work.lines.front().levels[0]);
      EXPECT_EQ(text.EndLevel('z'), work.lines.back().levels.back());

      // Every line read in order from the located start, block after block.
      std::vector<std::pair<std::string, std::string>> read;  // citation, text
      for (std::int64_t block = table.WorkFirstBlock(w); block <= table.LastBlock(); ++block) {
        // A new state for each block means that the first line of a block must bring its full
        // citation with it. A state carried over from the block before would hide a missing part.
        text::CitationState state;
        ASSERT_EQ(text.ForEachLine(
                      block, state,
                      [&](const text::TextLine& line) {
                        // A block can hold the end of one work and the start of the next, as
                        // Homer's third block does. WorkStart and WorkEnd are both inclusive here,
                        // and returning true goes on with the walk.
                        if (line.start < text.WorkStart() || line.start > text.WorkEnd())
                          return true;
                        std::string citation;
                        for (std::size_t l = 0; l < work.level_names.size(); ++l)
                          citation += (l ? "." : "") + state.Value(letters[l]);
                        read.emplace_back(citation, bytes.substr(line.text, line.end - line.text));
                        return true;
                      }),
                  0);
      }
      ASSERT_EQ(read.size(), work.lines.size());
      for (std::size_t i = 0; i < read.size(); ++i) {
        std::string citation;
        for (const std::string& v : work.lines[i].levels)
          citation += (citation.empty() ? "" : ".") + v;
        EXPECT_EQ(read[i].first, citation);
        EXPECT_EQ(read[i].second, work.lines[i].text);
      }

      // Every citation found through the ID table's blocks and the text's lines: the first
      // line of a repeated citation, and values a typed citation can name (a number above
      // 16383 is stored as text and compares as number 0).
      std::set<std::vector<std::string>> seen;
      for (const SourceLine& line : work.lines) {
        // Herodotus has 1.pr.1.1 twice. The second is passed over, since the search ends at the
        // first, whose text differs.
        if (!seen.insert(line.levels).second || line.levels[0] == "17000a") continue;
        // Citations are set flush right in the six slots: 327a.1 goes into slots 4 and 5, for y
        // and z, and the slots before them stay empty. The views point into line.levels, which
        // outlives the target.
        std::array<std::string_view, 6> n_to_z{};
        for (std::size_t l = 0; l < line.levels.size(); ++l)
          n_to_z[6 - line.levels.size() + l] = line.levels[l];
        text::CitationTarget target(n_to_z);
        const std::int64_t at = text.LocateCitation(table, w, target);
        ASSERT_GE(at, 0) << line.where;
        EXPECT_EQ(bytes.substr(at, line.text.size()), line.text) << line.where;
        text::CitationState state;
        ASSERT_EQ(text.StateAt(at, state), 0);
        EXPECT_EQ(state.Value('z'), line.levels.back()) << line.where;
      }
    }
  }
}

}  // namespace
}  // namespace kelidon::writer
