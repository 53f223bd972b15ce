#pragma once
// Counts the word forms of a corpus for its word index: every author of the author table
// whose key is a corpus prefix and a four-digit author number (TLG0012; other texts such
// as the bibliography DOCCAN1 are not indexed), line by line, by the work number of each
// line's citation (level b).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/paged_file.h"
#include "text/citation_state.h"
#include "wordindex/form_tokenizer.h"
#include "wordindex/word_counts.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

class IndexBuilder {
 public:
  explicit IndexBuilder(text::IndexOrder order) : tokenizer_(order) {}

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

  WordCounts& counts() { return counts_; }
  std::uint64_t text_bytes() const { return text_bytes_; }
  int authors_counted() const { return authors_; }
  const std::string& error() const { return error_; }

 private:
  // Counts the lines of one 8192-byte block of a text.
  void CountBlock(std::span<const unsigned char> bytes, int author_number);
  // Counts the forms gathered so far, all of them in the work, and forgets them.
  void CountForms(int author_number, int work);

  FormTokenizer tokenizer_;
  WordCounts counts_;
  text::CitationState state_;
  // The forms of a block's lines of one work, end to end, and their views. A block's
  // forms are never longer than its text, so the buffer is not outgrown (and is counted
  // early if it were).
  std::vector<char> forms_ = std::vector<char>(corpus::kBlockSize);
  std::size_t forms_used_ = 0;
  std::vector<std::string_view> views_;
  std::uint64_t text_bytes_ = 0;
  int authors_ = 0;
  std::string error_;
};

}  // namespace kelidon::wordindex
