// words, word, build-index and build-concordance: the word indexes and concordances.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "betacode/beta_converter.h"
#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "text/citation_state.h"
#include "text/id_table.h"
#include "text/text_file.h"
#include "wordindex/concordance_writer.h"
#include "wordindex/form_occurrences.h"
#include "wordindex/index_builder.h"
#include "wordindex/word_index.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::cli {

namespace {

using text::IndexOrder;

int IndexKind(Arguments& args) {
  const auto index = args.TakeOption("--index");
  if (!index) throw UsageError{"--index tlg, latin or latin-sample is required"};
  if (*index == "tlg") return corpus::kTlgIndex;
  if (*index == "latin") return corpus::kLatinIndex;
  if (*index == "latin-sample") return corpus::kLatinSampleIndex;
  throw UsageError{"unknown index '" + *index + "' (tlg, latin or latin-sample)"};
}

class Printer {
 public:
  Printer(bool raw, bool greek) : raw_(raw) {
    converter_.SetStartAlphabet(greek ? betacode::kGreek : betacode::kLatin);
  }
  std::string operator()(std::string_view beta) {
    return Field(raw_ ? std::string(beta) : converter_.ConvertToUnicode(beta));
  }

 private:
  bool raw_;
  betacode::BetaConverter converter_;
};

std::string WithoutEndByte(std::string form) {
  if (!form.empty() && form.back() == static_cast<char>(wordindex::kEndOfIndex)) form.pop_back();
  return form;
}

// Each file of the index found damaged so far, said on standard error.
void WarnDamage(Context& context, const wordindex::WordIndex& index) {
  for (int f = 0; f < wordindex::kIndexFileCount; ++f) {
    const auto file = static_cast<wordindex::IndexFile>(f);
    context.Warn(index.file_name(file), index.damage(file));
    // A read that failed in mid-file leaves what was printed short of the whole.
    if (index.file_status(file) == corpus::kUnreadable)
      context.WarnUnread(index.file_name(file),
                         DescribeStatus(corpus::kUnreadable, index.file_problem(file)));
  }
}

// The file that made the index fail, by name: what is wrong with it, or its damage.
int IndexFailure(Context& context, std::string_view command, const wordindex::WordIndex& index) {
  WarnDamage(context, index);
  const wordindex::IndexFile file = index.failed_file();
  const int status = index.failed_status();
  if (index.damage(file).any()) return kExitFileProblem;  // said above, rule and all
  context.err << "kelidon-cli " << command << ": " << index.file_name(file) << ": ";
  if (status == wordindex::kIndexDamaged)
    context.err << "damaged\n";
  else
    context.err << DescribeStatus(status, index.file_problem(file)) << " (status " << status
                << ")\n";
  return kExitFileProblem;
}

int RunWords(Context& context, Arguments& args) {
  const int kind = IndexKind(args);
  const auto from = args.TakeOption("--from");
  const auto count_text = args.TakeOption("--count");
  if (!args.Positionals().empty()) throw UsageError{"words takes no arguments"};
  int count = 20;
  if (count_text) {
    try {
      count = std::stoi(*count_text);
    } catch (...) {
      throw UsageError{"--count takes a number"};
    }
    if (count < 0) throw UsageError{"--count takes a number of 0 or more"};
  }
  const auto profile = context.LoadProfile();
  wordindex::WordIndex index(*profile, kind);
  const int status = from ? index.find(*from) : index.position_at_block(0, false);
  if (status != 0) {
    if (from && status == corpus::kTooShort &&
        index.failed_file() == wordindex::IndexFile::kWordList) {  // beyond the last form
      WarnDamage(context, index);
      return kExitOk;
    }
    return IndexFailure(context, "words", index);
  }
  Printer print(context.options.raw, index.order() == text::IndexOrder::kGreek);
  // A form written as several entries is one line, at its first entry.
  std::int64_t position = index.current_position(), frequency = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      const std::string form = index.step(1, position, frequency);
      if (form == wordindex::kAfterLast || form == wordindex::kStepError) break;
    }
    const auto entries = index.form_entries(position);
    if (!entries) break;
    context.out << entries->positions.front() << '\t' << entries->frequency << '\t'
                << print(entries->form) << '\n';
    position = entries->positions.back();
  }
  WarnDamage(context, index);
  return kExitOk;
}

// Every occurrence of the form in one work.
void PrintOccurrences(Context& context, const config::UserProfile& profile, IndexOrder order,
                      const std::string& key, int work, const std::string& form, Printer& print) {
  const int status = wordindex::ForEachFormOccurrence(
      profile, order, key, work, form, [&](const wordindex::FormOccurrence& occurrence) {
        context.out << key << '\t' << work << '\t' << occurrence.offset << '\t'
                    << Field(occurrence.citation) << '\t' << print(occurrence.line) << '\n';
      });
  if (status != 0)
    context.WarnUnread(key, "work " + std::to_string(work) + ": " + DescribeStatus(status) +
                                " (status " + std::to_string(status) + ")");
}

int RunWord(Context& context, Arguments& args) {
  const int kind = IndexKind(args);
  const bool occurrences = args.TakeFlag("--occurrences");
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"word takes one FORM"};
  const auto profile = context.LoadProfile();
  wordindex::WordIndex index(*profile, kind);
  const text::IndexOrder order = index.order();
  const std::string key = text::NormaliseKey(positionals[0], order)
                              .substr(0, std::max<std::size_t>(positionals[0].size(), 1));
  const int status = index.find(key);
  // kTooShort from the word list is a key beyond its last form; from another file, a fault.
  const bool beyond_last =
      status == corpus::kTooShort && index.failed_file() == wordindex::IndexFile::kWordList;
  if (status != 0 && !beyond_last) return IndexFailure(context, "word", index);

  // Of the forms that compare equal to the key, the one spelt as typed, else the first.
  std::int64_t position = index.current_position(), frequency = 0, chosen = -1;
  for (int k = 0; status == 0; k = 1) {
    const std::string form = WithoutEndByte(index.step(k, position, frequency));
    if (form == wordindex::kAfterLast || form == wordindex::kStepError ||
        text::CompareForms(key, form, order) != 0)
      break;
    if (chosen < 0 || form == key) chosen = position;
    if (form == key) break;
  }
  if (chosen < 0) {
    // A damaged list may lack the form: that is no answer.
    if (index.damage(wordindex::IndexFile::kWordList).any() ||
        index.damage(wordindex::IndexFile::kBucketTable).any()) {
      WarnDamage(context, index);
      return kExitFileProblem;
    }
    context.err << "kelidon-cli word: no form '" << positionals[0] << "' in the index\n";
    return kExitNotFound;
  }
  // The form's works are those of all its entries' records, in order.
  const auto entries = index.form_entries(chosen);
  std::vector<wordindex::WordIndex::FormWork> works;
  bool more = false;
  if (!entries || !index.form_works(*entries, works.max_size(), works, more))
    return IndexFailure(context, "word", index);
  Printer print(context.options.raw, order == text::IndexOrder::kGreek);
  context.out << "form\t" << print(entries->form) << '\t' << entries->frequency << '\n';
  for (const auto& w : works) {
    const std::string author_key = wordindex::IndexAuthorKey(kind, w.author);
    context.out << w.count << '\t' << author_key << '\t' << w.work << '\n';
    if (occurrences)
      PrintOccurrences(context, *profile, order, author_key, static_cast<int>(w.work),
                       entries->form, print);
  }
  WarnDamage(context, index);
  return kExitOk;
}

std::atomic<bool> build_interrupted{false};

// The first Ctrl+C stops the count after the block being read; a second one ends the
// program at once, which leaves an earlier index untouched too. Once the count is done,
// the index is finished and written unheeding, so that its files replace an earlier
// index's all together or not at all (see WordIndexWriter::Write).
extern "C" void OnBuildInterrupt(int) {
  build_interrupted = true;
  std::signal(SIGINT, SIG_DFL);
}

// OnBuildInterrupt hears Ctrl+C while this lives.
class BuildInterruptHandler {
 public:
  BuildInterruptHandler() : previous_(std::signal(SIGINT, OnBuildInterrupt)) {
    build_interrupted = false;
  }
  ~BuildInterruptHandler() { std::signal(SIGINT, previous_); }
  BuildInterruptHandler(const BuildInterruptHandler&) = delete;
  BuildInterruptHandler& operator=(const BuildInterruptHandler&) = delete;

 private:
  void (*previous_)(int);
};

text::IndexOrder ParseOrder(const std::optional<std::string>& order) {
  if (!order) throw UsageError{"--order greek or latin is required"};
  if (*order == "greek") return text::IndexOrder::kGreek;
  if (*order == "latin") return text::IndexOrder::kLatin;
  throw UsageError{"unknown order '" + *order + "' (greek or latin)"};
}

int RunBuildIndex(Context& context, Arguments& args) {
  const text::IndexOrder order = ParseOrder(args.TakeOption("--order"));
  const auto prefix_option = args.TakeOption("--prefix");
  const auto forms_option = args.TakeOption("--forms");
  const auto jobs = NumberOption(args.TakeOption("--jobs"), "--jobs", 1, 9999);
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"build-index takes CORPUS_DIR and OUT_DIR"};
  const std::string prefix =
      prefix_option ? *prefix_option : (order == text::IndexOrder::kGreek ? "TLG" : "LAT");
  std::size_t limit = 0;
  if (forms_option) {
    try {
      limit = std::stoul(*forms_option);
    } catch (...) {
      throw UsageError{"--forms takes a number"};
    }
  }
  const bool terminal = isatty(STDERR_FILENO) != 0;
  wordindex::IndexBuilder builder(order);
  builder.set_jobs(jobs ? static_cast<int>(*jobs) : 0);
  const BuildInterruptHandler interrupts;
  const bool counted = builder.CountCorpus(
      positionals[0],
      [&](std::string_view key) {
        if (terminal) context.err << "\rcounting " << key << std::flush;
      },
      &build_interrupted);
  if (terminal) context.err << '\n';
  if (!counted) {
    context.err << "kelidon-cli build-index: " << builder.error() << '\n';
    return kExitFileProblem;
  }
  if (build_interrupted) {
    // An index of part of a corpus would pass for the whole: none is written.
    context.err << "kelidon-cli build-index: interrupted after " << builder.authors_counted()
                << " authors; no index written\n";
    return kExitInterrupted;
  }
  // The index of what could be read is written; the authors and texts read in part are said.
  context.Warn(builder.table_path(), builder.table_damage());
  for (const auto& text : builder.partial_texts())
    WarnTextCountedInPart(context, text.stem + ".TXT", text.short_tail, text.damaged_blocks);
  wordindex::WordIndexWriter writer(order);
  writer.set_form_limit(limit);
  std::signal(SIGINT, SIG_IGN);  // until the handler's end puts the caller's back
  if (!writer.Write(builder.counts(), positionals[1], prefix)) {
    context.err << "kelidon-cli build-index: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  context.out << "forms\t" << writer.forms_written() << '\n';
  context.out << "occurrences\t" << writer.occurrences_written() << '\n';
  return kExitOk;
}

int RunBuildConcordance(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"build-concordance takes STEM and OUT_DIR"};
  const std::string& stem = positionals[0];
  const auto profile = context.LoadProfile();
  const int kind = CorpusKind(context, *profile);
  profile->SetCurrentCorpusKind(kind);
  // The author's language from the author table, else from the prefix.
  bool greek = stem.rfind("TLG", 0) == 0;
  corpus::AuthorTable table(*profile, kind);
  if (table.table_status() == 0) {
    if (const int entry = table.find_entry(stem); entry >= 0)
      greek = table.language_code(entry) == 'g' || table.language_code(entry) == 'G';
  }
  wordindex::ConcordanceWriter writer(greek ? text::IndexOrder::kGreek : text::IndexOrder::kLatin);
  if (!writer.ReadText(*profile, kind, stem)) {
    context.err << "kelidon-cli build-concordance: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  if (!writer.Write(stem, positionals[1])) {
    context.err << "kelidon-cli build-concordance: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  context.out << "words\t" << writer.words() << '\n';
  context.out << "entries\t" << writer.entries() << '\n';
  return kExitOk;
}

const CommandRegistration kWords{
    {110, "words", "--index tlg|latin|latin-sample [--from FORM] [--count N]",
     "list word forms of a word index with their frequencies", RunWords}};
const CommandRegistration kWord{
    {120, "word", "--index tlg|latin|latin-sample FORM [--occurrences]",
     "the works that hold a word form, with counts and, on request, each occurrence", RunWord}};
const CommandRegistration kBuildIndex{
    {130, "build-index",
     "CORPUS_DIR OUT_DIR --order greek|latin [--prefix PFX] [--forms N] [--jobs N]\n"
     "  --forms N keeps the first N forms (a sample index). --jobs N counts N authors at\n"
     "  once (default: one per core); the files are the same whatever N.",
     "write the five word index files for every author of a corpus", RunBuildIndex}};
const CommandRegistration kBuildConcordance{{140, "build-concordance", "STEM OUT_DIR",
                                             "write the concordance file STEM.MSO for one author",
                                             RunBuildConcordance}};

}  // namespace

}  // namespace kelidon::cli
