/*
 * Drives the dialog that asks for a concordance word, and the window that explains the concordance
 * view, by typing and clicking as a user would. A word accepted with OK is handed back by the
 * dialog and also stored, with its language, in the user profile. A later dialog on the same
 * profile starts from that word if its language is the same. The fixture gives each test its own
 * folder for fonts and settings, so nothing stored carries over between tests.
 */
#include "wordindex/gui/concordance_word_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <filesystem>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "config/user_profile.h"
#include "support/gui/modal_script.h"
#include "support/temp_dir.h"
#include "tests/betacode/gui/gui_fixture.h"
#include "wordindex/gui/concordance_explanation.h"

namespace kelidon::wordindex::gui {
namespace {

using betacode::gui::TypeKeys;
using testing::gui::App;
using testing::gui::ModalScript;
using testing::gui::Ok;

// The shipped fonts and a profile of user abc in a fresh settings folder.
class ConcordanceWordDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    std::string error;
    ASSERT_GT(betacode::InstallDefaultFontFiles(
                  std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data", dir.path(), &error),
              0)
        << error;
    // The font table reads from the temporary folder, so the font files have to be installed there
    // first.
    ASSERT_TRUE(fonts.Load());
    settings.SetUserId("abc");
    dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n");
  }
  static QLineEdit* Edit(QDialog& d) { return d.findChild<QLineEdit*>("edit111"); }
  // Types the keys and presses OK; the text the dialog hands back.
  std::string Accept(bool greek, bool raw, const char* keys) {
    ConcordanceWordDialog dialog(settings, &fonts, greek, raw, nullptr);
    // The dialog opens with the word stored by an earlier call for the same language; without
    // clearing, the new keys could mix with it.
    Edit(dialog)->clear();
    TypeKeys(Edit(dialog), keys);
    dialog.findChild<QPushButton*>("button1")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << keys;
    return dialog.Text();
  }

  // The folder must be declared first: the two members below take its path when they are
  // constructed, and are destroyed before it.
  kelidon::testing::TempDir dir;
  betacode::FontTable fonts{config::ProfileFiles(dir.path())};
  config::UserProfile settings{config::ProfileFiles(dir.path())};
};

TEST_F(ConcordanceWordDialogTest, GreekLettersComeBackAsBetaCodeAndOtherInputAsTyped) {
  struct Case {
    bool greek, raw;
    const char* keys;
    const char* text;
  } cases[] = {
      {true, false, "anhr kai", "ANHR KAI"},
      {true, false, "logoj", "LOGOS"},  // the final sigma is S
      {true, true, "anhr", "anhr"},     // raw display: Beta Code as typed
      {false, false, "Arma", "Arma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Accept(c.greek, c.raw, c.keys), c.text);
  }
}

TEST_F(ConcordanceWordDialogTest, StartsFromTheWordLastEnteredForTheSameLanguage) {
  // Called only for its effect on the settings, which now hold ANHR as a Greek word.
  Accept(true, false, "anhr");
  {
    ConcordanceWordDialog greek(settings, &fonts, true, false, nullptr);
    EXPECT_EQ(greek.windowTitle(), "Move Concordance To:");
    EXPECT_EQ(Edit(greek)->text(), QString::fromUtf8("ανηρ"));
    EXPECT_EQ(Edit(greek)->selectedText(), Edit(greek)->text());
    // The stored word is Greek, so a Latin dialog on the same settings starts empty.
    ConcordanceWordDialog latin(settings, &fonts, false, false, nullptr);
    EXPECT_EQ(Edit(latin)->text(), "");
  }
  // Saved at once, with its language.
  config::UserProfile saved{config::ProfileFiles(dir.path())};
  // A second profile on the same folder sees only what reached the disk, not what settings holds
  // in memory.
  saved.SetUserId("abc");
  ASSERT_EQ(saved.Load(), 1);
  EXPECT_EQ(saved.ConcordanceWord(), "ANHR");
  EXPECT_EQ(saved.ConcordanceLanguage(), 'g');

  // There is one stored word, not one for each language: the Latin one replaces ANHR, and the
  // Greek dialog then starts empty.
  Accept(false, false, "arma");
  ConcordanceWordDialog latin(settings, &fonts, false, false, nullptr);
  EXPECT_EQ(Edit(latin)->text(), "arma");
  ConcordanceWordDialog greek(settings, &fonts, true, false, nullptr);
  EXPECT_EQ(Edit(greek)->text(), "");
}

TEST_F(ConcordanceWordDialogTest, OkWithoutTextAsksForTextAndStaysOpen) {
  ConcordanceWordDialog dialog(settings, &fonts, true, false, nullptr);
  dialog.show();
  QString message;
  // The script has to be in place before the click, because the message box is modal and click()
  // returns only once it is answered.
  ModalScript script({{"Kelidon 2002", [&message](QWidget* box) {
                         message = qobject_cast<QMessageBox*>(box)->text();
                         Ok(box);
                       }}});
  dialog.findChild<QPushButton*>("button1")->click();
  EXPECT_EQ(message,
            "No text for searching has been entered.  Please enter something, or choose CANCEL");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(settings.ConcordanceLanguage(), '\0') << "nothing stored";
}

TEST(ConcordanceExplanation, FourParagraphsAndClose) {
  App();
  QString text;
  ModalScript script({{"Explanation of Concordance View", [&text](QWidget* d) {
                         text = d->findChild<QLabel*>("static176")->text();
                         auto* close = d->findChild<QPushButton*>("button1");
                         EXPECT_EQ(close->text(), "Close");
                         close->click();
                       }}});
  ShowConcordanceExplanation(nullptr);
  // Four pieces mean three blank lines between paragraphs.
  EXPECT_EQ(text.split("\n\n").size(), 4);
  EXPECT_TRUE(text.contains(".MSO"));
}

}  // namespace
}  // namespace kelidon::wordindex::gui
