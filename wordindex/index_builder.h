#pragma once
// Counts the word forms of a corpus for its word index: every author of the author table
// whose key is a corpus prefix and a four-digit author number (TLG0012; other texts such
// as the bibliography DOCCAN1 are not indexed), line by line, by the work number of each
// line's citation (level b).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/text_forms.h"
#include "wordindex/word_counts.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

class IndexBuilder {
 public:
  explicit IndexBuilder(text::IndexOrder order) : reader_(order) {}

  // The author number of a key: "TLG0012" is 12; -1 for a key that is not three capitals
  // and four digits.
  static int AuthorNumberOfKey(std::string_view key);

  // Counts every indexed author of the corpus in `directory`. False with error() set
  // when the author table or a text cannot be read. `progress` (may be empty) hears of
  // each author; `stop` (may be null) ends the run early, keeping what was counted.
  bool CountCorpus(const std::filesystem::path& directory,
                   const std::function<void(std::string_view key)>& progress = {},
                   const std::atomic<bool>* stop = nullptr);
  // Counts the text stem + ".TXT" found through the profile's locations of `kind`.
  bool CountText(const config::UserProfile& profile, int kind, std::string_view stem,
                 int author_number, const std::atomic<bool>* stop = nullptr);

  // A text counted only in part: the bytes of a last block cut short, and the blocks whose
  // lines end at a damaged citation run (see TextForms).
  struct PartialText {
    std::string stem;
    std::int64_t short_tail = 0;
    config::Damage damaged_blocks;
  };
  // The texts counted so far that were counted only in part, in the order read.
  const std::vector<PartialText>& partial_texts() const { return partial_texts_; }
  // What the corpus's author table passed over (its authors there are not counted), and
  // the table's path.
  const config::Damage& table_damage() const { return table_damage_; }
  const std::string& table_path() const { return table_path_; }

  WordCounts& counts() { return counts_; }
  std::uint64_t text_bytes() const { return reader_.text_bytes(); }
  int authors_counted() const { return authors_; }
  const std::string& error() const { return error_; }

 private:
  TextForms reader_;
  WordCounts counts_;
  int authors_ = 0;
  std::vector<PartialText> partial_texts_;
  config::Damage table_damage_;
  std::string table_path_;
  std::string error_;
};

}  // namespace kelidon::wordindex
