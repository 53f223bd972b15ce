#include "wordindex/word_index.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "text/index_order.h"
#include "wordindex/word_index_fixture.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::wordindex {
namespace {

using kelidon::testing::Bytes;
using testing::Built;
using testing::GreekForms;
using testing::IndexDir;

// Every form from the first to the end of the index, by step.
std::vector<std::string> AllForms(WordIndex& index) {
  std::vector<std::string> forms;
  EXPECT_EQ(index.position_at_block(0, false), 0);
  std::int64_t position = -1, frequency = 0;
  std::string form = index.step(0, position, frequency);
  while (form != kAfterLast && form != kStepError) {
    forms.push_back(form);
    form = index.step(1, position, frequency);
  }
  return forms;
}

// The position of the index's last entry.
std::int64_t LastPosition(WordIndex& index) {
  std::int64_t position = -1, frequency = 0;
  if (index.position_at_block(0, false) != 0) return -1;
  std::string form;
  do {
    form = index.step(1, position, frequency);
  } while (form != kAfterLast && form != kStepError);
  return position;
}

struct Work {
  std::int64_t count, author, work;
  friend bool operator==(const Work&, const Work&) = default;
};

std::vector<Work> WorksAt(WordIndex& index, std::int64_t position) {
  std::int64_t start = -1, end = -1;
  index.occurrence_range(position, start, end);
  std::vector<Work> works;
  if (start < 0) return works;
  std::int64_t cursor = start, count = 0, author = 0, work = 0;
  while (index.next_work(start, end, cursor, count, author, work) == 0 && cursor != -1)
    works.push_back({count, author, work});
  return works;
}

TEST(WordIndexOrder, BucketsComeFromTheFirstTwoLetters) {
  struct Case {
    std::string_view word;
    text::IndexOrder order;
    int bucket;
  } cases[] = {
      {"A ", text::IndexOrder::kGreek, 28},  {"AB", text::IndexOrder::kGreek, 31},
      {"WW", text::IndexOrder::kGreek, 702}, {"A)NHR", text::IndexOrder::kGreek, 28 + 15},
      {"'A", text::IndexOrder::kGreek, 3},   {"a", text::IndexOrder::kLatin, 28},
      {"ab", text::IndexOrder::kLatin, 30},  {"zz", text::IndexOrder::kLatin, 729},
  };
  for (const Case& c : cases) EXPECT_EQ(text::BucketOf(c.word, c.order), c.bucket) << c.word;
  EXPECT_EQ(text::NormaliseKey("a", text::IndexOrder::kGreek), "A ");
  EXPECT_EQ(text::NormaliseKey("Gallia", text::IndexOrder::kLatin), "gallia");
  EXPECT_EQ(text::CompareForms("S", "J", text::IndexOrder::kGreek), 0);
  EXPECT_EQ(text::CompareForms("A)NHR", "ANHR", text::IndexOrder::kGreek), 0);
  EXPECT_EQ(text::CompareForms("AN", "ANHR", text::IndexOrder::kGreek), -1);
}

TEST(WordIndexOrder, KeysCompareAsBucketThenCollation) {
  // Words with and without letters, the apostrophe first or not, diacritics before and
  // after: keys compare as the words' buckets and then their collation do.
  const std::vector<std::string> words = {"",    ")",   "'",    "'A",    "A",  "A)", "A)/",   "AB",
                                          "A)B", "AB)", "ANHR", "A)NHR", "S",  "J",  "SA",    "W",
                                          "WW",  "WW)", "a",    "ab",    "Ab", "zz", "caesar"};
  for (const text::IndexOrder order : {text::IndexOrder::kGreek, text::IndexOrder::kLatin}) {
    text::IndexKeys keys(order);
    for (const std::string& word : words) keys.Add(word);
    ASSERT_EQ(keys.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (std::size_t j = 0; j < words.size(); ++j) {
        const int bi = text::BucketOf(words[i], order), bj = text::BucketOf(words[j], order);
        const int want =
            bi != bj ? (bi < bj ? -1 : 1) : text::CompareForms(words[i], words[j], order);
        const int got = keys[i].compare(keys[j]);
        EXPECT_EQ((got > 0) - (got < 0), want) << words[i] << " / " << words[j];
      }
    }
  }
}

TEST(WordIndexRoundTrip, StepsThroughEveryFormInOrderAndBack) {
  IndexDir d;
  d.Write("TLG", Built(GreekForms(), text::IndexOrder::kGreek));
  WordIndex index(d.profile, corpus::kTlgIndex);
  const std::vector<std::string> expected = {"A)=",   "AN",  "A)NH/R", "A)NHR",  "BI/OJ",
                                             "BI/OS", "GH=", "QEO/S",  "W)=\x01"};
  EXPECT_EQ(AllForms(index), expected);

  // Back from the last entry to the first, then past it.
  ASSERT_EQ(index.position_at_block(index.block_count() - 2, true), 0);
  std::int64_t position = -1, frequency = 0;
  std::vector<std::string> back = {index.step(0, position, frequency)};
  std::string form;
  while ((form = index.step(-1, position, frequency)) != kBeforeFirst) back.push_back(form);
  EXPECT_EQ(std::vector<std::string>(back.rbegin(), back.rend()), expected);
  EXPECT_EQ(index.step(-1, position, frequency), kBeforeFirst);
}

TEST(WordIndexRoundTrip, FindsFormsWithTheirFrequenciesAndWorks) {
  IndexDir d;
  d.Write("TLG", Built(GreekForms(), text::IndexOrder::kGreek));
  WordIndex index(d.profile, corpus::kTlgIndex);

  ASSERT_EQ(index.find("ANHR"), 0);  // diacritics are passed over: the first equal form
  std::int64_t position = -1, frequency = 0;
  EXPECT_EQ(index.step(0, position, frequency), "A)NH/R");
  EXPECT_EQ(frequency, 140);
  EXPECT_EQ(index.step(1, position, frequency), "A)NHR");
  EXPECT_EQ(frequency, 482);
  EXPECT_EQ(WorksAt(index, position), (std::vector<Work>{{2, 12, 1}, {480, 59, 30}}));

  ASSERT_EQ(index.find("bios"), 0);  // lower case looked up as upper case; S is J
  position = -1;
  EXPECT_EQ(index.step(0, position, frequency), "BI/OJ");

  // A form in no work: one entry of count 0, then the end.
  ASSERT_EQ(index.find("QEOS"), 0);
  position = -1;
  EXPECT_EQ(index.step(0, position, frequency), "QEO/S");
  EXPECT_EQ(WorksAt(index, position), (std::vector<Work>{{0, 0, 0}}));
}

TEST(WordIndexEdges, LookupsLandOnNeighboursAndEnds) {
  IndexDir d;
  d.Write("TLG", Built(GreekForms(), text::IndexOrder::kGreek));
  WordIndex index(d.profile, corpus::kTlgIndex);
  std::int64_t position = -1, frequency = 0;

  // No current entry yet.
  EXPECT_EQ(index.step(0, position, frequency), kStepError);

  struct Case {
    std::string_view key;
    std::string_view lands_on;
  } cases[] = {
      {"A", "A)="},      // "A " : the first form beginning with A
      {"AM", "AN"},      // no form of its own: the next form
      {"ANW", "BI/OJ"},  // after every form of its bucket: the next bucket's block
      {"B", "BI/OJ"},    // "B " has no blocks: the first block of a later bucket
      {"D", "QEO/S"},    // delta comes after gamma
      {"GH", "GH="},    {"W", "W)=\x01"},  // the last form keeps its end byte
  };
  for (const Case& c : cases) {
    ASSERT_EQ(index.find(c.key), 0) << c.key;
    position = -1;
    EXPECT_EQ(index.step(0, position, frequency), c.lands_on) << c.key;
  }
  // Stepping on from the end byte's entry, or back from the first entry.
  const std::int64_t last = index.current_position();
  position = last;
  EXPECT_EQ(index.step(1, position, frequency), kAfterLast);
  EXPECT_EQ(position, last);
  ASSERT_EQ(index.position_at_block(0, false), 0);
  position = -1;
  EXPECT_EQ(index.step(-1, position, frequency), kBeforeFirst);
  EXPECT_EQ(position, -1);

  // A key beyond the last form: the block after the last cannot be loaded.
  EXPECT_EQ(index.find("WW"), corpus::kTooShort);
  EXPECT_FALSE(index.has_current());
  position = -1;
  EXPECT_EQ(index.step(0, position, frequency), kStepError);
}

TEST(WordIndexEdges, BucketsOfManyBlocksAreSearchedByBlock) {
  // 3000 forms of the bucket "AB" fill several blocks; each is found at its own entry.
  WordCounts c;
  std::vector<std::string> forms;
  for (int i = 0; i < 3000; ++i) {
    std::string f = "AB";
    for (int n = i; n > 0 || f.size() == 2; n /= 20) f += "ABGDEZHQIKLMNCOPRSTU"[n % 20];
    forms.push_back(f);
    c.Add(f, 1, 1, i + 1);
  }
  c.Add("BA", 1, 1);
  IndexDir d;
  const WordIndexFiles files = Built(c, text::IndexOrder::kGreek);
  ASSERT_GE(static_cast<unsigned char>(files.bucket_table[31]), 3);
  d.Write("TLG", files);
  WordIndex index(d.profile, corpus::kTlgIndex);
  for (std::size_t i = 0; i < forms.size(); i += 7) {
    ASSERT_EQ(index.find(forms[i]), 0) << forms[i];
    std::int64_t position = -1, frequency = 0;
    const std::string found = index.step(0, position, frequency);
    EXPECT_EQ(text::CompareForms(forms[i], found, text::IndexOrder::kGreek), 0)
        << forms[i] << " " << found;
  }
  EXPECT_EQ(AllForms(index).size(), forms.size() + 1);
}

// Regression: a form whose work list passed what one counts record holds failed the index
// ("occurs in too many works for one counts record"). Its works go to several entries of
// the form, each with a record that every reader reads whole; the entries together give
// back every work with its count, however a lookup lands among them.
TEST(WordIndexFormEntries, AFormInMoreWorksThanARecordHoldsIsWrittenInEntriesReadTogether) {
  struct Case {
    const char* why;
    int works;            // of AB, a thousand an author
    int count;            // in each: 1 is a work entry of one byte, 300 one of four
    std::size_t limit;    // of a record's work list; 0: the writer's own
    std::size_t entries;  // of AB in the word list
  } cases[] = {
      {"16382 bytes of works fill one record", 16382, 1, 0, 1},
      {"one byte more takes a second, its steps bridged from 0 to pair 16383", 16383, 1, 0, 2},
      {"four-byte entries, 4095 to a record, past the old length field's 32767 bytes", 8200, 300, 0,
       3},
      {"a record each, across word-list blocks", 3000, 1, 1, 3000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    WordCounts c;
    std::vector<Work> want;
    for (int w = 0; w < k.works; ++w) {
      c.Add("AB", w / 1000 + 1, w % 1000 + 1, k.count);
      want.push_back({k.count, w / 1000 + 1, w % 1000 + 1});
    }
    c.Add("AG", 1, 1);
    for (int a = 1; a <= 3; ++a) c.Add("W)=", a, 1);  // the index's last form
    WordIndexWriter writer(text::IndexOrder::kGreek);
    if (k.limit != 0) writer.set_work_list_limit(k.limit);
    WordIndexFiles files;
    ASSERT_TRUE(writer.Build(c, files)) << writer.error();
    EXPECT_EQ(writer.forms_written(), 3u);
    EXPECT_EQ(writer.occurrences_written(), std::int64_t{k.works} * k.count + 1 + 3);
    IndexDir d;
    d.Write("TLG", files);
    WordIndex index(d.profile, corpus::kTlgIndex);

    // The word list: AB's entries, and the end byte after the last form's last entry only.
    const std::vector<std::string> forms = AllForms(index);
    EXPECT_EQ(std::count(forms.begin(), forms.end(), "AB"), static_cast<std::ptrdiff_t>(k.entries));
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(forms.back(), "W)=\x01");
    EXPECT_EQ(std::count(forms.begin(), forms.end(), "W)="), k.limit == 1 ? 2 : 0);

    // A lookup lands on one of AB's entries (the block search may pick a later block of
    // them); the form's entries are all of them, from the first.
    ASSERT_EQ(index.find("AB"), 0);
    const auto entries = index.form_entries(index.current_position());
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->form, "AB");
    EXPECT_EQ(entries->frequency, std::int64_t{k.works} * k.count);
    ASSERT_EQ(entries->positions.size(), k.entries);
    if (k.entries > 1000) {
      EXPECT_GT(entries->positions.back() / 8192, entries->positions.front() / 8192);
      EXPECT_NE(index.current_position(), entries->positions.front());
    }
    std::vector<Work> got;
    for (const std::int64_t position : entries->positions) {
      std::int64_t start = -1, end = -1;
      index.occurrence_range(position, start, end);
      // A work list of at most 16382 bytes after a header of 2 or 3.
      EXPECT_LE(end - start, kLongestWorkListRead + 3) << position;
      for (const Work& w : WorksAt(index, position))
        if (w.count != 0) got.push_back(w);  // bridges between distant pairs have none
    }
    EXPECT_TRUE(got == want) << got.size() << " works read of " << want.size();
    // From any of them the same entries are found.
    EXPECT_EQ(index.form_entries(entries->positions.back())->positions, entries->positions);
    const auto last = index.form_entries(LastPosition(index));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->form, "W)=");
    EXPECT_EQ(last->frequency, 3);
    EXPECT_EQ(last->positions.size(), k.limit == 1 ? 3u : 1u);
  }
}

TEST(WordIndexEncodings, WorkEntriesDecodeFromHandMadeBytes) {
  // One block with one entry (frequency 302) whose record holds three work entries:
  //   05 (step 1, count 1), 04 00 01 2C (step 1, count 300), 89 02 (step 514, count 1).
  IndexDir d;
  WordIndexFiles f;
  f.word_list = Bytes({0x82, 0xAE}) + "AB" + Bytes({0x01});
  f.word_list.resize(8192, '\0');
  f.bucket_table = std::string(729, '\0');
  f.bucket_table[31] = 1;
  f.count_index = Bytes({0, 0, 0, 0});
  f.counts = Bytes({0x00, 0x07, 0x05, 0x04, 0x00, 0x01, 0x2C, 0x89, 0x02});
  f.counts.resize(8192, '\0');
  // Pairs 1..516: pair i is author i, work i & 0x3FF.
  for (int i = 1; i <= 516; ++i) {
    const int v = (i << 10) | (i & 0x3FF);
    f.author_work_list += Bytes({(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
  }
  d.Write("TLG", f);
  WordIndex index(d.profile, corpus::kTlgIndex);
  EXPECT_EQ(index.block_count(), 2);
  ASSERT_EQ(index.find("AB"), 0);
  std::int64_t position = -1, frequency = 0;
  EXPECT_EQ(index.step(0, position, frequency), "AB\x01");
  EXPECT_EQ(frequency, 2 * 128 + 0x2E);  // 82 AE
  EXPECT_EQ(WorksAt(index, position), (std::vector<Work>{{1, 1, 1}, {300, 2, 2}, {1, 516, 516}}));
}

TEST(WordIndexEncodings, WriterUsesTheSameEncodings) {
  struct Case {
    std::int64_t step, count;
    std::string bytes;
  } cases[] = {
      {1, 1, Bytes({0x05})},
      {1, 300, Bytes({0x04, 0x00, 0x01, 0x2C})},
      {514, 1, Bytes({0x89, 0x02})},
      {2, 42, Bytes({0x08, 0x2A})},
      {8192, 1, Bytes({0xFC, 0xFF, 0x00, 0x00, 0x00, 0x05})},               // bridged: 8191 then 1
      {1, 70000, Bytes({0x04, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x11, 0x71})},  // 65535, then 4465
  };
  for (const Case& c : cases) {
    std::string out;
    WordIndexWriter::AppendWorkEntry(c.step, c.count, out);
    EXPECT_EQ(out, c.bytes) << c.step << " " << c.count;
  }
  std::string frequency;
  WordIndexWriter::AppendFrequency(302, frequency);
  EXPECT_EQ(frequency, Bytes({0x82, 0xAE}));
}

TEST(WordIndexDamage, FailuresGiveStatusesNotReads) {
  IndexDir d;
  WordIndex missing(d.profile, corpus::kTlgIndex);
  EXPECT_EQ(missing.find("A"), corpus::kNotFound);
  EXPECT_EQ(missing.position_at_block(0, false), corpus::kNotFound);
  EXPECT_EQ(missing.block_count(), 0);

  // Three forms in block 0, one in block 1.
  WordCounts forms;
  for (const char* form : {"AN", "ANA", "ANHR", "BI/OS"}) forms.Add(form, 12, 1);
  WordIndexFiles f = Built(forms, text::IndexOrder::kGreek);
  // A word list cut inside its second block; a count index with one entry only; counts
  // records: [0, 4) whose entry 04 00 wants two count bytes beyond the record, [4, 6)
  // with an empty work list, and one whose length byte lies beyond the file.
  f.word_list.resize(8192 + 100);
  f.count_index.resize(4);
  f.counts = Bytes({0x00, 0x02, 0x04, 0x00, 0x00, 0x00, 0xFF, 0xFF});
  d.Write("TLG", f);
  WordIndex index(d.profile, corpus::kTlgIndex);
  EXPECT_EQ(index.position_at_block(1, false), corpus::kTooShort);
  EXPECT_FALSE(index.has_current());
  ASSERT_EQ(index.position_at_block(0, false), 0);

  struct Case {
    std::int64_t start, end;
    std::vector<Work> works;
  } cases[] = {{0, 4, {}}, {4, 6, {{0, 0, 0}}}, {-1, -1, {}}};
  std::int64_t position = index.current_position(), frequency = 0;
  for (const Case& c : cases) {
    std::int64_t start = 0, end = 0;
    index.occurrence_range(position, start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(WorksAt(index, position), c.works) << c.start;
    EXPECT_NE(index.step(1, position, frequency), kStepError) << position;
  }
  std::int64_t cursor = 6, count = 0, author = 0, work = 0;
  EXPECT_EQ(index.next_work(4, 6, cursor, count, author, work), kNoMoreWorks);
  EXPECT_EQ(cursor, -1);

  index.position_at_block(0, true);
  position = index.current_position();
  EXPECT_EQ(index.step(1, position, frequency), kAfterLast);  // the block after is cut short
}

// Each file of an index broken in one way against a rule of its layout: the damage is
// noted against that file, and never against the others.
TEST(WordIndexDamage, IsNotedAgainstTheFileThatBreaksItsLayout) {
  using Mutate = void (*)(WordIndexFiles&);
  struct Case {
    const char* what;
    Mutate mutate;
    IndexFile damaged;  // kIndexFileCount for none
    bool lookup_fails;  // find refuses to answer
  } cases[] = {
      {"intact", [](WordIndexFiles&) {}, static_cast<IndexFile>(kIndexFileCount), false},
      {"bucket table cut short", [](WordIndexFiles& f) { f.bucket_table.resize(300); },
       IndexFile::kBucketTable, false},
      {"bucket table of FF bytes",
       [](WordIndexFiles& f) { f.bucket_table.assign(f.bucket_table.size(), '\xFF'); },
       IndexFile::kBucketTable, true},
      {"bucket table of zeros",
       [](WordIndexFiles& f) { f.bucket_table.assign(f.bucket_table.size(), '\0'); },
       IndexFile::kBucketTable, true},
      {"word list without its last block",
       [](WordIndexFiles& f) { f.word_list.resize(f.word_list.size() - kWordBlockSize); },
       IndexFile::kWordList, false},
      {"word list cut inside a block", [](WordIndexFiles& f) { f.word_list.resize(8192 + 100); },
       IndexFile::kWordList, false},
      {"count index of FF bytes",
       [](WordIndexFiles& f) { f.count_index.assign(f.count_index.size(), '\xFF'); },
       IndexFile::kCountIndex, false},
      {"count index of zeros",
       [](WordIndexFiles& f) { f.count_index.assign(f.count_index.size(), '\0'); },
       IndexFile::kCountIndex, false},
      {"count index of one entry", [](WordIndexFiles& f) { f.count_index.resize(4); },
       IndexFile::kCountIndex, false},
      {"counts of zeros", [](WordIndexFiles& f) { f.counts.assign(f.counts.size(), '\0'); },
       IndexFile::kCounts, false},
      {"author-work list of FF bytes",
       [](WordIndexFiles& f) { f.author_work_list.assign(f.author_work_list.size(), '\xFF'); },
       IndexFile::kAuthorWorkList, false},
  };
  for (const Case& c : cases) {
    IndexDir d;
    WordIndexFiles f = Built(GreekForms());
    ASSERT_GE(f.word_list.size(), 3 * kWordBlockSize) << "the cases need several blocks";
    c.mutate(f);
    d.Write("TLG", f);
    WordIndex index(d.profile, corpus::kTlgIndex);
    // Every form of the first block, with its works.
    const int found = index.find("A");
    EXPECT_EQ(found != 0, c.lookup_fails) << c.what << ": status " << found;
    if (found == 0) {
      std::int64_t position = -1, frequency = 0;
      for (std::string form = index.step(0, position, frequency);
           form != kAfterLast && form != kStepError && position < std::int64_t{kWordBlockSize};
           form = index.step(1, position, frequency))
        WorksAt(index, position);
    } else {
      EXPECT_EQ(index.failed_file(), c.damaged) << c.what;
      EXPECT_EQ(found, kIndexDamaged) << c.what;
    }
    for (int n = 0; n < kIndexFileCount; ++n) {
      const auto file = static_cast<IndexFile>(n);
      EXPECT_EQ(index.damage(file).any(), file == c.damaged)
          << c.what << ": " << index.file_name(file) << ": " << index.damage(file).first;
    }
  }
}

TEST(WordIndexDamage, PairsThatNameNoAuthorArePassedOver) {
  IndexDir d;
  WordCounts forms;
  forms.Add("AN", 12, 1, 3);
  WordIndexFiles f = Built(forms);
  // Pair 1 names author 16383 (a 14-bit number of five digits), work 1023.
  f.author_work_list.replace(0, 3, Bytes({0xFF, 0xFF, 0xFF}));
  d.Write("TLG", f);
  WordIndex index(d.profile, corpus::kTlgIndex);
  ASSERT_EQ(index.find("AN"), 0);
  EXPECT_EQ(WorksAt(index, index.current_position()), (std::vector<Work>{{3, -1, -1}}));
  EXPECT_EQ(index.damage(IndexFile::kAuthorWorkList).count, 1u);
  EXPECT_EQ(index.file_name(IndexFile::kAuthorWorkList), "TLGAWLST.INX");

  // Missing, it is told by its status and named, not noted as damage.
  std::filesystem::remove(d.dir / "TLGAWLST.INX");
  WordIndex without(d.profile, corpus::kTlgIndex);
  ASSERT_EQ(without.find("AN"), 0);
  EXPECT_EQ(WorksAt(without, without.current_position()), (std::vector<Work>{{3, -1, -1}}));
  EXPECT_EQ(without.failed_file(), IndexFile::kAuthorWorkList);
  EXPECT_EQ(without.failed_status(), corpus::kNotFound);
  EXPECT_FALSE(without.damage(IndexFile::kAuthorWorkList).any());
}

// Held open, the word list and counts file are read through the handles taken at their
// first read: lookups go on once the files are gone from the directory. Else each read
// looks for the file anew, as a CD taken out must be.
TEST(WordIndexFiles, HeldOpenTheyAreNotLookedForAgain) {
  for (const bool held : {true, false}) {
    IndexDir d;
    d.Write("TLG", Built(GreekForms()));
    WordIndex index(d.profile, corpus::kTlgIndex);
    if (held) index.hold_files_open();
    ASSERT_EQ(index.find("AN"), 0);
    EXPECT_EQ(WorksAt(index, index.current_position()), (std::vector<Work>{{4, 16, 1}}));
    for (const char* name :
         {"TLGWLIST.INX", "TLGWLINX.INX", "TLGWCINX.INX", "TLGWCNTS.INX", "TLGAWLST.INX"})
      std::filesystem::remove(d.dir / name);
    const std::int64_t last = index.block_count() - 2;  // a block not read yet
    EXPECT_EQ(index.position_at_block(last, true) == 0, held);
    ASSERT_EQ(index.find("GH=") == 0, held);
    if (held) {
      EXPECT_EQ(WorksAt(index, index.current_position()), (std::vector<Work>{{2, 3, 1}}));
    }
  }
}

// next_works, which `word` reads a frequent form's works with, gives the works the index
// was written with, however many it takes at once, on records that cross the counts file's
// 16 KB pages; and on an index broken in each of its files it gives what next_work gives
// one call at a time, with the same damage noted.
TEST(WordIndexWorks, ManyAtOnceGiveEveryWorkOfTheRecord) {
  // Twelve forms in 1500 works each: records of some 2.5 KB, 30 KB in all.
  const std::vector<std::string> frequent = {"DE/", "E)N", "GA/R", "KAI/", "ME/N", "MH/",
                                             "O(",  "OU)", "PROS", "TE",   "TO/",  "W(S"};
  WordCounts counts;
  std::vector<Work> written;  // of each form, in the order of the pairs
  for (int author = 1; author <= 500; ++author)
    for (int work = 1; work <= 3; ++work) written.push_back({author % 9 + 1, author, work});
  for (const std::string& form : frequent)
    for (const Work& w : written)
      counts.Add(form, static_cast<int>(w.author), static_cast<int>(w.work), w.count);
  counts.AddForm("QEO/S");  // in no work
  const auto read = [](WordIndex& index, std::int64_t position, std::size_t most) {
    std::int64_t start = -1, end = -1;
    index.occurrence_range(position, start, end);
    std::vector<FormWork> got;
    std::size_t calls = 0;
    for (std::int64_t cursor = start; start >= 0 && cursor != -1; ++calls)
      index.next_works(start, end, cursor, most, got);
    std::vector<Work> works;
    for (const FormWork& w : got) works.push_back({w.count, w.author, w.work});
    // The call that takes fewer than it may has found the end.
    if (start >= 0) {
      EXPECT_EQ(calls, works.size() / most + 1) << most;
    }
    return works;
  };

  using Mutate = void (*)(WordIndexFiles&);
  const struct Case {
    const char* what;
    Mutate mutate;
  } cases[] = {
      {"intact", [](WordIndexFiles&) {}},
      {"counts cut short", [](WordIndexFiles& f) { f.counts.resize(f.counts.size() / 2); }},
      {"counts with FF bytes",
       [](WordIndexFiles& f) { f.counts.replace(9000, 4000, std::string(4000, '\xFF')); }},
      {"author-work list cut short",
       [](WordIndexFiles& f) { f.author_work_list.resize(f.author_work_list.size() / 3); }},
      {"author-work list of FF bytes",
       [](WordIndexFiles& f) { f.author_work_list.assign(f.author_work_list.size(), '\xFF'); }},
      {"author-work list missing", [](WordIndexFiles& f) { f.author_work_list.clear(); }},
  };
  for (const Case& c : cases) {
    IndexDir d;
    WordIndexFiles f = Built(counts);
    ASSERT_GT(f.counts.size(), 2 * kWordBlockSize + 4000) << "records must cross pages";
    c.mutate(f);
    d.Write("TLG", f);
    if (f.author_work_list.empty()) std::filesystem::remove(d.dir / "TLGAWLST.INX");
    for (const std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
      WordIndex one(d.profile, corpus::kTlgIndex), many(d.profile, corpus::kTlgIndex);
      std::vector<std::string> forms = frequent;
      forms.push_back("QEO/S");
      for (const std::string& form : forms) {
        ASSERT_EQ(one.find(form), 0) << c.what << " " << form;
        ASSERT_EQ(many.find(form), 0) << c.what << " " << form;
        const std::vector<Work> works = read(many, many.current_position(), most);
        EXPECT_EQ(works, WorksAt(one, one.current_position()))
            << c.what << ", " << most << " at once: " << form;
        if (c.what == std::string_view("intact")) {
          const std::vector<Work> none = {{0, 0, 0}};  // the empty work list
          EXPECT_EQ(works, form == "QEO/S" ? none : written) << most << " at once: " << form;
        }
      }
      for (int n = 0; n < kIndexFileCount; ++n) {
        const auto file = static_cast<IndexFile>(n);
        EXPECT_EQ(one.damage(file).count, many.damage(file).count) << c.what << " " << n;
        EXPECT_EQ(one.damage(file).first, many.damage(file).first) << c.what << " " << n;
      }
      EXPECT_EQ(one.failed_file(), many.failed_file()) << c.what;
      EXPECT_EQ(one.failed_status(), many.failed_status()) << c.what;
    }
  }
}

}  // namespace
}  // namespace kelidon::wordindex
