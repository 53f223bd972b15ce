/*
 * Checks the dialogs shown when a user is identified at start, and the commands that edit profiles
 * later. ScriptedDialogs stands in for the user: it answers from its fields and logs each numbered
 * dialog, while the profiles go to real settings files in a temporary directory. The tests compare
 * the logged order, then load the profiles again through a new UserProfile to see what reached the
 * disk. SetUserId comes before Load, since the user ID decides which file is read.
 */
#include "config/identification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kelidon::config {
namespace {

using testing::TempDir;

// Dialogs that answer from a script and log which dialog was shown: 113, 122, 116, 119,
// 109 and 107 by their numbers.
class ScriptedDialogs : public ProfileDialogs {
 public:
  // In the order shown, the cancelled dialog included.
  std::vector<int> shown;
  std::string user_id = "abc";
  int cancel_at = 0;  // the dialog that answers Cancel, 0 for none
  std::string cd = "/media/cdrom";
  std::string edited_phi5 = "/corpora/phi5";
  bool shown_normal = false;
  // Filled before the answer is given, so a cancelled preferences dialog leaves its flag here too.
  std::vector<bool> preference_show_flags;

  std::optional<std::string> AskUserId() override {
    if (!Show(113)) return std::nullopt;
    return user_id;
  }
  bool ConfirmUninitialized() override { return Show(122); }
  std::optional<std::string> AskCdLocation() override {
    if (!Show(116)) return std::nullopt;
    return cd;
  }
  bool ConfirmNewUser() override { return Show(119); }
  // On Cancel the profile is left untouched; otherwise the edit is made in the caller's profile
  // before true is returned, as OK in a real dialog would do.
  bool EditLocations(UserProfile& p) override {
    if (!Show(109)) return false;
    p.SetHardDisk(Store::kPhi5, edited_phi5);
    return true;
  }
  bool EditPreferences(UserProfile& p, bool show_main_window) override {
    preference_show_flags.push_back(show_main_window);
    if (!Show(107)) return false;
    p.SetWordProcessor(kWordPerfect);
    return true;
  }
  // Has no number and asks nothing, so it stays out of the log and cannot be cancelled.
  void ShowMainWindowNormal() override { shown_normal = true; }

 private:
  // Logs first and answers after, so a test can tell a dialog that was cancelled from one that was
  // never reached.
  bool Show(int dialog) {
    shown.push_back(dialog);
    return dialog != cancel_at;
  }
};

void MakeMultiUser(const ProfileFiles& files) {
  files.WriteString("Kelidon", "MultiUser", "Yes", kMainSettingsFile);
}

// Gives the "sys" profile, which holds the defaults, a CD location of its own. "/cd" differs from
// the scripted "/media/cdrom", so a test can tell inherited values from answered ones.
void ConfigureDefault(const ProfileFiles& files) {
  UserProfile sys(files);
  sys.SetUserId("sys");
  sys.SetAutoselectionLocation("/cd");
  sys.SetNewProfileDefaults();
}

// The second argument of IdentifyUser says whether the installation is multi-user. Here it is
// false, so no user ID is asked for and the "sys" profile itself is handed back.
TEST(Identification, ConfiguredSingleUserStartsWithoutAnyDialog) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  ConfigureDefault(files);
  ScriptedDialogs dialogs;
  auto r = IdentifyUser(files, false, dialogs);
  EXPECT_EQ(r.result, 0);
  ASSERT_NE(r.profile, nullptr);
  EXPECT_EQ(r.profile->UserId(), "sys");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(Identification, NewMultiUserInstallationAsksEverythingButTheNewUserBox) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  MakeMultiUser(files);
  ScriptedDialogs dialogs;
  auto r = IdentifyUser(files, true, dialogs);
  ASSERT_EQ(r.result, 0);
  // The user ID is asked first, then the missing defaults are set up (122, 116), and last the
  // user's own locations and preferences (109, 107).
  EXPECT_EQ(dialogs.shown, (std::vector<int>{113, 122, 116, 109, 107}));
  EXPECT_TRUE(dialogs.shown_normal);
  // The defaults went to KELIDON.INI, the user's own profile to KELabc.INI.
  UserProfile sys(files);
  sys.SetUserId("sys");
  ASSERT_EQ(sys.Load(), 1);
  EXPECT_EQ(sys.CompactDisk(Store::kTlgTexts), "/media/cdrom");
  // The scripted preferences choose kWordPerfect, but that edit belongs to abc: the defaults must
  // have been saved without it.
  EXPECT_EQ(sys.WordProcessorValue(), kNoWordProcessor);
  UserProfile abc(files);
  abc.SetUserId("abc");
  ASSERT_EQ(abc.Load(), 1);
  EXPECT_EQ(abc.HardDisk(Store::kPhi5), "/corpora/phi5");
  EXPECT_EQ(abc.WordProcessorValue(), kWordPerfect);
  EXPECT_EQ(abc.OutputFile(), abc.OutputFilesPath() + "textout.abc");
}

TEST(Identification, UnknownUserStartsFromTheDefaultProfile) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  MakeMultiUser(files);
  ConfigureDefault(files);
  ScriptedDialogs dialogs;
  dialogs.user_id = "A1B";
  auto r = IdentifyUser(files, true, dialogs);
  ASSERT_EQ(r.result, 0);
  // With defaults on file, 122 and 116 are left out and 119 asks about the new user instead.
  EXPECT_EQ(dialogs.shown, (std::vector<int>{113, 119, 109, 107}));
  EXPECT_EQ(r.profile->UserId(), "A1B");
  EXPECT_EQ(r.profile->CompactDisk(Store::kPhi5), "/cd") << "the default values";
  EXPECT_EQ(r.profile->LastFileName(), "KELA1B.INI");
  EXPECT_EQ(dialogs.preference_show_flags, (std::vector<bool>{true}));
}

// The defaults are saved between 116 and 109: a Cancel up to 116 leaves no default profile, a
// later one leaves it whole. The single-user rows follow the same rule.
TEST(Identification, CancelEndsItAndLeavesOnlyWholeFiles) {
  struct Case {
    bool multi;
    int cancel_at;
    bool default_saved;
  } cases[] = {
      {true, 113, false}, {true, 122, false}, {true, 116, false},
      {true, 109, true},  {true, 107, true},  {false, 122, false},
      {false, 109, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const ProfileFiles files(dir.path());
    ScriptedDialogs dialogs;
    dialogs.cancel_at = c.cancel_at;
    auto r = IdentifyUser(files, c.multi, dialogs);
    EXPECT_EQ(r.result, 1) << "cancel at " << c.cancel_at;
    EXPECT_EQ(r.profile, nullptr);
    UserProfile sys(files);
    sys.SetUserId("sys");
    // Load gives 1 when it finds a saved profile and 0 when there is none.
    EXPECT_EQ(sys.Load(), c.default_saved ? 1 : 0) << "cancel at " << c.cancel_at;
    if (c.default_saved) {
      EXPECT_NE(dir.Read("KELIDON.INI").find("LastKnownCD="), std::string::npos)
          << "the default profile is saved whole";
    }
    // Holds even for a Cancel at 107, when the locations of 109 were already accepted: the user's
    // file is not written half finished.
    EXPECT_FALSE(std::filesystem::exists(dir / "KELabc.INI")) << "cancel at " << c.cancel_at;
  }
}

TEST(ProfileCommands, DefaultPreferencesLeaveTheUsersOwnSettingsInForce) {
  TempDir dir;
  const ProfileFiles files(dir.path());
  MakeMultiUser(files);
  ConfigureDefault(files);
  UserProfile user(files);
  user.SetUserId("abc");
  user.SetAutoselectionLocation("/cd");
  user.SetNewProfileDefaults();
  // Differs from the kWordPerfect the script will choose, so an edit landing in the wrong profile
  // would show.
  user.SetWordProcessor(kAmiPro);
  user.Save();

  ScriptedDialogs dialogs;
  EditDefaultPreferences(user, true, dialogs);
  EXPECT_EQ(user.UserId(), "abc");
  EXPECT_EQ(user.WordProcessorValue(), kAmiPro);
  // During identification this flag is true; editing the defaults later passes false.
  EXPECT_EQ(dialogs.preference_show_flags, (std::vector<bool>{false}));
  UserProfile sys(files);
  sys.SetUserId("sys");
  sys.Load();
  EXPECT_EQ(sys.WordProcessorValue(), kWordPerfect);

  // Single-user installations have no default profile to edit.
  dialogs.shown.clear();
  EditDefaultLocations(user, false, dialogs);
  EXPECT_TRUE(dialogs.shown.empty());
  EditUserLocations(user, dialogs);
  EXPECT_EQ(dialogs.shown, (std::vector<int>{109}));
  // Reads the file again, so the next check proves that the edit was saved and not merely held in
  // memory.
  user.Load();
  EXPECT_EQ(user.HardDisk(Store::kPhi5), "/corpora/phi5");
}

TEST(ProfileInput, UserIdsAndCdLocations) {
  // An ID has exactly three characters. The first entry spells out std::pair because the bare
  // braces after it take their type from it.
  for (auto [text, ok] : {std::pair{"abc", true}, {"A1B", true}, {"ab", false}, {"abcd", false},
                          {"", false}})
    EXPECT_EQ(IsValidUserId(text), ok) << text;
#ifdef _WIN32
  // A lone letter becomes a drive root in lower case; a digit names no drive and is refused.
  EXPECT_EQ(CdLocationFromInput("D"), "d:\\");
  EXPECT_EQ(CdLocationFromInput("1:"), std::nullopt);
#else
  // Blanks around a path are trimmed, and an input of blanks alone counts as none.
  EXPECT_EQ(CdLocationFromInput("  /media/cdrom "), "/media/cdrom");
  EXPECT_EQ(CdLocationFromInput("   "), std::nullopt);
#endif
  EXPECT_EQ(DefaultWordProcessorPath(0), "");
  EXPECT_EQ(DefaultWordProcessorPath(7), "");
}

}  // namespace
}  // namespace kelidon::config
