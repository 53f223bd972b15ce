// kwic's records are made on the workers up to a share of each author and the rest as they
// are printed: wherever the share ends an author, the output is the same.

#include <gtest/gtest.h>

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
      SetKwicWorkerBytes(share);
      for (const char* jobs : {"1", "3"}) {
        const testing::CliOutcome parted = kwic(corpus, jobs);
        EXPECT_EQ(parted.status, kExitOk) << corpus << " share " << share << " jobs " << jobs;
        EXPECT_TRUE(parted.out == whole.out) << corpus << " share " << share << " jobs " << jobs;
        EXPECT_EQ(parted.err, whole.err);
      }
    }
    SetKwicWorkerBytes(kKwicWorkerBytes);
  }
}

}  // namespace
}  // namespace kelidon::cli
