#include "wordindex/index_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "corpus/paged_file.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "wordindex/word_index_writer.h"

namespace kelidon::wordindex {
namespace {

using testing::TempDir;

// Each form's work list as "author/work:count" items.
std::map<std::string, std::vector<std::string>> WorkLists(const WordCounts& counts) {
  std::map<std::string, std::vector<std::string>> out;
  const WordCounts::SortedForms sorted = counts.Sorted(text::IndexOrder::kGreek);
  for (const WordCounts::Form& f : sorted.forms) {
    auto& list = out[std::string(f.text)];
    for (const WordCounts::WorkCount& w : f.works)
      list.push_back(std::to_string(w.work >> 10) + "/" + std::to_string(w.work & 0x3FF) + ":" +
                     std::to_string(w.count));
  }
  return out;
}

TEST(IndexBuilder, CountsEveryFormByAuthorAndWork) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), testing::kSmallTlgSource));
  // Counted in turn and by several workers at once: the authors are heard in their order.
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    IndexBuilder builder(text::IndexOrder::kGreek);
    builder.set_jobs(jobs);
    std::vector<std::string> heard;
    ASSERT_TRUE(builder.CountCorpus(dir.path(), [&](std::string_view key) {
      heard.emplace_back(key);
    })) << builder.error();
    EXPECT_EQ(heard, (std::vector<std::string>{"TLG0012", "TLG0059"}));
    EXPECT_EQ(builder.authors_counted(), 2);
    const auto lists = WorkLists(builder.counts());
    EXPECT_EQ(lists.at("A)XILH=OS"), std::vector<std::string>{"12/1:1"});
    EXPECT_EQ(lists.at("A)/NDRES"), std::vector<std::string>{"59/2:1"});
    EXPECT_EQ(lists.at("D'"), std::vector<std::string>{"12/1:1"});  // elided
    EXPECT_EQ(builder.counts().occurrences(), 17 + 7);
    EXPECT_EQ(builder.text_bytes(), std::filesystem::file_size(dir / "TLG0012.TXT") +
                                        std::filesystem::file_size(dir / "TLG0059.TXT"));
  }
}

TEST(IndexBuilder, EditorialBracketsDoNotPartAWord) {
  // A Latin line with words the editor marked inside and around, and a dash.
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(),
                                   "@group *LAT l Latin Authors\n"
                                   "@author LAT0448 l Gaius Iulius &1Caesar\n"
                                   "@work 1 De Bello Gallico\n@levels book/chapter/section\n"
                                   "1.1.1 quae[que] <ali>a [1bel]1la--quae\n"));
  IndexBuilder builder(text::IndexOrder::kLatin);
  ASSERT_TRUE(builder.CountCorpus(dir.path())) << builder.error();
  const auto lists = WorkLists(builder.counts());
  std::vector<std::string> forms;
  for (const auto& [form, works] : lists) forms.push_back(form + " " + works.at(0));
  EXPECT_EQ(forms, (std::vector<std::string>{"alia 448/1:1", "bella 448/1:1", "quae 448/1:1",
                                             "quaeque 448/1:1"}));
}

// A word hyphenated at a line's end was counted as two forms, its parts; it is one form,
// across a block's end too, but not across a work's end nor past a broken citation run.
TEST(IndexBuilder, AWordHyphenatedAtALineEndIsOneForm) {
  // Every line of work 1 but its first and last hyphenates E)PEIDH\, so that a block's end
  // parts one of them.
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Prima\n@levels line\n1 DH\\ A)N-\n2 QRW/-\n3 POS KAI\\ E)PEI-\n";
  for (int n = 4; n < 600; ++n) source += std::to_string(n) + " DH\\ LO/GOS E)PEI-\n";
  source += "600 DH\\ TELOS-\n@work 2 Secunda\n@levels line\n1 ARXH A)NHR-\n2 BROTOS KAI\\\n";
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "a broken run after A)NHR-" : "sound");
    TempDir dir;
    ASSERT_TRUE(testing::WriteCorpus(dir.path(), source));
    const auto path = dir.path() / "TLG0001.TXT";
    std::string bytes = testing::ReadFile(path);
    ASSERT_GT(bytes.size(), corpus::kBlockSize);
    if (broken) {
      // An error byte in place of the next line's first ID byte.
      const std::size_t hyphen = bytes.find("A)NHR-") + 5;
      ASSERT_EQ(static_cast<unsigned char>(bytes[hyphen + 1]) & 0x80, 0x80);
      bytes[hyphen + 1] = '\xF5';
      std::ofstream(path, std::ios::binary) << bytes;
    }
    IndexBuilder builder(text::IndexOrder::kGreek);
    ASSERT_TRUE(builder.CountCorpus(dir.path())) << builder.error();
    std::map<std::string, std::vector<std::string>> want = {
        {"A)NQRW/POS", {"1/1:1"}}, {"DH\\", {"1/1:1"}},     {"E)PEIDH\\", {"1/1:597"}},
        {"KAI\\", {"1/1:1"}},      {"LO/GOS", {"1/1:596"}}, {"TELOS", {"1/1:1"}},
        {"ARXH", {"1/2:1"}},
    };
    if (broken) {
      want["A)NHR"] = {"1/2:1"};  // the next line is unknown
    } else {
      want["A)NHRBROTOS"] = {"1/2:1"};
      want["KAI\\"] = {"1/1:1", "1/2:1"};
    }
    EXPECT_EQ(WorkLists(builder.counts()), want);
  }
}

TEST(IndexBuilder, StopsBetweenAuthorsAndWithinATextKeepingWhatWasCounted) {
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), testing::kSmallTlgSource));
  for (const int jobs : {1, 4}) {
    SCOPED_TRACE("jobs " + std::to_string(jobs));
    // Stopped when the second author is announced: only the first is counted.
    std::atomic<bool> stop{false};
    IndexBuilder builder(text::IndexOrder::kGreek);
    builder.set_jobs(jobs);
    ASSERT_TRUE(builder.CountCorpus(
        dir.path(), [&](std::string_view key) { stop = key == "TLG0059"; }, &stop));
    EXPECT_EQ(builder.authors_counted(), 1);
    EXPECT_EQ(WorkLists(builder.counts()).count("A)/NDRES"), 0u);
    EXPECT_EQ(builder.counts().occurrences(), 17);

    // Stopped before the first block: nothing is counted.
    IndexBuilder stopped(text::IndexOrder::kGreek);
    stopped.set_jobs(jobs);
    std::atomic<bool> at_once{true};
    ASSERT_TRUE(stopped.CountCorpus(dir.path(), {}, &at_once));
    EXPECT_EQ(stopped.authors_counted(), 0);
    EXPECT_EQ(stopped.counts().form_count(), 0u);
  }
}

TEST(IndexBuilder, FailsAtTheFirstAuthorWhoseTextCannotBeRead) {
  // Both texts missing: the first in the table's order is named, however many workers.
  TempDir dir;
  ASSERT_TRUE(testing::WriteCorpus(dir.path(), testing::kSmallTlgSource));
  std::filesystem::remove(dir / "TLG0012.TXT");
  std::filesystem::remove(dir / "TLG0059.TXT");
  for (const int jobs : {1, 4}) {
    IndexBuilder builder(text::IndexOrder::kGreek);
    builder.set_jobs(jobs);
    EXPECT_FALSE(builder.CountCorpus(dir.path()));
    EXPECT_EQ(builder.error().rfind("TLG0012.TXT: ", 0), 0u) << jobs << ": " << builder.error();
    EXPECT_EQ(builder.authors_counted(), 0) << jobs;
  }
}

TEST(WordCounts, RunsOfOneWorkThatCameApartAreMerged) {
  // A run longer than a work count holds keeps its exact total, in the sorted forms and in
  // the totals in order of first sight.
  WordCounts c;
  c.Add("LO/GOS", 1, 1, 5'000'000'000);
  c.Add("LO/GOS", 1, 2);
  c.Add("LO/GOS", 1, 1, 2);
  c.Add("LO/GOS", 2, 7);
  c.Add("LO/GOS", 1, 1);
  c.AddForm("QEO/S");
  const WordCounts::SortedForms sorted = c.Sorted(text::IndexOrder::kGreek);
  ASSERT_EQ(sorted.forms.size(), 2u);
  EXPECT_EQ(sorted.forms[0].text, "QEO/S");  // Q before L in the Greek order
  EXPECT_TRUE(sorted.forms[0].works.empty());
  const WordCounts::Form& logos = sorted.forms[1];
  EXPECT_EQ(logos.text, "LO/GOS");
  EXPECT_EQ(logos.total, 5'000'000'005);
  const std::vector<WordCounts::WorkCount> works(logos.works.begin(), logos.works.end());
  EXPECT_EQ(works,
            (std::vector<WordCounts::WorkCount>{
                {AuthorWork(1, 1), UINT32_MAX}, {AuthorWork(1, 2), 1}, {AuthorWork(2, 7), 1}}));
  const std::vector<WordCounts::Total> totals = c.Totals();
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0].text, "LO/GOS");
  EXPECT_EQ(totals[0].total, 5'000'000'005);
  EXPECT_EQ(totals[1].text, "QEO/S");
  EXPECT_EQ(totals[1].total, 0);
}

TEST(WordCounts, FormsThatDifferInAnyOneByteStayApart) {
  // Forms of every length up to past two words, each with a twin differing in one byte at
  // every place, counted one by one three times and by padded batch (end to end in one
  // buffer, so that the bytes read past a form are the next one's): each keeps its own
  // count, the empty form included, however the bytes fall into the words a form is
  // hashed and compared by.
  WordCounts c;
  std::vector<std::string> forms;
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string base;
    for (std::size_t i = 0; i < length; ++i) base += static_cast<char>('A' + i % 26);
    forms.push_back(base);
    for (std::size_t at = 0; at < length; ++at) {
      std::string twin = base;
      twin[at] = '/';
      forms.push_back(twin);
    }
  }
  std::string end_to_end;
  for (const std::string& form : forms) end_to_end += form;
  end_to_end.append(WordCounts::kFormSlack, '\0');
  std::vector<std::string_view> padded;
  for (std::size_t at = 0; const std::string& form : forms) {
    padded.emplace_back(end_to_end.data() + at, form.size());
    at += form.size();
  }
  for (int round = 0; round < 3; ++round)
    for (const std::string& form : forms) c.Add(form, 1, 1);
  c.AddPadded(padded.data(), padded.size(), 1, 1);
  const WordCounts::SortedForms sorted = c.Sorted(text::IndexOrder::kGreek);
  ASSERT_EQ(sorted.forms.size(), forms.size());
  for (const WordCounts::Form& form : sorted.forms) EXPECT_EQ(form.total, 4) << form.text;
}

TEST(WordIndexWriter, WritesAllFiveOrLeavesTheEarlierIndex) {
  TempDir dir;
  WordCounts counts;
  counts.Add("A)NHR", 12, 1);
  WordIndexWriter writer(text::IndexOrder::kGreek);
  ASSERT_TRUE(writer.Write(counts, dir.path(), "TLG")) << writer.error();
  const std::string first_list = dir.Read("TLGWLIST.INX");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"TLGAWLST.INX", "TLGWCINX.INX", "TLGWCNTS.INX",
                                             "TLGWLINX.INX", "TLGWLIST.INX"}));

  // The counts file's temporary cannot be made (a folder holds its name): the run fails,
  // the temporaries already written go, and the earlier index stays as it was.
  std::filesystem::create_directory(dir / "TLGWCNTS.INX.part");
  counts.Add("BI/OS", 12, 2);
  EXPECT_FALSE(writer.Write(counts, dir.path(), "TLG"));
  EXPECT_NE(writer.error().find("TLGWCNTS.INX: cannot be written"), std::string::npos);
  EXPECT_EQ(dir.Read("TLGWLIST.INX"), first_list);
  for (const char* name : {"TLGWLIST.INX.part", "TLGWLINX.INX.part", "TLGWCINX.INX.part"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;

  // Author numbers have 14 bits in the author-work list.
  WordCounts too_far;
  too_far.Add("A", kMaxAuthorNumber + 1, 1);
  WordIndexFiles files;
  EXPECT_FALSE(writer.Build(too_far, files));
  EXPECT_EQ(writer.error(),
            "TLGAWLST.INX: author 16384 does not fit the 14 bits of a pair's author number");
}

}  // namespace
}  // namespace kelidon::wordindex
