/*
 * Checks opening and reading of regular files through OpenRegularFile and ReadWholeFile, which
 * report through a FileProblem. The tests make their files in a fresh TempDir and compare the
 * problem's kind or wording and the bytes left in the caller's string. Odd files run under
 * AnswerWithin, so an open that blocks fails the test instead of hanging it.
 */
#include "config/regular_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::config {
namespace {

using testing::AnswerWithin;
using testing::TempDir;

TEST(RegularFile, RefusesAtOnceWhatIsNoRegularFileAndFollowsLinksToOne) {
  TempDir dir;
  const auto regular = dir.Write("real.txt", "bytes");
  int n = 0;
  for (const testing::OddFile& odd : testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    // The counter gives every odd file its own name, since all of them share one directory.
    const auto path = dir / ("odd" + std::to_string(++n));
    testing::MakeOddFile(odd.kind, path, regular);
    // Both ways in: the descriptor the paged readers keep, and a small file read whole.
    const auto answer = AnswerWithin([&] {
      FileProblem opened;
      const int fd = OpenRegularFile(path, &opened);
      if (fd >= 0) ::close(fd);
      std::string bytes;
      const FileProblem read = ReadWholeFile(path, 100, bytes);
      return opened.Describe() + "|" + read.Describe() + "|" + bytes;
    });
    ASSERT_TRUE(answer) << "the open waited";
    const std::string problem(odd.problem);
    // A row with an empty problem must yield ||bytes; a refusal shows its wording twice and leaves
    // the string empty.
    EXPECT_EQ(*answer, problem + "|" + problem + "|" + (problem.empty() ? "bytes" : ""));
  }
}

TEST(RegularFile, TellsMissingAndTooLargeFilesApart) {
  TempDir dir;
  const auto file = dir.Write("four.txt", "1234");
  std::string bytes;
  EXPECT_EQ(ReadWholeFile(dir / "none.txt", 10, bytes).Describe(), "not found");
  EXPECT_TRUE(ReadWholeFile(dir / "none.txt", 10, bytes).Absent());
  // A path below a regular file counts as missing too, though the system reports it with a
  // different error.
  EXPECT_EQ(ReadWholeFile(dir / "four.txt/under", 10, bytes).Describe(), "not found");

  // The limit is inclusive: 4 takes the 4-byte file whole, while 3 reports kTooLarge and still
  // leaves the first 3 bytes.
  struct Case {
    std::size_t limit;
    FileProblem::Kind kind;
    std::string bytes;
  } cases[] = {{5, FileProblem::kNone, "1234"},
               {4, FileProblem::kNone, "1234"},
               {3, FileProblem::kTooLarge, "123"},
               {0, FileProblem::kTooLarge, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const FileProblem problem = ReadWholeFile(file, c.limit, bytes);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(bytes, c.bytes);
  }
  EXPECT_EQ(ReadWholeFile(file, 3, bytes).Describe(), "too large (more than 3 bytes)");
  EXPECT_EQ(ReadWholeFile(dir.Write("empty.txt", ""), 0, bytes).kind, FileProblem::kNone);
}

TEST(RegularFile, TellsAFileItMayNotRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  const auto file = dir.Write("secret.txt", "1234");
  std::string bytes;
  ::chmod(file.c_str(), 0);
  const FileProblem refused = ReadWholeFile(file, 10, bytes);
  EXPECT_EQ(refused.kind, FileProblem::kUnreadable);
  EXPECT_EQ(refused.Describe(), "cannot be read (permission denied)");
}

}  // namespace
}  // namespace kelidon::config
