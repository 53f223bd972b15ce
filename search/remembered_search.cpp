/*
 * Offers a stored search again only when its language letter matches the one asked for, case
 * aside, and writes an accepted search to the settings.
 */
#include "search/remembered_search.h"
#include "ui/ascii_case.h"

#include <cctype>

namespace kelidon::search {
namespace {

char Folded(char letter) {
  return ui::AsciiLower(letter);
}

}  // namespace

bool IsGreekLetter(char language_letter) {
  return Folded(language_letter) == 'g';
}

RememberedSearch StartingSearch(const config::UserProfile& settings, char language_letter) {
  const char stored = settings.SearchLanguage();
  if (stored == 0 || Folded(stored) != Folded(language_letter)) return {};
  return {settings.SearchString(), settings.SearchModeValue()};
}

void RememberSearch(config::UserProfile& settings, std::string_view text, std::int32_t mode,
                    char language_letter) {
  settings.SetSearchString(std::string(text));
  settings.SetSearchMode(mode);
  settings.SetSearchLanguage(language_letter);
  // Saving comes after all three setters, so the stored string, mode and language belong to the
  // same search.
  settings.SaveSettings();
}

}  // namespace kelidon::search
