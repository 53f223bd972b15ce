#include "text/id_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "text/citation_target.h"
#include "text/id_table_fixture.h"

namespace kelidon::text {
namespace {

using testing::B;
using testing::CorpusDir;
using testing::TableBuilder;

// Homer: the Iliad (work 1) in blocks 0-2 and 5, cited by book and line; the Odyssey
// (work 2) in block 6.
//   block 0: 1.1 - 1.50    block 1: 1.51 - 2.30    block 2: 2.31 - 2.80    block 5: 3.1 - 3.10
//   block 6: Odyssey 1.1 - 1.20
TableBuilder Homer() {
  TableBuilder t;
  t.Author("0012", "&1Homerus& Epicus")
      .Work(0, "1", "Ilias")
      .LevelName(4, "book")
      .LevelName(0, "line")
      .Section(0)
      .FirstOfBlock(B({0xC1}))
      .LastOfBlock(B({0x88, 0xB2}))
      .FirstOfBlock(B({0x88, 0xB3}))
      .LastOfBlock(B({0xC2, 0x88, 0x9E}))
      .FirstOfBlock(B({0x88, 0x9F}))
      .LastOfSection(B({0x88, 0xD0}))
      .Section(5)
      .FirstOfBlock(B({0xC3}))
      .LastOfSection(B({0x88, 0x8A}))
      .Work(6, "2", "Odyssea")
      .Section(6)
      .FirstOfBlock(B({0xC1}))
      .LastOfSection(B({0x88, 0x94}));
  return t;
}

// An ID table written to a corpus directory and opened from it.
struct Opened {
  CorpusDir corpus;
  IdTable table;
  explicit Opened(const std::string& bytes, std::string_view name = "TLG0012.IDT")
      : table(Written(corpus, name, bytes), name, CorpusDir::kKind) {}

  static const config::UserProfile& Written(const CorpusDir& c, std::string_view name,
                                            const std::string& bytes) {
    c.Write(name, bytes);
    return c.profile;
  }
};

TEST(IdTable, ListsWorksWithNumbersBlocksAndTitles) {
  Opened o(Homer().End());
  const IdTable& t = o.table;
  ASSERT_EQ(t.Status(), 0);
  EXPECT_EQ(t.AuthorName(), "Homerus Epicus");
  ASSERT_EQ(t.WorkCount(), 2);
  EXPECT_EQ(t.WorkNumber(0), 1);
  EXPECT_EQ(t.WorkNumber(1), 2);
  EXPECT_EQ(t.WorkFirstBlock(0), 0);
  EXPECT_EQ(t.WorkFirstBlock(1), 6);
  EXPECT_EQ(t.Bytes()[static_cast<std::size_t>(t.WorkEntry(1))], 2);
  EXPECT_EQ(t.WorkTitle(0), "Ilias");
  EXPECT_EQ(t.WorkTitle(1), "Odyssea");
  EXPECT_EQ(t.WorkTitle(2), "");
  EXPECT_EQ(t.WorkNumber(2), -1);
  EXPECT_EQ(t.WorkIndexOf(1), 0);
  EXPECT_EQ(t.WorkIndexOf(2), 1);
  EXPECT_EQ(t.WorkIndexOf(3), -1);

  std::vector<std::pair<std::string, int>> listed;
  EXPECT_EQ(t.ListWorks([&](std::string_view title, int i) { listed.emplace_back(title, i); }), 2);
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{"Ilias", 0}, {"Odyssea", 1}}));
}

TEST(IdTable, SelectWorkReadsTitleLevelNamesAndLastBlock) {
  Opened o(Homer().End());
  IdTable& t = o.table;
  ASSERT_EQ(t.SelectWork(0), 0);
  EXPECT_EQ(t.Title(), "Ilias");
  EXPECT_EQ(t.LevelName('v'), "book");
  EXPECT_EQ(t.LevelName('Z'), "line");
  EXPECT_EQ(t.LevelName('w'), "");
  EXPECT_EQ(t.LevelName('n'), "");
  EXPECT_EQ(t.NamedLevelCount(), 2);
  EXPECT_EQ(t.LastBlock(), 5);  // the last section's block; no block follows it

  ASSERT_EQ(t.SelectWork(1), 0);
  EXPECT_EQ(t.Title(), "Odyssea");
  EXPECT_EQ(t.NamedLevelCount(), 0);
  EXPECT_EQ(t.LastBlock(), 6);
  EXPECT_EQ(t.WorkTitle(0), "Ilias");  // asking for a title keeps the selection
  EXPECT_EQ(t.Title(), "Odyssea");

  EXPECT_EQ(t.SelectWork(2), -1);
  EXPECT_EQ(t.SelectedWork(), -1);
  EXPECT_EQ(t.Title(), "");
}

TEST(IdTable, LastBlockCountsTheBlocksAfterTheLastSection) {
  TableBuilder b;
  b.Author("1", "A").Work(3, "1", "W").Section(3);
  for (int i = 0; i < 4; ++i) b.FirstOfBlock(B({0x81})).LastOfBlock(B({0x82}));
  b.FirstOfBlock(B({0x83})).LastOfSection(B({0x84}));
  Opened o(b.End());
  ASSERT_EQ(o.table.SelectWork(0), 0);
  EXPECT_EQ(o.table.LastBlock(), 7);
}

TEST(IdTable, FindBlock) {
  Opened o(Homer().End());
  struct Case {
    int work;
    std::array<std::string_view, 6> target;  // n v w x y z
    int block;
  };
  const Case cases[] = {
      {0, {"", "1", "", "", "", "20"}, 0},  // inside block 0
      {0, {"", "1", "", "", "", "50"}, 0},  // block 0's last line
      {0, {"", "1", "", "", "", "60"}, 1},
      {0, {"", "2", "", "", "", "1"}, 1},
      {0, {"", "2", "", "", "", "40"}, 2},
      {0, {"", "3", "", "", "", "5"}, 5},  // the second section
      {0, {"", "2", "", "", "", ""}, 1},   // book 2 alone: where book 2 begins
      {0, {"", "4", "", "", "", "1"}, 5},  // past the work: its last block
      {1, {"", "1", "", "", "", "5"}, 6},  // the Odyssey, not the Iliad's book 1
  };
  for (const Case& c : cases) {
    CitationTarget target(c.target);
    EXPECT_EQ(o.table.FindBlock(target, c.work), c.block)
        << c.work << " " << c.target[1] << "." << c.target[5];
  }
  CitationTarget any({"", "1", "", "", "", "1"});
  EXPECT_EQ(o.table.FindBlock(any, 2), -1);
}

TEST(IdTable, RefusesShortOrMissingFiles) {
  const std::string full = Homer().End();
  {
    Opened o(full.substr(0, IdTable::kMinimum - 1));  // valid contents, too short
    EXPECT_EQ(o.table.Status(), corpus::kTooShort);
    EXPECT_EQ(o.table.WorkCount(), 0);
    EXPECT_EQ(o.table.SelectWork(0), -1);
    EXPECT_TRUE(o.table.Bytes().empty());
  }
  CorpusDir empty;
  IdTable missing(empty.profile, "TLG9999.IDT", CorpusDir::kKind);
  EXPECT_EQ(missing.Status(), corpus::kNotFound);
  EXPECT_EQ(missing.WorkCount(), 0);
  EXPECT_EQ(missing.AuthorName(), "");
}

TEST(IdTable, ListsAtMost512Works) {
  TableBuilder b;
  b.Author("1", "A");
  for (int i = 1; i <= 600; ++i) b.Work(0, std::to_string(i), "T" + std::to_string(i));
  Opened o(b.End());
  ASSERT_EQ(o.table.WorkCount(), static_cast<int>(IdTable::kMaxWorks));
  EXPECT_EQ(o.table.WorkNumber(511), 512);
  EXPECT_EQ(o.table.WorkTitle(511), "T512");
  EXPECT_EQ(o.table.WorkIndexOf(513), -1);
}

TEST(IdTable, WorkNumberIsLevelBAtTheTitle) {
  TableBuilder b;
  b.Author("1", "A").Work(0, "4", "First").Work(1, "9", "Second", /*title_first=*/true);
  Opened o(b.End());
  ASSERT_EQ(o.table.WorkCount(), 2);
  EXPECT_EQ(o.table.WorkNumber(0), 4);
  EXPECT_EQ(o.table.WorkNumber(1), 4);  // read before its own level b was set
  EXPECT_EQ(o.table.WorkIndexOf(4), 0);
}

TEST(IdTable, CivAuthorsBorrowTheLevelNamesOfWorkZero) {
  TableBuilder b;
  b.Author("1", "A")
      .Work(0, "1", "Prima")
      .LevelName(4, "liber")
      .LevelName(0, "versus")
      .Work(1, "2", "Secunda")
      .LevelName(0, "linea")
      .Work(2, "3", "Tertia");
  const std::string bytes = b.End();
  for (const char* name : {"CIV0001.IDT", "LAT0001.IDT"}) {
    Opened o(bytes, name);
    const bool civ = name[0] == 'C';
    ASSERT_EQ(o.table.SelectWork(1), 0);
    EXPECT_EQ(o.table.LevelName('v'), civ ? "liber" : "");
    EXPECT_EQ(o.table.LevelName('z'), "linea");
    EXPECT_EQ(o.table.Title(), "Secunda");
    ASSERT_EQ(o.table.SelectWork(2), 0);
    EXPECT_EQ(o.table.LevelName('z'), civ ? "versus" : "");
    EXPECT_EQ(o.table.Title(), "Tertia");
  }
}

TEST(IdTable, TitlesJoinAndLongLengthBytesHaveNoText) {
  TableBuilder b;
  b.Author("1", "A")
      .Work(0, "1", "Ab")
      .Description(1, "Cd")
      .Raw(B({16, 1, 0x80}) + "xy")  // no text: "x" and "y" are read as (ignored) codes
      .Description(1, "Ef")
      .Description(5, "zz")  // another subtype: not interpreted
      .LevelName(0, "line")
      .Description(1, "Gh");  // after the title ended
  Opened o(b.End());
  EXPECT_EQ(o.table.WorkTitle(0), "AbCdEf");
  ASSERT_EQ(o.table.SelectWork(0), 0);
  EXPECT_EQ(o.table.Title(), "Gh");  // selecting: each title description replaces
  EXPECT_EQ(o.table.LevelName('z'), "line");
}

// Damaged tables: each still yields the works it can, and every reading ends.
TEST(IdTable, DamagedTables) {
  const auto works = [](const IdTable& t) {
    std::string out;
    t.ListWorks([&](std::string_view title, int i) {
      out += (i ? "," : "") + std::string(title) + "=" + std::to_string(t.WorkNumber(i));
    });
    return out;
  };
  {
    // Sections before the first work are passed over entry by entry.
    TableBuilder b;
    b.Author("1", "A").Section(0).FirstOfBlock(B({0xC1})).LastOfBlock(B({0x82}));
    b.LevelName(0, "x").LastOfSection(B({0x83}));
    b.Raw(B({7, 11, 0, 2, 0x81, 13, 2, 0, 0x82})).Work(0, "1", "One").Work(0, "2", "Two");
    Opened o(b.End());
    EXPECT_EQ(works(o.table), "One=1,Two=2");
  }
  {
    // A work entry whose length does not reach past its header: sections are then passed
    // over one by one.
    std::string bytes = Homer().End();
    const std::size_t entry = bytes.find(B({2, 0}));
    bytes[entry + 1] = 0;
    bytes[entry + 2] = 1;
    Opened o(bytes);
    EXPECT_EQ(works(o.table), "Ilias=1,Odyssea=2");
    ASSERT_EQ(o.table.SelectWork(0), 0);
    EXPECT_EQ(o.table.LastBlock(), 5);
  }
  {
    // A work entry whose length runs past the data ends the reading.
    std::string bytes = Homer().End();
    const std::size_t entry = bytes.find(B({2, 0}));
    bytes[entry + 1] = static_cast<char>(0xFF);
    Opened o(bytes);
    EXPECT_EQ(works(o.table), "Ilias=1");
  }
  {
    // No end entry; the last description's text runs past the loaded bytes.
    TableBuilder b;
    b.Author("1", "A").Work(0, "1", "Ilias");
    const std::string bytes = b.Unended(IdTable::kMinimum - 3) + B({16, 1, 100});
    Opened o(bytes);
    EXPECT_EQ(works(o.table), "Ilias=1");
    ASSERT_EQ(o.table.SelectWork(0), 0);
    EXPECT_EQ(o.table.Title(), "Ilias");
  }
  for (const std::string& tail : {B({2, 0}), B({3, 0}), B({17, 0}), B({0xEF, 0x81}), B({1})}) {
    // Entries cut by the end of the data.
    TableBuilder b;
    b.Author("1", "A").Work(0, "1", "Ilias").Section(0);
    Opened o(b.Unended(IdTable::kMinimum - tail.size()) + tail);
    EXPECT_EQ(o.table.WorkCount(), 1);
    EXPECT_EQ(o.table.SelectWork(0), 0);
    CitationTarget target({"", "1", "", "", "", "1"});
    EXPECT_LE(o.table.FindBlock(target, 0), 0);
  }
}

// A table that breaks the order of its entries is noted as damaged, the first fault in words;
// a sound one is not.
TEST(IdTable, NotesWhatBreaksTheOrderOfEntries) {
  std::string long_work = Homer().End();
  long_work[long_work.find(B({2, 0})) + 1] = static_cast<char>(0xFF);
  std::string short_work = Homer().End();
  short_work[short_work.find(B({2, 0})) + 2] = 1;
  TableBuilder cut;
  cut.Author("1", "A").Work(0, "1", "Ilias");
  struct Case {
    const char* what;
    std::string bytes;
    const char* first;  // "" for a sound table
  } const cases[] = {
      {"sound", Homer().End(), ""},
      {"zero bytes", std::string(IdTable::kMinimum, '\0'),
       "the table does not begin with a new-author entry"},
      {"FF bytes", std::string(IdTable::kMinimum, '\xff'),
       "the table does not begin with a new-author entry"},
      {"a work longer than the table", long_work, "a work entry runs past the table's end"},
      {"a work shorter than its header", short_work, "a work entry is shorter than its header"},
      {"a title past the end", cut.Unended(IdTable::kMinimum - 3) + B({16, 1, 100}),
       "a description runs past the table's end"},
      {"no end entry", cut.Unended(), "the table ends without its end entry"},
  };
  for (const Case& c : cases) {
    Opened o(c.bytes);
    ASSERT_EQ(o.table.Status(), 0) << c.what;
    EXPECT_EQ(o.table.damage().any(), *c.first != 0) << c.what;
    EXPECT_TRUE(o.table.damage().first.starts_with(c.first))
        << c.what << ": " << o.table.damage().first;
  }
}

// Any table, however damaged, is read to an end without a read outside the data.
TEST(IdTable, SurvivesArbitraryBytes) {
  const std::string valid = Homer().End();
  std::mt19937 random(12);
  const int codes[] = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 16, 17, 0xEF, 0x80, 0xFF, 0x7F, 0xC1};
  std::vector<std::string> tables;
  for (std::size_t i = 0; i < 200 && i < valid.size(); ++i) {
    std::string damaged = valid;
    damaged[i] = static_cast<char>(codes[random() % std::size(codes)]);
    tables.push_back(damaged);
  }
  for (int n = 0; n < 50; ++n) {
    std::string noise(IdTable::kMinimum + random() % 2048, '\0');
    for (char& c : noise) c = static_cast<char>(codes[random() % std::size(codes)]);
    tables.push_back(noise);
  }
  CorpusDir corpus;
  for (const std::string& bytes : tables) {
    corpus.Write("TLG0001.IDT", bytes);
    IdTable t(corpus.profile, "TLG0001.IDT", CorpusDir::kKind);
    ASSERT_EQ(t.Status(), 0);
    ASSERT_LE(t.WorkCount(), static_cast<int>(IdTable::kMaxWorks));
    CitationTarget target({"", "2", "", "", "", "1"});
    for (int i = 0; i < t.WorkCount(); ++i) {
      EXPECT_LE(t.WorkTitle(i).size(), IdTable::kMaxTitle);
      EXPECT_EQ(t.SelectWork(i), 0);
      EXPECT_GE(t.FindBlock(target, i), -1);
    }
  }
}

}  // namespace
}  // namespace kelidon::text
