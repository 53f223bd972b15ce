// search and kwic: a pattern over the authors of a corpus with the in-text matcher, the
// authors searched on all cores and every hit printed in corpus order, as a line of the
// text (search) or as its word in context (kwic); Ctrl+C stops the run.

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ctime>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/author_table.h"
#include "corpus/display_name.h"
#include "search/archive.h"
#include "search/corpus_search.h"
#include "search/document_run.h"
#include "search/search_doc.h"
#include "text/cauthor.h"
#include "text/id_table.h"
#include "text/keyword_context.h"
#include "text/text_file.h"
#include "text/text_matcher.h"

namespace kelidon::cli {
namespace {

constexpr int kDefaultLimit = 50000;

std::atomic<std::size_t> worker_record_bytes{kWorkerRecordBytes};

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

// How kwic writes its records: fields between tabs, or comma-separated values with
// quotes where a field needs them.
enum class RecordFormat { kTsv, kCsv };

// One field of a record appended to it, after the separator when it is not the first: as
// it stands between tabs; between commas, quoted when it holds a comma, a quote or a line
// end, its quotes doubled.
void AppendRecordField(std::string& record, std::string_view field, RecordFormat format,
                       bool first) {
  if (format == RecordFormat::kTsv) {
    if (!first) record += '\t';
    record += field;
    return;
  }
  if (!first) record += ',';
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    record += field;
    return;
  }
  record += '"';
  for (const char c : field) {
    if (c == '"') record += '"';
    record += c;
  }
  record += '"';
}

// The record of one hit, read from the author's files: KEY WORK OFFSET CITATION LINE, or
// with a keyword context KEY WORK CITATION LEFT MATCH RIGHT.
class HitLines {
 public:
  HitLines(Context& context, const config::UserProfile& profile, int kind)
      : context_(context), profile_(profile), kind_(kind) {}

  // Each hit as its word with `words` words of context on either side.
  void ShowInContext(int words, RecordFormat format) {
    context_words_ = words;
    format_ = format;
  }

  // `warn`: the author's damaged files are told (not again when its records continue).
  void StartAuthor(const std::string& key, bool greek, bool warn = true) {
    key_ = key;
    greek_ = greek;
    selected_number_ = -1;
    told_block_ = -1;
    file_ = std::make_unique<text::TextFile>(profile_, key + ".TXT", kind_);
    table_ = std::make_unique<text::IdTable>(profile_, key + ".IDT", kind_);
    contexts_ = std::make_unique<text::KeywordContexts>(*file_, !greek);
    // Open while the author's hits are read, not once for every hit's block.
    if (file_->Status() == corpus::kUsable) file_->Records().file().open_now();
    if (!warn) return;
    // The author is still searched; its damaged files are said, and the run exits 3.
    context_.Warn(table_->FileName(), table_->damage());
    for (const auto& [name, status, problem] :
         {std::tuple(file_->FileName(), file_->Status(), file_->Problem()),
          std::tuple(table_->FileName(), table_->Status(), table_->Problem())})
      if (status != corpus::kUsable) context_.WarnUnread(name, DescribeStatus(status, problem));
    if (file_->Status() != corpus::kUsable || table_->Status() != corpus::kUsable) return;
    // A text's first block begins with a line, and the text reaches the last work's last
    // block; a search of what breaks either finds nothing and must not pass for a clean run.
    text::CitationState state;
    if (file_->StateAt(0, state) == corpus::kUsable && state == text::CitationState{}) {
      context_.Warn(file_->FileName(), "block 0 holds no line: it is not a text block");
      told_block_ = 0;  // its hits need no word more
    }
    if (table_->WorkCount() > 0 && table_->SelectWork(table_->WorkCount() - 1) == 0) {
      const std::int64_t needed = (static_cast<std::int64_t>(table_->LastBlock()) + 1) *
                                  static_cast<std::int64_t>(corpus::kBlockSize);
      if (file_->Records().size() < needed)
        context_.Warn(file_->FileName(), "the text is shorter than the ID table says (" +
                                             std::to_string(file_->Records().size()) + " of " +
                                             std::to_string(needed) + " bytes)");
    }
  }

  // The work number and index of the hit (-1, -1 when its line cannot be read); the
  // record is printed when `print`.
  std::pair<int, int> Write(std::int64_t offset, bool print) {
    text::CitationState state;
    if (!file_ || table_->Status() != corpus::kUsable) return {-1, -1};
    if (const int status = file_->StateAt(offset, state); status != corpus::kUsable) {
      if (status == corpus::kUnreadable)
        context_.WarnUnread(file_->FileName(), DescribeStatus(status, file_->Problem()));
      if (status == corpus::kDamagedRun)
        TellBlock(offset,
                  " holds a broken citation run; its hits after the run lie on no known "
                  "line and are left out");
      return {-1, -1};
    }
    if (state == text::CitationState{}) {
      TellBlock(offset, " holds no line: it is not a text block; its hits are left out");
      return {-1, -1};
    }
    const int number = state.NumberOf('b');
    if (number != selected_number_) {
      selected_index_ = table_->WorkIndexOf(number);
      table_->SelectWork(selected_index_);
      selected_number_ = number;
    }
    if (print && context_words_ >= 0) {
      if (!contexts_->At(offset, context_words_, &in_context_)) {
        if (file_->Status() != corpus::kUsable)
          context_.WarnUnread(file_->FileName(), DescribeStatus(file_->Status(), file_->Problem()));
        return {-1, -1};
      }
      // Each field is made in one buffer and the record in another, both kept from hit to
      // hit: a frequent word has millions of records.
      record_.clear();
      AppendRecordField(record_, key_, format_, true);
      AppendRecordField(record_, std::to_string(number), format_, false);
      field_.clear();
      AppendField(field_, text::TextFile::LevelPart(state, *table_));
      AppendRecordField(record_, field_, format_, false);
      for (const std::string* words : {&in_context_.left, &in_context_.match, &in_context_.right}) {
        field_.clear();
        context_.AppendText(field_, *words, greek_);
        AppendRecordField(record_, field_, format_, false);
      }
      record_ += format_ == RecordFormat::kCsv ? "\r\n" : "\n";
      context_.out.write(record_.data(), static_cast<std::streamsize>(record_.size()));
    } else if (print) {
      record_.clear();
      record_ += key_;
      record_ += '\t';
      record_ += std::to_string(number);
      record_ += '\t';
      record_ += std::to_string(offset);
      record_ += '\t';
      AppendField(record_, text::TextFile::LevelPart(state, *table_));
      record_ += '\t';
      context_.AppendText(record_, file_->Records().text(offset), greek_);
      record_ += '\n';
      context_.out.write(record_.data(), static_cast<std::streamsize>(record_.size()));
    }
    return {number, selected_index_};
  }

 private:
  // A hit on no known line of its block is left out, and why is said once for the block.
  void TellBlock(std::int64_t offset, std::string_view why) {
    const std::int64_t block = offset / static_cast<std::int64_t>(corpus::kBlockSize);
    if (block == told_block_) return;
    told_block_ = block;
    context_.Warn(file_->FileName(), "block " + std::to_string(block) + std::string(why));
  }

  Context& context_;
  const config::UserProfile& profile_;
  int kind_;
  std::string key_;
  bool greek_ = false;
  std::int64_t told_block_ = -1;  // the block whose hits' loss was said last
  int selected_number_ = -1;
  int selected_index_ = -1;
  int context_words_ = -1;  // -1: the hit's line
  RecordFormat format_ = RecordFormat::kTsv;
  std::unique_ptr<text::TextFile> file_;
  std::unique_ptr<text::IdTable> table_;
  std::unique_ptr<text::KeywordContexts> contexts_;
  text::KeywordInContext in_context_;
  std::string field_, record_;
};

// An author's records, made on the worker that found its hits.
struct AuthorRecords : search::StagedHits {
  std::string records;
  std::vector<std::size_t> ends;   // where each hit's record ends (empty when it has none)
  std::vector<std::int64_t> rest;  // hits past the worker's share, made as they are printed
  std::string warnings;            // what its damaged files said, for standard error
  bool damaged = false;
};

// An output stream's buffer that appends to a string, which the owner may size beforehand.
class StringBuffer : public std::streambuf {
 public:
  explicit StringBuffer(std::string& text) : text_(text) {}

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) text_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string& text_;
};

// What a worker makes of an author's hits: nothing but the warnings its damaged files give
// (a count), each hit's line (search) or each hit in context (kwic).
enum class RecordKind { kWarningsOnly, kLines, kInContext };

// Each author's records on the worker that searched it: its own readers of the author's
// files and its own converter, writing into strings that the calling thread prints in order.
// The calling thread thus only copies bytes out; nothing of an author is read there.
class RecordStage : public search::HitStage {
 public:
  static constexpr std::size_t kUsualRecordBytes = 160;

  RecordStage(const Context& context, const config::UserProfile& profile, int kind,
              const std::vector<search::SearchTarget>& targets, RecordKind records, int words,
              RecordFormat format, std::int64_t limit)
      : options_(context.options),
        settings_dir_(context.settings_dir),
        input_(context.in),
        profile_(profile),
        kind_(kind),
        targets_(targets),
        kind_of_records_(records),
        words_(words),
        format_(format),
        limit_(limit) {}

  std::unique_ptr<search::StagedHits> Take(std::size_t index, std::span<const std::int64_t> hits,
                                           const std::function<bool()>& stopping) override {
    auto made = std::make_unique<AuthorRecords>();
    // No run prints more than its limit, whatever the authors before this one found.
    if (hits.size() > static_cast<std::size_t>(limit_))
      hits = hits.first(static_cast<std::size_t>(limit_));
    // Room for the records as long as most are, so that the text is not copied as it grows.
    const std::size_t share = worker_record_bytes.load();
    made->records.reserve(std::min(hits.size() * kUsualRecordBytes, share + kUsualRecordBytes));
    StringBuffer records_buffer(made->records);
    std::ostream records(&records_buffer);
    std::ostringstream warnings;
    Context context(options_, settings_dir_, input_, records, warnings);
    HitLines lines(context, profile_, kind_);
    if (kind_of_records_ == RecordKind::kInContext) lines.ShowInContext(words_, format_);
    lines.StartAuthor(targets_[index].key, !targets_[index].latin);
    if (kind_of_records_ != RecordKind::kWarningsOnly) {
      made->ends.reserve(hits.size());
      for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i % 1024 == 1023 && stopping()) break;
        if (made->records.size() >= share) {
          made->rest.assign(hits.begin() + static_cast<std::ptrdiff_t>(i), hits.end());
          break;
        }
        lines.Write(hits[i], true);
        made->ends.push_back(made->records.size());
      }
    }
    made->warnings = std::move(warnings).str();
    made->damaged = context.damaged();
    return made;
  }

 private:
  GlobalOptions options_;
  std::filesystem::path settings_dir_;
  std::istream& input_;
  const config::UserProfile& profile_;
  int kind_;
  const std::vector<search::SearchTarget>& targets_;
  RecordKind kind_of_records_;
  int words_;
  RecordFormat format_;
  std::int64_t limit_;
};

// Every hit of the run, in corpus order, as a record KEY WORK OFFSET CITATION LINE while
// the run's limit allows; the first hit beyond it ends the run. Counting alone has no
// limit. The records are made on the workers (RecordStage). With a search document, the
// hits go to its authors too, as many as a document keeps, and their records are made here.
class HitPrinter : public search::CorpusSearchSink {
 public:
  // The limit that counts the hits without printing them.
  static constexpr std::int64_t kCountOnly = -1;

  HitPrinter(Context& context, const config::UserProfile& profile, int kind, std::int64_t limit,
             const std::vector<search::SearchTarget>& targets, search::Csearch_doc* document)
      : context_(context),
        profile_(profile),
        kind_(kind),
        lines_(context, profile, kind),
        limit_(limit),
        targets_(targets),
        document_(document) {}

  bool CountsOnly() const override { return limit_ == kCountOnly && !document_; }

  void AuthorStarted(std::size_t index) override {
    if (progress_)
      context_.err << "\rsearching " << targets_[index].key << " (" << index + 1 << "/"
                   << targets_.size() << ")  " << std::flush;
    if (document_) lines_.StartAuthor(targets_[index].key, !targets_[index].latin);
  }

  // kwic: each hit in context.
  void ShowInContext(int words, RecordFormat format) {
    words_ = words;
    format_ = format;
    lines_.ShowInContext(words, format);  // for what a worker leaves
  }
  std::unique_ptr<search::HitStage> NewStage() override {
    if (document_) return nullptr;
    const RecordKind records = limit_ == kCountOnly ? RecordKind::kWarningsOnly
                               : words_ >= 0        ? RecordKind::kInContext
                                                    : RecordKind::kLines;
    return std::make_unique<RecordStage>(context_, profile_, kind_, targets_, records, words_,
                                         format_, std::max<std::int64_t>(limit_, 0));
  }
  bool Staged(std::size_t index, std::unique_ptr<search::StagedHits> staged,
              std::int64_t hits) override {
    if (!staged) {
      context_.err << "kelidon-cli " << command_ << ": no memory for the records\n";
      return false;
    }
    const auto& made = static_cast<const AuthorRecords&>(*staged);
    if (!made.warnings.empty() && progress_) context_.err << '\n';
    context_.err << made.warnings;
    if (made.damaged) context_.NoteDamage();
    if (limit_ == kCountOnly) {
      found_ += hits;
      return true;
    }
    // The records the limit leaves room for; the first hit beyond it ends the run.
    const auto room = static_cast<std::size_t>(limit_ - found_);
    const std::size_t printed = std::min(room, made.ends.size());
    if (printed > 0)
      context_.out.write(made.records.data(), static_cast<std::streamsize>(made.ends[printed - 1]));
    found_ += static_cast<std::int64_t>(printed);
    if (printed < made.ends.size()) return PassLimit();
    if (!made.rest.empty()) {
      const search::SearchTarget& target = targets_[index];
      lines_.StartAuthor(target.key, !target.latin, /*warn=*/false);
      for (const std::int64_t offset : made.rest)
        if (!Hit(index, offset)) return false;
    }
    if (static_cast<std::int64_t>(made.ends.size() + made.rest.size()) < hits) return PassLimit();
    return true;
  }

  bool Hit(std::size_t index, std::int64_t offset) override {
    const bool print = limit_ != kCountOnly;
    if (print && found_ >= limit_) return PassLimit();
    ++found_;
    const auto [number, work] = lines_.Write(offset, print);
    // A hit on no known line of a work is left out of the document too (a work of -1 there
    // stands for all of the author's hits); the warning has told of it.
    if (document_ && kept_ < search::kMaxDocumentHits && work >= 0) {
      text::Cauthor& author = *document_->Results()[index];
      author.AddResultInWork(offset, work);
      if (++kept_ == search::kMaxDocumentHits)
        author.SetSearchStatus(text::Cauthor::kResultLimitReached);
    }
    return true;
  }

  bool AuthorFailed(std::size_t, std::string_view message, bool out_of_memory) override {
    // An author the table lists without files: the rest of the corpus is still searched.
    if (progress_) context_.err << '\n';
    context_.err << "kelidon-cli " << command_ << ": " << message << '\n';
    failed_ = true;
    return !out_of_memory;
  }

  void ShowProgress(bool on) { progress_ = on; }
  void SetCommand(std::string name) { command_ = std::move(name); }
  std::int64_t Found() const { return found_; }
  bool Failed() const { return failed_; }
  // True once a hit beyond the limit was found.
  bool LimitPassed() const { return limit_passed_; }

 private:
  bool PassLimit() {
    limit_passed_ = true;
    return false;
  }

  Context& context_;
  const config::UserProfile& profile_;
  int kind_;
  HitLines lines_;
  std::int64_t limit_;
  const std::vector<search::SearchTarget>& targets_;
  search::Csearch_doc* document_;
  bool progress_ = false;
  std::string command_ = "search";
  std::int64_t found_ = 0;
  int kept_ = 0;
  bool limit_passed_ = false;
  bool failed_ = false;
  int words_ = -1;  // kwic's context words; -1: each hit's line
  RecordFormat format_ = RecordFormat::kTsv;
};

// The run as a search document: the authors with their works and the hits it keeps.
int SaveDocument(Context& context, search::Csearch_doc& document, const std::string& path,
                 bool completed) {
  for (const auto& author : document.Results()) {
    if (author->Results().empty()) continue;
    try {
      author->OpenText(1, true);  // lists its works
      author->CloseText();
    } catch (const std::exception&) {
      // Its hits stay without work titles.
    }
  }
  document.SetCompleted(completed);
  document.SetEndTime(static_cast<std::uint32_t>(std::time(nullptr)));
  document.SetSearchPending(false);
  if (document.SaveFile(path) != 0) {
    context.err << "kelidon-cli search: cannot write " << path << '\n';
    return kExitFileProblem;
  }
  return kExitOk;
}

// The corpus a run searches: the profile's, its author table and the authors chosen.
struct CorpusRun {
  std::unique_ptr<config::UserProfile> profile;
  int kind = 0;
  std::unique_ptr<corpus::AuthorTable> authors;
  std::vector<int> entries;
  std::vector<search::SearchTarget> targets;

  // kExitOk, or the exit status when the corpus cannot be read or an author is unknown.
  int Open(Context& context, const char* command,
           const std::optional<std::string>& authors_option) {
    profile = context.LoadProfile();
    kind = CorpusKind(context, *profile);
    profile->SetCurrentCorpusKind(kind);
    authors = OpenAuthorTable(context, *profile);
    if (!authors) return kExitFileProblem;
    if (!ChooseAuthors(context, command, authors_option, *authors, &entries)) return kExitNotFound;
    for (const int entry : entries)
      targets.push_back({authors->entry_key(entry), authors->language_code(entry) != 'g'});
    return kExitOk;
  }
  // The run of the pattern; a pattern that does not compile is a usage error.
  search::CorpusSearch Search(const std::string& pattern, int mode) const {
    search::CorpusSearch run(*profile, kind, pattern, mode);
    if (run.PatternStatus() != 0)
      throw UsageError{"the pattern '" + pattern + "' has " + PatternProblem(run.PatternStatus())};
    return run;
  }
};

int RunSearch(Context& context, Arguments& args) {
  const auto authors_option = args.TakeOption("--authors");
  const auto mode_option = args.TakeOption("--mode");
  const auto limit_option = args.TakeOption("--limit");
  const auto jobs_option = args.TakeOption("--jobs");
  const auto save_option = args.TakeOption("--save");
  const bool count_only = args.TakeFlag("--count");
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"search takes one PATTERN"};
  const std::string& pattern = positionals[0];
  const int mode = mode_option ? ParseMode(*mode_option) : config::kAnyMode;
  std::int64_t limit =
      NumberOption(limit_option, "--limit", 0, kLargestNumber).value_or(kDefaultLimit);
  if (count_only) limit = HitPrinter::kCountOnly;  // whatever --limit says
  const int jobs = static_cast<int>(NumberOption(jobs_option, "--jobs", 1, 9999).value_or(0));

  CorpusRun corpus;
  if (const int status = corpus.Open(context, "search", authors_option); status != kExitOk)
    return status;
  const auto& profile = corpus.profile;
  const auto& authors = corpus.authors;
  const int kind = corpus.kind;
  const std::vector<int>& entries = corpus.entries;
  const std::vector<search::SearchTarget>& targets = corpus.targets;
  search::CorpusSearch run = corpus.Search(pattern, mode);

  std::unique_ptr<search::Csearch_doc> document;
  if (save_option) {
    if (targets.size() > static_cast<std::size_t>(search::kMaxDocumentAuthors))
      throw UsageError{"--save keeps at most " + std::to_string(search::kMaxDocumentAuthors) +
                       " authors; name them with --authors"};
    document = std::make_unique<search::Csearch_doc>(nullptr, profile.get());
    document->set_spec(pattern, mode);
    for (const int entry : entries)
      document->add_spec_author(corpus::AuthorDisplayName(authors->entry_name(entry)),
                                authors->entry_key(entry), kind,
                                authors->language_code(entry) != 'g' ? 1 : 0);
    document->SetDetailLevel(search::DetailLevelFor(document->SpecAuthorCount()));
    document->Results() = std::move(document->Spec());
    document->Spec().clear();
  }

  interrupted = false;
  const auto previous = std::signal(SIGINT, OnInterrupt);
  HitPrinter printer(context, *profile, kind, limit, targets, document.get());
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
  int code = printer.Failed() ? kExitFileProblem : kExitOk;
  if (count_only) context.out << "hits\t" << printer.Found() << '\n';
  if (document) {
    const bool completed = ending == search::CorpusSearch::Ending::kCompleted &&
                           printer.Found() <= search::kMaxDocumentHits && !printer.Failed();
    if (SaveDocument(context, *document, *save_option, completed) != kExitOk)
      code = kExitFileProblem;
  }
  return code;
}

// kwic: every hit of the run as its word between the words before and after it.
int RunKwic(Context& context, Arguments& args) {
  const auto authors_option = args.TakeOption("--authors");
  const auto mode_option = args.TakeOption("--mode");
  const auto words_option = args.TakeOption("--words");
  const auto format_option = args.TakeOption("--format");
  const auto jobs_option = args.TakeOption("--jobs");
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"kwic takes one PATTERN"};
  const std::string& pattern = positionals[0];
  const int mode = mode_option ? ParseMode(*mode_option) : config::kAnyMode;
  const int words = static_cast<int>(NumberOption(words_option, "--words", 0, 999).value_or(5));
  RecordFormat format = RecordFormat::kTsv;
  if (format_option && *format_option == "csv") {
    format = RecordFormat::kCsv;
  } else if (format_option && *format_option != "tsv") {
    throw UsageError{"--format is tsv or csv, not '" + *format_option + "'"};
  }
  const int jobs = static_cast<int>(NumberOption(jobs_option, "--jobs", 1, 9999).value_or(0));

  CorpusRun corpus;
  if (const int status = corpus.Open(context, "kwic", authors_option); status != kExitOk)
    return status;
  search::CorpusSearch run = corpus.Search(pattern, mode);

  interrupted = false;
  const auto previous = std::signal(SIGINT, OnInterrupt);
  // Every hit: a concordance has no limit but the corpus.
  HitPrinter printer(context, *corpus.profile, corpus.kind,
                     std::numeric_limits<std::int64_t>::max(), corpus.targets, nullptr);
  printer.SetCommand("kwic");
  printer.ShowInContext(words, format);
  const bool progress = isatty(STDERR_FILENO) != 0;
  printer.ShowProgress(progress);
  const auto ending = run.Run(corpus.targets, printer, jobs, [] { return interrupted.load(); });
  std::signal(SIGINT, previous);
  context.out << std::flush;
  if (progress) context.err << "\r\033[K" << std::flush;
  if (ending == search::CorpusSearch::Ending::kInterrupted)
    context.err << "kelidon-cli kwic: interrupted\n";
  if (ending == search::CorpusSearch::Ending::kStoppedBySink) return kExitFileProblem;
  return printer.Failed() ? kExitFileProblem : kExitOk;
}

}  // namespace

void SetWorkerRecordBytes(std::size_t bytes) {
  worker_record_bytes = bytes;
}

namespace {

// results: a search document's chosen authors and hits, each hit read from the corpus.
int RunResults(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"results takes one FILE.SCH"};
  const auto profile = context.LoadProfile();
  const int kind = CorpusKind(context, *profile);
  profile->SetCurrentCorpusKind(kind);
  search::Csearch_doc document(nullptr, profile.get());
  config::FileProblem problem;
  const int status = document.LoadFile(positionals[0], &problem);
  if (status != 0) {
    context.err << "kelidon-cli results: " << positionals[0] << ": "
                << (status == search::kArchiveDamaged ? "not a search document, or a damaged one"
                    : problem.kind != config::FileProblem::kNone ? problem.Describe()
                                                                 : "cannot be read")
                << '\n';
    return kExitFileProblem;
  }
  context.out << "spec\t" << Field(document.SearchString()) << '\t' << document.Mode() << '\t'
              << (document.Completed() ? 1 : 0) << '\t' << document.TotalHits() << '\n';
  HitLines lines(context, *profile, kind);
  config::Damage unread;  // hits on no line of their author's text
  for (const auto& author : document.Results()) {
    if (author->Results().empty()) continue;
    lines.StartAuthor(author->FileStem(), author->Script() == 0);
    for (const text::Cresult& hit : author->Results())
      if (lines.Write(hit.position, true).first < 0) {
        unread.Note("a hit at offset " + std::to_string(hit.position) + " lies on no line of " +
                    author->FileStem() + ".TXT");
        context.out << author->FileStem() << "\t\t" << hit.position << "\t\t\n";
      }
  }
  context.Warn(positionals[0], unread);
  return kExitOk;
}

const CommandRegistration kSearch{
    {70, "search",
     "PATTERN [--authors KEY,KEY...] [--mode any | prefix | suffix | exact] [--limit N] "
     "[--count] [--jobs N] [--save FILE.SCH]\n"
     "  PATTERN: Beta Code; && near, &! not near, &< followed by, || or, #N distance,\n"
     "  \\< \\> word start and end, [..] one of, ? any character. Prints KEY WORK OFFSET\n"
     "  CITATION LINE per hit in corpus order, every hit up to N in the whole run (default\n"
     "  50000; standard error tells when later hits were left out); --count prints hits N,\n"
     "  the number of every hit, which no --limit bounds. --jobs N searches N authors at\n"
     "  once (default: one per core); the output is the same whatever N. --save writes the\n"
     "  run as a search document (the first 4000 hits, as the search window keeps them).",
     "search the authors of the corpus for a pattern", RunSearch}};

const CommandRegistration kKwic{
    {72, "kwic",
     "PATTERN [--authors KEY,KEY...] [--mode any | prefix | suffix | exact] [--words N]\n"
     "        [--format tsv | csv] [--jobs N]\n"
     "  Every hit of the search as keyword in context, in corpus order: KEY WORK CITATION\n"
     "  LEFT MATCH RIGHT, MATCH the word the hit falls in, LEFT and RIGHT up to N words of\n"
     "  its work on either side (default 5), across line ends, a word hyphenated at a line\n"
     "  end joined. Words are the search's (punctuation parts them, and is not shown),\n"
     "  joined by one blank. Unicode unless --raw. --format csv writes comma-separated\n"
     "  values with quotes where needed and CR LF line ends.",
     "print every hit of a pattern as keyword in context", RunKwic}};

const CommandRegistration kResults{
    {71, "results",
     "FILE.SCH\n"
     "  Prints spec STRING MODE COMPLETED HITS, then KEY WORK OFFSET CITATION LINE per hit\n"
     "  of the search document in its order, read from the corpus (--corpus or the\n"
     "  profile's).",
     "print the hits of a saved search document", RunResults}};

}  // namespace
}  // namespace kelidon::cli
