// profile and locate: what the settings say and where the readers find a file.

#include <iostream>
#include <map>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/corpus_kind.h"
#include "corpus/located_file.h"
#include "corpus/paged_file.h"

namespace kelidon::cli {

namespace {

// Answers two questions about the setup: which settings are in effect, and which path a corpus
// file name resolves to. Both commands load the user's profile through the context and print plain
// values to standard output, with explanations on standard error. The first prints its values even
// when the settings file is unusable; the second ends with a file problem when it finds nothing.
int RunProfile(Context& context, Arguments& args) {
  if (!args.Positionals().empty()) throw UsageError{"profile takes no arguments"};
  bool configured = false;
  const auto profile = context.LoadProfile(&configured);
  const config::FileProblem problem = profile->files().ReadProblem(profile->SettingsFileName());
  // An absent file is no read problem here: it falls through to the next branch, which speaks of a
  // missing profile if none was configured. Neither message changes the exit status.
  if (problem.kind != config::FileProblem::kNone && !problem.Absent())
    context.err << "kelidon-cli profile: "
                << profile->files().Resolve(profile->SettingsFileName()).string() << ": "
                << problem.Describe() << "; showing the values in effect\n";
  else if (!configured)
    context.err << "kelidon-cli profile: " << profile->SettingsFileName()
                << " holds no configured profile for user " << profile->UserId()
                << "; showing the values in effect\n";
  context.out << "file\t" << profile->files().Resolve(profile->SettingsFileName()).string() << '\n';
  for (const auto& e : profile->SavedEntries())
    context.out << e.section << '/' << e.key << '\t' << Field(e.value) << '\n';
  // Asked after the entries are printed, so that a read that failed while they were gathered is
  // reported too. The values stay on standard output, and the warning says that some are defaults.
  if (const config::FileProblem& failed = profile->files().FailedRead();
      failed.kind != config::FileProblem::kNone)
    context.WarnUnread(profile->files().Resolve(profile->SettingsFileName()).string(),
                       failed.Describe() + "; some of the values shown are the defaults");
  return kExitOk;
}

// Names are tried first and match exactly, so "TLG" is refused while "tlg" is taken. Otherwise one
// or two digits are read as the number itself: "7" and "07" both give 7.
int ParseKind(const std::string& text) {
  static const std::map<std::string, int> kNames = {
      {"auto", corpus::kAutoSelect},      {"cwd", corpus::kWorkingDirectory},
      {"phi5", corpus::kPhi5},            {"phi6", corpus::kPhi6},
      {"latin-index", corpus::kLatinIndex}, {"latin-sample", corpus::kLatinSampleIndex},
      {"latin", corpus::kLatin},          {"tlg", corpus::kTlg},
      {"tlg-index", corpus::kTlgIndex},   {"founders", corpus::kFounders},
      {"unknown", corpus::kUnknownCorpus},
  };
  if (const auto it = kNames.find(text); it != kNames.end()) return it->second;
  // Two digits at most keep std::stoi from overflowing, and the digit test keeps it from throwing:
  // "", "-1" and "123" all end as usage errors.
  if (!text.empty() && text.size() <= 2 &&
      text.find_first_not_of("0123456789") == std::string::npos)
    return std::stoi(text);
  throw UsageError{"unknown corpus kind '" + text + "'"};
}

int RunLocate(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"locate takes KIND and NAME"};
  const int kind = ParseKind(positionals[0]);
  const auto profile = context.LoadProfile();
  const std::string name = corpus::ExpandFileName(positionals[1], kind);
  // Checked on the expanded name, before any location is searched.
  if (name.empty()) {
    context.err << "kelidon-cli locate: no file name given (status " << corpus::kNoName << ")\n";
    return kExitFileProblem;
  }
  // Only the path is wanted, so the file need not stay open.
  corpus::LocatedFile file(*profile, name, kind, /*close_after_opening=*/true);
  if (!file.found()) {
    // Something other than a file under the name is told where it stands.
    const config::FileProblem& problem = file.problem();
    // A plain miss lists the locations searched; any other problem names the path where it arose
    // and derives its status from the problem.
    if (problem.kind == config::FileProblem::kNone || problem.Absent())
      context.err << "kelidon-cli locate: " << name << ": not found in "
                  << DescribeLocations(*profile, kind) << " (status " << corpus::kNotFound << ")\n";
    else
      context.err << "kelidon-cli locate: " << file.path() << ": " << problem.Describe()
                  << " (status " << corpus::StatusOfProblem(problem) << ")\n";
    return kExitFileProblem;
  }
  context.out << file.path() << '\n';
  return kExitOk;
}

const CommandRegistration kProfile{
    {10, "profile", "", "print the settings file loaded and every key of the user's profile",
     RunProfile}};
// The usage text starts with the arguments and continues with indented detail lines, because
// PrintUsage writes it directly after the command's name.
const CommandRegistration kLocate{
    {20, "locate",
     "KIND NAME\n  KIND: a corpus kind 0-11, or auto, cwd, phi5, phi6, latin-index,\n"
     "  latin-sample, latin, tlg, tlg-index, founders; a leading * in NAME takes its prefix",
     "print where the readers find a corpus file",
     RunLocate}};

}  // namespace

}  // namespace kelidon::cli
