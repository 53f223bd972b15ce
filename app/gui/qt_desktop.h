/*
 * Puts Desktop's window services on top of a QMainWindow that it refers to but does not own.
 */
#pragma once
// The window system's services for the engine, on Qt Widgets.

#include <QMainWindow>
#include <QPointer>

#include "app/desktop.h"

namespace kelidon::app::gui {

class QtDesktop : public Desktop {
 public:
  explicit QtDesktop(QMainWindow* main_window) : main_window_(main_window) {}

  int MessageBox(std::string_view text, std::string_view caption, unsigned type,
                 bool owned) override;
  void SetWaitCursor(bool on) override;
  void Beep() override;
  bool HasMainWindow() const override { return !main_window_.isNull(); }
  void SetMainTitle(std::string_view title) override;
  void ShowMainWindow(MainWindowShow mode) override;
  void FocusMainWindow() override;
  void CloseMainWindow() override;
  std::string ChooseSaveFile(bool rich, std::string_view folder) override;
  bool Put(std::string_view rich_text, std::string_view plain_text) override;
  std::string StatusText() const override;
  void SetStatusText(std::string_view text) override;

 private:
  // Becomes null by itself when the window is destroyed, so this object may outlive it.
  QPointer<QMainWindow> main_window_;
  // True while this object has an hourglass on Qt's cursor stack; SetWaitCursor alone changes it,
  // which keeps sets and restores paired.
  bool waiting_ = false;
};

}  // namespace kelidon::app::gui
