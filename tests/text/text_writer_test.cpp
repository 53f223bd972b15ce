/*
 * Checks the block writer by adding cited lines, finishing the file and reading it back. One test
 * compares exact bytes; others go through a decoder that starts each block with a fresh citation
 * state, so a block that relied on the one before it would show wrong levels. Lines are added
 * first and Finish closes the file, after which further lines are refused. The position and block
 * returned for an added line are held against where the line really is.
 */
#include "support/bytes.h"
#include "text/text_writer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "text/citation_state.h"

namespace kelidon::text {
namespace {

constexpr std::size_t kBlock = TextWriter::kBlockSize;

// The levels are stored with x before y and z, but x is the last argument here because few
// citations have one. The fixed "0012" comes back as level a and the work as level b.
LineCitation Cite(std::string work, std::string y, std::string z, std::string x = "") {
  return {"0012", std::move(work), {"", "", std::move(x), std::move(y), std::move(z)}};
}

using testing::Bytes;

struct DecodedLine {
  std::size_t block;
  std::string a, b, x, y, z, text;
};

// Reads every block on its own, with a fresh citation state, up to its end-of-block byte.
std::vector<DecodedLine> Decode(const std::string& file, bool* end_of_text = nullptr) {
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  const std::span<const unsigned char> bytes(data, file.size());
  std::vector<DecodedLine> lines;
  for (std::size_t start = 0; start < file.size(); start += kBlock) {
    // A reader may open the file at any block, so nothing is carried over from the block before.
    CitationState state;
    std::size_t p = start;
    for (;;) {
      // Apply takes in the ID bytes at p and updates the levels; the run's end is the index of the
      // line's first text byte.
      const IdRun run = state.Apply(bytes, p);
      EXPECT_FALSE(run.error) << "at " << p;
      if (run.end_of_block) {
        // Later blocks overwrite the flag, so the caller gets the one from the last block whose
        // end byte was reached.
        if (end_of_text != nullptr) *end_of_text = run.end_of_text;
        break;
      }
      // Stops on bytes that cannot be decoded, or when a run leaves its block, which would
      // otherwise mix the next block's lines into this one.
      if (run.error || run.end >= start + kBlock) break;
      // Text bytes have bit 7 clear, so the line ends at the next ID byte, at the end-of-block
      // byte or at a zero.
      std::size_t end = run.end;
      while (end < file.size() && data[end] != 0 && !(data[end] & 0x80)) ++end;
      lines.push_back({start / kBlock, state.Value('a'), state.Value('b'), state.Value('x'),
                       state.Value('y'), state.Value('z'), file.substr(run.end, end - run.end)});
      p = end;
    }
  }
  return lines;
}

TEST(TextWriter, WritesLinesEndOfBlockAndEndOfTextInOneWholeBlock) {
  TextWriter writer;
  EXPECT_EQ(writer.AddLine(Cite("001", "1", "1"), "MH=NIN").position, 0);
  // The first line takes 15 ID bytes and 6 text bytes, which puts the second at 21.
  EXPECT_EQ(writer.AddLine(Cite("001", "1", "2"), "OU)LOME/NHN").position, 21);
  const std::string& file = writer.Finish();
  // The strings "0012" and "001" are written as their digits with bit 7 set, closed by 0xFF. The
  // second line needs a single ID byte, 0x80, because z just goes up by one.
  const std::string expected = Bytes({0xEF, 0x80, 0xB0, 0xB0, 0xB1, 0xB2, 0xFF, 0xEF, 0x81, 0xB0,
                                      0xB0, 0xB1, 0xFF, 0x91, 0x81}) +
                               "MH=NIN" + Bytes({0x80}) + "OU)LOME/NHN" + Bytes({0xFE, 0xF0});
  ASSERT_EQ(file.size(), kBlock);
  EXPECT_EQ(file.substr(0, expected.size()), expected);
  EXPECT_EQ(file.find_first_not_of('\0', expected.size()), std::string::npos);
}

TEST(TextWriter, OpensANewBlockAfreshWhenALineDoesNotFit) {
  TextWriter writer;
  const std::string text(100, 'A');
  std::vector<TextWriter::Added> added;
  for (int line = 1; line <= 250; ++line)
    added.push_back(writer.AddLine(Cite("001", "1", std::to_string(line)), text));
  const std::string file = writer.Finish();
  ASSERT_EQ(file.size() % kBlock, 0u);
  ASSERT_EQ(file.size() / kBlock, 4u);

  bool end_of_text = false;
  const std::vector<DecodedLine> lines = Decode(file, &end_of_text);
  EXPECT_TRUE(end_of_text);
  ASSERT_EQ(lines.size(), 250u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The numbers stay right across block borders only if each block's first line writes its
    // citation in full.
    EXPECT_EQ(lines[i].z, std::to_string(i + 1));
    EXPECT_EQ(lines[i].block, static_cast<std::size_t>(added[i].block));
    EXPECT_EQ(added[i].position / static_cast<std::int64_t>(kBlock), added[i].block);
    // A block's last line is followed by the end-of-block byte, then only zeros.
    if (i + 1 < lines.size() && added[i + 1].block != added[i].block) {
      // Turns the next line's position in the file into its place within its block, which must be
      // 0: the line that did not fit opens the new block.
      const std::size_t after = static_cast<std::size_t>(added[i + 1].position) -
                                static_cast<std::size_t>(added[i + 1].block) * kBlock;
      EXPECT_EQ(after, 0u);
      const std::size_t block_end = static_cast<std::size_t>(added[i + 1].position);
      const std::size_t fe = file.find('\xFE', static_cast<std::size_t>(added[i].position));
      EXPECT_EQ(fe, static_cast<std::size_t>(added[i].position) + 1 + text.size())
          << "line " << i + 1;  // its ID byte 0x80, its text, then 0xFE
      EXPECT_EQ(file.find_first_not_of('\0', fe + 1), block_end);
    }
  }
  // A line that just fits: the block ends with its two tail bytes and nothing to spare.
  TextWriter full;
  const std::string first_ids = Bytes(
      {0xEF, 0x80, 0xB0, 0xB0, 0xB1, 0xB2, 0xFF, 0xEF, 0x81, 0xB0, 0xB0, 0xB1, 0xFF, 0x91, 0x81});
  // The text fills what the 15 ID bytes and the tail leave free, so even the short "C" has to go
  // to the next block.
  const std::string fits(kBlock - TextWriter::kBlockTail - first_ids.size(), 'B');
  EXPECT_EQ(full.AddLine(Cite("001", "1", "1"), fits).block, 0);
  EXPECT_EQ(full.AddLine(Cite("001", "1", "2"), "C").block, 1);
}

TEST(TextWriter, RoundTripsEveryKindOfLevelChangeThroughTheCitationState) {
  // Works, books, Stephanus pages with letters, lines with suffixes, large numbers and
  // strings: every operation of the encoder, decoded back to the same display texts.
  const std::vector<LineCitation> citations = {
      Cite("001", "1", "1"),      Cite("001", "1", "2"),
      Cite("001", "1", "7"),      Cite("001", "1", "100"),
      Cite("001", "1", "300"),    Cite("001", "1", "301"),
      Cite("001", "1", "45b"),    Cite("001", "1", "12bis"),
      Cite("001", "1", "300bis"), Cite("001", "1", "12"),
      Cite("001", "1", "12a"),    Cite("001", "1", "12b"),
      Cite("001", "1", "pr"),     Cite("001", "1", "07"),
      Cite("001", "2", "1"),      Cite("001", "2", "1"),
      Cite("002", "17a", "1"),    Cite("002", "17a", "2"),
      Cite("002", "17b", "1"),    Cite("002", "327a", "5"),
      Cite("002", "327b", "1"),   Cite("003", "1", "1", "1"),
      Cite("003", "1", "2", "1"), Cite("003", "1", "1", "2"),
      Cite("003", "4", "9", "2"), Cite("003", "20000", "16384", "2"),
      Cite("010", "1", "1"),
  };
  // The short text tests the step from one citation to the next; the long one makes new blocks
  // begin at many points of the list, where the citation is written afresh.
  for (const std::size_t text_size : {10u, 900u}) {  // one block, then many
    TextWriter writer;
    for (const LineCitation& c : citations)
      ASSERT_EQ(writer.AddLine(c, std::string(text_size, 'x')).error, nullptr);
    const std::vector<DecodedLine> lines = Decode(writer.Finish());
    ASSERT_EQ(lines.size(), citations.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const LineCitation& c = citations[i];
      EXPECT_EQ(lines[i].a, "0012");
      EXPECT_EQ(lines[i].b, c.work) << i;
      // Work 010 has no x but follows one whose x is 2, so this also checks that a new work clears
      // the level.
      EXPECT_EQ(lines[i].x, c.levels[LineCitation::kX]) << i;
      EXPECT_EQ(lines[i].y, c.levels[LineCitation::kY]) << i;
      EXPECT_EQ(lines[i].z, c.levels[LineCitation::kZ]) << i;
    }
  }
}

TEST(TextWriter, RefusesLinesItCannotWrite) {
  TextWriter writer;
  const LineCitation ok = Cite("001", "1", "1");
  struct Case {
    const char* what;
    LineCitation citation;
    // A text of kBlock bytes can fit in no block, since its ID bytes and the tail need room as
    // well.
    std::string text;
  } cases[] = {
      {"empty text", ok, ""},
      {"TAB", ok, "A\tB"},
      {"bit 7", ok, "A\xE1"},
      {"line feed", ok, "A\nB"},
      {"longer than a block", ok, std::string(kBlock, 'A')},
      {"bad citation", Cite("001", "1", ""), "A"},
  };
  for (const Case& c : cases)
    EXPECT_NE(writer.AddLine(c.citation, c.text).error, nullptr) << c.what;
  EXPECT_EQ(writer.AddLine(ok, "A").position, 0);  // refusals left nothing behind
  writer.Finish();
  EXPECT_NE(writer.AddLine(ok, "B").error, nullptr);
  // A second Finish gives the same single block: neither the refused line nor the repeated call
  // adds to the file.
  EXPECT_EQ(writer.Finish().size(), kBlock);
}

}  // namespace
}  // namespace kelidon::text
