/*
 * Answers numbered messages by checking the corpus and showing, hiding or opening windows.
 * CM_START puts a profile in place, and CM_CREATE_TOOLS then loads the fonts and recent texts and
 * builds the tool windows. Corpus checks go through CheckCorpus, which leaves its table in
 * author_table_, while RetryCorpus repeats the check as long as the user asks for it. The profile,
 * the author table and the tool slots can all be empty, so a new command has to test them.
 */
#include "app/controller.h"

#include "corpus/corpus_kind.h"
#include "corpus/display_name.h"
#include "ui/string_table.h"

namespace kelidon::app {

// The search code has its own constants for these messages and HandleMessage uses the CM_ ones. If
// one set changes alone the build stops here, instead of a search message reaching the wrong case.
static_assert(search::kRetryCorpusMessage == CM_RETRY_CORPUS &&
              search::kFullWindowMessage == CM_FULL_WINDOW &&
              search::kWrongCorpusMessage == CM_WRONG_CORPUS &&
              search::kMessageNotHandled == kNotHandled);

Controller::Controller(Desktop* desktop, config::ProfileFiles files, ControllerWindows* windows)
    : AppServices(desktop, std::move(files)), windows_(windows) {}

Controller::~Controller() {
  // Everything that holds the profile goes before it.
  author_table_.reset();
  // The windows go while result_set_ still exists and while calls back into this object still
  // reach Controller's overrides.
  for (auto& t : tools_) t.reset();
  pending_.reset();
  profile_.reset();
}

int Controller::HandleMessage(int message, std::intptr_t argument, std::intptr_t /*extra*/) {
  switch (message) {
    case CM_ABOUT:
      if (windows_) windows_->ShowAbout();
      return kDone;
    case CM_INIT:
    case CM_INIT_DONE:
      return kDone;
    case CM_START:
      return Start();
    case CM_CREATE_TOOLS:
      CreateTools();
      return kNotHandled;
    case CM_OPEN:
      if (argument == 0 || argument == 1) return kDone;
      if (argument != kOpenByAuthorDialog) return kBadArgument;
      // No rule names CM_CHOOSE_AUTHOR, so this hides every window listed in HideToolsExcept.
      HideToolsExcept(CM_CHOOSE_AUTHOR);
      HandleMessage(CM_CHOOSE_AUTHOR, 0);
      return kAuthorDialogShown;
    case CM_CHOOSE_AUTHOR: {
      auto& dialog = tools_[static_cast<std::size_t>(Tool::kAuthorSelection)];
      if (!dialog && windows_) dialog = windows_->CreateTool(Tool::kAuthorSelection, *this);
      SetWaitCursor(true);
      // The result is not used: the dialog reads the table's status itself and starts the retry.
      // After this call author_table_ is null only when there is no profile.
      CheckCorpus(corpus::kCurrentSelection);
      if (dialog && author_table_) dialog->ShowTool(0);
      SetWaitCursor(false);
      return kDone;
    }
    case CM_OPEN_AUTHOR:
      if (tool(Tool::kAuthorSelection) && windows_) {
        const std::string name = AuthorReference(static_cast<int>(argument));
        if (!name.empty()) windows_->OpenTextByName(name);
      }
      return kDone;
    case CM_SEARCH_SPEC: {
      HideToolsExcept(CM_SEARCH_SPEC);
      const int check = CheckCorpus(corpus::kCurrentSelection);
      if (check != kDone) {
        RetryCorpus(corpus::kCurrentSelection);
        return check;
      }
      return ShowTool(message, Tool::kSearchSpec, 0);
    }
    case CM_SEARCH_FROM_CANON: {
      // Nothing is hidden here, unlike CM_SEARCH_SPEC, and the corpus is fixed to kTlg whatever
      // the File menu has chosen.
      const int check = CheckCorpus(corpus::kTlg);
      if (check != kDone) {
        RetryCorpus(corpus::kTlg);
        return check;
      }
      return ShowTool(message, Tool::kSearchSpec, 1);
    }
    case CM_RETRY_CORPUS:
      return RetryCorpus(corpus::kCurrentSelection);
    case CM_CANON_LISTS:
      HideToolsExcept(CM_CANON_LISTS);
      // A retry that passes goes on to show the lists, where the two search commands return the
      // first failure.
      if (CheckCorpus(corpus::kTlg) != kDone && RetryCorpus(corpus::kTlg) != kDone)
        return kCorpusUnusable;
      return ShowTool(message, Tool::kCanonLists, 0);
    case CM_LATIN_INDEX:
      HideToolsExcept(CM_LATIN_INDEX);
      return ShowTool(message, Tool::kLatinIndex, 0);
    case CM_GREEK_INDEX:
      HideToolsExcept(CM_GREEK_INDEX);
      return ShowTool(message, Tool::kGreekIndex, 0);
    case CM_EXIT:
    case CM_FULL_WINDOW:
    case CM_WRONG_CORPUS:
    default:
      return kNotHandled;
  }
}

int Controller::Start() {
  if (identification_started_) return kDone;
  // Set before identification starts, so a CM_START that arrives while its dialogs are open
  // returns at once.
  identification_started_ = true;
  multi_user_ = config::IsMultiUser(ProfileFiles());
  const int identified = windows_ ? windows_->IdentifyUser(*this) : IdentifyHeadless();
  // IdentifyUser has to install the profile through SetProfile; answering kDone without one counts
  // as cancelled.
  if (identified != kDone || !profile_) {
    CloseMainWindow();
    return identified != kDone ? identified : kIdentificationCancelled;
  }
  identification_done_ = true;
  ShowMainWindow(profile_->Maximize() == 1 ? kShowMaximized : kShowNormal);
  if (!splash_shown_) {
    splash_shown_ = true;
    if (windows_) {
      windows_->RunSplash(*this);
    } else {
      // RunSplash leads to this message by itself; without windows it has to be sent from here.
      HandleMessage(CM_CREATE_TOOLS, 0);
    }
    FocusMainWindow();
    splash_done_ = true;
  }
  return identification_done_ && splash_done_ ? kDone : identified;
}

int Controller::IdentifyHeadless() {
  auto profile = std::make_unique<config::UserProfile>(ProfileFiles());
  profile->SetUserId(std::string(config::kSystemUser));
  // A failed Load falls back to the defaults, so headless identification always succeeds.
  if (!profile->Load()) profile->SetNewProfileDefaults();
  profile_ = std::move(profile);
  return kDone;
}

int Controller::CreateTools() {
  // Leaving before LoadShared also leaves the recent texts unread, so the destructor does not
  // write them back.
  if (!profile_ || !desktop() || !desktop()->HasMainWindow()) return kNotHandled;
  if (LoadShared() == kNoFontTable) {
    // 106 and 108 are joined directly, without the usual two blanks.
    desktop()->MessageBox(std::string(ui::LoadString(ui::kIdNoConversionTable)) +
                              std::string(ui::LoadString(ui::kIdNoFontFiles)),
                          ui::LoadString(ui::kIdCaption), kBoxOk | kIconExclamation,
                          /*owned=*/false);
  }
  if (!windows_) return kNotHandled;
  for (Tool t : {Tool::kTlgIndexOld, Tool::kLatinIndex, Tool::kGreekIndex, Tool::kSearchResults,
                 Tool::kSearchSpec}) {
    // CreateTool may return null, so a slot can stay empty and users of tool() have to test it.
    tools_[static_cast<std::size_t>(t)] = windows_->CreateTool(t, *this);
  }
  return kNotHandled;
}

void Controller::HideToolsExcept(int message) {
  struct Rule {
    Tool tool;
    int kept_by;  // the message that leaves it shown, 0 for none
  };
  static constexpr Rule kRules[] = {
      {Tool::kCanonLists, CM_CANON_LISTS}, {Tool::kTlgIndexOld, 0},
      {Tool::kLatinIndex, CM_LATIN_INDEX}, {Tool::kGreekIndex, CM_GREEK_INDEX},
      {Tool::kSearchSpec, CM_SEARCH_SPEC}, {Tool::kSearchResults, 0},
  };
  for (const Rule& rule : kRules) {
    if (rule.kept_by == message) continue;
    if (ToolWindow* w = tool(rule.tool)) w->HideTool();
  }
}

int Controller::ShowTool(int /*message*/, Tool t, int flag) {
  auto& slot = tools_[static_cast<std::size_t>(t)];
  // The canon lists are created on first use; the other tools at start-up.
  if (!slot && t == Tool::kCanonLists && windows_) slot = windows_->CreateTool(t, *this);
  if (slot) slot->ShowTool(flag);
  return kDone;
}

int Controller::CheckCorpus(int kind) {
  if (!profile_) return kNoProfile;
  if (kind == corpus::kCurrentSelection) kind = corpus::KindForChosenCorpus(profile_->ChosenCorpus());
  profile_->SetCurrentCorpusKind(kind);
  // An unusable table is thrown away and built afresh below, which is how a retry notices that the
  // corpus has become readable. A table that is still usable stays, and only then do pointers
  // taken earlier remain valid.
  if (author_table_ && author_table_->CheckValidity(/*verify=*/true) != corpus::kUsable)
    author_table_.reset();
  if (!author_table_) author_table_ = std::make_unique<corpus::AuthorTable>(*profile_, kind);
  // An unusable table is kept in author_table_, so that callers can read the reason from
  // table_status().
  return author_table_->table_status() == corpus::kUsable ? kDone : kCorpusUnusable;
}

void Controller::OpenRecentText(int index) {
  if (!windows_ || index < 0 || index >= recent_texts().Count()) return;
  windows_->OpenTextByName(recent_texts().Entry(index));
}

std::string Controller::AuthorReference(int entry) const {
  if (!author_table_ || entry < 0 || entry >= author_table_->entry_count()) return {};
  return "[" + author_table_->entry_key(entry) + "] " +
         corpus::AuthorDisplayName(author_table_->entry_name(entry));
}

corpus::AuthorTable* Controller::CheckedAuthorTable(int* status) {
  const int check = CheckCorpus(corpus::kCurrentSelection);
  // A failed check gives the table's own status when there is a table, otherwise the code from
  // CheckCorpus. The returned pointer is non-null for an unusable table too, so callers have to
  // look at the status.
  if (status) *status = check == kDone ? 0 : author_table_ ? author_table_->table_status() : check;
  return author_table_.get();
}

void Controller::ShowSearchResults() {
  for (Tool t : {Tool::kTlgIndexOld, Tool::kSearchSpec})
    if (ToolWindow* w = tool(t)) w->HideTool();
  if (ToolWindow* w = tool(Tool::kSearchResults)) w->ShowTool(0);
}

// Built on first use and kept until the controller goes, so the reference stays valid across
// calls.
search::Csresults& Controller::ResultSet() {
  if (!result_set_) result_set_ = std::make_unique<search::Csresults>(ProfileFiles());
  return *result_set_;
}

std::string Controller::OutputFolder() const {
  return profile_ ? profile_->OutputFilesPath() : std::string();
}

// The box comes before the first check, so this is for callers whose own check has already failed.
// Without a Desktop the box answers Cancel and the loop ends at once.
int Controller::RetryCorpus(int kind) {
  for (;;) {
    const int button = ShowMessage(kBoxRetryCancel | kIconExclamation, ui::kIdCaption,
                                   ui::kIdNoAuthorTable, ui::kIdCheckCdMounted,
                                   ui::kIdCheckUserFileInformation);
    if (button != kButtonRetry) return kCorpusUnusable;
    SetWaitCursor(true);
    const int check = CheckCorpus(kind);
    SetWaitCursor(false);
    if (check == kDone) return kDone;
  }
}

}  // namespace kelidon::app
