// canon: the TLG canon lists and the authors and works of one list.

#include <cstdio>
#include <iostream>
#include <string>

#include "canon/canon_index.h"
#include "canon/canon_lists.h"
#include "canon/canon_writer.h"
#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "config/regular_file.h"

namespace kelidon::cli {

namespace {

// A canon source lists authors and works; no canon comes near the bound.
constexpr std::size_t kMaxSourceBytes = std::size_t{64} << 20;

// Whether the canon lists name the list KEY; false when they cannot be read.
bool ListsName(const canon::CanonLists& lists, const std::string& key) {
  // Compares keys exactly, case included, and stops at the first match.
  for (const canon::ListGroup& g : lists.Groups())
    for (const canon::CanonList& l : lists.Lists(g.group))
      if (l.key == key) return true;
  return false;
}

int RunCanon(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() > 1) throw UsageError{"canon takes at most one KEY"};
  const auto profile = context.LoadProfile();
  // Read even when a KEY is given: if that list's index cannot be opened, these lists help to
  // decide which error to report.
  canon::CanonLists lists(*profile);
  if (positionals.empty()) {
    // Checked only when listing. With a KEY, unreadable lists do not stop the command as long as
    // the index itself opens.
    if (lists.status() != 0) {
      context.err << "kelidon-cli canon: " << canon::kCanonListsName << ": "
                  << DescribeStatus(lists.status(), lists.file().file().problem()) << " (status "
                  << lists.status() << ")\n";
      return kExitFileProblem;
    }
    for (const canon::ListGroup& g : lists.Groups())
      for (const canon::CanonList& l : lists.Lists(g.group))
        context.out << g.group << '\t' << l.key << '\t' << Field(l.title) << '\n';
    // Damage does not fail the command: the rows that could be read are already printed, and the
    // exit code stays kExitOk.
    context.Warn(canon::kCanonListsName, lists.damage());
    return kExitOk;
  }
  const std::string& key = positionals[0];
  const std::string file = key + ".BIN";
  canon::CanonIndex index(*profile, key);
  if (index.status() != 0) {
    // A key the readable lists do not name is no list; a listed one whose file is missing
    // is a corpus short of a file.
    const bool no_such_list = index.status() == corpus::kNotFound && lists.status() == 0 &&
                              !lists.damage().any() && !ListsName(lists, key);
    // A missing index counts as an unknown key only if the lists were read whole and do not name
    // it. With unreadable or damaged lists the key's absence proves nothing, so the file problem
    // below is reported.
    if (no_such_list) {
      context.err << "kelidon-cli canon: no list '" << Field(key) << "' in "
                  << canon::kCanonListsName << "\n";
      return kExitNotFound;
    }
    context.err << "kelidon-cli canon: " << Field(file) << ": "
                << DescribeStatus(index.status(), index.problem()) << " (status " << index.status()
                << ")\n";
    return kExitFileProblem;
  }
  // A copy, so that problems met while reading the sub-lists can be added to those of the index
  // and reported together at the end.
  config::Damage damage = index.damage();
  for (int i = 0; i < static_cast<int>(index.sub_lists().size()); ++i) {
    std::vector<canon::ListEntry> entries;
    // A sub-list that fails is noted and the loop goes on; entries it delivered before failing are
    // still printed.
    if (const int status = index.ReadSubList(i, nullptr, entries, &damage); status != 0)
      damage.Note("sub-list " + std::to_string(i) +
                  (status == canon::kSubListFormatError ? ": an end word is followed by another"
                                                        : ": its data runs past the file's end"));
    for (const canon::ListEntry& e : entries) {
      char author[16], works[16] = "";
      // Author 12 with works 1 to 3 prints TLG0012 and 001-003; with first and last work both 1 it
      // prints 001. A first work of 0 leaves the third column empty.
      std::snprintf(author, sizeof author, "TLG%04d", e.author);
      if (e.first_work != 0 && e.first_work == e.last_work)
        std::snprintf(works, sizeof works, "%03d", e.first_work);
      else if (e.first_work != 0)
        std::snprintf(works, sizeof works, "%03d-%03d", e.first_work, e.last_work);
      context.out << Field(index.sub_lists()[static_cast<std::size_t>(i)].name) << '\t' << author
                  << '\t' << works << '\n';
    }
  }
  context.Warn(Field(file), damage);
  return kExitOk;
}

int RunBuildCanon(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"build-canon takes SOURCE and OUT_DIR"};
  std::string text;
  // The bound limits how much a wrongly chosen file can load into memory.
  const config::FileProblem problem = config::ReadWholeFile(positionals[0], kMaxSourceBytes, text);
  if (problem.kind != config::FileProblem::kNone) {
    context.err << "kelidon-cli build-canon: " << positionals[0] << ": " << problem.Describe()
                << '\n';
    return kExitFileProblem;
  }
  canon::CanonWriter writer;
  // Parse has to succeed before Write runs, so a source with errors writes nothing. Either failure
  // leaves its message in writer.error().
  if (!writer.Parse(text, positionals[0]) || !writer.Write(positionals[1])) {
    context.err << "kelidon-cli build-canon: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  // One row per list, its key and its number of sub-lists, printed only after the files are
  // written.
  for (const auto& g : writer.groups())
    for (const auto& l : g.lists) context.out << l.key << '\t' << l.sub_lists.size() << '\n';
  return kExitOk;
}

const CommandRegistration kBuildCanon{
    {155, "build-canon", "SOURCE OUT_DIR",
     "write LSTSCDCN.DIR and the canon index files from a canon list source", RunBuildCanon}};

// The brackets around KEY match RunCanon, which takes no argument or one.
const CommandRegistration kCanon{{150, "canon", "[KEY]",
                                  "the TLG canon lists, or the authors and works of the list KEY",
                                  RunCanon}};

}  // namespace

}  // namespace kelidon::cli
