/*
 * Decides which corpus a command reads, opens its author table and turns the --authors option into
 * table entries. A command opens the table first and then passes it to ChooseAuthors, which fills
 * the entry list the run works through. The corpus kind ties the steps together: it is set in the
 * profile, handed to the table and used again to name the searched locations in an error. The
 * remaining functions put reader statuses and partly read texts into words for standard error.
 */
#include "cli/corpus_access.h"

#include <ostream>
#include <set>

#include "corpus/corpus_kind.h"

namespace kelidon::cli {

// A --corpus directory wins over the profile, whose chosen corpus is then not even looked at.
int CorpusKind(const Context& context, const config::UserProfile& profile) {
  if (!context.options.corpus_dir.empty()) return corpus::kAutoSelect;
  return corpus::KindForChosenCorpus(profile.ChosenCorpus());
}

std::string DescribeLocations(const config::UserProfile& profile, int kind) {
  std::string where;
  // An empty location is skipped, so " or " appears only between two that are set; with neither,
  // the message still reads whole as "no location".
  for (const std::string& loc : {corpus::FirstLocation(profile, kind), corpus::SecondLocation(profile, kind)})
    if (!loc.empty()) where += (where.empty() ? "" : " or ") + loc;
  return where.empty() ? std::string("no location") : where;
}

void WarnTextCountedInPart(Context& context, const std::string& file, std::int64_t short_tail,
                           const config::Damage& damaged_blocks) {
  if (short_tail != 0)
    context.Warn(file, "its last block is cut short (" + std::to_string(short_tail) +
                           " of 8192 bytes), its lines are not counted");
  context.Warn(file, damaged_blocks);
}

std::string DescribeStatus(int status, const config::FileProblem& problem) {
  // Only these three statuses mean the file was never opened, so only for them does the problem's
  // own, more exact wording replace the general one. For any other status the problem is ignored.
  const bool not_opened =
      status == corpus::kNotFound || status == corpus::kNotRegular || status == corpus::kUnreadable;
  if (not_opened && problem.kind != config::FileProblem::kNone) return problem.Describe();
  switch (status) {
    case corpus::kNoBuffer:
      return "out of memory";
    case corpus::kNoName:
      return "no file name given";
    case corpus::kNotFound:
      return "not found";
    case corpus::kNotRegular:
      return "not a regular file";
    case corpus::kUnreadable:
      return "cannot be read";
    case corpus::kTooShort:
      return "too short: the file is damaged or not a corpus file";
    case corpus::kShortRead:
      return "shorter than expected: the file is damaged";
    case corpus::kOtherCorpus:
      return "holds another corpus than the one chosen";
    case corpus::kChanged:
      return "changed while reading (another disk was put in)";
    case corpus::kDamagedRun:
      return "a block holds a broken citation run: the lines after it are unknown";
    // kUsable has no case and would end up here too, so callers test for it before asking for
    // words.
    default:
      return "unusable";
  }
}

std::unique_ptr<corpus::AuthorTable> OpenAuthorTable(Context& context,
                                                     config::UserProfile& profile) {
  const int kind = CorpusKind(context, profile);
  // Set before the table is built, so that the profile and the table agree on the kind.
  profile.SetCurrentCorpusKind(kind);
  auto table = std::make_unique<corpus::AuthorTable>(profile, kind);
  if (table->table_status() == corpus::kUsable) {
    // Damaged entries do not make the table unusable: the warning is given and the command goes on
    // with the rest.
    context.Warn(table->file().path(), table->damage());
    return table;
  }
  context.err << "kelidon-cli: " << corpus::kAuthorTableName << " in "
              << DescribeLocations(profile, kind) << ": "
              << DescribeStatus(table->table_status(), table->file().problem()) << " (status "
              << table->table_status() << ")\n";
  return nullptr;
}

bool ChooseAuthors(Context& context, const char* command,
                   const std::optional<std::string>& authors_option,
                   const corpus::AuthorTable& authors, std::vector<int>* entries) {
  if (!authors_option) {
    // Keys starting with "*" are the table's own entries. They are passed over only in this
    // default; a key named in --authors is matched whatever it starts with.
    for (int i = 0; i < authors.entry_count(); ++i)
      if (!authors.entry_key(i).starts_with("*")) entries->push_back(i);
    return true;
  }
  // The set folds repeated keys into one, and blank pieces are dropped: "tlg0012,,TLG0012" leaves
  // just TLG0012. An option with no key at all chooses no entries and still succeeds.
  std::set<std::string> wanted;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = authors_option->find(',', from);
    // Without a further comma the length is huge, and substr cuts it to the end of the string.
    std::string key = authors_option->substr(from, comma - from);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!key.empty()) wanted.insert(key);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // Entries come out in table order, not in the order typed. Erasing a key when it matches means
  // that only its first entry is taken, and that what remains in the set was not found.
  for (int i = 0; i < authors.entry_count(); ++i)
    if (wanted.erase(authors.entry_key(i))) entries->push_back(i);
  if (wanted.empty()) return true;
  // Only the first missing key in sorted order is named. The entries that did match are already in
  // the list, so a caller must not use it after false.
  context.err << "kelidon-cli " << command << ": no author " << *wanted.begin()
              << " in the corpus\n";
  return false;
}

}  // namespace kelidon::cli
