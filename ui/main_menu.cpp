/*
 * Holds the menu bars, the toolbar and the shortcut keys as constant tables and hands out views of
 * them. A bar is an array of titles, each pointing at an array of items, and an item may point at
 * a further array as its submenu. Several bars point at the same item arrays, so one edit can
 * change more than one bar. Menus, toolbar and keys meet only in the command ids: a command
 * offered in all three has a row in each table, and nothing here keeps those rows in step.
 */
#include "ui/main_menu.h"

namespace kelidon::ui {
namespace {

// Separators and the recent texts row both have empty text, so only the command tells them apart:
// 0 against kRecentTextsPlaceholder. Code that walks the items must test the command, not the
// text. The Greek and Latin word index rows appear again in kSearch with the same ids and so stand
// for the same commands.
constexpr MenuItem kFile[] = {
    {ID_CD_PHI5, "CD ROM:  &PHI 5"},
    {ID_CD_PHI6, "CD ROM:  P&HI 6 / PHI 7"},
    {ID_CD_TLG, "CD ROM:  &TLG"},
    {ID_CD_AUTO, "&Auto-Select"},
    {0, ""},
    {ID_FILE_OPEN, "&Open...\tF8"},
    {ID_NEW_SEARCH, "New &Search"},
    {ID_OPEN_SEARCH, "Open Searc&h..."},
    {0, ""},
    {ID_GREEK_WORD_INDEX, "Greek (TLG-E) Word Index...\tF12"},
    {ID_LATIN_WORD_INDEX, "Latin (PHI 5.3) Word Index...\tShft+F12"},
    {ID_TLG_WORD_INDEX_OLD, "TLG Word &Index (Old)...\tAlt+F12"},
    {0, ""},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {0, ""},
    {kRecentTextsPlaceholder, ""},
    {0, ""},
    {ID_APP_EXIT, "E&xit"},
};

// Shared by the main bar and the search window bar, so a row added here appears in both. The
// browse and classic bars have longer Edit menus of their own, which repeat this row and need the
// same change.
constexpr MenuItem kEdit[] = {
    {ID_ACTIVATE_WORD_PROCESSOR, "Activate &Word Processor"},
};

// All four bars point at this array. The mnemonics differ within it: S, B and T are taken by the
// first three commands, so Status Bar is marked at its u.
constexpr MenuItem kFormat[] = {
    {ID_STANDARD, "&Standard"},    {ID_BETA_CODE, "&Beta Code"},        {0, ""},
    {ID_VIEW_TOOLBAR, "&Toolbar"}, {ID_VIEW_STATUS_BAR, "Stat&us Bar"},
};

// Also shared by all four bars. The part of a text after the TAB is only a label; the key itself
// is paired with its command in kAccelerators. To move the search specification from F9 to another
// key, change both places.
constexpr MenuItem kSearch[] = {
    {ID_CANON_LISTS, "TLG &Canon Lists...\tCtrl+F9"},
    {ID_SEARCH_SPEC, "Create &Search Specification...\tF9"},
    {ID_SEARCH_RESULTS, "Search &Results...\tF11"},
    {ID_GREEK_WORD_INDEX, "Greek (TLG-E) Word Index...\tF12"},
    {ID_LATIN_WORD_INDEX, "Latin (PHI 5.3) Word Index...\tShft+F12"},
};

// Must stand before kOptions, whose submenu row takes a span over this array.
constexpr MenuItem kMultiUser[] = {
    {ID_DEFAULT_FILE_INFORMATION, "Default &File Information..."},
    {ID_DEFAULT_PREFERENCES, "Default &Preferences..."},
};

// The submenu row has the command -1 because 0 would mark it as a separator. What makes it a
// submenu is its third member: the other rows leave that span empty. The span takes its length
// from kMultiUser, so a row added there needs no count changed here.
constexpr MenuItem kOptions[] = {
    {ID_USER_FILE_INFORMATION, "User &File Information..."},
    {ID_USER_PREFERENCES, "User &Preferences..."},
    {ID_CHOOSE_FONTS, "&Choose Fonts..."},
    {-1, "&Multi-User Configuration", kMultiUser},
    {0, ""},
    {ID_MARGIN_CITATIONS_IN_COPIES, "Include Margin Citations in C&opies"},
};

constexpr MenuItem kHelp[] = {
    {ID_EXPLAIN_CONCORDANCE, "Explain &Concordance View..."},
    {ID_EXPLAIN_LATIN_INDEX, "Explain &Latin Word Index..."},
    {0, ""},
    {ID_APP_ABOUT, "&About KELIDON..."},
};

// Each title's mnemonic must be free within its bar. Format is marked at its r because F belongs
// to File and O to Options.
constexpr Menu kMainMenu[] = {
    {"&File", kFile},     {"&Edit", kEdit},       {"Fo&rmat", kFormat},
    {"&Search", kSearch}, {"&Options", kOptions}, {"&Help", kHelp},
};

// The menu bar of a browse window: the application's commands and the window's own.
constexpr MenuItem kBrowseFile[] = {
    {ID_CD_PHI5, "CD ROM:  &PHI 5"},
    {ID_CD_PHI6, "CD ROM:  P&HI 6 / PHI 7"},
    {ID_CD_TLG, "CD ROM:  &TLG"},
    {ID_CD_AUTO, "&Auto-Select"},
    {0, ""},
    {ID_FILE_OPEN, "&Open...\tF8"},
    {ID_NEW_SEARCH, "New &Search"},
    {ID_OPEN_SEARCH, "Open Searc&h..."},
    {ID_FILE_CLOSE, "&Close"},
    {0, ""},
    {ID_EXPORT, "&Export to..."},
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {0, ""},
    {kRecentTextsPlaceholder, ""},
    {0, ""},
    {ID_APP_EXIT, "E&xit"},
};

// Holds the same commands in the same order as kClassicEdit, with small differences in the labels.
// A command added to one is not added to the other.
constexpr MenuItem kBrowseEdit[] = {
    {ID_COPY, "&Copy\tCtrl+c"},
    {0, ""},
    {ID_FIND, "&Find\tF2"},
    {ID_FIND_NEXT, "Find &Next\tF3"},
    {ID_FIND_PREVIOUS, "Find &Previous\tShift+F3"},
    {0, ""},
    {ID_JUMP, "&Jump...\tF4"},
    {ID_GO_BACK, "&Go Back\tShift + F4"},
    {0, ""},
    {ID_ACTIVATE_WORD_PROCESSOR, "Activate &Word Processor"},
};

// HOME and END are named in the labels but have no rows in kAccelerators, so these two texts alone
// do not pair a key with a command.
constexpr MenuItem kBrowseView[] = {
    {ID_BEGINNING_OF_WORK, "&Beginning of this work\tHOME"},
    {ID_END_OF_WORK, "&End of this work\tEND"},
    {ID_DIFFERENT_WORK, "Different &Work...\tCtrl + F4"},
    {0, ""},
    {ID_CONCORDANCE_VIEW, "&Concordance View\tCtrl+Shift+C"},
    {ID_TEXT_VIEW_NO_REPOSITION, "&Text View (No repositioning)\tCtrl+Shift+T"},
    {ID_TEXT_VIEW_REPOSITION, "Text View (With &Repositioning)\tCtrl+Shift+R"},
    {ID_MOVE_TO_WORD, "&Move to a Different Word in Concordance View...\tCtrl+Shift+M"},
    {0, ""},
    {ID_CANON_INFORMATION, "View &Bibliographic Canon  Information for This Work..."},
    {0, ""},
    {ID_MARGIN_CITATIONS, "Citations in Mar&gin"},
    {ID_TEXT_LARGER, "&Larger Text\tCtrl++"},
    {ID_TEXT_SMALLER, "&Smaller Text\tCtrl+-"},
    {ID_TEXT_NORMAL_SIZE, "&Normal Text Size\tCtrl+0"},
};

// Used by the browse, classic and search window bars. The last row is the placeholder for the open
// windows, so its command is ID_WINDOW_LIST_FIRST, not 0, although its text is empty.
constexpr MenuItem kBrowseWindow[] = {
    {ID_WINDOW_CASCADE, "&Cascade\tCtrl+F5"},
    {ID_TILE_VERTICALLY, "Tile &Vertically\tF5"},
    {ID_WINDOW_TILE_HORZ, "Tile &Horizontally\tShift+F5"},
    {ID_NEXT_WINDOW, "&Next Window\tF6"},
    {0, ""},
    {ID_CLOSE_ALL, "Close &All\tShift+F7"},
    {0, ""},
    {kWindowListPlaceholder, ""},
};

// File, Edit, View and Window are this bar's own or shared with document windows only; the other
// four menus are the main bar's arrays.
constexpr Menu kBrowseMenu[] = {
    {"&File", kBrowseFile},     {"&Edit", kBrowseEdit}, {"&View", kBrowseView},
    {"Fo&rmat", kFormat},       {"&Search", kSearch},   {"&Options", kOptions},
    {"&Window", kBrowseWindow}, {"&Help", kHelp},
};

// The menu bar of a classic text window: the application's commands and the window's own,
// with their texts as the window names them.
constexpr MenuItem kClassicFile[] = {
    {ID_CD_PHI5, "CD ROM:  &PHI 5"},
    {ID_CD_PHI6, "CD ROM:  P&HI 6 / PHI 7"},
    {ID_CD_TLG, "CD ROM:  &TLG"},
    {ID_CD_AUTO, "&Auto-Select"},
    {0, ""},
    {ID_FILE_OPEN, "&Open...\tF8"},
    {ID_NEW_SEARCH, "New &Search"},
    {ID_OPEN_SEARCH, "Open Searc&h..."},
    {ID_FILE_CLOSE, "&Close"},
    {0, ""},
    {ID_EXPORT, "&Export To..."},
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {0, ""},
    {kRecentTextsPlaceholder, ""},
    {0, ""},
    {ID_APP_EXIT, "E&xit"},
};

constexpr MenuItem kClassicEdit[] = {
    {ID_COPY, "&Copy\tCtrl+C"},
    {0, ""},
    {ID_FIND, "&Find...\tF2"},
    {ID_FIND_NEXT, "Find &Next\tF3"},
    {ID_FIND_PREVIOUS, "Find &Previous\tShift + F3"},
    {0, ""},
    {ID_JUMP, "&Jump...\tF4"},
    {ID_GO_BACK, "&Go Back\tShift + F4"},
    {0, ""},
    {ID_ACTIVATE_WORD_PROCESSOR, "Activate &Word Processor"},
};

// Has the movement, margin and text size commands of kBrowseView, but not the concordance,
// repositioning or canon ones. Their keys stay in kAccelerators, which has one list for all
// windows.
constexpr MenuItem kClassicView[] = {
    {ID_BEGINNING_OF_WORK, "&Beginning of this work\tHOME"},
    {ID_END_OF_WORK, "&End of this work\tEND"},
    {ID_DIFFERENT_WORK, "Different &Work...\tCtrl + F4"},
    {0, ""},
    {ID_MARGIN_CITATIONS, "Citations in Mar&gin"},
    {ID_TEXT_LARGER, "&Larger Text\tCtrl++"},
    {ID_TEXT_SMALLER, "&Smaller Text\tCtrl+-"},
    {ID_TEXT_NORMAL_SIZE, "&Normal Text Size\tCtrl+0"},
};

// Takes Window from the browse tables, so only File, Edit and View need separate care.
constexpr Menu kClassicMenu[] = {
    {"&File", kClassicFile},    {"&Edit", kClassicEdit}, {"&View", kClassicView},
    {"Fo&rmat", kFormat},       {"&Search", kSearch},    {"&Options", kOptions},
    {"&Window", kBrowseWindow}, {"&Help", kHelp},
};

// The menu bar of a search window: the application's commands and the document's own.
constexpr MenuItem kSearchWindowFile[] = {
    {ID_CD_PHI5, "CD ROM:  &PHI 5"},
    {ID_CD_PHI6, "CD ROM:  P&HI 6 / PHI 7"},
    {ID_CD_TLG, "CD ROM:  &TLG"},
    {ID_CD_AUTO, "&Auto-Select"},
    {0, ""},
    {ID_FILE_OPEN, "&Open...\tF8"},
    {ID_NEW_SEARCH, "New &Search"},
    {ID_OPEN_SEARCH, "Open Searc&h..."},
    {ID_FILE_CLOSE, "&Close"},
    {0, ""},
    {ID_FILE_SAVE, "&Save\tCtrl+S"},
    {ID_FILE_SAVE_AS, "Save &As..."},
    {0, ""},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {0, ""},
    {kRecentTextsPlaceholder, ""},
    {0, ""},
    {ID_APP_EXIT, "E&xit"},
};

// Has no View menu, and its Edit menu is the short kEdit without Copy or Find.
constexpr Menu kSearchWindowMenu[] = {
    {"&File", kSearchWindowFile},
    {"&Edit", kEdit},
    {"Fo&rmat", kFormat},
    {"&Search", kSearch},
    {"&Options", kOptions},
    {"&Window", kBrowseWindow},
    {"&Help", kHelp},
};

// The zeros are entries like the others: the four in a row after the word processor button mean
// four separators, not one. Code that looks up a button by its index must count them.
constexpr int kToolbar[] = {
    ID_FILE_OPEN,
    ID_COPY,
    ID_FILE_PRINT,
    ID_ACTIVATE_WORD_PROCESSOR,
    0,
    0,
    0,
    0,
    ID_FIND_PREVIOUS,
    ID_FIND,
    ID_FIND_NEXT,
    0,
    ID_BEGINNING_OF_WORK,
    ID_GO_BACK,
    ID_JUMP,
    ID_END_OF_WORK,
    0,
    ID_WINDOW_CASCADE,
    ID_TILE_VERTICALLY,
    ID_WINDOW_TILE_HORZ,
    ID_NEXT_WINDOW,
    0,
    ID_FILE_CLOSE,
    ID_CLOSE_ALL,
    0,
    ID_SEARCH_SPEC,
    ID_SEARCH_RESULTS,
    ID_TLG_WORD_INDEX_OLD,
    0,
    ID_APP_ABOUT,
};

// A command may have several keys, as Ctrl+C and Ctrl+Ins both give ID_COPY, but a key may stand
// in one row only, or its command would be ambiguous. Ctrl+F4 is taken here for ID_DIFFERENT_WORK,
// so LeaveCtrlF4ToTheWindow has to remove it from a subwindow's system menu. Some commands, such
// as ID_EDIT_PASTE and ID_PREV_PANE, have no menu row and are reached in these tables by key
// alone.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+B", ID_OPEN_BROWSE_WINDOW},
    {"Ctrl+C", ID_COPY},
    {"Ctrl+Ins", ID_COPY},
    {"Ctrl+Shift+C", ID_CONCORDANCE_VIEW},
    {"Ctrl+Shift+M", ID_MOVE_TO_WORD},
    {"Ctrl+N", ID_FILE_NEW},
    {"Ctrl+O", ID_FILE_OPEN},
    {"F8", ID_FILE_OPEN},
    {"Ctrl+Alt+O", ID_BROWSE_CTRL_ALT_O},
    {"Alt+Shift+O", ID_BROWSE_ALT_SHIFT_O},
    {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+Shift+R", ID_TEXT_VIEW_REPOSITION},
    {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+Shift+T", ID_TEXT_VIEW_NO_REPOSITION},
    {"Ctrl+V", ID_EDIT_PASTE},
    {"Shift+Ins", ID_EDIT_PASTE},
    {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+Z", ID_EDIT_UNDO},
    {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+X", ID_EDIT_CUT},
    {"F11", ID_SEARCH_RESULTS},
    {"Alt+F12", ID_TLG_WORD_INDEX_OLD},
    {"F2", ID_FIND},
    {"F3", ID_FIND_NEXT},
    {"Shift+F3", ID_FIND_PREVIOUS},
    {"F4", ID_JUMP},
    {"Ctrl+F4", ID_DIFFERENT_WORK},
    {"Shift+F4", ID_GO_BACK},
    {"F5", ID_TILE_VERTICALLY},
    {"Ctrl+F5", ID_WINDOW_CASCADE},
    {"Alt+F5", ID_WINDOW_ARRANGE},
    {"Shift+F5", ID_WINDOW_TILE_HORZ},
    {"F6", ID_NEXT_WINDOW},
    {"Shift+F6", ID_PREV_PANE},
    {"F7", ID_FILE_CLOSE},
    {"Shift+F7", ID_CLOSE_ALL},
    {"F9", ID_SEARCH_SPEC},
    {"Ctrl+F9", ID_CANON_LISTS},
    {"F12", ID_GREEK_WORD_INDEX},
    {"Shift+F12", ID_LATIN_WORD_INDEX},
    // "Ctrl+=" is Ctrl+Plus without Shift on keyboards that put + over =.
    {"Ctrl++", ID_TEXT_LARGER},
    {"Ctrl+=", ID_TEXT_LARGER},
    {"Ctrl+-", ID_TEXT_SMALLER},
    {"Ctrl+0", ID_TEXT_NORMAL_SIZE},
};

}  // namespace

// The array converts to a span that points at static storage, so the view stays valid for the
// whole run and nothing is copied. The other accessors work the same way.
std::span<const Menu> ClassicMenu() {
  return kClassicMenu;
}

std::span<const Menu> MainMenu() {
  return kMainMenu;
}
std::span<const Menu> BrowseMenu() {
  return kBrowseMenu;
}
std::span<const Menu> SearchWindowMenu() {
  return kSearchWindowMenu;
}
// The view's size includes the separators, so it is larger than the number of buttons.
std::span<const int> MainToolbar() {
  return kToolbar;
}
// The order of the rows carries no precedence, because no key is listed twice.
std::span<const Accelerator> Accelerators() {
  return kAccelerators;
}

}  // namespace kelidon::ui
