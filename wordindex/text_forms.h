#pragma once
// The word forms of one author's text as its word index counts them: block by block, line
// by line, each line's forms with the work number of its citation (level b). A word
// hyphenated at a line's end is one form with the next line's first word, across a block's
// end too, counted in the batch of its work (LineForms); not with the first line of another
// work, nor past a broken citation run. Lines of a work number an index cannot hold (above
// 1023) are passed over, and so is text before any ID bytes. The index builder and the
// form frequencies both read texts through this, so that their counts agree.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/damage.h"
#include "corpus/paged_file.h"
#include "text/citation_state.h"
#include "wordindex/form_tokenizer.h"
#include "wordindex/word_counts.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

class TextForms {
 public:
  // The forms of consecutive lines of one work, never more than a block holds. The views
  // last until the call returns; each may be read WordCounts::kFormSlack bytes from its
  // start (WordCounts::AddPadded).
  using Batch = std::function<void(std::span<const std::string_view> forms, int work)>;

  explicit TextForms(text::IndexOrder order) : lines_(order) {}

  // Reads stem + ".TXT" found through the profile's locations of `kind`. False with
  // error() set when the text cannot be read; the forms of the blocks before the failure
  // were delivered. `stop` (may be null) ends the read after the block being read, and
  // Read answers true.
  bool Read(const config::UserProfile& profile, int kind, std::string_view stem, const Batch& batch,
            const std::atomic<bool>* stop = nullptr);

  // Bytes of all texts read.
  std::uint64_t text_bytes() const { return text_bytes_; }
  // The bytes past the last whole block of the text read last: a block cut short holds
  // no whole line and is not read.
  std::int64_t short_tail() const { return short_tail_; }
  // The blocks of the text read last whose lines end at a damaged citation run: the lines
  // after the run are unknown and not counted (the first such block named).
  const config::Damage& damaged_blocks() const { return damaged_blocks_; }
  const std::string& error() const { return error_; }

 private:
  // False when the block's lines end at a damaged run.
  bool ReadBlock(std::span<const unsigned char> bytes, const Batch& batch);
  void Deliver(const Batch& batch, int work);
  // A word hyphenated at a line's end, of work `form_work`, told while the block's lines
  // of `work` are read.
  void AddJoined(std::string_view form, int form_work, int work, const Batch& batch);
  // The text ends: a word held to a next line is counted as it stands.
  void EndText(const Batch& batch);

  static constexpr std::size_t kSlack = WordCounts::kFormSlack;

  LineForms<int> lines_;  // a held word's place: its work
  text::CitationState state_;
  // The block being read, with zeros after it: its forms are views into it, read past
  // their end by the counts.
  std::vector<char> block_ = std::vector<char>(corpus::kBlockSize + kSlack);
  // The forms of a block's lines of one work that are not written as they stand, end to
  // end, and their views. A block's forms are never longer than its text, so the buffer
  // is not outgrown (and is delivered early if it were).
  std::vector<char> forms_ = std::vector<char>(corpus::kBlockSize + kSlack);
  std::size_t forms_used_ = 0;
  std::vector<std::string_view> views_;
  std::uint64_t text_bytes_ = 0;
  std::int64_t short_tail_ = 0;
  config::Damage damaged_blocks_;
  std::string error_;
};

}  // namespace kelidon::wordindex
