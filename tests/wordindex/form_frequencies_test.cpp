/*
 * Checks the frequency tables of word forms by writing small corpora into temporary directories,
 * counting them, and comparing the result with fixed lists or with the word index's own totals.
 * Counting goes through one helper: a TextForms reader hands the forms of each text to a
 * FormFrequencies table, which Ranked turns into entries of count and form. What the reader
 * reports about a text comes back beside the table, so a test can ask both what was counted and
 * what was told. The tests of damage alter the corpus files after writing them and before
 * counting.
 */
#include "wordindex/form_frequencies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "wordindex/index_builder.h"
#include "wordindex/text_forms.h"

namespace kelidon::wordindex {
namespace {

using testing::TempDir;
using text::IndexOrder;

// One Greek author: a form written three ways, final sigma, ties whose Greek order is not
// their byte order (GAR before E)N), and a second work.
constexpr std::string_view kRepeatedForms =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0001 g &1Auctor\n"
    "@work 1 Prima\n@levels line\n"
    "1 A)/NDRA A)NDRA/ *)/ANDRA POLU/J\n"
    "2 POLU/S A)/NDRA KAI\\ KAI\\ KAI E)N GAR\n"
    "@work 2 Secunda\n@levels line\n"
    "1 KAI\\ POLU/S A)/NDRA\n";

// The texts of the corpus in `dir` counted through TextForms, as freq counts them.
FormFrequencies CountCorpus(const std::filesystem::path& dir, const std::vector<std::string>& keys,
                            FrequencyKey key, std::string* error = nullptr,
                            std::int64_t* short_tail = nullptr,
                            config::Damage* damaged_blocks = nullptr) {
  config::UserProfile profile{config::ProfileFiles(dir)};
  profile.SetAutoselectionLocation(dir.string());
  FormFrequencies counts(IndexOrder::kGreek, key);
  TextForms reader(IndexOrder::kGreek);
  // One reader serves the keys in turn, and a key given twice is counted twice. Without keys the
  // loop does not run and the table comes back empty, which the merge test relies on.
  for (const std::string& stem : keys) {
    const bool read =
        reader.Read(profile, corpus::kAutoSelect, stem,
                    [&](std::span<const std::string_view> forms, int) { counts.Add(forms); });
    // The error is written only when a read fails, so an older message stays until the caller
    // clears it. The tail and the damage are overwritten after each key, so with several keys the
    // caller sees those of the last.
    if (!read && error) *error = reader.error();
    if (short_tail) *short_tail = reader.short_tail();
    if (damaged_blocks) *damaged_blocks = reader.damaged_blocks();
  }
  return counts;
}

// Count and form in one string let a single comparison check counts, spelling and rank order
// together.
std::vector<std::string> Lines(const std::vector<FormFrequencies::Entry>& entries) {
  std::vector<std::string> lines;
  for (const auto& e : entries) lines.push_back(std::to_string(e.count) + " " + e.form);
  return lines;
}

TEST(FormFrequencies, AgreesWithTheWordIndexByFormAndByLetters) {
  for (const std::string_view source : {testing::kSmallTlgSource, kRepeatedForms}) {
    TempDir dir;
    ASSERT_TRUE(testing::WriteCorpus(dir.path(), source));
    IndexBuilder builder(IndexOrder::kGreek);
    ASSERT_TRUE(builder.CountCorpus(dir.path())) << builder.error();
    std::map<std::string, std::int64_t> by_form, by_letters;
    for (const WordCounts::Form& f : builder.counts().Sorted(IndexOrder::kGreek).forms) {
      // Totals are summed because different forms can share their letters: A)/NDRA with 4 and
      // A)NDRA/ with 1 give ANDRA 5.
      by_form[std::string(f.text)] += f.total;
      by_letters[LettersOf(f.text, IndexOrder::kGreek)] += f.total;
    }
    // The index counts the whole directory, so the keys must name every author of the source or
    // the totals would differ.
    const std::vector<std::string> keys = source == kRepeatedForms
                                              ? std::vector<std::string>{"TLG0001"}
                                              : std::vector<std::string>{"TLG0012", "TLG0059"};
    for (const auto& [key, want] :
         {std::pair(FrequencyKey::kForm, by_form), std::pair(FrequencyKey::kLetters, by_letters)}) {
      std::map<std::string, std::int64_t> got;
      // Plain assignment is enough, since a form that came out in two entries would keep only the
      // later count and fail the comparison. The map loses the rank order, which the next test
      // checks.
      for (const auto& e : CountCorpus(dir.path(), keys, key).Ranked()) got[e.form] = e.count;
      EXPECT_EQ(got, want) << (key == FrequencyKey::kForm ? "by form" : "by letters");
    }
  }
}

// In the wanted lists *)/ANDRA counts as A)/NDRA, which makes 4 with the three written that way. A
// top of 0 gives all entries, and so does one larger than their number.
TEST(FormFrequencies, RanksByCountWithTiesInTheIndexOrder) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), kRepeatedForms));
  const struct {
    FrequencyKey key;
    std::size_t top;
    std::vector<std::string> want;
  } cases[] = {
      {FrequencyKey::kForm,
       0,
       {"4 A)/NDRA", "3 KAI\\", "2 POLU/S", "1 A)NDRA/", "1 GAR", "1 E)N", "1 KAI", "1 POLU/J"}},
      {FrequencyKey::kForm, 2, {"4 A)/NDRA", "3 KAI\\"}},
      {FrequencyKey::kLetters, 0, {"5 ANDRA", "4 KAI", "3 POLUS", "1 GAR", "1 EN"}},
      {FrequencyKey::kLetters, 100, {"5 ANDRA", "4 KAI", "3 POLUS", "1 GAR", "1 EN"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lines(CountCorpus(dir.path(), {"TLG0001"}, c.key).Ranked(c.top)), c.want)
        << "top " << c.top;
}

// Final sigma J becomes S, so POLU/J and POLU/S fall together by letters, while the apostrophe of
// an elision stays.
TEST(FormFrequencies, LettersLeaveOutDiacriticsAndCase) {
  const struct {
    std::string_view form;
    IndexOrder order;
    std::string_view letters;
  } cases[] = {
      {"A)/NDRAJ", IndexOrder::kGreek, "ANDRAS"}, {"H(=|", IndexOrder::kGreek, "H"},
      {"PRAU+\\S", IndexOrder::kGreek, "PRAUS"},  {"D'", IndexOrder::kGreek, "D'"},
      {"Gallia", IndexOrder::kLatin, "gallia"},   {"est", IndexOrder::kLatin, "est"},
  };
  for (const auto& c : cases) EXPECT_EQ(LettersOf(c.form, c.order), c.letters) << c.form;
}

TEST(FormFrequencies, MergedTablesCountAsOne) {
  // Into a table that has counts, and into an empty one, which takes the other whole.
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), testing::kSmallTlgSource));
  // TLG0012 holds 17 forms and TLG0059 holds 7, so this table has 17 * 2 + 7 = 41 occurrences.
  const auto whole =
      CountCorpus(dir.path(), {"TLG0012", "TLG0059", "TLG0012"}, FrequencyKey::kForm);
  const std::vector<std::string> splits[][2] = {
      {{"TLG0012"}, {"TLG0059", "TLG0012"}},
      {{}, {"TLG0012", "TLG0059", "TLG0012"}},
  };
  for (const auto& split : splits) {
    FormFrequencies both = CountCorpus(dir.path(), split[0], FrequencyKey::kForm);
    both.Merge(CountCorpus(dir.path(), split[1], FrequencyKey::kForm));
    EXPECT_EQ(Lines(both.Ranked()), Lines(whole.Ranked())) << split[0].size();
    EXPECT_EQ(both.occurrences(), 17 * 2 + 7) << split[0].size();
    // A merged table must still take another: 41 and 7 more make 48.
    both.Merge(CountCorpus(dir.path(), {"TLG0059"}, FrequencyKey::kForm));
    EXPECT_EQ(both.occurrences(), 17 * 2 + 7 * 2) << split[0].size();
  }
}

TEST(FormFrequencies, ADamagedTextIsToldAndWhatCouldBeReadIsCounted) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), testing::kSmallTlgSource));
  // Missing: an error naming the file, nothing counted.
  std::filesystem::remove(dir.path() / "TLG0059.TXT");
  std::string error;
  EXPECT_EQ(CountCorpus(dir.path(), {"TLG0059"}, FrequencyKey::kForm, &error).occurrences(), 0);
  EXPECT_TRUE(error.starts_with("TLG0059.TXT: ")) << error;
  // A last block cut short holds no whole line: it is not counted, and its size is told.
  const auto text = dir.path() / "TLG0012.TXT";
  std::filesystem::resize_file(text, 100);
  std::int64_t short_tail = 0;
  // Without this the message about the missing file would remain, as a successful read does not
  // touch it.
  error.clear();
  EXPECT_EQ(
      CountCorpus(dir.path(), {"TLG0012"}, FrequencyKey::kForm, &error, &short_tail).occurrences(),
      0);
  EXPECT_EQ(error, "");
  EXPECT_EQ(short_tail, 100);
}

TEST(FormFrequencies, LinesPastABrokenCitationRunAreToldNotCounted) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), testing::kSmallTlgSource));
  // An error byte in place of the blank before the last word of Iliad 1.2: its lines end
  // there, after 5 forms of 1.1 and 5 of 1.2.
  const auto path = dir.path() / "TLG0012.TXT";
  std::string bytes = testing::ReadFile(path);
  // The search includes the blank, so the position found is the byte to replace. One byte replaces
  // another, so the rest of the file keeps its offsets.
  const std::size_t blank = bytes.find(" E)/QHKE");
  ASSERT_NE(blank, std::string::npos);
  bytes[blank] = '\xF5';
  {
    // The inner scope closes the stream, so the bytes are in the file before it is read again.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  config::Damage damaged;
  std::string error;
  EXPECT_EQ(CountCorpus(dir.path(), {"TLG0012"}, FrequencyKey::kForm, &error, nullptr, &damaged)
                .occurrences(),
            10);
  EXPECT_EQ(error, "");
  EXPECT_EQ(damaged.count, 1u);
  EXPECT_EQ(damaged.first,
            "block 0 holds a broken citation run; its lines after it are not counted");
  // The next text read is sound, and says so.
  EXPECT_EQ(CountCorpus(dir.path(), {"TLG0012", "TLG0059"}, FrequencyKey::kForm, &error, nullptr,
                        &damaged)
                .occurrences(),
            10 + 7);
  // TLG0012 is still damaged and gives its 10 forms again, but the report is that of TLG0059, read
  // last with its 7.
  EXPECT_FALSE(damaged.any());
}

}  // namespace
}  // namespace kelidon::wordindex
