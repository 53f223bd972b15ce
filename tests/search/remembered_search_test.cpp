/*
 * Checks that a search dialog starts with the stored string and mode when the stored language
 * letter matches its own, upper or lower case alike, and with an empty string in exact mode
 * otherwise, and that an accepted search reaches both the settings object and the user's INI file.
 */
#include "search/remembered_search.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kelidon::search {
namespace {

TEST(RememberedSearch, StartsFromTheLastSearchOfTheSameLanguageOnly) {
  config::UserProfile settings{config::ProfileFiles("/nowhere")};
  struct Case {
    char stored;
    char dialog;
    std::string text;
    std::int32_t mode;
  } cases[] = {
      {'g', 'g', "LO/GOS", config::kPrefixMode},
      {'g', 'G', "LO/GOS", config::kPrefixMode},  // the chosen authors stores "G"
      {'G', 'g', "LO/GOS", config::kPrefixMode},
      {'l', 'g', "", config::kExactMode},  // a Latin search seen from the Greek dialog
      {'g', 'l', "", config::kExactMode},
      {0, 'l', "", config::kExactMode},  // nothing searched yet
  };
  // One settings object serves all the cases, so the string and mode are stored afresh each time;
  // an empty result then means they were passed over for their language, not that they were
  // absent.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.stored ? c.stored : '0') + " " + c.dialog);
    settings.SetSearchString("LO/GOS");
    settings.SetSearchMode(config::kPrefixMode);
    settings.SetSearchLanguage(c.stored);
    const RememberedSearch start = StartingSearch(settings, c.dialog);
    EXPECT_EQ(start.text, c.text);
    EXPECT_EQ(start.mode, c.mode);
  }
}

TEST(RememberedSearch, AnAcceptedSearchIsStoredAndSaved) {
  testing::TempDir dir;
  config::UserProfile settings{config::ProfileFiles(dir.path())};
  settings.SetUserId("abc");
  RememberSearch(settings, "A)NHR", config::kSuffixMode, 'g');
  EXPECT_EQ(settings.SearchString(), "A)NHR");
  EXPECT_EQ(settings.SearchModeValue(), config::kSuffixMode);
  EXPECT_EQ(settings.SearchLanguage(), 'g');
  // Read back through a separate ProfileFiles, so the values must have reached the directory. The
  // user id "abc" gives the file its name, and suffix mode is kept there as the number 2.
  const config::ProfileFiles files(dir.path());
  EXPECT_EQ(files.GetString("Settings", "SearchString", "", 64, "KELabc.INI"), "A)NHR");
  EXPECT_EQ(files.GetInt("Settings", "InfixMode", 0, "KELabc.INI"), 2);
  EXPECT_EQ(files.GetString("Settings", "SearchLanguage", "", 64, "KELabc.INI"), "g");
}

}  // namespace
}  // namespace kelidon::search
