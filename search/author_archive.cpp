/*
 * Stores authors with their works and results in an archive and rebuilds them from it. The records
 * hold no field names, so each store function and its loading counterpart must handle the same
 * fields in the same order and widths. Storing writes each object in full, whereas loading also
 * accepts references to earlier works and results and copies those. The loader remembers where
 * each new work or result was placed, and one budget covers all authors it loads.
 */
#include "search/author_archive.h"

#include <algorithm>
#include <utility>

namespace kelidon::search {

namespace {

constexpr int kReservedWorkValues = 3;

// A flag byte comes first: an empty string is just 00, and "ab" is 01 02 61 62. On reading, any
// flag other than 0 means that a string follows.
void StoreOptionalString(ArchiveWriter& out, const std::string& text) {
  out.WriteByte(text.empty() ? 0 : 1);
  if (!text.empty()) out.WriteString(text);
}

std::string ReadOptionalString(ArchiveReader& in) {
  return in.ReadByte() != 0 ? in.ReadString() : std::string();
}

}  // namespace

// ---- Storing. ----

void StoreWork(ArchiveWriter& out, const text::Cwork& work) {
  out.WriteString(work.title);
  out.WriteInt16(work.index);
  out.WriteUint16(work.number);
  out.WriteInt32(static_cast<std::int32_t>(work.first_block));
  out.WriteInt32(static_cast<std::int32_t>(work.start));
  out.WriteInt32(static_cast<std::int32_t>(work.end));
  // These zeros hold the place of three values that ReadWork reads and discards; the count must be
  // the same on both sides.
  for (int i = 0; i < kReservedWorkValues; ++i) out.WriteInt32(0);
  StoreOptionalString(out, work.extra);
}

void StoreResult(ArchiveWriter& out, const text::Cresult& result) {
  out.WriteInt32(static_cast<std::int32_t>(result.position));
  out.WriteInt16(static_cast<std::int16_t>(result.work));
  // ReadResult reads this value and drops it.
  out.WriteInt32(0);
  StoreOptionalString(out, result.first_extra);
  StoreOptionalString(out, result.second_extra);
}

void StoreAuthor(ArchiveWriter& out, const text::Cauthor& author) {
  out.WriteString(author.AuthorName());
  out.WriteString(author.FileStem());
  out.WriteInt32(author.CorpusKind());
  out.WriteInt32(author.FirstInteger());
  out.WriteInt32(author.SecondInteger());
  out.WriteInt32(author.SearchStatus());
  out.WriteInt32(author.FurtherInteger());
  out.WriteInt32(author.Script());
  out.WriteInt16(static_cast<std::int16_t>(author.CurrentWork()));
  out.WriteInt32(static_cast<std::int32_t>(author.TargetPosition()));
  out.WriteInt32(static_cast<std::int32_t>(author.BytesSearched()));
  out.WriteCount(author.Works().size());
  for (const text::Cwork& work : author.Works()) {
    // The returned index is not kept, since storing writes no references.
    out.BeginObject(kWorkClass, kRecordSchema);
    StoreWork(out, work);
  }
  out.WriteCount(author.Results().size());
  for (const text::Cresult& result : author.Results()) {
    out.BeginObject(kResultClass, kRecordSchema);
    StoreResult(out, result);
  }
}

// For one author with two works and one result the numbers run: author class 1, author 2, work
// class 3, works 4 and 5, result class 6, result 7.
void StoreAuthors(ArchiveWriter& out, const AuthorArray& authors) {
  out.WriteCount(authors.size());
  for (const auto& author : authors) {
    out.BeginObject(kAuthorClass, kRecordSchema);
    StoreAuthor(out, *author);
  }
}

// ---- Loading. ----

int AuthorLoader::LoadAuthors(AuthorArray* authors) {
  // The authors are gathered in a local array, so the caller's array changes only when all have
  // loaded. An empty element or a reference in place of an author counts as damage.
  const std::size_t count = in_.ReadCount();
  if (in_.Failed() || count > kMaxAuthors) return kArchiveDamaged;
  AuthorArray loaded;
  loaded.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const ArchiveReader::ObjectTag tag = in_.ReadObjectTag();
    if (tag.kind != ArchiveReader::ObjectTag::Kind::kNew || tag.class_name != kAuthorClass ||
        tag.schema != kRecordSchema) {
      return kArchiveDamaged;
    }
    std::unique_ptr<text::Cauthor> author = LoadAuthor();
    if (!author) return kArchiveDamaged;
    // Moving the pointer leaves the author at its address, so the places recorded for its works
    // and results stay valid while the array grows.
    loaded.push_back(std::move(author));
  }
  *authors = std::move(loaded);
  return kArchiveOk;
}

std::unique_ptr<text::Cauthor> AuthorLoader::LoadAuthor() {
  // Each value is read in a statement of its own because the order in which call arguments are
  // evaluated is not fixed. A failed reader returns zeros and empty strings, so one check after
  // the last field is enough.
  std::string name = in_.ReadString();
  std::string stem = in_.ReadString();
  const std::int32_t corpus_kind = in_.ReadInt32();
  const std::int32_t first = in_.ReadInt32();
  const std::int32_t second = in_.ReadInt32();
  const std::int32_t search_status = in_.ReadInt32();
  const std::int32_t further = in_.ReadInt32();
  const std::int32_t script = in_.ReadInt32();
  const std::int16_t current_work = in_.ReadInt16();
  const std::int32_t target_position = in_.ReadInt32();
  const std::int32_t bytes_searched = in_.ReadInt32();
  if (in_.Failed()) return nullptr;
  auto author =
      std::make_unique<text::Cauthor>(std::move(name), std::move(stem), corpus_kind, first, second,
                                      script, owner_, settings_, current_work, target_position);
  author->SetSearchStatus(search_status);
  author->SetFurtherInteger(further);
  author->SetBytesSearched(bytes_searched);
  // Works come before results, as StoreAuthor writes them.
  if (!LoadWorks(*author) || !LoadResults(*author)) return nullptr;
  return author;
}

bool AuthorLoader::LoadWorks(text::Cauthor& author) {
  const std::size_t count = in_.ReadCount();
  for (std::size_t i = 0; i < count && !in_.Failed(); ++i) {
    const ArchiveReader::ObjectTag tag = in_.ReadObjectTag();
    if (tag.kind == ArchiveReader::ObjectTag::Kind::kReference) {
      // The work may belong to an earlier author or to this one. A reference to anything but a
      // work is not found and fails the load.
      const Placed* placed = FindPlaced(tag.index, kWorkClass);
      if (!placed) return false;
      // Copied before the append, which may move the elements when the source is this same author.
      text::Cwork copy = placed->author->Works()[placed->slot];
      if (!Admit(copy.title.size() + copy.extra.size())) return false;
      author.AppendLoadedWork(std::move(copy));
      continue;
    }
    if (tag.kind != ArchiveReader::ObjectTag::Kind::kNew || tag.class_name != kWorkClass ||
        tag.schema != kRecordSchema) {
      return false;
    }
    text::Cwork work = ReadWork();
    // A new work counts as an element but adds no copied bytes, because its text came from the
    // archive itself.
    if (in_.Failed() || !Admit(0)) return false;
    // Must come before the append: the present size is the slot the work is about to take.
    works_placed_.push_back(
        {tag.index, &author, static_cast<std::uint32_t>(author.Works().size())});
    author.AppendLoadedWork(std::move(work));
  }
  // A failed count arrives as 0 and skips the loop, so this check is what reports it.
  return !in_.Failed();
}

bool AuthorLoader::LoadResults(text::Cauthor& author) {
  const std::size_t count = in_.ReadCount();
  for (std::size_t i = 0; i < count && !in_.Failed(); ++i) {
    const ArchiveReader::ObjectTag tag = in_.ReadObjectTag();
    if (tag.kind == ArchiveReader::ObjectTag::Kind::kReference) {
      // Looks only among results, so a reference to a work is refused here.
      const Placed* placed = FindPlaced(tag.index, kResultClass);
      if (!placed) return false;
      text::Cresult copy = placed->author->Results()[placed->slot];
      if (!Admit(copy.first_extra.size() + copy.second_extra.size())) return false;
      author.AppendLoadedResult(std::move(copy));
      continue;
    }
    if (tag.kind != ArchiveReader::ObjectTag::Kind::kNew || tag.class_name != kResultClass ||
        tag.schema != kRecordSchema) {
      return false;
    }
    text::Cresult result = ReadResult();
    if (in_.Failed() || !Admit(0)) return false;
    // The slot is the size before the append, as for works.
    results_placed_.push_back(
        {tag.index, &author, static_cast<std::uint32_t>(author.Results().size())});
    author.AppendLoadedResult(std::move(result));
  }
  return !in_.Failed();
}

text::Cwork AuthorLoader::ReadWork() {
  text::Cwork work;
  work.title = in_.ReadString();
  work.index = in_.ReadInt16();
  work.number = in_.ReadUint16();
  work.first_block = in_.ReadInt32();
  work.start = in_.ReadInt32();
  work.end = in_.ReadInt32();
  // Keeps the reader in step with StoreWork, so that the optional string is found after these
  // values.
  for (int i = 0; i < kReservedWorkValues; ++i) in_.ReadInt32();
  work.extra = ReadOptionalString(in_);
  return work;
}

text::Cresult AuthorLoader::ReadResult() {
  text::Cresult result;
  result.position = in_.ReadInt32();
  result.work = in_.ReadInt16();
  in_.ReadInt32();
  result.first_extra = ReadOptionalString(in_);
  result.second_extra = ReadOptionalString(in_);
  return result;
}

const AuthorLoader::Placed* AuthorLoader::FindPlaced(std::uint32_t index,
                                                     std::string_view class_name) const {
  // Indices grow as elements are read, so each list is sorted.
  const std::vector<Placed>& placed = class_name == kWorkClass ? works_placed_ : results_placed_;
  // The search stops at the first index not below the one sought, hence the equality test: with 4,
  // 5 and 9 placed, 7 lands on 9 and gives null. The pointer is good only until the next element
  // is placed, since the list may then move.
  const auto it = std::lower_bound(placed.begin(), placed.end(), index,
                                   [](const Placed& p, std::uint32_t i) { return p.index < i; });
  return it != placed.end() && it->index == index ? &*it : nullptr;
}

// Limits what references can build up. A reference takes as little as two bytes but may copy a
// long title, so all copies together may not exceed the size of the archive. New elements and
// references share the element count across all authors, and going over either limit also fails
// the reader.
bool AuthorLoader::Admit(std::size_t copied_bytes) {
  copied_bytes_ += copied_bytes;
  if (++elements_ > kMaxLoadedElements || copied_bytes_ > in_.Size()) {
    in_.Fail();
    return false;
  }
  return true;
}

}  // namespace kelidon::search
