#pragma once
// kelidon-cli: commands over the engine for scripts and research pipelines.
// Output is UTF-8, one record a line, fields joined by one TAB.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/beta_converter.h"
#include "config/damage.h"
#include "config/user_profile.h"

namespace kelidon::cli {

enum ExitCode : int {
  kExitOk = 0,
  kExitNotFound = 1,  // no such author, work, form
  kExitUsage = 2,
  kExitFileProblem = 3,    // a file is missing or damaged
  kExitInterrupted = 130,  // stopped by Ctrl+C (128 + SIGINT); what was written is whole
};

// Thrown for bad usage; main prints the message and the command's usage line.
struct UsageError {
  std::string message;
};

struct GlobalOptions {
  std::string settings_dir;
  std::string user = std::string(config::kSystemUser);
  std::string corpus_dir;
  bool raw = false;
};

// Arguments of one command after the global options were taken out.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}
  // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE.
  std::optional<std::string> TakeOption(std::string_view name);
  // Removes "--name" and tells whether it was there.
  bool TakeFlag(std::string_view name);
  // The positional arguments; an unknown "--option" left over is a usage error.
  std::vector<std::string> Positionals() const;

 private:
  std::vector<std::string> args_;
};

struct Context {
  Context(GlobalOptions o, std::filesystem::path dir, std::istream& input, std::ostream& output,
          std::ostream& errors)
      : options(std::move(o)), settings_dir(std::move(dir)), in(input), out(output), err(errors) {}

  GlobalOptions options;
  std::filesystem::path settings_dir;
  std::istream& in;  // what `-` reads: standard input, or a test's text
  std::ostream& out;
  std::ostream& err;

  // The user's profile, loaded; with --corpus every location names that directory.
  std::unique_ptr<config::UserProfile> LoadProfile(bool* configured = nullptr) const;

  // Beta Code as the user reads it: Unicode Greek or Latin (by the text's script), or the
  // stored bytes with --raw. Tabs and line breaks become blanks, as in every field.
  std::string Text(std::string_view beta, bool greek);
  // The same, appended to `field`.
  void AppendText(std::string& field, std::string_view beta, bool greek);

  // Says on standard error that FILE is damaged (what was passed over, and the first thing
  // wrong), and makes the command exit 3 even when it printed what it could.
  void Warn(std::string_view file, const config::Damage& damage);
  void Warn(std::string_view file, std::string_view what);
  // The same for a file that is there but could not be had: "FILE: cannot be read (...)".
  void WarnUnread(std::string_view file, std::string_view why);
  bool damaged() const { return damaged_; }
  // Makes the command exit 3 for what another context (a worker's) warned of.
  void NoteDamage() { damaged_ = true; }

 private:
  betacode::BetaConverter converter_;
  std::string unicode_;  // AppendText's conversion, before it is made a field
  bool damaged_ = false;
};

// A text field as it may stand in a record: TABs and line breaks become blanks, and bytes
// that are no text (control bytes, bytes that are not UTF-8) are written \xNN, so that a
// name read from a damaged file never reaches the terminal as raw bytes.
std::string Field(std::string_view text);
void AppendField(std::string& out, std::string_view text);

// The largest number an option takes where nothing smaller bounds it.
inline constexpr std::int64_t kLargestNumber = 999999999;

// The whole number `text` gives for `name` (an option or argument), from `least` to `most`;
// anything else is a usage error: "--jobs must be a number from 1 to 9999, not 'x'".
std::int64_t WholeNumber(std::string_view text, std::string_view name, std::int64_t least,
                         std::int64_t most);
// The same for an option that may be missing.
std::optional<std::int64_t> NumberOption(const std::optional<std::string>& text,
                                         std::string_view name, std::int64_t least,
                                         std::int64_t most);

// How many bytes of search or keyword-in-context records a worker makes of one author, at
// most; the author's later records are made on the calling thread as they are printed. This
// bounds what the authors waiting for their turn hold, whatever their number of hits. Tests
// make it small; the default is kWorkerRecordBytes.
inline constexpr std::size_t kWorkerRecordBytes = 16 << 20;
void SetWorkerRecordBytes(std::size_t bytes);

struct Command {
  int order;  // place in the help listing
  std::string_view name;
  std::string_view usage;    // after "kelidon-cli NAME "
  std::string_view summary;  // one line
  int (*run)(Context& context, Arguments& args);
};

// Every command file registers its commands beside their code:
//   static const CommandRegistration kShow{{30, "show", "STEM WORK ...", "...", RunShow}};
struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

// The registered commands in help order.
std::vector<Command> Commands();

// Runs kelidon-cli with its arguments (without the program's name): the global options,
// then the command, reading standard input (or `in`) where a command takes `-`. Returns
// the exit status.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
int Run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace kelidon::cli
