#pragma once
// Counts the word forms of a corpus for its word index: every author of the author table
// whose key is a corpus prefix and a four-digit author number (TLG0012; other texts such
// as the bibliography DOCCAN1 are not indexed), line by line, by the work number of each
// line's citation (level b).
//
// Authors are counted on several threads at once, each into counts of its own, and their
// counts join the whole one after another in the author table's order:
//
//   workers:  TLG0001 ─┐ TLG0003 ─┐          (any order, at most 2 x jobs ahead)
//             TLG0002 ─┼──────────┼ TLG0004
//   joined:   TLG0001, TLG0002, TLG0003, TLG0004
//
// so that the counts, and the index written from them, are the same whatever the number
// of threads.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/damage.h"
#include "wordindex/text_forms.h"
#include "wordindex/word_counts.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

class IndexBuilder {
 public:
  explicit IndexBuilder(text::IndexOrder order) : order_(order), reader_(order) {}

  // The author number of a key: "TLG0012" is 12; -1 for a key that is not three capitals
  // and four digits.
  static int AuthorNumberOfKey(std::string_view key);

  // The threads the machine runs at once (at least 1).
  static int DefaultJobs();
  // How many authors CountCorpus counts at once: 1 unless set; 0 or less, one per core.
  void set_jobs(int jobs) { jobs_ = jobs < 1 ? DefaultJobs() : jobs; }
  int jobs() const { return jobs_; }

  // Counts every indexed author of the corpus in `directory`. False with error() set
  // when the author table or a text cannot be read (the authors before it are counted).
  // `progress` (may be empty) hears of each author, in the table's order, before its
  // counts join the whole; `stop` (may be null) ends the run early, keeping the authors
  // counted whole (and, in one job, what was read of the author it stopped in). One job
  // counts into the whole directly; more count each author apart and merge.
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
  // The texts counted so far that were counted only in part, in the author table's order.
  const std::vector<PartialText>& partial_texts() const { return partial_texts_; }
  // What the corpus's author table passed over (its authors there are not counted), and
  // the table's path.
  const config::Damage& table_damage() const { return table_damage_; }
  const std::string& table_path() const { return table_path_; }

  WordCounts& counts() { return counts_; }
  std::uint64_t text_bytes() const { return text_bytes_; }
  int authors_counted() const { return authors_; }
  const std::string& error() const { return error_; }

 private:
  struct Author {
    std::string key;
    int number;
  };
  // What reading one author's text said.
  struct Outcome {
    bool read = false;      // else error says why
    bool complete = false;  // read to its end, not stopped
    std::string error;
    std::uint64_t bytes = 0;
    PartialText partial;  // its stem empty when the text was read whole
  };
  // An author's forms counted apart from the others', while they wait for their turn.
  struct AuthorCount {
    WordCounts counts;
    Outcome outcome;
  };
  static Outcome CountAuthor(const config::UserProfile& profile, int kind, const Author& author,
                             TextForms& reader, WordCounts& counts, const std::atomic<bool>* stop);
  // What an author's text said joins the whole; false with error() set when it could not
  // be read.
  bool Record(Outcome& outcome);
  bool CountInTurn(const config::UserProfile& profile, int kind, const std::vector<Author>& authors,
                   const std::function<void(std::string_view key)>& progress,
                   const std::atomic<bool>* stop);
  bool CountInParallel(const config::UserProfile& profile, int kind,
                       const std::vector<Author>& authors,
                       const std::function<void(std::string_view key)>& progress,
                       const std::atomic<bool>* stop);

  text::IndexOrder order_;
  int jobs_ = 1;
  TextForms reader_;  // the calling thread's
  WordCounts counts_;
  int authors_ = 0;
  std::uint64_t text_bytes_ = 0;
  std::vector<PartialText> partial_texts_;
  config::Damage table_damage_;
  std::string table_path_;
  std::string error_;
};

}  // namespace kelidon::wordindex
