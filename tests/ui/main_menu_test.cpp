/*
 * Holds the menu tables to the tables they depend on: a command in a menu needs a text in the
 * string table, and a key name shown in a menu needs a matching accelerator. Both tests first join
 * the main, browse and search window menus into one list. The first collects command numbers and
 * looks up their strings, then does the same for the toolbar and two numbered ranges. The second
 * goes from the key name shown, through a table of spellings, to an accelerator with the item's
 * command.
 */
#include "ui/main_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ui/string_table.h"

namespace kelidon::ui {
namespace {

// Every command a user can reach has its status-bar prompt, and every toolbar button its
// tool tip after a line feed.
TEST(MainMenu, EveryCommandHasAPromptAndEveryButtonATip) {
  std::set<int> commands;
  // begin and end come from separate calls, so each menu function must hand out the same lasting
  // sequence; a fresh container per call would make the range invalid.
  std::vector<Menu> menus(MainMenu().begin(), MainMenu().end());
  menus.insert(menus.end(), BrowseMenu().begin(), BrowseMenu().end());
  menus.insert(menus.end(), SearchWindowMenu().begin(), SearchWindowMenu().end());
  for (const Menu& menu : menus) {
    for (const MenuItem& item : menu.items) {
      // Items without a positive command, and the recent texts placeholder, need no prompt.
      // Submenu commands go in unfiltered, so a 0 there would need a string too.
      if (item.command > 0 && item.command != kRecentTextsPlaceholder)
        commands.insert(item.command);
      for (const MenuItem& sub : item.submenu) commands.insert(sub.command);
    }
  }
  for (const Accelerator& a : Accelerators()) {
    EXPECT_FALSE(a.keys.empty());
  }
  for (int command : commands) EXPECT_TRUE(HasString(command)) << command;
  for (int button : MainToolbar()) {
    if (button == 0) continue;
    EXPECT_NE(LoadString(button).find('\n'), std::string_view::npos) << button;
  }
  for (int recent = ID_RECENT_FIRST; recent <= ID_RECENT_LAST; ++recent)
    EXPECT_EQ(LoadString(recent), "Open this document");
  // Unary plus promotes both ends to the type of the sum between them, since the braced list needs
  // one element type.
  for (int window : {+ID_WINDOW_LIST_FIRST, ID_WINDOW_LIST_FIRST + 8, +ID_WINDOW_LIST_LAST})
    EXPECT_EQ(LoadString(window), "Activate this window");
}

TEST(MainMenu, MenuKeyNamesMatchTheAccelerators) {
  // "&Open...\tF8" must name a key that really opens.
  const std::string_view names[][2] = {{"F8", "F8"},
                                       {"F12", "F12"},
                                       {"Shft+F12", "Shift+F12"},
                                       {"Alt+F12", "Alt+F12"},
                                       {"Ctrl+F9", "Ctrl+F9"},
                                       {"F9", "F9"},
                                       {"F11", "F11"},
                                       {"Ctrl+c", "Ctrl+C"},
                                       {"F2", "F2"},
                                       {"F3", "F3"},
                                       {"Shift+F3", "Shift+F3"},
                                       {"F4", "F4"},
                                       {"Shift + F4", "Shift+F4"},
                                       {"Ctrl+P", "Ctrl+P"},
                                       {"Ctrl+S", "Ctrl+S"},
                                       {"Ctrl+Shift+C", "Ctrl+Shift+C"},
                                       {"Ctrl+Shift+T", "Ctrl+Shift+T"},
                                       {"Ctrl+Shift+R", "Ctrl+Shift+R"},
                                       {"Ctrl+Shift+M", "Ctrl+Shift+M"},
                                       {"Ctrl+F5", "Ctrl+F5"},
                                       {"F5", "F5"},
                                       {"Shift+F5", "Shift+F5"},
                                       {"F6", "F6"},
                                       {"Shift+F7", "Shift+F7"},
                                       {"Ctrl + F4", "Ctrl+F4"},
                                       {"Ctrl++", "Ctrl++"},
                                       {"Ctrl+-", "Ctrl+-"},
                                       {"Ctrl+0", "Ctrl+0"}};
  // Keys the browse window's view handles itself.
  const std::set<std::string_view> view_keys = {"HOME", "END"};
  std::vector<Menu> menus(MainMenu().begin(), MainMenu().end());
  menus.insert(menus.end(), BrowseMenu().begin(), BrowseMenu().end());
  menus.insert(menus.end(), SearchWindowMenu().begin(), SearchWindowMenu().end());
  for (const Menu& menu : menus) {
    for (const MenuItem& item : menu.items) {
      const auto tab = item.text.find('\t');
      if (tab == std::string_view::npos) continue;
      const std::string_view shown = item.text.substr(tab + 1);
      if (view_keys.count(shown)) continue;
      std::string_view keys;
      // Spellings are matched exactly, spaces and case included: "Shift + F4" leads to "Shift+F4".
      for (const auto& n : names)
        if (n[0] == shown) keys = n[1];
      // A key name in neither table ends the test here, so a new spelling in a menu needs a row in
      // names or view_keys.
      ASSERT_FALSE(keys.empty()) << shown;
      bool bound = false;
      // Keys and command must agree within one accelerator; other bindings of the same keys do no
      // harm.
      for (const Accelerator& a : Accelerators())
        bound |= a.keys == keys && a.command == item.command;
      EXPECT_TRUE(bound) << item.text;
    }
  }
}

}  // namespace
}  // namespace kelidon::ui
