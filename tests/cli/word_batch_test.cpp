// `word FORM...` and `word -` against `word FORM`: a batch answers each form exactly as a
// run of its own does, in order, on the sample library's Greek index intact and with each
// of its files damaged or missing; its exit status is the worst of theirs, and it says
// what they say on standard error, each message once.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace kelidon::cli {
namespace {

namespace fs = std::filesystem;
using testing::CliOutcome;
using testing::RunCli;

// Found (as stored, in lower case, without accents), missing, the empty form, and a form
// beyond the last of the index; MHNIN again, once its blocks are loaded.
const std::vector<std::string> kForms = {"MH=NIN", "a)nhr", "XYZQ", "", "ANHR", "ZZZZZZ", "MHNIN"};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool NoForm(const std::string& line) {
  return line.find("word: no form '") != std::string::npos;
}

// The file a message is about: "kelidon-cli: warning: TLGWCNTS.INX: damaged: ...",
// "kelidon-cli word: TLGWCNTS.INX: not found (status 3)".
std::string FileOf(std::string line) {
  for (const std::string_view prefix : {"kelidon-cli: warning: ", "kelidon-cli word: "})
    if (line.starts_with(prefix)) line.erase(0, prefix.size());
  return line.substr(0, line.find(':'));
}

std::string Joined(const std::vector<std::string>& forms) {
  std::string text;
  for (const std::string& form : forms) text += form + "\n";
  return text;
}

class WordBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path sample = fs::path(KELIDON_SAMPLE_DIR) / "tlg";
    if (!fs::exists(sample / "TLGWLIST.INX")) GTEST_SKIP() << "no sample library at " << sample;
    fs::copy(sample, corpus_.path(), fs::copy_options::recursive);
  }

  CliOutcome Word(const std::vector<std::string>& tail, const std::string& input = {}) {
    std::vector<std::string> args = {"--settings-dir",
                                     settings_.path().string(),
                                     "--corpus",
                                     corpus_.path().string(),
                                     "word",
                                     "--index",
                                     "tlg"};
    args.insert(args.end(), tail.begin(), tail.end());
    return RunCli(args, input);
  }

  // Each form run alone, then all of them in one batch from the arguments and from
  // standard input, with the extra options. The batch says the forms that are missing as
  // the runs alone do, in order; of each file, the first message of theirs that it meets,
  // and of a damaged file at most once more what it passed over in all.
  void ExpectBatchAgrees(const std::string& what, const std::vector<std::string>& options) {
    std::string out;
    std::vector<std::string> missing;
    std::set<std::string> messages, files;
    int worst = kExitOk;
    for (const std::string& form : kForms) {
      std::vector<std::string> tail = options;
      tail.push_back(form);
      const CliOutcome alone = Word(tail);
      out += alone.out;
      for (const std::string& line : Lines(alone.err)) {
        if (NoForm(line)) {
          missing.push_back(line);
        } else {
          messages.insert(line);
          files.insert(FileOf(line));
        }
      }
      if (alone.status == kExitFileProblem || (alone.status == kExitNotFound && worst == kExitOk))
        worst = alone.status;
    }
    std::vector<std::string> listed = options;
    listed.insert(listed.end(), kForms.begin(), kForms.end());
    std::vector<std::string> piped = options;
    piped.push_back("-");
    for (const CliOutcome& batch : {Word(listed), Word(piped, Joined(kForms))}) {
      EXPECT_EQ(batch.out, out) << what;
      EXPECT_EQ(batch.status, worst) << what << ": " << batch.err;
      std::vector<std::string> batch_missing;
      std::map<std::string, int> said;  // messages of each file
      for (const std::string& line : Lines(batch.err)) {
        if (NoForm(line)) {
          batch_missing.push_back(line);
          continue;
        }
        const int n = ++said[FileOf(line)];
        if (n == 1) {
          EXPECT_TRUE(messages.count(line)) << what << ": no run alone says " << line;
        } else {
          EXPECT_EQ(n, 2) << what << ": said again: " << line;
          EXPECT_NE(line.find(": damaged: "), std::string::npos) << what << ": " << line;
        }
      }
      EXPECT_EQ(batch_missing, missing) << what;
      std::set<std::string> batch_files;
      for (const auto& [file, n] : said) batch_files.insert(file);
      EXPECT_EQ(batch_files, files) << what << ": " << batch.err;
    }
  }

  testing::TempDir settings_, corpus_;
};

TEST_F(WordBatch, AnswersEachFormAsARunOfItsOwn) {
  ExpectBatchAgrees("intact", {});
  ExpectBatchAgrees("intact, with occurrences", {"--occurrences"});
  ExpectBatchAgrees("raw", {"--raw"});
}

TEST_F(WordBatch, GoesOnPastADamagedOrMissingFile) {
  struct Case {
    const char* file;
    const char* how;  // zero: every byte 0; ff: every byte FF; half: the first half; rm
  } cases[] = {{"TLGWCNTS.INX", "zero"}, {"TLGAWLST.INX", "ff"},   {"TLGWCINX.INX", "half"},
               {"TLGWLINX.INX", "half"}, {"TLGWLIST.INX", "zero"}, {"TLGAWLST.INX", "rm"},
               {"TLG0012.TXT", "rm"}};
  for (const Case& c : cases) {
    const fs::path file = corpus_ / c.file;
    const std::string intact = testing::ReadFile(file);
    const std::string how = c.how;
    if (how == "rm")
      fs::remove(file);
    else
      corpus_.Write(c.file, how == "half"
                                ? intact.substr(0, intact.size() / 2)
                                : std::string(intact.size(), how == "ff" ? '\xFF' : '\0'));
    ExpectBatchAgrees(std::string(c.file) + " " + how, {"--occurrences"});
    corpus_.Write(c.file, intact);
  }
}

TEST_F(WordBatch, TellsLinesLongerThanAnyFormAndBadUsage) {
  const CliOutcome batch = Word({"-"}, "MHNIN\n" + std::string(100000, 'A') + "\nMHNIN");
  EXPECT_EQ(batch.status, kExitNotFound);
  EXPECT_EQ(batch.out, Word({"MHNIN"}).out + Word({"MHNIN"}).out);
  EXPECT_NE(batch.err.find("line 2 of standard input: 100000 bytes, longer than any form"),
            std::string::npos)
      << batch.err;

  EXPECT_EQ(Word({}).status, kExitUsage);
  EXPECT_EQ(Word({"MHNIN", "-"}).status, kExitUsage);
  const CliOutcome empty = Word({"-"}, "");
  EXPECT_EQ(empty.status, kExitOk);
  EXPECT_EQ(empty.out, "");
}

}  // namespace
}  // namespace kelidon::cli
