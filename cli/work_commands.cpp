// works, show and cite: an author's works, the lines of a work with their citations, and
// the citation of a position.

#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "text/citation_state.h"
#include "text/citation_target.h"
#include "text/id_table.h"
#include "text/text_file.h"

namespace kelidon::cli {
namespace {

constexpr std::string_view kCitedLevels = "vwxyz";

// An author's ID table and text, opened from the corpus in use.
struct Author {
  std::unique_ptr<config::UserProfile> profile;
  std::unique_ptr<text::IdTable> table;
  std::unique_ptr<text::TextFile> text;
  bool greek = false;  // the author's script, from the author table (else the corpus)
};

// The author named by STEM (TLG0012), or the exit code after a one-line message; with
// `with_text`, its text file must open too.
std::optional<Author> OpenAuthor(Context& context, const std::string& stem, int* exit_code,
                                 bool with_text) {
  Author a;
  a.profile = context.LoadProfile();
  const int kind = CorpusKind(context, *a.profile);
  a.profile->SetCurrentCorpusKind(kind);
  a.table = std::make_unique<text::IdTable>(*a.profile, stem + ".IDT", kind);
  if (a.table->Status() != corpus::kUsable) {
    // An author the corpus does not list is not there; a listed one whose files are
    // missing or damaged is a file problem.
    const auto authors = std::make_unique<corpus::AuthorTable>(*a.profile, kind);
    const bool unlisted = authors->table_status() == corpus::kUsable &&
                          authors->find_entry(corpus::ExpandFileName(stem, kind)) < 0;
    context.err << "kelidon-cli: " << a.table->FileName() << ": "
                << (unlisted ? "no such author in the corpus"
                             : DescribeStatus(a.table->Status(), a.table->Problem()))
                << " (status " << a.table->Status() << ")\n";
    *exit_code = unlisted ? kExitNotFound : kExitFileProblem;
    return std::nullopt;
  }
  context.Warn(a.table->FileName(), a.table->damage());
  a.text = std::make_unique<text::TextFile>(*a.profile, stem + ".TXT", kind);
  if (with_text && a.text->Status() != corpus::kUsable) {
    context.err << "kelidon-cli: " << a.text->FileName() << ": "
                << DescribeStatus(a.text->Status(), a.text->Problem()) << " (status "
                << a.text->Status() << ")\n";
    *exit_code = kExitFileProblem;
    return std::nullopt;
  }
  const auto authors = std::make_unique<corpus::AuthorTable>(*a.profile, kind);
  // The script comes from the author table; one that is there but cannot be read leaves it
  // a guess, which is said.
  if (authors->table_status() != corpus::kUsable && authors->file().found())
    context.WarnUnread(corpus::kAuthorTableName,
                       DescribeStatus(authors->table_status(), authors->file().problem()));
  const int entry = authors->table_status() == corpus::kUsable
                        ? authors->find_entry(corpus::ExpandFileName(stem, kind))
                        : -1;
  a.greek = entry >= 0 ? authors->language_code(entry) == 'g'
                       : (kind == corpus::kTlg || authors->detected_kind() == corpus::kTlg);
  return a;
}

std::string LevelNames(const text::IdTable& table) {
  std::string out;
  for (std::size_t i = 0; i < kCitedLevels.size(); ++i) {
    if (i) out += '/';
    out += table.LevelName(kCitedLevels[i]);
  }
  return out;
}

int RunWorks(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"works takes one STEM"};
  int code = kExitOk;
  auto author = OpenAuthor(context, positionals[0], &code, /*with_text=*/false);
  if (!author) return code;
  text::IdTable& table = *author->table;
  // Names and titles are Latin text (a "$" inside switches to Greek), whatever the script.
  context.out << "author\t" << context.Text(table.AuthorName(), false) << '\n';
  for (int i = 0; i < table.WorkCount(); ++i) {
    table.SelectWork(i);
    context.out << i << '\t' << table.WorkNumber(i) << '\t' << table.WorkFirstBlock(i) << '\t'
                << table.LastBlock() << '\t' << Field(LevelNames(table)) << '\t'
                << context.Text(table.Title(), false) << '\n';
  }
  return kExitOk;
}

// A typed citation for the work's levels: "1/5" fills the lowest named levels in order,
// five values fill v to z.
std::array<std::string, 6> CitationFields(const text::IdTable& table, const std::string& cite) {
  std::vector<std::string> values;
  std::size_t from = 0;
  for (;;) {
    const auto slash = cite.find('/', from);
    values.push_back(cite.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  std::string named;
  for (char letter : kCitedLevels)
    if (!table.LevelName(letter).empty()) named += letter;
  const std::string letters =
      values.size() == kCitedLevels.size() ? std::string(kCitedLevels) : named;
  if (values.size() > letters.size())
    throw UsageError{"--cite has " + std::to_string(values.size()) + " levels, the work names " +
                     std::to_string(named.size())};
  std::array<std::string, 6> fields;  // n v w x y z
  const std::size_t skip = letters.size() - values.size();
  for (std::size_t i = 0; i < values.size(); ++i)
    fields[1 + kCitedLevels.find(letters[skip + i])] = values[i];
  return fields;
}

int RunShow(Context& context, Arguments& args) {
  const auto at = args.TakeOption("--at");
  const auto cite = args.TakeOption("--cite");
  const auto cite_n = args.TakeOption("--cite-n");
  const auto lines_option = args.TakeOption("--lines");
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"show takes STEM and WORK"};
  if ((at ? 1 : 0) + (cite ? 1 : 0) + (cite_n ? 1 : 0) > 1)
    throw UsageError{"give at most one of --at, --cite and --cite-n"};
  const int work_number = static_cast<int>(WholeNumber(positionals[1], "WORK", 0, kLargestNumber));
  const int count =
      static_cast<int>(NumberOption(lines_option, "--lines", 0, kLargestNumber).value_or(32));

  int code = kExitOk;
  auto author = OpenAuthor(context, positionals[0], &code, /*with_text=*/true);
  if (!author) return code;
  text::IdTable& table = *author->table;
  text::TextFile& file = *author->text;
  const int work = table.WorkIndexOf(work_number);
  if (work < 0) {
    context.err << "kelidon-cli show: " << positionals[0] << " has no work " << work_number << '\n';
    // A work missing from a damaged table may be one of those passed over.
    return context.damaged() ? kExitFileProblem : kExitNotFound;
  }
  table.SelectWork(work);
  if (file.LocateWork(table.WorkFirstBlock(work), table.LastBlock(), work_number) != 0) {
    context.err << "kelidon-cli show: " << file.FileName() << ": work " << work_number
                << " cannot be read: " << Field(file.LocateProblem());
    if (file.Status() != corpus::kUsable) context.err << " (status " << file.Status() << ")";
    context.err << '\n';
    return kExitFileProblem;
  }
  std::int64_t from = file.WorkStart();
  if (at) {
    from = WholeNumber(*at, "--at", 0, kLargestNumber);
    if (from < file.WorkStart() || from > file.WorkEnd()) {
      context.err << "kelidon-cli show: offset " << from << " is not in work " << work_number
                  << '\n';
      return kExitNotFound;
    }
  } else if (cite || cite_n) {
    std::array<std::string, 6> fields;
    if (cite_n) {
      fields[0] = *cite_n;
    } else {
      fields = CitationFields(table, *cite);
    }
    text::CitationTarget target(
        {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
    from = file.LocateCitation(table, work, target);
    if (from < 0) {
      context.err << "kelidon-cli show: no citation " << (cite ? *cite : *cite_n) << " in work "
                  << work_number << '\n';
      return kExitNotFound;
    }
  }

  // The lines from the one that holds `from`, block after block, to the work's end.
  int shown = 0;
  text::CitationState state;
  for (std::int64_t block = from / static_cast<std::int64_t>(corpus::kBlockSize);
       shown < count && block <= file.LastBlock(); ++block) {
    bool done = false;
    text::BlockLinesEnd how = text::BlockLinesEnd::kBlockEnd;
    const int status = file.ForEachLine(
        block, state,
        [&](const text::TextLine& line) {
          if (line.start > file.WorkEnd()) {
            done = true;
            return false;
          }
          if (line.end <= from) return true;
          const std::string text = file.Records().text(line.text);
          context.out << line.start << '\t' << Field(text::TextFile::LevelPart(state, table))
                      << '\t' << context.Text(text, author->greek) << '\n';
          return ++shown < count;
        },
        &how);
    if (status != corpus::kUsable) {
      context.err << "kelidon-cli show: " << file.FileName() << ": block " << block << " "
                  << DescribeStatus(status) << " (status " << status << ")\n";
      return kExitFileProblem;
    }
    if (how == text::BlockLinesEnd::kError) {
      // The lines shown are whole; what the run hides would be passed over unseen.
      context.err << "kelidon-cli show: " << file.FileName() << ": block " << block
                  << " holds a broken citation run; the lines after it cannot be shown\n";
      return kExitFileProblem;
    }
    if (done) break;
  }
  return kExitOk;
}

int RunCite(Context& context, Arguments& args) {
  const auto form_option = args.TakeOption("--form");
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"cite takes STEM and OFFSET"};
  const std::int64_t offset = WholeNumber(positionals[1], "OFFSET", 0, kLargestNumber);
  const int form =
      static_cast<int>(NumberOption(form_option, "--form", 0, kLargestNumber).value_or(4));
  if (form > 4) throw UsageError{"--form is 0 to 4"};

  int code = kExitOk;
  auto author = OpenAuthor(context, positionals[0], &code, /*with_text=*/true);
  if (!author) return code;
  text::CitationState state;
  if (const int status = author->text->StateAt(offset, state); status == corpus::kUnreadable) {
    context.err << "kelidon-cli cite: " << author->text->FileName() << ": "
                << DescribeStatus(status, author->text->Problem()) << " (status " << status << ")\n";
    return kExitFileProblem;
  } else if (status == corpus::kDamagedRun) {
    context.err << "kelidon-cli cite: " << author->text->FileName() << ": offset " << offset
                << " lies past a broken citation run in block "
                << offset / static_cast<std::int64_t>(corpus::kBlockSize)
                << ": its line is unknown\n";
    return kExitFileProblem;
  } else if (status != corpus::kUsable) {
    context.err << "kelidon-cli cite: " << author->text->FileName() << ": no line at offset "
                << offset << '\n';
    return context.damaged() ? kExitFileProblem : kExitNotFound;
  }
  // Every block of a text begins with a line that sets its citation afresh, so a position
  // inside a block read has a line at or before it; none means the block is no text.
  if (state == text::CitationState{}) {
    context.err << "kelidon-cli cite: " << author->text->FileName() << ": block "
                << offset / static_cast<std::int64_t>(corpus::kBlockSize)
                << " holds no line at or before offset " << offset << ": it is not a text block\n";
    return kExitFileProblem;
  }
  // The title and level names are the work's that holds the position.
  author->table->SelectWork(author->table->WorkIndexOf(state.NumberOf('b')));
  const std::string text = author->text->CitationText(form, offset, *author->table);
  if (text.empty()) {
    context.err << "kelidon-cli cite: no citation at offset " << offset << '\n';
    return context.damaged() ? kExitFileProblem : kExitNotFound;
  }
  context.out << context.Text(text, false) << '\n';
  return kExitOk;
}

const CommandRegistration kWorks{
    {40, "works", "STEM", "list an author's works: INDEX NUMBER FIRST_BLOCK LAST_BLOCK LEVELS TITLE",
     RunWorks}};
const CommandRegistration kShow{
    {50, "show",
     "STEM WORK [--at OFFSET | --cite V/W/X/Y/Z | --cite-n N] [--lines COUNT]\n"
     "  --cite takes the work's named levels, highest first (1/5 is book 1 line 5)",
     "print lines of a work: OFFSET CITATION TEXT", RunShow}};
const CommandRegistration kCite{
    {60, "cite", "STEM OFFSET [--form 0-4]", "print the citation of a position", RunCite}};

}  // namespace
}  // namespace kelidon::cli
