// Regression: a corpus of more than 2048 authors was listed, searched and indexed only up to
// its 2048th author, with exit 0 and no word of the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"

namespace kelidon::cli {
namespace {

using testing::RunCli;

// 3000 Greek authors TLG1000 .. TLG3999 of one line each; only the last says XRUSO/QRONOS.
std::string ThreeThousandAuthors() {
  std::string source = "@group *TLG g Thesaurus Linguae Graecae\n";
  for (int i = 0; i < 3000; ++i) {
    // Adding 1000 to i keeps every author number at four digits: i = 0 gives TLG1000 and i = 2999
    // gives TLG3999.
    source += "@author TLG" + std::to_string(1000 + i) + " g &1Auctor " + std::to_string(i) +
              "\n@work 1 Opus\n@levels line\n";
    source += i == 2999 ? "1 KAI\\ XRUSO/QRONOS\n" : "1 KAI\\ LO/GOS\n";
  }
  return source;
}

TEST(MoreThan2048Authors, TheLastAuthorIsListedSearchedAndIndexed) {
  testing::TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir / "tlg", ThreeThousandAuthors()));
  const auto run = [&](std::vector<std::string> args) {
    // The shared options go in front of the command word; args is taken by value, so the caller's
    // list is untouched.
    args.insert(args.begin(), {"--settings-dir", (dir / "settings").string(), "--corpus",
                               (dir / "tlg").string(), "--raw"});
    return RunCli(args);
  };

  const testing::CliOutcome authors = run({"authors"});
  ASSERT_EQ(authors.status, kExitOk) << authors.err;
  EXPECT_EQ(authors.err, "");
  EXPECT_EQ(std::count(authors.out.begin(), authors.out.end(), '\n'), 3000);
  // The leading newline makes this match a whole record, and its 2999 counts from zero.
  EXPECT_TRUE(authors.out.ends_with("\n2999\tTLG3999\t0\tg\tAuctor 2999\n"))
      << authors.out.substr(authors.out.size() - std::min<std::size_t>(authors.out.size(), 200));

  for (const char* jobs : {"1", "4"}) {
    const testing::CliOutcome search = run({"search", "XRUSO", "--jobs", jobs});
    ASSERT_EQ(search.status, kExitOk) << search.err;
    EXPECT_EQ(search.out, "TLG3999\t1\t19\t line 1\tKAI\\ XRUSO/QRONOS\n") << "jobs " << jobs;
  }
  // One KAI in each author makes 3000; stopping after 2048 authors would give 2048.
  const testing::CliOutcome count = run({"search", "KAI", "--count"});
  ASSERT_EQ(count.status, kExitOk) << count.err;
  EXPECT_EQ(count.out, "hits\t3000\n");

  const testing::CliOutcome index =
      run({"build-index", (dir / "tlg").string(), (dir / "index").string(), "--order", "greek"});
  ASSERT_EQ(index.status, kExitOk) << index.err;
  // Two words in each of 3000 lines make 6000 occurrences of KAI\, LO/GOS and XRUSO/QRONOS;
  // stopping at 2048 authors would give 2 forms and 4096.
  EXPECT_EQ(index.out, "forms\t3\noccurrences\t6000\n");
}

}  // namespace
}  // namespace kelidon::cli
