#pragma once
// The concordance of one author as a text source: one line per occurrence, the word with
// the rest of its line and the next line on the right, the lines before it on the left,
// in the order of the words. Positions are entry positions in the concordance file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "text/text_source.h"
#include "text/concordance_file.h"
#include "text/index_order.h"

namespace kelidon::text {
class IdTable;
class TextFile;
}  // namespace kelidon::text

namespace kelidon::text {

// The parts of a concordance line.
struct ConcordanceParts {
  std::string left;    // the lines before, three blanks after each
  std::string before;  // the occurrence's line up to the word
  std::string word;    // the word and the rest of its line
  std::string right;   // the lines after, three blanks after each
  // left, six blanks, before: the left column; word without leading blanks, six
  // blanks, right: the display text.
  std::string LeftPart() const;
  std::string RightPart() const;
};

// The left part of a line as a selection is exported: when longer than 100 characters,
// cut at the first blank among its last 100 (the blank stays), else whole; then without
// leading blanks and without a leading "@".
std::string ExportedLeftPart(std::string_view left);
// The right part as exported: with a leading "@" unless empty, at most 100 characters.
std::string ExportedRightPart(std::string_view right);

class ConcordanceText : public text::TextSource {
 public:
  // The author's files (stem + ".TXT", ".IDT") are read through `text_kind`'s locations.
  ConcordanceText(const config::UserProfile& settings, std::string_view stem, int text_kind,
                  bool latin);
  ~ConcordanceText() override;

  // 0, kConcordanceNotFound or kConcordanceDamaged (also when the author's text is
  // missing).
  int Open();
  int status() const { return status_; }
  const ConcordanceFile& file() const { return file_; }
  const ConcordanceCursor& cursor() const { return cursor_; }

  int WriteSelection(text::PagePainter& painter, int target) override;
  int FillPage(std::int64_t position, int lines_before, bool select, text::LinePage& page) override;
  int LoadBlock(std::int64_t) override { return 16; }
  int CitationStateAt(std::int64_t position, text::CitationState& state) override;
  bool ConcordanceInfo(text::ConcordanceLine& line) override;
  std::int64_t PreviousLine(std::int64_t position, int n, int* flag) override;
  std::int64_t NextLine(std::int64_t position) override;
  std::int64_t TextStart() override { return file_.first_node(); }
  std::int64_t OffsetFromStart(std::int64_t position) override;
  std::int64_t TextEnd() override { return file_.size(); }
  std::string ReadLine(std::int64_t&, std::string*) override { return {}; }
  int WordQuery(std::int64_t* out) override;
  std::string CitationTextAt(std::int64_t position, int form) override;
  std::string CitationPrefix(std::int64_t position) override;
  void SetCurrent(std::int64_t position) override;

  // Positions the concordance at a typed word or phrase: the word's first entry whose
  // following text matches the phrase, else the entry where the search ended.
  int move_to(std::string_view typed);

  // The line of the cursor's occurrence.
  ConcordanceParts BuildParts(const ConcordanceCursor& cursor);
  // Keeps A-Z, a-z and one blank per run of blanks; drops everything else.
  static std::string NormaliseTyped(std::string_view text);

 private:
  int Position(std::int64_t position);
  int Compare(std::string_view a, std::string_view b) const;
  std::string FirstWord(const ConcordanceCursor& cursor);
  std::string PhraseText(const ConcordanceCursor& cursor, std::size_t length);

  const config::UserProfile& settings_;
  std::string stem_;
  int text_kind_;
  IndexOrder order_;
  ConcordanceFile file_;
  std::unique_ptr<text::IdTable> id_table_;
  std::unique_ptr<text::TextFile> text_;
  ConcordanceCursor cursor_;
  int status_ = kConcordanceNotFound;
};

}  // namespace kelidon::text
