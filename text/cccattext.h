#pragma once
// The text document of one work of one author, with its own buffers: a 16 KB window on
// the text file and a history of the occurrences found. It reads lines for display,
// reports citations and finds occurrences one by one with the in-text matcher (the
// classic text window, the search dialog run, the search results window). The ID table,
// the work's place in the text and every citation come from the author's IdTable and
// TextFile; the window's lines are decoded as TextFile decodes a block.
//
//   text buffer: up to 16384 bytes of the text from an 8192-aligned offset, then
//                00 FE 00 FE so that a line walk always ends inside the buffer

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/citation_state.h"
#include "text/hit_sink.h"
#include "text/id_table.h"
#include "text/text_file.h"
#include "text/text_matcher.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

class Cccattext {
 public:
  static constexpr std::size_t kTextWindow = 16384;
  static constexpr std::size_t kBlock = 8192;
  static constexpr int kMaxHistory = 2000;
  static constexpr std::int64_t kMaxStepBack = 2048;

  // By number: prefix + the author number in four digits ("TLG" 12 → TLG0012).
  Cccattext(const config::UserProfile& settings, std::string_view corpus_name,
            std::string_view prefix, int author_number, int work_number);
  // By name; corpus name "PHI5", "PHI6 / 7", "FFR" or "TLG" (any other opens no files);
  // work 0 is the first work.
  Cccattext(const config::UserProfile& settings, std::string_view corpus_name,
            std::string_view file_name, int work_number);

  int Found() const { return found_; }
  bool BuffersReady() const;
  bool FilesFound() const { return files_found_; }
  // What is wrong with the author's files, in words that name the file: one that could not
  // be opened, a damaged ID table ("TLG0012.IDT is damaged: 1 passed over (first: ...)"), or
  // why the work was not found in the text; "" when nothing is.
  std::string Problem() const;
  // The same without the work: what is wrong with the files whatever the work.
  std::string FilesProblem() const;
  std::int64_t WorkKey() const { return work_entry_; }
  int WorkNumber() const { return work_number_; }
  std::int64_t WorkStart() const { return work_start_; }
  std::int64_t WorkEnd() const { return work_end_; }
  int AuthorNumber() const { return author_number_; }
  // The author's name and the work's title as the ID table holds them ("&1Testis").
  const std::string& AuthorName() const;
  const std::string& WorkTitle() const;

  int NamedLevelCount() const;
  // 'v'..'z' or an ordinal 1..5 of the named levels; 'a' the author name, 'b' the title.
  std::string LevelName(int selector) const;
  // The value of level n, v..z (or an ordinal) at the work's first and last line.
  std::string StartLevel(int selector) const;
  std::string EndLevel(int selector) const;
  // The value of a level at the line holding the position ('a', 'b', 'n', 'v'..'z').
  std::string LineLevel(int selector, std::int64_t position);

  // The text offset of the citation in the current work (equal, else the next above
  // within the work), -1.
  std::int64_t GotoCitation(std::string_view n, std::string_view v, std::string_view w,
                            std::string_view x, std::string_view y, std::string_view z);
  // add(title, entry offset) per work of the ID table; the number of works.
  int ListWorks(const std::function<void(std::string_view title, std::int64_t key)>& add);
  // The work whose entry precedes the offset becomes current and located; false when no
  // work could be found there.
  bool SelectWorkAt(std::int64_t entry_offset);

  std::int64_t CurrentPosition() const { return current_position_; }
  void SetCurrentPosition(std::int64_t p) { current_position_ = p; }
  // The text of the line k lines after (k >= 0) or before the current position, and its
  // offset in *offset. "" with the current position when stepping back passes the start.
  std::string LineText(int k, std::int64_t* offset);

  // Finds read the text as Latin (I and J, U and V alike) when its file name holds "LAT";
  // an opener that knows the author's language (from the author table, or a Latin
  // collection's stem) says so here, before the find.
  void SetLatin(bool latin) { latin_ = latin; }

  // Occurrences: 1 found (CurrentHit), 0 not. `error` receives the message of a search
  // object that cannot be made (caption "Search Error").
  int FindFirst(std::string_view pattern, std::int64_t from, std::int64_t to, int mode,
                const std::function<void(std::string_view message)>& error = {});
  int FindNext(std::string_view pattern, std::int64_t from, std::int64_t to, int mode);
  int PreviousHit();
  int StepBackHit();
  int HasMoreStored() const { return occurrence_index_ < occurrence_count_ ? 1 : 0; }
  void RestoreHistory(int count, int index, const std::vector<std::int64_t>& offsets);
  std::int64_t CurrentHit() const { return current_hit_; }
  // Shows a hit found elsewhere (a result set's): its offset and its number from 0.
  void SetCurrentHit(std::int64_t hit) { current_hit_ = hit; }
  void SetOccurrenceIndex(int index) { occurrence_index_ = index; }
  int OccurrenceIndex() const { return occurrence_index_; }
  int OccurrenceCount() const { return occurrence_count_; }

  // Up to three lines around the current hit joined with "\r\n"; `convert` passes each
  // line through `converter` (Greek for the languages "g" and "G").
  std::string ShowHitContext(
      bool convert, char language,
      const std::function<std::string(std::string_view beta, bool greek)>& converter = {});
  // "Author (a) Title  (b) Occurrence N: citation ", font codes removed.
  std::string DescribeHit(int base);
  std::string CitationText(std::int64_t position);
  // The margin's citation beside the line holding the position, and the margin's text for
  // the work's last line (see TextFile::MarginLabel); "" without a located work.
  std::string MarginLabel(std::int64_t position);
  std::string MarginSample();

 private:
  void Open(std::string_view corpus_name, std::string_view file_name, int work_number);
  // Work i of the ID table becomes current and is located in the text.
  bool SelectWork(int i);
  // Reads `count` bytes from the 8192-aligned offset at or below `offset`, then the
  // sentinel. False when nothing could be read.
  bool Load(std::int64_t offset, std::size_t count);
  bool InBuffer(std::int64_t offset) const {
    return offset >= buffer_offset_ &&
           offset < buffer_offset_ + static_cast<std::int64_t>(buffer_length_);
  }
  // The lines of the buffer from its start, block by block, with `state` driven by them;
  // visit returns false to stop. A block's end goes on to the next block, the end of the
  // text or a damaged run ends the walk.
  void Walk(CitationState& state, const std::function<bool(const TextLine&)>& visit) const;
  std::string TextOf(const TextLine& line) const;
  void StoreHit(std::int64_t hit);
  std::string LevelText(const CitationState& state) const;
  int Letter(int selector) const;

  const config::UserProfile& settings_;
  std::string file_name_;
  int author_number_ = 0;
  int work_number_ = 0;
  int found_ = 0;
  bool files_found_ = false;
  // Opened only for a known corpus name.
  std::optional<IdTable> table_;
  std::optional<TextFile> file_;
  int work_index_ = -1;
  std::vector<unsigned char> text_;
  std::int64_t buffer_offset_ = -1;
  std::size_t buffer_length_ = 0;
  std::vector<std::int64_t> history_;
  std::int64_t work_entry_ = -1;
  std::int64_t work_start_ = -1;  // the work's first line; 1 for a line at 0
  std::int64_t first_line_ = -1;  // the work's first line as it lies
  std::int64_t work_end_ = -1;
  CitationState line_levels_;
  std::int64_t current_position_ = -1;
  std::int64_t current_hit_ = 0;
  int occurrence_index_ = 0;
  int occurrence_count_ = 0;
  std::int64_t last_stored_hit_ = 0;
  // The hits of the blocks scanned and not yet passed, as many as a block holds: a work
  // of any number of hits is found to its end.
  class PendingHits : public HitSink {
   public:
    void Take(std::int64_t offset) override { hits_.push_back(offset); }
    std::int64_t Peek() const { return next_ < hits_.size() ? hits_[next_] : -1; }
    void Next() { ++next_; }
    void Clear() {
      hits_.clear();
      next_ = 0;
    }

   private:
    std::vector<std::int64_t> hits_;
    std::size_t next_ = 0;
  };
  // The loaded buffer through the matcher into the pending hits.
  void ScanBuffer();

  std::unique_ptr<TextMatcher> matcher_;
  PendingHits pending_;
  PendingHits* hits_ = nullptr;
  bool matcher_finished_ = false;  // told the end of the work's text
  bool latin_ = false;
  // The range of the calls since the last hit that answered "none": a hit the matcher holds
  // back until it has read past it (a word hyphenated across a block's end, a near
  // operator's term waiting for the bytes after it) can lie in it, told by a later call.
  std::int64_t answered_none_from_ = -1;
  std::int64_t answered_none_to_ = -1;
  std::int64_t scanned_to_ = 0;  // the blocks below were scanned by the matcher
};

}  // namespace kelidon::text
