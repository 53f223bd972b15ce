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

// Every file and folder under a directory, a file with its bytes.
std::map<std::string, std::string> Contents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    contents[std::filesystem::relative(entry.path(), dir).string()] =
        entry.is_regular_file() ? testing::ReadFile(entry.path()) : "(folder)";
  return contents;
}

TEST(WordIndexWriter, WritesAllFiveOrLeavesTheEarlierIndexAndNoFileOfItsOwn) {
  WordCounts earlier, later;
  earlier.Add("A)NHR", 12, 1);
  later.Add("A)NHR", 12, 1);
  later.Add("BI/OS", 12, 2);
  WordIndexWriter writer(text::IndexOrder::kGreek);
  {
    TempDir dir;
    ASSERT_TRUE(writer.Write(earlier, dir.path(), "TLG")) << writer.error();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Contents(dir.path())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"TLGAWLST.INX", "TLGWCINX.INX", "TLGWCNTS.INX",
                                               "TLGWLINX.INX", "TLGWLIST.INX"}));
  }

  // A run stopped on the way by a name it cannot use: it fails naming the file, and the
  // folder holds what it held before, byte for byte, with no temporary or file set aside.
  struct Case {
    const char* why;
    const char* folder;   // made where the run needs a name
    const char* removed;  // from the earlier index first
    const char* error;
  } cases[] = {
      {"the first temporary cannot be made", "TLGWLIST.INX.part", nullptr,
       "TLGWLIST.INX: cannot be written"},
      {"the fourth temporary cannot be made", "TLGWCNTS.INX.part", nullptr,
       "TLGWCNTS.INX: cannot be written"},
      {"the last temporary cannot be made", "TLGAWLST.INX.part", nullptr,
       "TLGAWLST.INX: cannot be written"},
      {"a folder holds the name of a file the earlier index lacks", "TLGAWLST.INX", "TLGAWLST.INX",
       "TLGAWLST.INX: is not a file; the index was not written"},
      {"the fourth earlier file cannot be set aside once three were replaced", "TLGWCNTS.INX.old",
       nullptr, "TLGWCNTS.INX: cannot be set aside as TLGWCNTS.INX.old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    ASSERT_TRUE(writer.Write(earlier, dir.path(), "TLG")) << writer.error();
    if (c.removed) std::filesystem::remove(dir / c.removed);
    // A file inside, so that the folder is no empty one a rename could replace.
    dir.Write(std::string(c.folder) + "/keep", "kept");
    const auto before = Contents(dir.path());
    EXPECT_FALSE(writer.Write(later, dir.path(), "TLG"));
    EXPECT_NE(writer.error().find(c.error), std::string::npos) << writer.error();
    EXPECT_EQ(Contents(dir.path()), before);
  }
}

TEST(WordIndexWriter, SaysWhichFileAndFieldCannotHoldTheCounts) {
  // Author numbers have 14 bits in the author-work list.
  WordCounts too_far;
  too_far.Add("A", kMaxAuthorNumber + 1, 1);
  // A word list's forms are bytes 0x03 to 0x7F.
  WordCounts high_byte;
  high_byte.Add("A\x80", 1, 1);
  // A bucket's blocks are counted in a byte: 255 at most. 300000 forms of bucket AB.
  WordCounts crowded;
  for (int i = 0; i < 300000; ++i) {
    std::string f = "AB";
    for (int n = i; n > 0 || f.size() == 2; n /= 20) f += "ABGDEZHQIKLMNCOPRSTU"[n % 20];
    crowded.Add(f, 1, 1);
  }
  const struct {
    const WordCounts* counts;
    std::string_view prefix;
    const char* error;
  } cases[] = {
      {&too_far, "",
       "TLGAWLST.INX: author 16384 does not fit the 14 bits of a pair's author number"},
      {&high_byte, "LSP",
       "LSPWLIST.INX: the form 'A\x80' holds a byte that a word list's forms "
       "cannot (0x03 to 0x7F)"},
      {&crowded, "",
       "TLGWLINX.INX: bucket 31 needs more than the 255 word-list blocks its byte "
       "counts"},
  };
  for (const auto& c : cases) {
    WordIndexWriter writer(text::IndexOrder::kGreek);
    WordIndexFiles files;
    EXPECT_FALSE(writer.Build(*c.counts, files, c.prefix));
    EXPECT_EQ(writer.error(), c.error);
  }
}

}  // namespace
}  // namespace kelidon::wordindex
