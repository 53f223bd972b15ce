/*
 * Finds the places of one word form in one work by cutting the author's text again with the
 * index's tokenizer. The author key names both the ID table and the text file; the table gives the
 * block to start from, and a citation state carried through the blocks tells which work each line
 * belongs to. LineForms cuts the lines in order and holds a hyphenated word until the next line
 * completes it. Whole forms are compared byte for byte, and matches go straight to the callback,
 * so some may have been told before an error status is returned.
 */
#include "wordindex/form_occurrences.h"

#include <cstdio>

#include "corpus/corpus_kind.h"
#include "corpus/record_file.h"
#include "text/citation_state.h"
#include "text/id_table.h"
#include "text/text_file.h"
#include "wordindex/form_tokenizer.h"

namespace kelidon::wordindex {

std::string IndexAuthorKey(int index_kind, std::int64_t author) {
  // Room for the three-letter prefix, the longest 64-bit number with its sign, and the final zero.
  char key[32];
  const bool latin = index_kind == corpus::kLatinIndex || index_kind == corpus::kLatinSampleIndex;
  if (latin && author >= 10000)
    std::snprintf(key, sizeof key, "CIV%04d", 4);
  else
    std::snprintf(key, sizeof key, "%s%04lld",
                  latin ? "LAT" : (index_kind == corpus::kTlgIndex ? "TLG" : "???"),
                  static_cast<long long>(author));
  return key;
}

int IndexTextKind(text::IndexOrder order) {
  return order == text::IndexOrder::kGreek ? corpus::kTlg : corpus::kPhi5;
}

int ForEachFormOccurrence(const config::UserProfile& profile, text::IndexOrder order,
                          const std::string& author_key, int work, std::string_view form,
                          const std::function<void(const FormOccurrence&)>& found) {
  const int text_kind = IndexTextKind(order);
  text::IdTable table(profile, author_key + ".IDT", text_kind);
  text::TextFile file(profile, author_key + ".TXT", text_kind);
  const int index = table.WorkIndexOf(work);
  // The index is used only once both files have opened, so a read failure is not taken for a
  // missing work.
  if (table.Status() != 0) return table.Status();
  if (file.Status() != 0) return file.Status();
  if (index < 0 || table.SelectWork(index) != 0) return -1;
  // A word hyphenated at a line's end is one form with the next line's first word, found
  // at its first part, with that part's line and citation.
  LineForms<FormOccurrence> words(order);
  const auto tell = [&](std::string_view each, const FormOccurrence& occurrence) {
    if (each == form) found(occurrence);
  };
  const auto tell_held = [&](std::string_view each, const FormOccurrence& held, std::size_t) {
    tell(each, held);
  };
  text::CitationState state;
  corpus::RecordFile& records = file.Records();
  bool damaged = false;
  // The scan runs on to the table's last block; lines of other works are passed over by their work
  // number below.
  for (int block = table.WorkFirstBlock(index); block <= table.LastBlock(); ++block) {
    text::BlockLinesEnd how = text::BlockLinesEnd::kBlockEnd;
    file.ForEachLine(
        block, state,
        [&](const text::TextLine& line) {
          const auto text = file.HeldText(line);
          if (state.NumberOf('b') != work || !text) {
            words.Break(tell_held);
            return true;
          }
          FormOccurrence occurrence;
          occurrence.line.assign(*text);
          bool cited = false;
          // The citation is built at most once a line, and only when a form matches or a word is
          // held.
          const auto cite = [&] {
            if (!cited) occurrence.citation = text::TextFile::LevelPart(state, table);
            cited = true;
          };
          words.Mark(occurrence.line);
          words.Line(
              0, occurrence.line.size(),
              [&](std::size_t start) {
                cite();
                // A copy, since the held word is told after this line's occurrence is gone;
                // whether it matches is known only once it is joined.
                FormOccurrence held = occurrence;
                held.offset = line.text + static_cast<std::int64_t>(start);
                return held;
              },
              [&](std::string_view each, std::size_t start, std::size_t) {
                if (each != form) return;
                cite();
                occurrence.offset = line.text + static_cast<std::int64_t>(start);
                found(occurrence);
              },
              tell_held);
          return true;
        },
        &how);
    // After a normal block end a held word stays held, to join the next block's first line.
    if (how != text::BlockLinesEnd::kBlockEnd) words.Break(tell_held);
    damaged = damaged || how == text::BlockLinesEnd::kError;
  }
  words.Break(tell_held);
  // A block that could not be read, or whose lines end at a broken run, leaves occurrences
  // out: no full answer.
  if (records.read_failed()) return corpus::kUnreadable;
  return damaged ? corpus::kDamagedRun : 0;
}

}  // namespace kelidon::wordindex
