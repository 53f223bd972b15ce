/*
 * Checks that text sizes move one listed percentage at a time, stay between 50 and 300, and fall
 * back to 100 when unlisted.
 */
#include "config/text_size.h"

#include <gtest/gtest.h>

namespace kelidon::config {
namespace {

TEST(TextSize, StepsThroughTheSizesAndStopsAtEitherEnd) {
  const struct {
    int percent;
    int step;
    // From the unlisted 105, a step up gives 110 and down 100; step 0 gives 100 even from 250.
    int stepped;
  } cases[] = {
      {100, 1, 110}, {110, 1, 125},  {100, -1, 90},   {67, -1, 50},  {50, -1, 50},
      {300, 1, 300}, {250, 0, 100},  {100, 0, 100},   {105, 1, 110}, {105, -1, 100},
      {0, -1, 50},   {9999, 1, 300}, {9999, -1, 300}, {-5, 1, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SteppedTextSize(c.percent, c.step), c.stepped) << c.percent << " " << c.step;
}

TEST(TextSize, OnlyAListedSizeIsUsed) {
  for (int listed : kTextSizes) EXPECT_EQ(UsableTextSize(listed), listed);
  for (int other : {0, -100, 105, 301, 1000000}) EXPECT_EQ(UsableTextSize(other), 100) << other;
}

}  // namespace
}  // namespace kelidon::config
