// The author table (AUTHTAB.DIR): the group and entry index, and every question the author
// list and the corpus check ask of it, as the table is read for a chosen corpus and for
// autoselection.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "fuzz/fuzz_support.h"

using namespace kelidon;

namespace {

void Ask(const corpus::AuthorTable& t) {
  for (int g = -1; g <= t.group_count(); ++g) {
    (void)t.group_tag(g);
    (void)t.group_title(g);
    (void)t.group_language(g);
    for (int n = -1; n <= t.entries_in_group(g); ++n) (void)t.entry_index(g, n);
    (void)t.Listing(g);
  }
  for (int e = -1; e <= t.entry_count(); ++e) {
    const std::string key = t.entry_key(e);
    (void)t.entry_name(e);
    (void)t.group_of_entry(e);
    (void)t.find_entry(key);
    (void)t.language_code(e);
    for (unsigned char tag : {corpus::kLanguageTag, static_cast<unsigned char>(0x81)}) {
      (void)t.tag_position(e, tag);
      const int count = t.tag_count(e, tag);
      for (int n = 0; n <= count && n < 8; ++n) (void)t.tag_text(e, tag, n);
    }
  }
  (void)t.Listing(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static config::UserProfile profile = fuzzing::ScratchProfile();
  fuzzing::WriteFile(corpus::kAuthorTableName,
                     std::string_view(reinterpret_cast<const char*>(data), size));
  // Read for the chosen TLG, then for autoselection, which re-reads the first bytes.
  for (int current : {int{corpus::kTlg}, int{corpus::kAutoSelect}}) {
    profile.SetCurrentCorpusKind(current);
    corpus::AuthorTable table(profile,
                              current == corpus::kAutoSelect ? corpus::kAutoSelect : corpus::kTlg);
    (void)table.CheckValidity(true);
    Ask(table);
  }
  return 0;
}
