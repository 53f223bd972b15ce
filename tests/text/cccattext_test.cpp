/*
 * Drives Cccattext over small corpora written for the tests: it opens works, searches them, reads
 * lines, turns positions into citations and back, and lists works. WrittenCorpus builds its files
 * from marked-up text, while HandMade takes ready-made table and text bytes, for layouts and
 * damage that the markup would not give. Positions are byte offsets into the author's text, and a
 * hit or the result of GotoCitation is handed on to CitationText, SetCurrentPosition or LineText.
 * A Cccattext keeps its current position and its hit history between calls, so the order of the
 * calls within a test matters.
 */
#include "text/cccattext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "author_corpus_fixture.h"
#include "text/id_table.h"
#include "text/id_table_fixture.h"

namespace kelidon::text {
namespace {

using testing::B;
using testing::CorpusDir;
using testing::NumberedLines;
using testing::SetLevel;
using testing::TableBuilder;
using testing::WrittenCorpus;

// Work 1 spans several blocks and ends with three LOGOS lines; work 2 is short.
std::string Source() {
  return "@group *TLG g Thesaurus Linguae Graecae\n"
         "@author TLG0001 g &1Testis\n"
         "@work 1 Prima\n@levels book/line\n" +
         NumberedLines(400) +
         "2.1 O( LO/GOS E)STI\\N\n"
         "2.2 KAI\\ O( LO-\n"
         "2.3 GOS KAI\\ LOGOS\n"
         "@work 2 Secunda\n@levels line\n"
         "1 LO/GOS A)NH/R\n"
         "2 A)NHR KAI\\ LO/GOS\n"
         "3 TELOS\n";
}

// GoogleTest builds a new fixture for each TEST_F, so every one of these tests has a corpus of its
// own and no search history carries over.
class CccattextTest : public ::testing::Test {
 protected:
  CccattextTest() : corpus_(Source()) {}
  WrittenCorpus corpus_;
};

TEST_F(CccattextTest, OpensTheFirstOrTheNamedWork) {
  // The bare prefix "TLG" as stem opens the first author, whereas "TLG0001" below names one.
  Cccattext first(corpus_.profile, "TLG", "TLG", 1, 0);
  ASSERT_EQ(first.Found(), 1);
  EXPECT_TRUE(first.FilesFound());
  EXPECT_EQ(first.WorkNumber(), 1);
  EXPECT_EQ(first.WorkTitle(), "Prima");
  // The name of level a is the author's name, and it comes back with its "&1" font code;
  // DescribeHit shows the same name without it.
  EXPECT_EQ(first.LevelName('a'), "&1Testis");
  EXPECT_EQ(first.LevelName(1), "book");
  EXPECT_EQ(first.NamedLevelCount(), 2);
  // Prima runs from 1.1 to 2.3, so z starts at 1 and ends at 3 while y ends at 2. The end levels
  // are those of the last line and not the highest ones: z reaches 400 in book 1.
  EXPECT_EQ(first.StartLevel('z'), "1");
  EXPECT_EQ(first.EndLevel('z'), "3");
  EXPECT_EQ(first.EndLevel('y'), "2");

  Cccattext second(corpus_.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(second.Found(), 1);
  EXPECT_EQ(second.WorkTitle(), "Secunda");
  EXPECT_GT(second.WorkStart(), first.WorkEnd());
  std::int64_t offset = -1;
  // LineText counts lines from the current position, which is the work's start right after
  // opening. It returns the text without its citation and stores the line's offset.
  EXPECT_EQ(second.LineText(0, &offset), "LO/GOS A)NH/R");
  EXPECT_EQ(offset, second.WorkStart());
  EXPECT_EQ(second.LineText(2, &offset), "TELOS");
  EXPECT_EQ(second.LineText(-1, &offset), "");  // before the work's start
  EXPECT_EQ(second.LineText(3, &offset), "");   // beyond its end

  std::vector<std::string> titles;
  // The list covers the author's works and does not depend on which one is open: Prima appears
  // although Secunda was opened.
  EXPECT_EQ(second.ListWorks([&](std::string_view t, std::int64_t) { titles.emplace_back(t); }), 2);
  EXPECT_EQ(titles, (std::vector<std::string>{"Prima", "Secunda"}));

  // The first names an author that is not in the corpus, the second a prefix that is not. Neither
  // may fail in the constructor, and a search on the unopened object must simply return 0.
  for (auto* missing : {new Cccattext(corpus_.profile, "TLG", "TLG0009", 0),
                        new Cccattext(corpus_.profile, "XYZ", "TLG0001", 0)}) {
    EXPECT_EQ(missing->Found(), 0);
    EXPECT_EQ(missing->FindFirst("LOGOS", 0, 0, 0), 0);
    delete missing;
  }
}

TEST_F(CccattextTest, FindsOccurrenceByOccurrenceWithItsHistory) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 1);
  ASSERT_EQ(doc.Found(), 1);
  std::vector<std::int64_t> hits;
  // As the search dialog does: block by block, each call continuing after the last hit.
  std::int64_t position = doc.WorkStart() - 1;
  bool first = true;
  while (position < doc.WorkEnd()) {
    const std::int64_t from = position + 1;
    // This is the last byte of the block that holds `from`. From position 100 the range is 101 to
    // 8191; from position 8191, a block's last byte, it is 8192 to 16383. It may lie beyond the
    // work's end, and the search must still stay inside the work.
    std::int64_t to = (position + 8193) / 8192 * 8192 - 1;
    // FindFirst is called once, even if the first block has no hit; FindNext then goes on with the
    // same history, so the count covers the whole loop.
    const int found =
        first ? doc.FindFirst("LOGOS", from, to, 0) : doc.FindNext("LOGOS", from, to, 0);
    first = false;
    if (found) {
      hits.push_back(doc.CurrentHit());
      position = doc.CurrentHit();
    } else {
      // Without a hit the whole range is done, so the next round starts at the following block.
      // After a hit only the bytes up to it are done, and the rest of the block is searched again
      // from the next byte.
      position = to;
    }
  }
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(doc.CitationText(hits[0]), "book 2 line 1      ");
  // The divided word is cited by the line it begins on, 2.2, although it ends on 2.3.
  EXPECT_EQ(doc.CitationText(hits[1]), "book 2 line 2      ");
  EXPECT_EQ(doc.OccurrenceCount(), 3);
  // Index 0 describes the latest hit, which is numbered 3 because occurrences count from the
  // oldest.
  EXPECT_EQ(doc.DescribeHit(0), "Testis (0001) Prima  (001) Occurrence 3: book 2 line 3       ");

  // PreviousHit reports success but leaves CurrentHit at the third hit. The StepBackHit after it
  // lands on the first one, so the two calls together pass over the second.
  EXPECT_EQ(doc.PreviousHit(), 1);
  EXPECT_EQ(doc.CurrentHit(), hits[2]);
  EXPECT_EQ(doc.StepBackHit(), 1);
  EXPECT_EQ(doc.CurrentHit(), hits[0]);
  EXPECT_EQ(doc.HasMoreStored(), 1);
  // Book 2 line 1 is the first line of its block: it and the two lines after.
  EXPECT_EQ(doc.ShowHitContext(false, 'g'),
            "O( LO/GOS E)STI\\N\r\nKAI\\ O( LO-\r\nGOS KAI\\ LOGOS");

  // The stored count of 5000 is cut to kMaxHistory, while the index 1 is within range and is kept.
  doc.RestoreHistory(5000, 1, {10, 20, 0});
  EXPECT_EQ(doc.OccurrenceCount(), Cccattext::kMaxHistory);
  EXPECT_EQ(doc.OccurrenceIndex(), 1);
}

TEST_F(CccattextTest, GoesToACitation) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 1);
  // The last two arguments are y and z, here book and line; the empty ones before them are levels
  // this work does not use.
  const std::int64_t p = doc.GotoCitation("", "", "", "", "1", "240");
  ASSERT_GT(p, 0);
  // GotoCitation only returns a position. It has to be made current before LineText(0) reads the
  // line found.
  doc.SetCurrentPosition(p);
  std::int64_t offset = -1;
  EXPECT_TRUE(doc.LineText(0, &offset).starts_with("LINE 240 "));
  EXPECT_EQ(doc.LineLevel('z', p), "240");
  // Prima has no book 9 and nothing above it, so there is no next line to fall back on.
  EXPECT_EQ(doc.GotoCitation("", "", "", "", "9", "1"), -1);
}

TEST_F(CccattextTest, HitOnABlocksLastLineShowsTheLineBeforeAndAnEmptyLine) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 1);
  // Line 1.400 is the last line of the work's second block.
  const std::int64_t from = doc.GotoCitation("", "", "", "", "1", "400");
  ASSERT_GT(from, 0);
  // The end of 0 sets no limit here: the hit is found although `from` is greater than 0.
  ASSERT_EQ(doc.FindFirst("KAI", from, 0, 3), 1);
  const std::string context = doc.ShowHitContext(false, 'g');
  EXPECT_TRUE(context.starts_with("LINE 399 ")) << context;
  EXPECT_NE(context.find("\r\nLINE 400 "), std::string::npos) << context;
  // The context does not read on into the next block. The line after the hit is therefore empty,
  // and the text ends with the separator before it.
  EXPECT_TRUE(context.ends_with("\r\n")) << context;
}

TEST_F(CccattextTest, HitOnAWorksFirstLineShowsItAndTheTwoAfter) {
  Cccattext doc(corpus_.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(doc.FindFirst("A)NHR", 0, 0, 3), 1);
  EXPECT_EQ(doc.ShowHitContext(false, 'g'), "LO/GOS A)NH/R\r\nA)NHR KAI\\ LO/GOS\r\nTELOS");
  EXPECT_EQ(doc.FindNext("A)NHR", 0, 0, 3), 1);
  EXPECT_EQ(doc.ShowHitContext(true, 'g',
                               [](std::string_view s, bool greek) {
                                 return std::string(greek ? "g:" : "l:") + std::string(s);
                               }),
            "g:LO/GOS A)NH/R\r\ng:A)NHR KAI\\ LO/GOS\r\ng:TELOS");
}

TEST(CccattextWorks, TheCitationSearchStaysInsideItsWork) {
  // Both works share a block; Secunda's books go on where Prima's stop.
  WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n"
      "@author TLG0001 g &1Testis\n"
      "@work 1 Prima\n@levels book/line\n"
      "1.1 UNUS\n1.2 DUO\n2.1 TRES\n2.2 QUATTUOR\n"
      "@work 2 Secunda\n@levels book/line\n"
      "3.1 QUINQUE\n3.2 SEX\n");
  Cccattext prima(corpus.profile, "TLG", "TLG0001", 1);
  Cccattext secunda(corpus.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(prima.Found(), 1);
  ASSERT_EQ(secunda.Found(), 1);
  // Makes `p` current first, so the document's position changes with each case that finds a line.
  const auto line_at = [](Cccattext& doc, std::int64_t p) {
    doc.SetCurrentPosition(p);
    std::int64_t offset = -1;
    return doc.LineText(0, &offset);
  };
  struct Case {
    Cccattext* doc;
    const char* book;
    const char* line;
    const char* found;  // nullptr: none
  } cases[] = {
      {&prima, "2", "2", "QUATTUOR"},
      {&prima, "1", "3", "TRES"},   // not there: the next line above it
      {&prima, "2", "3", nullptr},  // beyond Prima's last line, though Secunda's 3.1 is above
      {&prima, "3", "1", nullptr},
      {&secunda, "3", "2", "SEX"},
      // Below Secunda's first line: the next line above in Secunda, not Prima's 2.2 before
      // it in the block, and the table's end after the last work is no failure.
      {&secunda, "2", "2", "QUINQUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.book) + "." + c.line);
    const std::int64_t p = c.doc->GotoCitation("", "", "", "", c.book, c.line);
    if (!c.found) {
      EXPECT_EQ(p, -1);
      continue;
    }
    // A returned position must lie inside the case's own work. The text alone would not show on
    // which side of the border the search stopped.
    ASSERT_GE(p, c.doc->WorkStart());
    EXPECT_LE(p, c.doc->WorkEnd());
    EXPECT_EQ(line_at(*c.doc, p), c.found);
  }
}

TEST(CccattextWorks, CivAuthorsBorrowOnlyTheFirstWorksLevelNames) {
  // Tertia names only its lines; Secunda's part and chapter are not Tertia's.
  std::string source = "@group *TLG g Thesaurus Linguae Graecae\n";
  // Both authors have the same works and differ in their key alone, so a difference in level names
  // can come only from the CIV prefix.
  for (const char* key : {"CIV0001", "LAT0001"}) {
    source += std::string("@author ") + key +
              " l &1Testis\n"
              "@work 1 Prima\n@levels book/line\n1.1 UNUS\n"
              "@work 2 Secunda\n@levels part/chapter/verse\n1.1.1 DUO\n"
              "@work 3 Tertia\n@levels section\n1 TRES\n";
  }
  WrittenCorpus corpus(source);
  struct Case {
    const char* stem;
    const char* names;  // v w x y z
    int count;
  } cases[] = {
      {"CIV0001", ",,,book,section", 2},
      {"LAT0001", ",,,,section", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    Cccattext doc(corpus.profile, "TLG", c.stem, 3);
    ASSERT_EQ(doc.Found(), 1);
    std::string names;
    // Joins the five names with commas so that empty ones stay visible: ",,,book,section" means
    // that v, w and x have none.
    for (char letter : std::string_view("vwxyz"))
      names += (letter == 'v' ? "" : ",") + doc.LevelName(letter);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(doc.NamedLevelCount(), c.count);
    // By number, levels count from 1 at the outermost named one, so the number equal to the count
    // is the innermost, z.
    EXPECT_EQ(doc.LevelName(c.count), "section");
  }
}

// Hand-made files for the author Testis (TLG0001):
//   block 0: Prima 1.1 "UNUS", 1.2 "DUO"   block 1: Prima 1.3 "TRES"
//   block 2: Secunda 1 "QUATTUOR", then the end of the text
std::string HandMadeText() {
  // A block holds its lines, the end-of-block byte 0xFE and zeros up to kBlock. Full-size blocks
  // make block n start at n x kBlock, which the tests' offsets rely on.
  const auto block = [](const std::string& lines) {
    std::string b = lines + B({0xFE});
    b.resize(Cccattext::kBlock, '\0');
    return b;
  };
  const auto head = [](std::string_view work) { return SetLevel(0, "0001") + SetLevel(1, work); };
  // Each block opens with levels a and b set afresh, so it can be read without the one before.
  // 0xC1 sets v to 1 and with it w to z, which gives 1.1; 0x80 then steps z to 2 for "DUO". In the
  // next block 0x83 after 0xC1 sets z to 3. 0xF0 ends the text.
  return block(head("1") + B({0xC1}) + "UNUS" + B({0x80}) + "DUO") +
         block(head("1") + B({0xC1, 0x83}) + "TRES") +
         block(head("2") + B({0x81}) + "QUATTUOR" + B({0xF0}));
}

// The table of HandMadeText: `after_title` stands after Prima's title, Prima's section
// has `prima_blocks` blocks, Secunda starts in block `secunda_first`.
std::string HandMadeTable(std::string_view after_title = "", int prima_blocks = 2,
                          int secunda_first = 2) {
  // The calls append to the table in order, so a title must come before its level names and these
  // before the section. The citations given must match the text: block 0 ends at z = 2, block 1
  // begins at 1.3. Other values of `prima_blocks` or `secunda_first` make the table contradict the
  // text on purpose.
  TableBuilder t;
  t.Author("0001", "&1Testis").Work(0, "1", "Prima").Raw(after_title);
  t.LevelName(4, "book").LevelName(0, "line").Section(0).FirstOfBlock(B({0xC1}));
  for (int b = 1; b < prima_blocks; ++b) t.LastOfBlock(B({0x82})).FirstOfBlock(B({0xC1, 0x83}));
  t.LastOfSection(B({0x83}));
  t.Work(secunda_first, "2", "Secunda").Description(1, " altera").LevelName(0, "line");
  t.Section(2).FirstOfBlock(B({0x81})).LastOfSection(B({0x81}));
  return t.End();
}

// Writes the given bytes as the author's two files. An empty `table` leaves the ID table out
// altogether, which is how the case without one is made.
struct HandMade {
  CorpusDir corpus;
  HandMade(const std::string& table, const std::string& text) {
    if (!table.empty()) corpus.Write("TLG0001.IDT", table);
    corpus.Write("TLG0001.TXT", text);
  }
};

TEST(CccattextWorks, ACode7AfterTheTitleIsPassedOver) {
  // The level names and the section after it still belong to the work.
  HandMade files(HandMadeTable(B({7})), HandMadeText());
  Cccattext doc(files.corpus.profile, "TLG", "TLG0001", 1);
  ASSERT_EQ(doc.Found(), 1);
  EXPECT_EQ(doc.NamedLevelCount(), 2);
  EXPECT_EQ(doc.LevelName('v'), "book");
  // Prima covers blocks 0 and 1, so its end is the last byte of block 1. If code 7 stopped the
  // reading of the entry, the section's blocks would be lost.
  EXPECT_EQ(doc.WorkEnd(), 2 * static_cast<std::int64_t>(Cccattext::kBlock) - 1);
  EXPECT_EQ(doc.EndLevel('z'), "3");
}

TEST(CccattextWorks, AWorksLinesBeginAtItsOwnFirstLine) {
  // Prima's first line lies at offset 0, which WorkStart reports as 1.
  HandMade files(HandMadeTable(), HandMadeText());
  Cccattext doc(files.corpus.profile, "TLG", "TLG0001", 1);
  ASSERT_EQ(doc.Found(), 1);
  EXPECT_EQ(doc.WorkStart(), 1);
  std::int64_t offset = -1;
  EXPECT_EQ(doc.LineText(0, &offset), "UNUS");
  // The offset is the line's true one, 0, although WorkStart says 1. Code that compares the two
  // must allow for this at the start of the file.
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(doc.LineText(1, &offset), "DUO");
  EXPECT_EQ(doc.LineText(-1, &offset), "");
  // A hit on the block's last line: the line before it, the hit's line, an empty line.
  ASSERT_EQ(doc.FindFirst("DUO", 0, 0, 0), 1);
  EXPECT_EQ(doc.ShowHitContext(false, 'l'), "UNUS\r\nDUO\r\n");

  // Secunda follows Prima in block 0: the author's first line is not Secunda's.
  WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n"
      "@author TLG0001 g &1Testis\n"
      "@work 1 Prima\n@levels line\n1 UNUS\n"
      "@work 2 Secunda\n@levels line\n1 DUO\n2 TRES\n");
  Cccattext secunda(corpus.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(secunda.Found(), 1);
  EXPECT_EQ(secunda.LineText(0, &offset), "DUO");
  EXPECT_EQ(secunda.LineText(-1, &offset), "");
  // The refused step back leaves the offset at Secunda's start and not at Prima's line.
  EXPECT_EQ(offset, secunda.WorkStart());
}

TEST(CccattextWorks, ListsEveryWorkOnceUnderItsEntry) {
  HandMade files(HandMadeTable(), HandMadeText());
  // The table is read a second time on its own, to give the entry positions that the keys from
  // ListWorks are compared with.
  const IdTable table(files.corpus.profile, "TLG0001.IDT", CorpusDir::kKind);
  Cccattext doc(files.corpus.profile, "TLG", "TLG0001", 0);
  ASSERT_EQ(doc.Found(), 1);
  std::vector<std::pair<std::string, std::int64_t>> works;
  EXPECT_EQ(
      doc.ListWorks([&](std::string_view t, std::int64_t key) { works.emplace_back(t, key); }), 2);
  // Secunda's title comes in two descriptions: one row, the title joined.
  ASSERT_EQ(works, (std::vector<std::pair<std::string, std::int64_t>>{
                       {"Prima", table.WorkEntry(0)}, {"Secunda altera", table.WorkEntry(1)}}));
  struct Case {
    std::int64_t at;
    int number;
  } cases[] = {{works[1].second, 2}, {works[1].second - 1, 1}, {works[0].second, 1}, {0, 1}};
  // SelectWorkAt takes the last work whose entry begins at or before the position: one byte before
  // Secunda's entry still means Prima, and so does 0, before the first entry. The case with 0
  // comes last, so Prima is the open work in the checks after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    ASSERT_TRUE(doc.SelectWorkAt(c.at));
    EXPECT_EQ(doc.WorkNumber(), c.number);
    EXPECT_EQ(doc.WorkKey(), works[static_cast<std::size_t>(c.number - 1)].second);
    EXPECT_EQ(doc.CurrentPosition(), doc.WorkStart());
  }
  EXPECT_EQ(doc.WorkTitle(), "Prima");
  EXPECT_EQ(doc.AuthorName(), "&1Testis");
}

// Damaged or missing files: found 0, every search 0, nothing read outside the files.
TEST(CccattextWorks, DamagedFilesFindNothing) {
  const std::string text = HandMadeText();
  struct Case {
    const char* what;
    std::string table;
    std::string text;
    int work;
    bool files_found;
  } cases[] = {
      {"no ID table", "", text, 1, false},
      {"an ID table shorter than 2048 bytes", HandMadeTable().substr(0, 200), text, 1, true},
      {"the text's last block cut short", HandMadeTable(), text.substr(0, 2 * 8192 + 20), 2, true},
      {"Prima's last block holds only Secunda", HandMadeTable("", 3), text, 1, true},
      {"Secunda's first block holds only Prima", HandMadeTable("", 2, 1), text, 2, true},
      {"a text of arbitrary bytes", HandMadeTable(), std::string(3 * 8192, '\xF5'), 1, true},
      {"an unknown work", HandMadeTable(), text, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandMade files(c.table, c.text);
    Cccattext doc(files.corpus.profile, "TLG", "TLG0001", c.work);
    // FilesFound tells only that the files exist. A table of 200 bytes still counts as found,
    // while Found is 0 because no work could be opened.
    EXPECT_EQ(doc.FilesFound(), c.files_found);
    EXPECT_TRUE(doc.BuffersReady());
    EXPECT_EQ(doc.Found(), 0);
    EXPECT_EQ(doc.FindFirst("UNUS", 0, 0, 0), 0);
    EXPECT_EQ(doc.FindNext("UNUS", 0, 0, 0), 0);
    // The second argument is v, the level that holds the book in the hand-made table.
    EXPECT_EQ(doc.GotoCitation("", "1", "", "", "", "1"), -1);
    std::int64_t offset = 0;
    EXPECT_EQ(doc.LineText(0, &offset), "");
    EXPECT_EQ(doc.CitationText(10), "");
    EXPECT_EQ(doc.ShowHitContext(false, 'g'), "");
  }
}

}  // namespace
}  // namespace kelidon::text
