#include "wordindex/tlg_index_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "corpus/paged_file.h"
#include "support/bytes.h"
#include "wordindex/word_index.h"
#include "wordindex/word_index_fixture.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::wordindex {
namespace {

using kelidon::testing::Bytes;
using testing::GreekForms;
using Word = TlgIndexReader::Word;
using Work = TlgIndexReader::Work;

// The files of a TLG index at the TLG index location.
struct IndexDir : testing::IndexDir {
  void Write(const WordIndexFiles& f) const { testing::IndexDir::Write("TLG", f); }
};

WordIndexFiles Built(const WordCounts& counts) {
  return testing::Built(counts);
}

std::vector<std::string> Forms(const std::vector<Word>& words) {
  std::vector<std::string> forms;
  for (const Word& w : words) forms.push_back(w.form);
  return forms;
}

// The form the key lands on, or the failure.
std::string Landing(TlgIndexReader& reader, std::string_view key) {
  if (const int status = reader.Find(key); status != 0) return "failure " + std::to_string(status);
  const std::vector<Word> words = reader.Fill(1);
  return words.empty() ? "nothing" : words.front().form;
}

TEST(FormSearchPattern, AddsTheCapitalisedSpellingForAnEarlyBreathing) {
  const std::string c = "[^A-Z|=\\)(+]";
  struct Case {
    std::string_view form;
    std::string pattern;
    FormEnd end = FormEnd::kClass;
  } cases[] = {
      {"A)NHR", "A)NHR" + c + "||)ANHR" + c},
      {"AI)/DWS", "AI)/DWS" + c + "||)/AIDWS" + c},  // the marks go with the breathing
      {"W(=|", "W(=|" + c + "||(=|W" + c},
      {"LO/GOS", "LO/GOS" + c},             // no breathing
      {")A", ")A" + c},                     // breathing first: already before
      {"KAI)", "KAI)" + c},                 // breathing at index 3: not initial
      {"E)C)", "E)C)" + c + "||)EC)" + c},  // the first breathing counts
      {"A)NHR", "A)NHR||)ANHR", FormEnd::kWordEnd},
      {"LO/GOS", "LO/GOS", FormEnd::kWordEnd},
  };
  for (const Case& k : cases) EXPECT_EQ(FormSearchPattern(k.form, k.end), k.pattern) << k.form;
}

TEST(TlgIndexReaderOpen, MissingAndShortFilesAreTold) {
  struct Case {
    const char* file;
    std::size_t size;  // the file cut (or padded) to this many bytes; 0 leaves it out
    int status;
  } cases[] = {
      {"TLGWLIST.INX", 0, TlgIndexReader::kFilesMissing},
      {"TLGWCNTS.INX", 0, TlgIndexReader::kFilesMissing},
      {"TLGAWLST.INX", 0, TlgIndexReader::kFilesMissing},
      {"TLGWLINX.INX", 728, TlgIndexReader::kFilesDamaged},  // not every bucket
      {"TLGWCINX.INX", 3, TlgIndexReader::kFilesDamaged},
      {"TLGAWLST.INX", 2, TlgIndexReader::kFilesDamaged},
      {"TLGWLINX.INX", 729, TlgIndexReader::kOpened},
      {"TLGWCINX.INX", 4, TlgIndexReader::kOpened},     // a small index is no damaged one
      {"TLGWLINX.INX", 5000, TlgIndexReader::kOpened},  // read as far as its area takes it
  };
  for (const Case& k : cases) {
    IndexDir d;
    d.Write(Built(GreekForms()));
    if (k.size == 0) {
      std::filesystem::remove(d.dir / k.file);
    } else {
      std::string bytes = d.dir.Read(k.file);
      bytes.resize(k.size, '\0');
      d.dir.Write(k.file, bytes);
    }
    TlgIndexReader reader(d.profile);
    EXPECT_EQ(reader.Open(), k.status) << k.file << " " << k.size;
    EXPECT_EQ(reader.opened(), k.status == TlgIndexReader::kOpened) << k.file;
    if (k.status == TlgIndexReader::kOpened) {
      EXPECT_EQ(Landing(reader, "AN"), "AN") << k.file;
    } else {
      EXPECT_NE(reader.Find("A"), 0);
      EXPECT_TRUE(reader.Fill(13).empty());
    }
    std::string lower(k.file);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (k.size == 0) {
      EXPECT_EQ(reader.missing_file(), lower);
    }
    // A damaged file is named as the one at fault, with what is wrong with it.
    EXPECT_EQ(reader.damaged_file(), k.status == TlgIndexReader::kFilesDamaged ? lower : "");
    EXPECT_EQ(reader.damage().any(), k.status == TlgIndexReader::kFilesDamaged) << k.file;
  }
}

TEST(TlgIndexReaderWorks, PairsThatNameNoAuthorArePassedOver) {
  WordCounts c;
  c.Add("AB", 1, 1);
  c.Add("AB", 2, 1);
  IndexDir d;
  WordIndexFiles f = Built(c);
  // Pair 1 names author 16383, a number of five digits.
  f.author_work_list.replace(0, 3, Bytes({0xFF, 0xFF, 0xFF}));
  d.Write(f);
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  ASSERT_EQ(reader.Find("AB"), 0);
  const std::vector<Word> rows = reader.Fill(1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(reader.Works(rows[0], 0, 10), (std::vector<Work>{{1, 2, 1}}));
  EXPECT_EQ(reader.damaged_file(), "tlgawlst.inx");
  EXPECT_EQ(reader.damage().count, 1u);
}

TEST(TlgIndexReaderWords, FillsStepsAndLooksUpAsTheIndexOrders) {
  IndexDir d;
  d.Write(Built(GreekForms()));
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  EXPECT_FALSE(reader.has_current());
  EXPECT_TRUE(reader.Fill(13).empty());

  // Every form from the first, across the buckets' blocks; the end byte is not part of
  // the last form.
  ASSERT_EQ(reader.Find(""), 0);
  const std::vector<Word> all = reader.Fill(13);
  EXPECT_EQ(Forms(all), (std::vector<std::string>{"A)=", "AN", "A)NH/R", "A)NHR", "BI/OJ", "BI/OS",
                                                  "GH=", "QEO/S", "W)="}));
  EXPECT_EQ(all[3].frequency, 482);
  EXPECT_EQ(all[4].block, 2);  // blocks of the buckets "A ", "AN" and "BI"
  EXPECT_EQ(all[4].row_data(), 2 * 65536 + all[4].offset);

  // Next and previous across block boundaries; none past either end.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    EXPECT_EQ(reader.Next(all[i]), all[i + 1]) << all[i].form;
    EXPECT_EQ(reader.Previous(all[i + 1]), all[i]) << all[i + 1].form;
  }
  EXPECT_EQ(reader.Previous(all.front()), std::nullopt);
  EXPECT_EQ(reader.Next(all.back()), std::nullopt);

  struct Case {
    std::string_view key;
    std::string_view lands_on;
  } cases[] = {
      {"A", "A)="},        // "A " : the first form beginning with A
      {"a", "A)="},        // upper-cased
      {"ANHR", "A)NH/R"},  // diacritics are passed over: the first equal form
      {"AM", "AN"},        // no form of its own: the next form
      {"ANW", "BI/OJ"},    // after every form of its bucket: the next bucket's block
      {"BIOS", "BI/OJ"},   // S is J
      {"D", "QEO/S"},      // delta comes after gamma
      {"W", "W)="},       {"WWN", "W)="},  // beyond the last form: the last entry
  };
  for (const Case& k : cases) EXPECT_EQ(Landing(reader, k.key), k.lands_on) << k.key;
  EXPECT_EQ(TlgIndexReader::BucketOfKey("a"), 28);
  EXPECT_EQ(TlgIndexReader::BucketOfKey("WWN"), 702);
}

// Hand-made blocks: one entry each, the form and its frequency 1, filler after it.
std::string Block(std::string_view form, bool last = false) {
  std::string b = Bytes({0x81}) + std::string(form);
  if (last) b += Bytes({0x01});
  b.resize(kWordBlockSize, '\0');
  return b;
}

// Four blocks: "AE" in bucket 34, then three blocks that the bucket table gives to bucket
// 35 although their forms begin with AE.
WordIndexFiles FourBlocks() {
  WordIndexFiles f;
  f.word_list = Block("AE") + Block("AEB") + Block("AED") + Block("AEZ", true);
  f.bucket_table = std::string(729, '\0');
  f.bucket_table[34] = 1;
  f.bucket_table[35] = 3;
  f.count_index = Bytes({0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 6});
  f.counts = Bytes({0, 1, 5, 0, 1, 5, 0, 1, 5, 0, 1, 5});
  f.author_work_list = Bytes({0x00, 0x30, 0x01});
  return f;
}

TEST(TlgIndexReaderWords, AKeyWithESecondSearchesTheNextBucketToo) {
  IndexDir d;
  d.Write(FourBlocks());
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  EXPECT_EQ(Landing(reader, "AEZ"), "AEZ");
  EXPECT_EQ(Landing(reader, "AED"), "AED");
  // WordIndex searches the key's own bucket only and lands on the block after it.
  WordIndex index(d.profile, corpus::kTlgIndex);
  ASSERT_EQ(index.find("AEZ"), 0);
  std::int64_t position = -1, frequency = 0;
  EXPECT_EQ(index.step(0, position, frequency), "AED");
}

TEST(TlgIndexReaderWords, AShortLastBlockIsReadAndAnUnreadableOneKeepsTheEntry) {
  IndexDir d;
  WordIndexFiles f = FourBlocks();
  // The last block cut just after its end byte.
  f.word_list.resize(3 * kWordBlockSize + 6);
  d.Write(f);
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  ASSERT_EQ(reader.Find("AEB"), 0);
  EXPECT_EQ(Forms(reader.Fill(13)), (std::vector<std::string>{"AEB", "AED", "AEZ"}));
  EXPECT_EQ(reader.Works(reader.Fill(3)[2], 0, 10), (std::vector<Work>{{1, 12, 1}}));

  // A bucket table that promises blocks the word list does not have: the lookup fails
  // on the first of them and the current entry stays.
  f.bucket_table[35] = 20;
  d.Write(f);
  TlgIndexReader promised(d.profile);
  ASSERT_EQ(promised.Open(), 0);
  ASSERT_EQ(promised.Find("A"), 0);
  EXPECT_EQ(promised.Find("AEZ"), corpus::kTooShort);
  EXPECT_EQ(Forms(promised.Fill(1)), (std::vector<std::string>{"AE"}));
}

// Works of the word as WordIndex lists them (entries of count 0 left out).
std::vector<Work> WordIndexWorks(WordIndex& index, std::string_view form) {
  std::vector<Work> works;
  if (index.find(form) != 0) return works;
  std::int64_t start = -1, end = -1;
  index.occurrence_range(index.current_position(), start, end);
  std::int64_t cursor = start, count = 0, author = 0, work = 0;
  while (start >= 0 && index.next_work(start, end, cursor, count, author, work) == 0 &&
         cursor != -1) {
    if (count > 0) works.push_back({count, author, work});
  }
  return works;
}

TEST(TlgIndexReaderWorks, RecordsAreFoundThroughTheMovingCountsWindow) {
  // 1500 forms in one bucket, each in 40 works: the records of a block run far past one
  // counts window of 16384 bytes.
  WordCounts c;
  std::vector<std::string> forms;
  for (int i = 0; i < 1500; ++i) {
    std::string f = "AB";
    for (int n = i; n > 0 || f.size() == 2; n /= 20) f += "ABGDEZHQIKLMNCOPRSTU"[n % 20];
    forms.push_back(f);
    for (int w = 0; w < 40; ++w) c.Add(f, 1 + (i * 7 + w * 13) % 900, 1 + w % 3, 1 + (i + w) % 200);
  }
  IndexDir d;
  d.Write(Built(c));
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  WordIndex index(d.profile, corpus::kTlgIndex);
  for (std::size_t i = 0; i < forms.size(); i += 37) {
    ASSERT_EQ(reader.Find(forms[i]), 0) << forms[i];
    const std::vector<Word> row = reader.Fill(1);
    ASSERT_EQ(row.size(), 1u);
    const std::vector<Work> works = reader.Works(row[0], 0, 8000);
    EXPECT_EQ(works, WordIndexWorks(index, forms[i])) << forms[i];
    EXPECT_EQ(works.size(), 40u) << forms[i];
    // Listed in parts, the works are the same.
    std::vector<Work> parts = reader.Works(row[0], 0, 13);
    for (const Work& w : reader.Works(row[0], 13, 100)) parts.push_back(w);
    EXPECT_EQ(parts, works) << forms[i];
  }
  EXPECT_GT(reader.counts_reads(), 40);
}

TEST(TlgIndexReaderWorks, LongWorkListsAreCut) {
  struct Case {
    const char* why;
    int works;
    int count;
    std::size_t listed;
  } cases[] = {
      // Entries of 4 bytes (count 300): the first 16382 bytes hold 4095 whole entries.
      {"work list capped at 16382 bytes", 6000, 300, 4095},
      // Entries of 1 byte: pair 10923 is the last within 0x8000 bytes of the pairs.
      {"pairs past 0x8000", 12000, 1, 10923},
  };
  for (const Case& k : cases) {
    WordCounts c;
    // A thousand works an author, so that every author has four digits.
    for (int w = 0; w < k.works; ++w) c.Add("AB", w / 1000 + 1, w % 1000 + 1, k.count);
    c.Add("AG", 1, 1, 1);
    // One record, as long as its length field holds: as a published index may have it.
    WordIndexWriter writer(text::IndexOrder::kGreek);
    writer.set_work_list_limit(WordIndexWriter::kLengthFieldLimit);
    WordIndexFiles files;
    ASSERT_TRUE(writer.Build(c, files)) << writer.error();
    IndexDir d;
    d.Write(files);
    TlgIndexReader reader(d.profile);
    ASSERT_EQ(reader.Open(), 0) << k.why;
    ASSERT_EQ(reader.Find("AB"), 0) << k.why;
    const std::vector<Word> rows = reader.Fill(2);
    ASSERT_EQ(Forms(rows), (std::vector<std::string>{"AB", "AG"})) << k.why;
    const std::vector<Work> works = reader.Works(rows[0], 0, 20000);
    ASSERT_EQ(works.size(), k.listed) << k.why;
    EXPECT_EQ(works.front(), (Work{k.count, 1, 1})) << k.why;
    EXPECT_EQ(works.back().count, k.count) << k.why;
    EXPECT_TRUE(reader.works_cut()) << k.why << ": the window says that works are left out";
    // The record after the long one is still found at its place, whole.
    EXPECT_EQ(reader.Works(rows[1], 0, 10), (std::vector<Work>{{1, 1, 1}})) << k.why;
    EXPECT_FALSE(reader.works_cut()) << k.why;
  }
}

TEST(TlgIndexReaderWorks, ABridgeBetweenDistantPairsIsNoWork) {
  // AB in pairs 1 and 9000, with AG in all 9000 between: AB's second step (8999) is
  // written as a step of 8191 with count 0 and a step of 808.
  WordCounts c;
  c.Add("AB", 1, 1);
  c.Add("AB", 9000, 1);
  for (int a = 1; a <= 9000; ++a) c.Add("AG", a, 1);
  IndexDir d;
  d.Write(Built(c));
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  ASSERT_EQ(reader.Find("AB"), 0);
  const std::vector<Word> rows = reader.Fill(2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(reader.Works(rows[0], 0, 10), (std::vector<Work>{{1, 1, 1}, {1, 9000, 1}}));
  EXPECT_EQ(reader.Works(rows[1], 8998, 10), (std::vector<Work>{{1, 8999, 1}, {1, 9000, 1}}));
}

TEST(TlgIndexReaderWorks, DamagedCountsGiveNoWorks) {
  // Four forms in one block; their records: an entry that wants two count bytes beyond
  // the record's end, an empty work list, a pair beyond the author-work list, and a
  // length byte beyond the file.
  WordCounts forms;
  for (const char* form : {"AN", "ANA", "ANHR", "ANW"}) forms.Add(form, 12, 1);
  WordIndexFiles f = Built(forms);
  f.counts = Bytes({0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0xFD, 0xFF, 0x00});
  IndexDir d;
  d.Write(f);
  TlgIndexReader reader(d.profile);
  ASSERT_EQ(reader.Open(), 0);
  ASSERT_EQ(reader.Find("AN"), 0);
  const std::vector<Word> rows = reader.Fill(13);
  ASSERT_EQ(Forms(rows), (std::vector<std::string>{"AN", "ANA", "ANHR", "ANW"}));
  for (const Word& row : rows) EXPECT_TRUE(reader.Works(row, 0, 100).empty()) << row.form;

  // A count index without an entry for the second block.
  WordCounts two_buckets;
  two_buckets.Add("AN", 12, 1);
  two_buckets.Add("BA", 12, 1);
  f = Built(two_buckets);
  f.count_index.resize(4);
  d.Write(f);
  TlgIndexReader short_index(d.profile);
  ASSERT_EQ(short_index.Open(), 0);
  ASSERT_EQ(short_index.Find("BA"), 0);
  const std::vector<Word> ba = short_index.Fill(1);
  ASSERT_EQ(Forms(ba), (std::vector<std::string>{"BA"}));
  EXPECT_TRUE(short_index.Works(ba[0], 0, 100).empty());
  ASSERT_EQ(short_index.Find("AN"), 0);
  EXPECT_EQ(short_index.Works(short_index.Fill(1)[0], 0, 100), (std::vector<Work>{{1, 12, 1}}));
}

}  // namespace
}  // namespace kelidon::wordindex
