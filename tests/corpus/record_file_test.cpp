#include "corpus/record_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/temp_dir.h"

namespace kelidon::corpus {
namespace {

using testing::TempDir;

// Records as a text file holds them: keys are bytes with bit 7 set, texts 7-bit.
//   block 0: [81 82]"one" [83]"two" [FE] zeros...
//   block 1: [84]"three" [85 86 87]"four" [FE] zeros...
//   block 2: [88]"five" (no end byte: the file stops)
std::string ThreeBlocks() {
  std::string b0 = "\x81\x82one\x83two\xfe";
  std::string b1 = "\x84three\x85\x86\x87" "four\xfe";
  b0.resize(kBlockSize, '\0');
  b1.resize(kBlockSize, '\0');
  return b0 + b1 + "\x88" "five";
}

struct Fixture {
  TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  explicit Fixture(const std::string& bytes) {
    profile.SetHardDisk(config::Store::kTlgTexts, dir.path().string());
    dir.Write("R.TXT", bytes);
  }
  RecordFile Open(std::size_t capacity = kPageCapacity) {
    return RecordFile(profile, capacity, "R.TXT", kTlg, true);
  }
};

constexpr std::int64_t kB1 = static_cast<std::int64_t>(kBlockSize);
constexpr std::int64_t kB2 = 2 * static_cast<std::int64_t>(kBlockSize);

TEST(RecordFile, RecordStartFromTextOrKey) {
  Fixture f(ThreeBlocks());
  RecordFile r = f.Open();
  struct Case {
    std::int64_t position, start;
  } cases[] = {{0, 0},          {1, 0},           {4, 0},       {5, 5},
               {7, 5},          {9, 9},           {100, 9},     {kB1 + 3, kB1},
               {kB1 + 6, kB1 + 6}, {kB1 + 8, kB1 + 6}, {kB1 + 10, kB1 + 6}, {kB2 + 2, kB2}};
  for (const Case& c : cases) EXPECT_EQ(r.record_start(c.position), c.start) << c.position;
  EXPECT_EQ(r.record_start(9), 9);
  EXPECT_EQ(r.last_result(), kEndOfBlockRecord);
}

TEST(RecordFile, KeysAndTexts) {
  Fixture f(ThreeBlocks());
  RecordFile r = f.Open();
  EXPECT_EQ(r.key(3), "\x81\x82");
  EXPECT_EQ(r.key_value(3), 1 * 128 + 2);
  EXPECT_EQ(r.text(0), "one");
  EXPECT_EQ(r.text(kB1 + 8), "four");
  EXPECT_EQ(r.key_value(kB1 + 8), (5 * 128 + 6) * 128 + 7);
  EXPECT_EQ(r.text(kB2 + 3), "five");
  EXPECT_EQ(r.text(9), "") << "the end-of-block record's filler is no text";
}

TEST(RecordFile, StepsForwardAndBackAcrossBlocks) {
  Fixture f(ThreeBlocks());
  RecordFile r = f.Open();
  const std::int64_t order[] = {0, 5, kB1, kB1 + 6, kB2};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    EXPECT_EQ(r.next_record(order[i] + 1, true), order[i + 1]) << "after " << order[i];
  EXPECT_EQ(r.next_record(5, true), kB1) << "the end-of-block byte leads to the next block";
  EXPECT_EQ(r.next_record(kB2, true), -1);

  for (std::size_t i = std::size(order) - 1; i > 0; --i)
    EXPECT_EQ(r.previous_record(order[i]), order[i - 1]) << "before " << order[i];
  EXPECT_EQ(r.previous_record(0), -1);
  EXPECT_EQ(r.previous_record(2), -1);
}

TEST(RecordFile, WithoutLoadingStaysInTheBuffer) {
  Fixture f(ThreeBlocks());
  // A buffer of one block: only block 0's lines are seen.
  RecordFile r(f.profile, kBlockSize + 8, "R.TXT", kTlg, true, PagedFile::kPaged, 1);
  ASSERT_EQ(r.load(0, kBlockSize), kUsable);
  EXPECT_EQ(r.next_record(0, false), 5);
  EXPECT_EQ(r.next_record(5, false), 5) << "the next block is not loaded";
  EXPECT_EQ(r.page_start(), 0);
  EXPECT_EQ(r.next_record(5, true), kB1);
}

TEST(RecordFile, WholeModeReadsRecordsToo) {
  Fixture f(ThreeBlocks());
  RecordFile r(f.profile, 65535, "R.TXT", kTlg, true, PagedFile::kWhole, 1);
  ASSERT_EQ(r.status(), kUsable);
  EXPECT_EQ(r.next_record(0, false), 5);
  EXPECT_EQ(r.next_record(kB1 + 1, false), kB1 + 6);
  EXPECT_EQ(r.text(kB2), "five");
}

// Damaged files: no keys at all, a key run with no end, a position past the data.
TEST(RecordFile, DamagedFilesEndEveryWalk) {
  {
    Fixture f(std::string(3 * kBlockSize, 'a'));
    RecordFile r = f.Open();
    EXPECT_EQ(r.record_start(10), 0) << "text from the file's start";
    EXPECT_EQ(r.record_start(3 * kBlockSize - 1), -1) << "longer than any record";
    EXPECT_EQ(r.next_record(0, true), -1);
    EXPECT_EQ(r.key_value(5), -1);
  }
  {
    Fixture f(std::string(3 * kBlockSize, '\xC0'));
    RecordFile r = f.Open();
    EXPECT_EQ(r.record_start(3 * kBlockSize - 1), -1);
    EXPECT_EQ(r.key(10).size(), kScratchSize - 1) << "a key is cut like a text";
    EXPECT_EQ(r.next_record(10, true), -1);
  }
  {
    Fixture f(ThreeBlocks());
    RecordFile r = f.Open();
    EXPECT_EQ(r.record_start(1 << 20), -1);
    EXPECT_EQ(r.last_result(), kShortRead);
    EXPECT_EQ(r.text(-3), "");
  }
}

// The text's end, found eight bytes at a time, is where a byte-by-byte look finds it: from
// every start, with the stop in the first word, in a later one, in the tail after the last
// whole word, and none at all; a zero byte stops it as a key byte does, and a key byte after
// a zero does not hide the zero.
TEST(RecordFile, EndOfRecordTextIsTheFirstKeyOrZeroByte) {
  const std::vector<std::vector<unsigned char>> cases = {
      {},
      {'a'},
      {0x81},
      {'m', 'h', '=', 'n', 'i', 'n', ' ', 'a', ')', '/', 'e', 'i', 'd', 'e', 0x80, 'q'},
      {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 0xFE},
      {'a', 'b', 'c', 0x00, 0x80, 'd', 'e', 'f', 'g', 'h', 'i', 'j'},
      {'a', 0x01, 0x7F, 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o'},
      {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x01, 0x00},
  };
  for (const auto& bytes : cases) {
    for (std::size_t from = 0; from <= bytes.size() + 1; ++from) {
      std::size_t expected = from;
      while (expected < bytes.size() && bytes[expected] != 0 && bytes[expected] < 0x80) ++expected;
      EXPECT_EQ(EndOfRecordText(bytes, from), expected)
          << "from " << from << " of " << bytes.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace kelidon::corpus
