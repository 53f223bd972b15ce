/*
 * Gives the controller its Qt windows. The about and splash boxes run to their end inside the
 * call, while the tool windows are handed over behind the ToolWindow interface and stay Qt
 * children of the main window. CreateTool picks the dialog for a Tool value, and the ToolDialog
 * specialisations turn showing, hiding and text size changes into that dialog's own calls. Both
 * the frame and the dialogs are held through QPointer, so a window that has already been destroyed
 * reads as null. Texts opened by name go to a search window or a browse window, depending on the
 * name.
 */
#include "app/gui/desktop_windows.h"

#include <QEventLoop>
#include <QMessageBox>

#include "app/gui/about_box.h"
#include "app/gui/author_selection_dialog.h"
#include "browse/gui/browse_frame.h"
#include "canon/canon_hand_over.h"
#include "canon/gui/canon_lists_sheet.h"
#include "config/gui/profile_dialogs.h"
#include "config/identification.h"
#include "corpus/corpus_kind.h"
#include "search/gui/search_frame.h"
#include "search/gui/search_results_dialog.h"
#include "search/gui/search_spec_dialog.h"
#include "ui/string_table.h"
#include "wordindex/gui/tlg_word_index_old.h"
#include "wordindex/gui/word_index_window.h"

namespace kelidon::app::gui {
namespace {

// The canon code has its own constant for this message number; the build stops if the two ever
// differ.
static_assert(canon::kSearchFromCanonMessage == CM_SEARCH_FROM_CANON);

// A tool window as the Controller drives it; the window itself belongs to the main
// window, which may close first.
template <typename Dialog>
class ToolDialog : public ToolWindow {
 public:
  explicit ToolDialog(Dialog* dialog) : dialog_(dialog) {}
  // If the main window went first it has deleted its child and the pointer is null, so delete does
  // nothing; otherwise the dialog goes here. Either way it is deleted once.
  ~ToolDialog() override { delete dialog_.data(); }
  // There is no general body: each dialog type put into this template needs its own specialisation
  // of ShowTool, or the program does not link.
  void ShowTool(int flag) override;
  void HideTool() override {
    if (dialog_) dialog_->hide();
  }
  void TextSizeChanged() override {}

 private:
  QPointer<Dialog> dialog_;
};

template <>
void ToolDialog<search::gui::Csearch_spec_dlg>::ShowTool(int flag) {
  // The flag becomes a bool, and just the value 1 gives true.
  if (dialog_) dialog_->show_spec(flag == 1);
}

template <>
void ToolDialog<search::gui::Csearch_results_dlg>::ShowTool(int) {
  if (dialog_) dialog_->show_results();
}

template <>
void ToolDialog<wordindex::gui::WordIndexWindow>::ShowTool(int) {
  if (dialog_) dialog_->ShowIndex();
}
template <>
void ToolDialog<wordindex::gui::WordIndexWindow>::HideTool() {
  // This window is hidden through its own HideIndex, not through the plain hide() of the template.
  if (dialog_) dialog_->HideIndex();
}

template <>
void ToolDialog<wordindex::gui::WordIndexWindow>::TextSizeChanged() {
  if (dialog_) dialog_->ApplyTextSize();
}

template <>
void ToolDialog<canon::gui::Clstscdcn_sheet>::ShowTool(int) {
  if (dialog_) dialog_->ShowSheet();
}

template <>
void ToolDialog<wordindex::gui::TlgWordIndexOld>::ShowTool(int) {
  if (dialog_) dialog_->ShowIndex();
}
template <>
void ToolDialog<wordindex::gui::TlgWordIndexOld>::TextSizeChanged() {
  if (dialog_) dialog_->ApplyTextSize();
}

}  // namespace

int DesktopWindows::IdentifyUser(Controller& controller) {
  config::gui::QtProfileDialogs dialogs(frame_);
  auto identified =
      config::IdentifyUser(controller.ProfileFiles(), controller.multi_user(), dialogs);
  // On a non-zero result the controller keeps the profile it had, or none.
  if (identified.result != 0) return kIdentificationCancelled;
  controller.SetProfile(std::move(identified.profile));
  return kDone;
}

void DesktopWindows::ShowAbout() {
  AboutBox box(frame_);
  box.exec();
}

void DesktopWindows::RunSplash(Controller& controller) {
  // The splash's timers may fire while it is being shown, before a modal loop would run:
  // wait on its end instead of on exec().
  SplashBox splash(controller, frame_, splash_ms_);
  // Set by the slot if the box ends during show(). A quit() sent to a loop that is not yet running
  // is lost, and exec() would then wait for ever.
  bool finished = false;
  QEventLoop loop;
  QObject::connect(&splash, &QDialog::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  // The modality must be set before show() to take effect; exec() would have done this by itself.
  splash.setWindowModality(Qt::ApplicationModal);
  splash.show();
  if (!finished) loop.exec();
}

std::unique_ptr<ToolWindow> DesktopWindows::CreateTool(Tool tool, Controller& controller) {
  switch (tool) {
    case Tool::kAuthorSelection:
      // This dialog is a ToolWindow itself and needs no wrapper. No QPointer guards it, so the
      // controller that owns it must be destroyed before the frame.
      return std::make_unique<app::gui::AuthorSelectionDialog>(controller, frame_);
    case Tool::kSearchSpec:
      return std::make_unique<ToolDialog<search::gui::Csearch_spec_dlg>>(
          new search::gui::Csearch_spec_dlg(controller, frame_));
    case Tool::kSearchResults:
      return std::make_unique<ToolDialog<search::gui::Csearch_results_dlg>>(
          new search::gui::Csearch_results_dlg(controller, frame_));
    case Tool::kLatinIndex:
    case Tool::kGreekIndex:
      // One window class serves both indexes; the tool value decides which corpus it is given.
      return std::make_unique<ToolDialog<wordindex::gui::WordIndexWindow>>(
          new wordindex::gui::WordIndexWindow(
              controller, tool == Tool::kGreekIndex ? corpus::kTlgIndex : corpus::kLatinIndex,
              frame_));
    case Tool::kCanonLists:
      return std::make_unique<ToolDialog<canon::gui::Clstscdcn_sheet>>(
          new canon::gui::Clstscdcn_sheet(controller, frame_));
    case Tool::kTlgIndexOld:
      return std::make_unique<ToolDialog<wordindex::gui::TlgWordIndexOld>>(
          new wordindex::gui::TlgWordIndexOld(controller, frame_));
    default:
      return nullptr;  // the windows still to come are disabled (HasTool)
  }
}

bool DesktopWindows::OpenTextByName(std::string_view name) {
  if (!frame_ || !frame_->controller()) return false;
  // A .SCH file (named at start-up or dropped on the main window) is a search document.
  if (search::gui::Csearch_frame::IsSearchFileName(name))
    return frame_->OpenSearchFile(std::filesystem::path(std::string(name)));
  // A null window from Open is reported as false.
  return browse::gui::Cbrowse_frame::Open(*frame_->controller(), frame_->mdi_area(), name) !=
         nullptr;
}

}  // namespace kelidon::app::gui
