// search: a pattern over the authors of a corpus, in corpus order, with the in-text
// matcher; every hit is printed as it is found, and Ctrl+C stops the run there.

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
#include "text/cauthor.h"
#include "text/id_table.h"
#include "text/search_observer.h"
#include "text/text_errors.h"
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

// Every hit of the run as it is found, as a record KEY WORK OFFSET CITATION LINE while
// the run's limit allows; a hit beyond it is only noted. Counting alone has no limit.
class HitPrinter : public text::HitSink {
 public:
  // The limit that counts the hits without printing them.
  static constexpr std::int64_t kCountOnly = -1;

  HitPrinter(Context& context, const config::UserProfile& profile, int kind, std::int64_t limit)
      : context_(context), profile_(profile), kind_(kind), limit_(limit) {}

  void StartAuthor(const std::string& key, bool greek) {
    key_ = key;
    greek_ = greek;
    selected_number_ = -1;
    if (limit_ == kCountOnly) return;
    file_ = std::make_unique<text::TextFile>(profile_, key + ".TXT", kind_);
    table_ = std::make_unique<text::IdTable>(profile_, key + ".IDT", kind_);
  }

  void Take(std::int64_t offset) override {
    ++found_;
    if (limit_ == kCountOnly) return;
    if (found_ > limit_) {
      limit_passed_ = true;
      return;
    }
    text::CitationState state;
    if (file_->StateAt(offset, state) != corpus::kUsable) return;
    const int number = state.NumberOf('b');
    if (number != selected_number_) {
      table_->SelectWork(table_->WorkIndexOf(number));
      selected_number_ = number;
    }
    const std::string line = file_->Records().text(offset);
    context_.out << key_ << '\t' << number << '\t' << offset << '\t'
                 << Field(text::TextFile::LevelPart(state, *table_)) << '\t'
                 << context_.Text(line, greek_) << '\n';
  }

  std::int64_t Found() const { return found_; }
  // True once a hit beyond the limit was found: the run need go no further.
  bool LimitPassed() const { return limit_passed_; }

 private:
  Context& context_;
  const config::UserProfile& profile_;
  int kind_;
  std::int64_t limit_;
  std::int64_t found_ = 0;
  bool limit_passed_ = false;
  std::string key_;
  bool greek_ = false;
  int selected_number_ = -1;
  std::unique_ptr<text::TextFile> file_;
  std::unique_ptr<text::IdTable> table_;
};

// Polled between chunks of a text: Ctrl+C, or a hit beyond the limit.
class RunStop : public text::StopSignal {
 public:
  explicit RunStop(const HitPrinter& printer) : printer_(printer) {}
  bool StopRequested() override { return interrupted.load() || printer_.LimitPassed(); }

 private:
  const HitPrinter& printer_;
};

int RunSearch(Context& context, Arguments& args) {
  const auto authors_option = args.TakeOption("--authors");
  const auto mode_option = args.TakeOption("--mode");
  const auto limit_option = args.TakeOption("--limit");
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
  {
    text::TextMatcher check(0);
    check.Compile(pattern, mode);
    if (check.Status() != 0)
      throw UsageError{"the pattern '" + pattern + "' has " + PatternProblem(check.Status())};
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

  interrupted = false;
  const auto previous = std::signal(SIGINT, OnInterrupt);
  HitPrinter printer(context, *profile, kind, limit);
  RunStop stop(printer);
  const bool progress = isatty(STDERR_FILENO) != 0;
  int code = kExitOk;
  for (std::size_t n = 0; n < entries.size() && !printer.LimitPassed() && !interrupted; ++n) {
    const int entry = entries[n];
    const std::string key = authors->entry_key(entry);
    const bool greek = authors->language_code(entry) == 'g';
    if (progress)
      context.err << "\rsearching " << key << " (" << n + 1 << "/" << entries.size() << ")  "
                  << std::flush;
    text::Cauthor author("", key, kind, 0, 0, greek ? 0 : 1, nullptr, profile.get());
    printer.StartAuthor(key, greek);
    try {
      author.SearchAuthor(*profile, pattern, mode, nullptr, text::kBytesSearchedString, 0, 1, 0,
                          &stop, &printer);
    } catch (const text::FileError& e) {
      // An author the table lists without files: the rest of the corpus is still searched.
      if (progress) context.err << '\n';
      context.err << "kelidon-cli search: " << e.what() << '\n';
      code = kExitFileProblem;
      continue;
    } catch (const text::MemoryError& e) {
      context.err << "kelidon-cli search: " << e.what() << '\n';
      return kExitFileProblem;
    }
  }
  std::signal(SIGINT, previous);
  if (progress) context.err << "\r\033[K" << std::flush;
  if (interrupted) context.err << "kelidon-cli search: interrupted\n";
  if (printer.LimitPassed())
    context.err << "kelidon-cli search: limit of " << limit
                << " hits reached; later hits not shown\n";
  if (count_only) context.out << "hits\t" << printer.Found() << '\n';
  return code;
}

const CommandRegistration kSearch{
    {70, "search",
     "PATTERN [--authors KEY,KEY...] [--mode any | prefix | suffix | exact] [--limit N] "
     "[--count]\n"
     "  PATTERN: Beta Code; && near, &! not near, &< followed by, || or, #N distance,\n"
     "  \\< \\> word start and end, [..] one of, ? any character. Prints KEY WORK OFFSET\n"
     "  CITATION LINE per hit in corpus order, every hit up to N in the whole run (default\n"
     "  50000; standard error tells when later hits were left out); --count prints hits N,\n"
     "  the number of every hit, which no --limit bounds.",
     "search the authors of the corpus for a pattern", RunSearch}};

}  // namespace
}  // namespace kelidon::cli
