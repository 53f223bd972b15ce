#pragma once
// "Select Author or Library": the modeless list of the current corpus's authors. It is
// filled once per corpus and opens the chosen author through the controller.

#include <QDialog>

#include "app/controller.h"

class QListWidget;

namespace kelidon::corpus::gui {
class SimpleComboBox;
}

namespace kelidon::app::gui {

class AuthorSelectionDialog : public QDialog, public app::ToolWindow {
  Q_OBJECT
 public:
  AuthorSelectionDialog(app::Controller& controller, QWidget* parent);

  // Shows the dialog on the controller's current author table; the list is filled once the
  // window is visible.
  void ShowTool(int flag) override;
  void HideTool() override { hide(); }

  QListWidget* list() const { return list_; }
  bool listed() const { return listed_; }

  void accept() override;
  void reject() override { hide(); }

 private:
  void FillWhenVisible();

  app::Controller& controller_;
  corpus::AuthorTable* table_ = nullptr;
  corpus::gui::SimpleComboBox* combo_;
  QListWidget* list_;
  bool listed_ = false;
  int listed_kind_ = -1;
};

}  // namespace kelidon::app::gui
