#pragma once
// Opening the corpus a command reads: the one in --corpus DIR, else the corpus chosen in
// the profile, with a one-line message on failure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "config/damage.h"
#include "config/regular_file.h"
#include "corpus/author_table.h"

namespace kelidon::cli {

// The corpus kind a command reads: autoselection of --corpus DIR, else the chosen corpus.
int CorpusKind(const Context& context, const config::UserProfile& profile);

// The usable author table, or null after printing why (file, status) on standard error.
// A usable table that passed over damaged entries is warned of (the command exits 3).
std::unique_ptr<corpus::AuthorTable> OpenAuthorTable(Context& context,
                                                     config::UserProfile& profile);

// The entries of the authors --authors names (KEY,KEY...), else of every author but the
// table's own entries; false, said, when a key names no author of the corpus.
bool ChooseAuthors(Context& context, const char* command,
                   const std::optional<std::string>& authors_option,
                   const corpus::AuthorTable& authors, std::vector<int>* entries);

// The kind's locations as a message names them: "/hd/tlg or /media/cdrom".
std::string DescribeLocations(const config::UserProfile& profile, int kind);

// Warns that the text `file` was cut into word forms only in part (the command exits 3): a
// last block cut short by `short_tail` bytes, blocks whose lines end at a damaged run.
void WarnTextCountedInPart(Context& context, const std::string& file, std::int64_t short_tail,
                           const config::Damage& damaged_blocks);

// "not found", "shorter than its minimum" ...: a reader status in words. A file that could
// not be opened is told by its problem when there is one: "not a regular file (a named pipe)".
std::string DescribeStatus(int status, const config::FileProblem& problem = {});

}  // namespace kelidon::cli
