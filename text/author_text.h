#pragma once
// An author's text as a text source: the ID table and the text file of one author, the
// work being shown, the pages of lines served from it, and the search of the whole text
// file with the in-text matcher.
//
// Positions are text-file offsets; the text the pager sees is the selected work, from
// its first line to its last byte (the whole file while no work is selected).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/hit_sink.h"
#include "text/text_matcher.h"
#include "text/text_source.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {

class Csearch_observer;
class IdTable;
class TextFile;

class AuthorText : public TextSource {
 public:
  enum Mode : int { kTextOnly = 0, kWithIdTable = 1, kWithPage = 2 };
  enum Error : int { kNoError = 0, kIdTableUnusable = 1, kTextFileUnusable = 2, kNoPage = 3 };
  static constexpr std::size_t kMaxLineText = 128;
  static constexpr std::int64_t kChunk = 65536;

  // Opens stem + ".TXT" (and with mode 1 or 2 stem + ".IDT") in the kind's locations.
  AuthorText(const config::UserProfile& settings, std::string_view stem, int latin, int kind,
             int mode, bool open_now);
  ~AuthorText() override;

  int ErrorCode() const { return error_; }
  // Locates work `index` of the ID table in the text: 0, or -1 when it cannot be found
  // or there is no ID table. The same index again does nothing.
  int SelectWork(int index);
  int CurrentWork() const { return current_work_; }
  // Keeps the text file open across reads: 0, 1 when it cannot be opened, 2 without a
  // text file.
  int KeepOpen();
  int EndKeepOpen();

  // Searches the whole text file, chunk by chunk, reporting to the observer when one is
  // given. The number of hits, or -1 when the observer stopped it. Raises FileError for
  // an unusable or unreadable text and MemoryError for a matcher that cannot be made.
  // With a sink, every hit goes to the sink as it is decided; without one, the observer
  // takes each chunk's hits. The result counts every hit.
  int Search(std::string_view pattern, int mode, Csearch_observer* observer,
             HitSink* sink = nullptr);
  // The same with a matcher compiled by the caller (restarted here), so that a search of
  // many texts compiles its pattern once.
  int Search(TextMatcher& matcher, Csearch_observer* observer, HitSink* sink = nullptr);
  TextMatcher* Matcher() { return matcher_.get(); }

  TextFile* File() { return file_.get(); }
  IdTable* Table() { return table_.get(); }
  int Latin() const { return latin_; }
  int Kind() const { return kind_; }
  const std::string& Stem() const { return stem_; }

  // TextSource.
  int WriteSelection(PagePainter& painter, int target) override;
  int FillPage(std::int64_t position, int lines_before, bool select, LinePage& page) override;
  int LoadBlock(std::int64_t position) override;
  int CitationStateAt(std::int64_t position, CitationState& state) override;
  bool ConcordanceInfo(ConcordanceLine& line) override;
  std::int64_t PreviousLine(std::int64_t position, int n, int* flag) override;
  std::int64_t NextLine(std::int64_t position) override;
  std::int64_t TextStart() override;
  std::int64_t OffsetFromStart(std::int64_t position) override;
  std::int64_t TextEnd() override;
  std::string ReadLine(std::int64_t& position, std::string* extra) override;
  std::string MarginLabel(std::int64_t position) override;
  std::string MarginSample() override;
  int WordQuery(std::int64_t* out) override;
  std::string CitationTextAt(std::int64_t position, int form) override;
  std::string CitationPrefix(std::int64_t position) override;

 private:
  // True when the record at the position is a block's end (0xFE, the end of the text,
  // or nothing readable): the next line is the next block's first.
  bool AtBlockEnd(std::int64_t position);
  // The first line of work `number` in `block` of the loaded chunk; -1 when none.
  std::int64_t FirstLineInChunk(std::int64_t block, int number);

  std::string stem_;
  int latin_;
  int kind_;
  int mode_;
  int error_ = kNoError;
  int current_work_ = -1;
  std::unique_ptr<TextFile> file_;
  std::unique_ptr<IdTable> table_;
  std::unique_ptr<TextMatcher> matcher_;
};

}  // namespace kelidon::text
