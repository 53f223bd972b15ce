/*
 * Tests the form behind the jump dialog without any window. A form takes a source of level names
 * and values, is filled at a position, changed row by row, and then asked to find the citation its
 * rows spell out. Real authors and a text document serve as sources where the answer must fit a
 * corpus. A table of fixed values serves where the test needs to see exactly what the form asks
 * for.
 */
#include "classic/jump_form.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "classic/author_jump_source.h"
#include "classic/jump_corpus_fixture.h"
#include "classic/text_jump_source.h"
#include "text/cauthor.h"
#include "text/cccattext.h"

namespace kelidon::classic {
namespace {

using text::testing::WrittenCorpus;

// A source from a table: names and values by level letter, the last lookup recorded.
class TableSource : public JumpSource {
 public:
  // The keys are level letters, with n beside v to z. A level that has no entry reads as empty.
  std::map<int, std::string> names, starts, ends, current;
  std::int64_t answer = -1;
  JumpCitation asked;

  int LevelCount() override {
    int n = 0;
    // The count test comes first so that asking for a missing level does not add an empty entry to
    // the map. Level n is not counted.
    for (char c : std::string("vwxyz")) n += names.count(c) && !names[c].empty() ? 1 : 0;
    return n;
  }
  std::string LevelName(int s) override { return Get(names, s); }
  std::string StartValue(int s) override { return Get(starts, s); }
  std::string EndValue(int s) override { return Get(ends, s); }
  // The position is ignored: the table has one set of current values for every place.
  std::string ValueAt(int s, std::int64_t) override { return Get(current, s); }
  std::int64_t FindCitation(const JumpCitation& c) override {
    asked = c;
    return answer;
  }

 private:
  // Ordinals count the named levels, as the authors do.
  std::string Get(std::map<int, std::string>& m, int s) {
    // The argument is either an ordinal from 1 to 5 or a level letter, whose code is far above 5.
    // With names for w, y and z, ordinal 2 skips v, takes w as the first and returns the value of
    // y. An ordinal beyond the named levels gives z.
    if (s >= 1 && s <= 5) {
      int k = 0;
      for (char c : std::string("vwxyz"))
        if (!names[c].empty() && ++k == s) return m[c];
      return m['z'];
    }
    return m[s];
  }
};

class JumpFormTest : public ::testing::Test {
 protected:
  JumpFormTest() : corpus_(testing::JumpCorpusSource()) {}

  // The caller owns the author but must not keep it longer than the fixture, as it was given a
  // pointer to the corpus profile. The work is an index from 0.
  std::unique_ptr<text::Cauthor> Author(const std::string& stem, int work) {
    auto author = std::make_unique<text::Cauthor>("", stem, WrittenCorpus::kKind, 0, 0, 0, nullptr,
                                                  &corpus_.profile);
    EXPECT_EQ(author->OpenText(32, true), 0);
    EXPECT_EQ(author->SelectWork(work, -1, -1), 0);
    return author;
  }
  static std::vector<std::string> Currents(const JumpForm& form) {
    std::vector<std::string> out;
    for (int i = 0; i < form.rows(); ++i) out.push_back(form.row(i).current);
    return out;
  }

  WrittenCorpus corpus_;
};

TEST_F(JumpFormTest, DialogPerNumberOfNamedLevels) {
  auto author = Author("TLG9999", 0);
  const int dialogs[] = {147, 144, 141, 138, 135};
  for (int work = 0; work < 5; ++work) {
    // One author is moved from work to work, and a new source is made after each move.
    ASSERT_EQ(author->SelectWork(work, -1, -1), 0);
    AuthorJumpSource source(*author);
    EXPECT_EQ(source.LevelCount(), work + 1);
    EXPECT_EQ(JumpForm::DialogNumber(source.LevelCount()), dialogs[work]) << work;
  }
  EXPECT_EQ(JumpForm::DialogNumber(0), 0);  // no named levels: no dialog
  // Five levels, v to z, are the most there can be, so six has no dialog either.
  EXPECT_EQ(JumpForm::DialogNumber(6), 0);
}

// The browse window's author and the classic window's text document fill the same rows.
TEST_F(JumpFormTest, FillsTheRowsFromEitherSource) {
  auto author = Author("TLG0012", 0);
  // The document takes the work number, 1, where the author above takes the index, 0; both mean
  // the Iliad.
  text::Cccattext document(corpus_.profile, "TLG", "TLG0012", 1);
  ASSERT_EQ(document.Found(), 1);
  AuthorJumpSource from_author(*author);
  TextJumpSource from_text(document);
  // The casts give both pointers the common base type, which the list needs in order to have one
  // element type.
  for (JumpSource* source :
       {static_cast<JumpSource*>(&from_author), static_cast<JumpSource*>(&from_text)}) {
    const std::int64_t position = source->FindCitation({.y = "2", .z = "1"});
    // A hit must lie above 0, because 2.1 is not the first line of the work, and a failed search
    // gives -1.
    ASSERT_GT(position, 0);
    JumpForm form(*source, source->LevelCount());
    form.Fill(position);
    ASSERT_EQ(form.rows(), 2);
    EXPECT_FALSE(form.n_mode());
    EXPECT_TRUE(form.present('y') && form.present('z'));
    EXPECT_FALSE(form.present('v') || form.present('w') || form.present('x'));
    const struct {
      const char *label, *current, *start, *end;
    } expected[] = {{"book", "2", "1", "2"}, {"line", "1", "1", "2"}};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(form.row(i).label, expected[i].label);
      EXPECT_EQ(form.row(i).current, expected[i].current);
      EXPECT_EQ(form.row(i).start, expected[i].start);
      EXPECT_EQ(form.row(i).end, expected[i].end);
      EXPECT_EQ(form.row(i).changes, 1);  // filling is the first change
    }
    EXPECT_EQ(form.Gather(), (JumpCitation{.y = "2", .z = "1"}));
    EXPECT_TRUE(form.Select());
    // Searching for the values just filled in leads back to the position they came from.
    EXPECT_EQ(form.target(), position);
  }
}

TEST_F(JumpFormTest, ChangingTheBookEmptiesTheLineOnlyTheFirstTime) {
  auto author = Author("TLG0012", 0);
  AuthorJumpSource source(*author);
  JumpForm form(source, 2);
  form.Fill(source.FindCitation({.y = "1", .z = "3"}));
  ASSERT_EQ(Currents(form), (std::vector<std::string>{"1", "3"}));

  // The result tells whether lower rows were emptied. Filling was the book's first change and this
  // is its second, the one that empties them.
  EXPECT_TRUE(form.Change(0, "2"));
  EXPECT_EQ(Currents(form), (std::vector<std::string>{"2", ""}));
  EXPECT_FALSE(form.Change(1, "2"));  // the last row empties nothing
  // The book's third change leaves the line alone, so the 2 entered just before survives.
  EXPECT_FALSE(form.Change(0, "1"));
  EXPECT_EQ(Currents(form), (std::vector<std::string>{"1", "2"}));

  EXPECT_TRUE(form.Select());
  // The form searches for its present rows, 1 and 2, and not for the 1 and 3 it was filled with.
  EXPECT_EQ(author->LevelValueAt('y', form.target()), "1");
  EXPECT_EQ(author->LevelValueAt('z', form.target()), "2");

  // Showing again restarts the counters.
  form.Fill(form.target());
  // Filling has set the counter back to 1, so this edit is the second change again and empties the
  // line.
  EXPECT_TRUE(form.Change(0, "2"));
  EXPECT_EQ(form.row(1).current, "");
}

TEST_F(JumpFormTest, AMiddleRowEmptiesOnlyTheRowsBelowIt) {
  auto author = Author("TLG9999", 2);  // book/chapter/section
  AuthorJumpSource source(*author);
  JumpForm form(source, source.LevelCount());
  form.Fill(source.FindCitation({.x = "1", .y = "2", .z = "1"}));
  ASSERT_EQ(Currents(form), (std::vector<std::string>{"1", "2", "1"}));
  // The chapter is the second row, so only the section below it is emptied and the book above
  // keeps its value.
  EXPECT_TRUE(form.Change(1, "1"));
  EXPECT_EQ(Currents(form), (std::vector<std::string>{"1", "1", ""}));
  EXPECT_FALSE(form.Change(2, "2"));
  // The value is the same as before, yet it counts as a change and empties the rows below.
  EXPECT_TRUE(form.Change(0, "1"));  // the book's first edit still empties both
  EXPECT_EQ(Currents(form), (std::vector<std::string>{"1", "", ""}));
  EXPECT_FALSE(form.Change(1, "1"));  // the chapter's third change
  EXPECT_FALSE(form.Change(7, "x"));  // no such row
}

TEST_F(JumpFormTest, ACitationThatIsNotThereIsNotFound) {
  auto author = Author("TLG0059", 0);
  AuthorJumpSource source(*author);
  JumpForm form(source, source.LevelCount());
  form.Fill(source.FindCitation({.y = "327a", .z = "1"}));
  EXPECT_EQ(form.row(0).label, "Stephanus page");
  form.Change(0, "327b");
  form.Change(1, "1");
  ASSERT_TRUE(form.Select());
  EXPECT_EQ(author->LevelValueAt('y', form.target()), "327b");
  form.Change(0, "999");
  EXPECT_FALSE(form.Select());
  EXPECT_FALSE(form.found());
  // The failed search replaces the target of the earlier hit, so no old position is left to jump
  // to.
  EXPECT_EQ(form.target(), -1);
}

TEST_F(JumpFormTest, RowsGiveThePresentLevelsInOrderCutTo31Characters) {
  TableSource source;
  // Levels v and x have no name, so rows 0, 1 and 2 stand for w, y and z.
  source.names = {{'w', "book"}, {'y', "chapter"}, {'z', "line"}};
  source.answer = 77;
  JumpForm form(source, 3);
  form.Fill(0);
  const std::string long_value(40, '9');
  form.Change(0, long_value);
  form.Change(1, "b");
  form.Change(2, "c");
  EXPECT_TRUE(form.Select());
  EXPECT_EQ(form.target(), 77);
  // The 40 digits arrive cut to 31, each value at its own level, and the unnamed levels stay
  // empty.
  EXPECT_EQ(source.asked, (JumpCitation{.w = std::string(31, '9'), .y = "b", .z = "c"}));
}

TEST_F(JumpFormTest, NModeShowsLevelNUnderTheNameOfZ) {
  TableSource source;
  source.names = {{'y', "fragment"}, {'z', "line"}};
  // Level n has a start, an end and a current value here but no name, while y and z have both
  // names and values.
  source.starts = {{'n', "1"}, {'y', "1"}, {'z', "1"}};
  source.ends = {{'n', "12"}, {'y', "3"}, {'z', "9"}};
  source.current = {{'n', "5"}, {'y', "2"}, {'z', "4"}};
  JumpForm form(source, 2);
  form.Fill(100);
  ASSERT_TRUE(form.n_mode());
  EXPECT_EQ(form.row(0).label, "line");
  EXPECT_EQ(form.row(0).current, "5");
  EXPECT_EQ(form.row(0).start, "1");
  EXPECT_EQ(form.row(0).end, "12");
  // The second row stays blank although the source has values for y and z.
  EXPECT_EQ(form.row(1).label, "");
  EXPECT_EQ(form.row(1).current, "");
  form.Change(0, "7");
  form.Change(0, "8");
  // The result is not checked, as the table answers -1; what matters is the citation asked for.
  form.Select();
  // Only the last value entered is sent, and only as level n; y and z are left out of the search.
  EXPECT_EQ(source.asked, (JumpCitation{.n = "8"}));
}

}  // namespace
}  // namespace kelidon::classic
