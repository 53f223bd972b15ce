// Damaged .SCH files: every load ends in a status, and a failed load leaves the document
// as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "search/archive.h"
#include "search/author_archive.h"
#include "search/search_doc.h"
#include "search_doc_fixture.h"
#include "text/cauthor.h"

namespace kelidon::search {
namespace {

using testing::Bytes;
using testing::ExpectSameDocument;
using testing::SmallDocument;

// A document holding "before" with one author, into which damaged files are loaded.
std::unique_ptr<Csearch_doc> PreviousDocument() {
  auto doc = std::make_unique<Csearch_doc>(nullptr, nullptr, 5);
  doc->set_spec("before", 2);
  doc->Results().push_back(
      std::make_unique<text::Cauthor>("Plato", "TLG0059", 8, 0, 0, 0, nullptr, nullptr));
  doc->Results()[0]->AddResultInWork(9, -1);
  // The spec authors are a list apart from Results(), so a refused load has to leave both alone;
  // ExpectRefusedAndKept checks this count of one by itself.
  doc->add_spec_author("Plato", "TLG0059", 8, 0);
  return doc;
}

// Loads into one previous document and compares it with a second, built the same way and never
// loaded into, so any field changed before the damage was noticed shows up. SearchPending must
// stay true as well: a refused file doesn't count as results for the search that was waiting.
void ExpectRefusedAndKept(const Bytes& bytes) {
  auto doc = PreviousDocument();
  const auto previous = PreviousDocument();
  EXPECT_EQ(doc->LoadBytes(bytes), kArchiveDamaged);
  ExpectSameDocument(*doc, *previous);
  EXPECT_EQ(doc->SpecAuthorCount(), 1);
  EXPECT_TRUE(doc->SearchPending());
}

TEST(SearchDocDamageTest, EveryTruncationIsRefused) {
  const Bytes whole = testing::SmallDocumentLayout().bytes;
  // Starts at the empty file and stops one byte short of the whole, so even a file lacking just
  // its last byte must be refused.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    ExpectRefusedAndKept(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
  }
}

TEST(SearchDocDamageTest, HugeCountsAreRefusedBeforeAllocating) {
  const testing::SmallDocumentBytes layout = testing::SmallDocumentLayout();
  for (std::size_t at : layout.counts) {
    SCOPED_TRACE(at);
    Bytes long_form = layout.bytes;  // 0xFFFF: the next four bytes are the count
    // Only the two count bytes change, so the four bytes taken as the count are really the start
    // of whatever followed it.
    long_form[at] = 0xFF, long_form[at + 1] = 0xFF;
    ExpectRefusedAndKept(long_form);

    Bytes huge = layout.bytes;  // 0x7FFFFFFF in the long form
    const Bytes count = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    // Two bytes go out and six come in, so everything after the count stays intact and the file
    // grows by four. FF FF announces the long form, and FF FF FF 7F, low byte first, is
    // 0x7FFFFFFF, far more entries than the file has bytes.
    huge.erase(huge.begin() + static_cast<std::ptrdiff_t>(at),
               huge.begin() + static_cast<std::ptrdiff_t>(at) + 2);
    huge.insert(huge.begin() + static_cast<std::ptrdiff_t>(at), count.begin(), count.end());
    ExpectRefusedAndKept(huge);
  }
}

TEST(SearchDocDamageTest, BadClassesAreRefused) {
  const testing::SmallDocumentBytes layout = testing::SmallDocumentLayout();
  Bytes long_name = layout.bytes;  // "Cauthor" announced as 64 characters
  long_name[layout.author_name_length] = 64;
  ExpectRefusedAndKept(long_name);

  Bytes unknown_author = layout.bytes;
  unknown_author[layout.author_name + 6] = 's';  // "Cauthos"
  ExpectRefusedAndKept(unknown_author);

  Bytes unknown_work = layout.bytes;
  unknown_work[layout.work_name + 1] = 'x';  // "Cxork"
  ExpectRefusedAndKept(unknown_work);

  Bytes unseen = layout.bytes;  // the second author as object 9, not read yet
  unseen[layout.second_author_tag] = 9, unseen[layout.second_author_tag + 1] = 0;
  ExpectRefusedAndKept(unseen);

  Bytes author_again = layout.bytes;  // the second author as a reference to the first
  // Classes and objects share one numbering from 1: the author class is 1 and the first author 2.
  // The reference is therefore to a real object of the right class, and is refused because an
  // author may not stand in the array twice.
  author_again[layout.second_author_tag] = 2, author_again[layout.second_author_tag + 1] = 0;
  ExpectRefusedAndKept(author_again);
}

// The document's fields before the result array: "s", mode 0, nothing else set.
ArchiveWriter Header() {
  // The result array has to follow, beginning with its count. ReferencedHitLoadsAsACopy loads a
  // file with this same header, so a refusal elsewhere comes from the array written after it.
  ArchiveWriter out;
  out.WriteString("s");
  for (int i = 0; i < 6; ++i) out.WriteInt32(0);
  out.WriteByte(1);
  return out;
}

// An author record up to its arrays.
void AuthorFields(ArchiveWriter& out) {
  // The caller must write the works array and then the hits array after these fields, each with
  // its count even when that is 0.
  out.WriteString("A");
  out.WriteString("TLG0001");
  for (int i = 0; i < 6; ++i) out.WriteInt32(0);
  out.WriteInt16(-1);
  out.WriteInt32(-1);
  out.WriteInt32(0);
}

void OneResult(ArchiveWriter& out) {
  // The first hit in an archive takes two numbers, one for its class and one for itself, which
  // matters to the cases that refer back to it by number.
  out.BeginObject(kResultClass);
  StoreResult(out, text::Cresult{7, -1});
}

TEST(SearchDocDamageTest, ArraysTakeOnlyTheirOwnClass) {
  struct Case {
    const char* what;
    std::function<void(ArchiveWriter&)> array;
  };
  const Case cases[] = {
      {"a work among the authors",
       [](ArchiveWriter& out) {
         // The work record is complete, so its class is the only thing wrong with it.
         out.WriteCount(1);
         out.BeginObject(kWorkClass);
         StoreWork(out, text::Cwork{"t", 0, 1, 0, 0, 10});
       }},
      {"an empty author",
       [](ArchiveWriter& out) {
         out.WriteCount(1);
         out.WriteEmptyObject();
       }},
      {"an empty work",
       [](ArchiveWriter& out) {
         out.WriteCount(1);
         out.BeginObject(kAuthorClass);
         AuthorFields(out);
         out.WriteCount(1);
         out.WriteEmptyObject();
         out.WriteCount(0);
       }},
      {"a hit among the works",
       [](ArchiveWriter& out) {
         out.WriteCount(1);
         out.BeginObject(kAuthorClass);
         AuthorFields(out);
         out.WriteCount(1);
         OneResult(out);
         out.WriteCount(0);
       }},
      {"a reference to a hit among the works",
       [](ArchiveWriter& out) {
         out.WriteCount(2);
         out.BeginObject(kAuthorClass);
         AuthorFields(out);
         out.WriteCount(0);
         out.WriteCount(1);
         OneResult(out);  // object 4
         out.BeginObject(kAuthorClass);
         AuthorFields(out);
         out.WriteCount(1);
         // Author class 1, first author 2, hit class 3, hit 4: the number names an object already
         // read, but of a class that the works array does not take. A reference has to pass the
         // same class check as an object written in place.
         out.WriteObjectReference(4);
         out.WriteCount(0);
       }},
      {"an author of schema 1",
       [](ArchiveWriter& out) {
         out.WriteCount(1);
         // The second argument is the schema stored with the class; the record itself is an
         // ordinary author without works or hits.
         out.BeginObject(kAuthorClass, 1);
         AuthorFields(out);
         out.WriteCount(0);
         out.WriteCount(0);
       }},
      {"more than 1024 authors",
       [](ArchiveWriter& out) {
         out.WriteCount(kMaxAuthors + 1);
         // The <= writes kMaxAuthors + 1 records, as many as the count announces, so the file is
         // complete and the limit alone can refuse it.
         for (std::size_t i = 0; i <= kMaxAuthors; ++i) {
           out.BeginObject(kAuthorClass);
           AuthorFields(out);
           out.WriteCount(0);
           out.WriteCount(0);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveWriter out = Header();
    c.array(out);
    ExpectRefusedAndKept(out.Bytes());
  }
}

TEST(SearchDocDamageTest, ReferencedHitLoadsAsACopy) {
  ArchiveWriter out = Header();
  out.WriteCount(2);
  out.BeginObject(kAuthorClass);
  AuthorFields(out);
  out.WriteCount(0);
  out.WriteCount(1);
  OneResult(out);  // class 3, object 4
  out.BeginObject(kAuthorClass);
  AuthorFields(out);
  out.WriteCount(0);
  out.WriteCount(2);
  // Unlike an author, a hit may be referred to again, here from another author's hits. The second
  // author gets an entry of its own at position 7, followed by one written in place, so the total
  // is 1 + 2 = 3.
  out.WriteObjectReference(4);
  OneResult(out);
  Csearch_doc doc(nullptr, nullptr, 0);
  ASSERT_EQ(doc.LoadBytes(out.Bytes()), kArchiveOk);
  ASSERT_EQ(doc.Results()[1]->Results().size(), 2u);
  EXPECT_EQ(doc.Results()[1]->Results()[0].position, 7);
  EXPECT_EQ(doc.TotalHits(), 3);
}

// A fixed seed: the same few thousand damaged files on every run.
TEST(SearchDocDamageTest, RandomByteFlipsLoadOrAreRefused) {
  const Bytes whole = testing::SmallDocumentLayout().bytes;
  // The engine's numbers are fixed by the standard but the distributions' are not, so a round
  // number from a failure message names the same file only with the same standard library.
  std::mt19937 random(20020);
  std::uniform_int_distribution<std::size_t> where(0, whole.size() - 1);
  std::uniform_int_distribution<int> value(0, 255);
  std::uniform_int_distribution<int> how_many(1, 4);
  int loaded = 0;
  for (int round = 0; round < 4000; ++round) {
    Bytes bytes = whole;
    // Offsets can repeat and a new value can equal the old one, so a round may change fewer bytes
    // than drawn, or none.
    for (int i = how_many(random); i > 0; --i) bytes[where(random)] = std::uint8_t(value(random));
    auto doc = PreviousDocument();
    const int status = doc->LoadBytes(bytes);
    if (status == kArchiveOk) {
      ++loaded;
      // Whatever loads must also save to bytes that load again, so damage that slips through as
      // odd values cannot produce an unreadable file. Only the status is compared here, not the
      // contents.
      Csearch_doc again(nullptr, nullptr, 0);
      ASSERT_EQ(again.LoadBytes(doc->SaveBytes()), kArchiveOk) << "round " << round;
    } else {
      ASSERT_EQ(status, kArchiveDamaged) << "round " << round;
      ExpectSameDocument(*doc, *PreviousDocument());
    }
  }
  // Without this, a loader that refused every file would pass the loop above.
  EXPECT_GT(loaded, 0);  // flips inside strings and numbers still load
}

}  // namespace
}  // namespace kelidon::search
