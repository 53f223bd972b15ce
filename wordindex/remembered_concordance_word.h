#pragma once
// The word that "Move Concordance To:" starts from: the one last entered there, when it
// was entered for an author of the same language ("ConcordanceWord",
// "ConcordanceLanguage" of the settings: "g" Greek, "l" Latin).

#include <string>
#include <string_view>

#include "config/user_profile.h"

namespace kelidon::wordindex {

inline constexpr char kGreekConcordance = 'g';
inline constexpr char kLatinConcordance = 'l';

// The remembered word (Beta Code), or "" when it was entered for the other language.
std::string StartingConcordanceWord(const config::UserProfile& settings, bool greek);

// Stores the accepted word with its language and saves the "Settings" section.
void RememberConcordanceWord(config::UserProfile& settings, std::string_view word, bool greek);

}  // namespace kelidon::wordindex
