// search: a pattern over the authors of a corpus with the in-text matcher, the authors
// searched on all cores and every hit printed in corpus order; Ctrl+C stops the run.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/author_table.h"
#include "search/corpus_search.h"
#include "text/id_table.h"
#include "text/text_file.h"
#include "text/text_matcher.h"

namespace kelidon::cli {
namespace {

constexpr int kDefaultLimit = 50000;

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
  interrupted = true;
}

int ParseMode(const std::string& mode) {
  if (mode == "any") return config::kAnyMode;
  if (mode == "prefix") return config::kPrefixMode;
  if (mode == "suffix") return config::kSuffixMode;
  if (mode == "exact") return config::kExactMode;
  throw UsageError{"--mode is any, prefix, suffix or exact, not '" + mode + "'"};
}

std::string PatternProblem(int status) {
  if (status & text::TextMatcher::kPatternTooLarge)
    return "more than two terms, or a term over 95 characters or 31 elements";
  if (status == text::TextMatcher::kUnknownOperator) return "an '&' that is not &&, &! or &<";
  return "status " + std::to_string(status);
}

// Every hit of the run, in corpus order, as a record KEY WORK OFFSET CITATION LINE while
// the run's limit allows; the first hit beyond it ends the run. Counting alone has no
// limit.
class HitPrinter : public search::CorpusSearchSink {
 public:
  // The limit that counts the hits without printing them.
  static constexpr std::int64_t kCountOnly = -1;

  HitPrinter(Context& context, const config::UserProfile& profile, int kind, std::int64_t limit,
             const std::vector<search::SearchTarget>& targets)
      : context_(context), profile_(profile), kind_(kind), limit_(limit), targets_(targets) {}

  bool CountsOnly() const override { return limit_ == kCountOnly; }

  void AuthorStarted(std::size_t index) override {
    if (progress_)
      context_.err << "\rsearching " << targets_[index].key << " (" << index + 1 << "/"
                   << targets_.size() << ")  " << std::flush;
    if (limit_ == kCountOnly) return;
    key_ = targets_[index].key;
    greek_ = !targets_[index].latin;
    selected_number_ = -1;
    file_ = std::make_unique<text::TextFile>(profile_, key_ + ".TXT", kind_);
    table_ = std::make_unique<text::IdTable>(profile_, key_ + ".IDT", kind_);
  }

  bool Counted(std::size_t, std::int64_t hits) override {
    found_ += hits;
    return true;
  }

  bool Hit(std::size_t, std::int64_t offset) override {
    if (found_ >= limit_) {
      limit_passed_ = true;
      return false;
    }
    ++found_;
    text::CitationState state;
    if (file_->StateAt(offset, state) != corpus::kUsable) return true;
    const int number = state.NumberOf('b');
    if (number != selected_number_) {
      table_->SelectWork(table_->WorkIndexOf(number));
      selected_number_ = number;
    }
    const std::string line = file_->Records().text(offset);
    context_.out << key_ << '\t' << number << '\t' << offset << '\t'
                 << Field(text::TextFile::LevelPart(state, *table_)) << '\t'
                 << context_.Text(line, greek_) << '\n';
    return true;
  }

  bool AuthorFailed(std::size_t, std::string_view message, bool out_of_memory) override {
    // An author the table lists without files: the rest of the corpus is still searched.
    if (progress_) context_.err << '\n';
    context_.err << "kelidon-cli search: " << message << '\n';
    failed_ = true;
    return !out_of_memory;
  }

  void ShowProgress(bool on) { progress_ = on; }
  std::int64_t Found() const { return found_; }
  bool Failed() const { return failed_; }
  // True once a hit beyond the limit was found.
  bool LimitPassed() const { return limit_passed_; }

 private:
  Context& context_;
  const config::UserProfile& profile_;
  int kind_;
  std::int64_t limit_;
  const std::vector<search::SearchTarget>& targets_;
  bool progress_ = false;
  std::int64_t found_ = 0;
  bool limit_passed_ = false;
  bool failed_ = false;
  std::string key_;
  bool greek_ = false;
  int selected_number_ = -1;
  std::unique_ptr<text::TextFile> file_;
  std::unique_ptr<text::IdTable> table_;
};

int RunSearch(Context& context, Arguments& args) {
  const auto authors_option = args.TakeOption("--authors");
  const auto mode_option = args.TakeOption("--mode");
  const auto limit_option = args.TakeOption("--limit");
  const auto jobs_option = args.TakeOption("--jobs");
  const bool count_only = args.TakeFlag("--count");
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"search takes one PATTERN"};
  const std::string& pattern = positionals[0];
  const int mode = mode_option ? ParseMode(*mode_option) : config::kAnyMode;
  std::int64_t limit = kDefaultLimit;
  if (limit_option) {
    if (limit_option->empty() || limit_option->size() > 9 ||
        limit_option->find_first_not_of("0123456789") != std::string::npos)
      throw UsageError{"--limit must be a number, not '" + *limit_option + "'"};
    limit = std::stoll(*limit_option);
  }
  if (count_only) limit = HitPrinter::kCountOnly;  // whatever --limit says
  int jobs = 0;
  if (jobs_option) {
    if (jobs_option->empty() || jobs_option->size() > 4 ||
        jobs_option->find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(*jobs_option) < 1)
      throw UsageError{"--jobs must be a number from 1, not '" + *jobs_option + "'"};
    jobs = std::stoi(*jobs_option);
  }

  const auto profile = context.LoadProfile();
  const int kind = CorpusKind(context, *profile);
  profile->SetCurrentCorpusKind(kind);
  const auto authors = OpenAuthorTable(context, *profile);
  if (!authors) return kExitFileProblem;

  std::vector<int> entries;
  if (authors_option) {
    std::set<std::string> wanted;
    std::size_t from = 0;
    for (;;) {
      const std::size_t comma = authors_option->find(',', from);
      std::string key = authors_option->substr(from, comma - from);
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (!key.empty()) wanted.insert(key);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    for (int i = 0; i < authors->entry_count(); ++i)
      if (wanted.erase(authors->entry_key(i))) entries.push_back(i);
    if (!wanted.empty()) {
      context.err << "kelidon-cli search: no author " << *wanted.begin() << " in the corpus\n";
      return kExitNotFound;
    }
  } else {
    for (int i = 0; i < authors->entry_count(); ++i)
      if (!authors->entry_key(i).starts_with("*")) entries.push_back(i);
  }

  std::vector<search::SearchTarget> targets;
  targets.reserve(entries.size());
  for (const int entry : entries)
    targets.push_back({authors->entry_key(entry), authors->language_code(entry) != 'g'});

  search::CorpusSearch run(*profile, kind, pattern, mode);
  if (run.PatternStatus() != 0)
    throw UsageError{"the pattern '" + pattern + "' has " + PatternProblem(run.PatternStatus())};

  interrupted = false;
  const auto previous = std::signal(SIGINT, OnInterrupt);
  HitPrinter printer(context, *profile, kind, limit, targets);
  const bool progress = isatty(STDERR_FILENO) != 0;
  printer.ShowProgress(progress);
  const auto ending = run.Run(targets, printer, jobs, [] { return interrupted.load(); });
  std::signal(SIGINT, previous);
  if (progress) context.err << "\r\033[K" << std::flush;
  if (ending == search::CorpusSearch::Ending::kInterrupted)
    context.err << "kelidon-cli search: interrupted\n";
  if (printer.LimitPassed())
    context.err << "kelidon-cli search: limit of " << limit
                << " hits reached; later hits not shown\n";
  if (ending == search::CorpusSearch::Ending::kStoppedBySink && !printer.LimitPassed())
    return kExitFileProblem;  // a shortage of memory ended the run
  const int code = printer.Failed() ? kExitFileProblem : kExitOk;
  if (count_only) context.out << "hits\t" << printer.Found() << '\n';
  return code;
}

const CommandRegistration kSearch{
    {70, "search",
     "PATTERN [--authors KEY,KEY...] [--mode any | prefix | suffix | exact] [--limit N] "
     "[--count] [--jobs N]\n"
     "  PATTERN: Beta Code; && near, &! not near, &< followed by, || or, #N distance,\n"
     "  \\< \\> word start and end, [..] one of, ? any character. Prints KEY WORK OFFSET\n"
     "  CITATION LINE per hit in corpus order, every hit up to N in the whole run (default\n"
     "  50000; standard error tells when later hits were left out); --count prints hits N,\n"
     "  the number of every hit, which no --limit bounds. --jobs N searches N authors at\n"
     "  once (default: one per core); the output is the same whatever N.",
     "search the authors of the corpus for a pattern", RunSearch}};

}  // namespace
}  // namespace kelidon::cli
