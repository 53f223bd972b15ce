#pragma once
// What every text window's MDI child has in common.

#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>

namespace kelidon::ui::gui {

// Ctrl+F4 is Different Work in a text window, not the window system's Close.
inline void LeaveCtrlF4ToTheWindow(QMdiSubWindow* window) {
  QMenu* menu = window->systemMenu();
  if (!menu) return;
  for (QAction* action : menu->actions()) {
    QList<QKeySequence> keys = action->shortcuts();
    keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_F4));
    action->setShortcuts(keys);
  }
}

}  // namespace kelidon::ui::gui
