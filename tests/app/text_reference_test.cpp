/*
 * Checks how a bracketed reference is split into key, prefix, author, work and position, and how a
 * list of recent texts keeps its entries. The parser runs through a table with one expected value
 * for each part. The list holds eight entries, newest first, and is followed from adding to
 * reading by index, saving to KELIDON.INI and building menu items. Each list test has a profile
 * directory of its own, so nothing saved by one reaches another.
 */
#include "text/text_reference.h"

#include <gtest/gtest.h>

#include "app/recent_text_list.h"
#include "support/temp_dir.h"

namespace kelidon::app {
namespace {

using text::TextReference;

// A number that is absent reads as -1, but a bracketed reference without author digits gives
// author 0. Letters come out in upper case. The key runs up to the hyphen or the closing bracket,
// so "[TLG0012.77]" keeps ".77" in its key while "[TLG12-3.4]" has the key "TLG12".
TEST(TextReference, ParsesTheReferenceForms) {
  struct {
    const char* text;
    const char* key;
    const char* prefix;
    int author, work, position;
  } cases[] = {
      {"[TLG0012-001.123] Homerus: Ilias", "TLG0012", "TLG", 12, 1, 123},
      {"[lat0474-035]", "LAT0474", "LAT", 474, 35, -1},
      {"[TLG0012]", "TLG0012", "TLG", 12, -1, -1},
      {"[TLG0012] x.y", "TLG0012", "TLG", 12, -1, -1},  // "." too far after "]"
      {"[TLG0012].5", "TLG0012", "TLG", 12, -1, -1},    // "." right after "]": no digits
      {"[TLG0012-001.abc]", "TLG0012", "TLG", 12, 1, -1},
      {"[TLG0012.77]", "TLG0012.77", "TLG", 12, -1, 77},
      {"[TLG12-3.4] a-b.c", "TLG12", "TLG", 12, 3, 4},
      {"[TLGabc]", "TLGABC", "TLGABC", 0, -1, -1},
      {"no bracket", "", "", -1, -1, -1},
      {"[TLG0012-001", "", "", -1, -1, -1},  // no "]": nothing is read
      {"", "", "", -1, -1, -1},
  };
  for (const auto& c : cases) {
    TextReference r(c.text);
    EXPECT_EQ(r.Key(), c.key) << c.text;
    EXPECT_EQ(r.Prefix(), c.prefix) << c.text;
    EXPECT_EQ(r.AuthorNumber(), c.author) << c.text;
    EXPECT_EQ(r.WorkNumber(), c.work) << c.text;
    EXPECT_EQ(r.Position(), c.position) << c.text;
  }
}

class RecentTextListTest : public ::testing::Test {
 protected:
  kelidon::testing::TempDir dir_;
  // Built on the path of dir_, which therefore has to be declared first.
  RecentTextList list_{config::ProfileFiles(dir_.path())};
};

TEST_F(RecentTextListTest, AddReplacesTheSameTextAndDropsTheOldest) {
  // Counts down so that text 0 is added last and Entry(i) is text i, with all eight places filled.
  for (int i = 7; i >= 0; --i)
    list_.Add("[TLG000" + std::to_string(i) + "-001] t" + std::to_string(i));
  EXPECT_EQ(list_.Entry(5), "[TLG0005-001] t5");
  // The same reference under a new title counts as the same text: it moves from place 5 to the
  // front, texts 0 to 4 shift down to places 1 to 5, and 6 and 7 stay where they were.
  list_.Add("[TLG0005-001] another title");
  EXPECT_EQ(list_.Entry(0), "[TLG0005-001] another title");
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(list_.Entry(i),
              "[TLG000" + std::to_string(i - 1) + "-001] t" + std::to_string(i - 1));
  EXPECT_EQ(list_.Entry(6), "[TLG0006-001] t6");
  EXPECT_EQ(list_.Entry(7), "[TLG0007-001] t7");
  // A ninth text pushes out the last one, TLG0007. An index past the end gives an empty string.
  list_.Add("[LAT0474-001] ninth");
  EXPECT_EQ(list_.Entry(0), "[LAT0474-001] ninth");
  EXPECT_EQ(list_.Entry(7), "[TLG0006-001] t6");
  EXPECT_EQ(list_.Entry(8), "");
}

TEST_F(RecentTextListTest, WritesAndReadsTheListCuttingLongEntries) {
  list_.Add("[TLG0012-001] Homerus: Ilias");
  list_.Add(std::string(100, 'x'));
  list_.WriteList();
  // A second list on the same directory, which can know the entries only from the saved file.
  RecentTextList again{config::ProfileFiles(dir_.path())};
  again.ReadList();
  EXPECT_EQ(again.Entry(0), std::string(63, 'x'));
  EXPECT_EQ(again.Entry(1), "[TLG0012-001] Homerus: Ilias");
  EXPECT_EQ(again.Entry(2), "");
  // The keys count from 0, so the second entry is stored under RecentTexts1.
  EXPECT_EQ(config::ProfileFiles(dir_.path())
                .GetString("RecentTexts", "RecentTexts1", "", 128, "KELIDON.INI"),
            "[TLG0012-001] Homerus: Ilias");
}

// An empty list yields one disabled item with the text passed in; once there are entries, that
// text is not used. A single "&" in a menu text marks the shortcut letter, so one inside a title
// has to be doubled to show.
TEST_F(RecentTextListTest, MenuItemsNumberTheEntriesAndDoubleAmpersands) {
  auto items = list_.UpdateMenu("Recent File");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Recent File");
  EXPECT_FALSE(items[0].enabled);
  list_.Add("[TLG0001] A & B");
  list_.Add("[TLG0002] C");
  items = list_.UpdateMenu("&1 whatever");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].command, kFirstRecentTextCommand);
  EXPECT_EQ(items[0].text, "&1 [TLG0002] C");
  EXPECT_EQ(items[1].command, kFirstRecentTextCommand + 1);
  EXPECT_EQ(items[1].text, "&2 [TLG0001] A && B");
}

}  // namespace
}  // namespace kelidon::app
