#include "text/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "corpus/paged_file.h"
#include "text/citation_target.h"
#include "text/id_table.h"
#include "text/id_table_fixture.h"

namespace kelidon::text {
namespace {

using testing::B;
using testing::CorpusDir;
using testing::SetLevel;
using testing::TableBuilder;

constexpr std::int64_t kBlock = static_cast<std::int64_t>(corpus::kBlockSize);

// A block: its lines, the end-of-block byte and zero filling.
std::string Block(const std::string& lines, bool end_byte = true) {
  std::string b = lines + (end_byte ? B({0xFE}) : "");
  b.resize(corpus::kBlockSize, '\0');
  return b;
}

std::string Head(std::string_view work) {
  return SetLevel(0, "0012") + SetLevel(1, work);
}

// Homer: the Iliad (work 1) in blocks 0 and 1, the Odyssey (work 2) from block 1 on.
//   block 0: Il. 1.1 1.2 1.3 2.1
//   block 1: Il. 2.2 2.3 | Od. 1.1 1.2
//   block 2: Od. 1.3 1.4a 1.4b (level c := 1), end of text
const std::string kLines[] = {
    Head("1") + B({0xC1}) + "il11",  // 0
    B({0x80}) + "il12",              // 1
    B({0x80}) + "il13",              // 2
    B({0xC2}) + "il21",              // 3
    Head("1") + B({0xC2, 0x82}) + "il22",
    B({0x80}) + "il23",
    SetLevel(1, "2") + B({0xC1}) + "od11",
    B({0x80}) + "od12",
    Head("2") + B({0xC1, 0x83}) + "od13",
    B({0x89, 0x84, 0xE1}) + "od14a",
    B({0x80, 0xE1, 0x82}) + "od14b",
};

std::string HomerText() {
  return Block(kLines[0] + kLines[1] + kLines[2] + kLines[3]) +
         Block(kLines[4] + kLines[5] + kLines[6] + kLines[7]) +
         Block(kLines[8] + kLines[9] + kLines[10] + B({0xF0}));
}

// The offset of line i of HomerText (its first ID byte).
std::int64_t LineAt(int i) {
  const int firsts[] = {0, 4, 8, 11};
  int block = 0;
  while (block < 2 && i >= firsts[block + 1]) ++block;
  std::int64_t off = block * kBlock;
  for (int k = firsts[block]; k < i; ++k) off += static_cast<std::int64_t>(kLines[k].size());
  return off;
}

// The offset of line i's text.
std::int64_t TextOf(int i) {
  const std::string& line = kLines[i];
  std::size_t ids = 0;
  while (static_cast<unsigned char>(line[ids]) & 0x80) ++ids;
  return LineAt(i) + static_cast<std::int64_t>(ids);
}

std::string HomerTable(std::string_view iliad_title = "Ilias") {
  TableBuilder t;
  t.Author("0012", "&1Homerus&")
      .Work(0, "1", iliad_title)
      .LevelName(4, "book")
      .LevelName(0, "line")
      .Section(0)
      .FirstOfBlock(B({0xC1}))
      .LastOfBlock(B({0xC2}))
      .FirstOfBlock(B({0xC2, 0x82}))
      .LastOfSection(B({0x83}))
      .Work(1, "2", "Odyssea")
      .LevelName(4, "book")
      .LevelName(0, "line")
      .Section(1)
      .FirstOfBlock(B({0xC1}))
      .LastOfBlock(B({0x82}))
      .FirstOfBlock(B({0xC1, 0x83}))
      .LastOfSection(B({0x89, 0x84, 0xE2}));
  return t.End();
}

struct Homer {
  CorpusDir corpus;
  TextFile text;
  IdTable table;
  explicit Homer(const std::string& text_bytes = HomerText(),
                 const std::string& table_bytes = HomerTable())
      : text(Written(corpus, text_bytes, table_bytes), "TLG0012.TXT", CorpusDir::kKind),
        table(corpus.profile, "TLG0012.IDT", CorpusDir::kKind) {}

  static const config::UserProfile& Written(const CorpusDir& c, const std::string& text_bytes,
                                            const std::string& table_bytes) {
    c.Write("TLG0012.TXT", text_bytes);
    c.Write("TLG0012.IDT", table_bytes);
    return c.profile;
  }
};

std::string Cite(const CitationState& s) {
  return s.Value('b') + ":" + s.Value('v') + "." + s.Value('z');
}

TEST(TextFile, LocateWork) {
  Homer h;
  ASSERT_EQ(h.text.Status(), 0);
  // The Iliad ends before the Odyssey's first line in block 1.
  ASSERT_EQ(h.text.LocateWork(0, 1, 1), 0);
  EXPECT_EQ(h.text.WorkStart(), 0);
  EXPECT_EQ(h.text.WorkEnd(), LineAt(6) - 1);
  EXPECT_EQ(h.text.StartLevel('v'), "1");
  EXPECT_EQ(h.text.StartLevel('z'), "1");
  EXPECT_EQ(h.text.StartLevel('w'), "1");
  EXPECT_EQ(h.text.StartLevel('n'), "");
  EXPECT_EQ(h.text.EndLevel('v'), "2");
  EXPECT_EQ(h.text.EndLevel('z'), "3");
  EXPECT_EQ(h.text.EndLevel('b'), "");  // not a saved level

  // The Odyssey runs to the end of its last block.
  ASSERT_EQ(h.text.LocateWork(1, 2, 2), 0);
  EXPECT_EQ(h.text.WorkStart(), LineAt(6));
  EXPECT_EQ(h.text.WorkEnd(), 3 * kBlock - 1);
  EXPECT_EQ(h.text.EndLevel('z'), "4b");
  EXPECT_EQ(h.text.WorkNumber(), 2);
  EXPECT_EQ(h.text.FirstBlock(), 1);
  EXPECT_EQ(h.text.LastBlock(), 2);

  // One block for both ends.
  ASSERT_EQ(h.text.LocateWork(0, 0, 1), 0);
  EXPECT_EQ(h.text.WorkEnd(), kBlock - 1);
  EXPECT_EQ(h.text.EndLevel('v'), "2");

  struct Failing {
    int first, last, work;
  };
  for (const Failing& f : {Failing{0, 0, 2}, Failing{2, 2, 1}, Failing{0, 7, 1}, Failing{7, 7, 1},
                           Failing{2, 1, 2}, Failing{-1, 1, 1}}) {
    EXPECT_EQ(h.text.LocateWork(f.first, f.last, f.work), -1) << f.first << "-" << f.last;
    EXPECT_EQ(h.text.WorkStart(), -1);
    EXPECT_EQ(h.text.WorkEnd(), -1);
    EXPECT_EQ(h.text.StartLevel('z'), "");
    EXPECT_EQ(h.text.EndLevel('z'), "");
  }
}

// A work that cannot be located says which block failed it and how.
TEST(TextFile, SaysWhyAWorkCannotBeLocated) {
  const std::string no_text(corpus::kBlockSize, '\xff');
  struct Case {
    std::string text;
    int first, last, work;
    const char* problem;
  };
  const Case cases[] = {
      {HomerText(), 0, 1, 1, ""},
      {no_text, 0, 0, 1, "block 0 holds no line: it is not a text block"},
      {HomerText(), 0, 0, 2, "block 0 holds no line of work 2, where the ID table puts it"},
      {HomerText(), 0, 7, 1,
       "block 7 lies past the file's end: the text is shorter than the ID table says"},
  };
  for (const Case& c : cases) {
    Homer h(c.text);
    EXPECT_EQ(h.text.LocateWork(c.first, c.last, c.work), *c.problem ? -1 : 0) << c.problem;
    EXPECT_EQ(h.text.LocateProblem(), c.problem);
  }
  // A position in a block that is no text has no citation, not an empty one.
  Homer h(no_text);
  CitationState s;
  ASSERT_EQ(h.text.StateAt(100, s), 0);
  EXPECT_EQ(s, CitationState{});
}

TEST(TextFile, StateAtPositions) {
  Homer h;
  struct Case {
    std::int64_t position;
    const char* citation;  // b:v.z
  };
  const Case cases[] = {
      {0, "1:1.1"},
      {3, "1:1.1"},                // inside the first line's ID bytes
      {TextOf(0), "1:1.1"},        // its text
      {LineAt(1) - 1, "1:1.1"},    // its last text byte
      {LineAt(1), "1:1.2"},        // the next line begins
      {TextOf(3) + 2, "1:2.1"},    // the block's last line
      {kBlock - 1, "1:2.1"},       // the filler after the end byte
      {LineAt(4), "1:2.2"},        // a block's first line, decoded afresh
      {LineAt(6) + 1, "2:1.1"},    // a new work inside the block
      {TextOf(9), "2:1.4a"},       //
      {TextOf(10), "2:1.4b"},      // a suffix incremented
      {3 * kBlock - 1, "2:1.4b"},  // the last byte of the file
  };
  for (const Case& c : cases) {
    CitationState s;
    ASSERT_EQ(h.text.StateAt(c.position, s), 0) << c.position;
    EXPECT_EQ(Cite(s), c.citation) << c.position;
    // Only the position's block is read.
    EXPECT_EQ(h.text.Records().page_start(), c.position / kBlock * kBlock);
    EXPECT_EQ(h.text.Records().loaded(), corpus::kBlockSize);
  }
  CitationState s;
  s.SetFromText('n', "9");
  EXPECT_EQ(h.text.StateAt(3 * kBlock, s), corpus::kShortRead);
  EXPECT_EQ(s.Value('n'), "");
  EXPECT_EQ(h.text.StateAt(-1, s), corpus::kShortRead);
}

TEST(TextFile, StateAtKeepsALoadedChunk) {
  Homer h;
  ASSERT_EQ(h.text.Records().load(0, 0), 0);  // the whole first chunk: all three blocks
  ASSERT_EQ(h.text.Records().loaded(), 3 * corpus::kBlockSize);
  CitationState s;
  ASSERT_EQ(h.text.StateAt(TextOf(9), s), 0);
  EXPECT_EQ(Cite(s), "2:1.4a");
  EXPECT_EQ(h.text.Records().page_start(), 0);
  EXPECT_EQ(h.text.Records().loaded(), 3 * corpus::kBlockSize);
}

// Positions asked for one after another (a search's hits, in text order or not) get the
// citation a decode of their block from its start gives, damaged blocks included: past a
// damaged run, no citation but the status that says so.
TEST(TextFile, StateAtAnswersAsItsBlocksDecodingInAnyOrder) {
  std::mt19937 random(11);
  std::vector<std::pair<const char*, std::string>> texts = {
      {"Homer", HomerText()},
      {"text before any ID bytes", Block("orphan" + kLines[0] + kLines[1]) + Block(kLines[4])},
      {"an error byte in the middle",
       Block(kLines[0] + kLines[1] + B({0xF5}) + "junk" + kLines[2]) + Block(kLines[4])},
      {"no end byte", Block(kLines[0] + kLines[1] + kLines[2], false)}};
  const int bytes[] = {0x00, 0x80, 0x81, 0x8A, 0xC3, 0xE1, 0xF0, 0xF5, 0xFE, 'a', 'b', 0xB1};
  std::string noise(2 * corpus::kBlockSize, '\0');
  for (char& c : noise) c = static_cast<char>(bytes[random() % std::size(bytes)]);
  texts.emplace_back("arbitrary bytes", noise);

  for (const auto& [what, text] : texts) {
    const auto fresh = [&text](std::int64_t position) {
      const std::int64_t start = position / kBlock * kBlock;
      const std::span block(reinterpret_cast<const unsigned char*>(text.data()) + start,
                            static_cast<std::size_t>(kBlock));
      CitationState state;
      bool any_line = false;
      const BlockLinesEnd how = DecodeBlockLines(
          block, start, state, [&any_line](const TextLine&) { return any_line = true; }, position);
      if (how == BlockLinesEnd::kError && any_line)
        return std::pair(int{corpus::kDamagedRun}, CitationState{});
      return std::pair(int{corpus::kUsable}, any_line ? state : CitationState{});
    };
    std::vector<std::int64_t> ascending;
    for (std::int64_t p = 0; p < static_cast<std::int64_t>(text.size()); p += 5)
      ascending.push_back(p);
    std::vector<std::int64_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::int64_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    shuffled.resize(600);
    for (const auto& order : {ascending, descending, shuffled}) {
      Homer h(text);
      for (const std::int64_t p : order) {
        CitationState s;
        const auto [status, state] = fresh(p);
        ASSERT_EQ(h.text.StateAt(p, s), status) << what << " at " << p;
        ASSERT_EQ(s, state) << what << " at " << p;
      }
    }
  }
}

TEST(TextFile, ForEachLineListsABlock) {
  Homer h;
  std::vector<std::string> lines;
  CitationState s;
  ASSERT_EQ(
      h.text.ForEachLine(1, s,
                         [&](const TextLine& line) {
                           EXPECT_EQ(h.text.Records().record_start(line.text), line.start);
                           lines.push_back(Cite(s) + " " + std::to_string(line.end - line.text));
                           return true;
                         }),
      0);
  EXPECT_EQ(lines, (std::vector<std::string>{"1:2.2 4", "1:2.3 4", "2:1.1 4", "2:1.2 4"}));
  EXPECT_EQ(h.text.ForEachLine(9, s, [](const TextLine&) { return true; }), corpus::kShortRead);
}

TEST(TextFile, LocateCitation) {
  Homer h;
  struct Case {
    int work;
    const char* v;
    const char* z;
    std::int64_t text;
  };
  const Case cases[] = {
      {0, "1", "2", TextOf(1)},   // exact
      {0, "2", "2", TextOf(4)},   // in the second block
      {0, "1", "2a", TextOf(2)},  // not there: the first line above it
      {0, "2", "", TextOf(3)},    // book 2 alone
      {0, "2", "9", -1},          // past the work's end: the Odyssey is not searched
      {1, "1", "1", TextOf(6)},   // the Odyssey's 1.1, not the Iliad's
      {1, "1", "4a", TextOf(9)},
      {1, "1", "4A", TextOf(9)},  // suffixes compared without regard to case
      {2, "1", "1", -1},          // no such work
  };
  for (const Case& c : cases) {
    CitationTarget target({"", c.v, "", "", "", c.z});
    EXPECT_EQ(h.text.LocateCitation(h.table, c.work, target), c.text)
        << c.work << " " << c.v << "." << c.z;
  }
  CitationTarget target({"", "1", "", "", "", "1"});
  EXPECT_EQ(h.text.FindInBlock(7, 1, target), -1);  // a block past the file
}

TEST(TextFile, CitationTexts) {
  Homer h;
  ASSERT_EQ(h.table.SelectWork(0), 0);
  const struct {
    int form;
    const char* text;
  } cases[] = {
      {0, " book 1 line 2"},
      {1, "Ilias:  book 1 line 2"},
      {2, "Homerus (0012), Ilias (1)"},
      {3, "Homerus (0012), Ilias (1)"},
      {4, "Homerus (0012), Ilias (1) book 1 line 2"},
      {5, ""},
      {-1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(h.text.CitationText(c.form, TextOf(1), h.table), c.text);

  ASSERT_EQ(h.table.SelectWork(1), 0);
  EXPECT_EQ(h.text.CitationText(3, TextOf(10), h.table), "Homerus (0012), Odyssea (2), (1), ");
  EXPECT_EQ(h.text.CitationText(4, TextOf(10), h.table),
            "Homerus (0012), Odyssea (2), (1),  book 1 line 4b");
  EXPECT_EQ(h.text.CitationText(0, 3 * kBlock, h.table), "");
}

TEST(TextFile, LongTitlesAreCutInForm1) {
  Homer h(HomerText(), HomerTable("Ilias et cetera et cetera xx"));  // 28 characters
  ASSERT_EQ(h.table.SelectWork(0), 0);
  EXPECT_EQ(h.text.CitationText(1, TextOf(1), h.table),
            "Ilias et cetera et ceter.:  book 1 line 2");
}

TEST(TextFile, LevelPartWithLevelN) {
  Homer h;
  ASSERT_EQ(h.table.SelectWork(0), 0);
  CitationState s;
  s.Apply(std::vector<unsigned char>{0xD3, 0xC2, 0x85});  // n 3, v 2 (w, x, y, z 1), z 5
  EXPECT_EQ(TextFile::LevelPart(s, h.table), "line 3 2 1 1 1 5");
  s.Apply(std::vector<unsigned char>{0xD4});  // n 4 empties v..z
  EXPECT_EQ(TextFile::LevelPart(s, h.table), "line 4");
}

TEST(TextFile, UnreadableFiles) {
  CorpusDir corpus;
  TextFile missing(corpus.profile, "TLG0001.TXT", CorpusDir::kKind);
  EXPECT_EQ(missing.Status(), corpus::kNotFound);
  CitationState s;
  EXPECT_EQ(missing.StateAt(0, s), corpus::kNotFound);
  EXPECT_EQ(missing.LocateWork(0, 0, 1), -1);

  corpus.Write("TLG0002.TXT", Block(kLines[0]).substr(0, 100));  // shorter than a block
  TextFile short_file(corpus.profile, "TLG0002.TXT", CorpusDir::kKind);
  EXPECT_EQ(short_file.Status(), 0);
  EXPECT_EQ(short_file.StateAt(0, s), corpus::kShortRead);
  EXPECT_EQ(short_file.LocateWork(0, 0, 1), -1);
}

// Damaged blocks: every walk ends inside the block and reads nothing outside it.
TEST(TextFile, DamagedBlocks) {
  struct Case {
    const char* what;
    std::string block;
    std::int64_t position;
    const char* citation;
    int status = corpus::kUsable;
  };
  const std::string broken = Block(kLines[0] + B({0xF5}) + "junk" + kLines[1]);
  std::string full = Head("1") + B({0xC1}) + "a";
  while (full.size() < corpus::kBlockSize) full += B({0x80}) + "abcdefg";
  full.resize(corpus::kBlockSize);
  std::string cut_run = Head("1") + B({0xC1}) + "a";
  cut_run.resize(corpus::kBlockSize - 2, 'x');
  cut_run += B({0x8B, 0x81});  // a 14-bit number whose second byte is past the block
  const Case cases[] = {
      {"no end byte, lines to the block's end", full, kBlock - 1, "1:1.1024"},
      {"the line before a run cut by the block's end", cut_run, kBlock - 3, "1:1.1"},
      {"a run cut by the block's end", cut_run, kBlock - 1, ":.", corpus::kDamagedRun},
      {"text before any ID bytes", Block("orphan" + kLines[0] + kLines[1]), 3, ":."},
      {"text before any ID bytes, then lines", Block("orphan" + kLines[0] + kLines[1]), kBlock - 1,
       "1:1.2"},
      {"the line before an error byte", broken, TextOf(0), "1:1.1"},
      // Past the run the lines are unknown: its line's citation would be a wrong one.
      {"an error byte ends the lines", broken, static_cast<std::int64_t>(kLines[0].size()), ":.",
       corpus::kDamagedRun},
      {"a line after an error byte", broken, static_cast<std::int64_t>(kLines[0].size()) + 6, ":.",
       corpus::kDamagedRun},
      {"the filler after an error byte", broken, kBlock - 1, ":.", corpus::kDamagedRun},
  };
  for (const Case& c : cases) {
    // The damaged block is followed by a sound one, which must not be read into.
    Homer h(c.block + Block(kLines[4]));
    CitationState s;
    ASSERT_EQ(h.text.StateAt(c.position, s), c.status) << c.what;
    EXPECT_EQ(Cite(s), c.citation) << c.what;
    // The next block's lines set every level afresh: its citations are sound.
    ASSERT_EQ(h.text.StateAt(kBlock + 1, s), corpus::kUsable) << c.what;
    EXPECT_EQ(Cite(s), "1:2.2") << c.what;
    EXPECT_EQ(h.text.LocateWork(0, 0, 1), 0) << c.what;
    EXPECT_EQ(h.text.WorkEnd(), kBlock - 1) << c.what;
  }
}

TEST(TextFile, SurvivesArbitraryBytes) {
  std::mt19937 random(5);
  const int bytes[] = {0x00, 0x80, 0x81, 0x88, 0x8A, 0x8B, 0x8F, 0xC3, 0xEF,
                       0xE1, 0xF0, 0xFE, 0xFF, 'a',  'b',  0x81, 0xB1};
  CorpusDir corpus;
  for (int n = 0; n < 30; ++n) {
    std::string text(2 * corpus::kBlockSize + random() % 100, '\0');
    for (char& c : text) c = static_cast<char>(bytes[random() % std::size(bytes)]);
    corpus.Write("TLG0003.TXT", text);
    TextFile t(corpus.profile, "TLG0003.TXT", CorpusDir::kKind);
    CitationState s;
    for (std::int64_t p = 0; p < static_cast<std::int64_t>(text.size()); p += 397) t.StateAt(p, s);
    t.LocateWork(0, 1, 1);
    CitationTarget target({"", "1", "", "", "", "3"});
    t.FindInBlock(0, 1, target);
    t.FindInBlock(2, 1, target);
  }
}

}  // namespace
}  // namespace kelidon::text
