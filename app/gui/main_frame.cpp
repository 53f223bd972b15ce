/*
 * Runs the main window around an MDI area of documents. One QAction per command number is shared
 * by menus, toolbar and shortcuts, and triggering it leads to RunCommand, which offers the command
 * to the active document first and then to the application. UpdateCommandStates asks the same two
 * in the same order whether a command is enabled or checked. The menu bar is rebuilt when a
 * different kind of document becomes active. The controller is attached after construction and has
 * a profile only once the user is identified, so either can still be null when these methods run.
 */
#include "app/gui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include "app/controller.h"
#include "betacode/gui/choose_fonts_dialog.h"
#include "classic/gui/kelidon_frame.h"
#include "config/gui/profile_dialogs.h"
#include "config/identification.h"
#include "config/text_size.h"
#include "corpus/corpus_kind.h"
#include "export/gui/shared_printer.h"
#include "export/word_processor.h"
#include "search/gui/search_frame.h"
#include "text/text_reference.h"
#include "ui/commands.h"
#include "ui/gui/qt_text.h"
#include "ui/main_menu.h"
#include "ui/string_table.h"
#include "wordindex/gui/concordance_explanation.h"

namespace kelidon::app::gui {
namespace {

using namespace kelidon::ui;

using ui::gui::FromUtf8;

// Looks the command up in a small table and prefers the desktop theme's icon, with the style's
// standard picture as the fallback. An unlisted command gets a null icon, and its toolbar button
// then shows its text.
QIcon ToolbarIcon(QStyle* style, int command) {
  struct Icon {
    int command;
    const char* theme;
    QStyle::StandardPixmap fallback;
  };
  static constexpr Icon kIcons[] = {
      {ID_FILE_OPEN, "document-open", QStyle::SP_DialogOpenButton},
      {ID_COPY, "edit-copy", QStyle::SP_FileDialogContentsView},
      {ID_FILE_PRINT, "document-print", QStyle::SP_DriveFDIcon},
      {ID_ACTIVATE_WORD_PROCESSOR, "accessories-text-editor", QStyle::SP_DesktopIcon},
      {ID_FIND_PREVIOUS, "go-up", QStyle::SP_ArrowUp},
      {ID_FIND, "edit-find", QStyle::SP_FileDialogContentsView},
      {ID_FIND_NEXT, "go-down", QStyle::SP_ArrowDown},
      {ID_BEGINNING_OF_WORK, "go-first", QStyle::SP_MediaSkipBackward},
      {ID_GO_BACK, "go-previous", QStyle::SP_ArrowBack},
      {ID_JUMP, "go-jump", QStyle::SP_ArrowForward},
      {ID_END_OF_WORK, "go-last", QStyle::SP_MediaSkipForward},
      {ID_WINDOW_CASCADE, "", QStyle::SP_TitleBarNormalButton},
      {ID_TILE_VERTICALLY, "", QStyle::SP_ToolBarHorizontalExtensionButton},
      {ID_WINDOW_TILE_HORZ, "", QStyle::SP_ToolBarVerticalExtensionButton},
      {ID_NEXT_WINDOW, "", QStyle::SP_BrowserReload},
      {ID_FILE_CLOSE, "window-close", QStyle::SP_DialogCloseButton},
      {ID_CLOSE_ALL, "", QStyle::SP_DialogDiscardButton},
      {ID_SEARCH_SPEC, "system-search", QStyle::SP_FileDialogDetailedView},
      {ID_SEARCH_RESULTS, "", QStyle::SP_FileDialogListView},
      {ID_TLG_WORD_INDEX_OLD, "", QStyle::SP_FileDialogInfoView},
      {ID_APP_ABOUT, "help-about", QStyle::SP_MessageBoxInformation},
  };
  for (const Icon& icon : kIcons) {
    if (icon.command != command) continue;
    return QIcon::fromTheme(icon.theme, style->standardIcon(icon.fallback));
  }
  return {};
}

// Commands that no window of this program answers yet stay disabled.
bool IsApplicationCommand(int command) {
  // This is the starting value of a command's enabled state when the active document does not
  // answer for it. Document commands such as ID_COPY or ID_FIND are absent, so they are grey
  // unless the active document enables them.
  switch (command) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_OPEN_BROWSE_WINDOW:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
    case ID_CANON_LISTS:
    case ID_SEARCH_SPEC:
    case ID_SEARCH_RESULTS:
    case ID_TLG_WORD_INDEX_OLD:
    case ID_LATIN_WORD_INDEX:
    case ID_GREEK_WORD_INDEX:
    case ID_TILE_VERTICALLY:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
    case ID_NEXT_WINDOW:
    case ID_CLOSE_ALL:
    case ID_FILE_CLOSE:
    case ID_CD_PHI5:
    case ID_CD_PHI6:
    case ID_CD_TLG:
    case ID_CD_AUTO:
    case ID_STANDARD:
    case ID_BETA_CODE:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
    case ID_USER_FILE_INFORMATION:
    case ID_USER_PREFERENCES:
    case ID_DEFAULT_FILE_INFORMATION:
    case ID_DEFAULT_PREFERENCES:
    case ID_ACTIVATE_WORD_PROCESSOR:
    case ID_CHOOSE_FONTS:
    case ID_EXPLAIN_CONCORDANCE:
    case ID_EXPLAIN_LATIN_INDEX:
    case ID_FILE_PRINT_SETUP:
    case ID_NEW_SEARCH:
    case ID_OPEN_SEARCH:
    case ID_MARGIN_CITATIONS:
    case ID_MARGIN_CITATIONS_IN_COPIES:
    case ID_TEXT_LARGER:
    case ID_TEXT_SMALLER:
    case ID_TEXT_NORMAL_SIZE:
      return true;
    default:
      // The recent texts and the window list are ranges of numbers, with both ends included.
      return (command >= ID_RECENT_FIRST && command <= ID_RECENT_LAST) ||
             (command >= ID_WINDOW_LIST_FIRST && command <= ID_WINDOW_LIST_LAST);
  }
}

}  // namespace

MainFrame::MainFrame() {
  setWindowTitle("Kelidon");
  setWindowIcon(QIcon(":/kelidon.svg"));
  mdi_ = new QMdiArea(this);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  BuildActions();
  BuildMenus(MainMenu());
  BuildToolbar();
  BuildStatusBar();
  setAcceptDrops(true);
  // Installed on the application, not on the frame, because eventFilter has to see key presses and
  // hiding windows in the dialogs and tool windows too.
  QApplication::instance()->installEventFilter(this);
  // The signal also comes with a null window, for instance when the last document closes. The menu
  // is changed before the states are set, so that actions first created for the new menu get their
  // state at once.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    ShowMenuOfActiveWindow();
    UpdateCommandStates();
    // The keys go to the text, not to the window's frame.
    if (sub && sub->widget()) sub->widget()->setFocus(Qt::OtherFocusReason);
  });
  // Toolbar buttons follow the active window's state as it changes (the menus update
  // themselves when they open).
  state_timer_.setInterval(250);
  // Runs four times a second, so it is skipped while another window has the focus; a shortcut
  // pressed there refreshes the states through eventFilter.
  connect(&state_timer_, &QTimer::timeout, this, [this] {
    if (isActiveWindow()) UpdateCommandStates();
  });
  state_timer_.start();
  UpdateCommandStates();  // the toolbar starts with the window's commands disabled
  resize(1100, 760);
}

MainFrame::~MainFrame() {
  // The application object outlives the frame, so the filter installed in the constructor is taken
  // out again.
  QApplication::instance()->removeEventFilter(this);
  // The document windows close while the frame is half destroyed: their activation
  // changes must not reach it.
  disconnect(mdi_, nullptr, this, nullptr);
}

// Finds the command's action or creates it. There is a single action per command, so a state, text
// or icon set on it shows in each menu and on the toolbar alike.
QAction* MainFrame::Action(int command) {
  auto it = actions_.find(command);
  if (it != actions_.end()) return it->second;
  auto* action = new QAction(this);
  action->setData(command);
  // "Prompt\nTip": the status-bar prompt, then the tool tip of toolbar commands.
  const QString prompt = FromUtf8(LoadString(command));
  const auto parts = prompt.split('\n');
  // A string "Opens a text\nOpen" gives the status tip "Opens a text" and the tool tip "Open".
  // Without a line break the tool tip is left to Qt, which takes it from the action's text.
  action->setStatusTip(parts.value(0));
  if (parts.size() > 1) action->setToolTip(parts.value(1));
  connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  addAction(action);  // accelerators work whether or not a menu shows the command
  actions_[command] = action;
  return action;
}

// Looks up without creating: the result is null for a command that no menu, toolbar or accelerator
// has asked for.
QAction* MainFrame::action(int command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::BuildActions() {
  // The keys are collected per command first, because setShortcuts replaces the whole list:
  // setting them one at a time would leave just the last key of a command that has several.
  std::map<int, QList<QKeySequence>> keys;
  for (const Accelerator& a : Accelerators())
    keys[a.command].append(QKeySequence(FromUtf8(a.keys)));
  for (const auto& [command, sequences] : keys) {
    QAction* action = Action(command);
    action->setShortcuts(sequences);
    // With this context the keys also work while a tool window or dialog of the program has the
    // focus.
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  // UpdateCommandStates sets check marks on checkable actions alone. Qt flips the mark itself on a
  // click, and the next state update puts back what the settings or the document really say.
  for (int command :
       {ID_CD_PHI5, ID_CD_PHI6, ID_CD_TLG, ID_CD_AUTO, ID_STANDARD, ID_BETA_CODE, ID_VIEW_TOOLBAR,
        ID_VIEW_STATUS_BAR, ID_CONCORDANCE_VIEW, ID_TEXT_VIEW_NO_REPOSITION, ID_MARGIN_CITATIONS,
        ID_MARGIN_CITATIONS_IN_COPIES})
    Action(command)->setCheckable(true);
}

void MainFrame::ActivateWordProcessor() {
  config::UserProfile* profile = controller_ ? controller_->profile() : nullptr;
  if (!profile) return;
  exporting::Cwordproc bridge(*profile, launcher_);
  // A result of 0 means that no word processor could be activated, and the user is told.
  if (bridge.activate() == 0)
    controller_->ShowMessage(kBoxOk | kIconExclamation, kIdCaption, kIdWordProcessorNotFound, 0, 0,
                             false);
}

// Chooses the menu bar for the active window. The two particular frame classes are tested before
// the general CommandTarget test, since a search or classic window whose content is also a target
// would otherwise get the browse menu. Without an active window all tests fail and the main menu
// is used.
void MainFrame::ShowMenuOfActiveWindow() {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  const DocumentMenu menu = qobject_cast<search::gui::Csearch_frame*>(sub) ? DocumentMenu::kSearch
                            : qobject_cast<classic::gui::CKELIDONFrame*>(sub)
                                ? DocumentMenu::kClassic
                            : ActiveTarget() ? DocumentMenu::kBrowse
                                             : DocumentMenu::kNone;
  // Going between two windows of the same kind keeps the menu bar as it is. The second test forces
  // a build when the bar is still empty.
  if (menu == document_menu_ && !menuBar()->actions().isEmpty()) return;
  document_menu_ = menu;
  // The command actions are children of the frame, so they survive the clearing and are put into
  // the new menus again.
  menuBar()->clear();
  BuildMenus(menu == DocumentMenu::kSearch    ? SearchWindowMenu()
             : menu == DocumentMenu::kClassic ? ClassicMenu()
             : menu == DocumentMenu::kBrowse  ? BrowseMenu()
                                              : MainMenu());
}

void MainFrame::BuildMenus(std::span<const Menu> menus) {
  for (const Menu& menu : menus) {
    QMenu* qmenu = menuBar()->addMenu(FromUtf8(menu.title));
    // The states are renewed just before the menu appears, so an open menu does not depend on the
    // timer.
    connect(qmenu, &QMenu::aboutToShow, this, &MainFrame::UpdateCommandStates);
    // A std::function, because the lambda has to call itself for submenus. It captures by
    // reference and must not be kept beyond this pass of the loop.
    std::function<void(QMenu*, std::span<const MenuItem>)> fill =
        [&](QMenu* into, std::span<const MenuItem> items) {
          for (const MenuItem& item : items) {
            // The submenu is tested first, so the command number of an item that has one is not
            // looked at.
            if (!item.submenu.empty()) {
              QMenu* sub = into->addMenu(FromUtf8(item.text));
              fill(sub, item.submenu);
            } else if (item.command == 0) {
              into->addSeparator();
            } else if (item.command == kWindowListPlaceholder) {
              // The menu pointer is captured by value because this slot runs long after the
              // building is over. The list is made anew at each opening, since windows and their
              // titles change in between.
              connect(into, &QMenu::aboutToShow, this, [this, into] { FillWindowList(into); });
            } else if (item.command == kRecentTextsPlaceholder) {
              // The whole range of recent entries is created now, with just the first one visible.
              // UpdateRecentTexts later fills in the texts and shows as many as are needed.
              for (int command = ID_RECENT_FIRST; command <= ID_RECENT_LAST; ++command) {
                QAction* action = Action(command);
                action->setVisible(command == ID_RECENT_FIRST);
                into->addAction(action);
              }
            } else {
              // As the action is shared, it takes the text of the menu built last, even where an
              // earlier menu worded the same command differently.
              QAction* action = Action(item.command);
              // "&Open...\tF8": Qt shows the text after the TAB as the key.
              action->setText(FromUtf8(item.text));
              into->addAction(action);
            }
          }
        };
    fill(qmenu, menu.items);
  }
}

void MainFrame::BuildToolbar() {
  toolbar_ = addToolBar("Toolbar");
  toolbar_->setObjectName("toolbar175");
  // Makes a run of zeros give one separator: the commands 5, 0, 0, 7 become a button, one
  // separator and a button.
  bool separated = false;
  for (int command : MainToolbar()) {
    if (command == 0) {
      if (!separated) toolbar_->addSeparator();
      separated = true;
      continue;
    }
    QAction* action = Action(command);
    action->setIcon(ToolbarIcon(style(), command));
    // A command that is in no menu has no text yet, so its tool tip serves. This relies on the
    // menus having been built before the toolbar.
    if (action->text().isEmpty()) action->setText(action->toolTip());
    toolbar_->addAction(action);
    separated = false;
  }
}

void MainFrame::BuildStatusBar() {
  statusBar()->showMessage(FromUtf8(LoadString(kIdReady)));
  const char* names[3] = {"CAP", "NUM", "SCRL"};
  for (int i = 0; i < 3; ++i) {
    indicators_[i] = new QLabel(names[i], this);
    indicators_[i]->setEnabled(false);  // lock states are not readable portably
    indicators_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Permanent widgets stay visible at the right while the prompts of menu commands come and go
    // on the left.
    statusBar()->addPermanentWidget(indicators_[i]);
  }
}

// Sees the events of the whole application. It refreshes the command states before a shortcut is
// matched and returns the keyboard to the owner when a dialog, tool window or menu goes away. It
// just watches: the event always goes on to the base class.
bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // Qt sends this event before it looks for a matching shortcut, so the states set here decide
    // whether the key acts.
    case QEvent::ShortcutOverride:
      // A disabled action's key does nothing, and the states otherwise follow only when a
      // menu opens or the timer fires: a selection made a moment ago must enable Copy now.
      UpdateCommandStates();
      break;
    case QEvent::Show:
    case QEvent::Hide: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Show and Hide also arrive for ordinary child widgets, and for the frame itself; neither is
      // a window that took the keyboard from its owner.
      if (!widget || !widget->isWindow() || widget == this) break;
      const Qt::WindowType type = widget->windowType();
      // Other kinds, such as tool tips, are left out: they come and go without taking the
      // keyboard.
      if (type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool && type != Qt::Popup) break;
      if (event->type() == QEvent::Show) {
        // Each showing is counted, so that the delayed step below can tell whether a new window
        // has appeared since the hiding.
        ++windows_shown_;
        break;
      }
      // Without this the keyboard goes nowhere until the user clicks a window (there may
      // be no window manager to hand it back). A menu hands it back to its window too.
      QPointer<QWidget> owner =
          widget->parentWidget() ? widget->parentWidget()->window() : static_cast<QWidget*>(this);
      // Waits for the event loop, so that the hiding is finished and a successor window has had
      // its chance to show. The count is copied now: if it was 4 at the hiding and a new dialog
      // makes it 5, the keyboard is left alone. The owner is a QPointer because it may be deleted
      // in the meantime.
      QTimer::singleShot(0, this, [this, owner, shown = windows_shown_] {
        // An owner that is gone or hidden cannot take the keyboard, and an open modal window must
        // keep it.
        if (!owner || !owner->isVisible() || QApplication::activeModalWidget()) return;
        // A window that hid to make way for another (a tool window for the author list)
        // leaves the keyboard to the newcomer.
        if (windows_shown_ != shown) return;
        if (QApplication::activeWindow() && QApplication::activeWindow()->isVisible() &&
            QApplication::activeWindow() != owner)
          return;  // the user has gone on to another window of ours
        owner->activateWindow();
        // Activating the window is not enough: the child that last had the focus in it is given
        // the focus again.
        if (QWidget* focus = owner->focusWidget()) focus->setFocus(Qt::ActiveWindowFocusReason);
      });
      break;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers the drop only if the drag was accepted on entering. Drags without URLs, such as
  // plain text, are turned away here.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event) {
  if (!controller_) return;
  // Each dropped file is opened on its own; URLs that are not local files are passed over.
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) controller_->OpenTextByName(url.toLocalFile().toStdString());
  }
  event->acceptProposedAction();
}

bool MainFrame::OpenSearchFile(const std::filesystem::path& path) {
  // A search document needs the user's profile, so before identification the file is not opened
  // and the result is false.
  if (!controller_ || !controller_->profile()) return false;
  return search::gui::Csearch_frame::Open(*controller_, mdi_, path) != nullptr;
}

bool MainFrame::OpenStartDocument(std::string_view name) {
  // File names are sorted out first, because one would probably fail the reference test below and
  // bring up the warning.
  if (search::gui::Csearch_frame::IsSearchFileName(name))
    return OpenSearchFile(std::filesystem::path(std::string(name)));
  // An empty key means that the name could not be read as a text reference.
  if (text::TextReference(name).Key().empty()) {
    QMessageBox::warning(this, FromUtf8(LoadString(ui::kIdCaption)),
                         "\"" + FromUtf8(name) + "\" " + kNotADocument);
    return false;
  }
  // A text named at start-up opens in a classic window, unlike one opened through
  // DesktopWindows::OpenTextByName, which gets a browse window.
  return OpenClassicText(name);
}

bool MainFrame::OpenClassicText(std::string_view name) {
  if (!controller_) return false;
  return classic::gui::CKELIDONFrame::Open(*controller_, controller_->export_services(), mdi_,
                                           name) != nullptr;
}

// Gives the active window's content as a command receiver. The result is null without an active
// window and also for content that does not implement CommandTarget, so callers must test it.
ui::gui::CommandTarget* MainFrame::ActiveTarget() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  return sub ? dynamic_cast<ui::gui::CommandTarget*>(sub->widget()) : nullptr;
}

void MainFrame::RunCommand(int command) {
  // Emitted before the command is carried out, and whether or not anyone then handles it.
  emit commandRun(command);
  // The document comes first and can take over a command that the application knows as well. After
  // a document has handled one, the states are not renewed here; the timer, the next menu or the
  // next key press does that.
  if (ui::gui::CommandTarget* target = ActiveTarget(); target && target->HandleCommand(command))
    return;
  HandleApplicationCommand(command);
  UpdateCommandStates();
}

void MainFrame::UpdateRecentTexts() {
  if (!controller_) return;
  // The items fill the range from its start: with two of them, ID_RECENT_FIRST and the number
  // after it are visible and the rest are hidden.
  const auto items = controller_->recent_texts().UpdateMenu("Recent File");
  for (int command = ID_RECENT_FIRST; command <= ID_RECENT_LAST; ++command) {
    // at() throws for a missing action, so a menu with the recent texts placeholder must have been
    // built before a controller is attached.
    QAction* action = actions_.at(command);
    const std::size_t i = static_cast<std::size_t>(command - ID_RECENT_FIRST);
    action->setVisible(i < items.size());
    if (i < items.size()) action->setText(QString::fromUtf8(items[i].text.c_str()));
  }
}

void MainFrame::UpdateCommandStates() {
  UpdateRecentTexts();
  ui::gui::CommandTarget* target = ActiveTarget();
  for (const auto& [command, action] : actions_) {
    ui::gui::CommandState state;
    // The application's own rule is used when there is no target or when the target does not know
    // the command.
    if (!target || !target->QueryCommand(command, &state)) state = ApplicationCommandState(command);
    action->setEnabled(state.enabled);
    // setChecked does not emit triggered, so bringing the marks up to date never runs the command.
    if (action->isCheckable()) action->setChecked(state.checked);
  }
}

ui::gui::CommandState MainFrame::ApplicationCommandState(int command) const {
  ui::gui::CommandState state;
  // The starting value, which the cases below replace where a command depends on the profile, the
  // documents or the controller. Commands without a case keep it.
  state.enabled = IsApplicationCommand(command);
  config::UserProfile* profile = controller_ ? controller_->profile() : nullptr;
  const bool has_document = mdi_->activeSubWindow() != nullptr;
  // Stays empty while nobody is identified.
  const std::string chosen = profile ? profile->ChosenCorpus() : std::string();
  switch (command) {
    // Check marks compare exactly: "tlg" leaves Auto-Select checked.
    case ID_CD_PHI5:
      state.checked = chosen == corpus::kChoicePhi5;
      break;
    case ID_CD_PHI6:
      state.checked = chosen == corpus::kChoicePhi6;
      break;
    case ID_CD_TLG:
      state.checked = chosen == corpus::kChoiceTlg;
      break;
    case ID_CD_AUTO:
      state.checked = chosen != corpus::kChoicePhi5 && chosen != corpus::kChoicePhi6 &&
                      chosen != corpus::kChoiceTlg;
      break;
    // The windows show raw Beta Code only for "Beta Code"; any other value (none, in a
    // profile written without it) shows formatted text, and Standard says so.
    case ID_STANDARD:
      state.checked = profile && !profile->IsRawDisplay();
      break;
    case ID_BETA_CODE:
      state.checked = profile && profile->IsRawDisplay();
      break;
    case ID_VIEW_TOOLBAR:
      state.checked = toolbar_ && toolbar_->isVisible();
      break;
    case ID_VIEW_STATUS_BAR:
      state.checked = statusBar()->isVisible();
      break;
    // Both live in the user's settings.
    case ID_MARGIN_CITATIONS:
      state.enabled = profile != nullptr;
      state.checked = profile && profile->MarginCitations();
      break;
    case ID_MARGIN_CITATIONS_IN_COPIES:
      state.enabled = profile != nullptr;
      state.checked = profile && profile->MarginCitationsInCopies();
      break;
    case ID_TEXT_LARGER:
      // Larger and smaller stop at the two ends of kTextSizes, which must therefore be in
      // ascending order.
      state.enabled = profile && profile->TextSize() < config::kTextSizes.back();
      break;
    case ID_TEXT_SMALLER:
      state.enabled = profile && profile->TextSize() > config::kTextSizes.front();
      break;
    case ID_TEXT_NORMAL_SIZE:
      state.enabled = profile && profile->TextSize() != config::kNormalTextSize;
      break;
    case ID_NEXT_WINDOW:
    case ID_CLOSE_ALL:
    case ID_TILE_VERTICALLY:
    case ID_FILE_CLOSE:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
      state.enabled = has_document;
      break;
    case ID_ACTIVATE_WORD_PROCESSOR:
      // The command is grey when the profile names no word processor, so ActivateWordProcessor is
      // normally reached only with one configured.
      state.enabled = profile && profile->WordProcessorValue() != config::kNoWordProcessor;
      break;
    case ID_FILE_NEW:
      // This command sends CM_START, so it is offered only until the controller has started.
      state.enabled = controller_ && !controller_->started();
      break;
    case ID_NEW_SEARCH:
    case ID_OPEN_SEARCH:
      // A search document reads and keeps its settings in the user's profile.
      state.enabled = profile != nullptr;
      break;
    case ID_CANON_LISTS:
    case ID_SEARCH_SPEC:
    case ID_SEARCH_RESULTS:
    case ID_TLG_WORD_INDEX_OLD:
    case ID_LATIN_WORD_INDEX:
    case ID_GREEK_WORD_INDEX:
      state.enabled = ToolAvailable(command);
      break;
    case ID_RECENT_FIRST:
      // The first entry stays visible in a fresh menu, so it is greyed when there are no recent
      // texts.
      state.enabled = controller_ && controller_->recent_texts().Count() > 0;
      break;
    case ID_CHOOSE_FONTS:
      state.enabled = controller_ && controller_->font_table();
      break;
    case ID_DEFAULT_FILE_INFORMATION:
    case ID_DEFAULT_PREFERENCES:
      // The default settings can be edited only where several users share the program.
      state.enabled = controller_ && controller_->multi_user();
      break;
    default:
      break;
  }
  return state;
}

// Carries out a command that the active document did not take. True means that the command is
// known here, even if nothing was done because there is no profile; false is left for unknown
// commands and for a missing controller.
bool MainFrame::HandleApplicationCommand(int command) {
  if (!controller_) return false;
  config::UserProfile* profile = controller_->profile();
  config::gui::QtProfileDialogs dialogs(this);
  switch (command) {
    case ID_FILE_NEW:
      controller_->HandleMessage(CM_START, 0);
      return true;
    case ID_FILE_OPEN:
    case ID_OPEN_BROWSE_WINDOW:
      controller_->HandleMessage(CM_OPEN, kOpenByAuthorDialog);
      return true;
    case ID_APP_ABOUT:
      controller_->HandleMessage(CM_ABOUT, 0);
      return true;
    case ID_NEW_SEARCH:
      if (profile) search::gui::Csearch_frame::New(*controller_, mdi_);
      return true;
    case ID_OPEN_SEARCH:
      if (profile) search::gui::Csearch_frame::OpenWithDialog(*controller_, mdi_);
      return true;
    case ID_APP_EXIT:
      close();
      return true;
    case ID_CANON_LISTS:
      controller_->HandleMessage(CM_CANON_LISTS, 0);
      return true;
    case ID_SEARCH_SPEC:
      controller_->HandleMessage(CM_SEARCH_SPEC, 0);
      return true;
    case ID_LATIN_WORD_INDEX:
      controller_->HandleMessage(CM_LATIN_INDEX, 0);
      return true;
    case ID_GREEK_WORD_INDEX:
      controller_->HandleMessage(CM_GREEK_INDEX, 0);
      return true;
    case ID_SEARCH_RESULTS:
      controller_->ShowSearchResults();
      return true;
    case ID_TLG_WORD_INDEX_OLD:
      // The search dialogs are put away before the old index appears. Each tool pointer is tested
      // because the controller may return null.
      for (Tool t : {Tool::kSearchSpec, Tool::kSearchResults})
        if (ToolWindow* w = controller_->tool(t)) w->HideTool();
      if (ToolWindow* w = controller_->tool(Tool::kTlgIndexOld)) w->ShowTool(0);
      return true;
    case ID_CD_PHI5:
    case ID_CD_PHI6:
    case ID_CD_TLG:
    case ID_CD_AUTO:
      ChooseCorpus(command);
      return true;
    case ID_STANDARD:
    case ID_BETA_CODE:
      SetConversion(command);
      return true;
    case ID_VIEW_TOOLBAR:
      toolbar_->setVisible(!toolbar_->isVisible());
      return true;
    case ID_ACTIVATE_WORD_PROCESSOR:
      ActivateWordProcessor();
      return true;
    case ID_EXPLAIN_CONCORDANCE:
      wordindex::gui::ShowConcordanceExplanation(this);
      return true;
    case ID_EXPLAIN_LATIN_INDEX:
      wordindex::gui::ShowLatinIndexExplanation(this);
      return true;
    case ID_VIEW_STATUS_BAR:
      statusBar()->setVisible(!statusBar()->isVisible());
      return true;
    case ID_MARGIN_CITATIONS:
      if (profile) {
        // The setting is flipped, saved at once and then made visible by repainting the documents.
        profile->SetMarginCitations(!profile->MarginCitations());
        profile->SaveSettings();
        RepaintDocuments();
      }
      return true;
    case ID_MARGIN_CITATIONS_IN_COPIES:
      if (profile) {
        // This one concerns copied text alone, so the windows need no repaint.
        profile->SetMarginCitationsInCopies(!profile->MarginCitationsInCopies());
        profile->SaveSettings();
      }
      return true;
    case ID_TEXT_LARGER:
    case ID_TEXT_SMALLER:
    case ID_TEXT_NORMAL_SIZE:
      if (profile) {
        // A step of 1 or -1 moves to the neighbouring size, and 0 is passed for the command that
        // restores the normal size.
        const int step = command == ID_TEXT_LARGER ? 1 : command == ID_TEXT_SMALLER ? -1 : 0;
        profile->SetTextSize(config::SteppedTextSize(profile->TextSize(), step));
        profile->SaveSettings();
        RepaintDocuments();
        // The index windows are tools, not documents in the MDI area, so RepaintDocuments does not
        // reach them and they are told separately.
        for (Tool t : {Tool::kLatinIndex, Tool::kGreekIndex, Tool::kTlgIndexOld})
          if (ToolWindow* w = controller_->tool(t)) w->TextSizeChanged();
      }
      return true;
    case ID_FILE_PRINT_SETUP: {
      // The dialog works on the printer object that is shared with the printing code, not on a
      // copy of its own.
      QPageSetupDialog dialog(&exporting::gui::SharedPrinter(), this);
      dialog.exec();
      return true;
    }
    case ID_TILE_VERTICALLY:
      Tile(Qt::Vertical);
      return true;
    case ID_WINDOW_TILE_HORZ:
      Tile(Qt::Horizontal);
      return true;
    case ID_WINDOW_CASCADE:
      Cascade();
      return true;
    case ID_WINDOW_ARRANGE:
      ArrangeIcons();
      return true;
    case ID_NEXT_WINDOW:
      mdi_->activateNextSubWindow();
      return true;
    case ID_FILE_CLOSE:
      mdi_->closeActiveSubWindow();
      return true;
    case ID_CLOSE_ALL:
      // One after the other until none is active (a window may refuse to close).
      while (QMdiSubWindow* w = mdi_->activeSubWindow()) {
        // A window that refuses to close stays active, so without the break the loop would ask
        // about the same window for ever.
        if (!w->close()) break;
      }
      return true;
    case ID_USER_FILE_INFORMATION:
      if (profile) config::EditUserLocations(*profile, dialogs);
      return true;
    case ID_USER_PREFERENCES:
      if (profile) config::EditUserPreferences(*profile, controller_->multi_user(), dialogs);
      return true;
    case ID_DEFAULT_FILE_INFORMATION:
      if (profile) config::EditDefaultLocations(*profile, controller_->multi_user(), dialogs);
      return true;
    case ID_DEFAULT_PREFERENCES:
      if (profile) config::EditDefaultPreferences(*profile, controller_->multi_user(), dialogs);
      return true;
    case ID_CHOOSE_FONTS:
      // The font table is tested before it is dereferenced. The documents are repainted only if
      // ChooseFonts returns true.
      if (controller_->font_table() &&
          betacode::gui::ChooseFonts(*controller_->font_table(), this,
                                     [this](bool on) { controller_->SetWaitCursor(on); }))
        RepaintDocuments();
      return true;
    case ID_PUT_TEXT_IN_CLIPBOARD:
    case ID_PUT_RICH_TEXT_IN_CLIPBOARD:
      controller_->CopyToClipboard(command == ID_PUT_RICH_TEXT_IN_CLIPBOARD);
      return true;
    default:
      if (command >= ID_RECENT_FIRST && command <= ID_RECENT_LAST) {
        controller_->OpenRecentText(command - ID_RECENT_FIRST);
        return true;
      }
      if (command >= ID_WINDOW_LIST_FIRST && command <= ID_WINDOW_LIST_LAST) {
        // The offset counts in the same order that FillWindowList used for numbering:
        // ID_WINDOW_LIST_FIRST + 2 is the third window in the list.
        const auto windows = mdi_->subWindowList();
        const qsizetype i = command - ID_WINDOW_LIST_FIRST;
        // There may be fewer windows than the number asks for. The command still counts as
        // handled.
        if (i >= windows.size()) return true;
        // Activating a minimized window does not restore it, so that is done first.
        if (windows[i]->isMinimized()) windows[i]->showNormal();
        mdi_->setActiveSubWindow(windows[i]);
        return true;
      }
      return false;
  }
}

void MainFrame::ChooseCorpus(int command) {
  config::UserProfile* profile = controller_->profile();
  if (!profile) return;
  // Tool windows opened for the previous corpus are hidden before the choice changes.
  for (Tool t : {Tool::kTlgIndexOld, Tool::kSearchSpec, Tool::kSearchResults})
    if (ToolWindow* w = controller_->tool(t)) w->HideTool();
  // Auto-Select is the result for a command other than the three named corpora.
  std::string_view choice = corpus::kChoiceAuto;
  if (command == ID_CD_PHI5) choice = corpus::kChoicePhi5;
  if (command == ID_CD_PHI6) choice = corpus::kChoicePhi6;
  if (command == ID_CD_TLG) choice = corpus::kChoiceTlg;
  profile->SetChosenCorpus(std::string(choice));
  profile->SaveSettings();
}

void MainFrame::SetConversion(int command) {
  config::UserProfile* profile = controller_->profile();
  if (!profile) return;
  // The profile stores the wording from the string table, not the command number.
  profile->SetConversionType(
      std::string(LoadString(command == ID_BETA_CODE ? kIdBetaCode : kIdStandard)));
  profile->SaveSettings();
  if (ToolWindow* w = controller_->tool(Tool::kTlgIndexOld)) w->HideTool();
  RepaintDocuments();
}

// Translates the menu command into the controller's Tool value and asks whether that tool exists.
// A command that stands for no tool gives false.
bool MainFrame::ToolAvailable(int command) const {
  if (!controller_) return false;
  switch (command) {
    case ID_CANON_LISTS:
      return controller_->HasTool(Tool::kCanonLists);
    case ID_SEARCH_SPEC:
      return controller_->HasTool(Tool::kSearchSpec);
    case ID_SEARCH_RESULTS:
      return controller_->HasTool(Tool::kSearchResults);
    case ID_TLG_WORD_INDEX_OLD:
      return controller_->HasTool(Tool::kTlgIndexOld);
    case ID_LATIN_WORD_INDEX:
      return controller_->HasTool(Tool::kLatinIndex);
    case ID_GREEK_WORD_INDEX:
      return controller_->HasTool(Tool::kGreekIndex);
    default:
      return false;
  }
}

// Places the windows side by side (Qt::Vertical) or one above the other (Qt::Horizontal).
// Minimized windows are left where they are.
void MainFrame::Tile(Qt::Orientation orientation) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (!w->isMinimized()) windows.append(w);
  if (windows.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    // A maximized window has to become normal before its new geometry can apply.
    windows[i]->showNormal();
    if (orientation == Qt::Vertical) {
      // Each width is the distance to the next window's left edge, so the rounding leaves no gap.
      // With a width of 1000 and 3 windows the edges are 0, 333 and 666 and the widths 333, 333
      // and 334.
      const int left = area.width() * i / n;
      windows[i]->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
    } else {
      const int top = area.height() * i / n;
      windows[i]->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
    }
  }
}

void MainFrame::Cascade() {
  QList<QMdiSubWindow*> windows;
  // The active window is held back and appended last: the windows are raised in list order, so it
  // ends up on top with the largest offset of its round.
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (!w->isMinimized() && w != mdi_->activeSubWindow()) windows.append(w);
  if (QMdiSubWindow* active = mdi_->activeSubWindow(); active && !active->isMinimized())
    windows.append(active);
  if (windows.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  // Each step uncovers the title bar of the window behind.
  const int step = std::max(
      16, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()) + 4);
  // The windows shrink to make room for the steps, but not below two thirds of the area. For an
  // area of 1100 by 700, a step of 30 and 4 windows, the size is 1010 by 610.
  const int width = std::max(area.width() * 2 / 3, area.width() - step * (n - 1));
  const int height = std::max(area.height() * 2 / 3, area.height() - step * (n - 1));
  // When the windows would run off the area the steps begin again at the top left.
  const int rounds =
      std::max(1, std::min(area.width() - width, area.height() - height) / step + 1);
  for (int i = 0; i < n; ++i) {
    // With those 4 windows the spare room is 90 both ways, so there are 4 places: 0, 30, 60 and
    // 90. With 20 windows the size stops at 733 by 466, the smaller spare room of 234 gives 234 /
    // 30 + 1 = 8 places, and the ninth window starts at 0 again.
    const int offset = (i % rounds) * step;
    windows[i]->showNormal();
    windows[i]->setGeometry(offset, offset, width, height);
    windows[i]->raise();
  }
}

// Rebuilds the window entries at the end of the menu. They are not kept in actions_, so
// UpdateCommandStates does not touch them; their check marks are set here.
void MainFrame::FillWindowList(QMenu* menu) {
  // actions() returns a copy of the list, so deleting an action, which also removes it from the
  // menu, does not disturb the loop. The property marks the entries of an earlier filling, and the
  // fixed items stay.
  for (QAction* action : menu->actions()) {
    if (action->property("windowList").toBool()) delete action;
  }
  const auto windows = mdi_->subWindowList();
  for (qsizetype i = 0; i < windows.size() && ID_WINDOW_LIST_FIRST + i <= ID_WINDOW_LIST_LAST;
       ++i) {
    // The first nine windows get a digit as their access key, "&1" to "&9"; the tenth is shown as
    // a plain "10".
    const QString number = i < 9 ? QString("&%1").arg(i + 1) : QString::number(i + 1);
    // The menu is the parent, so the entries go with it if they are not replaced before.
    auto* action = new QAction(number + " " + windows[i]->windowTitle(), menu);
    action->setProperty("windowList", true);
    action->setStatusTip(FromUtf8(LoadString(ID_WINDOW_LIST_FIRST)));
    action->setCheckable(true);
    action->setChecked(windows[i] == mdi_->activeSubWindow());
    const int command = ID_WINDOW_LIST_FIRST + static_cast<int>(i);
    // The entry sends its number through RunCommand like any other command, and
    // HandleApplicationCommand turns it back into a position in the list.
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    menu->addAction(action);
  }
}

// Lines up the minimized windows from the bottom left. In an area 500 wide and 400 high, icons of
// 200 by 30 go to (0, 370) and (200, 370); the third would end at 600, so it starts a new row at
// (0, 340).
void MainFrame::ArrangeIcons() {
  const QRect area = mdi_->viewport()->rect();
  int x = 0;
  int row_bottom = area.bottom() + 1;  // rows of icons fill from the bottom edge upwards
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    // The test x > 0 keeps an icon that is wider than the area in the row it starts, instead of
    // leaving an empty row below it.
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      // The new row is raised by the height of the icon that begins it, so this suits icons of
      // equal height.
      row_bottom -= size.height();
    }
    w->move(x, row_bottom - size.height());
    x += size.width();
  }
}

// Called after a change of settings or fonts that alters how text looks. Documents that are
// command targets are told through RepaintDocument, while other content just gets an ordinary Qt
// update.
void MainFrame::RepaintDocuments() {
  for (QMdiSubWindow* w : mdi_->subWindowList()) {
    if (auto* target = dynamic_cast<ui::gui::CommandTarget*>(w->widget()))
      target->RepaintDocument();
    else
      w->widget()->update();
  }
}

}  // namespace kelidon::app::gui
