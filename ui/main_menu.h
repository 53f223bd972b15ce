#pragma once
// The main window's menu, toolbar and accelerators, as data: the desktop program builds its
// widgets from these tables and the document windows repeat the application commands.

#include <span>
#include <string_view>

#include "ui/commands.h"

namespace kelidon::ui {

struct MenuItem {
  int command;                          // 0: a separator
  std::string_view text;                // "&Open...\tF8": mnemonic and key name after a TAB
  std::span<const MenuItem> submenu{};  // when not empty, the item opens it
};

// An item that stands for the recent texts (the slots ID_RECENT_FIRST ... ID_RECENT_LAST).
inline constexpr int kRecentTextsPlaceholder = ID_RECENT_FIRST;
// An item that stands for the open document windows, numbered, the active one checked.
inline constexpr int kWindowListPlaceholder = ID_WINDOW_LIST_FIRST;

struct Menu {
  std::string_view title;
  std::span<const MenuItem> items;
};

// The menu bar while no document window is open.
std::span<const Menu> MainMenu();
// The menu bar while a browse window is active.
std::span<const Menu> BrowseMenu();
// The menu bar while a classic text window is active.
std::span<const Menu> ClassicMenu();

// The menu bar while a search window is active.
std::span<const Menu> SearchWindowMenu();

// Toolbar buttons in order; 0 is a separator.
std::span<const int> MainToolbar();

struct Accelerator {
  std::string_view keys;  // "Ctrl+Shift+C", "Shift+F3", "Alt+Backspace"
  int command;
};
std::span<const Accelerator> Accelerators();

}  // namespace kelidon::ui
