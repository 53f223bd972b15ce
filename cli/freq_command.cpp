// freq: the word forms of the chosen texts with their counts, cut from the texts as the
// word index cuts them (so a corpus without an index has its list too), the authors read
// on all cores. Memory grows with the distinct forms, never with the texts.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/author_table.h"
#include "search/ordered_pool.h"
#include "wordindex/form_frequencies.h"
#include "wordindex/text_forms.h"

namespace kelidon::cli {
namespace {

using text::IndexOrder;
using wordindex::FormFrequencies;
using wordindex::FrequencyKey;

std::atomic<bool> freq_interrupted{false};

extern "C" void OnFreqInterrupt(int) {
  freq_interrupted = true;
}

// OnFreqInterrupt hears Ctrl+C while this lives.
class FreqInterruptHandler {
 public:
  FreqInterruptHandler() : previous_(std::signal(SIGINT, OnFreqInterrupt)) {
    freq_interrupted = false;
  }
  ~FreqInterruptHandler() { std::signal(SIGINT, previous_); }
  FreqInterruptHandler(const FreqInterruptHandler&) = delete;
  FreqInterruptHandler& operator=(const FreqInterruptHandler&) = delete;

 private:
  void (*previous_)(int);
};

struct Target {
  std::string key;
  IndexOrder order = IndexOrder::kGreek;
};

// What reading one author leaves for its turn, said in corpus order.
struct AuthorOutcome {
  std::string error;            // the text could not be read (from the block named)
  std::int64_t short_tail = 0;  // bytes past the last whole block
  config::Damage damaged_blocks;  // blocks whose lines end at a damaged run
};

// One worker's tables, one per order, and its readers: the forms of every author the
// worker reads go into its own tables, which are added up once all are read.
struct WorkerCounts {
  WorkerCounts(FrequencyKey key)
      : greek(IndexOrder::kGreek, key),
        latin(IndexOrder::kLatin, key),
        greek_reader(IndexOrder::kGreek),
        latin_reader(IndexOrder::kLatin) {}
  FormFrequencies greek, latin;
  wordindex::TextForms greek_reader, latin_reader;
};

int RunFreq(Context& context, Arguments& args) {
  const auto authors_option = args.TakeOption("--authors");
  const auto work_option = NumberOption(args.TakeOption("--work"), "--work", 0, 9999);
  const auto by_option = args.TakeOption("--by");
  const auto top_option = NumberOption(args.TakeOption("--top"), "--top", 1, kLargestNumber);
  const auto jobs_option = NumberOption(args.TakeOption("--jobs"), "--jobs", 1, 9999);
  if (!args.Positionals().empty()) throw UsageError{"freq takes no arguments"};
  FrequencyKey key = FrequencyKey::kForm;
  if (by_option && *by_option == "letters")
    key = FrequencyKey::kLetters;
  else if (by_option && *by_option != "form")
    throw UsageError{"--by is form or letters, not '" + *by_option + "'"};
  const int work = work_option ? static_cast<int>(*work_option) : -1;

  const auto profile = context.LoadProfile();
  const int kind = CorpusKind(context, *profile);
  profile->SetCurrentCorpusKind(kind);
  const auto authors = OpenAuthorTable(context, *profile);
  if (!authors) return kExitFileProblem;

  std::vector<Target> targets;
  const auto add = [&](int entry) {
    const char language = authors->language_code(entry);
    targets.push_back({authors->entry_key(entry), language == 'g' || language == 'G'
                                                      ? IndexOrder::kGreek
                                                      : IndexOrder::kLatin});
  };
  std::vector<int> entries;
  if (!ChooseAuthors(context, "freq", authors_option, *authors, &entries)) return kExitNotFound;
  for (const int entry : entries) add(entry);

  search::OrderedPool pool(jobs_option ? static_cast<int>(*jobs_option) : 0);
  std::vector<std::unique_ptr<WorkerCounts>> workers;
  for (int w = 0; w < pool.Jobs(); ++w) workers.push_back(std::make_unique<WorkerCounts>(key));
  std::vector<AuthorOutcome> outcomes(targets.size());
  const bool progress = isatty(STDERR_FILENO) != 0;
  const FreqInterruptHandler interrupts;

  const auto count = [&](std::size_t i, int worker) {
    WorkerCounts& mine = *workers[static_cast<std::size_t>(worker)];
    const bool greek = targets[i].order == IndexOrder::kGreek;
    FormFrequencies& table = greek ? mine.greek : mine.latin;
    wordindex::TextForms& reader = greek ? mine.greek_reader : mine.latin_reader;
    const bool read = reader.Read(
        *profile, kind, targets[i].key,
        [&](std::span<const std::string_view> forms, int line_work) {
          if (work < 0 || line_work == work) table.Add(forms);
        },
        &freq_interrupted);
    if (!read) outcomes[i].error = reader.error();
    outcomes[i].short_tail = reader.short_tail();
    outcomes[i].damaged_blocks = reader.damaged_blocks();
  };
  const auto deliver = [&](std::size_t i) {
    if (progress)
      context.err << "\rcounting " << targets[i].key << " (" << i + 1 << "/" << targets.size()
                  << ")  " << std::flush;
    const AuthorOutcome& outcome = outcomes[i];
    // The rest of the corpus is still counted; the counts are those of what could be read.
    if (!outcome.error.empty() || outcome.short_tail != 0 || outcome.damaged_blocks.any()) {
      if (progress) context.err << "\r\033[K";
      const std::string file = targets[i].key + ".TXT";
      if (!outcome.error.empty()) {
        std::string why = outcome.error;
        if (why.starts_with(file + ": ")) why.erase(0, file.size() + 2);
        context.WarnUnread(file, why);
      }
      WarnTextCountedInPart(context, file, outcome.short_tail, outcome.damaged_blocks);
    }
    return true;
  };
  const std::size_t delivered =
      pool.Run(targets.size(), count, deliver, [] { return freq_interrupted.load(); });
  if (progress) context.err << "\r\033[K" << std::flush;
  if (freq_interrupted || delivered != targets.size()) {
    // The counts of part of the texts would pass for the whole: none are printed.
    context.err << "kelidon-cli freq: interrupted after " << delivered << " of " << targets.size()
                << " authors; nothing printed\n";
    return kExitInterrupted;
  }

  FormFrequencies greek(IndexOrder::kGreek, key), latin(IndexOrder::kLatin, key);
  for (const auto& w : workers) {
    greek.Merge(std::move(w->greek));
    latin.Merge(std::move(w->latin));
  }
  workers.clear();
  const std::size_t top = top_option ? static_cast<std::size_t>(*top_option) : 0;
  const auto greek_ranked = greek.Ranked(top), latin_ranked = latin.Ranked(top);
  // Greek and Latin forms of a mixed corpus in one list: by count, Greek first on a tie.
  betacode::BetaConverter greek_text, latin_text;
  greek_text.SetStartAlphabet(betacode::kGreek);
  latin_text.SetStartAlphabet(betacode::kLatin);
  const auto print = [&](const FormFrequencies::Entry& entry, betacode::BetaConverter& to) {
    context.out << entry.count << '\t'
                << Field(context.options.raw ? entry.form : to.ConvertToUnicode(entry.form))
                << '\n';
  };
  std::size_t g = 0, l = 0, printed = 0;
  while ((g < greek_ranked.size() || l < latin_ranked.size()) && (top == 0 || printed < top)) {
    if (l == latin_ranked.size() ||
        (g < greek_ranked.size() && greek_ranked[g].count >= latin_ranked[l].count))
      print(greek_ranked[g++], greek_text);
    else
      print(latin_ranked[l++], latin_text);
    ++printed;
  }
  context.out << std::flush;
  return kExitOk;
}

const CommandRegistration kFreq{
    {125, "freq",
     "[--authors KEY,KEY...] [--work N] [--by form | letters] [--top N] [--jobs N]\n"
     "  Prints COUNT FORM per word form of the authors' texts (default: every author of\n"
     "  the corpus; --work N: work N of each), cut from the texts as the word index cuts\n"
     "  them, by descending count; equal counts in the word index's order. --by letters\n"
     "  counts a form's letters without breathings, accents and case; --top N keeps the\n"
     "  first N. --jobs N reads N authors at once (default: one per core). A damaged text\n"
     "  is said and the command exits 3 after printing the counts of what could be read.",
     "word forms of the texts with their counts", RunFreq}};

}  // namespace
}  // namespace kelidon::cli
