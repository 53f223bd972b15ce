/*
 * Drives the jump dialog over a small written corpus and checks what it shows, when it hides and
 * which command it announces. The fixture's Dialog builds an author, selects a work and hands both
 * to a new dialog whose announcements collect in announced_. A test then shows the dialog at a
 * position, edits its fields by object name and presses Select, and afterwards reads Found and
 * Target. The browse and the classic variant run through the same steps, as they differ in command
 * number and in what Cancel does after a failed search.
 */
#include "classic/gui/jump_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <vector>

#include "classic/author_jump_source.h"
#include "classic/jump_corpus_fixture.h"
#include "support/gui/modal_script.h"
#include "text/cauthor.h"

namespace kelidon::classic::gui {
namespace {

using kelidon::testing::gui::App;
using kelidon::testing::gui::Cancel;
using kelidon::testing::gui::ModalScript;
using kelidon::testing::gui::Ok;
using kelidon::testing::gui::Type;
using text::testing::WrittenCorpus;

constexpr const char* kMessageCaption = "Kelidon 2002";

// Members are destroyed in reverse order, so author_ goes before corpus_, whose profile it was
// given a pointer to.
class JumpDialogTest : public ::testing::Test {
 protected:
  JumpDialogTest() : corpus_(testing::JumpCorpusSource()) {}

  // The dialog over the author's work, recording what it announces.
  std::unique_ptr<JumpDialog> Dialog(const std::string& stem, int work,
                                     JumpDialog::Variant variant) {
    // Each call replaces author_, so a dialog from an earlier call must not be used any more. The
    // work is an index from 0, not the number in the corpus: index 0 of TLG0059 is its work 30.
    author_ = std::make_unique<text::Cauthor>("", stem, WrittenCorpus::kKind, 0, 0, 0, nullptr,
                                              &corpus_.profile);
    EXPECT_EQ(author_->OpenText(32, true), 0);
    EXPECT_EQ(author_->SelectWork(work, -1, -1), 0);
    auto dialog = std::make_unique<JumpDialog>(
        &owner_, std::make_unique<AuthorJumpSource>(*author_), author_->LevelCount(), variant);
    // The connection captures the fixture, which outlives the dialog held by the test body.
    QObject::connect(dialog.get(), &JumpDialog::announced,
                     [this](int command) { announced_.push_back(command); });
    return dialog;
  }
  std::int64_t Position(const char* book, const char* line) {
    // The four upper levels are left empty, so this serves only works cited by two levels.
    return author_->FindCitation("", "", "", "", book, line);
  }
  static QString Edit(JumpDialog& d, const char* name) {
    // The field is used without a null check, so the name must belong to a row that the dialog
    // has.
    return d.findChild<QLineEdit*>(name)->text();
  }
  static QString Static(JumpDialog& d, const char* name) {
    return d.findChild<QLabel*>(name)->text();
  }
  static void Select(JumpDialog& d) { d.findChild<QPushButton*>("button1")->click(); }

  QApplication& app_ = App();  // before the owner window
  WrittenCorpus corpus_;
  QWidget owner_;
  std::unique_ptr<text::Cauthor> author_;
  std::vector<int> announced_;
};

TEST_F(JumpDialogTest, OneRowOfControlsPerNamedLevel) {
  // The three tables run in step: the same index gives the edit field, the label and the end value
  // of one row, and row 0 is the top one.
  const char* edits[] = {"edit111", "edit115", "edit118", "edit121", "edit124"};
  const char* labels[] = {"static176", "static178", "static182", "static185", "static188"};
  const char* ends[] = {"static208", "static211", "static214", "static216", "static218"};
  for (int work = 0; work < 5; ++work) {
    SCOPED_TRACE(work);
    auto dialog = Dialog("TLG9999", work, JumpDialog::Variant::kBrowse);
    EXPECT_EQ(dialog->windowTitle(), JumpDialog::kTitle);
    // Work 0 has one level and gives 147, and each further level takes off 3, down to 135 for five
    // levels.
    EXPECT_EQ(dialog->dialog_number(), 147 - 3 * work);
    EXPECT_FALSE(dialog->isVisible());  // made hidden
    for (int row = 0; row < 5; ++row) {
      // A work at index 1 has two levels, so rows 0 and 1 exist and rows 2 to 4 have no controls
      // at all, not merely hidden ones.
      EXPECT_EQ(dialog->findChild<QLineEdit*>(edits[row]) != nullptr, row <= work);
      EXPECT_EQ(dialog->findChild<QLabel*>(labels[row]) != nullptr, row <= work);
      EXPECT_EQ(dialog->findChild<QLabel*>(ends[row]) != nullptr, row <= work);
    }
  }
}

TEST_F(JumpDialogTest, ShowFillsTheRowsAndSelectAnnouncesTheJump) {
  auto dialog = Dialog("TLG0012", 0, JumpDialog::Variant::kBrowse);
  dialog->ShowAt(Position("1", "3"));
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(Static(*dialog, "static176"), "book");
  EXPECT_EQ(Static(*dialog, "static178"), "line");
  EXPECT_EQ(Edit(*dialog, "edit111"), "1");
  EXPECT_EQ(Edit(*dialog, "edit115"), "3");
  EXPECT_EQ(Static(*dialog, "static191"), "1");
  EXPECT_EQ(Static(*dialog, "static208"), "2");
  EXPECT_EQ(Static(*dialog, "static211"), "2");
  // The first field comes up with its text selected, so typing replaces the value.
  EXPECT_EQ(dialog->findChild<QLineEdit*>("edit111")->selectedText(), "1");

  dialog->findChild<QLineEdit*>("edit111")->setText("2");
  EXPECT_EQ(Edit(*dialog, "edit115"), "");  // a new book starts without the old line
  dialog->findChild<QLineEdit*>("edit115")->setText("2");
  // Setting the book once more leaves the line typed in the meantime alone.
  dialog->findChild<QLineEdit*>("edit111")->setText("2");
  EXPECT_EQ(Edit(*dialog, "edit115"), "2");
  Select(*dialog);
  EXPECT_FALSE(dialog->isVisible());
  // Select announces the command number of the browse variant, exactly once.
  EXPECT_EQ(announced_, std::vector<int>{32841});
  EXPECT_TRUE(dialog->Found());
  EXPECT_EQ(dialog->Target(), Position("2", "2"));

  // Shown again at the new place; Cancel hides it without a jump.
  dialog->ShowAt(dialog->Target());
  EXPECT_EQ(Edit(*dialog, "edit111"), "2");
  dialog->findChild<QPushButton*>("button2")->click();
  EXPECT_FALSE(dialog->isVisible());
  // The count is still 1 from the first jump, so Cancel has announced nothing.
  EXPECT_EQ(announced_.size(), 1u);
}

// Not found: the error box with OK and Cancel. OK stays for correcting in both windows;
// Cancel gives up in the browse window (announced, not found) and stays in the classic.
TEST_F(JumpDialogTest, ACitationThatIsNotFoundIsReported) {
  const struct {
    JumpDialog::Variant variant;
    bool visible_after_cancel;
    std::vector<int> announced;
  } cases[] = {
      {JumpDialog::Variant::kBrowse, false, {32841}},
      {JumpDialog::Variant::kClassic, true, {}},
  };
  for (const auto& c : cases) {
    // Both cases share one fixture, so the announcements of the first must not count for the
    // second.
    announced_.clear();
    auto dialog = Dialog("TLG0012", 0, c.variant);
    dialog->ShowAt(Position("1", "1"));
    // The corpus has only books 1 and 2, so 9 cannot be found.
    Type(dialog.get(), "edit111", "9");
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool visible_after_ok = false;
    // The two entries answer two boxes in order: the first Select meets OK and the second meets
    // Cancel.
    ModalScript script({{kMessageCaption,
                         [&](QWidget* box) {
                           text = qobject_cast<QMessageBox*>(box)->text();
                           icon = qobject_cast<QMessageBox*>(box)->icon();
                           Ok(box);
                         }},
                        {kMessageCaption, [](QWidget* box) { Cancel(box); }}});
    Select(*dialog);
    // Visibility is recorded between the two attempts, because Cancel may hide the dialog
    // afterwards.
    visible_after_ok = dialog->isVisible();
    EXPECT_TRUE(announced_.empty());
    Select(*dialog);
    EXPECT_EQ(text, "That location could not be found.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_TRUE(visible_after_ok);
    EXPECT_EQ(dialog->isVisible(), c.visible_after_cancel);
    EXPECT_EQ(announced_, c.announced);
    EXPECT_FALSE(dialog->Found());
    EXPECT_EQ(dialog->Target(), -1);
  }
}

TEST_F(JumpDialogTest, TheClassicWindowsDialogAnnouncesItsOwnCommand) {
  auto dialog = Dialog("TLG0059", 0, JumpDialog::Variant::kClassic);
  dialog->ShowAt(-1);  // no line selected yet: the current values are empty
  EXPECT_EQ(Static(*dialog, "static176"), "Stephanus page");
  EXPECT_EQ(Edit(*dialog, "edit111"), "");
  Type(dialog.get(), "edit111", "327b");
  Type(dialog.get(), "edit115", "1");
  Select(*dialog);
  // The classic variant announces 32840, where the browse variant announces 32841.
  EXPECT_EQ(announced_, std::vector<int>{32840});
  // With two named levels the upper one is y, here the Stephanus page.
  EXPECT_EQ(author_->LevelValueAt('y', dialog->Target()), "327b");
}

}  // namespace
}  // namespace kelidon::classic::gui
