/*
 * Drives AuthorText over a small generated corpus and checks opening, paging, selection and status
 * text. The fixture opens an author whose first work has 800 numbered lines, so the number in a
 * page line shows at once whether a line was skipped, repeated or misplaced. Navigation calls
 * change the LinePage handed to them and report their drawing to a recording painter, and the
 * tests read both. A page is first loaded with FillPage, ToStart or ToEnd, and the line and page
 * steps move on from what it holds. The last tests build their own corpora, with awkward level
 * values and with damaged bytes.
 */
#include "text/author_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "author_corpus_fixture.h"
#include "text/cccattext.h"
#include "text/text_file.h"

namespace kelidon::text {
namespace {

using testing::NumberedLines;
using testing::RecordingPainter;
using testing::WrittenCorpus;

constexpr int kLines = 800;  // about 40 bytes each: the work fills five blocks

// The second work is two lines long, far less than a page, and shares the text file with the long
// one, so it also tests that paging stays inside the selected work.
std::string Source() {
  return "@group *TLG g Thesaurus Linguae Graecae\n"
         "@author TLG0001 g &1Testis\n"
         "@work 1 Prima\n@levels book/line\n" +
         NumberedLines(kLines) +
         "@work 2 Secunda\n@levels book/line\n"
         "1.1 ALTERA\n1.2 PARS\n";
}

class AuthorTextTest : public ::testing::Test {
 protected:
  AuthorTextTest()
      : corpus_(Source()),
        text_(corpus_.profile, "TLG0001", 0, WrittenCorpus::kKind, AuthorText::kWithPage, true) {
    // These are EXPECT checks because the ASSERT macros return from the function, which a
    // constructor does not allow. A work must be selected before TextStart and the paging calls
    // mean anything to the tests.
    EXPECT_EQ(text_.ErrorCode(), 0);
    EXPECT_EQ(text_.SelectWork(0), 0);
    page_.SetCount(LinePage::kMaxLines);
  }
  // The number n of a page line "LINE n KAI ...".
  static int NumberOf(const std::string& text) {
    return text.starts_with("LINE ") ? std::stoi(text.substr(5)) : -1;
  }

  // The order of these members matters: text_ is built from the profile in corpus_, so corpus_
  // must come first. Destruction runs the other way, so text_ is gone before the temporary
  // directory is removed.
  WrittenCorpus corpus_;
  AuthorText text_;
  LinePage page_;
  RecordingPainter painter_;
};

TEST(AuthorTextOpening, ReportsMissingFiles) {
  WrittenCorpus corpus(Source());
  EXPECT_EQ(AuthorText(corpus.profile, "TLG0009", 0, corpus.kKind, 2, false).ErrorCode(),
            AuthorText::kTextFileUnusable);
  // The text file exists now but has no ID table beside it. The two calls below differ in one
  // argument: with 1 the missing table is an error, with 0 the text opens without it.
  corpus.dir.Write("TLG0002.TXT", std::string(8192, '\0'));
  EXPECT_EQ(AuthorText(corpus.profile, "TLG0002", 0, corpus.kKind, 1, false).ErrorCode(),
            AuthorText::kIdTableUnusable);
  EXPECT_EQ(AuthorText(corpus.profile, "TLG0002", 0, corpus.kKind, 0, false).ErrorCode(), 0);
}

TEST_F(AuthorTextTest, FillsAPageFromTheWorkStartAndSelectsTheLineHoldingThePosition) {
  ASSERT_EQ(text_.FillPage(text_.TextStart() + 10, 0, true, page_), kPageOk);
  EXPECT_EQ(page_.Position(0), text_.TextStart());
  EXPECT_EQ(NumberOf(page_.Text(0)), 1);
  EXPECT_EQ(NumberOf(page_.Text(31)), 32);
  EXPECT_EQ(page_.SelectedLine(), 0);
  EXPECT_EQ(page_.Line(0).extra.empty(), false);  // the ID bytes
  // One byte outside the work on either side is refused, each side with its own status.
  EXPECT_EQ(text_.FillPage(text_.TextStart() - 1, 0, true, page_), kPageBeforeStart);
  EXPECT_EQ(text_.FillPage(text_.TextEnd() + 1, 0, true, page_), kPageBeyondEnd);
}

TEST_F(AuthorTextTest, LineDownCrossesBlockEndsWithoutGapsAndStopsAtTheEnd) {
  ASSERT_EQ(text_.ToStart(painter_, &page_, false), kPageOk);
  // Collects the number of each line as it first appears: the 32 lines of the first page here,
  // then one for each scroll in the loop below.
  std::vector<int> seen;
  for (int i = 0; i < page_.Count(); ++i) seen.push_back(NumberOf(page_.Text(i)));
  int result = kPageOk;
  // The first steps only move the selection down the page and bring in no new line. A line is
  // counted when the painter was last told to scroll up, which gives 32 + 768 = 800 without
  // counting the first page twice.
  while ((result = text_.LineDown(painter_, &page_, false)) == kPageOk)
    if (page_.SelectedLine() == page_.Count() - 1 && painter_.log.back().starts_with("up"))
      seen.push_back(NumberOf(page_.Text(page_.Count() - 1)));
  EXPECT_EQ(result, kPageAtEnd);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kLines));
  // Comparing each number, not just the count, catches a line lost at a block end that a repeated
  // one would otherwise hide.
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i + 1);
  // At the end nothing changes.
  const std::int64_t last = page_.SelectedPosition();
  EXPECT_EQ(text_.LineDown(painter_, &page_, false), kPageAtEnd);
  EXPECT_EQ(page_.SelectedPosition(), last);
}

TEST_F(AuthorTextTest, LineUpScrollsBackOverBlockEndsAndStopsAtTheStart) {
  ASSERT_EQ(text_.ToEnd(painter_, &page_, false), kPageOk);
  EXPECT_EQ(NumberOf(page_.Text(31)), kLines);
  // A full last page holds 32 lines, so it runs from 800 - 31 = 769 to 800.
  EXPECT_EQ(NumberOf(page_.Text(0)), kLines - 31);
  EXPECT_EQ(page_.SelectedLine(), 31);
  int result = kPageOk;
  int steps = 0;
  while ((result = text_.LineUp(painter_, &page_, false)) == kPageOk) ++steps;
  EXPECT_EQ(result, kPageAtStart);
  EXPECT_EQ(steps, kLines - 1);
  EXPECT_EQ(NumberOf(page_.Text(0)), 1);
  EXPECT_EQ(NumberOf(page_.Text(31)), 32);
}

TEST_F(AuthorTextTest, PagesDownAndUpAndStopsAtTheEnds) {
  ASSERT_EQ(text_.ToStart(painter_, &page_, false), kPageOk);
  EXPECT_EQ(text_.PageDown(painter_, &page_, false), kPageOk);
  EXPECT_EQ(NumberOf(page_.Text(0)), 33);
  // Page up near the start shows the first page.
  text_.FillPage(page_.Position(10), 0, false, page_);
  EXPECT_EQ(NumberOf(page_.Text(0)), 43);
  EXPECT_EQ(text_.PageUp(painter_, &page_, false), kPageOk);
  // A whole page back: 43 - 32 = 11.
  EXPECT_EQ(NumberOf(page_.Text(0)), 11);
  EXPECT_EQ(text_.PageUp(painter_, &page_, false), kPageOk);
  EXPECT_EQ(NumberOf(page_.Text(0)), 1);
  EXPECT_EQ(text_.PageUp(painter_, &page_, false), kPageAtStart);
  ASSERT_EQ(text_.ToEnd(painter_, &page_, false), kPageOk);
  EXPECT_EQ(text_.PageDown(painter_, &page_, false), kPageAtEnd);
}

TEST_F(AuthorTextTest, ShortWorkAtTheEndShowsAllItsLines) {
  ASSERT_EQ(text_.SelectWork(1), 0);
  ASSERT_EQ(text_.ToEnd(painter_, &page_, false), kPageOk);
  EXPECT_EQ(page_.Text(0), "ALTERA");
  EXPECT_EQ(page_.Text(1), "PARS");
  // Position -1 marks a slot without a line. The work has two lines, so slot 2 is the first empty
  // one, and the page is not filled up with lines of the work before.
  EXPECT_EQ(page_.Position(2), -1);
  EXPECT_EQ(page_.SelectedLine(), 1);
  EXPECT_EQ(text_.LineDown(painter_, &page_, false), kPageAtEnd);
}

TEST_F(AuthorTextTest, SelectionStopsGrowingAtItsLimitAndIsWrittenLineByLine) {
  ASSERT_EQ(text_.ToStart(painter_, &page_, false), kPageOk);
  // Results are ignored here on purpose: what counts is the state after 300 extending steps, which
  // would take in far more bytes than the limit allows.
  for (int i = 0; i < 300; ++i) text_.LineDown(painter_, &page_, true);
  EXPECT_LE(text_.SelectionEnd() - text_.SelectionStart(), TextSource::kSelectionLimit);
  // Lines are a little over 40 bytes, so a range that grows by whole lines should end within 100
  // bytes of the limit. A much shorter range would mean that it stopped too early.
  EXPECT_GT(text_.SelectionEnd() - text_.SelectionStart(), TextSource::kSelectionLimit - 100);
  EXPECT_GT(NumberOf(page_.Text(page_.SelectedLine())), 290);  // the lines kept moving

  ASSERT_EQ(text_.WriteSelection(painter_, 1), kPageOk);
  EXPECT_EQ(painter_.last_target, 1);
  EXPECT_EQ(painter_.writer.finished, 1);
  const auto& lines = painter_.writer.lines;
  ASSERT_GT(lines.size(), 100u);
  // Starting at number 1 with no gaps shows that the selection kept its beginning while its end
  // stopped growing.
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(NumberOf(lines[i]), int(i) + 1);

  painter_.has_writer = false;
  // This has to come before ClearSelection, since a selection must exist for the lack of a writer
  // to be reported. Afterwards the writer is still lacking, yet the answer is that nothing is
  // selected.
  EXPECT_EQ(text_.WriteSelection(painter_, 0), kPageNoWriter);
  text_.ClearSelection(painter_);
  EXPECT_EQ(painter_.log.back(), "unhighlight");
  EXPECT_EQ(text_.WriteSelection(painter_, 0), kPageNoSelection);
}

TEST_F(AuthorTextTest, StatusLineShowsOffsetAndCitation) {
  text_.SetShowOffsets(true);
  ASSERT_EQ(text_.ToStart(painter_, &page_, false), kPageOk);
  text_.LineDown(painter_, &page_, false);
  const std::int64_t p = page_.SelectedPosition();
  EXPECT_EQ(painter_.status, std::to_string(p) + "   Prima:  book 1 line 2");
  // The scroll position counts from the start of the work, while the status line shows the offset
  // in the file.
  EXPECT_EQ(painter_.scroll, p - text_.TextStart());
  EXPECT_EQ(painter_.marked, 1);
}

TEST_F(AuthorTextTest, RedrawDrawsEveryLineWithItsSelectionState) {
  ASSERT_EQ(text_.ToStart(painter_, &page_, false), kPageOk);
  text_.LineDown(painter_, &page_, true);  // line 1 becomes the range [line 1, line 1]
  // Drops what ToStart and LineDown drew, so the 33 entries counted below are one clear and 32
  // lines.
  painter_.log.clear();
  EXPECT_EQ(text_.Redraw(painter_, &page_, true), 0);
  ASSERT_EQ(painter_.log.size(), 33u);
  EXPECT_EQ(painter_.log[0], "clear");
  EXPECT_TRUE(painter_.log[1].starts_with("draw 0 * LINE 1 "));
  EXPECT_TRUE(painter_.log[2].starts_with("draw 1 LINE 2 "));
}

// Level values whose letters, written as ID bytes, are the end-of-text byte ("p" is
// 0xF0) or the end-of-block byte ("~" is 0xFE): inside a line's ID run they are operands,
// and the line is read like any other, the first one at offset 0 included.
TEST(AuthorTextLevels, LinesWhoseLevelTextsSpellEndBytesArePaged) {
  // The values put such letters first, last and alone in a chapter name, with plain digits between
  // them to show that reading recovers on the next line.
  const std::vector<std::string> chapters = {"pr", "1", "1p", "ep", "p", "~", "2"};
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Testis\n"
      "@work 1 Prima\n@levels book/chapter/section\n";
  for (std::size_t i = 0; i < chapters.size(); ++i)
    source += "1." + chapters[i] + ".1 LINE " + std::to_string(i) + "\n";
  testing::WrittenCorpus corpus(source);
  AuthorText text(corpus.profile, "TLG0001", 0, testing::WrittenCorpus::kKind,
                  AuthorText::kWithPage, false);
  ASSERT_EQ(text.SelectWork(0), 0);
  // The work has to begin at the very start of the file, or the case at offset 0 would not be
  // tested.
  ASSERT_EQ(text.TextStart(), 0);
  LinePage page;
  page.SetCount(LinePage::kMaxLines);
  testing::RecordingPainter painter;

  ASSERT_EQ(text.ToStart(painter, &page, false), kPageOk);
  for (std::size_t i = 0; i < chapters.size(); ++i)
    EXPECT_EQ(page.Text(static_cast<int>(i)), "LINE " + std::to_string(i)) << chapters[i];
  EXPECT_EQ(page.Position(static_cast<int>(chapters.size())), -1);
  EXPECT_EQ(page.SelectedPosition(), 0);
  text.UpdateStatus(painter, &page);
  EXPECT_EQ(painter.status, " book 1 chapter pr section 1");

  // Starts at 1 because ToStart has already selected the first line. The status is rebuilt from
  // the ID bytes at each step, so a misread chapter shows up at its own line.
  for (std::size_t i = 1; i < chapters.size(); ++i) {
    ASSERT_EQ(text.LineDown(painter, &page, false), kPageOk) << chapters[i];
    EXPECT_EQ(painter.status, " book 1 chapter " + chapters[i] + " section 1");
  }
  EXPECT_EQ(text.LineDown(painter, &page, false), kPageAtEnd);
}

}  // namespace
}  // namespace kelidon::text

namespace kelidon::text {
namespace {

// Damaged texts: no end-of-block bytes, text without ID bytes, ID runs cut short, random
// bytes. Searching, paging and the text document give statuses or nothing, never a crash.
TEST(AuthorTextDamage, DamagedTextsGiveNoHitsOrStatuses) {
  std::string random(30000, '\0');
  unsigned seed = 7;
  // Unsigned arithmetic wraps, and the seed is fixed, so each run tests the same bytes and a
  // failure can be repeated.
  for (char& c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
  const std::string texts[] = {
      std::string(20000, 'A'),                              // no ID bytes, no end bytes
      "\x80" + std::string(9000, 'L') + "\x80LOGOS ",       // lines over a block's end
      std::string("\xEF\x81") + std::string(8190, '\x81'),  // an ID run without end
      random,
      std::string(100, '\x80'),  // shorter than a block
  };
  for (const std::string& bytes : texts) {
    testing::WrittenCorpus corpus(Source());
    // Only the text is replaced. The ID table still describes the good corpus, so its positions
    // need not fit the bytes, as with the text of 100 bytes.
    corpus.dir.Write("TLG0001.TXT", bytes);
    AuthorText text(corpus.profile, "TLG0001", 0, testing::WrittenCorpus::kKind,
                    AuthorText::kWithPage, false);
    if (text.ErrorCode() != 0) continue;
    text.Search("LOGOS", 0, nullptr);
    text.Search("#5L&&O", 3, nullptr);
    // The results of this and the calls below are not checked: any status will do, and later calls
    // run even after an earlier one has failed. The test passes by reaching its end.
    text.SelectWork(0);
    LinePage page;
    page.SetCount(LinePage::kMaxLines);
    testing::RecordingPainter painter;
    text.FillPage(text.TextStart(), 3, true, page);
    for (int i = 0; i < 40; ++i) text.LineDown(painter, &page, true);
    for (int i = 0; i < 40; ++i) text.LineUp(painter, &page, false);
    text.ToEnd(painter, &page, false);
    text.WriteSelection(painter, 0);
    Cccattext doc(corpus.profile, "TLG", "TLG0001", 1);
    doc.FindFirst("LOGOS", 0, 0, 0);
    std::int64_t offset = 0;
    doc.LineText(5, &offset);
    doc.CitationText(100);
  }
}

}  // namespace
}  // namespace kelidon::text
