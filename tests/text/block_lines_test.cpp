// The block walker: the run reader without a state against CitationState::Apply, and the
// fast span of a block's lines against the walk line by line, on random blocks of every
// kind: sound lines with every operand value, flags inside runs, runs cut short, zeros.

#include "text/block_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "text/citation_state.h"

namespace kelidon::text {
namespace {

// A random run of ID bytes: operations of every kind with random operands (0x80-0xFF), now
// and then a flag or an operation cut short.
std::vector<unsigned char> RandomRun(std::mt19937& random, bool damage) {
  std::vector<unsigned char> run;
  const int operations = 1 + static_cast<int>(random() % 3);
  const auto operand = [&] { return static_cast<unsigned char>(0x80 | (random() % 128)); };
  for (int i = 0; i < operations; ++i) {
    const auto high = static_cast<unsigned char>(0x80 + (random() % 6) * 0x10 +
                                                 (random() % 8 == 0 ? 0x60 : 0));  // some 0xE?
    const auto op = static_cast<unsigned char>(random() % 16);
    run.push_back(static_cast<unsigned char>(high | op));
    if ((high & 0xF0) == 0xE0) run.push_back(operand());
    const int operands[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 2, 3, 2, 1, 0};
    for (int k = 0; k < operands[op]; ++k) run.push_back(operand());
    if (op == 10 || op == 13 || op == 15) {
      for (auto k = random() % 3; k > 0; --k) run.push_back(operand() & 0xFE);
      run.push_back(0xFF);
    }
  }
  if (damage) {
    switch (random() % 4) {
      case 0:
        run.push_back(static_cast<unsigned char>(0xF0 + random() % 16));  // a flag
        break;
      case 1:
        run.pop_back();  // an operand missing, when the last operation had one
        break;
      case 2:
        run.insert(run.begin() + static_cast<long>(random() % run.size()), 0xFE);
        break;
      default:
        run.push_back(0);
    }
  }
  return run;
}

std::vector<unsigned char> RandomBlock(std::mt19937& random) {
  std::vector<unsigned char> block;
  if (random() % 8 == 0) block.push_back('x');  // text before the first run
  const std::size_t size = 8192 - random() % 300 * (random() % 2);
  while (block.size() < size) {
    const std::vector<unsigned char> run = RandomRun(random, random() % 200 == 0);
    block.insert(block.end(), run.begin(), run.end());
    for (auto k = random() % 60; k > 0; --k)
      block.push_back(static_cast<unsigned char>(' ' + random() % 95));
  }
  block.resize(size);
  if (random() % 2) {
    block.push_back(0xFE);
    block.resize(8192, 0);
  }
  return block;
}

TEST(BlockLines, TheRunReaderAgreesWithTheCitationState) {
  std::mt19937 random(35);
  for (int i = 0; i < 20000; ++i) {
    std::vector<unsigned char> bytes = RandomRun(random, random() % 3 == 0);
    bytes.push_back('A');
    const std::size_t cut = random() % (bytes.size() + 1);
    const std::span<const unsigned char> run(bytes.data(), cut);
    CitationState state;
    const IdRun applied = state.Apply(run);
    const IdRun skipped = SkipIdRun(run);
    ASSERT_EQ(skipped.end, applied.end) << i;
    ASSERT_EQ(skipped.end_of_block, applied.end_of_block) << i;
    ASSERT_EQ(skipped.end_of_text, applied.end_of_text) << i;
    ASSERT_EQ(skipped.error, applied.error) << i;
  }
}

TEST(BlockLines, TheFastSpanAgreesWithTheWalkLineByLine) {
  std::mt19937 random(126);
  int endings[4] = {};
  for (int i = 0; i < 3000; ++i) {
    const std::vector<unsigned char> block = RandomBlock(random);
    const std::size_t cut = random() % 4 == 0 ? random() % block.size() : block.size();
    const std::span<const unsigned char> bytes(block.data(), cut);
    const BlockLineSpan fast = LinesOfBlock(bytes);
    const BlockLineSpan plain = LinesOfBlockByLine(bytes);
    ASSERT_EQ(fast.first, plain.first) << i;
    ASSERT_EQ(fast.end, plain.end) << i;
    ASSERT_EQ(fast.how, plain.how) << i;
    ++endings[static_cast<int>(plain.how)];
  }
  // The blocks end in every way a walk can end but a visitor's stop.
  EXPECT_GT(endings[static_cast<int>(BlockLinesEnd::kBlockEnd)], 100);
  EXPECT_GT(endings[static_cast<int>(BlockLinesEnd::kTextEnd)], 10);
  EXPECT_GT(endings[static_cast<int>(BlockLinesEnd::kError)], 100);
  EXPECT_EQ(LinesOfBlock({}).end, 0u);
}

TEST(BlockLines, AnOperand0xFEIsNoEndOfBlock) {
  // z := 126, then z := 254, then the end of the block's lines.
  const std::vector<unsigned char> block = {0x88, 0xFE, 'A', 0x8B, 0x81, 0xFE, 'B', 0xFE, 0, 0};
  const BlockLineSpan span = LinesOfBlock(block);
  EXPECT_EQ(span.first, 0u);
  EXPECT_EQ(span.end, 7u);
  EXPECT_EQ(span.how, BlockLinesEnd::kBlockEnd);
}

}  // namespace
}  // namespace kelidon::text
