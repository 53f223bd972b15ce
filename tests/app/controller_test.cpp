/*
 * Drives the Controller mainly through HandleMessage and checks result codes, message boxes,
 * window events and the order in which tools are created, hidden and shown. The main window is a
 * RecordingDesktop that keeps events and boxes and hands out queued answers; the other windows are
 * fakes that write into one shared log, or are left out to test the headless paths. Each test has
 * its own temporary folder for settings, so no profile carries over. Most tests send CM_START
 * first, since it supplies the profile the corpus commands depend on, and then clear the logs so
 * that only the command under test is compared.
 */
#include "app/controller.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/corpus_fixture.h"
#include "support/recording_desktop.h"
#include "support/temp_dir.h"

namespace kelidon::app {
namespace {

using testing::RecordingDesktop;
using testing::TempDir;

// Compared character for character, including the run of four blanks between the sentences.
constexpr std::string_view kRetryText =
    "An author table could not be found.  Check to ensure that the proper CD-ROM is mounted.    "
    "If so, also check 'User File Information' (Options Menu) for correct file paths.";

// Tool windows that note what was asked of them into one shared log.
class FakeTool : public ToolWindow {
 public:
  // The log is borrowed, not owned. It belongs to FakeWindows, which the tests declare before the
  // Controller so that it is destroyed after it.
  FakeTool(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void ShowTool(int flag) override { log_->push_back("show " + name_ + " " + std::to_string(flag)); }
  void HideTool() override { log_->push_back("hide " + name_); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// Stands in for the application's windows and logs each request in call order, so one vector shows
// how identification, splash and tool creation follow each other.
class FakeWindows : public ControllerWindows {
 public:
  std::vector<std::string> log;
  // Any value but kDone makes IdentifyUser return it without setting a profile, as a cancelled
  // dialog would.
  int identify_result = kDone;

  int IdentifyUser(Controller& c) override {
    log.push_back("identify");
    if (identify_result != kDone) return identify_result;
    auto profile = std::make_unique<config::UserProfile>(c.ProfileFiles());
    profile->SetUserId("abc");
    // Differs from the default of 1, so tests can tell from the "show" event that the profile's
    // value was used.
    profile->SetMaximize(0);
    c.SetProfile(std::move(profile));
    return kDone;
  }
  void ShowAbout() override { log.push_back("about"); }
  void RunSplash(Controller& c) override {
    log.push_back("splash");
    // Sends a message from inside the handling of CM_START, so the Controller has to cope with the
    // nested call. This is what puts the "create" entries after "splash".
    c.HandleMessage(CM_CREATE_TOOLS, 0);
  }
  bool OpenTextByName(std::string_view name) override {
    log.push_back("open " + std::string(name));
    return true;
  }
  bool HasTool(Tool) const override { return true; }
  std::unique_ptr<ToolWindow> CreateTool(Tool t, Controller&) override {
    // Looked up with at(), which throws for a tool that is not listed, so a new Tool value needs
    // an entry here before a test can create it.
    static const std::map<Tool, std::string> kNames = {
        {Tool::kTlgIndexOld, "tlgold"}, {Tool::kLatinIndex, "latin"},
        {Tool::kGreekIndex, "greek"},   {Tool::kSearchResults, "results"},
        {Tool::kSearchSpec, "spec"},    {Tool::kCanonLists, "canon"},
        {Tool::kAuthorSelection, "authors"}};
    log.push_back("create " + kNames.at(t));
    return std::make_unique<FakeTool>(kNames.at(t), &log);
  }
};

// One controller takes the rows in order without ever getting CM_START, so it has neither profile
// nor windows. Each message must still return a definite code: unknown numbers such as 1234 give
// kNotHandled, and CM_OPEN accepts 0 to 2 but refuses 3 and -1.
TEST(ControllerMessages, AnswersEveryMessageWithoutWindows) {
  TempDir dir;
  RecordingDesktop desktop;
  Controller c(&desktop, config::ProfileFiles(dir.path()));
  struct Case {
    int message;
    std::intptr_t argument;
    int result;
  } before_start[] = {
      {CM_INIT, 0, kDone},          {CM_INIT_DONE, 0, kDone},       {CM_ABOUT, 0, kDone},
      {CM_EXIT, 0, kNotHandled},    {CM_FULL_WINDOW, 0, kNotHandled},
      {CM_WRONG_CORPUS, 0, kNotHandled}, {CM_CREATE_TOOLS, 0, kNotHandled},
      {CM_OPEN, 0, kDone},          {CM_OPEN, 1, kDone},            {CM_OPEN, 3, kBadArgument},
      {CM_OPEN, -1, kBadArgument},  {CM_OPEN, 2, kAuthorDialogShown},
      {CM_LATIN_INDEX, 0, kDone},   {CM_GREEK_INDEX, 0, kDone},     {CM_OPEN_AUTHOR, 0, kDone},
      {CM_SEARCH_SPEC, 0, kNoProfile}, {CM_SEARCH_FROM_CANON, 0, kNoProfile},
      {CM_CANON_LISTS, 0, kCorpusUnusable}, {CM_RETRY_CORPUS, 0, kCorpusUnusable},
      {1234, 0, kNotHandled},       {0, 0, kNotHandled},
  };
  for (const Case& k : before_start)
    EXPECT_EQ(c.HandleMessage(k.message, k.argument), k.result)
        << "message " << k.message << " argument " << k.argument;
  // A direct check reports the missing profile, whereas CM_RETRY_CORPUS above answers
  // kCorpusUnusable in the same state.
  EXPECT_EQ(c.CheckCorpus(corpus::kTlg), kNoProfile);
}

// With no ControllerWindows there is nobody to ask, so the start must supply the "sys" profile
// itself.
TEST(ControllerStart, HeadlessIdentificationTakesTheSystemProfileOnce) {
  TempDir dir;
  RecordingDesktop desktop;
  Controller c(&desktop, config::ProfileFiles(dir.path()));
  EXPECT_EQ(c.HandleMessage(CM_START, 0), kDone);
  ASSERT_NE(c.profile(), nullptr);
  EXPECT_EQ(c.profile()->UserId(), "sys");
  EXPECT_EQ(c.profile()->Load(), 1) << "a first run saves the new-profile defaults";
  EXPECT_EQ(desktop.events.front(), "show 0") << "Maximize defaults to 1";
  // A copy, not a reference, so the comparison below would notice any event the second start adds.
  const auto events = desktop.events;
  EXPECT_EQ(c.HandleMessage(CM_START, 0), kDone);
  EXPECT_EQ(desktop.events, events) << "the second start does nothing";
}

TEST(ControllerStart, WindowsIdentifyShowSplashAndCreateTools) {
  TempDir dir;
  RecordingDesktop desktop;
  FakeWindows windows;
  Controller c(&desktop, config::ProfileFiles(dir.path()), &windows);
  EXPECT_EQ(c.HandleMessage(CM_START, 0), kDone);
  // Only five tools are made at the start. The canon lists and the author selection are missing
  // here because they are not part of CM_CREATE_TOOLS.
  EXPECT_EQ(windows.log,
            (std::vector<std::string>{"identify", "splash", "create tlgold", "create latin",
                                      "create greek", "create results", "create spec"}));
  // The fake profile has Maximize 0, which gives "show 1"; the headless test has the default 1 and
  // gets "show 0".
  EXPECT_EQ(desktop.events, (std::vector<std::string>{"show 1", "focus"}));
  c.HandleMessage(CM_START, 0);
  // Seven is "identify", "splash" and the five "create" entries of the first start.
  EXPECT_EQ(windows.log.size(), 7u) << "no second identification or splash";

  // Without BETACONV.INI the tools are still made, after one warning without owner.
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Could not find conversion table:  Font initialization files not found.  Please "
            "rerun setup program.");
  EXPECT_EQ(desktop.boxes[0].type, kBoxOk | kIconExclamation);
  EXPECT_FALSE(desktop.boxes[0].owned);
  // The table object exists even when its files are missing, so callers have to ask usable() and
  // not just test for null.
  ASSERT_NE(c.font_table(), nullptr);
  EXPECT_FALSE(c.font_table()->usable());
}

TEST(ControllerStart, ShippedFontFilesLoadWithoutAWarning) {
  TempDir dir;
  std::string error;
  // The font files must be in the settings folder before CM_START, since the start is what loads
  // them.
  ASSERT_GT(betacode::InstallDefaultFontFiles(
                std::filesystem::path(KELIDON_SOURCE_DIR) / "betacode/data", dir.path(), &error),
            0)
      << error;
  RecordingDesktop desktop;
  FakeWindows windows;
  Controller c(&desktop, config::ProfileFiles(dir.path()), &windows);
  EXPECT_EQ(c.HandleMessage(CM_START, 0), kDone);
  EXPECT_TRUE(desktop.boxes.empty());
  ASSERT_NE(c.font_table(), nullptr);
  EXPECT_TRUE(c.font_table()->usable());
}

// The cancel code comes back from CM_START unchanged, and "close" is the only event, so the main
// window is neither shown nor focused first.
TEST(ControllerStart, CancelledIdentificationClosesTheMainWindow) {
  TempDir dir;
  RecordingDesktop desktop;
  FakeWindows windows;
  windows.identify_result = kIdentificationCancelled;
  Controller c(&desktop, config::ProfileFiles(dir.path()), &windows);
  EXPECT_EQ(c.HandleMessage(CM_START, 0), kIdentificationCancelled);
  EXPECT_EQ(desktop.events, (std::vector<std::string>{"close"}));
  // Creating tools is still refused afterwards, even though the fake windows offer every tool.
  EXPECT_EQ(c.HandleMessage(CM_CREATE_TOOLS, 0), kNotHandled);
}

TEST(ControllerTools, EachCommandHidesTheOtherTools) {
  TempDir dir;
  RecordingDesktop desktop;
  FakeWindows windows;
  Controller c(&desktop, config::ProfileFiles(dir.path()), &windows);
  c.HandleMessage(CM_START, 0);
  // Drops the entries of the start so that the lists below hold only what each command does.
  windows.log.clear();
  EXPECT_EQ(c.HandleMessage(CM_LATIN_INDEX, 0), kDone);
  // The tool being shown is not in the hide list, and the hiding comes before the showing.
  EXPECT_EQ(windows.log, (std::vector<std::string>{"hide tlgold", "hide greek", "hide spec",
                                                   "hide results", "show latin 0"}));
  windows.log.clear();
  EXPECT_EQ(c.HandleMessage(CM_OPEN, 2), kAuthorDialogShown);
  // The author selection is created on first use, after the five start-up tools are hidden. The
  // Latin index, shown by the previous command, is now among them.
  EXPECT_EQ(windows.log, (std::vector<std::string>{"hide tlgold", "hide latin", "hide greek",
                                                   "hide spec", "hide results",
                                                   "create authors", "show authors 0"}));
}

TEST(ControllerCorpus, ChosenCorpusOpensItsAuthors) {
  TempDir dir;
  RecordingDesktop desktop;
  FakeWindows windows;
  Controller c(&desktop, config::ProfileFiles(dir.path()), &windows);
  c.HandleMessage(CM_START, 0);
  desktop.boxes.clear();  // the start-up warning about the missing font tables
  ASSERT_TRUE(testing::WriteCorpus(dir / "tlg", testing::kSmallTlgSource));
  c.profile()->SetHardDisk(config::Store::kTlgTexts, (dir / "tlg").string());
  c.profile()->SetChosenCorpus("TLG");
  windows.log.clear();

  // Without an author dialog the message still answers kDone, so the empty log is the only sign
  // that nothing was opened.
  EXPECT_EQ(c.HandleMessage(CM_OPEN_AUTHOR, 0), kDone);
  EXPECT_TRUE(windows.log.empty()) << "no author dialog yet: nothing is opened";
  // Opening the dialog is what reads the author table; the checks below rely on it.
  EXPECT_EQ(c.HandleMessage(CM_OPEN, kOpenByAuthorDialog), kAuthorDialogShown);
  ASSERT_NE(c.author_table(), nullptr);
  EXPECT_EQ(c.author_table()->table_status(), corpus::kUsable);
  EXPECT_EQ(c.CheckCorpus(corpus::kCurrentSelection), kDone);
  EXPECT_EQ(c.HandleMessage(CM_OPEN_AUTHOR, 1), kDone);
  // The text is opened by a name made of the identifier in brackets and the author's display name.
  EXPECT_EQ(windows.log.back(), "open [TLG0059] Plato");

  // Choosing PHI 5 with the TLG at every location: another corpus, rebuilt and refused.
  c.profile()->SetChosenCorpus("PHI5");
  c.profile()->SetHardDisk(config::Store::kPhi5, (dir / "tlg").string());
  EXPECT_EQ(c.CheckCorpus(corpus::kCurrentSelection), kCorpusUnusable);
  EXPECT_EQ(c.author_table()->table_status(), corpus::kOtherCorpus);
  // Retry with the right corpus in place ends the box with 0 and a new table.
  c.profile()->SetChosenCorpus("TLG");
  // One queued answer is enough: the box is shown first, and the corpus is checked again only
  // after Retry.
  desktop.answers = {kButtonRetry};
  EXPECT_EQ(c.HandleMessage(CM_RETRY_CORPUS, 0), kDone);
  EXPECT_EQ(c.author_table()->detected_kind(), corpus::kTlg);
  // Boxes were cleared after the start, so this single box belongs to CM_RETRY_CORPUS. The refused
  // CheckCorpus above showed none.
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

TEST(ControllerCorpus, CurrentSelectionFollowsTheChosenCorpus) {
  TempDir dir;
  RecordingDesktop desktop;
  Controller c(&desktop, config::ProfileFiles(dir.path()));
  c.HandleMessage(CM_START, 0);
  struct Case {
    std::string_view chosen;
    // The kind expected for the chosen name. Lower case "tlg" is accepted, while an empty or
    // unknown name falls back to automatic selection.
    int kind;
  } cases[] = {{"", corpus::kAutoSelect}, {"tlg", corpus::kTlg}, {"PHI5", corpus::kPhi5},
               {"PHI6 / 7", corpus::kPhi6}, {"other", corpus::kAutoSelect}};
  for (const Case& k : cases) {
    c.profile()->SetChosenCorpus(std::string(k.chosen));
    // No corpus is installed, so the result is ignored: the test is about the kind stored in the
    // profile, which must be set even when the check finds nothing.
    c.CheckCorpus(corpus::kCurrentSelection);
    EXPECT_EQ(c.profile()->CurrentCorpusKind(), k.kind) << k.chosen;
  }
  // The chosen name is still "other" from the last case, so kTlg here shows that an explicit kind
  // wins over the stored choice.
  c.CheckCorpus(corpus::kTlg);
  EXPECT_EQ(c.profile()->CurrentCorpusKind(), corpus::kTlg);
}

TEST(ControllerCorpus, RetryBoxAsksUntilCancelled) {
  TempDir dir;
  RecordingDesktop desktop;
  Controller c(&desktop, config::ProfileFiles(dir.path()));
  c.HandleMessage(CM_START, 0);
  desktop.boxes.clear();  // the start-up warning about the missing font tables
  // Answers are used in order: two retries that fail again, then the cancel that ends the loop
  // with kCorpusUnusable.
  desktop.answers = {kButtonRetry, kButtonRetry, kButtonCancel};
  desktop.events.clear();
  EXPECT_EQ(c.HandleMessage(CM_RETRY_CORPUS, 0), kCorpusUnusable);
  ASSERT_EQ(desktop.boxes.size(), 3u);
  EXPECT_EQ(desktop.boxes[0].text, kRetryText);
  EXPECT_EQ(desktop.boxes[0].caption, "Kelidon 2002");
  EXPECT_EQ(desktop.boxes[0].type, kBoxRetryCancel | kIconExclamation);
  // Two wait and arrow pairs for three boxes: the corpus is searched once after each Retry, not
  // before the first box and not after Cancel.
  EXPECT_EQ(desktop.events, (std::vector<std::string>{"wait", "arrow", "wait", "arrow"}));
}

TEST(ControllerCorpus, FailedCheckEndsSearchCommandsWithItsResult) {
  TempDir dir;
  RecordingDesktop desktop;
  FakeWindows windows;
  Controller c(&desktop, config::ProfileFiles(dir.path()), &windows);
  c.HandleMessage(CM_START, 0);
  desktop.boxes.clear();  // the start-up warning about the missing font tables
  windows.log.clear();
  // No answers are queued, and each command ends after a single box with the result of the failed
  // check.
  EXPECT_EQ(c.HandleMessage(CM_SEARCH_SPEC, 0), kCorpusUnusable);
  EXPECT_EQ(c.HandleMessage(CM_SEARCH_FROM_CANON, 0), kCorpusUnusable);
  EXPECT_EQ(c.HandleMessage(CM_CANON_LISTS, 0), kCorpusUnusable);
  EXPECT_EQ(desktop.boxes.size(), 3u) << "one retry box each";
  // rfind with position 0 matches only at the start of the entry, so this fails for any "show ..."
  // entry but lets other kinds of entry pass.
  for (const std::string& entry : windows.log) EXPECT_EQ(entry.rfind("show", 0), std::string::npos) << entry;
}

TEST(ControllerPendingPosition, ANewDepositReplacesTheOld) {
  TempDir dir;
  // A null desktop is enough here, since depositing and taking a position involves no window.
  Controller c(nullptr, config::ProfileFiles(dir.path()));
  auto first = std::make_unique<text::PendingPosition>();
  first->position = 100;
  c.DepositPendingPosition(std::move(first));
  auto second = std::make_unique<text::PendingPosition>();
  second->work = 3;
  c.DepositPendingPosition(std::move(second));
  auto taken = c.TakePendingPosition();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->work, 3);
  // Only the first deposit set a position. Finding the default -1 shows that the second replaced
  // the first whole instead of being merged into it.
  EXPECT_EQ(taken->position, -1);
  // Taking hands over ownership and leaves nothing behind for a second taker.
  EXPECT_EQ(c.pending_position(), nullptr);
}

TEST(AppServices, ComposesTextsFromStringIds) {
  TempDir dir;
  RecordingDesktop desktop;
  Controller c(&desktop, config::ProfileFiles(dir.path()));
  c.ShowMessage(kBoxOk | kIconExclamation, 0, 106, 0, 108, /*owned=*/false);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  // Four blanks follow the colon here, against two in the start-up warning, so the two expected
  // texts are not interchangeable.
  EXPECT_EQ(desktop.boxes[0].text,
            "Could not find conversion table:    Font initialization files not found.  Please "
            "rerun setup program.");
  EXPECT_EQ(desktop.boxes[0].caption, "");
  EXPECT_FALSE(desktop.boxes[0].owned);
  c.ShowMessageNumber(kBoxOk, 104, 278, 42);
  EXPECT_EQ(desktop.boxes[1].text, "Occurrence:  42");
  // The call above names no owner setting, so a box is owned unless the caller says otherwise.
  EXPECT_TRUE(desktop.boxes[1].owned);

  std::string s;
  // The limit counts a terminator as in a C buffer: 8 leaves seven characters, so "Kelidon 2002"
  // is cut to "Kelidon".
  EXPECT_TRUE(c.LoadStringLimited(104, &s, 8));
  EXPECT_EQ(s, "Kelidon");
  EXPECT_FALSE(c.LoadStringLimited(99999, &s, 8));
  // An unknown id empties the string, so the text of the previous call cannot be mistaken for a
  // result.
  EXPECT_EQ(s, "");

  desktop.status = "Ready";
  c.AppendStatusText(" now");
  c.PrependStatusText("> ");
  EXPECT_EQ(desktop.status, "> Ready now");
  EXPECT_EQ(c.SetMainTitle(104), kDone);
  EXPECT_EQ(desktop.title, "Kelidon 2002");
  // From here on the calls that need the main window must report its absence through their result.
  desktop.has_main_window = false;
  EXPECT_EQ(c.SetMainTitle(104), kNoMainWindow);
  EXPECT_EQ(c.ShowMainWindow(kShowNormal), kNoMainWindow);
  EXPECT_EQ(c.FocusMainWindow(), kNoMainWindow);
}

}  // namespace
}  // namespace kelidon::app
