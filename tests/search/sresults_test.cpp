/*
 * Checks a search's result set in both directions: as author, work and hit lines appended to a
 * data file in the settings folder, and as lists read back from that file. The writing tests call
 * begin_set, then add_author, add_work and add_hit in that order, because a W line repeats the
 * author's code and name and an R line repeats the code and work number. The reading tests put
 * hand-made bytes in place through Load and compare what load_set kept. Settings such as the
 * search string travel separately, in a section of the settings file.
 */
#include "search/sresults.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::search {
namespace {

using namespace std::string_literals;

// These three belong together: kDataFile is the name DataFileName builds from the other two, so
// changing one of them alone makes Load write a file that load_set does not read.
constexpr std::string_view kSettings = "KELABC.INI";
constexpr std::string_view kSection = "TLGSearchResults";
constexpr std::string_view kDataFile = "ABCTLGS.txt";

// Copies the views it is handed into strings, so the record stays valid however briefly the
// caller's text lives.
class RecordingListener : public ResultSetListener {
 public:
  void Entry(std::string_view section, std::string_view key, std::string_view value) override {
    entries.emplace_back(std::string(section), std::string(key), std::string(value));
  }
  std::vector<std::tuple<std::string, std::string, std::string>> entries;
};

class ResultSetTest : public ::testing::Test {
 protected:
  // The order of these members matters: files is built from dir and set from files, and members
  // are constructed in the order they are declared.
  testing::TempDir dir;
  config::ProfileFiles files{dir.path()};
  Csresults set{files};

  // Writes the data file by hand (and the settings), then loads it.
  int Load(std::string_view data) {
    dir.Write(kDataFile, data);
    // The result counts hits only; author and work lines do not add to it.
    return set.load_set(kSettings, kSection);
  }
};

// The expected name is the settings name without KEL and without its extension, then the first
// four characters of the section, then .txt. KELABC.INI gives ABC and TLGSearchResults gives TLGS,
// hence ABCTLGS.txt. In the last case the four characters are A, slash, B and backslash, and both
// separators become underscores.
TEST(ResultSetDataFile, NameIsBuiltFromTheSettingsFileAndTheSection) {
  struct Case {
    std::string_view settings, section, name;
  } cases[] = {
      {"KELABC.INI", "TLGSearchResults", "ABCTLGS.txt"},
      {"KELABC.INI", "PHI6 / 7SearchResults", "ABCPHI6.txt"},
      {"KELsysuser.INI", "PHI5SearchResults", "sysuserPHI5.txt"},
      {"KEL", "TLGSearchResults", "TLGS.txt"},      // nothing after "KEL"
      {"KELAB", "TLGSearchResults", "ABTLGS.txt"},  // no "."
      {"KELABC.INI", "A/B\\C", "ABCA_B_.txt"},      // never a path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " " + std::string(c.section));
    EXPECT_EQ(DataFileName(c.settings, c.section), c.name);
  }
}

TEST_F(ResultSetTest, LinesAreWrittenToTheDataFileInTheSettingsFolderWithCrLf) {
  set.begin_set(kSettings, kSection, "LO/GOS", "1", "g", false);
  // Only the first seven characters of the identifier are kept, so the lines below show TLG0012.
  set.add_author("TLG0012XYZ", "Homerus");
  set.add_work(1, "Ilias");
  set.add_hit(1234);
  // The A line keeps this name whole, but the W line shortens it to 17 characters and three dots,
  // 20 in all. The name of exactly 20 characters further down tests the boundary.
  set.add_author("TLG0059", "Plato Philosophus Atheniensis");  // 29 characters
  set.add_work(2, "Apologia Socratis");
  set.add_hit(17);
  set.add_author("TLG0001", "Exactly Twenty Chars");  // 20 characters: kept whole
  set.add_work(3, "T");
  EXPECT_EQ(set.data_file_path(), dir / kDataFile);
  EXPECT_EQ(dir.Read(kDataFile),
            "A|TLG0012:  Homerus\r\n"
            "W|TLG0012,1: Homerus, Ilias\r\n"
            "R|TLG0012,1:1234\r\n"
            "A|TLG0059:  Plato Philosophus Atheniensis\r\n"
            "W|TLG0059,2: Plato Philosophus..., Apologia Socratis\r\n"
            "R|TLG0059,2:17\r\n"
            "A|TLG0001:  Exactly Twenty Chars\r\n"
            "W|TLG0001,3: Exactly Twenty Chars, T\r\n");
  EXPECT_EQ(files.GetString(kSection, "SearchString", "", 64, kSettings), "LO/GOS");
  EXPECT_EQ(files.GetString(kSection, "InfixMode", "", 64, kSettings), "1");
  EXPECT_EQ(files.GetString(kSection, "SearchLanguage", "", 64, kSettings), "g");
  EXPECT_EQ(set.author_count(), 3);
  // Lines are indexed from 0 and come back without the kind prefix and the line end, so index 1 is
  // Plato's work.
  EXPECT_EQ(set.work_line(1), "TLG0059,2: Plato Philosophus..., Apologia Socratis");
}

TEST_F(ResultSetTest, ANewSetTruncatesTheDataFileAndEmptiesTheLists) {
  set.begin_set(kSettings, kSection, "A", "0", "g", false);
  set.add_author("TLG0012", "Homerus");
  set.hit_line(0);
  set.begin_set(kSettings, kSection, "B", "0", "g", false);
  // The file is empty rather than holding a heading: begin_set itself writes no line to it.
  EXPECT_EQ(dir.Read(kDataFile), "");
  EXPECT_EQ(set.author_count(), 0);
  EXPECT_EQ(set.current_hit(), -1);
}

TEST_F(ResultSetTest, LiveEntriesFollowEveryChangeInOrder) {
  RecordingListener listener;
  set.set_listener(&listener);
  set.begin_set(kSettings, kSection, "LO/GOS", "3", "g", true);
  set.add_author("TLG0012", "Homerus");
  set.add_work(1, "Ilias");
  set.add_hit(5);
  set.add_hit(9);
  using E = std::tuple<std::string, std::string, std::string>;
  const std::string s(kSection);
  // A new set announces its three settings and then three zero counts. After that an addition
  // sends the raised count before the line itself, so a listener knows the new size first. Keys
  // count from 1 (A1, W1, R1), although the set's own accessors count from 0.
  EXPECT_EQ(listener.entries, (std::vector<E>{
                                  {s, "SearchString", "LO/GOS"},
                                  {s, "InfixMode", "3"},
                                  {s, "SearchLanguage", "g"},
                                  {s, "AuthorCount", "0"},
                                  {s, "WorkCount", "0"},
                                  {s, "ResultsCount", "0"},
                                  {s, "AuthorCount", "1"},
                                  {s, "A1", "TLG0012:  Homerus"},
                                  {s, "WorkCount", "1"},
                                  {s, "W1", "TLG0012,1: Homerus, Ilias"},
                                  {s, "ResultsCount", "1"},
                                  {s, "R1", "TLG0012,1:5"},
                                  {s, "ResultsCount", "2"},
                                  {s, "R2", "TLG0012,1:9"},
                              }));

  listener.entries.clear();
  // The last argument switches live entries off for this set, even though the listener is still
  // attached.
  set.begin_set(kSettings, kSection, "X", "0", "l", false);
  set.add_author("LAT0474", "Cicero");
  EXPECT_TRUE(listener.entries.empty());
}

TEST_F(ResultSetTest, ASetIsReadBackAsItWasWritten) {
  set.begin_set(kSettings, kSection, "LO/GOS", "2", "g", false);
  set.add_author("TLG0012", "Homerus");
  set.add_work(1, "Ilias");
  set.add_hit(100);
  set.add_hit(200);

  // The first set is still open for writing here, so its lines must already have reached the file
  // for this second object to find both hits.
  Csresults other(files);
  EXPECT_EQ(other.load_set(kSettings, kSection), 2);
  EXPECT_EQ(other.search_string(), "LO/GOS");
  EXPECT_EQ(other.mode_text(), "2");
  EXPECT_EQ(other.language_text(), "g");
  EXPECT_EQ(other.author_line(0), "TLG0012:  Homerus");
  EXPECT_EQ(other.work_line(0), "TLG0012,1: Homerus, Ilias");
  EXPECT_EQ(other.work_line_for("TLG0012,1"), "TLG0012,1: Homerus, Ilias");
  EXPECT_EQ(other.work_line_for("TLG0012,2"), "");
  EXPECT_EQ(other.author_line(1), "");
  // No hit is current after loading. hit_line(1) makes the second one current, and TLG0012,1:200
  // then splits into identifier, work 1 and offset 200.
  EXPECT_EQ(other.current_hit_offset(), -1);
  EXPECT_EQ(other.hit_line(1), "TLG0012,1:200");
  EXPECT_EQ(other.current_hit_identifier(), "TLG0012");
  EXPECT_EQ(other.current_hit_work(), 1);
  EXPECT_EQ(other.current_hit_offset(), 200);

  // Loading the same set again while it is being written neither doubles it nor stops the
  // writing.
  EXPECT_EQ(set.load_set(kSettings, kSection), 2);
  set.add_hit(300);
  EXPECT_EQ(set.hit_count(), 3);
  // The reload replaces the two hits held from before; adding to them would give five.
  EXPECT_EQ(other.load_set(kSettings, kSection), 3);
}

TEST_F(ResultSetTest, LoadingParsesEachKindOfLineAndSkipsTheRest) {
  // Of the six R lines two count: offset 77 and 4294967295, the largest 32-bit value. The others
  // lack a colon, lack an offset, or have an offset or work number that is too large.
  ASSERT_EQ(Load("A|TLG0012:  Homerus\r\n"
                 "A no bar or colon\r\n"
                 "W|LAT0474,5: Cicero, M. Tullius, De officiis\n"  // LF alone is a line end too
                 "W|LAT0474,5 no colon, x\r\n"
                 "W|LAT0474,x: name, title\r\n"  // no number
                 "W|LAT0474,6: no comma after the name\r\n"
                 "X|ignored\r\n"
                 "#A|TLG0001:  not an author\r\n"
                 "R|LAT0474,5:77\r\n"
                 "R|LAT0474,5\r\n"
                 "R|LAT0474,5:\r\n"
                 "R|LAT0474,5:4294967295\r\n"
                 "R|LAT0474,5:4294967296\r\n"  // beyond 32 bits
                 "R|LAT0474,99999999999:1\r\n"),
            2);
  EXPECT_EQ(set.author_count(), 1);
  EXPECT_EQ(set.author_line(0), "TLG0012:  Homerus");
  ASSERT_EQ(set.work_count(), 1);
  // The name held ", ": it ends early and the rest goes to the title.
  EXPECT_EQ(set.work_line(0), "LAT0474,5: Cicero, M. Tullius, De officiis");
  EXPECT_EQ(set.work_line_for("LAT0474,5"), "LAT0474,5: Cicero, M. Tullius, De officiis");
  EXPECT_EQ(set.hit_line(0), "LAT0474,5:77");
  EXPECT_EQ(set.hit_line(1), "LAT0474,5:4294967295");
}

TEST_F(ResultSetTest, AnEmptyLineEndsLoading) {
  for (std::string_view blank : {"\r\n", "\n"}) {
    SCOPED_TRACE(blank.size());
    // The hit before the blank line counts and the one after it is not reached, hence 1.
    EXPECT_EQ(Load("R|A,1:1\r\n" + std::string(blank) + "R|A,1:2\r\n"), 1);
  }
}

TEST_F(ResultSetTest, ADataFileThatIsNoRegularFileGivesAnEmptySetAtOnce) {
  const auto real = dir.Write("real.txt", "R|A,1:1\r\n");
  for (const testing::OddFile& odd : testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    // The entry of the previous round must go first, since a pipe or link cannot be created over
    // an existing name. Removing a link leaves real.txt in place.
    std::filesystem::remove_all(dir / kDataFile);
    testing::MakeOddFile(odd.kind, dir / kDataFile, real);
    // Opening a named pipe for reading can wait forever for a writer, so the load runs under a
    // time limit. It happens in a child process, so only the returned text can be checked, not the
    // state of set.
    const auto answer =
        testing::AnswerWithin([&] { return std::to_string(set.load_set(kSettings, kSection)); });
    ASSERT_TRUE(answer) << "the data file's open waited";
    // An empty problem marks the link to real.txt, which holds one hit; the other kinds must load
    // as empty.
    EXPECT_EQ(*answer, odd.problem.empty() ? "1" : "0");
  }
}

TEST_F(ResultSetTest, MissingFilesGiveAnEmptySetWithTheSettings) {
  // The settings are read even without a data file, and a search string of 100 characters comes
  // back as its first 63.
  files.WriteString(kSection, "SearchString", std::string(100, 'S'), kSettings);
  EXPECT_EQ(set.load_set(kSettings, kSection), 0);
  EXPECT_EQ(set.search_string(), std::string(63, 'S'));
  EXPECT_EQ(set.mode_text(), "");
  EXPECT_EQ(set.hit_line(0), "");
  EXPECT_EQ(set.current_hit(), -1);
}

TEST_F(ResultSetTest, AnUnwritableDataFileKeepsTheSetInMemory) {
  // A folder in the data file's place cannot be opened as a file.
  std::filesystem::create_directory(dir / kDataFile);
  set.begin_set(kSettings, kSection, "A", "0", "g", false);
  set.add_author("TLG0012", "Homerus");
  set.add_work(1, "Ilias");
  set.add_hit(42);
  // The hit is held in memory and the search string still reaches the settings file; only the data
  // file's lines are lost.
  EXPECT_EQ(set.hit_count(), 1);
  EXPECT_EQ(set.hit_line(0), "TLG0012,1:42");
  EXPECT_EQ(files.GetString(kSection, "SearchString", "", 64, kSettings), "A");
}

TEST_F(ResultSetTest, DamagedDataFilesLoadSafely) {
  std::string garbage;
  // The values run from 1 to 251, leaving zero bytes to their own case below. The largest product,
  // 19999 * 7919 = 158372081, fits in an int.
  for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251 + 1));
  const std::string huge_line = "R|A,1:5" + std::string(100000, '9') + "\r\n";
  const std::string long_name = "A|X:  " + std::string(20000, 'n') + "\r\nR|A,1:8\r\n";
  // The s suffix keeps the embedded zeros; a plain literal would end the string at the first of
  // them.
  const std::string nuls = "R|A,1:3\r\n\0\0\0R|A,1:4\r\nR|A,1:5\r\n"s;
  struct Case {
    const char* what;
    std::string data;
    int hits;
  } cases[] = {
      {"binary garbage", garbage, -1},
      {"a line of 100000 digits", huge_line + "R|A,1:6\r\n", 1},
      {"a 20000-character name", long_name, 1},
      {"zero bytes", nuls, 2},  // the line starting with them is of no kind
      {"no line end at all", "R|A,1:7", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int hits = Load(c.data);
    // A count of -1 means no particular number is expected, only that the two ways of asking
    // agree.
    if (c.hits >= 0) {
      EXPECT_EQ(hits, c.hits);
    }
    EXPECT_EQ(set.hit_count(), hits);
    EXPECT_LE(set.author_line(0).size(), kMaxDataLine);
  }
}

// Hits are numbered from 1, and the run goes forward from hit n until the work changes. With n = 2
// the result is 20 alone, because 10 lies before it and 30 belongs to work 2. Numbers outside 1 to
// 5 give nothing.
TEST_F(ResultSetTest, WorkHitOffsetsAreTheHitsOfOneWorkFromHitN) {
  ASSERT_EQ(Load("R|A,1:10\r\nR|A,1:20\r\nR|A,2:30\r\nR|A,2:40\r\nR|A,2:50\r\n"), 5);
  struct Case {
    int n;
    std::vector<std::uint32_t> offsets;
  } cases[] = {
      {1, {10, 20}}, {2, {20}}, {3, {30, 40, 50}}, {5, {50}},  // the last hit
      {0, {}},       {6, {}},   {-1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(set.work_hit_offsets(kSettings, kSection, c.n), static_cast<int>(c.offsets.size()));
    const auto& block = set.hit_offsets();
    for (std::size_t i = 0; i < c.offsets.size(); ++i) EXPECT_EQ(block[i], c.offsets[i]);
    // A zero follows the last offset, also when there are none.
    EXPECT_EQ(block[c.offsets.size()], 0u);
  }
}

TEST_F(ResultSetTest, WorkHitOffsetsStopAt4095) {
  std::string data;
  for (int i = 1; i <= 5000; ++i) data += "R|A,1:" + std::to_string(i) + "\r\n";
  ASSERT_EQ(Load(data), 5000);
  // All 5000 hits load, but the block takes 4095 offsets and a closing zero, 4096 entries in all.
  // Offset i sits at index i - 1, so index 4094 holds 4095.
  EXPECT_EQ(set.work_hit_offsets(kSettings, kSection, 1), 4095);
  EXPECT_EQ(set.hit_offsets()[4094], 4095u);
  EXPECT_EQ(set.hit_offsets()[4095], 0u);
}

}  // namespace
}  // namespace kelidon::search
