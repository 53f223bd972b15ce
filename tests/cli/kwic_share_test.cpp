// search's and kwic's records are made on the workers up to a share of each author and the
// rest as they are printed: wherever the share ends an author, and wherever the limit ends
// the run, the output is the same as when every record is made as it is printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace kelidon::cli {
namespace {

using testing::RunCli;

TEST(KwicShare, RecordsAreTheSameWhereverAWorkersShareEnds) {
  const std::filesystem::path sample(KELIDON_SAMPLE_DIR);
  if (!std::filesystem::exists(sample / "tlg" / "AUTHTAB.DIR"))
    GTEST_SKIP() << "no sample library at " << KELIDON_SAMPLE_DIR;
  testing::TempDir settings;
  const auto kwic = [&](const std::string& corpus, const std::string& jobs) {
    return RunCli({"--settings-dir", settings.path().string(), "--corpus",
                   (sample / corpus).string(), "kwic", "A", "--words", "2", "--jobs", jobs});
  };
  for (const char* corpus : {"tlg", "phi5"}) {
    const testing::CliOutcome whole = kwic(corpus, "1");
    ASSERT_EQ(whole.status, kExitOk) << whole.err;
    ASSERT_GT(whole.out.size(), 20000u) << corpus;  // enough records to part
    // Nothing on the workers; a few records an author; most of an author.
    for (const std::size_t share : {std::size_t{0}, std::size_t{1000}, whole.out.size() / 3}) {
      SetWorkerRecordBytes(share);
      for (const char* jobs : {"1", "3"}) {
        const testing::CliOutcome parted = kwic(corpus, jobs);
        EXPECT_EQ(parted.status, kExitOk) << corpus << " share " << share << " jobs " << jobs;
        EXPECT_TRUE(parted.out == whole.out) << corpus << " share " << share << " jobs " << jobs;
        EXPECT_EQ(parted.err, whole.err);
      }
    }
    SetWorkerRecordBytes(kWorkerRecordBytes);
  }
}

TEST(SearchShare, RecordsAreTheSameWhereverAWorkersShareOrTheLimitEnds) {
  const std::filesystem::path sample(KELIDON_SAMPLE_DIR);
  if (!std::filesystem::exists(sample / "tlg" / "AUTHTAB.DIR"))
    GTEST_SKIP() << "no sample library at " << KELIDON_SAMPLE_DIR;
  testing::TempDir settings;
  const auto search = [&](const std::string& limit, const std::string& jobs, bool save) {
    std::vector<std::string> args = {"--settings-dir", settings.path().string(),
                                     "--corpus",       (sample / "tlg").string(),
                                     "search",         "A",
                                     "--limit",        limit,
                                     "--jobs",         jobs};
    // A run that keeps a search document makes each record as it is printed.
    if (save) args.insert(args.end(), {"--save", (settings.path() / "run.sch").string()});
    return RunCli(args);
  };
  const testing::CliOutcome every = search("999999", "1", true);
  ASSERT_EQ(every.status, kExitOk) << every.err;
  const auto lines = static_cast<std::size_t>(std::count(every.out.begin(), every.out.end(), '\n'));
  ASSERT_GT(lines, 200u);
  // The first record; some inside the first author; about half; all but one; all.
  for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, lines / 2, lines - 1, lines}) {
    const testing::CliOutcome alone = search(std::to_string(limit), "1", true);
    for (const std::size_t share : {std::size_t{0}, std::size_t{1000}, kWorkerRecordBytes}) {
      SetWorkerRecordBytes(share);
      for (const char* jobs : {"1", "3"}) {
        const testing::CliOutcome staged = search(std::to_string(limit), jobs, false);
        EXPECT_EQ(staged.status, alone.status) << limit << " share " << share << " jobs " << jobs;
        EXPECT_TRUE(staged.out == alone.out) << limit << " share " << share << " jobs " << jobs;
        EXPECT_EQ(staged.err, alone.err) << limit << " share " << share << " jobs " << jobs;
      }
    }
    SetWorkerRecordBytes(kWorkerRecordBytes);
  }
}

}  // namespace
}  // namespace kelidon::cli
