/*
 * Checks how a Csearch_doc is saved and loaded, how its search specification and results change,
 * and how its times and pages behave. In the file tests a document is built in memory, written out
 * and loaded into a second one, and the two are then compared through their accessors. Each
 * document gets null for the constructor's first two arguments and a fixed creation time for the
 * third, so saved bytes are repeatable and no text is opened. Listener and frame calls are
 * captured by two small recording classes, which show both what was announced and what was not.
 */
#include "search/search_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "search/archive.h"
#include "search_doc_fixture.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"

namespace kelidon::search {
namespace {

using testing::Bytes;
using testing::ExpectSameDocument;
using testing::SmallDocument;
using testing::SmallDocumentBytes;

// The author pointers are borrowed, so compare them only while the document still holds those
// authors; the tests here read just the values.
class RecordingListener : public SearchDocListener {
 public:
  void Update(int value, text::Cauthor* author) override { updates.emplace_back(value, author); }
  std::vector<std::pair<int, text::Cauthor*>> updates;
};

// Pages are kept in call order, so a refused move shows as a missing entry.
class RecordingFrame : public SearchPageFrame {
 public:
  void show_page(int page) override { shown.push_back(page); }
  std::vector<int> shown;
};

// The expected bytes are put together by hand rather than by the writer, so a mistake shared by
// saving and loading, which a round trip would pass, fails here.
TEST(SearchDocFileTest, SmallDocumentHasTheseBytes) {
  const SmallDocumentBytes expected = testing::SmallDocumentLayout();
  EXPECT_EQ(SmallDocument()->SaveBytes(), expected.bytes);
}

TEST(SearchDocFileTest, RoundTripKeepsAuthorsWorksAndHits) {
  const auto saved = SmallDocument();
  saved->Results()[0]->AddWork("Odyssea", 1, 2, 3, 0x900, 0x1200);
  saved->Results()[0]->AddResultInWork(0x950, 1);
  // These two fields are zero in the small document, so a loader that dropped them would go
  // unnoticed without other values.
  saved->Results()[1]->SetSearchStatus(text::Cauthor::kResultLimitReached);
  saved->Results()[1]->SetFurtherInteger(7);
  // AddWork takes no extra text, so the work is filled in directly and added through
  // AppendLoadedWork; the hit below goes the same way for its second text.
  text::Cwork with_extra{"Bellum", 0, 1, 0, -1, 0x400};
  with_extra.extra = "kept";
  saved->Results()[1]->AppendLoadedWork(with_extra);
  text::Cresult extra_hit{0x60, 0};
  extra_hit.second_extra = "second";
  saved->Results()[1]->AppendLoadedResult(extra_hit);

  // The target starts with a chosen author and a pending search, so the checks below prove that
  // loading clears both instead of merely finding them unset.
  Csearch_doc loaded(nullptr, nullptr, 0);
  loaded.add_spec_author("Spec", "TLG0001", 8, 0);
  loaded.SetSearchPending(true);
  ASSERT_EQ(loaded.LoadBytes(saved->SaveBytes()), kArchiveOk);
  ExpectSameDocument(loaded, *saved);
  EXPECT_EQ(loaded.SpecAuthorCount(), 0);
  EXPECT_FALSE(loaded.SearchPending());
  // Loading restores what was recorded about an author but opens no text, so each one must come
  // back closed, without an error.
  for (const auto& author : loaded.Results()) {
    EXPECT_FALSE(author->IsOpen());
    EXPECT_EQ(author->Error(), 0);
    EXPECT_EQ(author->Text(), nullptr);
  }
  // Saved again, the extra texts come back unchanged.
  EXPECT_EQ(loaded.SaveBytes(), saved->SaveBytes());
}

TEST(SearchDocFileTest, NoResultsEndWithByteZero) {
  Csearch_doc doc(nullptr, nullptr, 1000);
  doc.set_spec("LOGOS", 3);
  doc.add_spec_author("Homerus", "TLG0012", 8, 0);
  const Bytes bytes = doc.SaveBytes();
  // One length byte and the five letters of LOGOS, six 32-bit fields (mode, reserved, completed,
  // start, end, detail) and the final byte make 31. The chosen author adds nothing, because only
  // result authors are saved.
  ASSERT_EQ(bytes.size(), 6u + 6 * 4 + 1);
  EXPECT_EQ(bytes.back(), 0);

  Csearch_doc loaded(nullptr, nullptr, 0);
  ASSERT_EQ(loaded.LoadBytes(bytes), kArchiveOk);
  EXPECT_EQ(loaded.SearchString(), "LOGOS");
  EXPECT_EQ(loaded.Mode(), 3);
  EXPECT_EQ(loaded.ResultAuthorCount(), 0);
  EXPECT_EQ(loaded.StartTime(), 1000u);
}

// Author 1 holds 33000 hits and no works, so the class Cwork first appears in author 2
// (object 33004) at index 33005: its second work names the class in the long form.
TEST(SearchDocFileTest, IndicesBeyond7FFEUseTheLongForm) {
  Csearch_doc doc(nullptr, nullptr, 0);
  doc.Results().push_back(
      std::make_unique<text::Cauthor>("A", "TLG0001", 8, 0, 0, 0, nullptr, nullptr));
  doc.Results().push_back(
      std::make_unique<text::Cauthor>("B", "TLG0002", 8, 0, 0, 0, nullptr, nullptr));
  doc.Results().push_back(
      std::make_unique<text::Cauthor>("C", "TLG0003", 8, 0, 0, 0, nullptr, nullptr));
  // Classes and objects share one numbering: class Cauthor is 1, author A 2, class Cresult 3, and
  // the hits take 4 to 33003. That puts author B at 33004 and class Cwork at 33005. Changing the
  // number of hits moves work_class below.
  for (int i = 0; i < 33000; ++i) doc.Results()[0]->AddResultInWork(i, -1);
  doc.Results()[1]->AddWork("Prima", 0, 1, 0, 0, 100);
  doc.Results()[1]->AddWork("Secunda", 1, 2, 0, 100, 200);
  // Class Cresult still has index 3 and Cauthor 1, so short tags follow the long one here, and the
  // reader must go on numbering correctly across both forms.
  doc.Results()[1]->AddResultInWork(150, 1);
  doc.Results()[2]->AddResultInWork(5, -1);

  const Bytes bytes = doc.SaveBytes();
  const std::uint32_t work_class = 33005;
  // The marker 0x7FFF comes first, then the index as 32 bits with the top bit set to mean a class,
  // low byte first: 33005 is 0x80ED, giving ED 80 00 80. The short form keeps its class bit in the
  // 16-bit tag and has no room for this index.
  const Bytes long_class_tag = {0xFF,
                                0x7F,
                                static_cast<std::uint8_t>(work_class & 0xFF),
                                static_cast<std::uint8_t>(work_class >> 8),
                                0x00,
                                0x80};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), long_class_tag.begin(), long_class_tag.end()),
            bytes.end());

  Csearch_doc loaded(nullptr, nullptr, 0);
  ASSERT_EQ(loaded.LoadBytes(bytes), kArchiveOk);
  ExpectSameDocument(loaded, doc);
}

TEST(SearchDocFileTest, FilesAndStreams) {
  const auto saved = SmallDocument();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kelidon_sch_test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "SEARCH.SCH";
  ASSERT_EQ(saved->SaveFile(file), kArchiveOk);

  Csearch_doc opened(nullptr, nullptr, 0);
  ASSERT_EQ(opened.Open(file), kArchiveOk);
  ExpectSameDocument(opened, *saved);
  // A successful Open also turns to the results page; the failed one below leaves the document on
  // the author list.
  EXPECT_EQ(opened.CurrentPage(), kResultsPage);

  // A string stream keeps separate read and write positions, so Load starts at the first byte
  // without a seek.
  std::stringstream stream;
  ASSERT_EQ(saved->Save(stream), kArchiveOk);
  Csearch_doc streamed(nullptr, nullptr, 0);
  ASSERT_EQ(streamed.Load(stream), kArchiveOk);
  ExpectSameDocument(streamed, *saved);

  Csearch_doc missing(nullptr, nullptr, 0);
  EXPECT_EQ(missing.LoadFile(dir / "NONE.SCH"), kArchiveFileError);
  EXPECT_EQ(missing.Open(dir / "NONE.SCH"), kArchiveFileError);
  EXPECT_EQ(missing.CurrentPage(), kAuthorListPage);

  // Too large to be a search document: refused before it is read.
  const std::filesystem::path huge = dir / "HUGE.SCH";
  { std::ofstream create(huge, std::ios::binary); }
  // One byte past the limit is the smallest size that must be refused. Resizing sets it without
  // the test having to write that much data.
  std::filesystem::resize_file(huge, kMaxDocumentBytes + 1);
  Csearch_doc kept(nullptr, nullptr, 0);
  // The string set beforehand shows that a refused file leaves the document's own content alone.
  kept.set_spec("kept", 1);
  EXPECT_EQ(kept.LoadFile(huge), kArchiveDamaged);
  EXPECT_EQ(kept.SearchString(), "kept");
  std::filesystem::remove_all(dir);
}

TEST(SearchDocFileTest, ANameThatIsNoRegularFileIsToldAndNeverWaitedOn) {
  for (const kelidon::testing::OddFile& odd : kelidon::testing::OddFiles()) {
    SCOPED_TRACE(odd.what);
    kelidon::testing::TempDir dir;
    ASSERT_EQ(SmallDocument()->SaveFile(dir / "real.SCH"), kArchiveOk);
    kelidon::testing::MakeOddFile(odd.kind, dir / "RUN.SCH", dir / "real.SCH");
    // The load runs under a time limit, since opening some odd names could block for good; no
    // answer in time fails the test instead of hanging it. Status and problem text are joined so
    // that one comparison covers both.
    const auto answer = kelidon::testing::AnswerWithin([&] {
      Csearch_doc doc(nullptr, nullptr, 0);
      config::FileProblem problem;
      const int status = doc.LoadFile(dir / "RUN.SCH", &problem);
      return std::to_string(status) + "|" + problem.Describe();
    });
    ASSERT_TRUE(answer) << "the document's open waited";
    // An empty problem marks a name that still leads to a readable document, so there the load
    // must succeed.
    EXPECT_EQ(*answer, std::to_string(odd.problem.empty() ? kArchiveOk : kArchiveFileError) + "|" +
                           std::string(odd.problem));
  }
}

// The search-string page's field gives Beta Code: a Greek search for A)XILLEU/S typed as
// "a)xilleus" once searched A)CILLEUS, its chi swapped for a xi.
TEST(SearchDocSpecTest, AGreekSearchStringKeepsItsChiAndXi) {
  struct Case {
    const char* what;
    int result_script;  // -1: no result author
    int spec_script;    // -1: no spec author
    const char* typed;
  };
  const Case cases[] = {
      {"Greek spec", -1, 0, "A)XILLEU/S"},
      {"Greek spec, every look-alike", -1, 0, "CXcxJjA"},
      {"Latin spec", -1, 1, "xj"},
      {"no authors", -1, -1, "xj"},
      {"Greek results before Latin spec", 0, 1, "CX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Csearch_doc doc(nullptr, nullptr, 0);
    if (c.result_script >= 0) {
      doc.Results().push_back(std::make_unique<text::Cauthor>("R", "TLG0001", 8, 0, 0,
                                                              c.result_script, nullptr, nullptr));
    }
    if (c.spec_script >= 0) doc.add_spec_author("S", "LAT0001", 3, c.spec_script);
    // Set beforehand so that the check below proves set_spec takes the completed mark back and
    // makes the search pending again.
    doc.SetCompleted(true);
    doc.set_spec(c.typed, 2);
    EXPECT_EQ(doc.SearchString(), c.typed);
    EXPECT_EQ(doc.Mode(), 2);
    EXPECT_EQ(doc.Reserved(), 0);
    EXPECT_FALSE(doc.Completed());
    EXPECT_TRUE(doc.SearchPending());
  }
}

TEST(SearchDocSpecTest, ChosenAuthorsHoldAtMost1024) {
  Csearch_doc doc(nullptr, nullptr, 0);
  for (std::size_t i = 0; i < kMaxAuthors; ++i)
    ASSERT_EQ(doc.add_spec_author("A", "TLG0001", 8, 0), static_cast<int>(i));
  // Successful calls return the new author's index from zero; a full list returns -1 and stays as
  // it was.
  EXPECT_EQ(doc.add_spec_author("A", "TLG0001", 8, 0), -1);
  EXPECT_EQ(doc.SpecAuthorCount(), static_cast<int>(kMaxAuthors));
  doc.clear_spec();
  EXPECT_EQ(doc.SpecAuthorCount(), 0);
}

TEST(SearchDocSpecTest, SameAuthorsComparesKindAndStemInOrder) {
  auto doc = SmallDocument();  // results: TLG0012 (kind 8), LAT0448 (kind 3)
  EXPECT_FALSE(doc->SameAuthors());
  // The name differs from the result's Homerus on purpose: only kind and file stem count, so the
  // lists still match.
  doc->add_spec_author("Homer", "TLG0012", 8, 0);
  doc->add_spec_author("Caesar", "LAT0448", 3, 1);
  EXPECT_TRUE(doc->SameAuthors());
  doc->Spec()[1] =
      std::make_unique<text::Cauthor>("Caesar", "LAT0448", 4, 0, 0, 1, nullptr, nullptr);
  EXPECT_FALSE(doc->SameAuthors());
}

TEST(SearchDocSpecTest, DiscardResults) {
  {
    SCOPED_TRACE("without chosen authors the results become them, without their hits");
    auto doc = SmallDocument();
    RecordingListener listener;
    // Locals are destroyed in reverse order, so the listener goes before the document, whose
    // destructor must therefore not call its listeners.
    doc->AddListener(&listener);
    EXPECT_EQ(doc->TotalHits(), 2);
    EXPECT_EQ(doc->discard_results(), 2);
    EXPECT_EQ(doc->ResultAuthorCount(), 0);
    ASSERT_EQ(doc->SpecAuthorCount(), 2);
    EXPECT_EQ(doc->Spec()[0]->FileStem(), "TLG0012");
    EXPECT_TRUE(doc->Spec()[0]->Results().empty());
    // Only the hits are dropped when a result author becomes a chosen one; its list of works
    // stays.
    EXPECT_EQ(doc->Spec()[0]->Works().size(), 1u);
    ASSERT_EQ(listener.updates.size(), 1u);
    EXPECT_EQ(listener.updates[0].first, kResultsDiscarded);
    EXPECT_EQ(doc->LatinFlag(), 0);
  }
  {
    SCOPED_TRACE("with chosen authors the results go");
    auto doc = SmallDocument();
    doc->add_spec_author("Vergilius", "LAT0690", 3, 1);
    RecordingListener listener;
    doc->AddListener(&listener);
    EXPECT_EQ(doc->discard_results(), 2);
    EXPECT_EQ(doc->ResultAuthorCount(), 0);
    ASSERT_EQ(doc->SpecAuthorCount(), 1);
    EXPECT_EQ(doc->Spec()[0]->FileStem(), "LAT0690");
    EXPECT_EQ(listener.updates.size(), 1u);
    doc->RemoveListener(&listener);
    doc->discard_results();
    EXPECT_EQ(listener.updates.size(), 1u);
  }
}

TEST(SearchDocRunTest, ElapsedTextDropsWholeDays) {
  struct Case {
    std::uint32_t start;
    std::uint32_t end;
    const char* text;
  };
  // 93600 seconds is a day and two hours and shows as 02:00:00. An end before the start must give
  // zero: 1000 - 2000 in unsigned 32 bits would wrap to 4294966296 and show as 06:11:36.
  const Case cases[] = {
      {1000, 1000, "00:00:00"}, {1000, 1065, "00:01:05"},      {0, 3661, "01:01:01"},
      {0, 86399, "23:59:59"},   {0, 86400 + 7200, "02:00:00"}, {2000, 1000, "00:00:00"},
  };
  for (const Case& c : cases) {
    Csearch_doc doc(nullptr, nullptr, 0);
    doc.SetStartTime(c.start);
    doc.SetEndTime(c.end);
    EXPECT_EQ(doc.elapsed_text(), c.text) << c.start << " to " << c.end;
  }
}

TEST(SearchDocRunTest, NewDocumentTimesAreItsCreation) {
  Csearch_doc doc(nullptr, nullptr, 123456);
  EXPECT_EQ(doc.StartTime(), 123456u);
  EXPECT_EQ(doc.EndTime(), 123456u);
  EXPECT_EQ(doc.CurrentPage(), kAuthorListPage);
  EXPECT_EQ(doc.LatinFlag(), -1);
}

TEST(SearchDocPageTest, PagesStayWithinTheThree) {
  Csearch_doc doc(nullptr, nullptr, 0);
  RecordingFrame frame;
  doc.SetFrame(&frame);
  EXPECT_FALSE(doc.previous_page());
  EXPECT_TRUE(doc.next_page());
  EXPECT_TRUE(doc.next_page());
  EXPECT_FALSE(doc.next_page());
  EXPECT_EQ(doc.CurrentPage(), kResultsPage);
  EXPECT_TRUE(doc.go_to_page(kAuthorListPage));
  EXPECT_FALSE(doc.go_to_page(3));
  EXPECT_FALSE(doc.go_to_page(-1));
  // Starting at page 0, the two steps forward and the jump back are the only moves accepted. The
  // four refused calls must not reach the frame.
  EXPECT_EQ(frame.shown, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(doc.CurrentPage(), kAuthorListPage);
}

}  // namespace
}  // namespace kelidon::search
