/*
 * Checks how a UserProfile moves between memory and INI files in a temporary directory. The
 * identifier given to SetUserId picks the file, so these tests set it before Load, Save or
 * SaveSettings. Load answers 1 for a configured file and 0 otherwise. Round trips save from one
 * profile and load into a second, so the values can only have come from disk. The last tests cover
 * new-profile defaults, the locations for each corpus kind, path joining and the multi-user
 * switch.
 */
#include "config/user_profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "corpus/corpus_kind.h"
#include "support/temp_dir.h"

namespace kelidon::config {
namespace {

using testing::TempDir;

// Runs a test body with a given working directory and home, restoring both after.
class ScopedPlace {
 public:
  // Both old values are taken before the body changes anything. An unset HOME is remembered as an
  // empty string, because getenv then returns null and a std::string must not be built from null.
  ScopedPlace(const std::filesystem::path& cwd, const std::string& home)
      : old_cwd_(std::filesystem::current_path()), old_home_(std::getenv("HOME") ? std::getenv("HOME") : "") {
    std::filesystem::current_path(cwd);
    ::setenv("HOME", home.c_str(), 1);
  }
  // Tests declare a ScopedPlace after the TempDir it points into, so it is destroyed first and the
  // process has left that directory before TempDir goes.
  ~ScopedPlace() {
    std::filesystem::current_path(old_cwd_);
    ::setenv("HOME", old_home_.c_str(), 1);
  }

 private:
  std::filesystem::path old_cwd_;
  std::string old_home_;
};

// HardDisk and CompactDisk hold the same keys with different paths, so a value read from the wrong
// section shows up. Maximize, the margin keys and TextSize are left out and take their defaults.
constexpr std::string_view kConfigured =
    "[Configuration]\nUserID=sys\nDriveLetter=/media/cdrom\n"
    "[HardDisk]\nPHI5=/data/phi5\nPHI6=/data/phi6\nTLGC=/data/tlg\nTLGINX=/data/tlgidx\n"
    "Founders=/data/ffr\n"
    "[CompactDisk]\nPHI5=/cd/phi5\nPHI6=/cd/phi6\nTLGC=/cd/tlg\nTLGINX=/cd/tlgidx\n"
    "[Default]\nOutputFilesPath=/out/\nWordProcessor=WordPerfect\nWordProcessorPath=lowriter\n"
    "[Settings]\nFavoriteCD=TLG\nConversionType=Beta Code\nSearchString=LO/GOS\n"
    "InfixMode=2\nSearchLanguage=g\n";

TEST(UserProfileFiles, NamesFollowTheUserIdentifier) {
  UserProfile p(ProfileFiles("/s"));
  // Only the exact lower-case sys maps to KELIDON.INI; SYS gets a file named after itself, as abc
  // does.
  struct Case {
    std::string_view id, settings, user;
  } cases[] = {{"sys", "KELIDON.INI", "KELsys.INI"},
               {"SYS", "KELSYS.INI", "KELSYS.INI"},
               {"abc", "KELabc.INI", "KELabc.INI"}};
  for (const Case& c : cases) {
    p.SetUserId(std::string(c.id));
    EXPECT_EQ(p.SettingsFileName(), c.settings);
    EXPECT_EQ(p.UserFileName(), c.user);
  }
}

TEST(UserProfileLoad, ReadsEveryKey) {
  TempDir dir;
  dir.Write("KELIDON.INI", kConfigured);
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("sys");
  ASSERT_EQ(p.Load(), 1);
  EXPECT_EQ(p.AutoselectionLocation(), "/media/cdrom");
  EXPECT_EQ(p.HardDisk(Store::kTlgTexts), "/data/tlg");
  EXPECT_EQ(p.CompactDisk(Store::kTlgIndex), "/cd/tlgidx");
  EXPECT_EQ(p.HardDisk(Store::kFounders), "") << "founders are written, never read back";
  EXPECT_EQ(p.OutputFilesPath(), "/out/");
  EXPECT_EQ(p.WordProcessorValue(), kWordPerfect);
  EXPECT_EQ(p.WordProcessorPath(), "lowriter");
  EXPECT_EQ(p.ChosenCorpus(), "TLG");
  // Raw display is no key of its own: it follows from ConversionType=Beta Code.
  EXPECT_TRUE(p.IsRawDisplay());
  EXPECT_EQ(p.SearchString(), "LO/GOS");
  EXPECT_EQ(p.SearchModeValue(), kSuffixMode);
  EXPECT_EQ(p.SearchLanguage(), 'g');
  EXPECT_EQ(p.Maximize(), 1) << "a missing Maximize is 1";
  EXPECT_EQ(p.LastFileName(), "KELIDON.INI");
}

TEST(UserProfileLoad, AShortUserIdMeansNotConfiguredAndChangesNothing) {
  TempDir dir;
  // The stored identifier ab is too short, so Load must stop before it takes FavoriteCD=PHI5 or
  // replaces the identifier abc.
  dir.Write("KELabc.INI", "[Configuration]\nUserID=ab\n[Settings]\nFavoriteCD=PHI5\n");
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("abc");
  p.SetChosenCorpus("TLG");
  EXPECT_EQ(p.Load(), 0);
  EXPECT_EQ(p.ChosenCorpus(), "TLG");
  EXPECT_EQ(p.UserId(), "abc");
  p.SetUserId("xyz");
  EXPECT_EQ(p.Load(), 0) << "a missing file is not configured either";
}

TEST(UserProfileLoad, ValuesAreClampedMappedAndCut) {
  TempDir dir;
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("abc");
  // Each line is the only setting in its file: 7 comes down to kExactMode, -2 comes up to
  // kAnyMode, and of lat only the first letter is kept.
  struct Case {
    std::string_view line;
    std::int32_t mode, processor;
    char language;
  } cases[] = {
      {"InfixMode=7", kExactMode, kNoWordProcessor, 0},
      {"InfixMode=-2", kAnyMode, kNoWordProcessor, 0},
      {"SearchLanguage=lat", kAnyMode, kNoWordProcessor, 'l'},
  };
  for (const Case& c : cases) {
    dir.Write("KELabc.INI",
              "[Configuration]\nUserID=abc\n[Settings]\n" + std::string(c.line) + "\n");
    ASSERT_EQ(p.Load(), 1);
    EXPECT_EQ(p.SearchModeValue(), c.mode) << c.line;
    EXPECT_EQ(p.SearchLanguage(), c.language) << c.line;
  }
  // An unknown word processor keeps the value in memory; an empty one is none.
  p.SetWordProcessor(kAmiPro);
  dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n[Default]\nWordProcessor=Other\n");
  p.Load();
  EXPECT_EQ(p.WordProcessorValue(), kAmiPro);
  dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n[Default]\nWordProcessor=\n");
  p.Load();
  EXPECT_EQ(p.WordProcessorValue(), kNoWordProcessor);
  // Texts keep 63 characters; locations and paths the length of a real directory path.
  const std::string mount = "/run/media/reader/TLG_E_CD/" + std::string(300, 'd');
  dir.Write("KELabc.INI", "[Configuration]\nUserID=abcdefghijklmnopq\nDriveLetter=" + mount +
                              "\n[HardDisk]\nTLGC=" + std::string(2000, 'p') +
                              "\n[Settings]\nSearchString=" + std::string(200, 'A') + "\n");
  ASSERT_EQ(p.Load(), 1);
  // The mount path has 27 + 300 = 327 characters and comes back whole, while 2000 letters p are
  // cut to 1023 and 200 letters A to 63.
  EXPECT_EQ(p.AutoselectionLocation(), mount);
  EXPECT_EQ(p.HardDisk(Store::kTlgTexts), std::string(1023, 'p'));
  EXPECT_EQ(p.SearchString(), std::string(63, 'A'));
}

TEST(UserProfileSave, WritesEveryKeyInOrderAndTheLanguageBack) {
  TempDir dir;
  dir.Write("KELIDON.INI", kConfigured);
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("sys");
  ASSERT_EQ(p.Load(), 1);
  p.SetSearchLanguage('l');
  p.SetMaximize(5);
  // Saved into a fresh file, the keys appear in the order they are written.
  p.SetUserId("new");
  p.Save();
  // Founders is written empty in both sections, since Load did not take /data/ffr into memory.
  // Keys that were never set are written too, with an empty value or their default.
  EXPECT_EQ(dir.Read("KELnew.INI"),
            "[Configuration]\nUserID=new\nDriveLetter=/media/cdrom\n"
            "[HardDisk]\nPHI5=/data/phi5\nPHI6=/data/phi6\nTLGC=/data/tlg\nTLGINX=/data/tlgidx\n"
            "Founders=\n"
            "[CompactDisk]\nPHI5=/cd/phi5\nPHI6=/cd/phi6\nTLGC=/cd/tlg\nTLGINX=/cd/tlgidx\n"
            "Founders=\n"
            "[Default]\nReferenceType=\nOutputDevice=\nOutputFilesPath=/out/\nOutputFile=\n"
            "AppendFile=\nMaximize=1\nWordProcessor=WordPerfect\nWordProcessorPath=lowriter\n"
            "[Settings]\nFavoriteCD=TLG\nConversionType=Beta Code\nSearchString=LO/GOS\n"
            "InfixMode=2\nSearchLanguage=l\nLastCDSearched=\nLastKnownCD=\n"
            "ConcordanceWord=\nConcordanceLanguage=\nMarginCitations=1\n"
            "MarginCitationsInCopies=0\nTextSize=100\n");
  UserProfile again{ProfileFiles(dir.path())};
  again.SetUserId("new");
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(again.SavedEntries().size(), p.SavedEntries().size());
  // Entries are compared by position, so both profiles must list them in the same order. Founders
  // is left out because a load does not bring it back.
  for (std::size_t i = 0; i < p.SavedEntries().size(); ++i) {
    if (p.SavedEntries()[i].key == "Founders") continue;
    EXPECT_EQ(again.SavedEntries()[i].value, p.SavedEntries()[i].value)
        << p.SavedEntries()[i].key;
  }
}

TEST(UserProfileSave, OutOfRangeWordProcessorIsNotWritten) {
  TempDir dir;
  dir.Write("KELIDON.INI", "[Default]\nWordProcessor=WordForWindows\n");
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("sys");
  // The value 9 matches no known word processor, so Save must skip the key and leave what the file
  // already holds.
  p.SetWordProcessor(9);
  p.Save();
  EXPECT_EQ(ProfileFiles(dir.path()).GetString("Default", "WordProcessor", "", 64, "KELIDON.INI"),
            "WordForWindows");
}

TEST(UserProfileSave, SaveSettingsWritesOnlyTheSettingsSection) {
  TempDir dir;
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("abc");
  p.SetChosenCorpus("PHI6 / 7");
  p.SetSearchMode(kPrefixMode);
  p.SaveSettings();
  EXPECT_EQ(dir.Read("KELabc.INI"),
            "[Settings]\nFavoriteCD=PHI6 / 7\nConversionType=\nSearchString=\nInfixMode=1\n"
            "SearchLanguage=\nLastCDSearched=\nLastKnownCD=\nConcordanceWord=\n"
            "ConcordanceLanguage=\nMarginCitations=1\nMarginCitationsInCopies=0\n"
            "TextSize=100\n");
}

TEST(UserProfileSave, TheConcordanceWordAndItsLanguageComeBack) {
  TempDir dir;
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("abc");
  // SaveSettings writes no UserID, and Load needs one to count the file as configured, so the file
  // must hold it first. SaveSettings must then add to the file and not replace it.
  dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n");
  p.SetConcordanceWord("A)NH/R");
  p.SetConcordanceLanguage('g');
  p.SaveSettings();
  UserProfile again{ProfileFiles(dir.path())};
  again.SetUserId("abc");
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(again.ConcordanceWord(), "A)NH/R");
  EXPECT_EQ(again.ConcordanceLanguage(), 'g');
  // An empty language reads as none, as a search language does.
  dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n[Settings]\nConcordanceLanguage=\n");
  // This profile still holds g from the load before, so the empty value has to clear the language,
  // not merely leave it alone.
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(again.ConcordanceLanguage(), '\0');
}

TEST(UserProfileLoad, MarginFlagsComeBackAndBadValuesFallBackToTheDefaults) {
  TempDir dir;
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("abc");
  dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n");
  // Both flags are set against their defaults of true and false, so a second profile that merely
  // kept its defaults would fail.
  p.SetMarginCitations(false);
  p.SetMarginCitationsInCopies(true);
  p.SaveSettings();
  UserProfile again{ProfileFiles(dir.path())};
  again.SetUserId("abc");
  ASSERT_EQ(again.Load(), 1);
  EXPECT_FALSE(again.MarginCitations());
  EXPECT_TRUE(again.MarginCitationsInCopies());
  // Missing, empty or anything but 0 and 1: the margin shows and copies stay plain.
  for (std::string_view bad : {"", "MarginCitations=\nMarginCitationsInCopies=\n",
                               "MarginCitations=yes\nMarginCitationsInCopies=2\n",
                               "MarginCitations=off\nMarginCitationsInCopies=-1\n"}) {
    // The first round has no margin keys at all while the profile still holds the flipped flags,
    // so it proves that missing keys reset them.
    dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n[Settings]\n" + std::string(bad));
    ASSERT_EQ(again.Load(), 1);
    EXPECT_TRUE(again.MarginCitations()) << bad;
    EXPECT_FALSE(again.MarginCitationsInCopies()) << bad;
  }
}

TEST(UserProfileDefaults, NewProfileLivesUnderHomeAndTheWorkingDirectory) {
  TempDir dir;
  TempDir work;
  // The working directory is reported with symbolic links resolved, so a temporary directory
  // reached through a link has to be resolved before comparing.
  const std::string cwd = std::filesystem::canonical(work.path()).string();
  ScopedPlace place(work.path(), "/home/reader");
  UserProfile p{ProfileFiles(dir.path())};
  p.SetUserId("sys");
  // SetNewProfileDefaults copies this location to every compact-disk store, but resets the corpus
  // kind and choice set next.
  p.SetAutoselectionLocation("/media/cdrom");
  p.SetCurrentCorpusKind(corpus::kTlg);
  p.SetChosenCorpus("TLG");
  p.SetNewProfileDefaults();

  EXPECT_EQ(p.ChosenCorpus(), "");
  EXPECT_EQ(p.CurrentCorpusKind(), corpus::kAutoSelect);
  EXPECT_EQ(p.HardDisk(Store::kPhi5), "/home/reader/PHI5");
  EXPECT_EQ(p.HardDisk(Store::kPhi6), "/home/reader/PHI6");
  EXPECT_EQ(p.HardDisk(Store::kTlgTexts), "/home/reader/TLG");
  EXPECT_EQ(p.HardDisk(Store::kTlgIndex), "/home/reader/TLG");
  EXPECT_EQ(p.HardDisk(Store::kFounders), "/home/reader/FOUNDERS");
  for (Store s : {Store::kPhi5, Store::kPhi6, Store::kTlgTexts, Store::kTlgIndex, Store::kFounders})
    EXPECT_EQ(p.CompactDisk(s), "/media/cdrom");
  EXPECT_EQ(p.OutputFilesPath(), cwd + "/");
  EXPECT_EQ(p.OutputFile(), cwd + "/");
  EXPECT_EQ(p.ConversionType(), "Standard");
  EXPECT_EQ(p.Maximize(), 1);
  EXPECT_EQ(p.WordProcessorValue(), kNoWordProcessor);

  // Saved at once; the founders locations do not survive the next start.
  UserProfile next{ProfileFiles(dir.path())};
  next.SetUserId("sys");
  ASSERT_EQ(next.Load(), 1);
  EXPECT_EQ(next.HardDisk(Store::kPhi5), "/home/reader/PHI5");
  EXPECT_EQ(next.HardDisk(Store::kFounders), "");
}

TEST(UserProfileLocations, EachKindHasItsPrefixAndTwoLocations) {
  TempDir work;
  const std::string cwd = std::filesystem::canonical(work.path()).string();
  ScopedPlace place(work.path(), "/home/reader");
  UserProfile p{ProfileFiles("/s")};
  p.SetAutoselectionLocation("AUTO");
  const std::string_view stores[] = {"PHI5", "PHI6", "TLGC", "TLGINX", "FFR"};
  // The index is cast to Store, so the names above must stand in the enum's order. HD- and CD-
  // make each answer tell its medium and store: kind 9 gives HD-TLGINX, then CD-TLGINX.
  for (int i = 0; i < 5; ++i) {
    p.SetHardDisk(static_cast<Store>(i), "HD-" + std::string(stores[i]));
    p.SetCompactDisk(static_cast<Store>(i), "CD-" + std::string(stores[i]));
  }
  // The text (cwd) stands for the working directory, known only at run time. Kinds 5 to 7 look
  // there first and then on the PHI5 compact disk; kinds without a store have the autoselection
  // location second.
  struct Case {
    int kind;
    std::string_view prefix, first, second;
  } cases[] = {
      {0, "", "", "AUTO"},           {1, "", "", "AUTO"},
      {2, "", "(cwd)", "AUTO"},      {3, "LAT", "HD-PHI5", "CD-PHI5"},
      {4, "", "HD-PHI6", "CD-PHI6"}, {5, "LAT", "(cwd)", "CD-PHI5"},
      {6, "LSP", "(cwd)", "CD-PHI5"}, {7, "LAT", "(cwd)", "CD-PHI5"},
      {8, "TLG", "HD-TLGC", "CD-TLGC"}, {9, "TLG", "HD-TLGINX", "CD-TLGINX"},
      {10, "", "HD-FFR", "CD-FFR"},  {11, "", "", "AUTO"},
      {12, "", "", "AUTO"},
  };
  for (const Case& c : cases) {
    const std::string first = c.first == "(cwd)" ? cwd : std::string(c.first);
    EXPECT_EQ(corpus::NamePrefix(c.kind), c.prefix) << "kind " << c.kind;
    EXPECT_EQ(corpus::FirstLocation(p, c.kind), first) << "kind " << c.kind;
    EXPECT_EQ(corpus::SecondLocation(p, c.kind), c.second) << "kind " << c.kind;
  }
}

TEST(UserProfileLocations, JoiningIgnoresTrailingSeparatorsAndTakesBothKinds) {
  // Backslashes become slashes and trailing separators are dropped before one is added. The root
  // is the edge case: / has to give /AUTHTAB.DIR, not a double slash or a relative name.
  struct Case {
    std::string_view location, expected;
  } cases[] = {
      {"/data/TLG", "/data/TLG/AUTHTAB.DIR"},  {"/data/TLG/", "/data/TLG/AUTHTAB.DIR"},
      {"/data/TLG//", "/data/TLG/AUTHTAB.DIR"}, {"\\data\\TLG\\", "/data/TLG/AUTHTAB.DIR"},
      {"/", "/AUTHTAB.DIR"},                    {"relative", "relative/AUTHTAB.DIR"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinLocation(c.location, "AUTHTAB.DIR"), c.expected);
}

TEST(MultiUser, OnlyAValueBeginningWithYCounts) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  EXPECT_FALSE(IsMultiUser(files));
  for (auto [value, expected] : {std::pair{"Yes", true}, {"y", true}, {"No", false}, {"", false}}) {
    // Each round overwrites the same key; the first letter decides, in either case.
    files.WriteString("Kelidon", "MultiUser", value, "KELIDON.INI");
    EXPECT_EQ(IsMultiUser(files), expected) << value;
  }
}

}  // namespace
}  // namespace kelidon::config
