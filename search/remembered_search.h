#pragma once
// The search string, mode and language that the find dialogs start from and leave behind
// in the settings ("SearchString", "InfixMode", "SearchLanguage").
//
//   settings  SearchString=LO/GOS  InfixMode=1  SearchLanguage=g
//   dialog "g" or "G"  →  starts with LO/GOS, Prefix
//   dialog "l"         →  starts empty, Exact Word

#include <cstdint>
#include <string>
#include <string_view>

#include "config/user_profile.h"

namespace kelidon::search {

// "g" or "G": the dialog takes Greek.
bool IsGreekLetter(char language_letter);

struct RememberedSearch {
  std::string text;  // Beta Code
  std::int32_t mode = config::kExactMode;
};

// The settings' string and mode when they were entered for the same language (the letter's
// case does not matter: the Prepare Search dialog stores "G" where the find dialogs store
// "g"); otherwise an empty string with Exact Word.
RememberedSearch StartingSearch(const config::UserProfile& settings, char language_letter);

// Stores the accepted search in the settings and saves their "Settings" section.
void RememberSearch(config::UserProfile& settings, std::string_view text, std::int32_t mode,
                    char language_letter);

}  // namespace kelidon::search
