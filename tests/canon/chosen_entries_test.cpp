/*
 * Checks the collection of chosen canon entries: how it is filled from sub-lists, how repeats are
 * kept out, how rows are removed and how author names are handed over. The fixture tests write a
 * corpus and a canon list into one directory and read the list through CanonIndex. The plain tests
 * add entries by hand and need no files.
 */
#include "canon/chosen_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canon/canon_index.h"
#include "canon/canon_writer.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"

namespace kelidon::canon {
namespace {

using testing::TempDir;

ListEntry Entry(int author, int first = 0, int last = 0, std::string name = "") {
  ListEntry e;
  e.author = author;
  e.first_work = first;
  e.last_work = last;
  e.display_name = std::move(name);
  return e;
}

std::vector<std::string> Texts(const ChosenEntries& chosen) {
  std::vector<std::string> texts;
  for (const ListEntry& e : chosen.entries()) texts.push_back(e.Text());
  return texts;
}

// A TLG corpus with Homer and Plato beside the canon list GENRE, whose sub-lists are
// written from `lists` by the canon writer.
class ChosenEntriesOnAList : public ::testing::Test {
 protected:
  // Must run before an index is built, since it writes the files and then points the profile at
  // them.
  void Write(const std::string& lists) {
    ASSERT_TRUE(testing::WriteCorpus(dir_.path(), testing::kSmallTlgSource));
    CanonWriter writer;
    ASSERT_TRUE(writer.Parse("@group *LS0 T\n@list GENRE Genres\n" + lists, "lists.txt"))
        << writer.error();
    ASSERT_TRUE(writer.Write(dir_.path())) << writer.error();
    profile_.SetHardDisk(config::Store::kTlgTexts, dir_.path().string());
    profile_.SetCurrentCorpusKind(corpus::kTlg);
  }

  TempDir dir_;
  config::UserProfile profile_{config::ProfileFiles(dir_.path())};
};

TEST_F(ChosenEntriesOnAList, EachItemIsListedOnceAndADamagedSubListGivesWhatCameBefore) {
  Write(
      "@sublist Epici\n0012 1-2\n0059 2\n0099\n"
      "@sublist Again\n0012 1-2\n0059 30\n"
      "@sublist Broken\n0016\n");
  // Sub-list 2 ends in a 0 word followed by another: a format error after author 16.
  std::string bin = dir_.Read("GENRE.BIN");
  {
    // This index serves to find the byte to change and is gone before the file is rewritten; the
    // checks read through a new one.
    CanonIndex index(profile_, "GENRE");
    ASSERT_EQ(index.sub_lists().size(), 3u);
    const std::int64_t d =
        (static_cast<unsigned char>(bin[2]) << 8) | static_cast<unsigned char>(bin[3]);
    // Data offsets count from D. The sub-list is 00 10 and then two 0 words, so byte 5 is the low
    // half of the second word, and a 5 there turns the end mark into an error.
    bin[static_cast<std::size_t>(d + index.sub_lists()[2].data_offset + 5)] = 5;
  }
  dir_.Write("GENRE.BIN", bin);
  CanonIndex index(profile_, "GENRE");
  corpus::AuthorTable authors(profile_, corpus::kTlg);
  ASSERT_EQ(authors.table_status(), 0);

  ChosenEntries chosen;
  EXPECT_EQ(chosen.AddSubLists(index, {0}, &authors), 0);
  EXPECT_EQ(Texts(chosen),
            (std::vector<std::string>{"Homerus w. 001-002", "Plato w. 002", "0099"}));
  // Sub-list 0 is already listed and Homerus 1-2 is a repeat, so just Plato 30 is new.
  EXPECT_EQ(chosen.AddSubLists(index, {0, 1}, &authors), 0);
  EXPECT_EQ(Texts(chosen), (std::vector<std::string>{"Homerus w. 001-002", "Plato w. 002", "0099",
                                                     "Plato w. 030"}));
  chosen.Clear();
  // Sub-lists are read in the order given, and the error in the first does not keep the next from
  // being read.
  EXPECT_EQ(chosen.AddSubLists(index, {2, 1}, &authors), 1);
  EXPECT_EQ(Texts(chosen),
            (std::vector<std::string>{"0016", "Homerus w. 001-002", "Plato w. 030"}));
}

TEST_F(ChosenEntriesOnAList, AtMost128SubListsAreReadAtOnce) {
  std::string lists;
  for (int i = 1; i <= 130; ++i)
    lists += "@sublist S" + std::to_string(i) + "\n" + std::to_string(i) + "\n";
  Write(lists);
  CanonIndex index(profile_, "GENRE");
  ASSERT_EQ(index.sub_lists().size(), 130u);
  std::vector<int> all;
  for (int i = 0; i < 130; ++i) all.push_back(i);
  ChosenEntries chosen;
  // Sub-list n holds author n, so the last entry shows where reading stopped. The author table may
  // be null.
  chosen.AddSubLists(index, all, nullptr);
  ASSERT_EQ(chosen.entries().size(), 128u);
  EXPECT_EQ(chosen.entries().back().author, 128);
}

TEST(ChosenEntries, AnEntryCountsAsListedByPrefixAuthorAndWorksNotByName) {
  ChosenEntries chosen;
  EXPECT_TRUE(chosen.Add(Entry(12, 1, 1, "Homerus")));
  EXPECT_FALSE(chosen.Add(Entry(12, 1, 1, "")));
  // Works 1-2 overlap work 1 and still make a new entry: the limits are compared, not what they
  // cover.
  EXPECT_TRUE(chosen.Add(Entry(12, 1, 2)));
  EXPECT_TRUE(chosen.Add(Entry(12)));
  ListEntry latin = Entry(12, 1, 1);
  latin.prefix = "LAT";
  EXPECT_TRUE(chosen.Add(latin));
  EXPECT_EQ(chosen.entries().size(), 4u);
}

TEST(ChosenEntries, RemoveTakesTheRowsInAnyOrder) {
  ChosenEntries chosen;
  for (int a = 1; a <= 5; ++a) chosen.Add(Entry(a));
  // Rows count in the list as it was before the call: 3 is author 4 and 0 is author 1. The
  // repeated 3 and the rows 9 and -1, outside the list, have no effect.
  chosen.Remove({3, 0, 3, 9, -1});
  EXPECT_EQ(Texts(chosen), (std::vector<std::string>{"0002", "0003", "0005"}));
  // A removed entry is no longer listed; one still there is.
  EXPECT_TRUE(chosen.Add(Entry(1)));
  EXPECT_FALSE(chosen.Add(Entry(5)));
  chosen.Clear();
  EXPECT_TRUE(chosen.Add(Entry(5)));
}

TEST(ChosenEntries, HandOverNamesEachAuthorOnceAndLeavesOutAuthorsWithoutAName) {
  ChosenEntries chosen;
  chosen.Add(Entry(12, 1, 1, "Homerus"));
  chosen.Add(Entry(12, 2, 2, "Homerus"));
  chosen.Add(Entry(99));
  chosen.Add(Entry(59, 0, 0, "Plato"));
  struct Case {
    // No rows means the whole list. Names come in list order, so rows 3 and 0 give Homerus before
    // Plato.
    std::vector<int> rows;
    std::vector<std::string> names;
  } cases[] = {
      {{}, {"Homerus", "Plato"}},
      {{1}, {"Homerus"}},
      {{2}, {}},
      {{3, 0}, {"Homerus", "Plato"}},
  };
  for (const Case& c : cases) EXPECT_EQ(chosen.HandOverNames(c.rows), c.names);

  // Of more than 4096 chosen rows, the first 4096 hand their names over.
  ChosenEntries many;
  std::vector<int> rows;
  for (int a = 1; a <= 4100; ++a) {
    many.Add(Entry(a, 0, 0, "A" + std::to_string(a)));
    // The rows run from 4099 down to 0. The limit applies in list order, so rows 0 to 4095 remain
    // and the last name is A4096; in the order given, A4100 would have been kept.
    rows.push_back(4100 - a);
  }
  const std::vector<std::string> names = many.HandOverNames(rows);
  ASSERT_EQ(names.size(), kMaxHandOverRows);
  EXPECT_EQ(names.back(), "A4096");
}

}  // namespace
}  // namespace kelidon::canon
