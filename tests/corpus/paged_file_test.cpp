#include "corpus/paged_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/located_file.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::corpus {
namespace {

using config::Store;
using testing::TempDir;

// A TLG corpus with a hard-disk copy in hd/ and a "CD" mounted at cd/.
struct Corpus {
  // Must stay declared before profile, whose initializer calls dir.path(); members are built in
  // declaration order.
  TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  Corpus() {
    std::filesystem::create_directories(dir / "hd");
    std::filesystem::create_directories(dir / "cd");
    profile.SetHardDisk(Store::kTlgTexts, (dir / "hd").string());
    // The CD path ends in a slash and the hard-disk path does not, so the path checks cover both
    // ways of joining a directory to a name.
    profile.SetCompactDisk(Store::kTlgTexts, (dir / "cd").string() + "/");
  }
};

// Bytes 0, 1, 2, ... 255, 0, 1, ...: every offset tells its value.
std::string Counting(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xFF);
  return s;
}

TEST(LocatedFile, TriesTheFirstLocationThenTheSecond) {
  Corpus c;
  c.dir.Write("cd/AUTHTAB.DIR", "cd copy");
  LocatedFile on_cd(c.profile, "AUTHTAB.DIR", kTlg, true);
  ASSERT_TRUE(on_cd.found());
  EXPECT_EQ(on_cd.path(), (c.dir / "cd/AUTHTAB.DIR").string());

  // The CD copy is still there, so this shows that the hard disk wins when both locations hold the
  // name.
  c.dir.Write("hd/AUTHTAB.DIR", "hard disk copy");
  LocatedFile on_hd(c.profile, "AUTHTAB.DIR", kTlg, true);
  EXPECT_EQ(on_hd.path(), (c.dir / "hd/AUTHTAB.DIR").string());
  EXPECT_EQ(on_hd.length(), 14);

  // The hd/ copy still exists, but an empty setting takes that location out of the search and the
  // CD copy is found again.
  c.profile.SetHardDisk(Store::kTlgTexts, "");
  LocatedFile skip_empty(c.profile, "AUTHTAB.DIR", kTlg, true);
  EXPECT_EQ(skip_empty.path(), (c.dir / "cd/AUTHTAB.DIR").string());

  LocatedFile missing(c.profile, "NONE.DIR", kTlg, true);
  EXPECT_FALSE(missing.found());
  EXPECT_EQ(missing.error(), LocatedFile::kNotTried);
  EXPECT_EQ(missing.length(), -1);
  char b;
  EXPECT_EQ(missing.read(0, 1, &b), 0u);
}

// The path a lookup of NAME on the hard disk finds, relative to hd/; "" when none.
std::string Found(const Corpus& c, const std::string& name) {
  LocatedFile f(c.profile, name, kTlg, true);
  return f.found() ? std::filesystem::relative(f.path(), c.dir / "hd").string() : "";
}

// The directory's time set back, as on a disk copied long ago: its listing is kept.
void Settle(const std::filesystem::path& dir) {
  std::filesystem::last_write_time(
      dir, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(60));
}

// A name is found whatever its case on disk, through a listing of the directory that is
// kept between lookups: a file added, renamed or removed since is seen, and so is one added
// within a time step of the listing (on a file system that keeps coarse times, the
// directory's time then stays the same). An exact name is taken before any other.
TEST(LocatedFile, FindsANameWhateverItsCaseOnDisk) {
  Corpus c;
  const std::filesystem::path hd = c.dir / "hd";
  c.dir.Write("hd/tlg0012.txt", "lower");
  c.dir.Write("hd/TLG0001.TXT", "upper");
  c.dir.Write("hd/tlg0001.txt", "lower");
  Settle(hd);
  EXPECT_EQ(Found(c, "TLG0012.TXT"), "tlg0012.txt");
  EXPECT_EQ(Found(c, "Tlg0012.Txt"), "tlg0012.txt");
  EXPECT_EQ(Found(c, "TLG0001.TXT"), "TLG0001.TXT");
  EXPECT_EQ(Found(c, "tlg0001.txt"), "tlg0001.txt");
  EXPECT_EQ(Found(c, "TLG0016.TXT"), "");

  c.dir.Write("hd/tlg0016.txt", "added");
  EXPECT_EQ(Found(c, "TLG0016.TXT"), "tlg0016.txt");
  std::filesystem::rename(hd / "tlg0012.txt", hd / "Tlg0012.Txt");
  Settle(hd);
  EXPECT_EQ(Found(c, "TLG0012.TXT"), "Tlg0012.Txt");
  std::filesystem::remove(hd / "Tlg0012.Txt");
  EXPECT_EQ(Found(c, "TLG0012.TXT"), "");

  // Listed just after a change, then changed again within the same time.
  c.dir.Write("hd/tlg0059.txt", "changed");
  const auto changed = std::filesystem::last_write_time(hd);
  EXPECT_EQ(Found(c, "TLG0003.TXT"), "");
  c.dir.Write("hd/tlg0003.txt", "added");
  std::filesystem::last_write_time(hd, changed);
  EXPECT_EQ(Found(c, "TLG0003.TXT"), "tlg0003.txt");
}

// Search workers look names up at once, while the directory changes.
TEST(LocatedFile, FindsNamesFromManyThreadsAtOnce) {
  Corpus c;
  constexpr int kNames = 40;
  for (int i = 0; i < kNames; ++i) c.dir.Write("hd/tlg" + std::to_string(1000 + i) + ".txt", "x");
  Settle(c.dir / "hd");
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 8; ++t)
    workers.emplace_back([&, t] {
      for (int n = 0; n < 200; ++n) {
        const std::string key = std::to_string(1000 + (n * 7 + t) % kNames);
        if (Found(c, "TLG" + key + ".TXT") != "tlg" + key + ".txt") ++wrong;
      }
    });
  for (int n = 0; n < 20; ++n) c.dir.Write("hd/other" + std::to_string(n), "x");
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(wrong, 0);
}

TEST(LocatedFile, OpensOnlyForEachReadAndReportsAVanishedFile) {
  Corpus c;
  c.dir.Write("hd/X.TXT", "abcdef");
  LocatedFile f(c.profile, "X.TXT", kTlg, /*close_after_opening=*/true);
  EXPECT_FALSE(f.is_open());
  char buf[4] = {};
  EXPECT_EQ(f.read(2, 3, buf), 3u);
  EXPECT_EQ(std::string(buf, 3), "cde");
  EXPECT_FALSE(f.is_open());
  // Offset 5 of a six-byte file leaves one byte, so a request for three returns 1; a start past
  // the end returns 0.
  EXPECT_EQ(f.read(5, 3, buf), 1u) << "a read is cut at the end";
  EXPECT_EQ(f.read(100, 3, buf), 0u);

  // Nothing is held open between reads, so the next read has to reopen the path and is the first
  // to notice that the file is gone.
  std::filesystem::remove(c.dir / "hd/X.TXT");
  EXPECT_EQ(f.read(0, 1, buf), 0u);
  EXPECT_EQ(f.error(), LocatedFile::kReopenFailed);
}

TEST(LocatedFile, ADirectoryIsNotAFile) {
  Corpus c;
  std::filesystem::create_directories(c.dir / "hd/AUTHTAB.DIR");
  EXPECT_FALSE(LocatedFile(c.profile, "AUTHTAB.DIR", kTlg, true).found());
}

// The status a corpus reader takes for each odd file in place of its file.
int StatusFor(testing::OddKind kind) {
  // A pipe, a directory and a device exist but are not regular files; a dangling link has no
  // target; a looping link cannot be resolved at all. A link to a regular file is read like the
  // file itself.
  switch (kind) {
    case testing::OddKind::kNamedPipe:
    case testing::OddKind::kDirectory:
    case testing::OddKind::kLinkToDevice:
      return kNotRegular;
    case testing::OddKind::kDanglingLink:
      return kNotFound;
    case testing::OddKind::kLoopingLink:
      return kUnreadable;
    case testing::OddKind::kLinkToFile:
      break;
  }
  return kUsable;
}

TEST(PagedFileOpen, ANameThatIsNoRegularFileIsToldAndNeverWaitedOn) {
  for (const testing::OddFile& odd : testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    Corpus c;
    const auto text = c.dir.Write("real/TLG0012.TXT", Counting(2 * kBlockSize));
    testing::MakeOddFile(odd.kind, c.dir / "hd/TLG0012.TXT", text);
    // Opening a named pipe for reading normally blocks until a writer appears, so the work runs
    // under a time limit and a hang becomes a failed assertion instead of a stuck test run.
    const auto answer = testing::AnswerWithin([&] {
      PagedFile f(c.profile, kPageCapacity, "TLG0012.TXT", kTlg, true, PagedFile::kPaged, 1);
      return std::to_string(f.status()) + "|" + f.file().problem().Describe() + "|" +
             std::to_string(f.byte(kBlockSize + 1));
    });
    ASSERT_TRUE(answer) << "the open waited";
    // In the Counting pattern the byte at kBlockSize + 1 is 1, the block size being a multiple of
    // 256. A file that could not be opened gives 0 there, so the last field tells real data from
    // none.
    const bool reads = StatusFor(odd.kind) == kUsable;
    EXPECT_EQ(*answer, std::to_string(StatusFor(odd.kind)) + "|" + std::string(odd.problem) + "|" +
                           (reads ? "1" : "0"));
  }
}

TEST(LocatedFile, AnOddNameInTheFirstLocationLeavesTheSecondAndIsToldWithoutIt) {
  Corpus c;
  testing::MakeOddFile(testing::OddKind::kNamedPipe, c.dir / "hd/AUTHTAB.DIR");
  c.dir.Write("cd/AUTHTAB.DIR", "cd copy");
  const auto answer = testing::AnswerWithin([&] {
    LocatedFile on_cd(c.profile, "AUTHTAB.DIR", kTlg, true);
    std::string out = on_cd.path() + "|" + on_cd.problem().Describe() + "|";
    // With the CD copy gone no location is usable, and the second lookup should name the pipe in
    // hd/ as the problem.
    std::filesystem::remove(c.dir / "cd/AUTHTAB.DIR");
    LocatedFile nowhere(c.profile, "AUTHTAB.DIR", kTlg, true);
    return out + nowhere.path() + "|" + nowhere.problem().Describe();
  });
  ASSERT_TRUE(answer) << "the open waited";
  // The empty field between the two bars is the first lookup's problem: a pipe passed over on the
  // way to a good file is not reported.
  EXPECT_EQ(*answer, (c.dir / "cd/AUTHTAB.DIR").string() + "||" +
                         (c.dir / "hd/AUTHTAB.DIR").string() +
                         "|not a regular file (a named pipe)");
}

TEST(LocatedFile, AFileReplacedByANamedPipeBetweenReadsIsNotWaitedOn) {
  Corpus c;
  c.dir.Write("hd/X.TXT", "abcdef");
  LocatedFile f(c.profile, "X.TXT", kTlg, /*close_after_opening=*/true);
  ASSERT_TRUE(f.found());
  std::filesystem::remove(c.dir / "hd/X.TXT");
  testing::MakeOddFile(testing::OddKind::kNamedPipe, c.dir / "hd/X.TXT");
  const auto answer = testing::AnswerWithin([&] {
    char b[4];
    // The read must run before the other calls, because its failed reopening is what sets the
    // error and the problem and turns the length to -1.
    const std::size_t got = f.read(0, 3, b);
    return std::to_string(got) + "|" + std::to_string(f.error()) + "|" + f.problem().Describe() +
           "|" + std::to_string(f.length());
  });
  ASSERT_TRUE(answer) << "the reopening waited";
  EXPECT_EQ(*answer, "0|" + std::to_string(LocatedFile::kReopenFailed) +
                         "|not a regular file (a named pipe)|-1");
}

TEST(PagedFileOpen, StatusesForNamesFilesAndLengths) {
  Corpus c;
  c.dir.Write("hd/SHORT.IDT", std::string(100, 'x'));
  // The minimum is held against the file's length only in whole mode: 100 bytes fail a minimum of
  // 2048 and pass one of 100, while paged mode opens the same file with a minimum of 8192.
  struct Case {
    std::string_view name;
    PagedFile::Mode mode;
    std::size_t minimum;
    int status;
  } cases[] = {
      {"", PagedFile::kWhole, 1, kNoName},
      {"MISSING.IDT", PagedFile::kWhole, 1, kNotFound},
      {"SHORT.IDT", PagedFile::kWhole, 2048, kTooShort},
      {"SHORT.IDT", PagedFile::kWhole, 100, kUsable},
      {"SHORT.IDT", PagedFile::kPaged, 8192, kUsable},  // pages load on demand
  };
  for (const Case& k : cases) {
    PagedFile f(c.profile, 65535, k.name, kTlg, true, k.mode, k.minimum);
    EXPECT_EQ(f.status(), k.status) << k.name << " mode " << k.mode;
  }
  // Passing false puts off the opening, so the status stays kNotOpened until open() is given a
  // name. The expanded name is kept even when that open fails.
  PagedFile unopened(c.profile, 100, "SHORT.IDT", kTlg, false, PagedFile::kWhole, 1);
  EXPECT_EQ(unopened.status(), kNotOpened);
  EXPECT_EQ(unopened.open("*0012.TXT"), kNotFound);
  EXPECT_EQ(unopened.file_name(), "TLG0012.TXT") << "a leading * takes the kind's prefix";
}

TEST(PagedFileWhole, AFileOfExactlyTheCapacityIsReadWithItsTerminatingZero) {
  Corpus c;
  c.dir.Write("hd/A.DIR", std::string(4096, 'A'));
  PagedFile f(c.profile, 4096, "A.DIR", kTlg, true, PagedFile::kWhole, 1);
  ASSERT_EQ(f.status(), kUsable);
  EXPECT_EQ(f.loaded(), 4096u);
  EXPECT_EQ(f.data()[4095], 'A');
  // The buffer needs one byte more than its capacity, so that a file that fills it exactly still
  // ends in a zero.
  EXPECT_EQ(f.data()[4096], 0);

  // A longer file is read up to the capacity only.
  c.dir.Write("hd/B.DIR", std::string(5000, 'B'));
  PagedFile g(c.profile, 4096, "B.DIR", kTlg, true, PagedFile::kWhole, 1);
  EXPECT_EQ(g.loaded(), 4096u);
  EXPECT_EQ(g.ensure(4096, 1), kUsable) << "the terminating zero may be asked for";
  EXPECT_EQ(g.ensure(4097, 1), kShortRead);
  // ensure() accepts the terminating zero at 4096, but bytes() hands out file data only, so a run
  // starting there is empty. From 4090 six bytes remain, 4090 to 4095.
  EXPECT_TRUE(g.bytes(4096, 10).empty());
  EXPECT_EQ(g.bytes(4090, 10), std::string(6, 'B')) << "a run is cut at the data's end";
}

TEST(PagedFilePaged, PagesAreTwoBlocksAndTheLastShortPageIsReported) {
  Corpus c;
  const std::string data = Counting(3 * kBlockSize + 100);
  c.dir.Write("hd/T.TXT", data);
  PagedFile f(c.profile, kPageCapacity, "T.TXT", kTlg, true, PagedFile::kPaged, kBlockSize);
  ASSERT_EQ(f.status(), kUsable);

  // A miss going forward keeps the block before the one needed, going back the one after
  // it: a page of lines that straddles two blocks is served without reloading.
  EXPECT_EQ(f.ensure(kBlockSize + 5, 10), kUsable);
  // Offset kBlockSize + 5 lies in block 1, so the page holds blocks 0 and 1.
  EXPECT_EQ(f.page_start(), 0);
  EXPECT_EQ(f.loaded(), kPageCapacity - 8);
  // Offset 2 * kBlockSize + 70 lies in block 2, just past that page; byte() loads blocks 1 and 2
  // by itself, and the page start moves to block 1.
  EXPECT_EQ(f.byte(2 * kBlockSize + 70), static_cast<unsigned char>((2 * kBlockSize + 70) & 0xFF));
  EXPECT_EQ(f.page_start(), static_cast<std::int64_t>(kBlockSize));
  EXPECT_EQ(f.ensure(kBlockSize - 1, 1), kUsable);
  EXPECT_EQ(f.page_start(), 0);

  // A page of the last block alone holds 100 bytes, fewer than the minimum of one block.
  EXPECT_EQ(f.load(3 * kBlockSize, kBlockSize), kShortRead);
  EXPECT_EQ(f.status(), kShortRead);
  EXPECT_EQ(f.loaded(), 100u);
  // The reader comes back once a full page is read again.
  EXPECT_EQ(f.ensure(0, 1), kUsable);

  // A count other than a block aligns to itself; 512 bytes are below the minimum.
  EXPECT_EQ(f.load(1000, 512), kShortRead);
  // 1000 is rounded down to a multiple of 512, which gives 512. The bytes are in the buffer even
  // though the result is kShortRead.
  EXPECT_EQ(f.page_start(), 512);
  EXPECT_EQ(f.loaded(), 512u);
}

TEST(PagedFileBytes, RunsAreCutTo1023AndUnreadableRangesAreZeros) {
  Corpus c;
  c.dir.Write("hd/T.TXT", Counting(kBlockSize * 2));
  PagedFile f(c.profile, kPageCapacity, "T.TXT", kTlg, true, PagedFile::kPaged, 1);
  // The file has far more than 1023 bytes after offset 10, so the cut comes from the limit on a
  // run and not from the end of the data.
  EXPECT_EQ(f.bytes(10, 5000).size(), 1023u);
  EXPECT_EQ(f.bytes(10, 3), std::string("\x0a\x0b\x0c"));
  const std::string_view none = f.bytes(1 << 20, 10);
  EXPECT_TRUE(none.empty());
  // The empty view still points at 1024 readable zeros, so a caller that looks at data() without
  // checking the size finds zeros there.
  EXPECT_EQ(std::string(none.data(), 1024), std::string(1024, '\0'));
  EXPECT_EQ(f.byte(1 << 20), 0);
  EXPECT_TRUE(f.bytes(-5, 3).empty());
}

TEST(PagedFileVerify, NoticesAnotherDiskOrAVanishedFile) {
  Corpus c;
  c.dir.Write("hd/AUTHTAB.DIR", "*TLG\0rest");
  PagedFile f(c.profile, 4096, "AUTHTAB.DIR", kTlg, true, PagedFile::kWhole, 4);
  ASSERT_EQ(f.status(), kUsable);
  EXPECT_EQ(f.verify(), kUsable);
  // The explicit length of 9 keeps the zero and the text after it. The path is unchanged, so only
  // the content can show that the file is a different one.
  c.dir.Write("hd/AUTHTAB.DIR", std::string("*LAT\0rest", 9));
  EXPECT_EQ(f.verify(), kChanged);
  // Two bytes are too few to compare with the tag, and verify() answers as it does for a removed
  // file.
  c.dir.Write("hd/AUTHTAB.DIR", "*T");
  EXPECT_EQ(f.verify(), kNotFound);
  std::filesystem::remove(c.dir / "hd/AUTHTAB.DIR");
  EXPECT_EQ(f.verify(), kNotFound);
  // verify() also stores its result, so later callers of status() see the loss.
  EXPECT_EQ(f.status(), kNotFound);
}

}  // namespace
}  // namespace kelidon::corpus
