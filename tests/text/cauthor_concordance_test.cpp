#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "author_corpus_fixture.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "text/text_services.h"
#include "text/concordance_file.h"
#include "wordindex/concordance_writer.h"

namespace kelidon::text {
namespace {

using testing::RecordingPainter;

constexpr int kLines = 4;

class StatusServices : public TextServices {
 public:
  void AddRecentText(std::string_view) override {}
  void SetStatusText(std::string_view text) override { status = text; }
  std::string StatusText() const override { return status; }
  void SetWaitCursor(bool) override {}
  std::string StringById(int) const override { return {}; }
  betacode::FontTable* Fonts() override { return nullptr; }
  std::string status;
};

// The concordance view draws in two columns: new lines come from the concordance.
class TwoColumnPainter : public RecordingPainter {
 public:
  bool TwoColumn() const override { return true; }
};

// The small TLG corpus with a concordance of Homer, all in one directory that is the
// autoselection location.
class CauthorConcordanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_.SetAutoselectionLocation(dir_.path().string());
    ASSERT_TRUE(kelidon::testing::WriteCorpus(dir_.path(), kelidon::testing::kSmallTlgSource));
    wordindex::ConcordanceWriter writer(text::IndexOrder::kGreek);
    ASSERT_TRUE(writer.ReadText(profile_, corpus::kAutoSelect, "TLG0012")) << writer.error();
    ASSERT_TRUE(writer.Write("TLG0012", dir_.path())) << writer.error();
    entries_ = writer.entries();
    ASSERT_GT(entries_, static_cast<std::size_t>(2 * kLines));
  }

  Cauthor Author(std::string stem) {
    return Cauthor("", std::move(stem), corpus::kAutoSelect, 0, 0, 0, &services_, &profile_);
  }

  kelidon::testing::TempDir dir_;
  config::UserProfile profile_{config::ProfileFiles(dir_.path())};
  StatusServices services_;
  TwoColumnPainter painter_;
  std::size_t entries_ = 0;
};

TEST_F(CauthorConcordanceTest, EntersOnlyWithAUsableConcordanceFile) {
  const std::string good = dir_.Read("TLG0012.MSO");
  std::string damaged = good;
  damaged[28] = static_cast<char>(damaged[28] ^ 0x01);  // the check value
  struct Case {
    const char* what;
    const char* stem;
    std::string bytes;  // written as TLG0012.MSO; empty: left as built
    int available;
    int entered;
    int status;
  } cases[] = {
      {"present", "TLG0012", "", 1, 1, 0},
      {"absent", "TLG0059", "", 0, 0, text::kConcordanceNotFound},
      {"damaged", "TLG0012", damaged, 1, 0, text::kConcordanceDamaged},
      {"cut to its header", "TLG0012", good.substr(0, 368), 1, 0, text::kConcordanceDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("TLG0012.MSO", c.bytes.empty() ? good : c.bytes);
    Cauthor author = Author(c.stem);
    services_.status = "text status";
    EXPECT_EQ(author.ConcordanceAvailable(), c.available);
    EXPECT_EQ(author.EnterConcordanceView(kLines, painter_), c.entered);
    EXPECT_EQ(author.ConcordanceStatus(), c.status);
    EXPECT_EQ(author.ConcordanceActive(), c.entered == 1);
    EXPECT_EQ(author.TextViewActive(), c.entered == 0);
    EXPECT_EQ(author.Concordance() != nullptr, c.entered == 1);
    EXPECT_EQ(author.ConcordancePage() != nullptr, c.entered == 1);
    if (c.entered) {
      EXPECT_EQ(author.SavedStatusText(), "text status");
      EXPECT_EQ(author.TextStart(), author.Concordance()->TextStart());
      EXPECT_EQ(author.SelectedPosition(), author.TextStart() + 16);  // the first entry
    } else {
      // Requests still go to the (unopened) text view.
      EXPECT_EQ(author.TextStart(), -1);
    }
  }
}

TEST_F(CauthorConcordanceTest, PagesThroughEveryEntryAndBack) {
  Cauthor author = Author("TLG0012");
  ASSERT_EQ(author.EnterConcordanceView(kLines, painter_), 1);
  text::ConcordanceText& concordance = *author.Concordance();

  // Every entry in file order (the words' alphabetical order), as the source steps.
  std::vector<std::int64_t> entries = {author.SelectedPosition()};
  for (std::int64_t p = entries[0]; (p = concordance.NextLine(p)) != -1;) entries.push_back(p);
  ASSERT_EQ(entries.size(), entries_);
  EXPECT_EQ(author.LineAfterSelected(), entries[1]);

  // Line by line to the end through the author, then back to the start.
  std::vector<std::int64_t> down = {author.SelectedPosition()};
  while (author.LineDown(painter_, false) == kPageOk) down.push_back(author.SelectedPosition());
  EXPECT_EQ(down, entries);
  std::vector<std::int64_t> up = {author.SelectedPosition()};
  while (author.LineUp(painter_, false) == kPageOk) up.push_back(author.SelectedPosition());
  EXPECT_EQ(std::vector<std::int64_t>(up.rbegin(), up.rend()), entries);

  // Page by page: each page's lines follow the last page's, with no entry lost.
  ASSERT_EQ(author.ToStart(painter_, false), kPageOk);
  std::vector<std::int64_t> paged;
  LinePage& page = *author.ConcordancePage();
  for (int pages = 0;; ++pages) {
    ASSERT_LT(pages, static_cast<int>(entries.size()));
    for (int line = 0; line < page.Count() && page.Position(line) != -1; ++line)
      if (paged.empty() || page.Position(line) > paged.back()) paged.push_back(page.Position(line));
    if (author.PageDown(painter_, false) != kPageOk) break;
  }
  EXPECT_EQ(paged, entries);
  ASSERT_EQ(author.ToEnd(painter_, false), kPageOk);
  EXPECT_EQ(page.Position(page.Count() - 1), entries.back());
}

TEST_F(CauthorConcordanceTest, LeavingRestoresTheTextViewAndCanShowTheOccurrence) {
  Cauthor author = Author("TLG0012");
  ASSERT_EQ(author.FillPage(painter_, 0, -1, kLines, 0), kPageOk);
  ASSERT_EQ(author.SelectLine(1, painter_), 1);
  const std::int64_t text_line = author.SelectedPosition();
  services_.status = "book 1 line 2";

  painter_.log.clear();
  ASSERT_EQ(author.EnterConcordanceView(kLines, painter_), 1);
  EXPECT_EQ(painter_.log, std::vector<std::string>{"unhighlight"});  // the text selection
  services_.status = "concordance status";
  // A selection in the concordance, then a line whose occurrence the status describes.
  ASSERT_EQ(author.LineDown(painter_, true), kPageOk);
  EXPECT_TRUE(author.HasSelection());
  ASSERT_EQ(author.SelectLine(2, painter_), 1);
  const std::int64_t entry = author.SelectedPosition();
  int work = -1;
  std::int64_t occurrence = -1;
  ASSERT_TRUE(author.ConcordanceOccurrence(&work, &occurrence));
  EXPECT_EQ(work, 0);

  // Without repositioning: the text view as it was, the status text restored.
  author.LeaveConcordanceView(painter_);
  EXPECT_FALSE(author.ConcordanceActive());
  EXPECT_TRUE(author.TextViewActive());
  EXPECT_EQ(services_.status, "book 1 line 2");
  EXPECT_FALSE(author.Concordance()->HasSelection());
  EXPECT_EQ(author.SelectedPosition(), text_line);
  EXPECT_EQ(author.TextStart(), author.Text()->TextStart());
  // Leaving twice changes nothing.
  services_.status = "later";
  author.LeaveConcordanceView(painter_);
  EXPECT_EQ(services_.status, "later");

  // With repositioning: the text page shows the occurrence's line selected.
  ASSERT_EQ(author.FillPage(painter_, work, occurrence, kLines, 1), kPageOk);
  EXPECT_LE(author.SelectedPosition(), occurrence);
  const std::int64_t after = author.LineAfterSelected();
  EXPECT_TRUE(after == -1 || after > occurrence) << after;

  // Entering again comes back to the entry that was selected, on a page of a new size.
  ASSERT_EQ(author.EnterConcordanceView(kLines + 2, painter_), 1);
  EXPECT_EQ(author.ConcordancePage()->Count(), kLines + 2);
  EXPECT_EQ(author.SelectedPosition(), entry);
}

}  // namespace
}  // namespace kelidon::text
