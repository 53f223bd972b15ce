// search: a pattern over the authors of a corpus, in corpus order, with the in-text
// matcher; Ctrl+C stops it with the hits found so far.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <map>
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
// The search observer's detail: above 2 the works are listed, so hits know their work.
constexpr int kDetailWithWorks = 3;

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
  interrupted = true;
}

// Ctrl+C, polled between chunks of a text.
class InterruptSignal : public text::StopSignal {
 public:
  bool StopRequested() override { return interrupted.load(); }
};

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

// The hits of one author as records: KEY WORK OFFSET CITATION LINE.
void PrintHits(Context& context, const config::UserProfile& profile, int kind,
               const std::string& key, bool greek, const text::Cauthor& author) {
  text::TextFile file(profile, key + ".TXT", kind);
  text::IdTable table(profile, key + ".IDT", kind);
  int selected_number = -1;
  for (const text::Cresult& hit : author.Results()) {
    text::CitationState state;
    if (file.StateAt(hit.position, state) != corpus::kUsable) continue;
    const int number = state.NumberOf('b');
    if (number != selected_number) {
      table.SelectWork(table.WorkIndexOf(number));
      selected_number = number;
    }
    const std::string line = file.Records().text(hit.position);
    context.out << key << '\t' << number << '\t' << hit.position << '\t'
                << Field(text::TextFile::LevelPart(state, table)) << '\t'
                << context.Text(line, greek) << '\n';
  }
}

int RunSearch(Context& context, Arguments& args) {
  const auto authors_option = args.TakeOption("--authors");
  const auto mode_option = args.TakeOption("--mode");
  const auto limit_option = args.TakeOption("--limit");
  const bool count_only = args.TakeFlag("--count");
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"search takes one PATTERN"};
  const std::string& pattern = positionals[0];
  const int mode = mode_option ? ParseMode(*mode_option) : config::kAnyMode;
  int limit = kDefaultLimit;
  if (limit_option) {
    if (limit_option->empty() || limit_option->size() > 9 ||
        limit_option->find_first_not_of("0123456789") != std::string::npos)
      throw UsageError{"--limit must be a number, not '" + *limit_option + "'"};
    limit = std::stoi(*limit_option);
  }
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
  InterruptSignal stop;
  const bool progress = isatty(STDERR_FILENO) != 0;
  std::int64_t total = 0;
  int code = kExitOk;
  for (std::size_t n = 0; n < entries.size() && total < limit && !interrupted; ++n) {
    const int entry = entries[n];
    const std::string key = authors->entry_key(entry);
    const bool greek = authors->language_code(entry) == 'g';
    if (progress)
      context.err << "\rsearching " << key << " (" << n + 1 << "/" << entries.size() << ")  "
                  << std::flush;
    text::Cauthor author("", key, kind, 0, 0, greek ? 0 : 1, nullptr, profile.get());
    try {
      author.SearchAuthor(*profile, pattern, mode, nullptr, text::kBytesSearchedString,
                          count_only ? 0 : kDetailWithWorks, 1, static_cast<int>(limit - total),
                          &stop);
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
    total += static_cast<std::int64_t>(author.Results().size());
    if (!count_only) PrintHits(context, *profile, kind, key, greek, author);
  }
  std::signal(SIGINT, previous);
  if (progress) context.err << "\r\033[K" << std::flush;
  if (interrupted) context.err << "kelidon-cli search: interrupted\n";
  if (count_only) context.out << "hits\t" << total << '\n';
  return code;
}

const CommandRegistration kSearch{
    {70, "search",
     "PATTERN [--authors KEY,KEY...] [--mode any | prefix | suffix | exact] [--limit N] "
     "[--count]\n"
     "  PATTERN: Beta Code; && near, &! not near, &< followed by, || or, #N distance,\n"
     "  \\< \\> word start and end, [..] one of, ? any character. Prints KEY WORK OFFSET\n"
     "  CITATION LINE per hit in corpus order (at most 4095 hits an author), or hits N.",
     "search the authors of the corpus for a pattern", RunSearch}};

}  // namespace
}  // namespace kelidon::cli
