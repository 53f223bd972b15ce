#include "cli/cli.h"

#include <algorithm>

namespace kelidon::cli {

std::optional<std::string> Arguments::TakeOption(std::string_view name) {
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const std::string& a = args_[i];
    if (a == name) {
      if (i + 1 >= args_.size()) throw UsageError{std::string(name) + " needs a value"};
      std::string v = args_[i + 1];
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i),
                  args_.begin() + static_cast<std::ptrdiff_t>(i + 2));
      return v;
    }
    if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
      std::string v = a.substr(name.size() + 1);
      args_.erase(args_.begin() + static_cast<std::ptrdiff_t>(i));
      return v;
    }
  }
  return std::nullopt;
}

bool Arguments::TakeFlag(std::string_view name) {
  const auto it = std::find(args_.begin(), args_.end(), name);
  if (it == args_.end()) return false;
  args_.erase(it);
  return true;
}

std::vector<std::string> Arguments::Positionals() const {
  for (const std::string& a : args_)
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) throw UsageError{"unknown option " + a};
  return args_;
}

std::unique_ptr<config::UserProfile> Context::LoadProfile(bool* configured) const {
  auto profile = std::make_unique<config::UserProfile>(config::ProfileFiles(settings_dir));
  profile->SetUserId(options.user);
  const bool ok = profile->Load() != 0;
  if (configured) *configured = ok;
  if (!options.corpus_dir.empty()) {
    // For this call only: every location names the directory given; nothing is saved.
    using config::Store;
    for (Store s : {Store::kPhi5, Store::kPhi6, Store::kTlgTexts, Store::kTlgIndex,
                    Store::kFounders}) {
      profile->SetHardDisk(s, options.corpus_dir);
      profile->SetCompactDisk(s, options.corpus_dir);
    }
    profile->SetAutoselectionLocation(options.corpus_dir);
  }
  return profile;
}

std::string Context::Text(std::string_view beta, bool greek) {
  if (options.raw) return Field(beta);
  converter_.SetStartAlphabet(greek ? betacode::kGreek : betacode::kLatin);
  return Field(converter_.ConvertToUnicode(beta));
}

std::string Field(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(),
                  [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

namespace {
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

CommandRegistration::CommandRegistration(Command command) { Registry().push_back(command); }

std::vector<Command> Commands() {
  std::vector<Command> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const Command& a, const Command& b) { return a.order < b.order; });
  return sorted;
}

}  // namespace kelidon::cli
