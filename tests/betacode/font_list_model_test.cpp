/*
 * Checks the editable list behind the font chooser: which actions the selected entry allows, how
 * moves, removals and additions change the list, and when it is written back. File names and
 * descriptions are two parallel lists, so an edit must shift both alike, and the first font stays
 * first. A font file is validated, copied into the settings directory and then inserted at a place
 * that depends on the selection. Edits stay in memory until Commit, which writes through a
 * FontTable bound to the same directory.
 */
#include "betacode/font_list_model.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kelidon::betacode {
namespace {

using Names = std::vector<std::string>;

class FontListModelTest : public ::testing::Test {
 protected:
  // Each description carries the first letter of its file name ("c.ini" gives "font c"), so a test
  // can tell whether the two lists still match after an edit.
  FontListModel Model(Names names = {"a.ini", "b.ini", "c.ini", "d.ini"}) {
    Names descriptions;
    for (const auto& n : names) descriptions.push_back("font " + n.substr(0, 1));
    return FontListModel(names, descriptions, settings.path());
  }
  // Answers the replace question with yes; where no question is expected it merely fills the
  // parameter.
  static constexpr auto kYes = [](const std::string&) { return true; };
  testing::TempDir settings;
  testing::TempDir elsewhere;
};

TEST_F(FontListModelTest, ButtonsFollowTheSelection) {
  FontListModel m = Model();
  const struct {
    int select;
    bool modify, remove, up, down;
  } cases[] = {
      {-1, false, false, false, false}, {0, true, false, false, false},
      {1, true, true, false, true},     {2, true, true, true, true},
      {3, true, true, true, false},     {4, false, false, false, false},
  };
  // With four entries, -1 and 4 lie just outside the list on either side, and every action must be
  // refused there.
  for (const auto& c : cases) {
    m.Select(c.select);
    EXPECT_EQ(m.CanModify(), c.modify) << c.select;
    EXPECT_EQ(m.CanRemove(), c.remove) << c.select;
    EXPECT_EQ(m.CanMoveUp(), c.up) << c.select;
    EXPECT_EQ(m.CanMoveDown(), c.down) << c.select;
  }
}

TEST_F(FontListModelTest, MovesAndRemovesKeepBothListsTogether) {
  FontListModel m = Model();
  // Moving c down gives a, b, d, c and the selection follows it to 3. Removing it there leaves a,
  // b, d with d selected.
  m.Select(2);
  EXPECT_TRUE(m.MoveDown());
  EXPECT_EQ(m.selected(), 3);
  m.Select(1);
  EXPECT_FALSE(m.MoveUp());  // nothing moves above font 1
  EXPECT_EQ(m.file_names(), (Names{"a.ini", "b.ini", "d.ini", "c.ini"}));
  EXPECT_EQ(m.descriptions()[3], "font c");
  m.Select(3);
  EXPECT_TRUE(m.Remove());
  EXPECT_EQ(m.selected(), 2);  // the entry before it
  m.Select(0);
  EXPECT_FALSE(m.Remove());
  EXPECT_TRUE(m.changed());
  EXPECT_EQ(m.file_names(), (Names{"a.ini", "b.ini", "d.ini"}));
}

TEST_F(FontListModelTest, AddFontValidatesCopiesAndInserts) {
  const auto valid = elsewhere.Write("new.ini",
                                     "[Font Characteristics]\nFaceName=X\nDescription=New font\n"
                                     "[Char Map]\n65=41\n");
  const auto no_face = elsewhere.Write("noface.ini", "[Char Map]\n65=41\n");
  const auto no_map = elsewhere.Write("nomap.ini", "[Font Characteristics]\nFaceName=X\n");
  FontListModel m = Model();
  // A face name without a character map is refused, and so is the reverse; neither attempt may
  // mark the list as changed.
  EXPECT_EQ(m.AddFont(no_face, kYes), FontListModel::AddResult::kInvalidFile);
  EXPECT_EQ(m.AddFont(no_map, kYes), FontListModel::AddResult::kInvalidFile);
  EXPECT_FALSE(m.changed());

  EXPECT_EQ(m.AddFont(valid, kYes), FontListModel::AddResult::kAdded);  // nothing selected
  // With no selection the new font goes to index 1, behind the first font, and becomes the
  // selected entry.
  EXPECT_EQ(m.file_names()[1], "new.ini");
  EXPECT_EQ(m.descriptions()[1], "New font");
  EXPECT_EQ(m.selected(), 1);
  EXPECT_EQ(testing::ReadFile(settings / "new.ini"), testing::ReadFile(valid));

  std::string asked;
  EXPECT_EQ(m.AddFont(valid,
                      [&](const std::string& q) {
                        asked = q;
                        return false;
                      }),
            FontListModel::AddResult::kNotReplaced);
  // The question quotes the description already in the list, not the file name.
  EXPECT_EQ(asked, "Do you want to replace the existing font New font ?");
  EXPECT_EQ(m.AddFont(valid, kYes), FontListModel::AddResult::kReplaced);
  // Replacing reuses the existing entry, so the four original fonts and the added one still make
  // five.
  EXPECT_EQ(m.file_names().size(), 5u);
}

TEST_F(FontListModelTest, AFontInTheSettingsDirectoryIsNotCopied) {
  const auto there =
      settings.Write("here.ini", "[Font Characteristics]\nFaceName=X\n[Char Map]\n65=41\n");
  FontListModel m = Model();
  m.Select(3);
  // A copy onto itself would fail; reaching kAdded shows no copy was tried.
  EXPECT_EQ(m.AddFont(there, kYes), FontListModel::AddResult::kAdded);
  // With a selection, the new font takes the selected index, here 3.
  EXPECT_EQ(m.file_names()[3], "here.ini");
}

TEST_F(FontListModelTest, CopyFailureIsReported) {
  const auto valid =
      elsewhere.Write("new.ini", "[Font Characteristics]\nFaceName=X\n[Char Map]\n65=41\n");
  // The target directory does not exist, so the copy fails; the list must not gain an entry for a
  // file that never arrived.
  FontListModel m(Names{"a.ini"}, Names{"a"}, settings / "no" / "such" / "dir");
  EXPECT_EQ(m.AddFont(valid, kYes), FontListModel::AddResult::kCopyFailed);
  EXPECT_EQ(m.file_names().size(), 1u);
}

TEST_F(FontListModelTest, CommitWritesOnlyAChangedList) {
  settings.Write("BETACONV.INI", "[Font Files]\n1=a.ini,A\n2=b.ini,B\n");
  const FontTable table{config::ProfileFiles(settings.path())};
  FontListModel m = Model({"a.ini", "b.ini", "c.ini"});
  // The model's names and descriptions differ from the file on purpose: if an unchanged list were
  // written, the text compared next would show it.
  ASSERT_TRUE(m.Commit(table));
  EXPECT_EQ(settings.Read("BETACONV.INI"), "[Font Files]\n1=a.ini,A\n2=b.ini,B\n");
  m.Select(2);
  m.MoveUp();
  ASSERT_TRUE(m.Commit(table));
  EXPECT_EQ(settings.Read("BETACONV.INI"),
            "[Font Files]\n1=a.ini,font a\n2=c.ini,font c\n3=b.ini,font b\n");
}

}  // namespace
}  // namespace kelidon::betacode
