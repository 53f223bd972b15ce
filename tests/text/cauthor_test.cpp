/*
 * Tests an author's text from opening to search, work selection, citations and result lists. A
 * short source string becomes corpus files through WrittenCorpus, and authors are then built over
 * that corpus's profile. Hits are mostly checked by reading back the work number and citation at
 * each result's offset, so the expectations do not depend on byte positions in the written file.
 * Tests that select a work or look up citations call OpenText first, while SearchAuthor is also
 * run on authors that were never opened. Works are addressed by index from 0, but citations carry
 * the work's own number from 1.
 */
#include "text/cauthor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "author_corpus_fixture.h"
#include "corpus/paged_file.h"
#include "text/hit_sink.h"
#include "text/id_table.h"
#include "text/search_observer.h"
#include "text/text_errors.h"
#include "text/text_file.h"
#include "text/text_matcher.h"
#include "text/text_services.h"

namespace kelidon::text {
namespace {

using testing::NumberedLines;
using testing::WrittenCorpus;

// Two Greek works (the first long enough to span blocks) and a Latin author.
std::string Source() {
  // The expected hits depend on these exact lines. LO- at the end of 2.2 and GOS on 2.3 make one
  // word without an accent, cited at 2.2, and the only QEO/S stands on 2.3, just before work 2
  // opens with LO/GOS.
  return "@group *TLG g Thesaurus Linguae Graecae\n"
         "@author TLG0001 g &1Testis\n"
         "@work 1 Prima\n@levels book/line\n" +
         NumberedLines(400) +
         "2.1 O( LO/GOS E)STI\\N\n"
         "2.2 KAI\\ O( LO-\n"
         "2.3 GOS KAI\\ QEO/S\n"
         "@work 2 Secunda\n@levels line\n"
         "1 LO/GOS A)NH/R\n"
         "2 A)NHR_ KAI\\ LO/GOS\n"
         "@author TLG0002 l &1Latinus\n"
         "@work 1 Vita\n@levels line\n"
         "1 IVLIVS CAESAR\n"
         "2 Iulius et iulius\n";
}

class RecordingServices : public TextServices {
 public:
  // Builds an owned string, so the recorded reference stays valid after the caller's view is gone.
  void AddRecentText(std::string_view reference) override { recent.emplace_back(reference); }
  void SetStatusText(std::string_view text) override { status = text; }
  void SetWaitCursor(bool) override {}
  std::string StringById(int id) const override {
    // Id 500 is the one passed to ShowResult below, where it gives the "Hit 2:" of the label. Ids
    // other than these two yield an empty string.
    return id == kBytesSearchedString ? "Bytes Searched" : id == 500 ? "Hit " : "";
  }
  betacode::FontTable* Fonts() override { return nullptr; }
  std::vector<std::string> recent;
  std::string status;
};

struct Hit {
  // The number read from level b of the text, not the index: the second work is 2 here and 1 in
  // Cresult::work.
  int work;
  std::string citation;
  friend bool operator==(const Hit&, const Hit&) = default;
  // Lets gtest print a failed comparison as work and citation instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << h.work << " " << h.citation;
  }
};

class CauthorTest : public ::testing::Test {
 protected:
  CauthorTest() : corpus_(Source()) {}

  // Each author is given pointers to the fixture's services and profile, so authors are kept local
  // to a test body. The Latin author is searched with script 1, the Greek one with 0.
  Cauthor Author(std::string stem, int script = 0) {
    return Cauthor("", std::move(stem), WrittenCorpus::kKind, 0, 0, script, &services_,
                   &corpus_.profile);
  }
  // Every result of the author as its work number and its citation (form 0).
  std::vector<Hit> Hits(Cauthor& author) {
    std::vector<Hit> out;
    TextFile file(corpus_.profile, author.FileStem() + ".TXT", WrittenCorpus::kKind);
    IdTable table(corpus_.profile, author.FileStem() + ".IDT", WrittenCorpus::kKind);
    for (const Cresult& r : author.Results()) {
      CitationState state;
      file.StateAt(r.position, state);
      table.SelectWork(table.WorkIndexOf(state.NumberOf('b')));
      out.push_back({state.NumberOf('b'), file.CitationText(0, r.position, table)});
    }
    return out;
  }

  WrittenCorpus corpus_;
  RecordingServices services_;
};

TEST_F(CauthorTest, OpensTheTextAndBuildsTheWorks) {
  Cauthor author = Author("TLG0001");
  EXPECT_FALSE(author.IsOpen());
  ASSERT_EQ(author.OpenText(32, true), 0);
  EXPECT_EQ(author.AuthorName(), "Testis");
  ASSERT_EQ(author.Works().size(), 2u);
  EXPECT_EQ(author.WorkTitle(1), "Secunda");
  EXPECT_EQ(author.WorkNumber(1), 2);
  // With two works, index 2 is one past the end. Bad indexes are answered with kNoWork or an empty
  // title, not with an exception.
  EXPECT_EQ(author.WorkNumber(2), Cauthor::kNoWork);
  EXPECT_EQ(author.WorkTitle(-1), "");
  EXPECT_EQ(author.AllWorksLocated(), 1);
  EXPECT_GT(author.WorkStart(1), author.WorkStart(0));
  ASSERT_EQ(author.SelectWork(0, -1, -1), 0);
  EXPECT_EQ(author.LevelCount(), 2);

  Cauthor missing = Author("TLG0009");
  // A missing text is reported twice: by the exception, and by the error code that stays readable
  // in the author afterwards.
  EXPECT_THROW(missing.OpenText(32, false), FileError);
  EXPECT_EQ(missing.Error(), Cauthor::kFileError);
}

TEST_F(CauthorTest, SearchAuthorFindsEveryHitWithItsCitation) {
  struct {
    const char* stem;
    int script;
    const char* pattern;
    int mode;
    std::vector<Hit> hits;
  } cases[] = {
      // Accents and breathings in the text are ignored; the hyphenated LO-GOS is joined.
      {"TLG0001",
       0,
       "LOGOS",
       0,
       {{1, " book 2 line 1"}, {1, " book 2 line 2"}, {2, " line 1"}, {2, " line 2"}}},
      {"TLG0001", 0, "LO/GOS", 0, {{1, " book 2 line 1"}, {2, " line 1"}, {2, " line 2"}}},
      {"TLG0001", 0, "A)NHR", 3, {{2, " line 1"}, {2, " line 2"}}},
      // Digits part words (a bracket's number aside): LINE 40 is not LINE 140, and a digit
      // after it ends it as a blank would (LINE 400).
      {"TLG0001", 0, "LINE 40", 3, {{1, " book 1 line 40"}, {1, " book 1 line 400"}}},
      {"TLG0001",
       0,
       "#40LOGOS&&QEOS",
       0,
       {{1, " book 2 line 1"}, {1, " book 2 line 2"}, {2, " line 1"}, {2, " line 2"}}},
      {"TLG0001", 0, "#10LOGOS&&QEOS", 0, {{2, " line 1"}}},
      {"TLG0001", 0, "LOGOS&xQEOS", 0, {}},
      {"TLG0002", 1, "IULIUS", 3, {{1, " line 1"}, {1, " line 2"}, {1, " line 2"}}},
  };
  for (const auto& c : cases) {
    Cauthor author = Author(c.stem, c.script);
    const int found = author.SearchAuthor(
        corpus_.profile, {.pattern = c.pattern, .mode = c.mode, .allowance = 50000});
    EXPECT_EQ(found, static_cast<int>(c.hits.size())) << c.pattern;
    EXPECT_EQ(Hits(author), c.hits) << c.pattern;
    if (!c.hits.empty()) {
      EXPECT_GT(author.BytesSearched(), 0);
    }
  }
}

TEST_F(CauthorTest, SearchAuthorKeepsTheLimitAndRecordsWorkStarts) {
  Cauthor author = Author("TLG0001");
  // The allowance limits the results kept, not the count returned: over 1000 KAI are counted while
  // the list stops at 10.
  EXPECT_GT(author.SearchAuthor(corpus_.profile,
                                {.pattern = "KAI", .mode = 3, .detail = 4, .allowance = 10}),
            1000);
  EXPECT_EQ(author.Results().size(), 10u);
  EXPECT_EQ(author.SearchStatus(), Cauthor::kResultLimitReached);
  // With detail above 2 the works are listed and their starts recorded.
  ASSERT_EQ(author.Works().size(), 2u);
  EXPECT_EQ(author.AllWorksLocated(), 1);
  EXPECT_EQ(author.Results()[0].work, 0);
}

TEST(CauthorSearchAll, SinkTakesEveryHitOfTheMatcherWorkByWork) {
  // Two works of about 3200 KAI each: more than a result list holds for the author.
  const std::string lines = NumberedLines(400);
  WrittenCorpus corpus(
      "@group *TLG g Thesaurus Linguae Graecae\n"
      "@author TLG0003 g &1Copiosus\n"
      "@work 1 Prima\n@levels book/line\n" +
      lines + "@work 2 Secunda\n@levels book/line\n" + lines);
  struct : HitSink {
    void Take(std::int64_t offset) override { hits.push_back(offset); }
    std::vector<std::int64_t> hits;
  } sink;
  Cauthor author("", "TLG0003", WrittenCorpus::kKind, 0, 0, 0, nullptr, &corpus.profile);
  // With a sink, the hits go there as file offsets and the author's own list stays empty, so an
  // allowance of 0 does not cut the search short.
  const int found = author.SearchAuthor(
      corpus.profile,
      {.pattern = "KAI", .mode = 3, .interruptible = true, .allowance = 0, .sink = &sink});
  EXPECT_EQ(found, static_cast<int>(sink.hits.size()));
  EXPECT_TRUE(author.Results().empty());

  // The matcher over the whole text, block by block, as a plain caller runs it.
  const std::string text = kelidon::testing::ReadFile(corpus.dir / "TLG0003.TXT");
  struct : HitSink {
    void Take(std::int64_t offset) override { hits.push_back(offset); }
    std::vector<std::int64_t> hits;
  } plain;
  TextMatcher matcher(0);
  matcher.Compile("KAI", 3);
  // Scan gets each block's offset in the whole file, so its hits can be compared directly with
  // those of the sink. The last block may be shorter than 8192. Finish comes after the last Scan
  // and takes the sink too, so it can still deliver hits.
  for (std::size_t start = 0; start < text.size(); start += 8192) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + start;
    matcher.Scan(std::span(bytes, std::min<std::size_t>(8192, text.size() - start)),
                 static_cast<std::int64_t>(start), plain);
  }
  matcher.Finish(plain);
  const std::vector<std::int64_t> want = plain.hits;
  // Comparing the vectors checks order and repeats as well as the offsets themselves.
  EXPECT_EQ(sink.hits, want);

  // Work by work, as many as the source's lines hold.
  std::istringstream words(lines);
  int per_work = 0;
  // Adds 1 for each blank-separated word that is exactly KAI. Both works hold the same lines, so
  // this one count is expected for each.
  for (std::string word; words >> word;) per_work += word == "KAI";
  std::map<int, int> by_work;
  TextFile file(corpus.profile, "TLG0003.TXT", WrittenCorpus::kKind);
  for (const std::int64_t hit : sink.hits) {
    CitationState state;
    ASSERT_EQ(file.StateAt(hit, state), corpus::kUsable);
    ++by_work[state.NumberOf('b')];
  }
  EXPECT_EQ(by_work, (std::map<int, int>{{1, per_work}, {2, per_work}}));
  EXPECT_GT(per_work * 2, 4096);  // more than a text's hits were once held
}

TEST_F(CauthorTest, SearchCurrentWorkKeepsOnlyTheWorksHits) {
  Cauthor author = Author("TLG0001");
  ASSERT_EQ(author.OpenText(32, true), 0);
  ASSERT_EQ(author.SelectWork(1, -1, -1), 0);
  // The same pattern has four hits over the whole author; the two in the first work are left out.
  EXPECT_EQ(author.SearchCurrentWork("LOGOS", nullptr, 277, 0, 0, 0, 4000), 2);
  EXPECT_EQ(Hits(author), (std::vector<Hit>{{2, " line 1"}, {2, " line 2"}}));
  EXPECT_EQ(author.ResultWork(0), 1);
  EXPECT_TRUE(services_.status.ends_with(" Bytes Searched"));
  EXPECT_EQ(author.CurrentWork(), 1);
  // After the search the text still begins at the selected work, not at the start of the file.
  EXPECT_EQ(author.Text()->TextStart(), author.WorkStart(1));
}

TEST_F(CauthorTest, StopsWhenAskedAndNotifiesTheDocument) {
  struct Document : SearchNotifier {
    void Notify(int update, Cauthor&) override { updates.push_back(update); }
    // Asks for a stop at the first opportunity. The search then returns -1, yet the document has
    // already heard of a hit and is still told that the author is finished.
    bool StopRequested() override { return true; }
    std::vector<int> updates;
  } document;
  Cauthor author = Author("TLG0001");
  EXPECT_EQ(author.SearchAuthor(corpus_.profile, {.pattern = "KAI",
                                                  .document = &document,
                                                  .detail = 1,
                                                  .interruptible = true,
                                                  .allowance = 100}),
            -1);
  EXPECT_EQ(author.Error(), Cauthor::kSearchFailed);
  EXPECT_EQ(author.SearchStatus(), Cauthor::kSearchFailed);
  // Start, one hit and finish are the least that can arrive; the assertion also guards the
  // indexing below.
  ASSERT_GE(document.updates.size(), 3u);
  EXPECT_EQ(document.updates.front(), kAuthorStarted);
  EXPECT_EQ(document.updates[1], kHitInWork);
  EXPECT_EQ(document.updates.back(), kAuthorFinished);
}

TEST_F(CauthorTest, WorkAtPositionAndResultIndexAt) {
  Cauthor author = Author("TLG0001");
  // Works and results are entered by hand, with starts at 100 and 200, so the lookups are tested
  // without opening a text.
  author.AddWork("A", 0, 1, 0, 100, 199);
  author.AddWork("B", 1, 2, 0, 200, 299);
  EXPECT_EQ(author.WorkAtPosition(50), -1);  // before the first work
  EXPECT_EQ(author.WorkAtPosition(150), 0);
  EXPECT_EQ(author.WorkAtPosition(200), 0);  // exactly at a start: the work before
  EXPECT_EQ(author.WorkAtPosition(201), 1);
  EXPECT_EQ(author.ResultIndexAt(0, 150, false), 0);
  EXPECT_EQ(author.ResultIndexAt(0, 150, true), -1);
  // Results are grouped by work: 110, 120 and 130 become results 0 to 2 of the first work, and 250
  // is result 0 of the second. LastResultWork is 0 because 130 came last, although 250 lies
  // further on.
  for (std::int64_t p : {110, 120, 250, 130}) author.AddResult(p, true);
  EXPECT_EQ(author.LastResultWork(), 0);
  EXPECT_EQ(author.ResultCount(0), 3);
  EXPECT_EQ(author.ResultCount(-1), 4);
  // With false the index is that of the first result at or after the position, or the count if
  // there is none (999 gives 3). With true it is the last result strictly before it, or -1, so 120
  // gives 1 and 0.
  EXPECT_EQ(author.ResultIndexAt(0, 120, false), 1);
  EXPECT_EQ(author.ResultIndexAt(0, 120, true), 0);
  EXPECT_EQ(author.ResultIndexAt(0, 999, false), 3);
  EXPECT_EQ(author.ResultPosition(0, 2), 130);
  EXPECT_EQ(author.ResultPosition(1, 0), 250);
  EXPECT_EQ(author.ResultPosition(1, 1), -1);
  EXPECT_EQ(author.ResultWork(9), Cauthor::kNoWork);

  Cauthor other = Author("TLG0001");
  EXPECT_EQ(other.CopyResultsOf(author, 0), 3);
  // The source also holds the result at 250, which was not copied, so unequal result lists do not
  // make two authors differ. Null or another stem does.
  EXPECT_EQ(other.Differs(&author), 0);
  EXPECT_EQ(other.Differs(nullptr), 1);
  EXPECT_EQ(Author("TLG0002").Differs(&author), 1);
}

TEST_F(CauthorTest, DescribesAndShowsAResult) {
  Cauthor author = Author("TLG0001");
  author.SearchAuthor(corpus_.profile, {.pattern = "A)NHR", .mode = 3, .allowance = 100});
  ASSERT_EQ(author.Results().size(), 2u);
  author.OpenText(32, true);
  std::string label, context;
  // Result index 1 is shown as "Hit 2", counted over the author because the work is given as -1.
  // Showing it also makes its work the current one.
  ASSERT_EQ(author.ShowResult(&label, &context, -1, 1, 500, true), 0);
  EXPECT_EQ(label, "Testis (0001), Secunda (002) Hit 2:\n line 2");
  EXPECT_EQ(context, "LO/GOS A)NH/R\r\nA)NHR_ KAI\\ LO/GOS\r\n");
  EXPECT_EQ(author.CurrentWork(), 1);
  EXPECT_EQ(author.SelectWork(-1, 5, -1), -1);  // no such result

  author.RecordRecentText(1);
  ASSERT_EQ(services_.recent.size(), 1u);
  EXPECT_EQ(services_.recent[0], "[TLG0001-002] Testis: Secunda");
}

TEST(CauthorText, RemovesFontCodesFromDescriptions) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"&1Homerus&", "Homerus"}, {"a&12b", "ab"}, {"&9x", "9x"}, {"&0", "0"},
      {"end &", "end "},         {"&&3x", "x"},
  };
  // The ampersand goes in every case. The digits after it go in &1, &12 and &3, but the 9 of &9x
  // and the 0 of &0 stay as text.
  for (const auto& c : cases) EXPECT_EQ(Cauthor::RemoveFontCodes(c.in), c.out) << c.in;
}

TEST_F(CauthorTest, LevelNamesValuesAndCitations) {
  Cauthor author = Author("TLG0001");
  ASSERT_EQ(author.OpenText(32, true), 0);
  ASSERT_EQ(author.SelectWork(0, -1, -1), 0);
  // Numbers count the work's levels from the top, while letters name them from the bottom: with
  // two levels, line is z and book is y.
  EXPECT_EQ(author.LevelName(1), "book");
  EXPECT_EQ(author.LevelName(2), "line");
  EXPECT_EQ(author.LevelName(5), "line");  // beyond the named levels: z
  EXPECT_EQ(author.LevelName('y'), "book");
  EXPECT_EQ(author.WorkStartLevel('z'), "1");
  EXPECT_EQ(author.WorkEndLevel('y'), "2");
  // The strings run from the highest level down to z. Work 1 uses only the last two, so "1" is the
  // book and "40" the line.
  const std::int64_t p = author.FindCitation("", "", "", "", "1", "40");
  ASSERT_GT(p, 0);
  EXPECT_EQ(author.LevelValueAt('z', p), "40");
  EXPECT_EQ(author.LevelValueAt('b', p), "001");
  EXPECT_EQ(author.WorkIndexOf(2), 1);
  // Takes the work's number and returns its index, so 2 gives 1; a number the author does not have
  // gives -1.
  EXPECT_EQ(author.SelectWorkNumber(2, -1, -1), 1);
  EXPECT_EQ(author.SelectWorkNumber(7, -1, -1), -1);
}

}  // namespace
}  // namespace kelidon::text
