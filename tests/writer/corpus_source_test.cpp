/*
 * Feeds small source texts to CorpusSource and checks the tree of groups, authors, works and cited
 * lines it builds, or the error it reports. Parse refuses a fault that shows on the spot, with
 * file and line. What can only be found missing once the text has ended is left to Check, which
 * runs after Parse. Read takes a single file or the *.txt files of a directory in name order.
 */
#include "writer/corpus_source.h"

#include <gtest/gtest.h>

#include <string>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace kelidon::writer {
namespace {

using testing::TempDir;

constexpr std::string_view kHead =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0059 g &1Plato\n"
    "@work 30 Respublica\n"
    "@levels Stephanus page/line\n";

TEST(CorpusSource, ParsesGroupsAuthorsWorksAndCitedLines) {
  CorpusSource source;
  // Two lines stand before the four of kHead, so the cited lines are 7 and 8. The first ends in
  // blanks and CR LF, which must not reach the text, and the second has a TAB instead of blanks
  // behind its citation.
  ASSERT_TRUE(source.Parse(std::string("# Plato\n\n") + std::string(kHead) +
                               "327a.1  *KATE/BHN XQE\\S EI)S PEIRAIA=  \r\n"
                               "327a.2\tMETA\\ *GLAU/KWNOS\n",
                           "plato.txt"))
      << source.error();
  ASSERT_TRUE(source.Check()) << source.error();
  ASSERT_EQ(source.groups().size(), 1u);
  const SourceGroup& group = source.groups()[0];
  EXPECT_EQ(group.tag, "*TLG");
  EXPECT_EQ(group.language, "g");
  EXPECT_EQ(group.title, "Thesaurus Linguae Graecae");
  const SourceAuthor& author = group.authors.at(0);
  EXPECT_EQ(author.key, "TLG0059");
  EXPECT_EQ(author.name, "&1Plato");
  const SourceWork& work = author.works.at(0);
  EXPECT_EQ(work.number, 30);
  EXPECT_EQ(work.title, "Respublica");
  // Only the slash separates level names; the blank inside the first one belongs to it.
  EXPECT_EQ(work.level_names, (std::vector<std::string>{"Stephanus page", "line"}));
  ASSERT_EQ(work.lines.size(), 2u);
  EXPECT_EQ(work.lines[0].levels, (std::vector<std::string>{"327a", "1"}));
  EXPECT_EQ(work.lines[0].text, "*KATE/BHN XQE\\S EI)S PEIRAIA=");
  EXPECT_EQ(work.lines[1].where, "plato.txt:8");
  EXPECT_EQ(CorpusSource::AuthorLevel("TLG0059"), "0059");
  EXPECT_EQ(CorpusSource::AuthorLevel("CIV"), "CIV");
  EXPECT_EQ(CorpusSource::WorkLevel(30), "030");
}

TEST(CorpusSource, ReportsTheFileAndLineOfEveryFault) {
  struct Case {
    std::string text;
    std::string message;  // the error's start
  } cases[] = {
      {"1.1 TEXT\n", "f.txt:1: the file must start with @group"},
      {"@group TLG g T\n", "f.txt:1: a group tag"},
      {"@group *END g T\n", "f.txt:1: a group tag"},
      {"@group *TLG\n", "f.txt:1: @group needs"},
      {"@group *TLG g T\n@group *TLG g Other\n", "f.txt:2: group *TLG was named before"},
      {"@group *TLG g T\n@author tlg0012 g H\n", "f.txt:2: an author key"},
      {"@group *TLG g T\n@author TLG000012 g H\n", "f.txt:2: an author key"},
      {"@group *TLG g T\n@author TLG0012 g\n", "f.txt:2: @author needs"},
      {"@group *TLG g T\n@author A g H\n@author A g H\n",
       "f.txt:3: author A is already at f.txt:2"},
      {"@group *TLG g T\n@work 1 W\n", "f.txt:2: @work before @author"},
      {std::string(kHead) + "@work 1000 W\n", "f.txt:5: a work number is 1 to 999"},
      {std::string(kHead) + "@work 0 W\n", "f.txt:5: a work number"},
      {std::string(kHead) + "@work 30 W\n", "f.txt:5: work 030 is already at f.txt:3"},
      {std::string(kHead) + "@work 31\n", "f.txt:5: @work needs"},
      {std::string(kHead) + "@work 31 " + std::string(128, 'T') + "\n",
       "f.txt:5: the title is longer than 127"},
      {std::string(kHead) + "@levels line\n", "f.txt:5: @levels comes once"},
      {std::string(kHead) + "@work 31 W\n@levels a/b/c/d/e/f\n", "f.txt:6: @levels names 1 to 5"},
      {std::string(kHead) + "@work 31 W\n1 A\n", "f.txt:6: a line of text before @levels"},
      {std::string(kHead) + "1 A\n", "f.txt:5: the citation 1 has 1 values; the work has 2"},
      {std::string(kHead) + "1..2 A\n", "f.txt:5: the citation 1..2 has 3 values"},
      {std::string(kHead) + "1a. A\n", "f.txt:5: the citation 1a. has an empty value"},
      {std::string(kHead) + "1.1\n", "f.txt:5: the line has a citation but no text"},
      {std::string(kHead) + "1.1 A\tB\n", "f.txt:5: the text holds a TAB"},
      {std::string(kHead) + "1.1 A\xC3\xA9\n", "f.txt:5: the text holds"},
      {"@group *TLG g T\n@bogus\n", "f.txt:2: unknown directive @bogus"},
  };
  for (const Case& c : cases) {
    CorpusSource source;
    EXPECT_FALSE(source.Parse(c.text, "f.txt")) << c.text;
    // Only the start is compared, so a case gives as much of the message as matters to it.
    EXPECT_EQ(source.error().substr(0, c.message.size()), c.message) << source.error();
  }
}

TEST(CorpusSource, CheckFindsWhatIsMissingAtTheEnd) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {"# nothing\n", "f.txt: no @group"},
      {"@group *TLG g T\n@author A g H\n", "f.txt:2: author A has no @work"},
      {"@group *TLG g T\n@author A g H\n@work 1 W\n", "f.txt:3: work 001 has no @levels"},
      {"@group *TLG g T\n@author A g H\n@work 1 W\n@levels line\n",
       "f.txt:3: work 001 has no lines"},
  };
  for (const Case& c : cases) {
    CorpusSource source;
    ASSERT_TRUE(source.Parse(c.text, "f.txt")) << source.error();
    EXPECT_FALSE(source.Check("f.txt"));
    EXPECT_EQ(source.error(), c.message);
  }
}

TEST(CorpusSource, ReadsADirectoryInNameOrderAndReopensGroups) {
  // The later name is written first, so the order of authors below can come only from the names.
  // Both files open *LAT with the same language and title, which continues the group; a different
  // title would be refused.
  TempDir dir;
  const std::string latin = "@group *LAT l Latin Texts\n";
  dir.Write("src/LAT0690.txt",
            latin + "@author LAT0690 l Vergil\n@work 3 Aeneis\n@levels line\n1 A\n");
  dir.Write("src/LAT0448.txt", latin + "@author LAT0448 l Caesar\n@work 1 BG\n@levels line\n1 A\n");
  dir.Write("src/notes.md", "not a source");
  CorpusSource source;
  ASSERT_TRUE(source.Read(dir / "src")) << source.error();
  ASSERT_EQ(source.groups().size(), 1u);
  ASSERT_EQ(source.groups()[0].authors.size(), 2u);
  EXPECT_EQ(source.groups()[0].authors[0].key, "LAT0448");
  EXPECT_EQ(source.groups()[0].authors[1].key, "LAT0690");

  CorpusSource missing;
  EXPECT_FALSE(missing.Read(dir / "nowhere.txt"));
  EXPECT_NE(missing.error().find("nowhere.txt: not found"), std::string::npos);
  CorpusSource empty_dir;
  std::filesystem::create_directories(dir / "empty");
  EXPECT_FALSE(empty_dir.Read(dir / "empty"));
  EXPECT_NE(empty_dir.error().find("holds no *.txt source file"), std::string::npos);
}

TEST(CorpusSource, ANamedPipeIsRefusedNamedAndPassedOverInADirectory) {
  TempDir dir;
  dir.Write("src/LAT0448.txt",
            "@group *LAT l Latin Texts\n@author LAT0448 l Caesar\n@work 1 BG\n@levels line\n1 A\n");
  testing::MakeOddFile(testing::OddKind::kNamedPipe, dir / "src/LAT0449.txt");
  const auto answer = testing::AnswerWithin([&] {
    // Opening a named pipe for reading normally blocks until something opens it for writing, hence
    // the time limit around both reads. Asked for by name, the pipe is an error; met in a
    // directory, it is skipped and LAT0448 is still read.
    CorpusSource named, listed;
    named.Read(dir / "src/LAT0449.txt");
    return named.error() + "|" + (listed.Read(dir / "src") ? "read" : listed.error());
  });
  ASSERT_TRUE(answer) << "the source's open waited";
  EXPECT_EQ(*answer,
            (dir / "src/LAT0449.txt").string() + ": not a regular file (a named pipe)|read");
}

}  // namespace
}  // namespace kelidon::writer
