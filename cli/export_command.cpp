// kelidon-cli export: a work, or every work of an author, as TEI or as cited plain text.

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/corpus_kind.h"
#include "export/work_export.h"
#include "text/id_table.h"
#include "text/text_file.h"

namespace kelidon::cli {
namespace {

namespace fs = std::filesystem;

// Set by the signal handler and read from the export's progress callback, so that the work ends in
// order and not in the middle of a write. The handler does nothing else, as very little is allowed
// inside one.
std::atomic<bool> interrupted{false};

extern "C" void OnExportInterrupt(int) {
  interrupted = true;
}

// Keeps SIGINT for the export while it runs.
class InterruptGuard {
 public:
  // Clears the flag so that a Ctrl+C from an earlier export does not stop this one.
  InterruptGuard() : previous_(std::signal(SIGINT, OnExportInterrupt)) { interrupted = false; }
  // Runs on each return after the guard is made, the one inside the loop included, so SIGINT gets
  // its former handler back.
  ~InterruptGuard() { std::signal(SIGINT, previous_); }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  void (*previous_)(int);
};

// The profile is held by pointer, so its address stays the same when an Author is moved. Members
// die in reverse order: the text and the table go before the profile they were built from.
struct Author {
  std::unique_ptr<config::UserProfile> profile;
  int kind = 0;
  std::unique_ptr<text::IdTable> table;
  std::unique_ptr<text::TextFile> text;
  bool greek = false;
};

// The author named by STEM with its ID table and text, or the exit code after a message.
std::optional<Author> OpenAuthor(Context& context, const std::string& stem, int* exit_code) {
  Author a;
  a.profile = context.LoadProfile();
  a.kind = CorpusKind(context, *a.profile);
  a.profile->SetCurrentCorpusKind(a.kind);
  // The author table only helps here: it tells an unknown author from a missing file and gives the
  // language. When it is not usable, entry is -1 and the export goes on without it.
  const auto authors = std::make_unique<corpus::AuthorTable>(*a.profile, a.kind);
  const int entry = authors->table_status() == corpus::kUsable
                        ? authors->find_entry(corpus::ExpandFileName(stem, a.kind))
                        : -1;
  a.table = std::make_unique<text::IdTable>(*a.profile, stem + ".IDT", a.kind);
  if (a.table->Status() != corpus::kUsable) {
    // An author missing from a usable author table is not found (exit 1). A listed author whose ID
    // table fails is a file problem (exit 3), and so is any failure when the author table cannot
    // tell.
    const bool unlisted = authors->table_status() == corpus::kUsable && entry < 0;
    context.err << "kelidon-cli export: " << a.table->FileName() << ": "
                << (unlisted ? "no such author in the corpus"
                             : DescribeStatus(a.table->Status(), a.table->Problem()))
                << " (status " << a.table->Status() << ")\n";
    *exit_code = unlisted ? kExitNotFound : kExitFileProblem;
    return std::nullopt;
  }
  context.Warn(a.table->FileName(), a.table->damage());
  a.text = std::make_unique<text::TextFile>(*a.profile, stem + ".TXT", a.kind);
  if (a.text->Status() != corpus::kUsable) {
    context.err << "kelidon-cli export: " << a.text->FileName() << ": "
                << DescribeStatus(a.text->Status(), a.text->Problem()) << " (status "
                << a.text->Status() << ")\n";
    *exit_code = kExitFileProblem;
    return std::nullopt;
  }
  // A listed author's language code decides. Without an entry the whole corpus does: TLG, chosen
  // or detected, counts as Greek.
  a.greek = entry >= 0 ? authors->language_code(entry) == 'g'
                       : (a.kind == corpus::kTlg || authors->detected_kind() == corpus::kTlg);
  return a;
}

// True when `path` lies in one of the corpus's directories: an export never writes among
// the files it reads.
bool InCorpus(const config::UserProfile& profile, int kind, const fs::path& path) {
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist yet and resolves links and "..",
  // so that two spellings of one folder compare equal.
  const fs::path parent = fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec);
  for (const std::string& location :
       {corpus::FirstLocation(profile, kind), corpus::SecondLocation(profile, kind)}) {
    if (location.empty()) continue;
    std::error_code location_ec;
    const fs::path dir = fs::weakly_canonical(location, location_ec);
    // A location that cannot be resolved is passed over, and the other one is still compared.
    if (!location_ec && dir == parent) return true;
  }
  return false;
}

// Checks the words, the author, the work and the target in turn before a file is opened, so a call
// refused by these checks leaves an existing output file as it was.
int RunExport(Context& context, Arguments& args) {
  const auto format_option = args.TakeOption("--format");
  const auto output_option = args.TakeOption("--output");
  const auto positionals = args.Positionals();
  if (positionals.empty() || positionals.size() > 2)
    throw UsageError{"export takes STEM and an optional WORK"};
  if (!format_option || (*format_option != "tei" && *format_option != "text"))
    throw UsageError{"--format is tei or text"};
  const bool tei = *format_option == "tei";
  const int work_number = positionals.size() == 2
                              ? static_cast<int>(WholeNumber(positionals[1], "WORK", 1, 999))
                              : 0;  // 0: every work
  // A TEI file holds one edition: every work of an author needs a folder to go in.
  if (tei && work_number == 0 && !output_option)
    throw UsageError{"--format tei without WORK writes one file per work: give --output DIR"};

  int code = kExitOk;
  auto author = OpenAuthor(context, positionals[0], &code);
  if (!author) return code;
  text::IdTable& table = *author->table;

  // Holds indexes into the ID table, not work numbers; WorkNumber turns an index back into a
  // number.
  std::vector<int> works;
  if (work_number != 0) {
    const int index = table.WorkIndexOf(work_number);
    if (index < 0) {
      context.err << "kelidon-cli export: " << positionals[0] << " has no work " << work_number
                  << '\n';
      // In a damaged table the work may be among what was passed over, so its absence then counts
      // as a file problem.
      return context.damaged() ? kExitFileProblem : kExitNotFound;
    }
    works.push_back(index);
  } else {
    for (int i = 0; i < table.WorkCount(); ++i) works.push_back(i);
  }

  // The usage check above has made sure of --output in this case, so output_option may be
  // dereferenced wherever to_folder holds.
  const bool to_folder = tei && work_number == 0;
  // InCorpus looks at the parent of the path. The added "x" makes that the output folder itself:
  // for "out" it compares "out", not the folder around it. The test comes before the folder is
  // created.
  if (output_option &&
      InCorpus(*author->profile, author->kind,
               to_folder ? fs::path(*output_option) / "x" : fs::path(*output_option))) {
    context.err << "kelidon-cli export: " << *output_option
                << ": lies in the corpus's folder; the corpus is never written to\n";
    return kExitUsage;
  }
  if (to_folder) {
    std::error_code ec;
    fs::create_directories(*output_option, ec);
    if (ec) {
      context.err << "kelidon-cli export: " << *output_option << ": cannot be created ("
                  << ec.message() << ")\n";
      return kExitFileProblem;
    }
  }

  std::ofstream file;
  const auto open_file = [&](const fs::path& path) {
    file.close();
    file.clear();
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file) context.err << "kelidon-cli export: " << path.string() << ": cannot be written\n";
    return static_cast<bool>(file);
  };
  // In text format one file takes all the works, so it is opened once, here; in folder mode each
  // work opens its own in the loop.
  if (output_option && !to_folder && !open_file(*output_option)) return kExitFileProblem;
  // Bound to the stream object, so it still writes to the right place after the loop opens the
  // next file.
  std::ostream& out = output_option ? static_cast<std::ostream&>(file) : context.out;

  // Made only now, so that Ctrl+C during the checks above acts as it did before.
  InterruptGuard guard;
  const bool progress = isatty(STDERR_FILENO) != 0;
  exporting::ExportEnding ending = exporting::ExportEnding::kDone;
  // The first work that ends damaged or interrupted also ends the loop; the works after it are not
  // written.
  for (std::size_t i = 0; i < works.size() && ending == exporting::ExportEnding::kDone; ++i) {
    const int index = works[i];
    // Must come before the title is read, since Title() takes no index.
    table.SelectWork(index);
    exporting::ExportedWork work;
    work.stem = positionals[0];
    work.number = table.WorkNumber(index);
    work.greek = author->greek;
    work.author = table.RawAuthorName();
    work.title = table.Title();
    exporting::CitedLevels(table, &work.level_names);
    // Needs the filled-in work, from which the file name is made.
    if (to_folder &&
        !open_file(fs::path(*output_option) / exporting::TeiWorkWriter::FileName(work)))
      return kExitFileProblem;
    std::unique_ptr<exporting::WorkWriter> writer;
    if (tei) {
      writer = std::make_unique<exporting::TeiWorkWriter>(out);
    } else {
      writer = std::make_unique<exporting::CitedTextWriter>(out, context.options.raw);
    }
    int shown = -1;  // the percentage on the terminal
    const auto result =
        exporting::ExportWork(table, *author->text, index, work, *writer, [&](int done, int total) {
          // Widened because done * 100 overflows a 32-bit int from 21,474,837 on. The division
          // rounds down: 2 of 3 shows 66.
          const int percent = static_cast<int>(std::int64_t{done} * 100 / total);
          if (progress && percent != shown) {
            shown = percent;
            context.err << "\rexporting " << work.stem << " work " << work.number << " (" << i + 1
                        << "/" << works.size() << ") " << percent << "%  " << std::flush;
          }
          // False once Ctrl+C was pressed; this answer carries the handler's flag into ExportWork.
          return !interrupted.load();
        });
    ending = result.ending;
    // Wipes the progress line, so that the next message starts on an empty one.
    if (progress) context.err << "\r\033[K" << std::flush;
    if (ending == exporting::ExportEnding::kDamaged)
      context.err << "kelidon-cli export: " << author->text->FileName() << ": work " << work.number
                  << ": " << Field(result.problem) << "; the lines before it are exported\n";
  }
  // Buffered bytes may fail only when they are flushed, so the stream is tested after that. A
  // failed write is reported ahead of an interruption and exits 3, not 130.
  out.flush();
  if (!out) {
    context.err << "kelidon-cli export: "
                << (output_option ? *output_option : std::string("standard output"))
                << ": write failed\n";
    return kExitFileProblem;
  }
  if (ending == exporting::ExportEnding::kInterrupted) {
    context.err << "kelidon-cli export: interrupted\n";
    return kExitInterrupted;
  }
  return ending == exporting::ExportEnding::kDamaged ? kExitFileProblem : kExitOk;
}

// Order 55 lists it between authors (30) and convert (90).
const CommandRegistration kExport{
    {55, "export",
     "STEM [WORK] --format tei|text [--output FILE]\n"
     "  tei: one TEI edition that import-tei reads back; without WORK, --output names a\n"
     "  folder that receives one file per work (tlg0012.tlg001.kelidon-grc1.xml)\n"
     "  text: one line per text line, WORK:V.W.X<TAB>TEXT (the work's named levels, top "
     "down)",
     "write a work, or every work of an author, as TEI or cited plain text", RunExport}};

}  // namespace
}  // namespace kelidon::cli
