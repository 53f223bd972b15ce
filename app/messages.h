#pragma once
// The numbered application messages the Controller answers, and its result codes.

namespace kelidon::app {

enum Message : int {
  CM_ABOUT = 2048,
  CM_CHOOSE_AUTHOR = 2051,
  CM_OPEN_AUTHOR = 2053,
  CM_CREATE_TOOLS = 2056,
  CM_SEARCH_FROM_CANON = 2060,
  CM_INIT = 2064,
  CM_EXIT = 2065,
  CM_START = 2069,
  CM_OPEN = 2070,
  CM_INIT_DONE = 2072,
  CM_SEARCH_SPEC = 2073,
  CM_RETRY_CORPUS = 2076,
  CM_FULL_WINDOW = 2077,
  CM_CANON_LISTS = 2093,
  CM_LATIN_INDEX = 2100,
  CM_GREEK_INDEX = 2101,
  CM_WRONG_CORPUS = 2102,
};

enum Result : int {
  kDone = 0,
  kIdentificationCancelled = 1,
  kCorpusUnusable = 2,  // also: the user cancelled the retry box
  kAuthorDialogShown = 5,
  kNotHandled = 6,
  kNoFontTable = 9,
  kNoController = 14,
  kNoMainWindow = 15,
  kNoProfile = 17,
  kBadArgument = 22,
};

// CM_OPEN's argument: 2 opens through the author selection dialog.
inline constexpr int kOpenByAuthorDialog = 2;

}  // namespace kelidon::app
