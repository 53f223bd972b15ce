// build-index end to end: the index is the same whatever the number of jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"

namespace kelidon::cli {
namespace {

using testing::RunCli;

constexpr const char* kIndexFiles[] = {"WLIST.INX", "WLINX.INX", "WCINX.INX", "WCNTS.INX",
                                       "AWLST.INX"};

// Nine authors of one to three works, of a few lines to several blocks each, over one
// small vocabulary, a word hyphenated at every ninth line's end: forms that many authors
// and works share, and authors that the workers finish out of turn.
std::string NineAuthors(bool latin) {
  const std::vector<std::string> words =
      latin
          ? std::vector<std::string>{"et",  "arma",   "virum", "que",  "cano",    "Troiae",
                                     "qui", "primus", "ab",    "oris", "Italiam", "fato"}
          : std::vector<std::string>{"KAI\\",       "LO/GOS", "A)NH/R", "QEO/S", "DE/",   "PO/LIS",
                                     "*)AXILLEU/S", "A)LL'",  "MH=NIN", "O(",    "TO\\N", "GA/R"};
  std::string source =
      latin ? "@group *LAT l Latin Authors\n" : "@group *TLG g Thesaurus Linguae Graecae\n";
  for (int a = 1; a <= 9; ++a) {
    source += std::string("@author ") + (latin ? "LAT" : "TLG") + "00" + std::to_string(10 + a) +
              (latin ? " l" : " g") + " &1Auctor " + std::to_string(a) + "\n";
    for (int w = 1; w <= a % 3 + 1; ++w) {
      source += "@work " + std::to_string(w) + " Opus\n@levels line\n";
      const int lines = 5 + (a * 137 + w * 61) % 420;
      for (int n = 1; n <= lines; ++n) {
        source += std::to_string(n);
        for (int k = 0; k < 8; ++k)
          source +=
              " " + words[static_cast<std::size_t>(a * 3 + w * 5 + n * 7 + k * k) % words.size()];
        source += n % 9 == 0 ? (latin ? " inter-\n" : " E)PEI-\n") : "\n";
      }
    }
  }
  return source;
}

TEST(BuildIndexJobs, TheFilesAreTheSameWhateverTheNumberOfJobs) {
  for (const bool latin : {false, true}) {
    SCOPED_TRACE(latin ? "Latin" : "Greek");
    testing::TempDir dir;
    ASSERT_TRUE(testing::WriteCorpus(dir / "corpus", NineAuthors(latin)));
    // A text with bytes past its last whole block: said the same way by every run, which
    // then writes the index of what could be read and exits 3.
    std::ofstream(dir / "corpus" / (latin ? "LAT0015.TXT" : "TLG0015.TXT"),
                  std::ios::binary | std::ios::app)
        << "\x80 tail";
    const std::string prefix = latin ? "LAT" : "TLG";
    std::vector<std::string> first;
    std::string first_out, first_err;
    for (const char* jobs : {"1", "4", "3"}) {
      const auto out = dir / (std::string("index-") + jobs);
      const testing::CliOutcome run = RunCli(
          {"--settings-dir", (dir / "settings").string(), "build-index", (dir / "corpus").string(),
           out.string(), "--order", latin ? "latin" : "greek", "--jobs", jobs});
      ASSERT_EQ(run.status, kExitFileProblem) << run.err;
      std::vector<std::string> files;
      for (const char* name : kIndexFiles)
        files.push_back(testing::ReadFile(out / (prefix + name)));
      if (first.empty()) {
        first = files;
        first_out = run.out;
        first_err = run.err;
        EXPECT_NE(run.err.find(prefix + "0015.TXT"), std::string::npos) << run.err;
        continue;
      }
      for (std::size_t f = 0; f < files.size(); ++f)
        EXPECT_TRUE(files[f] == first[f])
            << prefix << kIndexFiles[f] << " differs with --jobs " << jobs;
      EXPECT_EQ(run.out, first_out) << "--jobs " << jobs;
      EXPECT_EQ(run.err, first_err) << "--jobs " << jobs;
    }
  }
}

}  // namespace
}  // namespace kelidon::cli
