/*
 * Checks that a profile holds a single remembered word together with its language, true for Greek
 * and false for Latin, and that a second profile over the same directory reads it back.
 */
#include "wordindex/remembered_concordance_word.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kelidon::wordindex {
namespace {

TEST(RememberedConcordanceWord, OfferedAgainOnlyForTheSameLanguage) {
  testing::TempDir dir;
  config::UserProfile settings{config::ProfileFiles(dir.path())};
  settings.SetUserId("abc");
  EXPECT_EQ(StartingConcordanceWord(settings, true), "") << "nothing entered yet";

  RememberConcordanceWord(settings, "A)NHR", true);
  EXPECT_EQ(StartingConcordanceWord(settings, true), "A)NHR");
  // A language mismatch gives an empty string, not the stored Greek word.
  EXPECT_EQ(StartingConcordanceWord(settings, false), "");

  RememberConcordanceWord(settings, "arma", false);
  EXPECT_EQ(StartingConcordanceWord(settings, false), "arma");
  EXPECT_EQ(StartingConcordanceWord(settings, true), "") << "the Latin word replaced it";

  // Saved at once: a new session starts from it.
  config::UserProfile again{config::ProfileFiles(dir.path())};
  again.SetUserId("abc");
  // Appending keeps what remembering already wrote, with no separate save call, so the loaded word
  // comes from disk.
  dir.Write("KELabc.INI", dir.Read("KELabc.INI") + "[Configuration]\nUserID=abc\n");
  ASSERT_EQ(again.Load(), 1);
  EXPECT_EQ(StartingConcordanceWord(again, false), "arma");
}

}  // namespace
}  // namespace kelidon::wordindex
