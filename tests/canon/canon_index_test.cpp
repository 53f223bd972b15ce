/*
 * Checks the canon's sub-list and directory formats, both against bytes built by hand and against
 * files that CanonWriter produces. In the round trips, source text is parsed, written to a
 * temporary directory and read back through CanonLists and CanonIndex, which find the files by way
 * of a profile whose text disk is that directory. The profile must therefore be pointed there
 * before a reader is constructed. Further tests damage or remove those files and check how each
 * fault is reported, and the last covers the hand-over of author names through an INI file.
 */
#include "support/bytes.h"
#include "canon/canon_index.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "canon/canon_hand_over.h"
#include "canon/canon_lists.h"
#include "canon/canon_writer.h"
#include "config/user_profile.h"
#include "corpus/dir_file.h"
#include "support/temp_dir.h"

namespace kelidon::canon {
namespace {

using testing::TempDir;

using testing::Bytes;

struct Item {
  // first is 0 when the entry stands for the whole author; a single work has first equal to last.
  int author, first, last;
  // EXPECT_EQ on vectors of Item needs this comparison.
  friend bool operator==(const Item&, const Item&) = default;
};

// Keeps only the numbers, so a comparison does not depend on the display names.
std::vector<Item> Items(const std::vector<ListEntry>& entries) {
  std::vector<Item> items;
  for (const ListEntry& e : entries) items.push_back({e.author, e.first_work, e.last_work});
  return items;
}

TEST(CanonSubList, DecodesAuthorGroupsFromHandMadeBytes) {
  // In the first case, word 0x0007 opens author 7, and 0x802A, with its top bit set, opens author
  // 42; no work came between, so 7 stands whole as {7, 0, 0}. Byte 0x05 is work 5 and 0x23 extends
  // it by 3, giving 5-8; 0x41 0x10 reads as work 17. In the last case 0xFFFF gives author 32767,
  // which is skipped together with its work 5.
  struct Case {
    const char* what;
    std::string data;
    int result;
    std::vector<Item> items;
    // Counts skipped authors only. A format error or a short read shows in the result instead, and
    // the entries decoded before it are kept.
    std::uint64_t passed_over = 0;
  } cases[] = {
      {"range and a work with a second byte",
       Bytes({0x00, 0x07, 0x80, 0x2A, 0x05, 0x23, 0x41, 0x10, 0x80, 0x09, 0, 0, 0, 0}),
       0,
       {{7, 0, 0}, {42, 5, 8}, {42, 17, 17}, {9, 0, 0}}},
      {"whole author before the next word",
       Bytes({0x00, 0x07, 0x80, 0x09, 0, 0, 0, 0}),
       0,
       {{7, 0, 0}, {9, 0, 0}}},
      {"a 0 word followed by another",
       Bytes({0x00, 0x07, 0, 0, 0x00, 0x05}),
       kSubListFormatError,
       {{7, 0, 0}}},
      {"data running past the file",
       Bytes({0x00, 0x07, 0x03, 0x21}),
       corpus::kShortRead,
       {{7, 3, 4}}},
      {"an author of five digits between two of four, passed over",
       Bytes({0x00, 0x07, 0xFF, 0xFF, 0x05, 0x80, 0x09, 0, 0, 0, 0}),
       0,
       {{7, 0, 0}, {9, 0, 0}},
       1},
  };
  for (const Case& c : cases) {
    std::vector<ListEntry> entries;
    config::Damage damage;
    EXPECT_EQ(CanonIndex::ReadData(c.data, 0, nullptr, entries, &damage), c.result) << c.what;
    EXPECT_EQ(Items(entries), c.items) << c.what;
    EXPECT_EQ(damage.count, c.passed_over) << c.what;
  }
}

TEST(CanonSubList, EntryTextsNameTheAuthorOrItsNumber) {
  // Authors are padded to four digits and works to three. Without a name the number takes its
  // place and the "w." is left out, as in "0012 005-008".
  struct Case {
    std::string name;
    int first, last;
    std::string_view text;
  } cases[] = {{"Homerus", 0, 0, "Homerus"},
               {"Homerus", 1, 1, "Homerus w. 001"},
               {"Homerus", 5, 8, "Homerus w. 005-008"},
               {"", 0, 0, "0012"},
               {"", 1, 1, "0012 001"},
               {"", 5, 8, "0012 005-008"}};
  for (const Case& c : cases) {
    ListEntry e;
    e.display_name = c.name;
    e.author = 12;
    e.first_work = c.first;
    e.last_work = c.last;
    EXPECT_EQ(e.Text(), c.text);
  }
}

// The last group is there to be refused; the round trip cuts it off by searching for the final
// "@group".
constexpr std::string_view kSource =
    "@group *LS0 Works on CD\n"
    "@list CENT08 Eighth century B.C.\n"
    "@sublist Epici\n"
    "0012 1 5-8 40\n"
    "0007\n"
    "@sublist Historici\n"
    "0016 1-40\n"
    "@group *XX0 Not a list group\n";

TEST(CanonWriterRoundTrip, ListsAndSubListsReadBack) {
  CanonWriter writer;
  EXPECT_FALSE(CanonWriter().Parse("@group *XX0 T\n", "bad.txt"));
  ASSERT_FALSE(writer.Parse(kSource, "lists.txt"));  // *XX0 is refused
  // A separate writer, so that the round trip does not rest on what the refused parse left behind.
  CanonWriter good;
  ASSERT_TRUE(good.Parse(std::string(kSource.substr(0, kSource.rfind("@group"))), "lists.txt"))
      << good.error();
  TempDir dir;
  ASSERT_TRUE(good.Write(dir.path())) << good.error();

  config::UserProfile profile{config::ProfileFiles(dir.path())};
  profile.SetHardDisk(config::Store::kTlgTexts, dir.path().string());
  CanonLists lists(profile);
  ASSERT_EQ(lists.status(), 0);
  const auto groups = lists.Groups();
  ASSERT_EQ(groups.size(), 1u);
  // The label read back is not the title "Works on CD" given in the source.
  EXPECT_EQ(groups[0].label, "Lists pertaining to works on CD (chronological)");
  const auto in_group = lists.Lists(groups[0].group);
  ASSERT_EQ(in_group.size(), 1u);
  EXPECT_EQ(in_group[0].key, "CENT08");
  EXPECT_EQ(in_group[0].title, "Eighth century B.C.");

  CanonIndex index(profile, "CENT08");
  ASSERT_EQ(index.status(), 0);
  ASSERT_EQ(index.sub_lists().size(), 2u);
  EXPECT_EQ(index.sub_lists()[1].name, "Historici");
  std::vector<ListEntry> entries;
  EXPECT_EQ(index.ReadSubList(0, nullptr, entries), 0);
  EXPECT_EQ(Items(entries), (std::vector<Item>{{12, 1, 1}, {12, 5, 8}, {12, 40, 40}, {7, 0, 0}}));
  // The vector is reused, so it is emptied to let the next comparison see the second sub-list
  // alone.
  entries.clear();
  EXPECT_EQ(index.ReadSubList(1, nullptr, entries), 0);
  // The source's 1-40 comes back as two entries because one extension byte adds at most 31 to its
  // first work: 1 + 31 = 32, and the rest starts anew at 33.
  EXPECT_EQ(Items(entries), (std::vector<Item>{{16, 1, 32}, {16, 33, 40}}));
  // Valid sub-list numbers are 0 and 1 here; one past the last is reported as a short read.
  EXPECT_EQ(index.ReadSubList(2, nullptr, entries), corpus::kShortRead);

  // Damaged: a sub-list offset beyond the data; a file below its minimum.
  std::string bin = testing::ReadFile(dir / "CENT08.BIN");
  // Bytes 4 to 7 hold the first sub-list's data offset, high byte first, after the four-byte
  // directory length. The new value is 65536, far past the data.
  bin.replace(4, 4, Bytes({0x00, 0x01, 0x00, 0x00}));
  dir.Write("CENT08.BIN", bin);
  CanonIndex beyond(profile, "CENT08");
  EXPECT_EQ(beyond.ReadSubList(0, nullptr, entries), corpus::kShortRead);
  dir.Write("SHORT.BIN", Bytes({0, 0, 0, 8}));
  EXPECT_EQ(CanonIndex(profile, "SHORT").status(), corpus::kTooShort);
  EXPECT_EQ(CanonIndex(profile, "NONE").status(), corpus::kNotFound);
}

// Regression: only the first 32768 bytes of a canon index file were read, so the authors of
// a long list past them were cut off as if the file ended there.
TEST(CanonWriterRoundTrip, AListOf3000AuthorsPast32KBReadsBackWhole) {
  std::string source = "@group *LS0 Works on CD\n@list LONG Every author\n@sublist Omnes\n";
  // The works are all odd, so no two are neighbours that could join into a range, and each author
  // yields seven entries.
  for (int a = 1000; a < 4000; ++a) source += std::to_string(a) + " 1 3 5 7 9 11 13\n";
  CanonWriter writer;
  ASSERT_TRUE(writer.Parse(source, "long.txt")) << writer.error();
  TempDir dir;
  ASSERT_TRUE(writer.Write(dir.path())) << writer.error();
  // Guards the premise: with a smaller file the test would pass without reading past the old
  // limit.
  ASSERT_GT(std::filesystem::file_size(dir / "LONG.BIN"), 32768u);
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  profile.SetHardDisk(config::Store::kTlgTexts, dir.path().string());
  CanonIndex index(profile, "LONG");
  ASSERT_EQ(index.status(), 0);
  std::vector<ListEntry> entries;
  config::Damage damage;
  ASSERT_EQ(index.ReadSubList(0, nullptr, entries, &damage), 0);
  EXPECT_FALSE(damage.any()) << damage.first;
  ASSERT_EQ(entries.size(), 3000u * 7);
  EXPECT_EQ((Item{entries.back().author, entries.back().first_work, entries.back().last_work}),
            (Item{3999, 13, 13}));
}

TEST(CanonDirectory, EndsAtItsTerminatorOrReportsTheDamage) {
  // D = 15: sub-list "Ab" at data offset 0, then the 0 that ends the directory.
  const std::string good = Bytes({0, 0, 0, 15, 0, 0, 0, 0, 2, 'A', 'b', 0, 0, 0, 0});
  // An entry is a four-byte offset, a length byte and the name, so D = 4 + (4 + 1 + 2) + 4 = 15
  // for "Ab" with its terminator. An offset of 0 ends the directory only after the first entry,
  // whose own offset is 0. With D = 17, the second name starts at 15 and would need five bytes, to
  // 20; "A", read before the fault, is kept.
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    std::vector<std::string> names;
  } cases[] = {
      {"a directory ended by a 0 offset", good, false, {"Ab"}},
      {"two sub-lists, the directory ended by D",
       Bytes({0, 0, 0, 16, 0, 0, 0, 0, 1, 'A', 0, 0, 0, 9, 1, 'B'}),
       false,
       {"A", "B"}},
      {"D beyond the file", Bytes({0, 0, 1, 0, 0, 0, 0, 0, 2, 'A', 'b', 0, 0, 0, 0}), true, {}},
      {"D before the first sub-list", std::string(16, '\0'), true, {}},
      {"fewer than four bytes", Bytes({0, 0}), true, {}},
      {"a name longer than 127",
       Bytes({0, 0, 0, 15, 0, 0, 0, 0, 200, 'A', 'b', 0, 0, 0, 0}),
       true,
       {}},
      {"a name running past D",
       Bytes({0, 0, 0, 17, 0, 0, 0, 0, 1, 'A', 0, 0, 0, 9, 5, 'B', 'C', 'D', 'E'}),
       true,
       {"A"}},
      {"an offset cut by the end of the file",
       Bytes({0, 0, 0, 12, 0, 0, 0, 0, 1, 'A', 0, 0}),
       true,
       {"A"}},
  };
  for (const Case& c : cases) {
    std::int64_t d = 0;
    // Starts as the opposite of what is expected, so the check fails unless ReadDirectory sets the
    // flag for sound and damaged input alike.
    bool damaged = !c.damaged;
    std::vector<std::string> names;
    for (const SubList& l : CanonIndex::ReadDirectory(c.bytes, d, &damaged))
      names.push_back(l.name);
    EXPECT_EQ(damaged, c.damaged) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
}

// What the window says of each file: found and usable, missing, or damaged.
TEST(CanonFiles, ConditionTellsMissingFromDamaged) {
  CanonWriter writer;
  ASSERT_TRUE(writer.Parse("@group *LS0 T\n@list CENT08 Eighth\n@sublist Epici\n0012\n", "l.txt"));
  TempDir dir;
  ASSERT_TRUE(writer.Write(dir.path())) << writer.error();
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  profile.SetHardDisk(config::Store::kTlgTexts, dir.path().string());

  EXPECT_EQ(CanonLists(profile).condition(), FileCondition::kUsable);
  EXPECT_EQ(CanonIndex(profile, "CENT08").condition(), FileCondition::kUsable);
  EXPECT_EQ(CanonIndex(profile, "NONE").condition(), FileCondition::kMissing);
  dir.Write("SHORT.BIN", Bytes({0, 0, 0, 8}));
  EXPECT_EQ(CanonIndex(profile, "SHORT").condition(), FileCondition::kDamaged);
  // Long enough to get past the size check, so the fault must be found in the contents.
  dir.Write("ZERO.BIN", std::string(kCanonIndexMinimum, '\0'));
  EXPECT_EQ(CanonIndex(profile, "ZERO").condition(), FileCondition::kDamaged);
  // A damaged file says what is wrong; a sound one notes nothing.
  EXPECT_FALSE(CanonIndex(profile, "CENT08").damage().any());
  EXPECT_EQ(CanonIndex(profile, "ZERO").damage().first,
            "its directory's length 0 leaves no room for a sub-list");
  // Four 0xFF bytes make the length 4294967295, which shows that it is read as unsigned; as a
  // signed number it would be -1 and slip under a check against the file's end.
  dir.Write("FF.BIN", std::string(kCanonIndexMinimum, '\xFF'));
  EXPECT_EQ(CanonIndex(profile, "FF").damage().first,
            "its directory's length 4294967295 runs past the file's end at 4096");
  EXPECT_FALSE(CanonLists(profile).damage().any());

  // A lists file whose only group is no list group lists nothing.
  std::string lists = dir.Read(kCanonListsName);
  // Both codes have four characters, so nothing else in the file moves and only the group's kind
  // changes.
  lists.replace(lists.find("*LS0"), 4, "*XX0");
  dir.Write(kCanonListsName, lists);
  EXPECT_EQ(CanonLists(profile).condition(), FileCondition::kDamaged);
  dir.Write(kCanonListsName, "*LS0");
  EXPECT_EQ(CanonLists(profile).condition(), FileCondition::kDamaged);
  dir.Write(kCanonListsName, std::string(kCanonListsMinimum, '\xFF'));
  EXPECT_EQ(CanonLists(profile).condition(), FileCondition::kDamaged);
  EXPECT_TRUE(CanonLists(profile).damage().any());
  std::filesystem::remove(dir / kCanonListsName);
  EXPECT_EQ(CanonLists(profile).condition(), FileCondition::kMissing);
}

TEST(CanonHandOver, WritesEachNameOnceAndDropsOlderKeys) {
  TempDir dir;
  config::ProfileFiles files(dir.path());
  EXPECT_EQ(HandOverFileName("sys"), "KELCNsys.INI");
  // Only the first three characters of the name go into the file name.
  EXPECT_EQ(HandOverFileName("abcdef"), "KELCNabc.INI");
  ASSERT_TRUE(WriteHandOver(files, "sys", {"Homerus", "Plato", "Hesiodus"}));
  // The shorter second list would leave A2 from the first write behind if old keys stayed. The
  // repeated Homerus takes no number, so Plato is A1 and the count is 2, not 3.
  ASSERT_TRUE(WriteHandOver(files, "sys", {"Homerus", "Homerus", "Plato"}));
  EXPECT_EQ(files.Keys(kHandOverSection, "KELCNsys.INI"),
            (std::vector<std::string>{"AuthorCount", "A0", "A1"}));
  EXPECT_EQ(files.GetInt(kHandOverSection, "AuthorCount", 0, "KELCNsys.INI"), 2);
  EXPECT_EQ(files.GetString(kHandOverSection, "A1", "", 128, "KELCNsys.INI"), "Plato");
}

}  // namespace
}  // namespace kelidon::canon
