// build-index end to end: the index is the same whatever the number of jobs, and holds a
// form of any number of works.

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

// The corpus written from `source` into `dir`, and its Greek word index: the build's outcome.
testing::CliOutcome BuildIndex(const testing::TempDir& dir, const std::string& source) {
  EXPECT_TRUE(testing::WriteCorpus(dir / "corpus", source));
  return RunCli({"--settings-dir", (dir / "settings").string(), "build-index",
                 (dir / "corpus").string(), (dir / "index").string(), "--order", "greek"});
}

// `word FORM` on the index BuildIndex wrote.
testing::CliOutcome Word(const testing::TempDir& dir, const std::string& form) {
  return RunCli({"--settings-dir", (dir / "settings").string(), "--corpus",
                 (dir / "index").string(), "--raw", "word", "--index", "tlg", form});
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

// Regression: build-index failed, exit 3, on a form in more works than one counts record
// holds ("occurs in too many works for one counts record"). A)LL' and E)/FH are in each of
// 65 x 505 works once: 32825 work entries of a byte, past the 32767 a record's length
// field holds. Each form is now listed once, with every work.
TEST(BuildIndexWorks, AFormInMoreWorksThanOneCountsRecordHoldsIsIndexedWhole) {
  constexpr int kAuthors = 65, kWorks = 505;  // an ID table holds at most 512 works
  std::string source = "@group *TLG g Thesaurus Linguae Graecae\n";
  std::string want = "form\tA)LL'\t" + std::to_string(kAuthors * kWorks) + "\n";
  for (int a = 1; a <= kAuthors; ++a) {
    const std::string key = "TLG" + std::string(a < 10 ? "000" : "00") + std::to_string(a);
    source += "@author " + key + " g &1Auctor\n";
    for (int w = 1; w <= kWorks; ++w) {
      source += "@work " + std::to_string(w) + " Opus\n@levels line\n1 A)LL' E)/FH\n";
      want += "1\t" + key + "\t" + std::to_string(w) + "\n";
    }
  }
  testing::TempDir dir;
  const testing::CliOutcome built = BuildIndex(dir, source);
  ASSERT_EQ(built.status, kExitOk) << built.err;
  EXPECT_EQ(built.out, "forms\t2\noccurrences\t65650\n");

  const testing::CliOutcome word = Word(dir, "A)LL'");
  ASSERT_EQ(word.status, kExitOk) << word.err;
  EXPECT_TRUE(word.out == want) << word.out.substr(0, 200);
  const testing::CliOutcome words =
      RunCli({"--settings-dir", (dir / "settings").string(), "--corpus", (dir / "index").string(),
              "--raw", "words", "--index", "tlg"});
  ASSERT_EQ(words.status, kExitOk) << words.err;
  EXPECT_EQ(words.out, "0\t32825\tA)LL'\n8192\t32825\tE)/FH\n");
}

// Regression: a form's count in one work was cut to 65535, what one work entry holds.
// KAI is 70000 times in work 1: the rest goes on in an entry of the same work, and `word`
// gives the whole count.
TEST(BuildIndexWorks, ACountPastWhatAWorkEntryHoldsIsKeptWhole) {
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Prima\n@levels line\n";
  std::string line;
  for (int k = 0; k < 20; ++k) line += " KAI";
  for (int n = 1; n <= 3500; ++n) source += std::to_string(n) + line + "\n";
  source += "@work 2 Secunda\n@levels line\n1 KAI KAI KAI\n";
  testing::TempDir dir;
  const testing::CliOutcome built = BuildIndex(dir, source);
  ASSERT_EQ(built.status, kExitOk) << built.err;
  const testing::CliOutcome word = Word(dir, "KAI");
  ASSERT_EQ(word.status, kExitOk) << word.err;
  EXPECT_EQ(word.out, "form\tKAI\t70003\n70000\tTLG0001\t1\n3\tTLG0001\t2\n");
}

}  // namespace
}  // namespace kelidon::cli
