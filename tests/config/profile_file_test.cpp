#include "config/profile_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "config/regular_file.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::config {
namespace {

using testing::TempDir;

// One file with the shapes settings files take in the wild: CR LF and LF lines, comments,
// blanks around names and values, a key before any section, a repeated section.
constexpr std::string_view kMixedFile =
    "Orphan=before any section\r\n"
    "; a comment=not a key\r\n"
    "[Settings]\r\n"
    "FavoriteCD=TLG\r\n"
    "  SearchString  =  *MH=NIN  \n"
    "Equation=a=b\n"
    "Empty=\n"
    "[ HardDisk ]\n"
    "PHI5=C:\\PHI5\n"
    "[Settings]\n"
    "FavoriteCD=second section is never read\n";

// A line is split at its first '=', so "Equation=a=b" has the value "a=b". An empty value counts
// as present and gives "" and not the default. A comment line is no key even with '=' in it, and a
// key before the first section belongs to none.
TEST(ProfileFileRead, FindsValuesWhateverTheCaseAndLineEnding) {
  TempDir dir;
  dir.Write("K.INI", kMixedFile);
  const ProfileFiles files(dir.path());
  struct Case {
    std::string_view section, key, expected;
  } cases[] = {
      {"Settings", "FavoriteCD", "TLG"},
      {"settings", "FAVORITECD", "TLG"},
      {"Settings", "SearchString", "*MH=NIN"},
      {"Settings", "Equation", "a=b"},
      {"Settings", "Empty", ""},
      {"HardDisk", "PHI5", "C:\\PHI5"},
      {"Settings", "; a comment", "(default)"},
      {"Settings", "Orphan", "(default)"},
      {"Settings", "Missing", "(default)"},
      {"Missing", "FavoriteCD", "(default)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(files.GetString(c.section, c.key, "(default)", 64, "K.INI"), c.expected)
        << c.section << "/" << c.key;
  EXPECT_EQ(files.GetString("Settings", "FavoriteCD", "dflt", 64, "NOFILE.INI"), "dflt");
}

// One read of a section gives what Keys and GetString, a read for each key, give: its keys in
// order, a key met again (in any case) with its first value, the first section of a name.
TEST(ProfileFileRead, EntriesAreTheKeysWithTheirValues) {
  TempDir dir;
  // This [Map] has a key that [Settings] also has, so a lookup that strayed out of its section
  // would give TLG where x is due.
  dir.Write("K.INI", std::string(kMixedFile) + "[Map]\n65=0391\nfavoritecd=x\n66=0392\n65=dup\n");
  dir.Write("M.INI", "[Settings]\nA=1\n[Map]\n65=0391\n66=0392\n65=again\nA=2\na=3\n");
  const ProfileFiles files(dir.path());
  for (const char* file : {"K.INI", "M.INI"}) {
    for (const char* section : {"Settings", "settings", "Map", "HardDisk", "Missing"}) {
      const auto entries = files.Entries(section, file);
      const auto keys = files.Keys(section, file);
      // Repeated keys are listed again, not merged: [Map] in M.INI gives five entries, 65, 66, 65,
      // A and a.
      ASSERT_EQ(entries.size(), keys.size()) << file << " " << section;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(entries[i].key, keys[i]);
        // The size of 1000 is larger than any value here, so no cut by GetString can hide a
        // difference.
        EXPECT_EQ(entries[i].value, files.GetString(section, keys[i], "-", 1000, file))
            << file << " [" << section << "] " << keys[i];
      }
    }
  }
  EXPECT_EQ(files.Entries("Map", "M.INI")[2].value, "0391");  // 65 again: its first value
  EXPECT_TRUE(files.Entries("Map", "NONE.INI").empty());
}

TEST(ProfileFileRead, BufferOfNKeepsNMinusOneCharacters) {
  TempDir dir;
  dir.Write("K.INI", "[S]\nKey=abcdefgh\n");
  const ProfileFiles files(dir.path());
  // The size counts a closing zero, as in a C buffer: 4 leaves room for "abc". Sizes 1 and 0 both
  // leave none, and 0 must not wrap round to a huge length.
  EXPECT_EQ(files.GetString("S", "Key", "", 4, "K.INI"), "abc");
  EXPECT_EQ(files.GetString("S", "Key", "", 1, "K.INI"), "");
  EXPECT_EQ(files.GetString("S", "Key", "", 0, "K.INI"), "");
  // The default is cut by the same rule: 8 keeps the seven letters of "default".
  EXPECT_EQ(files.GetString("S", "Nope", "defaults cut too", 8, "K.INI"), "default");
}

TEST(ProfileFileRead, IntegerTakesSignAndLeadingDigits) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  struct Case {
    std::string_view value;
    std::int32_t expected;
  } cases[] = {
      {"12", 12},
      {"-2", -2},
      {"+7", 7},
      {"12abc", 12},
      {"abc", 99},
      {"", 99},
      {"-", 99},
      {"- 3", 99},
      {"0", 0},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    dir.Write("I.INI", "[S]\nN=" + std::string(c.value) + "\n");
    EXPECT_EQ(files.GetInt("S", "N", 99, "I.INI"), c.expected) << "value '" << c.value << "'";
  }
  EXPECT_EQ(files.GetInt("S", "Missing", -5, "I.INI"), -5);
}

TEST(ProfileFileWrite, ChangesOnlyTheKeysLine) {
  TempDir dir;
  dir.Write("K.INI", kMixedFile);
  const ProfileFiles files(dir.path());
  ASSERT_TRUE(files.WriteString("SETTINGS", "searchstring", "LO/GOS", "K.INI"));
  std::string expected(kMixedFile);
  // 28 is the length of the old line without its line end. The line is replaced whole, so the
  // blanks go and the key takes the caller's spelling, while the section's header keeps its own.
  expected.replace(expected.find("  SearchString  =  *MH=NIN  "), 28, "searchstring=LO/GOS");
  EXPECT_EQ(dir.Read("K.INI"), expected);
}

TEST(ProfileFileWrite, AddsMissingKeysAtTheEndOfTheirSectionAndSectionsAtTheEnd) {
  TempDir dir;
  dir.Write("K.INI", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
  const ProfileFiles files(dir.path());
  ASSERT_TRUE(files.WriteString("A", "z", "3", "K.INI"));
  ASSERT_TRUE(files.WriteString("C", "w", "4", "K.INI"));
  ASSERT_TRUE(files.WriteString("B", "v", "5", "K.INI"));
  // z goes in before the blank line that parts [A] from [B], not after it. The last line, y=2, had
  // no line end and gets one before anything follows it. New lines take the CR LF of the file.
  EXPECT_EQ(dir.Read("K.INI"), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\nv=5\r\n[C]\r\nw=4\r\n");
  EXPECT_EQ(files.Keys("a", "K.INI"), (std::vector<std::string>{"x", "z"}));
}

TEST(ProfileFileWrite, CreatesAMissingFile) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  ASSERT_TRUE(files.WriteString("Settings", "FavoriteCD", "TLG", "NEW.INI"));
  // With no earlier lines to follow, a new file gets plain LF.
  EXPECT_EQ(dir.Read("NEW.INI"), "[Settings]\nFavoriteCD=TLG\n");
  EXPECT_EQ(files.GetString("Settings", "FavoriteCD", "", 64, "NEW.INI"), "TLG");
}

TEST(ProfileFileWrite, ValueCannotForgeLinesAndNamesCannotBreakTheFormat) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  ASSERT_TRUE(files.WriteString("S", "K", "a\r\n[Evil]\nX=1", "K.INI"));
  EXPECT_EQ(files.Sections("K.INI"), (std::vector<std::string>{"S"}));
  // Each CR and each LF becomes one blank, hence two blanks after "a" and one before "X=1". The
  // value stays on its own line and cannot start a section or a key.
  EXPECT_EQ(files.GetString("S", "K", "", 64, "K.INI"), "a  [Evil] X=1");
  // Such names could not be read back as written: ']' or '=' would end them early, a line break
  // would split them, and blanks around them are trimmed on reading. They are refused, not
  // repaired.
  for (std::string_view bad : {"", "a]b", "a=b", "x\ny", " padded"})
    EXPECT_FALSE(files.WriteString("S", bad, "v", "K.INI")) << bad;
  EXPECT_FALSE(files.WriteString("S]\n[T", "K", "v", "K.INI"));
}

TEST(ProfileFileWrite, SeveralKeysLandTogetherOrNotAtAll) {
  TempDir dir;
  dir.Write("K.INI", "[A]\nx=1\n");
  const ProfileFiles files(dir.path());
  // The first change is valid, but the bad name in the second refuses the whole batch, so x keeps
  // its 1.
  EXPECT_FALSE(files.WriteStrings({{"A", "x", "2"}, {"A", "bad=key", "3"}}, "K.INI"));
  EXPECT_EQ(dir.Read("K.INI"), "[A]\nx=1\n");
  // "a" means the section [A] already there, so z joins x in it and only B is added as a new
  // section.
  EXPECT_TRUE(files.WriteStrings({{"A", "x", "2"}, {"B", "y", "3"}, {"a", "z", "4"}}, "K.INI"));
  EXPECT_EQ(dir.Read("K.INI"), "[A]\nx=2\nz=4\n[B]\ny=3\n");
}

TEST(ProfileFileWrite, DeletesSectionsAndKeysKeepingTheRest) {
  TempDir dir;
  dir.Write("K.INI", "; head\n[Keep]\na=1\n[Gone]\nb=2\nc=3\n[keep2]\nd=4\n[GONE]\ne=5\n");
  const ProfileFiles files(dir.path());
  // Removes each section of that name in any case, so the later [GONE] goes too; with only the
  // first removed, the second would come into force.
  ASSERT_TRUE(files.DeleteSection("gone", "K.INI"));
  EXPECT_EQ(dir.Read("K.INI"), "; head\n[Keep]\na=1\n[keep2]\nd=4\n");
  ASSERT_TRUE(files.DeleteKey("Keep", "A", "K.INI"));
  // [Keep] stays as an empty section after its last key is deleted, and [keep2] is not taken for
  // it.
  EXPECT_EQ(dir.Read("K.INI"), "; head\n[Keep]\n[keep2]\nd=4\n");
  EXPECT_TRUE(files.Keys("Gone", "K.INI").empty());
}

TEST(ProfileFileWrite, LeavesNoTemporaryFileAndFailsCleanlyWhenUnwritable) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  ASSERT_TRUE(files.WriteString("S", "K", "v", "K.INI"));
  ASSERT_TRUE(files.WriteString("S", "K", "w", "K.INI"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
  // A directory standing where the file should be cannot be replaced.
  std::filesystem::create_directory(dir / "DIR.INI");
  EXPECT_FALSE(files.WriteString("S", "K", "v", "DIR.INI"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "DIR.INI"));

  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_FALSE(files.WriteString("S", "K", "changed", "K.INI"));
  EXPECT_EQ(files.GetString("S", "K", "", 64, "K.INI"), "w");
}

// A damaged settings file: binary bytes, a NUL inside a value, a very long value and
// lines of garbage. Reads give defaults or cut values; one write keeps every other byte.
TEST(ProfileFileDamaged, GarbageReadsSafelyAndSurvivesAWrite) {
  TempDir dir;
  std::string garbage = "\x01\x02\xff\xfe garbage without equals\n[Settings]\n";
  garbage += "Long=" + std::string(100000, 'x') + "\n";
  // The length is given because the text holds a zero byte, at which a plain literal would end: 10
  // bytes here and 17 in the next line, line end included.
  garbage += std::string("Nul=ab\0cd\n", 10);
  garbage += std::string("BlankNul=ab \t\0cd\n", 17);
  garbage += "LoneCr=ab \rcd\n";
  garbage += "\x80\x81=\x90\x91\n[[[\n=novalue\n";
  garbage += "[Default]\nMaximize=0\n";
  dir.Write("K.INI", garbage);
  const ProfileFiles files(dir.path());
  // 100000 characters are cut to the 63 that a size of 64 leaves room for.
  EXPECT_EQ(files.GetString("Settings", "Long", "", 64, "K.INI"), std::string(63, 'x'));
  EXPECT_EQ(files.GetString("Settings", "Nul", "", 64, "K.INI"), "ab");
  // A zero byte or a lone CR ends the value as its line's end would, blanks before it
  // trimmed: written back, it reads the same.
  EXPECT_EQ(files.GetString("Settings", "BlankNul", "", 64, "K.INI"), "ab");
  EXPECT_EQ(files.GetString("Settings", "LoneCr", "", 64, "K.INI"), "ab");
  // Bytes above 127 are matched and returned unchanged, without any check of their encoding.
  EXPECT_EQ(files.GetString("Settings", "\x80\x81", "", 64, "K.INI"), "\x90\x91");
  EXPECT_EQ(files.GetInt("Default", "Maximize", 1, "K.INI"), 0);

  ASSERT_TRUE(files.WriteString("Default", "Maximize", "1", "K.INI"));
  std::string expected = garbage;
  // Old and new text have the same length, so the comparison shows that one byte changed and the
  // zero bytes, long line and garbage came through the write.
  expected.replace(expected.find("Maximize=0"), 10, "Maximize=1");
  EXPECT_EQ(dir.Read("K.INI"), expected);
}

TEST(ProfileFileDamaged, HugeFileIsReadUpToTheLimitAndNeverRewritten) {
  TempDir dir;
  // The first two lines take 8 bytes, so the file is 8 bytes over the limit while its one key lies
  // well within the part that is read.
  std::string big = "[S]\nK=v\n" + std::string(ProfileFiles::kMaxFileBytes, ';');
  dir.Write("BIG.INI", big);
  const ProfileFiles files(dir.path());
  EXPECT_EQ(files.GetString("S", "K", "", 64, "BIG.INI"), "v");
  // A write built from what was read would drop the bytes past the limit, so it is refused and the
  // file keeps its size.
  EXPECT_FALSE(files.WriteString("S", "K", "w", "BIG.INI"));
  EXPECT_EQ(std::filesystem::file_size(dir / "BIG.INI"), big.size());
}

TEST(ProfileFileDamaged, ANameThatIsNoRegularFileReadsAsDefaultsAndIsNeverWrittenOver) {
  for (const testing::OddFile& odd : testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    TempDir dir;
    const auto real = dir.Write("real/K.INI", "[S]\nK=v\n");
    testing::MakeOddFile(odd.kind, dir / "K.INI", real);
    // Runs with a time limit, because opening some kinds of file can wait forever. The answer
    // joins the read problem, the value and the outcome of the write with '|'.
    const auto answer = testing::AnswerWithin([&] {
      const ProfileFiles files(dir.path());
      std::string said = files.ReadProblem("K.INI").Describe() + "|";
      said += files.GetString("S", "K", "default", 64, "K.INI") + "|";
      return said + (files.WriteString("S", "K", "w", "K.INI") ? "written" : "refused");
    });
    ASSERT_TRUE(answer) << "the settings file's open waited";
    if (odd.problem.empty()) {
      // A kind with no expected problem is used like a plain file: its value is read and the write
      // is accepted.
      EXPECT_EQ(*answer, "|v|written");
    } else {
      EXPECT_EQ(*answer, std::string(odd.problem) + "|default|refused");
      // symlink_status looks at the name itself and does not follow a link, so a link that had
      // been replaced by a regular file would be noticed.
      EXPECT_NE(std::filesystem::symlink_status(dir / "K.INI").type(),
                std::filesystem::file_type::regular)
          << "replaced by a file";
    }
  }
}

// Reads of the file kept, K.INI in particular, counted through the read hook.
std::atomic<int> reads_of_k{0};
std::size_t CountReadsOfK(const std::string& path, std::int64_t, std::size_t count) {
  if (path.ends_with("K.INI")) ++reads_of_k;
  return count;
}

// The file's time set back, as for a settings file last changed long ago.
void Settle(const std::filesystem::path& file) {
  std::filesystem::last_write_time(
      file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(60));
}

// A file read whole is kept: key after key is read from one read of it, until the file
// changes, by a write of this process or another's, even one that keeps its size and
// time, or one so soon after the read that the file system's time may not have moved.
TEST(ProfileFileKept, IsReadOnceAndAgainWhenItChanges) {
  TempDir dir;
  const auto file = dir.Write("K.INI", "[S]\nA=1\nB=2\n");
  Settle(file);
  const ProfileFiles files(dir.path());
  SetReadFault(&CountReadsOfK);
  reads_of_k = 0;
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(files.GetString("S", "A", "", 64, "K.INI"), "1");
    EXPECT_EQ(files.GetInt("S", "B", 0, "K.INI"), 2);
    EXPECT_EQ(files.Keys("S", "K.INI").size(), 2u);
  }
  const int once = reads_of_k;
  SetReadFault(nullptr);
  EXPECT_LE(once, 2) << "a read of the whole file, and the read that finds its end";

  // Written here: read back at once.
  ASSERT_TRUE(files.WriteString("S", "A", "3", "K.INI"));
  EXPECT_EQ(files.GetString("S", "A", "", 64, "K.INI"), "3");
  ASSERT_TRUE(files.DeleteKey("S", "B", "K.INI"));
  EXPECT_EQ(files.GetInt("S", "B", -1, "K.INI"), -1);

  // Written by another program in place: the same size, the time set back as it was.
  for (const char* value : {"4", "5", "6"}) {
    Settle(file);
    const auto settled = std::filesystem::last_write_time(file);
    EXPECT_NE(files.GetString("S", "A", "", 64, "K.INI"), value);
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << "[S]\nA=" << value;
    std::filesystem::last_write_time(file, settled);
    EXPECT_EQ(files.GetString("S", "A", "", 64, "K.INI"), value);
  }
  // Read just after a change, then changed again within the same time.
  dir.Write("K.INI", "[S]\nA=7\n");
  const auto changed = std::filesystem::last_write_time(file);
  EXPECT_EQ(files.GetString("S", "A", "", 64, "K.INI"), "7");
  dir.Write("K.INI", "[S]\nA=8\n");
  std::filesystem::last_write_time(file, changed);
  EXPECT_EQ(files.GetString("S", "A", "", 64, "K.INI"), "8");
  // Replaced through a rename, as editors and this program write.
  dir.Write("NEW", "[S]\nA=9\n");
  std::filesystem::rename(dir / "NEW", file);
  EXPECT_EQ(files.GetString("S", "A", "", 64, "K.INI"), "9");
}

// A kept file that can no longer be read gives what an unreadable file gives: the
// defaults, and the failed read told.
TEST(ProfileFileKept, AFileThatTurnsUnreadableGivesTheDefaults) {
  TempDir dir;
  const auto file = dir.Write("K.INI", "[S]\nA=1\n");
  Settle(file);
  const ProfileFiles files(dir.path());
  EXPECT_EQ(files.GetString("S", "A", "d", 64, "K.INI"), "1");
  std::filesystem::remove(file);
  EXPECT_EQ(files.GetString("S", "A", "d", 64, "K.INI"), "d");
  EXPECT_EQ(files.ReadProblem("K.INI").kind, FileProblem::kNotFound);

  dir.Write("K.INI", "[S]\nA=1\n");
  Settle(file);
  EXPECT_EQ(files.GetString("S", "A", "d", 64, "K.INI"), "1");
  if (::geteuid() == 0) GTEST_SKIP() << "root reads files of mode 000";
  std::filesystem::permissions(file, std::filesystem::perms::none);
  EXPECT_EQ(files.GetString("S", "A", "d", 64, "K.INI"), "d");
  EXPECT_EQ(files.FailedRead().kind, FileProblem::kUnreadable);
  EXPECT_FALSE(files.WriteString("S", "A", "2", "K.INI"));
}

// Threads that write keys of one file at once lose none of them, and leave no temporary
// file; readers meanwhile see each value either before or after its write.
TEST(ProfileFileKept, WritesFromManyThreadsAllLand) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  ASSERT_TRUE(files.WriteString("S", "Start", "1", "K.INI"));
  constexpr int kThreads = 6, kKeys = 20;
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = "T" + std::to_string(t) + "K" + std::to_string(k);
        if (!files.WriteString("S", key, std::to_string(k), "K.INI")) ++failed;
        if (files.GetString("S", key, "", 64, "K.INI") != std::to_string(k)) ++failed;
        if (files.GetString("S", "Start", "", 64, "K.INI") != "1") ++failed;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(files.Keys("S", "K.INI").size(), std::size_t{kThreads * kKeys + 1});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A name with any directory part is taken as it stands: "sub/X.INI" stays relative and is not
// looked up under /settings.
TEST(ProfileFileNames, BareNamesLiveInTheSettingsDirectory) {
  const ProfileFiles files("/settings");
  EXPECT_EQ(files.Resolve("KELIDON.INI"), std::filesystem::path("/settings/KELIDON.INI"));
  EXPECT_EQ(files.Resolve("/elsewhere/X.INI"), std::filesystem::path("/elsewhere/X.INI"));
  EXPECT_EQ(files.Resolve("sub/X.INI"), std::filesystem::path("sub/X.INI"));
}

// The first source that is not empty wins. The option and the environment value are used as they
// are, while the XDG directory gets "kelidon" added and the home directory ".config/kelidon".
TEST(SettingsDirectory, OptionThenEnvironmentThenXdgThenHome) {
  struct Case {
    std::string_view option, env, xdg, home, expected;
  } cases[] = {
      {"/opt", "/env", "/xdg", "/home/u", "/opt"},
      {"", "/env", "/xdg", "/home/u", "/env"},
      {"", "", "/xdg", "/home/u", "/xdg/kelidon"},
      {"", "", "", "/home/u", "/home/u/.config/kelidon"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseSettingsDirectory(c.option, c.env, c.xdg, c.home),
              std::filesystem::path(c.expected));
}

TEST(SettingsDirectory, IsCreatedWhenMissing) {
  TempDir dir;
  std::string error;
  // Neither "a" nor "a/b" exists yet, so the parent has to be created as well.
  const auto made = OpenSettingsDirectory((dir / "a/b").string(), &error);
  ASSERT_TRUE(made) << error;
  EXPECT_TRUE(std::filesystem::is_directory(*made));
  dir.Write("file", "x");
  // A regular file stands where the directory should be: opening fails, and the error must name
  // the path.
  EXPECT_FALSE(OpenSettingsDirectory((dir / "file").string(), &error));
  EXPECT_NE(error.find("file"), std::string::npos);
}

}  // namespace
}  // namespace kelidon::config
