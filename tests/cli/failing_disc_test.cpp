// kelidon-cli on a disc that fails in the middle of a file: each read of a clean run is made
// to fail in turn (an I/O error, or the file ending early), and every command must then
// either print exactly what it prints from a sound disc or say that a file could not be had
// and exit 3. Never a crash, a loop, or a failed read passed off as data (a form "not in the
// index", a shorter listing with exit 0). A read that delivers only part of what was asked
// must change nothing at all.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "config/regular_file.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace kelidon {
namespace {

enum class Failure { kNone, kError, kEndsEarly, kHalf };

std::atomic<long> reads{0};
std::atomic<long> failing_read{-1};  // counted from 1
std::atomic<Failure> failure{Failure::kNone};

std::size_t FailOneRead(const std::string& path, std::int64_t offset, std::size_t count) {
  const long n = ++reads;
  // KELIDON_TRACE_READS=1 lists the reads, to tell which file's read a failure concerns.
  if (std::getenv("KELIDON_TRACE_READS"))
    std::fprintf(stderr, "read %ld %s %lld %zu\n", n, path.c_str(), static_cast<long long>(offset),
                 count);
  if (n != failing_read.load()) return count;
  switch (failure.load()) {
    case Failure::kError:
      return config::kFailedRead;
    case Failure::kEndsEarly:
      return 0;
    case Failure::kHalf:
      return count / 2;
    case Failure::kNone:
      break;
  }
  return count;
}

using Outcome = testing::CliOutcome;
using testing::RunCli;

class FailingDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::filesystem::path(KELIDON_SAMPLE_DIR) / "tlg" / "AUTHTAB.DIR"))
      GTEST_SKIP() << "no sample library at " << KELIDON_SAMPLE_DIR;
    config::SetReadFault(&FailOneRead);
  }
  void TearDown() override { config::SetReadFault(nullptr); }

  std::vector<std::string> Args(const std::string& corpus, std::vector<std::string> command) {
    std::vector<std::string> args{"--settings-dir", settings_.path().string(), "--corpus",
                                  std::string(KELIDON_SAMPLE_DIR) + "/" + corpus};
    args.insert(args.end(), command.begin(), command.end());
    return args;
  }

  // Runs the command on a sound disc, then once for each of its reads failing in each way.
  void TryEveryRead(const std::vector<std::string>& args) {
    failing_read = -1;
    reads = 0;
    const Outcome sound = RunCli(args);
    const long count = reads;
    ASSERT_EQ(sound.status, 0) << sound.err;
    ASSERT_GT(count, 0);
    for (Failure kind : {Failure::kError, Failure::kEndsEarly, Failure::kHalf}) {
      for (long n = 1; n <= count; ++n) {
        SCOPED_TRACE("read " + std::to_string(n) + " of " + std::to_string(count) + ", failure " +
                     std::to_string(static_cast<int>(kind)));
        failure = kind;
        failing_read = n;
        reads = 0;
        const Outcome failed = RunCli(args);
        failing_read = -1;
        if (kind == Failure::kHalf || failed.status == 0) {
          EXPECT_EQ(failed.status, 0) << failed.err;
          EXPECT_EQ(failed.out, sound.out);
        } else {
          EXPECT_EQ(failed.status, cli::kExitFileProblem) << failed.err;
          EXPECT_FALSE(failed.err.empty());
        }
        if (HasFailure()) return;  // one read's story is enough to mend a reader
      }
    }
  }

  testing::TempDir settings_;
};

TEST_F(FailingDisc, Corpus) {
  TryEveryRead(Args("tlg", {"authors"}));
  TryEveryRead(Args("tlg", {"works", "TLG0012"}));
  TryEveryRead(Args("tlg", {"show", "TLG0012", "1"}));
  TryEveryRead(Args("tlg", {"cite", "TLG0012", "100"}));
  TryEveryRead(Args("phi5", {"show", "LAT0690", "3", "--lines", "4"}));
}

TEST_F(FailingDisc, SearchAndItsDocument) {
  TryEveryRead(Args("tlg", {"search", "A)NHR", "--mode", "exact", "--jobs", "1"}));
  const std::string document = (settings_ / "run.SCH").string();
  ASSERT_EQ(RunCli(Args("tlg", {"search", "A)NHR", "--mode", "exact", "--save", document})).status,
            0);
  TryEveryRead(Args("tlg", {"results", document}));
}

// The settings file is read whole; when that fails, it is never written over.
TEST_F(FailingDisc, SettingsFile) {
  const std::string settings =
      "[Configuration]\nUserID=sys\n[Default]\nMaximize=1\n[Settings]\nFavoriteCD=TLG\n";
  settings_.Write("KELIDON.INI", settings);
  TryEveryRead(Args("tlg", {"profile"}));
  EXPECT_EQ(settings_.Read("KELIDON.INI"), settings);
}

TEST_F(FailingDisc, WordIndex) {
  TryEveryRead(Args("tlg", {"words", "--index", "tlg"}));
  TryEveryRead(Args("tlg", {"word", "--index", "tlg", "MHNIN", "--occurrences"}));
  // A batch reads on through files it holds open.
  TryEveryRead(Args("tlg", {"word", "--index", "tlg", "MHNIN", "A)NHR", "MHNIN", "--occurrences"}));
  TryEveryRead(Args("phi5", {"word", "--index", "latin", "ARMA"}));
}

TEST_F(FailingDisc, Canon) {
  TryEveryRead(Args("tlg", {"canon"}));
  TryEveryRead(Args("tlg", {"canon", "GENRE01"}));
}

}  // namespace
}  // namespace kelidon
