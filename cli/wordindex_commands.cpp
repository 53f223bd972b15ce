// words, word, build-index and build-concordance: the word indexes and concordances.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "betacode/beta_converter.h"
#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "cli/line_io.h"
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

// Lists and looks up forms in a word index, and writes new word indexes and concordances. The two
// query commands open a WordIndex from the loaded profile, position it, then step forward, so each
// step depends on the position left by the call before. The two build commands first read
// everything into a builder or writer and write only once that has succeeded. Results go to
// context.out, failures to context.err with an exit status. Damage is reported after reading,
// because the index knows only of what it has met so far.
int IndexKind(Arguments& args) {
  const auto index = args.TakeOption("--index");
  if (!index) throw UsageError{"--index tlg, latin or latin-sample is required"};
  if (*index == "tlg") return corpus::kTlgIndex;
  if (*index == "latin") return corpus::kLatinIndex;
  if (*index == "latin-sample") return corpus::kLatinSampleIndex;
  throw UsageError{"unknown index '" + *index + "' (tlg, latin or latin-sample)"};
}

// Turns beta code into an output field. In raw mode the text reaches Field unconverted; otherwise
// the converter starts in the alphabet chosen once in the constructor, so one Printer serves every
// line of a command.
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
  // The cast makes both sides char; without it a byte value above 127 would never match where char
  // is signed. Only one trailing byte is removed, and an empty form is left alone.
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

// The file that made the index fail, by name: what is wrong with it, unless its damage
// was said.
int SayFailedFile(Context& context, std::string_view command, const wordindex::WordIndex& index) {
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

// The file that made the index fail, and the damage of every file.
int IndexFailure(Context& context, std::string_view command, const wordindex::WordIndex& index) {
  WarnDamage(context, index);
  return SayFailedFile(context, command, index);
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

void AppendNumber(std::string& out, std::int64_t n) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
  out.append(digits, end);
}

// Every occurrence of the form in one work.
void PrintOccurrences(Context& context, const config::UserProfile& profile, IndexOrder order,
                      const std::string& key, int work, const std::string& form, Printer& print,
                      OutputBuffer& out) {
  const int status = wordindex::ForEachFormOccurrence(
      profile, order, key, work, form, [&](const wordindex::FormOccurrence& occurrence) {
        std::string& line = out.text();
        line += key;
        line += '\t';
        AppendNumber(line, work);
        line += '\t';
        AppendNumber(line, occurrence.offset);
        line += '\t';
        AppendField(line, occurrence.citation);
        line += '\t';
        line += print(occurrence.line);
        out.LineDone();
      });
  if (status != 0)
    context.WarnUnread(key, "work " + std::to_string(work) + ": " + DescribeStatus(status) +
                                " (status " + std::to_string(status) + ")");
}

// No form of the index is longer than a word-list block, so a longer line of `word -`
// names none; only this much of it is kept.
constexpr std::size_t kLongestFormLine = wordindex::kWordBlockSize;

// Lookups of `word` on one index, whose files stay open from one lookup to the next.
class WordLookup {
 public:
  WordLookup(const config::UserProfile& profile, int kind, bool occurrences, bool raw)
      : profile_(profile),
        kind_(kind),
        occurrences_(occurrences),
        index_(profile, kind),
        print_(raw, index_.order() == text::IndexOrder::kGreek) {}

  void HoldFilesOpen() { index_.hold_files_open(); }

  // The answer of `word FORM`: the form's line and its works (and occurrences) appended to
  // `out`, what is wrong with a file said through `context`. The exit status; on
  // kExitNotFound nothing was said.
  int Answer(Context& context, std::string_view typed, OutputBuffer& out) {
    const text::IndexOrder order = index_.order();
    const std::string key =
        text::NormaliseKey(typed, order).substr(0, std::max<std::size_t>(typed.size(), 1));
    const int status = index_.find(key);
    // kTooShort from the word list is a key beyond its last form; from another file, a fault.
    const bool beyond_last =
        status == corpus::kTooShort && index_.failed_file() == wordindex::IndexFile::kWordList;
    if (status != 0 && !beyond_last) return Failure(context);

    // Of the forms that compare equal to the key, the one spelt as typed, else the first.
    std::int64_t position = index_.current_position(), frequency = 0, chosen = -1;
    for (int k = 0; status == 0; k = 1) {
      const std::string form = WithoutEndByte(index_.step(k, position, frequency));
      if (form == wordindex::kAfterLast || form == wordindex::kStepError ||
          text::CompareForms(key, form, order) != 0)
        break;
      if (chosen < 0 || form == key) chosen = position;
      if (form == key) break;
    }
    if (chosen < 0) {
      // A damaged list may lack the form: that is no answer.
      if (index_.damage(wordindex::IndexFile::kWordList).any() ||
          index_.damage(wordindex::IndexFile::kBucketTable).any()) {
        SayDamage(context);
        return kExitFileProblem;
      }
      return kExitNotFound;
    }
    // A form written as several entries, each with its record, is one form: its
    // frequencies summed, its works those of all its records in order.
    const auto entries = index_.form_entries(chosen);
    if (!entries) return Failure(context);
    std::string& text = out.text();
    text += "form\t";
    text += print_(entries->form);
    text += '\t';
    AppendNumber(text, entries->frequency);
    out.LineDone();
    // The work lines are made in place, a chunk at a time: a form may hold thousands of works.
    // A work's count past what a work entry holds goes on in the next entry, of the same
    // work: the line waits until another work comes, and tells their sum.
    WorkLines lines(out);
    wordindex::FormWork waiting{0, -1, -1};  // a count of 0: none waits
    const auto tell = [&] {
      const AuthorKeyText& author_key = AuthorKey(waiting.author);
      lines.Add(waiting.count, author_key, waiting.work);
      if (occurrences_) {
        lines.Flush();
        PrintOccurrences(context, profile_, order, std::string(author_key.text, author_key.size),
                         static_cast<int>(waiting.work), entries->form, print_, out);
      }
    };
    for (const std::int64_t entry : entries->positions) {
      std::int64_t start = -1, end = -1;
      index_.occurrence_range(entry, start, end);
      if (start < 0) return Failure(context);
      for (std::int64_t cursor = start; cursor != -1;) {
        works_.clear();
        index_.next_works(start, end, cursor, kWorksAtOnce, works_);
        for (const wordindex::FormWork& w : works_) {
          if (w.count == 0) continue;  // the empty work list, or a bridge between distant pairs
          if (w.author < 0) {
            if (index_.file_status(wordindex::IndexFile::kAuthorWorkList) != corpus::kUsable)
              return Failure(context);
            continue;  // a pair of a damaged list, noted
          }
          if (waiting.work == w.work && waiting.author == w.author) {
            waiting.count += w.count;
            continue;
          }
          if (waiting.count > 0) tell();
          waiting = w;
        }
      }
    }
    if (waiting.count > 0) tell();
    lines.Flush();
    SayDamage(context);
    return kExitOk;
  }

  // After a batch: the damage of each file found since it was first said, in all.
  void SayDamageInAll(Context& context) {
    for (int f = 0; f < wordindex::kIndexFileCount; ++f) {
      const auto file = static_cast<wordindex::IndexFile>(f);
      if (damage_said_[f] != 0 && index_.damage(file).count > damage_said_[f])
        context.Warn(index_.file_name(file), index_.damage(file));
    }
  }

 private:
  // Each file's damage once it is found, and a file that could not be read once: one
  // lookup finds what the next meets again. SayDamageInAll gives the totals.
  void SayDamage(Context& context) {
    for (int f = 0; f < wordindex::kIndexFileCount; ++f) {
      const auto file = static_cast<wordindex::IndexFile>(f);
      if (damage_said_[f] == 0 && index_.damage(file).any()) {
        context.Warn(index_.file_name(file), index_.damage(file));
        damage_said_[f] = index_.damage(file).count;
      }
      // A read that failed in mid-file leaves what was printed short of the whole.
      if (!unread_said_[f] && index_.file_status(file) == corpus::kUnreadable) {
        context.WarnUnread(index_.file_name(file),
                           DescribeStatus(corpus::kUnreadable, index_.file_problem(file)));
        unread_said_[f] = true;
      }
    }
  }

  int Failure(Context& context) {
    SayDamage(context);
    return SayFailedFile(context, "word", index_);
  }

  // An author's key ("TLG0012"), copied into a line whole.
  struct AuthorKeyText {
    char text[16] = {};
    std::size_t size = 0;
  };

  // COUNT<TAB>AUTHOR_KEY<TAB>WORK lines gathered before they join the output.
  class WorkLines {
   public:
    explicit WorkLines(OutputBuffer& out) : out_(out) {}
    ~WorkLines() { Flush(); }
    WorkLines(const WorkLines&) = delete;
    WorkLines& operator=(const WorkLines&) = delete;

    void Add(std::int64_t count, const AuthorKeyText& key, std::int64_t work) {
      if (used_ > sizeof chunk_ - kLongestLine) Flush();
      char* p = std::to_chars(chunk_ + used_, chunk_ + used_ + kDigits, count).ptr;
      *p++ = '\t';
      std::memcpy(p, key.text, sizeof key.text);
      p += key.size;
      *p++ = '\t';
      p = std::to_chars(p, p + kDigits, work).ptr;
      *p++ = '\n';
      used_ = static_cast<std::size_t>(p - chunk_);
    }
    void Flush() {
      out_.text().append(chunk_, used_);
      used_ = 0;
      out_.Written();
    }

   private:
    static constexpr std::size_t kDigits = 20;
    static constexpr std::size_t kLongestLine = 2 * kDigits + sizeof AuthorKeyText::text + 3;
    OutputBuffer& out_;
    char chunk_[4096];
    std::size_t used_ = 0;
  };
  // Author numbers are 14 bits, so the keys made once each stay few.
  const AuthorKeyText& AuthorKey(std::int64_t author) {
    const auto n = static_cast<std::size_t>(author);
    if (n >= author_keys_.size()) author_keys_.resize(n + 1);
    AuthorKeyText& key = author_keys_[n];
    if (key.size == 0) {
      const std::string made = wordindex::IndexAuthorKey(kind_, author);
      key.size = std::min(made.size(), sizeof key.text);
      std::memcpy(key.text, made.data(), key.size);
    }
    return key;
  }

  // Work entries taken from the index at once, so that what is held stays small.
  static constexpr std::size_t kWorksAtOnce = 1024;

  const config::UserProfile& profile_;
  int kind_;
  bool occurrences_;
  wordindex::WordIndex index_;
  Printer print_;
  std::vector<AuthorKeyText> author_keys_;
  std::vector<wordindex::FormWork> works_;
  std::array<std::uint64_t, wordindex::kIndexFileCount> damage_said_{};  // the count then
  std::array<bool, wordindex::kIndexFileCount> unread_said_{};
};

void SayNotFound(Context& context, std::string_view form) {
  context.err << "kelidon-cli word: no form '" << form << "' in the index\n";
}

// Says each line of `messages` that this batch has not said yet: a file that cannot be had,
// or a text that lacks a work, is met again by lookup after lookup. At most kRemembered
// messages are remembered.
class BatchMessages {
 public:
  explicit BatchMessages(std::ostream& err) : err_(err) {}
  void Say(std::string_view messages) {
    while (!messages.empty()) {
      const std::size_t end = messages.find('\n');
      const std::string_view line = messages.substr(0, end);
      messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
      if (said_.size() >= kRemembered) said_.clear();
      if (said_.emplace(line).second) err_ << line << '\n';
    }
  }

 private:
  static constexpr std::size_t kRemembered = 4096;
  std::ostream& err_;
  std::set<std::string, std::less<>> said_;
};

// `word FORM...` and `word -`: each form answered as `word FORM` answers it, in order, on
// one index opened once. A form the index lacks is said on standard error and the batch
// goes on; so it does past a damaged or missing file, whose message is said once (a
// damaged file's again at the end, with all that the batch passed over in it). The exit
// status is 3 when a file was missing or damaged, else 1 when a form was missing.
int RunWordBatch(Context& context, WordLookup& lookup, const std::vector<std::string>& forms) {
  lookup.HoldFilesOpen();
  OutputBuffer out(context.out);
  std::ostringstream messages;
  Context form_context(context.options, context.settings_dir, context.in, context.out, messages);
  BatchMessages said(context.err);
  bool missing = false, failed = false;
  const auto answer = [&](std::string_view form) {
    const int status = lookup.Answer(form_context, form, out);
    if (!messages.view().empty()) {
      out.Flush();  // the answers before a message are out before it
      said.Say(messages.view());
      messages.str({});
    }
    if (status == kExitNotFound) {
      missing = true;
      SayNotFound(context, form);
    }
    failed = failed || status == kExitFileProblem;
  };
  const bool from_input = forms.size() == 1 && forms[0] == "-";
  if (!from_input) {
    for (const std::string& form : forms) answer(form);
  } else {
    InputLines lines(*context.in.rdbuf(), kLongestFormLine);
    std::int64_t number = 0;
    for (std::string_view line; lines.Next(&line);) {
      ++number;
      if (lines.cut() == 0) {
        answer(line);
        continue;
      }
      missing = true;
      context.err << "kelidon-cli word: line " << number << " of standard input: " << lines.cut()
                  << " bytes, longer than any form of the index\n";
    }
  }
  lookup.SayDamageInAll(form_context);
  said.Say(messages.view());
  out.Flush();
  if (failed || form_context.damaged()) {
    context.NoteDamage();
    return kExitFileProblem;
  }
  return missing ? kExitNotFound : kExitOk;
}

int RunWord(Context& context, Arguments& args) {
  const int kind = IndexKind(args);
  const bool occurrences = args.TakeFlag("--occurrences");
  const auto forms = args.Positionals();
  if (forms.empty()) throw UsageError{"word takes a FORM, several, or - for standard input"};
  if (forms.size() > 1 && std::find(forms.begin(), forms.end(), "-") != forms.end())
    throw UsageError{"- reads the forms from standard input, with no FORM beside it"};
  const auto profile = context.LoadProfile();
  WordLookup lookup(*profile, kind, occurrences, context.options.raw);
  if (forms.size() > 1 || forms[0] == "-") return RunWordBatch(context, lookup, forms);
  OutputBuffer out(context.out);
  const int status = lookup.Answer(context, forms[0], out);
  if (status == kExitNotFound) SayNotFound(context, forms[0]);
  return status;
}

// Set by the signal handler, polled by CountCorpus through the pointer it is given, and read once
// more by RunBuildIndex to tell a stopped count from a full one.
std::atomic<bool> build_interrupted{false};

// The first Ctrl+C stops the count after the block being read; a second one ends the
// program at once, which leaves an earlier index untouched too. Once the count is done,
// the index is finished and written unheeding, so that its files replace an earlier
// index's all together or not at all (see WordIndexWriter::Write).
extern "C" void OnBuildInterrupt(int) {
  build_interrupted = true;
  // Restoring the default action is what lets the second Ctrl+C end the process.
  std::signal(SIGINT, SIG_DFL);
}

// OnBuildInterrupt hears Ctrl+C while this lives.
class BuildInterruptHandler {
 public:
  BuildInterruptHandler() : previous_(std::signal(SIGINT, OnBuildInterrupt)) {
    // Clears what an earlier interrupt may have left, which would otherwise stop a new count at
    // once.
    build_interrupted = false;
  }
  ~BuildInterruptHandler() { std::signal(SIGINT, previous_); }
  // Not copyable, because each copy would restore the previous handler in its destructor, the
  // first of them while another was still in use.
  BuildInterruptHandler(const BuildInterruptHandler&) = delete;
  BuildInterruptHandler& operator=(const BuildInterruptHandler&) = delete;

 private:
  void (*previous_)(int);
};

// There is no default order: a missing option and an unknown name are both usage errors.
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
  // Set before the author table is opened and the text read, as both are given this profile.
  profile->SetCurrentCorpusKind(kind);
  // The author's language from the author table, else from the prefix.
  bool greek = stem.rfind("TLG", 0) == 0;
  corpus::AuthorTable table(*profile, kind);
  if (table.table_status() == 0) {
    // An entry overrides the prefix in both directions: a TLG stem whose code is neither 'g' nor
    // 'G' is treated as Latin. With no usable table or no entry, the guess from the prefix stands.
    if (const int entry = table.find_entry(stem); entry >= 0)
      greek = table.language_code(entry) == 'g' || table.language_code(entry) == 'G';
  }
  // The order is fixed at construction, so the language must be settled before this point.
  wordindex::ConcordanceWriter writer(greek ? text::IndexOrder::kGreek : text::IndexOrder::kLatin);
  if (!writer.ReadText(*profile, kind, stem)) {
    context.err << "kelidon-cli build-concordance: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  // Writes what ReadText gathered, so it must come second; the word and entry totals are printed
  // only if both succeed.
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
    {120, "word",
     "--index tlg|latin|latin-sample FORM... | - [--occurrences]\n"
     "  each FORM (or each line of standard input, with -) answered in order on one index:\n"
     "  form<TAB>FORM_FOUND<TAB>FREQUENCY, then COUNT<TAB>AUTHOR_KEY<TAB>WORK_NUMBER per work.\n"
     "  A form the index lacks is said on standard error and the rest are answered; the\n"
     "  exit status is then 1, or 3 when a file of the index was missing or damaged",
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
