/*
 * Checks SearchStringDialog against real fonts and a user profile kept in a temporary folder. One
 * test seeds the profile and looks at what a new dialog shows. The next types a string, picks a
 * mode, clicks OK and reads the profile back from disk. The last clicks OK on an emptied field and
 * expects a message instead of a result. The fixture has to install and load the fonts and set the
 * user id before a dialog is built, because each dialog is given both objects.
 */
#include "search/gui/search_string_dialog.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QRadioButton>
#include <filesystem>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "config/user_profile.h"
#include "support/gui/modal_script.h"
#include "support/temp_dir.h"
#include "tests/betacode/gui/gui_fixture.h"

namespace kelidon::search::gui {
namespace {

using betacode::gui::TypeKeys;
using testing::gui::App;
using testing::gui::ModalScript;
using testing::gui::Ok;
using Variant = SearchStringDialog::Variant;

// The shipped fonts and a profile of user abc in a fresh settings folder.
class SearchStringDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    std::string error;
    ASSERT_GT(betacode::InstallDefaultFontFiles(
                  std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data", dir.path(), &error),
              0)
        << error;
    // Has to follow the install: the font table was constructed on this folder while it was still
    // empty.
    ASSERT_TRUE(fonts.Load());
    settings.SetUserId("abc");
    dir.Write("KELabc.INI", "[Configuration]\nUserID=abc\n");
  }
  // Changes only the settings object and calls no save, so a dialog built on it afterwards sees
  // these values.
  void Remember(const char* text, int mode, char language) {
    settings.SetSearchString(text);
    settings.SetSearchMode(mode);
    settings.SetSearchLanguage(language);
  }
  static QLineEdit* Edit(QDialog& d) { return d.findChild<QLineEdit*>("edit111"); }
  // The position in the array is the mode number the tables expect, so the order of the names
  // matters: radio232 checked gives 2. With no button checked the result is -1.
  static int CheckedMode(QDialog& d) {
    const char* names[4] = {"radio234", "radio229", "radio232", "radio236"};
    for (int i = 0; i < 4; ++i)
      if (d.findChild<QRadioButton*>(names[i])->isChecked()) return i;
    return -1;
  }

  // Declared first because the two members below take its path in their initialisers, and members
  // are built in declaration order.
  kelidon::testing::TempDir dir;
  betacode::FontTable fonts{config::ProfileFiles(dir.path())};
  config::UserProfile settings{config::ProfileFiles(dir.path())};
};

// The stored string comes back only if its language matches the dialog's, in either letter case:
// 'G' accepts a string stored under 'g'. On a mismatch, as in the first row, the field is empty
// and the mode is 3, not the stored one. For the same stored Beta Code, kBrowse shows lower case
// while kClassic keeps the capital.
TEST_F(SearchStringDialogTest, OpensOnTheLastSearchOfItsLanguage) {
  struct Case {
    const char* name;
    Variant variant;
    bool raw;
    char letter;
    const char* stored;
    char stored_language;
    const char* shown;
    int mode;
  } cases[] = {
      {"Greek after Latin", Variant::kBrowse, false, 'g', "arma", 'l', "", 3},
      {"Greek, lower case", Variant::kBrowse, false, 'G', "*A)/NQRWPOS", 'g', "ἄνθρωπος", 2},
      {"Greek, raw display", Variant::kBrowse, true, 'g', "*A)/NQRWPOS", 'g', "*a)/nqrwpos", 2},
      {"Latin, lower case", Variant::kBrowse, false, 'l', "Gallia", 'l', "gallia", 2},
      {"classic Greek", Variant::kClassic, false, 'g', "*A)/NQRWPOS", 'g', "Ἄνθρωπος", 2},
      {"classic Latin", Variant::kClassic, false, 'l', "Gallia", 'l', "Gallia", 2},
      // Operators and distances as typed, only the terms converted.
      {"Greek pattern", Variant::kBrowse, false, 'g', "#20QEA&!MHNIN", 'g', "#20θεα&!μηνιν", 2},
      {"classic Greek pattern", Variant::kClassic, false, 'g', "QEA && MHNIN", 'g', "θεα && μηνιν",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Remember(c.stored, config::kSuffixMode, c.stored_language);
    SearchStringDialog dialog(settings, &fonts, c.letter, c.variant, c.raw, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Search for Character String");
    EXPECT_EQ(Edit(dialog)->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(Edit(dialog)->selectedText(), Edit(dialog)->text()) << "wholly selected";
    EXPECT_EQ(CheckedMode(dialog), c.mode);
    EXPECT_EQ(dialog.Mode(), c.mode);
  }
}

TEST_F(SearchStringDialogTest, OkTakesTheBetaCodeOfWhatWasTypedAndRemembersIt) {
  struct Case {
    const char* name;
    Variant variant;
    bool raw;
    char letter;
    const char* keys;
    const char* mode_button;
    // The string the dialog returns and the one the profile keeps can differ: classic Latin "arma"
    // is returned as ARMA but stored as arma.
    const char* string;
    const char* stored;
    int mode;
  } cases[] = {
      {"Greek letters", Variant::kBrowse, false, 'g', "a)nhr", "radio229", "A)NHR", "A)NHR", 1},
      {"raw display: as typed", Variant::kBrowse, true, 'g', "a)nhr", "radio234", "a)nhr", "a)nhr",
       0},
      {"Latin as typed", Variant::kBrowse, false, 'l', "Arma", "radio236", "Arma", "Arma", 3},
      {"classic: upper case", Variant::kClassic, false, 'l', "arma", "radio232", "ARMA", "arma", 2},
      {"classic Greek", Variant::kClassic, false, 'g', "logoj", "radio236", "LOGOS", "LOGOS", 3},
      {"Greek pattern", Variant::kBrowse, false, 'g', "qea && mhnin", "radio234", "QEA && MHNIN",
       "QEA && MHNIN", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row's OK stored, so the typed keys are the whole string.
    Remember("", config::kAnyMode, 0);
    SearchStringDialog dialog(settings, &fonts, c.letter, c.variant, c.raw, nullptr);
    TypeKeys(Edit(dialog), c.keys);
    dialog.findChild<QRadioButton*>(c.mode_button)->click();
    dialog.findChild<QPushButton*>("button1")->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SearchString(), c.string);
    EXPECT_EQ(dialog.Mode(), c.mode);
    // The settings hold the search and have been saved.
    config::UserProfile saved{config::ProfileFiles(dir.path())};
    saved.SetUserId("abc");
    ASSERT_EQ(saved.Load(), 1);
    EXPECT_EQ(saved.SearchString(), c.stored);
    EXPECT_EQ(saved.SearchModeValue(), c.mode);
    EXPECT_EQ(saved.SearchLanguage(), c.letter);
  }
}

TEST_F(SearchStringDialogTest, OkWithoutTextAsksForTextAndStaysOpen) {
  Remember("LOGOS", config::kAnyMode, 'g');
  for (const Variant variant : {Variant::kBrowse, Variant::kClassic}) {
    SearchStringDialog dialog(settings, &fonts, 'g', variant, false, nullptr);
    // The dialog opens showing the remembered LOGOS, so the field must be emptied first.
    Edit(dialog)->clear();
    dialog.show();
    QString message;
    // Set up before the click, since a modal box holds up click() until something answers it.
    ModalScript script({{"Kelidon 2002", [&message](QWidget* box) {
                           message = qobject_cast<QMessageBox*>(box)->text();
                           Ok(box);
                         }}});
    dialog.findChild<QPushButton*>("button1")->click();
    EXPECT_EQ(message,
              "No text for searching has been entered.  Please enter something, or choose CANCEL");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.SearchString(), "LOGOS") << "nothing stored";
  }
}

}  // namespace
}  // namespace kelidon::search::gui
