// kelidon-cli's dispatch: the global options, the command, its exit status.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "config/profile_file.h"

namespace {

using namespace kelidon::cli;

// The stream is the caller's choice: standard output when help was asked for, standard error when
// the command is missing.
void PrintHelp(std::ostream& out) {
  out << "kelidon-cli " KELIDON_VERSION
         " - read and search the TLG and PHI text corpora\n\n"
         "usage: kelidon-cli COMMAND [OPTIONS] [ARGUMENTS]\n\n"
         "commands:\n";
  for (const Command& c : Commands()) {
    std::string head = "  " + std::string(c.name);
    // Summaries start at column 20, with at least one blank before them: "  search" is padded from
    // 8 to 20 characters, while a head of 20 grows to 21.
    head.resize(std::max<std::size_t>(head.size() + 1, 20), ' ');
    out << head << c.summary << '\n';
  }
  out << "\nglobal options (every command):\n"
         "  --settings-dir DIR  where KELIDON.INI and the user files live (else\n"
         "                      $KELIDON_SETTINGS_DIR, else ~/.config/kelidon)\n"
         "  --user ID           the profile of user ID instead of \"sys\"\n"
         "  --corpus DIR        read the corpus in DIR instead of the profile's locations\n"
         "  --raw               print Beta Code as stored\n"
         "  --help, --version\n\n"
         "exit status: 0 success, 1 not found, 2 bad usage, 3 file missing or damaged\n"
         "`kelidon-cli COMMAND --help` describes one command.\n";
}

void PrintUsage(std::ostream& out, const Command& c) {
  out << "usage: kelidon-cli " << c.name << (c.usage.empty() ? "" : " ") << c.usage << "\n"
      << c.summary << '\n';
}

}  // namespace

namespace kelidon::cli {

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  return Run(arguments, std::cin, out, err);
}

int Run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
        std::ostream& err) {
  // Counts as main does, with a program name at index 0 that is not in the vector: for {"search",
  // "x"} argc is 3 and argv(1) is "search".
  const int argc = static_cast<int>(arguments.size()) + 1;
  const auto argv = [&](int i) -> const std::string& {
    return arguments[static_cast<std::size_t>(i - 1)];
  };
  std::vector<std::string> rest;
  GlobalOptions options;
  bool help = false;
  try {
    // Global options are taken out wherever they stand, before or after the command, so no command
    // can have an option of the same name. Everything else, unknown options included, stays in its
    // order for the command to judge.
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv(i);
      // Accepts both "--user=ID" and "--user ID". The second form moves the loop's own i forward,
      // so the value is not read again as an argument; it is taken whatever it looks like, even
      // with leading dashes.
      auto value = [&](std::string_view name) -> std::string {
        if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
            arg[name.size()] == '=')
          return arg.substr(name.size() + 1);
        if (i + 1 >= argc) throw UsageError{std::string(name) + " needs a value"};
        return argv(++i);
      };
      // The name must end there or be followed by "=", so "--username" is not taken for "--user"
      // and goes on to the command.
      auto is = [&](std::string_view name) {
        return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                               arg[name.size()] == '=');
      };
      if (is("--settings-dir")) {
        options.settings_dir = value("--settings-dir");
      } else if (is("--user")) {
        options.user = value("--user");
      } else if (is("--corpus")) {
        options.corpus_dir = value("--corpus");
      } else if (arg == "--raw") {
        options.raw = true;
      } else if (arg == "--help" || arg == "-h") {
        // Only noted here, since the command that the help is about may still follow.
        help = true;
      } else if (arg == "--version") {
        out << "kelidon-cli " KELIDON_VERSION "\n";
        return kExitOk;
      } else {
        rest.push_back(arg);
      }
    }
  } catch (const UsageError& e) {
    err << "kelidon-cli: " << e.message << '\n';
    return kExitUsage;
  }

  // The same text is a success when asked for and a usage error when the command was left out.
  if (rest.empty()) {
    PrintHelp(help ? out : err);
    return help ? kExitOk : kExitUsage;
  }
  // Kept for the whole run, because command points into this vector.
  const std::vector<Command> commands = Commands();
  const Command* command = nullptr;
  for (const Command& c : commands)
    if (c.name == rest.front()) command = &c;
  if (!command) {
    err << "kelidon-cli: unknown command '" << rest.front()
        << "' (kelidon-cli --help lists them)\n";
    return kExitUsage;
  }
  // Answered before the settings directory is opened, so help works even where that would fail.
  if (help) {
    PrintUsage(out, *command);
    return kExitOk;
  }

  std::string error;
  const auto dir = kelidon::config::OpenSettingsDirectory(options.settings_dir, &error);
  if (!dir) {
    err << "kelidon-cli: " << error << '\n';
    return kExitFileProblem;
  }
  Context context(options, *dir, in, out, err);
  // The command's name is dropped; the command sees only its own options and arguments.
  Arguments args(std::vector<std::string>(rest.begin() + 1, rest.end()));
  try {
    const int status = command->run(context, args);
    // A command that finished but warned of damage exits 3 instead of 0: freq, for one, returns
    // kExitOk after counting what could be read. Any other status is kept, so damage never hides a
    // "not found" or an interruption.
    return status == kExitOk && context.damaged() ? kExitFileProblem : status;
  } catch (const UsageError& e) {
    err << "kelidon-cli " << command->name << ": " << e.message << '\n';
    PrintUsage(err, *command);
    return kExitUsage;
  }
}

}  // namespace kelidon::cli
