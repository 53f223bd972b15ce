#pragma once
// The main window: an MDI frame with the menu, toolbar, accelerators and status bar, which
// turns application commands into controller messages.

#include <QMainWindow>
#include <QTimer>
#include <filesystem>
#include <map>
#include <span>
#include <string_view>

#include "export/gui/qt_application_launcher.h"
#include "ui/gui/command_target.h"
#include "ui/main_menu.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace kelidon::app {
class Controller;
}

namespace kelidon::app::gui {

class MainFrame : public QMainWindow {
  Q_OBJECT
 public:
  MainFrame();
  ~MainFrame() override;

  // The controller answers the application commands; set once it exists.
  void SetController(Controller* controller) {
    controller_ = controller;
    UpdateCommandStates();
  }
  Controller* controller() const { return controller_; }
  QMdiArea* mdi_area() const { return mdi_; }
  // The action of a command number (its data is the number), or null.
  QAction* action(int command) const;
  // Runs a command as a click on its menu item would.
  void RunCommand(int command);
  // Check marks and enable states, as before a menu is shown.
  void UpdateCommandStates();
  // Opens a .SCH file in a search window on its results page; false when there is no
  // profile yet or the file cannot be read (a message box has said why).
  bool OpenSearchFile(const std::filesystem::path& path);
  // Opens the document named on the command line: a .SCH file in a search window, a text
  // reference ("[TLG0012-001]") in a classic text window; anything else is refused with a
  // message that says what Kelidon opens. False when nothing was opened.
  bool OpenStartDocument(std::string_view name);
  static constexpr const char* kNotADocument =
      "is neither a text reference such as [TLG0012-001] nor a search file (.SCH).";
  // Opens a text reference in a classic text window (a reference named at start-up);
  // false when it cannot be opened (a message box has said why).
  bool OpenClassicText(std::string_view name);

 signals:
  // A command is about to run, from its menu item, toolbar button or key.
  void commandRun(int command);

 protected:
  // Keeps the keys working: command states are brought up to date just before a key is
  // matched against the accelerators, and the window a dialog was opened over gets the
  // keyboard back when the dialog closes.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Files dropped on the main window open as documents, like names given at start-up.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus(std::span<const ui::Menu> menus);
  // The menu bar of the active document window's kind, else the main one.
  void ShowMenuOfActiveWindow();
  // Brings the user's word processor up, starting it from its command when needed.
  void ActivateWordProcessor();
  void BuildToolbar();
  void BuildStatusBar();
  QAction* Action(int command);
  bool HandleApplicationCommand(int command);
  ui::gui::CommandState ApplicationCommandState(int command) const;
  ui::gui::CommandTarget* ActiveTarget() const;
  void ChooseCorpus(int command);
  void UpdateRecentTexts();
  void SetConversion(int command);
  // Every document window draws itself anew from the profile and the font table.
  void RepaintDocuments();
  // Document windows that are not minimized side by side (vertical tiles) or one above the
  // other (horizontal tiles), together filling the area.
  void Tile(Qt::Orientation orientation);
  // Document windows overlapping down and to the right, each keeping a size to read in, the
  // active one in front.
  void Cascade();
  // The Window menu's list of open windows, numbered, the active one checked.
  void FillWindowList(QMenu* menu);
  // Lays the minimized document windows side by side along the bottom of the area.
  void ArrangeIcons();
  // Whether the command's window exists in this program.
  bool ToolAvailable(int command) const;

  Controller* controller_ = nullptr;
  QMdiArea* mdi_;
  QToolBar* toolbar_ = nullptr;
  std::map<int, QAction*> actions_;
  QLabel* indicators_[3] = {};
  enum class DocumentMenu { kNone, kBrowse, kClassic, kSearch };
  DocumentMenu document_menu_ = DocumentMenu::kNone;
  QTimer state_timer_;
  // Dialogs, tool windows and popups shown so far: a hidden one hands the keyboard back
  // to its window only when no other has come up since.
  int windows_shown_ = 0;
  exporting::gui::QtApplicationLauncher launcher_;
};

}  // namespace kelidon::app::gui
