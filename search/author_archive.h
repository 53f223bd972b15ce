#pragma once
// The archive records of the authors of a search document, their works and their hits.
//
// Cauthor (class "Cauthor", schema 0):
//   display name, file stem                    strings
//   corpus kind, the two construction integers,
//   search status, the further integer, script int32 each
//   current work                               int16 (-1: FF FF)
//   target position, bytes searched            int32 each (-1: FF FF FF FF)
//   works, results                             object arrays of Cwork, of Cresult
// Cwork (class "Cwork", schema 0):
//   title string; index int16; number uint16; first block, start, end int32; three int32
//   written 0; a flag byte, 1 and a string when the work carries an extra text, else 0.
// Cresult (class "Cresult", schema 0):
//   position int32; work int16; an int32 written 0; two flag bytes, each 1 and a string
//   when the hit carries that extra text, else 0.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "search/archive.h"
#include "text/cauthor.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {
class TextServices;
}

namespace kelidon::search {

inline constexpr std::string_view kAuthorClass = "Cauthor";
inline constexpr std::string_view kWorkClass = "Cwork";
inline constexpr std::string_view kResultClass = "Cresult";
inline constexpr std::uint16_t kRecordSchema = 0;

// The most authors a document's result or chosen-author array holds.
inline constexpr std::size_t kMaxAuthors = 1024;
// The most works and hits, together, one load may make: far above any run's (1024
// authors of at most 999 works, 4000 hits), and it keeps references, which copy an
// element for two bytes, from filling memory.
inline constexpr std::size_t kMaxLoadedElements = std::size_t{1} << 21;

using AuthorArray = std::vector<std::unique_ptr<text::Cauthor>>;

void StoreWork(ArchiveWriter& out, const text::Cwork& work);
void StoreResult(ArchiveWriter& out, const text::Cresult& result);
void StoreAuthor(ArchiveWriter& out, const text::Cauthor& author);
// The object array: the count, then each author tagged.
void StoreAuthors(ArchiveWriter& out, const AuthorArray& authors);

// Reads an object array of authors. Every author read is closed, as after construction,
// and gets the owner and settings given here. An empty element, a class other than the
// array's, a schema other than 0, a reference to an author, more than kMaxAuthors
// authors or anything the reader refuses make the load fail: kArchiveDamaged, and the
// array given is left as it was. A reference to a work or hit read before loads as a
// copy of it.
class AuthorLoader {
 public:
  AuthorLoader(ArchiveReader& in, text::TextServices* owner, const config::UserProfile* settings)
      : in_(in), owner_(owner), settings_(settings) {}

  int LoadAuthors(AuthorArray* authors);

 private:
  // Where an element read before went, by its map index, for a later reference.
  struct Placed {
    std::uint32_t index;
    const text::Cauthor* author;
    std::uint32_t slot;
  };

  std::unique_ptr<text::Cauthor> LoadAuthor();
  bool LoadWorks(text::Cauthor& author);
  bool LoadResults(text::Cauthor& author);
  text::Cwork ReadWork();
  text::Cresult ReadResult();
  // The element a reference names, or null when it is not one of `class_name`.
  const Placed* FindPlaced(std::uint32_t index, std::string_view class_name) const;
  // Counts an element (and the string bytes a copy adds) against the load's bounds.
  bool Admit(std::size_t copied_bytes);

  ArchiveReader& in_;
  text::TextServices* owner_;
  const config::UserProfile* settings_;
  std::vector<Placed> works_placed_;
  std::vector<Placed> results_placed_;
  std::size_t elements_ = 0;
  std::size_t copied_bytes_ = 0;
};

}  // namespace kelidon::search
