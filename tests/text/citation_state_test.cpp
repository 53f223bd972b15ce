#include "text/citation_state.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace kelidon::text {
namespace {

using Bytes = std::vector<unsigned char>;

// Display texts of a b c d n v w x y z, "-" for an empty level: "a=-" is not shown.
std::string Levels(const CitationState& s) {
  std::string out;
  for (char c : std::string("abcdnvwxyz")) {
    const int slot = CitationState::SlotOf(c);
    if (s.Level(slot).IsEmpty()) continue;
    out += std::string(out.empty() ? "" : " ") + c + "=" + s.Value(c);
  }
  return out;
}

struct RunCase {
  const char* what;
  Bytes bytes;
  std::string levels;  // after the run, from an empty state
  std::size_t end;
};

class CitationStateApplyTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(CitationStateApplyTest, SetsLevels) {
  const RunCase& c = GetParam();
  CitationState s;
  const IdRun run = s.Apply(c.bytes);
  EXPECT_EQ(Levels(s), c.levels) << c.what;
  EXPECT_EQ(run.end, c.end) << c.what;
  EXPECT_FALSE(run.AnyFlag()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, CitationStateApplyTest,
    ::testing::Values(
        // Op 0 on an empty level gives 0, shown as nothing; then 1.
        RunCase{"increment empty z", {0x80}, "z=", 1},
        RunCase{"increment twice", {0x80, 0x80}, "z=1", 2},
        RunCase{"small numbers 1..7", {0xC3, 0x97}, "v=3 w=1 x=1 y=7 z=1", 2},
        RunCase{"7-bit number", {0x88, 0xFF}, "z=127", 2},
        RunCase{"7-bit number and char", {0x89, 0x8C, 0xE1}, "z=12a", 3},
        RunCase{"7-bit number and string", {0x8A, 0x85, 0xE1, 0xE2, 0xFF}, "z=5ab", 5},
        RunCase{"14-bit number", {0x8B, 0x81, 0x80}, "z=128", 3},
        RunCase{"14-bit number max", {0x8B, 0xFF, 0xFF}, "z=16383", 3},
        RunCase{"14-bit number and char", {0x8C, 0x82, 0x83, 0xE2}, "z=259b", 4},
        RunCase{"14-bit number and string", {0x8D, 0x80, 0x8A, 0xF0, 0xFF}, "z=10p", 5},
        RunCase{"char keeps number", {0x85, 0x8E, 0xE2}, "z=5b", 3},
        RunCase{"char on empty level", {0x8E, 0xE3}, "z=c", 2},
        RunCase{"string only", {0x8F, 0xF0, 0xF2, 0xFF}, "z=pr", 4},
        RunCase{"empty string", {0x8F, 0xFF}, "z=", 2},
        RunCase{"increment suffix", {0x89, 0x83, 0xE1, 0x80}, "z=3b", 4},
        // The escape: level b, op 15, string "12". Lower levels become empty.
        RunCase{"escape to b", {0xC3, 0xEF, 0x81, 0xB1, 0xB2, 0xFF}, "b=12", 6},
        RunCase{"escape to a", {0x95, 0xE2, 0x80, 0x84}, "a=2 z=4", 4},
        RunCase{"escape to c resets nothing", {0x95, 0xE1, 0x82}, "c=1 y=5 z=1", 3},
        RunCase{"escape to z", {0xE8, 0x88, 0x89}, "z=9", 3},
        RunCase{"n empties v..z", {0xC3, 0xD2}, "n=2", 2},
        RunCase{"w sets x, y, z to 1", {0x85, 0x94, 0xB2}, "w=2 x=1 y=1 z=1", 3},
        RunCase{"z resets nothing", {0x94, 0x86}, "y=4 z=6", 2},
        RunCase{"run ends at text", {0x81, 'm', 0x82}, "z=1", 1},
        RunCase{"a whole line citation",
                {0xE1, 0x80, 0xE2, 0x81, 0xC1, 0xB8, 0x85, 0x8B, 0x81, 0x80, 'x'},
                "a=1 b=2 v=1 w=5 x=1 y=1 z=128",
                10}),
    [](const auto& test_case) {
      std::string name;
      for (const char* p = test_case.param.what; *p; ++p)
        name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
      return name;
    });

TEST(CitationStateTest, EscapedStringLevelReadsAsWorkNumber) {
  CitationState s;
  const Bytes lower = {0xD1, 0xC2, 0x83};
  s.Apply(lower);
  const Bytes b12 = {0xEF, 0x81, 0xB1, 0xB2, 0xFF};
  const IdRun run = s.Apply(b12);
  EXPECT_EQ(run.end, 5u);
  EXPECT_EQ(s.Level(kLevelB).number, 0);
  EXPECT_EQ(s.Level(kLevelB).suffix, "12");
  EXPECT_EQ(s.Value('b'), "12");
  EXPECT_EQ(s.NumberOf('b'), 12);
  for (char c : std::string("nvwxyz")) EXPECT_TRUE(s.Level(CitationState::SlotOf(c)).IsEmpty());
}

TEST(CitationStateTest, SpecialBytesRaiseFlagsAndTheRunGoesOn) {
  struct Case {
    Bytes bytes;
    bool block, text, error;
    std::size_t end;
  };
  const Case cases[] = {
      {{0xFE, 0x00, 0x00}, true, false, false, 1},
      {{0x81, 0xF0}, false, true, false, 2},
      {{0xF3, 0x82, 'a'}, false, false, true, 2},
      {{0xF0, 0xFE}, true, true, false, 2},
  };
  for (const Case& c : cases) {
    CitationState s;
    const IdRun run = s.Apply(c.bytes);
    EXPECT_EQ(run.end_of_block, c.block);
    EXPECT_EQ(run.end_of_text, c.text);
    EXPECT_EQ(run.error, c.error);
    EXPECT_EQ(run.end, c.end);
  }
  CitationState s;
  s.Apply(Bytes{0xF3, 0x82});
  EXPECT_EQ(s.Value('z'), "2");  // the error byte is skipped singly
}

TEST(CitationStateTest, OperationsCutShortAreDroppedWithError) {
  struct Case {
    Bytes bytes;
    std::size_t end;
  };
  const Case cases[] = {
      {{0x88}, 1},                    // 7-bit number, no operand
      {{0x8B, 0x81}, 2},              // 14-bit number, one of two operands
      {{0x8B, 0x81, 'a'}, 2},         // operand replaced by text
      {{0x8A, 0x81, 0xE1, 0xE2}, 4},  // string without its 0xFF
      {{0x8F, 0xE1, 'q', 0xFF}, 2},   // string interrupted by text
      {{0xE1}, 1},                    // escape without its level byte
      {{0xE1, 0x05}, 1},              // escape level byte without bit 7
      {{0xEF, 0x81}, 2},              // escape with string op, no string
  };
  for (const Case& c : cases) {
    CitationState s;
    s.Apply(Bytes{0x85});
    const IdRun run = s.Apply(c.bytes);
    EXPECT_TRUE(run.error);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(Levels(s), "z=5");  // nothing half-applied
  }
}

TEST(CitationStateTest, ApplyReadsFromAPositionAndNeverPastTheData) {
  const Bytes line = {'x', 'y', 0x83, 0x88};
  CitationState s;
  const IdRun run = s.Apply(std::span(line).first(3), 2);
  EXPECT_EQ(run.end, 3u);
  EXPECT_EQ(s.Value('z'), "3");
  EXPECT_EQ(s.Apply(line, 4).end, 4u);  // at the end: an empty run
  EXPECT_EQ(s.Apply(line, 9).end, 9u);
}

TEST(CitationStateTest, FurtherLevelsLiveInTheTable) {
  CitationState s;
  // Escape to level 20 (0x94) with op 8, value 7; level 14 with op 3.
  s.Apply(Bytes{0xE8, 0x94, 0x87, 0xE3, 0x8E, 0x86});
  EXPECT_EQ(s.Value(20), "7");
  EXPECT_EQ(s.Value(14), "3");
  EXPECT_EQ(s.Value('z'), "6");  // further levels reset nothing
  EXPECT_EQ(s.Value(21), "");
  EXPECT_EQ(s.Value('e'), "");
  EXPECT_EQ(s.Value('q'), "");
  // Level 4, unnamed, has a slot; a change of it resets nothing.
  s.Apply(Bytes{0xE2, 0x84});
  EXPECT_EQ(s.Level(4).number, 2);
  EXPECT_EQ(s.Value('z'), "6");
}

TEST(CitationStateTest, LevelDisplayAndSetting) {
  CitationLevel l;
  EXPECT_EQ(l.Display(), "");
  l.SetSuffix("a");
  EXPECT_EQ(l.number, 0);
  EXPECT_EQ(l.Display(), "a");
  l.SetNumber(7);
  EXPECT_EQ(l.Display(), "7");  // a number alone clears the suffix
  l.SetNumber(7, "b");
  EXPECT_EQ(l.Display(), "7b");
  l.SetNumber(CitationLevel::kEmpty, "b");
  EXPECT_TRUE(l.IsEmpty());
  EXPECT_EQ(l.suffix, "");
}

TEST(CitationStateTest, SetFromText) {
  struct Case {
    char letter;
    const char* text;
    std::int32_t number;
    const char* suffix;
    const char* display;
  };
  const Case cases[] = {
      {'z', "12", 12, "", "12"},    {'z', "12a", 12, "a", "12a"},
      {'z', "a12", 12, "a", "12a"}, {'z', "a12b", 12, "a", "12a"},
      {'Y', "pr", 0, "pr", "pr"},   {'v', "007", 7, "", "7"},
      {'n', "", 0, "", ""},         {'z', "99999999999", INT32_MAX, "", "2147483647"},
  };
  for (const Case& c : cases) {
    CitationState s;
    s.SetFromText(c.letter, c.text);
    const CitationLevel& l = s.Level(CitationState::SlotOf(c.letter));
    EXPECT_EQ(l.number, c.number) << c.text;
    EXPECT_EQ(l.suffix, c.suffix) << c.text;
    EXPECT_EQ(s.Value(static_cast<char>(std::tolower(c.letter))), c.display) << c.text;
  }
  // Text without digits keeps the number; a number clears an old suffix.
  CitationState s;
  s.SetFromText('z', "5b");
  s.SetFromText('z', "c");
  EXPECT_EQ(s.Value('z'), "5c");
  s.SetFromText('z', "6");
  EXPECT_EQ(s.Value('z'), "6");
  // Letters without a slot change nothing.
  s.SetFromText('e', "3");
  s.SetFromText('q', "3");
  EXPECT_EQ(Levels(s), "z=6");
}

// A state whose z is a suffix-only value (op 15): number 0 and the text.
CitationState SuffixState(std::string_view suffix) {
  Bytes bytes = {0x8F};
  for (char c : suffix) bytes.push_back(static_cast<unsigned char>(c | 0x80));
  bytes.push_back(0xFF);
  CitationState s;
  s.Apply(bytes);
  return s;
}

TEST(CitationStateTest, Compare) {
  struct Case {
    const char* left;
    const char* right;
    int expected;
  };
  // Suffixes piece by piece: case-blind letters, digit runs as numbers.
  const Case suffixes[] = {
      {"12a", "12b", -1}, {"12b", "12a", 1}, {"9", "10", -1},     {"a9b", "a10a", -1},
      {"a", "A", 0},      {"12a", "12A", 0}, {"a", "a1", -1},     {"a", "a0", 0},
      {"", "a", -1},      {"b", "ab", 1},    {"a007b", "a7b", 0}, {"x2y", "x2", 1},
      {"pr", "pra", -1},
  };
  for (const Case& c : suffixes)
    EXPECT_EQ(SuffixState(c.left).Compare(SuffixState(c.right)), c.expected)
        << c.left << " vs " << c.right;

  // Numbers first; an empty level is below one numbered 0.
  const auto state = [](const char* z) {
    CitationState s;
    if (z) s.SetFromText('z', z);
    return s;
  };
  const Case numbers[] = {
      {nullptr, "0", -1}, {"0", nullptr, 1}, {nullptr, nullptr, 0},
      {"3", "12", -1},    {"2b", "3a", -1},  {"12a", "12b", -1},
  };
  for (const Case& c : numbers)
    EXPECT_EQ(state(c.left).Compare(state(c.right)), c.expected)
        << (c.left ? c.left : "-") << " vs " << (c.right ? c.right : "-");

  // Levels in the order given; the first unequal decides; letters without a slot skipped.
  CitationState p, q;
  p.SetFromText('v', "2");
  p.SetFromText('z', "9");
  q.SetFromText('v', "1");
  q.SetFromText('z', "10");
  EXPECT_EQ(p.Compare(q), 1);
  EXPECT_EQ(p.Compare(q, "z"), -1);
  EXPECT_EQ(p.Compare(q, "Zv"), -1);
  EXPECT_EQ(p.Compare(q, "eq"), 0);
  EXPECT_EQ(p.Compare(q, ""), 0);
}

TEST(CitationStateTest, CopyFromTakesEveryLevel) {
  CitationState a;
  a.Apply(Bytes{0xE8, 0x94, 0x87, 0xC3, 0x89, 0x81, 0xE1});
  CitationState b;
  b.SetFromText('n', "4");
  b.CopyFrom(a);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b.Value(20), "7");
  b.Clear();
  EXPECT_EQ(Levels(b), "");
  EXPECT_TRUE(b.FurtherLevels().empty());
}

}  // namespace
}  // namespace kelidon::text
