#include "corpus/author_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/author_list.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::corpus {
namespace {

using testing::TempDir;
using namespace std::string_literals;

struct Group {
  std::string tag;     // "*TLG"
  std::string header;  // title and tagged fields
  std::vector<std::string> entries;  // key (8 bytes), name, tagged fields
};

// An author table: each group's header with its big-endian length, its entries ended by
// 0xFF (a second 0xFF after every other one), "*END", padded to the readers' 2048 bytes.
std::string AuthTab(const std::vector<Group>& groups, std::size_t pad_to = 2048) {
  std::string out;
  for (const Group& g : groups) {
    std::string body = g.header + "\xff";
    for (std::size_t i = 0; i < g.entries.size(); ++i)
      body += g.entries[i] + (i % 2 ? "\xff\xff" : "\xff");
    // The length counts the 4-byte tag and its own 4 bytes: for *PAP, with the title Papyri and
    // its end byte, 8 + 7 = 15.
    const std::uint32_t length = static_cast<std::uint32_t>(8 + body.size());
    out += g.tag;
    for (int shift : {24, 16, 8, 0}) out += static_cast<char>((length >> shift) & 0xFF);
    out += body;
  }
  out += "*END";
  // Padding only ever lengthens, so pad_to 0 gives the bare table, which tests use for files below
  // the minimum size.
  if (out.size() < pad_to) out.resize(pad_to, '\0');
  return out;
}

// TLG0012 comes twice to show which one a search returns; Plato has two language fields and
// Herodotus none.
const std::vector<Group> kTlgTable = {
    {"*TLG", "Thesaurus Linguae Graecae\x83g",
     {"TLG0012 &1Homerus&\x83g", "TLG0059 &1Plato&\x83g\x83l", "TLG0016 &1Herodotus&",
      "TLG0012 Homerus again"}}};

// The Coptic literal is split because c is a hex digit and would otherwise be read as part of the
// escape before it. Papyri has no entries, which tests the boundary between its neighbours.
const std::vector<Group> kPhi7Table = {
    {"*INS", "Inscriptions\x83g", {"INS0001 Attica\x83g", "INS0002 Peloponnesus"}},
    {"*PAP", "Papyri", {}},
    {"*COP", "Coptic\x83" "c", {"COP0001 Sahidica"}},
};

// The directory stands before the profile because members are built in declaration order and the
// profile's initializer needs dir.path(). The table goes under tlg only; tests that need phi7 or
// cd write there themselves.
struct Library {
  TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  explicit Library(const std::string& authtab) {
    profile.SetHardDisk(config::Store::kTlgTexts, (dir / "tlg").string());
    profile.SetHardDisk(config::Store::kPhi6, (dir / "phi7").string());
    profile.SetAutoselectionLocation((dir / "cd").string());
    dir.Write("tlg/AUTHTAB.DIR", authtab);
  }
};

TEST(AuthorTable, ReadsATlgTable) {
  Library lib(AuthTab(kTlgTable));
  lib.profile.SetCurrentCorpusKind(kTlg);
  AuthorTable t(lib.profile, kTlg);
  ASSERT_EQ(t.table_status(), kUsable);
  EXPECT_EQ(t.detected_kind(), kTlg);
  EXPECT_EQ(t.group_count(), 1);
  EXPECT_EQ(t.group_tag(0), "*TLG");
  EXPECT_EQ(t.group_title(0), "Thesaurus Linguae Graecae");
  EXPECT_EQ(t.group_language(0), 'g');
  ASSERT_EQ(t.entry_count(), 4);
  EXPECT_EQ(t.entry_key(0), "TLG0012");
  EXPECT_EQ(t.entry_name(1), "&1Plato&");
  EXPECT_EQ(t.language_count(1), 2);
  EXPECT_EQ(t.language_code(1), 'g');
  // Field numbers start at 0, so 1 is Plato's second language, and 2 is past the last one and
  // gives an empty text.
  EXPECT_EQ(t.tag_text(1, kLanguageTag, 1), "l");
  EXPECT_EQ(t.tag_text(1, kLanguageTag, 2), "");
  EXPECT_EQ(t.language_code(2), '?');
  EXPECT_EQ(t.tag_position(2, kLanguageTag), -1);
  EXPECT_EQ(t.find_entry("TLG0012"), 3) << "the last entry with that key";
  EXPECT_EQ(t.find_entry("TLG9999"), -1);

  const auto list = t.Listing(-1);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].display_name, "Homerus");
  EXPECT_EQ(list[2].display_name, "Herodotus");
  EXPECT_EQ(list[3].entry, 3);
}

TEST(AuthorTable, GroupsOwnTheEntriesThatFollowTheirHeaders) {
  Library lib(AuthTab(kPhi7Table));
  // Library wrote the table for the TLG only, and kPhi6 reads the directory set for its own store.
  lib.dir.Write("phi7/AUTHTAB.DIR", AuthTab(kPhi7Table));
  lib.profile.SetCurrentCorpusKind(kPhi6);
  AuthorTable t(lib.profile, kPhi6);
  ASSERT_EQ(t.table_status(), kUsable);
  EXPECT_EQ(t.detected_kind(), kPhi6);
  ASSERT_EQ(t.group_count(), 3);
  EXPECT_EQ(t.entry_count(), 3);
  // The empty group 1 has first index 2, an entry that belongs to group 2; only its count of 0
  // tells that it owns nothing.
  struct Case {
    int group, entries, first;
    char language;
  } cases[] = {{0, 2, 0, 'g'}, {1, 0, 2, '?'}, {2, 1, 2, 'c'}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.entries_in_group(c.group), c.entries) << c.group;
    EXPECT_EQ(t.entry_index(c.group, 0), c.first) << c.group;
    EXPECT_EQ(t.group_language(c.group), c.language) << c.group;
  }
  EXPECT_EQ(t.group_of_entry(2), 2);
  EXPECT_EQ(t.entry_key(t.entry_index(2, 0)), "COP0001");
  const auto coptic = t.Listing(2);
  ASSERT_EQ(coptic.size(), 1u);
  EXPECT_EQ(coptic[0].display_name, "Sahidica");
}

// Records that are no entries are passed over and noted; the tables the writer and the
// discs hold are not.
TEST(AuthorTable, PassesOverAndNotesWhatIsNoEntry) {
  std::string long_group = AuthTab(kTlgTable);
  long_group[4] = 0x7F;  // a group length far past the file's end
  // Kept entries and passed-over records are counted apart: with the bad middle key, 2 stay and 1
  // is noted. The 2048 bytes of FF give 1024 records, one for every two bytes.
  struct Case {
    const char* what;
    std::string bytes;
    int entries;
    std::uint64_t passed_over;
    const char* first;
  } const cases[] = {
      {"TLG table", AuthTab(kTlgTable), 4, 0, ""},
      {"PHI 7 table", AuthTab(kPhi7Table), 3, 0, ""},
      {"FF bytes", std::string(2048, '\xff'), 0, 1024,
       "the file does not begin with a group header"},
      {"an entry key of tag bytes",
       AuthTab({{"*TLG", "T", {"TLG0012 Homerus", "\x83\x83G0013 x", "TLG0016 Herodotus"}}}), 2, 1,
       "an entry's key is not a corpus key"},
      {"an entry key of control bytes", AuthTab({{"*TLG", "T", {"\x01\x02\x03 Nemo"}}}), 0, 1,
       "an entry's key is not a corpus key"},
      {"a group length past the end", long_group, 4, 1,
       "a group's length runs past the file's end"},
  };
  for (const Case& c : cases) {
    Library lib(c.bytes);
    // Autoselection looks in the cd directory, so the bytes must be there as well as under tlg.
    lib.dir.Write("cd/AUTHTAB.DIR", c.bytes);
    AuthorTable table(lib.profile, kAutoSelect, true, false);
    ASSERT_EQ(table.table_status(), kUsable) << c.what;
    EXPECT_EQ(table.entry_count(), c.entries) << c.what;
    EXPECT_EQ(table.damage().count, c.passed_over) << c.what;
    EXPECT_TRUE(table.damage().first.starts_with(c.first))
        << c.what << ": " << table.damage().first;
  }
}

TEST(AuthorTable, ATableThatIsNoRegularFileIsToldAndNeverWaitedOn) {
  for (const testing::OddFile& odd : testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    Library lib(AuthTab(kTlgTable));
    lib.profile.SetCurrentCorpusKind(kTlg);
    const auto real = lib.dir / "real.DIR";
    // The good table moves aside to free its name for the odd file and to serve as the target of a
    // link.
    std::filesystem::rename(lib.dir / "tlg/AUTHTAB.DIR", real);
    testing::MakeOddFile(odd.kind, lib.dir / "tlg/AUTHTAB.DIR", real);
    const auto answer = testing::AnswerWithin([&] {
      AuthorTable t(lib.profile, kTlg);
      return t.file().problem().Describe() + "|" + std::to_string(t.entry_count()) + "|" +
             (t.table_status() == kUsable ? "usable" : "unusable");
    });
    ASSERT_TRUE(answer) << "the table's open waited";
    EXPECT_EQ(*answer,
              std::string(odd.problem) + (odd.problem.empty() ? "|4|usable" : "|0|unusable"));
  }
}

TEST(AuthorTable, StatusesForMissingShortAndOtherCorpora) {
  {
    Library lib(AuthTab(kTlgTable, 0));
    lib.profile.SetCurrentCorpusKind(kTlg);
    EXPECT_EQ(AuthorTable(lib.profile, kTlg).table_status(), kTooShort);
    EXPECT_EQ(AuthorTable(lib.profile, kPhi5).table_status(), kNotFound);
  }
  {
    // TLG chosen, a PHI 5 disk in the drive and no hard-disk copy.
    Library lib(""s);
    // Library writes a file under tlg even from an empty string, and that file has to go for the
    // search to reach the compact disk.
    std::filesystem::remove(lib.dir / "tlg/AUTHTAB.DIR");
    lib.profile.SetCompactDisk(config::Store::kTlgTexts, (lib.dir / "cd").string());
    lib.dir.Write("cd/AUTHTAB.DIR", AuthTab({{"*LAT", "Latin", {"LAT0448 Caesar"}}}));
    lib.profile.SetCurrentCorpusKind(kTlg);
    AuthorTable t(lib.profile, kTlg);
    EXPECT_EQ(t.detected_kind(), kPhi5);
    EXPECT_EQ(t.table_status(), kOtherCorpus);
    EXPECT_TRUE(t.Listing(-1).empty());
    EXPECT_EQ(t.CheckValidity(true), kOtherCorpus) << "an unusable table stays unusable";
  }
}

TEST(AuthorTable, AutoselectionNoticesAnotherDisk) {
  Library lib(""s);
  lib.dir.Write("cd/AUTHTAB.DIR", AuthTab(kTlgTable));
  lib.profile.SetCurrentCorpusKind(kAutoSelect);
  AuthorTable t(lib.profile, kAutoSelect);
  ASSERT_EQ(t.table_status(), kUsable);
  EXPECT_EQ(t.detected_kind(), kTlg);
  EXPECT_EQ(t.CheckValidity(false), kUsable);
  EXPECT_EQ(t.CheckValidity(true), kUsable);
  lib.dir.Write("cd/AUTHTAB.DIR", AuthTab({{"*LAT", "Latin", {"LAT0448 Caesar"}}}));
  // The same path now holds another corpus; the check with true notices it, and the result stays
  // in table_status.
  EXPECT_EQ(t.CheckValidity(true), kChanged);
  EXPECT_EQ(t.table_status(), kChanged);

  // A table built for the TLG is never right for autoselection once verified.
  lib.dir.Write("tlg/AUTHTAB.DIR", AuthTab(kTlgTable));
  lib.profile.SetCurrentCorpusKind(kTlg);
  AuthorTable tlg(lib.profile, kTlg);
  ASSERT_EQ(tlg.table_status(), kUsable);
  // Only the profile changes here, so the table has to be compared with the profile's present
  // kind. The check with false lets the change pass; the one with true reports it.
  lib.profile.SetCurrentCorpusKind(kAutoSelect);
  EXPECT_EQ(tlg.CheckValidity(false), kUsable);
  EXPECT_EQ(tlg.CheckValidity(true), kOtherCorpus);
}

// Regression: a table of more than 2048 authors, or more than 64 groups, or longer than
// 64 KB, was indexed only up to those bounds, and what lay beyond went unsaid.
TEST(AuthorTable, MoreThan2048AuthorsAreAllIndexed) {
  // 3000 authors of long names in one group: 3000 entries, some 120 KB.
  std::vector<Group> crowded = {{"*TLG", "Thesaurus Linguae Graecae\x83g", {}}};
  for (int i = 0; i < 3000; ++i)
    crowded[0].entries.push_back("TLG" + std::to_string(1000 + i) + " &1Auctor " +
                                 std::string(20, 'x') + std::to_string(i) + "&\x83g");
  // 70 groups of one author each, the last group's author far past the 64th group.
  std::vector<Group> many;
  for (int g = 0; g < 70; ++g)
    many.push_back({"*G" + std::to_string(10 + g), "g", {"X" + std::to_string(100000 + g) + " a"}});
  struct Case {
    std::string name, bytes;
    int groups, entries;
    std::string last_key, last_name;
    int last_group;
  } const cases[] = {
      {"3000 authors", AuthTab(crowded), 1, 3000, "TLG3999",
       "Auctor " + std::string(20, 'x') + "2999", 0},
      {"70 groups", AuthTab(many), 70, 70, "X100069", "a", 69},
  };
  for (const Case& c : cases) {
    Library lib(c.bytes);
    lib.profile.SetCurrentCorpusKind(kAutoSelect);
    lib.dir.Write("cd/AUTHTAB.DIR", c.bytes);
    AuthorTable t(lib.profile, kAutoSelect);
    ASSERT_EQ(t.table_status(), kUsable) << c.name;
    EXPECT_FALSE(t.damage().any()) << c.name << ": " << t.damage().first;
    EXPECT_EQ(t.group_count(), c.groups) << c.name;
    ASSERT_EQ(t.entry_count(), c.entries) << c.name;
    const int last = c.entries - 1;
    EXPECT_EQ(t.entry_key(last), c.last_key) << c.name;
    EXPECT_EQ(t.group_of_entry(last), c.last_group) << c.name;
    EXPECT_EQ(t.entry_index(c.last_group, t.entries_in_group(c.last_group) - 1), last) << c.name;
    EXPECT_EQ(t.find_entry(c.last_key), last) << c.name;
    const auto listing = t.Listing(-1);
    ASSERT_EQ(listing.size(), static_cast<std::size_t>(c.entries)) << c.name;
    EXPECT_EQ(listing.back().display_name, c.last_name) << c.name;
    EXPECT_EQ(t.Listing(c.last_group).back().entry, last) << c.name;
  }
}

// Regression: a group length holding a byte 0xFF (0x1FF: 00 00 01 FF) was taken for the end
// of the header record, and the title after it for an entry ("Thesauru"); one holding 0x83
// (0x183) for the language tag, the title's "T" for the language.
TEST(AuthorTable, AGroupLengthHoldingAnEndOrTagByteIsOnlyALength) {
  const std::size_t plain = AuthTab(kTlgTable)[7] & 0xFF;  // a length below 256
  for (const std::size_t length : {0x1FF, 0x183}) {
    SCOPED_TRACE(length);
    Group padded = kTlgTable[0];
    padded.header = "Thesaurus Linguae Graecae" + std::string(length - plain, ' ') + "\x83g";
    const std::string bytes = AuthTab({padded});
    ASSERT_EQ(bytes.substr(4, 4), "\0\0\x01"s + static_cast<char>(length & 0xFF));
    Library lib(bytes);
    lib.profile.SetCurrentCorpusKind(kTlg);
    AuthorTable t(lib.profile, kTlg);
    ASSERT_EQ(t.table_status(), kUsable);
    EXPECT_FALSE(t.damage().any()) << t.damage().first;
    ASSERT_EQ(t.entry_count(), 4);
    EXPECT_EQ(t.entry_key(0), "TLG0012");
    EXPECT_EQ(t.group_language(0), 'g');

    lib.profile.SetUserId("sys");
    lib.profile.SetChosenCorpus("TLG");
    AuthorList list(lib.profile);
    const auto items = list.FillNumbered(100);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "0012 Homerus");
  }
}

// Damaged tables: a group length of zero, a length past the data, a table without "*END"
// or without any end byte; and headers packed as tight as their length allows.
TEST(AuthorTableDamaged, IndexStaysWithinTheData) {
  std::string zero_length = AuthTab(kTlgTable);
  zero_length[4] = zero_length[5] = zero_length[6] = zero_length[7] = 0;
  std::string far_length = AuthTab(kTlgTable);
  far_length[4] = '\x7f';
  std::string no_end = AuthTab(kTlgTable, 0);
  no_end.resize(no_end.size() - 4);
  no_end.resize(4096, '\0');
  const std::string no_end_byte = "*TLG\0\0\0\x10" + std::string(4000, 'a');
  // A header every 8 bytes, each its own group without a title, an end byte or entries.
  std::string headers;
  for (int g = 0; g < 512; ++g) headers += "*GRP\0\0\0\x08"s;
  headers += "*END";

  struct Case {
    std::string name, bytes;
    int groups, entries;
  } cases[] = {
      {"zero length", zero_length, 1, 4},
      {"length past the data", far_length, 1, 4},
      {"no *END", no_end, 1, 4},
      {"no end byte", no_end_byte, 1, 0},
      {"512 headers alone", headers, 512, 0},
  };
  for (const Case& c : cases) {
    Library lib(c.bytes);
    lib.profile.SetCurrentCorpusKind(kAutoSelect);
    lib.dir.Write("cd/AUTHTAB.DIR", c.bytes);
    AuthorTable t(lib.profile, kAutoSelect);
    ASSERT_EQ(t.table_status(), kUsable) << c.name;
    EXPECT_EQ(t.group_count(), c.groups) << c.name;
    EXPECT_EQ(t.entry_count(), c.entries) << c.name;
    for (int i = -1; i <= t.entry_count(); ++i) {
      t.entry_key(i);
      t.entry_name(i);
      t.language_code(i);
      t.group_of_entry(i);
    }
    EXPECT_EQ(t.Listing(-1).size(), static_cast<std::size_t>(c.entries)) << c.name;
  }
}

TEST(AuthorList, RecognisesTheCorpusAndNumbersItsAuthors) {
  Library lib(AuthTab(kTlgTable));
  // User sys makes the settings file KELIDON.INI, which is where LastKnownCD is looked up below.
  lib.profile.SetUserId("sys");
  lib.profile.SetChosenCorpus("TLG");
  AuthorList list(lib.profile);
  ASSERT_TRUE(list.file_found());
  EXPECT_EQ(list.recognised_corpus(), "TLG");
  const auto items = list.FillNumbered(100);
  ASSERT_EQ(items.size(), 4u);
  // The number is the key without its corpus letters: TLG0012 &1Homerus& becomes 0012 Homerus.
  EXPECT_EQ(items[0].text, "0012 Homerus");
  EXPECT_EQ(items[1].text, "0059 Plato");
  EXPECT_EQ(list.FillNumbered(1).size(), 2u) << "one more than the maximum";
  EXPECT_EQ(config::ProfileFiles(lib.dir.path())
                .GetString("Settings", "LastKnownCD", "", 64, "KELIDON.INI"),
            "TLG");

  // Under Auto-Select an unknown tag is named by its last three letters.
  lib.profile.SetChosenCorpus("");
  lib.dir.Write("cd/authtab.dir", AuthTab({{"*FFR", "Founders", {"FFR0001 Someone"}}}));
  list.Refresh();
  EXPECT_EQ(list.recognised_corpus(), "FFR");
  EXPECT_EQ(list.FillNumbered(10).size(), 1u);
  // A chosen corpus whose disk holds another keeps the name it had.
  lib.profile.SetChosenCorpus("PHI5");
  // The PHI5 location points at a TLG table, so neither PHI5 nor TLG may replace the name FFR.
  lib.profile.SetHardDisk(config::Store::kPhi5, (lib.dir / "tlg").string());
  list.Refresh();
  EXPECT_EQ(list.recognised_corpus(), "FFR");
}

// Regression: only the first 65535 bytes of the table were walked, so the authors past them
// had no number in the list.
TEST(AuthorList, NumbersEveryAuthorOfATableLongerThan64KB) {
  std::vector<Group> crowded = {{"*TLG", "Thesaurus Linguae Graecae", {}}};
  for (int i = 0; i < 3000; ++i)
    crowded[0].entries.push_back("TLG" + std::to_string(1000 + i) + " Auctor " +
                                 std::string(20, 'x') + std::to_string(i));
  Library lib(AuthTab(crowded));
  ASSERT_GT(std::filesystem::file_size(lib.dir / "tlg/AUTHTAB.DIR"), 65535u);
  lib.profile.SetUserId("sys");
  lib.profile.SetChosenCorpus("TLG");
  AuthorList list(lib.profile);
  const auto items = list.FillNumbered(5000);
  ASSERT_EQ(items.size(), 3000u);
  EXPECT_EQ(items.back().text, "3999 Auctor " + std::string(20, 'x') + "2999");
  EXPECT_EQ(list.FillNumbered(2999).size(), 3000u) << "one more than the maximum";
}

}  // namespace
}  // namespace kelidon::corpus
