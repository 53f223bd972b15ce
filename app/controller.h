#pragma once
// The one application controller: owns what lives for the whole run (the user's profile,
// the current corpus's author table, the tool windows) and answers the numbered
// application messages that menus and windows send.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/app_services.h"
#include "app/messages.h"
#include "browse/browse_host.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "search/search_host.h"
#include "search/sresults.h"
#include "text/pending_position.h"

namespace kelidon::app {

class Controller;

// The long-lived modeless tool windows, created hidden and hidden instead of closed.
enum class Tool : int {
  kTlgIndexOld,
  kLatinIndex,
  kGreekIndex,
  kSearchResults,
  kSearchSpec,
  kCanonLists,
  kAuthorSelection,  // created on first use, never hidden by the others
  kCount
};

class ToolWindow {
 public:
  virtual ~ToolWindow() = default;
  // `flag` is the window's mode (the Prepare Search dialog: 0 normal, 1 canon).
  virtual void ShowTool(int flag) = 0;
  virtual void HideTool() = 0;
  // The user changed the size of the text (the word index windows measure theirs again).
  virtual void TextSizeChanged() {}
};

// The windows the Controller drives; the desktop program implements them. Without them
// (the command-line program, tests) the Controller runs headless: identification takes
// the "sys" profile and no window is shown.
class ControllerWindows {
 public:
  virtual ~ControllerWindows() = default;
  // User identification with its dialogs: 0 when a usable profile is in place, 1 when
  // the user cancelled.
  virtual int IdentifyUser(Controller& controller) = 0;
  virtual void ShowAbout() = 0;
  // Shows the splash box until it closes; while it is up it sends CM_CREATE_TOOLS.
  virtual void RunSplash(Controller& controller) = 0;
  // A tool window, or null when this program has none of that kind yet.
  virtual std::unique_ptr<ToolWindow> CreateTool(Tool tool, Controller& controller) = 0;
  // Whether CreateTool makes a window of that kind: the commands that show the others
  // stay disabled.
  virtual bool HasTool(Tool tool) const = 0;
  // Opens a text reference ("[TLG0012] Homerus") in a new text window; false when no
  // window could be opened (the window layer has said why).
  virtual bool OpenTextByName(std::string_view name) = 0;
};

class Controller : public AppServices, public browse::BrowseHost, public search::SearchHost {
 public:
  Controller(Desktop* desktop, config::ProfileFiles files, ControllerWindows* windows = nullptr);
  ~Controller() override;

  int HandleMessage(int message, std::intptr_t argument, std::intptr_t extra = 0) override;

  config::UserProfile* profile() override { return profile_.get(); }
  // Replaces the profile (user identification creates it), and with it the author table
  // read for the old one.
  void SetProfile(std::unique_ptr<config::UserProfile> profile) {
    author_table_.reset();
    profile_ = std::move(profile);
  }
  // The author table of the last corpus check; callers fetch it again after each check,
  // since a check may replace it.
  corpus::AuthorTable* author_table() { return author_table_.get(); }
  // Opens recent text i by name in a new text window.
  void OpenRecentText(int index);
  // The name that opens an author of the table: "[TLG0012] Homerus"; empty for a bad index.
  std::string AuthorReference(int entry) const;
  // The profile's output folder, where the export save dialog opens.
  std::string OutputFolder() const override;
  bool multi_user() const { return multi_user_; }
  ToolWindow* tool(Tool t) const { return tools_[static_cast<std::size_t>(t)].get(); }
  // Whether the program has a window of the kind (made now or on first use).
  bool HasTool(Tool t) const { return windows_ && windows_->HasTool(t); }
  // Whether user identification has begun: New (which begins it) has nothing left to do.
  bool started() const { return identification_started_; }

  // 0 when the author table of the kind is usable, 2 when not, 17 without a profile.
  // Kind 11 stands for the corpus chosen on the File menu.
  int CheckCorpus(int kind);
  // Asks Retry/Cancel until the corpus check passes (0) or the user cancels (2).
  int RetryCorpus(int kind);

  void DepositPendingPosition(std::unique_ptr<text::PendingPosition> position) override {
    pending_ = std::move(position);
  }
  std::unique_ptr<text::PendingPosition> TakePendingPosition() override {
    return std::move(pending_);
  }
  const text::PendingPosition* pending_position() const { return pending_.get(); }

  // ---- What the browse windows take (the services are this Controller's own). ----
  betacode::FontTable* font_table() const override { return AppServices::font_table(); }
  text::TextServices* text_services() override { return this; }
  exporting::ExportServices* export_services() override { return this; }
  void SetWaitCursor(bool on) override { AppServices::SetWaitCursor(on); }
  int ShowMessage(unsigned type, int caption_id, int text_id1, int text_id2 = 0, int text_id3 = 0,
                  bool owned = true) override {
    return AppServices::ShowMessage(type, caption_id, text_id1, text_id2, text_id3, owned);
  }
  int ShowMessageNumber(unsigned type, int caption_id, int text_id, std::int64_t number) override {
    return AppServices::ShowMessageNumber(type, caption_id, text_id, number);
  }
  int ShowMessageText(unsigned type, int caption_id, std::string_view text) override {
    return AppServices::ShowMessageText(type, caption_id, text);
  }

  // ---- What the search windows take. ----
  corpus::AuthorTable* CurrentAuthorTable() override { return author_table_.get(); }
  corpus::AuthorTable* CheckedAuthorTable(int* status) override;
  search::Csresults& ResultSet() override;
  void SetStatusText(std::string_view text) override { AppServices::SetStatusText(text); }
  void PrependStatusText(std::string_view text) override { AppServices::PrependStatusText(text); }
  void Beep() override {
    if (desktop()) desktop()->Beep();
  }
  // Opens a text reference or file name in a new text window (the window layer reports
  // a name that cannot be opened); false without windows.
  bool OpenTextByName(std::string_view name) override {
    return windows_ && windows_->OpenTextByName(name);
  }
  int FocusMainWindow() override { return AppServices::FocusMainWindow(); }
  void ShowSearchResults() override;

 private:
  int Start();
  int CreateTools();
  int IdentifyHeadless();
  void HideToolsExcept(int message);
  int ShowTool(int message, Tool tool, int flag);

  ControllerWindows* windows_;
  std::unique_ptr<config::UserProfile> profile_;
  std::unique_ptr<corpus::AuthorTable> author_table_;
  bool multi_user_ = false;
  // Before the tools: the results window leaves the set's listeners as it goes.
  std::unique_ptr<search::Csresults> result_set_;
  std::array<std::unique_ptr<ToolWindow>, static_cast<std::size_t>(Tool::kCount)> tools_;
  bool splash_done_ = false;
  bool splash_shown_ = false;
  bool identification_started_ = false;
  bool identification_done_ = false;
  std::unique_ptr<text::PendingPosition> pending_;
};

}  // namespace kelidon::app
