/*
 * Checks how the bridge brings up the user's word processor: where the configured kind has a
 * window class it first asks for a running window to be raised, and it starts the configured
 * command only if none was. A recording launcher stands in for the real one, so no program starts
 * and the exact sequence of requests can be compared. The settings pass through a user profile,
 * which the bridge reads at each activation. A separate table covers the splitting of a command
 * line into a program and its arguments.
 */
#include "export/word_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/user_profile.h"
#include "export/command_line.h"
#include "support/temp_dir.h"

namespace kelidon::exporting {
namespace {

// Records every request; answers as told.
class RecordingLauncher : public ApplicationLauncher {
 public:
  bool running = false;
  bool startable = true;
  std::vector<std::string> calls;

  bool RaiseRunning(std::string_view window_class) override {
    calls.push_back("raise " + std::string(window_class));
    return running;
  }
  // Each argument is put in brackets so that word boundaries show in the record: "start
  // libreoffice [--writer]" is one argument, not part of the program name.
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
    std::string call = "start " + program;
    for (const auto& a : arguments) call += " [" + a + "]";
    calls.push_back(call);
    return startable;
  }
};

class WordProcessorTest : public ::testing::Test {
 protected:
  void Configure(int kind, std::string command) {
    profile_.SetWordProcessor(kind);
    profile_.SetWordProcessorPath(std::move(command));
  }
  // Members are built in the order declared: the profile needs the folder's path, and the bridge
  // takes the profile and the launcher, so it has to stay last.
  kelidon::testing::TempDir dir_;
  config::UserProfile profile_{config::ProfileFiles(dir_.path())};
  RecordingLauncher launcher_;
  Cwordproc bridge_{profile_, launcher_};
};

TEST_F(WordProcessorTest, NoWordProcessorLooksForNothing) {
  // A usable command is set on purpose, to show that the kind alone turns the bridge off.
  Configure(config::kNoWordProcessor, "libreoffice --writer");
  EXPECT_FALSE(bridge_.Enabled());
  EXPECT_EQ(bridge_.activate(), 0);
  EXPECT_TRUE(launcher_.calls.empty());
}

TEST_F(WordProcessorTest, ARunningWordProcessorIsRaisedWithoutASecondCopy) {
  Configure(config::kWordForWindows, "C:\\WINWORD\\WINWORD.EXE");
  launcher_.running = true;
  EXPECT_TRUE(bridge_.Enabled());
  EXPECT_EQ(bridge_.activate(), 1);
  // The raise request is the whole record, so a successful raise was not followed by a start.
  EXPECT_EQ(launcher_.calls, (std::vector<std::string>{"raise OpusApp"}));
}

// A result of 0 covers both a start that failed and a blank command, where no start is attempted.
// Kind 7 has no raise entry because the bridge goes straight to the command.
TEST_F(WordProcessorTest, StartsTheCommandWhenNoneIsRunning) {
  const struct {
    int kind;
    const char* command;
    bool startable;
    int result;
    std::vector<std::string> calls;
  } cases[] = {
      {config::kWordPerfect,
       "libreoffice --writer",
       true,
       1,
       {"raise WordPerfect", "start libreoffice [--writer]"}},
      {config::kAmiPro,
       "C:\\AMIPRO\\AMIPRO.EXE",
       false,
       0,
       {"raise AmiProWndA", "start C:\\AMIPRO\\AMIPRO.EXE"}},
      {config::kWordForWindows, "   ", true, 0, {"raise OpusApp"}},  // no command
      {7, "abiword", true, 1, {"start abiword"}},  // a kind without a window class
  };
  for (const auto& c : cases) {
    Configure(c.kind, c.command);
    // The launcher serves all the cases, so calls left from one would spoil the comparison in the
    // next.
    launcher_.calls.clear();
    launcher_.startable = c.startable;
    EXPECT_EQ(bridge_.activate(), c.result) << c.command;
    EXPECT_EQ(launcher_.calls, c.calls) << c.command;
  }
}

TEST_F(WordProcessorTest, TheSettingsAreReadAtEachActivation) {
  Configure(config::kWordForWindows, "first");
  bridge_.activate();
  Configure(config::kWordForWindows, "second");
  bridge_.activate();
  // Each activation also records a raise, so only the last call is compared.
  EXPECT_EQ(launcher_.calls.back(), "start second");
}

// The first word is the program and the rest are arguments; a blank line gives neither. Double
// quotes join rather than split, so a"b c"d is the one word "ab cd", an empty pair gives an empty
// argument, and an unclosed quote runs to the end of the line. Backslashes and single quotes are
// kept as they are.
TEST(CommandLineTest, SplitsIntoLiteralWords) {
  const struct {
    const char* line;
    CommandLine expected;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"C:\\WINWORD\\WINWORD.EXE", {"C:\\WINWORD\\WINWORD.EXE", {}}},
      {"libreoffice --writer", {"libreoffice", {"--writer"}}},
      {"  soffice\t--writer   --norestore ", {"soffice", {"--writer", "--norestore"}}},
      // No shell: separators, substitutions and globs are plain characters.
      {"libreoffice --writer; rm -rf x", {"libreoffice", {"--writer;", "rm", "-rf", "x"}}},
      {"writer | tee log && $(reboot) `id` *.odt ~/x",
       {"writer", {"|", "tee", "log", "&&", "$(reboot)", "`id`", "*.odt", "~/x"}}},
      {"\"/opt/My Office/writer\" --norestore", {"/opt/My Office/writer", {"--norestore"}}},
      {"\"C:\\Program Files\\Word\\WINWORD.EXE\"", {"C:\\Program Files\\Word\\WINWORD.EXE", {}}},
      {"a\"b c\"d \"\"", {"ab cd", {""}}},
      {"writer \"unclosed quote", {"writer", {"unclosed quote"}}},
      {"it's fine", {"it's", {"fine"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

}  // namespace
}  // namespace kelidon::exporting
