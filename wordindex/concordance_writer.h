#pragma once
// Writes an author's concordance file (stem + ".MSO"; concordance_file.h shows the
// layout): the words of the author's text in index order, numbered from 1, each with the
// offsets of its occurrences in the order of the text that follows them. A word's
// entries are split into nodes of at most kMaxNodeEntries; a node never straddles a
// block header and its entries pass over them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/index_order.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

struct Occurrence {
  std::string form;
  std::int64_t offset = 0;  // in the author's text file
  std::string following;    // the text after the word, normalised (letters, single blanks)
};

class ConcordanceWriter {
 public:
  static constexpr std::int64_t kMaxNodeEntries = 400;

  explicit ConcordanceWriter(text::IndexOrder order) : order_(order) {}

  // Gathers every word of stem + ".TXT" (found through the kind's locations).
  bool ReadText(const config::UserProfile& profile, int kind, std::string_view stem);
  void Add(Occurrence occurrence) { occurrences_.push_back(std::move(occurrence)); }

  // The file's bytes; false with error() set when there is nothing to write.
  bool Build(std::string_view stem, std::string& bytes);
  bool Write(std::string_view stem, const std::filesystem::path& directory);

  std::size_t words() const { return words_; }
  std::size_t entries() const { return occurrences_.size(); }
  const std::string& error() const { return error_; }

  // "Gallia est, omnis" -> "Gallia est omnis": letters kept, one blank per run of
  // anything else, none at either end.
  static std::string Normalise(std::string_view text);

 private:
  text::IndexOrder order_;
  std::vector<Occurrence> occurrences_;
  std::size_t words_ = 0;
  std::string error_;
};

}  // namespace kelidon::wordindex
