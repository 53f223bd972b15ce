// The desktop shell driven through its real widgets, headless.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/controller.h"
#include "app/gui/author_selection_dialog.h"
#include "app/gui/desktop_windows.h"
#include "app/gui/main_frame.h"
#include "app/gui/qt_desktop.h"
#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "config/profile_file.h"
#include "config/user_profile.h"
#include "support/corpus_fixture.h"
#include "support/gui/modal_script.h"
#include "support/temp_dir.h"
#include "ui/commands.h"

namespace kelidon::app::gui {
namespace {

using testing::TempDir;
using testing::gui::App;
using testing::gui::Cancel;
using testing::gui::ModalScript;
using testing::gui::Ok;
using testing::gui::Type;

// The program as main() assembles it, on a settings folder of the test's own.
struct Shell {
  // Members are built in the order they are declared and destroyed in reverse, so this one has to
  // stay first: the frame below is a widget and is built right after the folder.
  struct ApplicationFirst {
    ApplicationFirst() { App(); }
  } application_first;  // widgets need the application before they are made
  // Profile files, fonts and the small test corpus all go into this one folder. Declared ahead of
  // the frame and the controller, it outlasts both.
  TempDir dir;
  MainFrame frame;
  QtDesktop desktop{&frame};
  DesktopWindows windows{&frame};
  // Start() fills this in, and it can be replaced during a test. It is given pointers to the
  // desktop and the windows, so it must not outlive them.
  std::unique_ptr<Controller> controller;

  Shell() {
    std::string error;
    betacode::InstallDefaultFontFiles(std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data",
                                      dir.path(), &error);
    windows.set_splash_ms(0);
    Start();
  }
  // Also called by tests that change KELIDON.INI after construction, since the controller looks at
  // MultiUser only when it is made. The new controller is complete before the assignment destroys
  // the old one, and the frame has to be handed the new pointer straight away because its old one
  // is then dead.
  void Start() {
    controller = std::make_unique<Controller>(&desktop, config::ProfileFiles(dir.path()), &windows);
    frame.SetController(controller.get());
  }
  ~Shell() { controller.reset(); }
  // Each call makes a new accessor on the same folder, so tests read and write the very files the
  // controller uses.
  config::ProfileFiles files() const { return config::ProfileFiles(dir.path()); }
  // Writes a corpus and a saved "sys" profile, which is what keeps CM_START from taking the system
  // for uninitialized. No new Start() is needed afterwards, because the profile is loaded on
  // CM_START. A failed ASSERT here leaves only this function; the calling test goes on.
  void Configure(std::string_view favorite = "TLG") {
    ASSERT_TRUE(testing::WriteCorpus(dir / "tlg", testing::kSmallTlgSource));
    config::UserProfile sys(files());
    sys.SetUserId("sys");
    sys.SetAutoselectionLocation((dir / "tlg").string());
    // The defaults come before the text location and the corpus, so that the values set below are
    // the ones saved.
    sys.SetNewProfileDefaults();
    sys.SetHardDisk(config::Store::kTlgTexts, (dir / "tlg").string());
    sys.SetChosenCorpus(std::string(favorite));
    sys.Save();
  }
  // Check marks and enabled states are brought up to date on every call, so a change made directly
  // on the profile shows in the next query.
  QAction* Action(int command) {
    frame.UpdateCommandStates();
    return frame.action(command);
  }
};

TEST(ShellStart, ConfiguredSingleUserStartsWithoutDialogs) {
  Shell shell;
  shell.Configure();
  ModalScript script({});
  EXPECT_EQ(shell.controller->HandleMessage(CM_START, 0), kDone);
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(script.seen.empty()) << script.seen.front().toStdString();
  ASSERT_NE(shell.controller->profile(), nullptr);
  EXPECT_TRUE(shell.frame.isVisible());
  ASSERT_NE(shell.controller->font_table(), nullptr);
  EXPECT_TRUE(shell.controller->font_table()->usable());
}

// On an empty folder the two-letter "ab" is refused with a box and the ID is asked for again.
// "abc" then passes, and the dialogs for the system and for the new user follow in turn.
TEST(ShellStart, NewMultiUserInstallationWalksThroughEveryDialog) {
  Shell shell;
  shell.files().WriteString("Kelidon", "MultiUser", "Yes", "KELIDON.INI");
  shell.Start();  // the controller reads MultiUser at start
  ModalScript script({
      {"Please Enter Your USER ID",
       [](QWidget* d) {
         Type(d, "edit111", "ab");
         Ok(d);
       }},
      {"Kelidon 2002", [](QWidget* d) { Ok(d); }},  // "You must enter a three-letter ID."
      {"Please Enter Your USER ID",
       [](QWidget* d) {
         Type(d, "edit111", "abc");
         Ok(d);
       }},
      {"Uninitialized System", Ok},
      {"CD ROM Drive Letter",
       [](QWidget* d) {
         Type(d, "edit111", "/media/cdrom");
         Ok(d);
       }},
      {"Data Base Text File Locations",
       [](QWidget* d) {
         Type(d, "edit118", "/corpora/tlg");
         Ok(d);
       }},
      {"User Preferences",
       [](QWidget* d) {
         d->findChild<QCheckBox*>("check103")->setChecked(false);
         Ok(d);
       }},
  });
  // The dialogs are modal and run inside this call, so the script that answers them has to exist
  // beforehand.
  EXPECT_EQ(shell.controller->HandleMessage(CM_START, 0), kDone);
  const std::vector<QString> titles = {"Please Enter Your USER ID", "Kelidon 2002",
                                       "Please Enter Your USER ID", "Uninitialized System",
                                       "CD ROM Drive Letter",       "Data Base Text File Locations",
                                       "User Preferences"};
  EXPECT_EQ(script.seen, titles);
  // The profiles are loaded afresh from disk, which proves that the answers were saved and to
  // whom: the text location and the cleared check box to abc, the drive to sys.
  config::UserProfile abc(shell.files());
  abc.SetUserId("abc");
  ASSERT_EQ(abc.Load(), 1);
  EXPECT_EQ(abc.HardDisk(config::Store::kTlgTexts), "/corpora/tlg");
  EXPECT_EQ(abc.Maximize(), 0);
  config::UserProfile sys(shell.files());
  sys.SetUserId("sys");
  ASSERT_EQ(sys.Load(), 1);
  EXPECT_EQ(sys.AutoselectionLocation(), "/media/cdrom");
}

// The system is already configured, so the drive is not asked for; only xyz is new. The setting is
// "yes" here and "Yes" in the test above, and both bring up the ID prompt.
TEST(ShellStart, UnknownUserSeesTheNewUserBox) {
  Shell shell;
  shell.Configure();
  shell.files().WriteString("Kelidon", "MultiUser", "yes", "KELIDON.INI");
  shell.Start();
  ModalScript script({
      {"Please Enter Your USER ID",
       [](QWidget* d) {
         Type(d, "edit111", "xyz");
         Ok(d);
       }},
      {"New User ID", Ok},
      {"Data Base Text File Locations", Ok},
      {"User Preferences", Ok},
  });
  EXPECT_EQ(shell.controller->HandleMessage(CM_START, 0), kDone);
  EXPECT_EQ(script.seen.size(), 4u);
  EXPECT_TRUE(std::filesystem::exists(shell.dir / "KELxyz.INI"));
}

TEST(ShellStart, CancelInTheFirstRunEndsTheProgram) {
  Shell shell;
  ModalScript script({{"Uninitialized System", Ok}, {"CD ROM Drive Letter", Cancel}});
  // Shown first, because a frame that was never visible would pass the check below without having
  // been closed.
  shell.frame.show();
  EXPECT_EQ(shell.controller->HandleMessage(CM_START, 0), kIdentificationCancelled);
  EXPECT_FALSE(shell.frame.isVisible()) << "the main window was closed";
  // Cancelling leaves no settings file behind, so nothing of the broken-off first run is kept.
  EXPECT_FALSE(std::filesystem::exists(shell.dir / "KELIDON.INI"));
}

TEST(ShellCommands, CheckMarksAndEnableStates) {
  Shell shell;
  shell.Configure("tlg");
  shell.controller->HandleMessage(CM_START, 0);
  using namespace kelidon::ui;
  // "tlg" in another case counts as the TLG for the corpus check, not for the check mark.
  EXPECT_TRUE(shell.Action(ID_CD_AUTO)->isChecked());
  EXPECT_FALSE(shell.Action(ID_CD_TLG)->isChecked());
  EXPECT_TRUE(shell.Action(ID_STANDARD)->isChecked());
  for (int command : {ID_NEXT_WINDOW, ID_CLOSE_ALL, ID_TILE_VERTICALLY})
    EXPECT_FALSE(shell.Action(command)->isEnabled()) << command;
  EXPECT_FALSE(shell.Action(ID_ACTIVATE_WORD_PROCESSOR)->isEnabled());
  EXPECT_FALSE(shell.Action(ID_DEFAULT_PREFERENCES)->isEnabled()) << "single-user";

  shell.frame.RunCommand(ID_CD_PHI5);
  EXPECT_TRUE(shell.Action(ID_CD_PHI5)->isChecked());
  EXPECT_FALSE(shell.Action(ID_CD_AUTO)->isChecked());
  // Read from the file rather than the profile in memory: choosing a corpus saves it at once.
  EXPECT_EQ(shell.files().GetString("Settings", "FavoriteCD", "", 64, "KELIDON.INI"), "PHI5");
  shell.frame.RunCommand(ID_BETA_CODE);
  EXPECT_TRUE(shell.Action(ID_BETA_CODE)->isChecked());
  EXPECT_TRUE(shell.controller->profile()->IsRawDisplay());
  // Set in memory only, without a save; the command follows the current profile.
  shell.controller->profile()->SetWordProcessor(config::kWordPerfect);
  EXPECT_TRUE(shell.Action(ID_ACTIVATE_WORD_PROCESSOR)->isEnabled());

  // With a document window open, the window commands come alive.
  shell.frame.mdi_area()->addSubWindow(new QWidget)->show();
  EXPECT_TRUE(shell.Action(ID_NEXT_WINDOW)->isEnabled());
  shell.frame.RunCommand(ID_CLOSE_ALL);
  EXPECT_TRUE(shell.frame.mdi_area()->subWindowList().isEmpty());
}

TEST(ShellCommands, OpenListsTheAuthorsOnceAndOpensTheChosenOne) {
  Shell shell;
  shell.Configure();
  shell.controller->HandleMessage(CM_START, 0);
  shell.frame.RunCommand(ui::ID_FILE_OPEN);
  QApplication::processEvents();
  auto* dialog = dynamic_cast<app::gui::AuthorSelectionDialog*>(
      shell.controller->tool(Tool::kAuthorSelection));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  ASSERT_EQ(dialog->list()->count(), 2);
  EXPECT_EQ(dialog->list()->item(0)->text(), "Homerus");
  EXPECT_TRUE(dialog->listed());

  // Shown again for the same corpus, the list is not refilled.
  QListWidgetItem* first = dialog->list()->item(0);
  shell.frame.RunCommand(ui::ID_FILE_OPEN);
  QApplication::processEvents();
  // Pointers are compared because a refilled list would show the same names in new items.
  EXPECT_EQ(dialog->list()->item(0), first);

  // OK without a selection only hides; with one it opens "[TLG0059] Plato" by name in a
  // text window, on his only work.
  dialog->list()->setCurrentItem(nullptr);
  dialog->accept();
  EXPECT_FALSE(dialog->isVisible());
  // The accept() above hid the dialog, so it is opened again before Plato, in row 1 after Homerus,
  // is chosen.
  shell.frame.RunCommand(ui::ID_FILE_OPEN);
  QApplication::processEvents();
  dialog->list()->setCurrentRow(1);
  dialog->accept();
  QMdiSubWindow* window = nullptr;
  // The title gets its colon only once the work is open. Up to 200 rounds, each sleeping 5 ms
  // after at most about 10 ms of events, give it roughly one to three seconds; on a timeout the
  // title check below fails and shows what was there.
  for (int i = 0; i < 200 && !(window && window->windowTitle().contains(':')); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
    window = shell.frame.mdi_area()->activeSubWindow();
  }
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "Plato: Apologia Socratis");
}

TEST(ShellCommands, RetryBoxRetriesAndCancels) {
  Shell shell;
  shell.Configure();
  shell.controller->HandleMessage(CM_START, 0);
  // Configure() wrote only a TLG, so this choice makes the corpus check fail and brings up the
  // box.
  shell.controller->profile()->SetChosenCorpus("PHI5");  // no PHI 5 anywhere
  {
    ModalScript script({{"Kelidon 2002", Cancel}});
    EXPECT_EQ(shell.controller->HandleMessage(CM_SEARCH_SPEC, 0), kCorpusUnusable);
    EXPECT_EQ(script.seen.size(), 1u);
  }
  {
    // Retry after the right corpus is chosen: the box ends with 0.
    ModalScript script({{"Kelidon 2002", [&](QWidget* d) {
                           // The corpus is corrected while the box is still open and before Retry
                           // is clicked, so the repeated check already sees the TLG.
                           shell.controller->profile()->SetChosenCorpus("TLG");
                           static_cast<QMessageBox*>(d)->button(QMessageBox::Retry)->click();
                         }}});
    EXPECT_EQ(shell.controller->HandleMessage(CM_RETRY_CORPUS, 0), kDone);
  }
}

}  // namespace
}  // namespace kelidon::app::gui
