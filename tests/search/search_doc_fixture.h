#pragma once
// A small search document with two result authors, and its .SCH bytes written out by hand.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "search/search_doc.h"
#include "text/cauthor.h"

namespace kelidon::search::testing {

using Bytes = std::vector<std::uint8_t>;

// Homerus (TLG0012, Greek) with the work Ilias and one hit in it; Caesar (LAT0448, Latin)
// with no works and one hit outside any work. "LOGOS", mode 1, completed, 65 seconds, detail 4.
inline std::unique_ptr<Csearch_doc> SmallDocument() {
  auto doc = std::make_unique<Csearch_doc>(nullptr, nullptr, 1000000000);
  doc->set_spec("LOGOS", 1);
  doc->SetSearchPending(false);
  doc->SetCompleted(true);
  doc->SetEndTime(1000000065);
  doc->SetDetailLevel(4);
  auto homer = std::make_unique<text::Cauthor>("Homerus", "TLG0012", 8, 0, 0, 0, nullptr, nullptr);
  homer->SetBytesSearched(0x1000);
  homer->AddWork("Ilias", 0, 1, 0, 0x20, 0x900);
  homer->AddResultInWork(0x34, 0);
  auto caesar =
      std::make_unique<text::Cauthor>("Caesar", "LAT0448", 3, 0, 0, 1, nullptr, nullptr, 0, 0x50);
  caesar->SetBytesSearched(0x200);
  caesar->AddResultInWork(0x50, -1);
  doc->Results().push_back(std::move(homer));
  doc->Results().push_back(std::move(caesar));
  return doc;
}

struct SmallDocumentBytes {
  Bytes bytes;
  std::vector<std::size_t> counts;  // where the five array counts stand
  std::size_t author_name_length;   // of the class name "Cauthor"
  std::size_t author_name;
  std::size_t work_name;
  std::size_t second_author_tag;
};

class ByteBuilder {
 public:
  std::size_t At() const { return bytes.size(); }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) { bytes.insert(bytes.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void Chars(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  Bytes bytes;
};

inline SmallDocumentBytes SmallDocumentLayout() {
  SmallDocumentBytes d;
  ByteBuilder b;
  b.U8(5), b.Chars("LOGOS");                       // search string
  b.U32(1), b.U32(0), b.U32(1);                    // mode, reserved, completed
  b.U32(1000000000), b.U32(1000000065), b.U32(4);  // start, end, detail
  b.U8(1);                                         // results follow
  d.counts.push_back(b.At()), b.U16(2);            // two authors
  b.U16(0xFFFF), b.U16(0);                         // new class 1, schema 0
  d.author_name_length = b.At(), b.U16(7);
  d.author_name = b.At(), b.Chars("Cauthor");  // object 2
  b.U8(7), b.Chars("Homerus"), b.U8(7), b.Chars("TLG0012");
  b.U32(8), b.U32(0), b.U32(0), b.U32(0), b.U32(0);       // kind, two integers, status, further
  b.U32(0), b.U16(0xFFFF), b.U32(0xFFFFFFFF);             // Greek, no current work or target
  b.U32(0x1000);                                          // bytes searched
  d.counts.push_back(b.At()), b.U16(1);                   // one work
  b.U16(0xFFFF), b.U16(0), b.U16(5);                      // new class 3
  d.work_name = b.At(), b.Chars("Cwork");                 // object 4
  b.U8(5), b.Chars("Ilias"), b.U16(0), b.U16(1);          // title, index, number
  b.U32(0), b.U32(0x20), b.U32(0x900);                    // first block, start, end
  b.U32(0), b.U32(0), b.U32(0), b.U8(0);                  // reserved, no extra text
  d.counts.push_back(b.At()), b.U16(1);                   // one hit
  b.U16(0xFFFF), b.U16(0), b.U16(7), b.Chars("Cresult");  // class 5, object 6
  b.U32(0x34), b.U16(0), b.U32(0), b.U8(0), b.U8(0);      // position, work, reserved, flags
  d.second_author_tag = b.At(), b.U16(0x8001);            // class 1 again: object 7
  b.U8(6), b.Chars("Caesar"), b.U8(7), b.Chars("LAT0448");
  b.U32(3), b.U32(0), b.U32(0), b.U32(0), b.U32(0);
  b.U32(1), b.U16(0), b.U32(0x50), b.U32(0x200);           // Latin, work 0, target, bytes
  d.counts.push_back(b.At()), b.U16(0);                    // no works
  d.counts.push_back(b.At()), b.U16(1);                    // one hit
  b.U16(0x8005);                                           // class 5 again: object 8
  b.U32(0x50), b.U16(0xFFFF), b.U32(0), b.U8(0), b.U8(0);  // outside any work
  d.bytes = std::move(b.bytes);
  return d;
}

inline void ExpectSameDocument(const Csearch_doc& got, const Csearch_doc& want) {
  EXPECT_EQ(got.SearchString(), want.SearchString());
  EXPECT_EQ(got.Mode(), want.Mode());
  EXPECT_EQ(got.Completed(), want.Completed());
  EXPECT_EQ(got.StartTime(), want.StartTime());
  EXPECT_EQ(got.EndTime(), want.EndTime());
  EXPECT_EQ(got.DetailLevel(), want.DetailLevel());
  ASSERT_EQ(got.ResultAuthorCount(), want.ResultAuthorCount());
  for (std::size_t i = 0; i < got.Results().size(); ++i) {
    const text::Cauthor& a = *got.Results()[i];
    const text::Cauthor& b = *want.Results()[i];
    SCOPED_TRACE(b.FileStem());
    EXPECT_EQ(a.AuthorName(), b.AuthorName());
    EXPECT_EQ(a.FileStem(), b.FileStem());
    EXPECT_EQ(a.CorpusKind(), b.CorpusKind());
    EXPECT_EQ(a.FirstInteger(), b.FirstInteger());
    EXPECT_EQ(a.SecondInteger(), b.SecondInteger());
    EXPECT_EQ(a.SearchStatus(), b.SearchStatus());
    EXPECT_EQ(a.FurtherInteger(), b.FurtherInteger());
    EXPECT_EQ(a.Script(), b.Script());
    EXPECT_EQ(a.CurrentWork(), b.CurrentWork());
    EXPECT_EQ(a.TargetPosition(), b.TargetPosition());
    EXPECT_EQ(a.BytesSearched(), b.BytesSearched());
    ASSERT_EQ(a.Works().size(), b.Works().size());
    for (std::size_t w = 0; w < a.Works().size(); ++w) {
      const text::Cwork& x = a.Works()[w];
      const text::Cwork& y = b.Works()[w];
      EXPECT_EQ(x.title, y.title);
      EXPECT_EQ(x.index, y.index);
      EXPECT_EQ(x.number, y.number);
      EXPECT_EQ(x.first_block, y.first_block);
      EXPECT_EQ(x.start, y.start);
      EXPECT_EQ(x.end, y.end);
      EXPECT_EQ(x.extra, y.extra);
    }
    ASSERT_EQ(a.Results().size(), b.Results().size());
    for (std::size_t r = 0; r < a.Results().size(); ++r) {
      const text::Cresult& x = a.Results()[r];
      const text::Cresult& y = b.Results()[r];
      EXPECT_EQ(x.position, y.position);
      EXPECT_EQ(x.work, y.work);
      EXPECT_EQ(x.first_extra, y.first_extra);
      EXPECT_EQ(x.second_extra, y.second_extra);
    }
  }
}

}  // namespace kelidon::search::testing
