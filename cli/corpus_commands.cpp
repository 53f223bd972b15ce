// authors: the author table of the corpus in use.

#include <iostream>
#include <memory>

#include "cli/cli.h"
#include "cli/corpus_access.h"
#include "corpus/author_table.h"
#include "corpus/display_name.h"

namespace kelidon::cli {

namespace {

int RunAuthors(Context& context, Arguments& args) {
  if (!args.Positionals().empty()) throw UsageError{"authors takes no arguments"};
  const auto profile = context.LoadProfile();
  const auto table = OpenAuthorTable(context, *profile);
  if (!table) return kExitFileProblem;
  // Names are Latin text (a "$" inside switches to Greek), whatever the author's script.
  for (int i = 0; i < table->entry_count(); ++i) {
    context.out << i << '\t' << Field(table->entry_key(i)) << '\t' << table->group_of_entry(i)
                << '\t' << table->language_code(i) << '\t'
                << context.Text(corpus::AuthorDisplayName(table->entry_name(i)), false) << '\n';
  }
  return kExitOk;
}

const CommandRegistration kAuthors{
    {30, "authors", "", "list every entry of the author table: INDEX KEY GROUP LANGUAGE NAME",
     RunAuthors}};

}  // namespace
}  // namespace kelidon::cli
