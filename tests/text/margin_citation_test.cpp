#include "text/margin_citation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "author_corpus_fixture.h"
#include "text/author_text.h"
#include "text/cccattext.h"
#include "text/citation_state.h"

namespace kelidon::text {
namespace {

using testing::RecordingPainter;
using testing::WrittenCorpus;

// A state with levels y and z (and x when given) set from text: "1.pr.1" gives x 1, y pr, z 1.
CitationState Cited(std::string_view x, std::string_view y, std::string_view z) {
  CitationState state;
  if (!x.empty()) state.SetFromText('x', x);
  if (!y.empty()) state.SetFromText('y', y);
  if (!z.empty()) state.SetFromText('z', z);
  return state;
}

TEST(MarginCitation, VerseLabelsEveryFifthNumberedLine) {
  const MarginCitation iliad({"", "", "", "book", "line"});
  ASSERT_TRUE(iliad.verse());
  struct Case {
    std::string_view line;
    std::string_view label;
  } cases[] = {{"1", ""},   {"4", ""}, {"5", "5"}, {"10", "10"},  {"12", ""},
               {"15a", ""}, {"0", ""}, {"", ""},   {"605", "605"}};
  for (const Case& c : cases) {
    const CitationState line = Cited("", "1", c.line);
    // The line before does not matter in verse.
    EXPECT_EQ(iliad.Label(line, nullptr), c.label) << c.line;
    EXPECT_EQ(iliad.Label(line, &line), c.label) << c.line;
  }
  for (std::string_view name : {"Line", "verse", "versus", "VERSES"})
    EXPECT_TRUE(MarginCitation({"", "", "", "", name}).verse()) << name;
  for (std::string_view name : {"section", "page", "linea x"})
    EXPECT_FALSE(MarginCitation({"", "", "", "", name}).verse()) << name;
}

TEST(MarginCitation, ProseLabelsEachNewCitationWithItsTwoLowestLevels) {
  const MarginCitation herodotus({"", "", "book", "chapter", "section"});
  ASSERT_FALSE(herodotus.verse());
  const CitationState preface = Cited("1", "pr", "1");
  const CitationState first = Cited("1", "1", "1");
  const CitationState second = Cited("1", "1", "2");
  const CitationState next_chapter = Cited("1", "2", "1");
  const CitationState next_book = Cited("2", "2", "1");
  EXPECT_EQ(herodotus.Label(preface, nullptr), "pr.1");  // the work's first line
  EXPECT_EQ(herodotus.Label(preface, &preface), "");     // a section goes on
  EXPECT_EQ(herodotus.Label(first, &preface), "1.1");
  EXPECT_EQ(herodotus.Label(second, &first), "1.2");
  // The section is 1 again, but the chapter (or the book above it) is new.
  EXPECT_EQ(herodotus.Label(next_chapter, &second), "2.1");
  EXPECT_EQ(herodotus.Label(next_book, &next_chapter), "2.1");

  // A work naming one level shows it alone; one naming none shows nothing.
  const MarginCitation speeches({"", "", "", "", "oration"});
  EXPECT_EQ(speeches.Label(Cited("", "", "3"), nullptr), "3");
  EXPECT_EQ(MarginCitation({"", "", "", "", ""}).Label(first, nullptr), "");
}

// Homer's lines 1.1 to 1.12 and Herodotus' preface and first sections, written as a corpus.
constexpr std::string_view kSource =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0001 g &1Testis\n"
    "@work 1 Versus\n@levels book/line\n"
    "1.1 A\n1.2 B\n1.3 C\n1.4 D\n1.5 E\n1.6 F\n1.7 G\n1.8 H\n1.9 I\n1.10 K\n1.11 L\n1.12 M\n"
    "@work 2 Prosa\n@levels book/chapter/section\n"
    "1.pr.1 A\n1.pr.1 B\n1.1.1 C\n1.1.2 D\n1.1.2 E\n1.2.1 F\n";

class MarginOfAText : public ::testing::Test {
 protected:
  MarginOfAText() : text_(corpus_.profile, "TLG0001", 0, WrittenCorpus::kKind, 2, true) {
    page_.SetCount(LinePage::kMaxLines);
  }
  std::vector<std::string> PageLabels(int work) {
    EXPECT_EQ(text_.SelectWork(work), 0);
    EXPECT_EQ(text_.FillPage(text_.TextStart(), 0, true, page_), kPageOk);
    std::vector<std::string> labels;
    for (int i = 0; i < page_.Count() && page_.Position(i) != -1; ++i)
      labels.push_back(page_.Line(i).label);
    return labels;
  }

  WrittenCorpus corpus_{std::string(kSource)};
  AuthorText text_;
  LinePage page_;
  RecordingPainter painter_;
};

TEST_F(MarginOfAText, PagesCarryTheLabelsOfTheirWork) {
  EXPECT_EQ(PageLabels(0),
            (std::vector<std::string>{"", "", "", "", "5", "", "", "", "", "10", "", ""}));
  EXPECT_EQ(text_.MarginSample(), "12");
  EXPECT_EQ(PageLabels(1), (std::vector<std::string>{"pr.1", "", "1.1", "1.2", "", "2.1"}));
  EXPECT_EQ(text_.MarginSample(), "2.1");
  // Scrolling brings in a line with its label, as a page fill does.
  page_.Select(5);
  ASSERT_EQ(text_.LineUp(painter_, &page_, false), kPageOk);
  EXPECT_EQ(page_.Line(0).label, "pr.1");

  // The classic window's text gives the same labels.
  Cccattext classic(corpus_.profile, "TLG", "TLG0001", 2);
  ASSERT_EQ(classic.Found(), 1);
  EXPECT_EQ(classic.MarginLabel(text_.TextStart()), "pr.1");
  EXPECT_EQ(classic.MarginLabel(page_.Position(3)), "1.2");
  EXPECT_EQ(classic.MarginLabel(page_.Position(4)), "");
  EXPECT_EQ(classic.MarginLabel(-1), "");
}

TEST_F(MarginOfAText, CopiesCarryTheLabelsOnlyWhenAsked) {
  ASSERT_EQ(text_.SelectWork(1), 0);
  ASSERT_EQ(text_.FillPage(text_.TextStart(), 0, true, page_), kPageOk);
  // Each step down with Shift takes in the line it leaves: lines A to C.
  for (int i = 0; i < 3; ++i) text_.LineDown(painter_, &page_, true);
  ASSERT_EQ(text_.WriteSelection(painter_, 0), kPageOk);
  EXPECT_EQ(painter_.writer.lines, (std::vector<std::string>{"A", "B", "C"}));

  corpus_.profile.SetMarginCitationsInCopies(true);
  painter_.writer.lines.clear();
  ASSERT_EQ(text_.WriteSelection(painter_, 0), kPageOk);
  EXPECT_EQ(painter_.writer.lines, (std::vector<std::string>{"pr.1|A", "|B", "1.1|C"}));
}

}  // namespace
}  // namespace kelidon::text
