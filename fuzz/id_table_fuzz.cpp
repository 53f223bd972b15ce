// An author's ID table (stem + ".IDT"): the work list, each work's entry (title, level
// names, last block) and the block search for a citation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"
#include "text/citation_target.h"
#include "text/id_table.h"

using namespace kelidon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::UserProfile profile = fuzzing::ScratchProfile();
  fuzzing::WriteFile("TLG0001.IDT", std::string_view(reinterpret_cast<const char*>(data), size));
  text::IdTable table(profile, "TLG0001.IDT", corpus::kTlg);
  (void)table.AuthorName();
  (void)table.RawAuthorName();
  (void)table.Bytes();
  table.ListWorks([](std::string_view, int) {});
  // Targets as a user types them: a line, a book and line, a suffixed value, a prefix.
  const std::array<std::array<std::string_view, 6>, 4> targets = {{
      {"", "", "", "", "", "1"},
      {"", "", "", "", "2", "45a"},
      {"", "1", "", "", "", ""},
      {"3", "", "", "", "", "pr"},
  }};
  for (int i = -1; i <= table.WorkCount(); ++i) {
    (void)table.WorkNumber(i);
    (void)table.WorkFirstBlock(i);
    (void)table.WorkEntry(i);
    (void)table.WorkIndexOf(table.WorkNumber(i));
    (void)table.WorkTitle(i);
    if (table.SelectWork(i) == 0) {
      for (char letter : std::string_view("vwxyzVZan")) (void)table.LevelName(letter);
      (void)table.NamedLevelCount();
      for (int selector = 0; selector <= 6; ++selector) (void)table.SelectorLetter(selector);
      (void)table.SelectorLetter('n');
    }
    // Each search may read the whole table: a few works, the first and the last, are enough.
    if (i >= 4 && i < table.WorkCount() - 1) continue;
    for (const auto& typed : targets) {
      text::CitationTarget target(typed);
      (void)table.FindBlock(target, i);
    }
  }
  return 0;
}
