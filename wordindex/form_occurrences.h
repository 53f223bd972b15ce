#pragma once
// Where a word index's form occurs in one work: the work's lines read in order and cut
// into forms with the tokenizer the index was built with, so the occurrences found are
// exactly the ones the index counts. The word command and the Word Index window use it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "text/index_order.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::wordindex {

struct FormOccurrence {
  std::int64_t offset;   // of the form's first byte in the text file
  std::string citation;  // of its line, as the ID table gives it
  std::string line;      // the line's Beta Code
};

// The author key of a work entry's author number: "TLG0012", "LAT0448"; in the Latin
// indexes a number of 10000 or more stands for the Civil War author CIV0004.
std::string IndexAuthorKey(int index_kind, std::int64_t author);

// The corpus whose texts an index of that order lists: the TLG for Greek, PHI 5 for Latin.
int IndexTextKind(text::IndexOrder order);

// Calls `found` for each occurrence of `form` in work `work` of the author's text. 0; the
// reader's status when the ID table or the text cannot be read (kUnreadable when a block
// failed in mid-file, kDamagedRun when a block's lines end at a broken citation run, both
// after the occurrences that could be had); -1 when the author has no such work.
int ForEachFormOccurrence(const config::UserProfile& profile, text::IndexOrder order,
                          const std::string& author_key, int work, std::string_view form,
                          const std::function<void(const FormOccurrence&)>& found);

}  // namespace kelidon::wordindex
