/*
 * Keeps a single remembered word for both languages, so storing a Latin word displaces the Greek
 * one.
 */
#include "wordindex/remembered_concordance_word.h"

namespace kelidon::wordindex {

std::string StartingConcordanceWord(const config::UserProfile& settings, bool greek) {
  const char wanted = greek ? kGreekConcordance : kLatinConcordance;
  return settings.ConcordanceLanguage() == wanted ? settings.ConcordanceWord() : std::string();
}

void RememberConcordanceWord(config::UserProfile& settings, std::string_view word, bool greek) {
  settings.SetConcordanceWord(std::string(word));
  settings.SetConcordanceLanguage(greek ? kGreekConcordance : kLatinConcordance);
  // Comes last, so that the word and its language are saved as a pair.
  settings.SaveSettings();
}

}  // namespace kelidon::wordindex
