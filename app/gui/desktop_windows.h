#pragma once
// The controller's windows on Qt: identification dialogs, the about and splash boxes, the
// tool windows and the opening of texts by name.

#include <QPointer>

#include "app/controller.h"
#include "app/gui/main_frame.h"

namespace kelidon::app::gui {

class DesktopWindows : public ControllerWindows {
 public:
  explicit DesktopWindows(MainFrame* frame) : frame_(frame) {}

  int IdentifyUser(Controller& controller) override;
  void ShowAbout() override;
  void RunSplash(Controller& controller) override;
  std::unique_ptr<ToolWindow> CreateTool(Tool tool, Controller& controller) override;
  bool HasTool(Tool tool) const override {
    return tool == Tool::kAuthorSelection || tool == Tool::kSearchSpec ||
           tool == Tool::kSearchResults || tool == Tool::kLatinIndex || tool == Tool::kGreekIndex ||
           tool == Tool::kCanonLists || tool == Tool::kTlgIndexOld;
  }
  bool OpenTextByName(std::string_view name) override;

  // How long the splash box stays up; tests shorten it.
  void set_splash_ms(int ms) { splash_ms_ = ms; }

 private:
  QPointer<MainFrame> frame_;
  int splash_ms_ = 3000;
};

}  // namespace kelidon::app::gui
