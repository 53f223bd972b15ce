#include "text/concordance_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/temp_dir.h"
#include "text/concordance_text.h"
#include "text/line_page.h"
#include "wordindex/concordance_writer.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

namespace kelidon::wordindex {
namespace {

using namespace kelidon::text;  // the concordance reader the writer's files are read with

using testing::TempDir;

// A Latin author of `lines` lines drawn from a small vocabulary, written as a corpus
// whose texts and concordance lie in one directory.
struct Author {
  TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  explicit Author(int lines) {
    profile.SetAutoselectionLocation(dir.path().string());
    std::string source =
        "@group *LAT l Latin Texts\n@author LAT0448 l &1Caesar\n@work 1 Bellum\n@levels line\n";
    static const char* kWords[] = {"gallia", "est",    "omnis", "divisa",   "in",     "partes",
                                   "tres",   "quarum", "unam",  "incolunt", "belgae", "aliam"};
    for (int i = 0; i < lines; ++i) {
      source += std::to_string(i + 1) + " ";
      for (int w = 0; w < 6; ++w) source += std::string(kWords[(i * 7 + w * 5) % 12]) + " ";
      source += "\n";
    }
    writer::CorpusSource parsed;
    EXPECT_TRUE(parsed.Parse(source, "caesar.txt") && parsed.Check()) << parsed.error();
    writer::CorpusWriter writer;
    EXPECT_TRUE(writer.Write(parsed, dir.path())) << writer.error();
  }
  std::string WriteConcordance() {
    ConcordanceWriter writer(IndexOrder::kLatin);
    EXPECT_TRUE(writer.ReadText(profile, corpus::kAutoSelect, "LAT0448")) << writer.error();
    EXPECT_TRUE(writer.Write("LAT0448", dir.path())) << writer.error();
    entries = writer.entries();
    return testing::ReadFile(dir / "LAT0448.MSO");
  }
  std::size_t entries = 0;
};

TEST(ConcordanceFile, PagesForwardAndBackThroughEveryEntryInWordOrder) {
  Author a(1500);  // about 9000 entries: many blocks, words over several nodes
  a.WriteConcordance();
  ConcordanceFile file(a.profile, "LAT0448", corpus::kAutoSelect);
  ASSERT_EQ(file.Open(), kConcordanceUsable);
  EXPECT_EQ(file.first_word(), 1);
  EXPECT_EQ(file.last_word(), 12);

  ConcordanceCursor c;
  ASSERT_EQ(file.PositionAt(0, c), 0);
  std::vector<ConcordanceCursor> forward = {c};
  while (file.Next(c) == 0) {
    ASSERT_GE(c.word, forward.back().word);
    ASSERT_GT(c.entry, forward.back().entry);
    ASSERT_NE(c.entry % 8192, 0);  // entries pass over block headers
    forward.push_back(c);
  }
  EXPECT_EQ(forward.size(), a.entries);
  EXPECT_EQ(file.Next(c), kConcordanceAtEnd);

  // Back one by one to the first entry, then past it.
  std::size_t i = forward.size() - 1;
  while (file.Back(c, 1) == 0) {
    ASSERT_GT(i, 0u);
    --i;
    ASSERT_EQ(c.entry, forward[i].entry);
  }
  EXPECT_EQ(i, 0u);
  EXPECT_EQ(c.entry, forward[0].entry);

  // Any entry position, and any byte within it, comes back to that entry; a long step
  // back crosses nodes.
  for (std::size_t k = 0; k < forward.size(); k += 97) {
    ASSERT_EQ(file.PositionAt(forward[k].entry + 2, c), 0);
    EXPECT_EQ(c.entry, forward[k].entry);
    EXPECT_EQ(c.text_offset, forward[k].text_offset);
    if (k >= 500) {
      ASSERT_EQ(file.Back(c, 500), 0);
      EXPECT_EQ(c.entry, forward[k - 500].entry);
    }
  }
  // Each word's first node by its number.
  for (std::int32_t word = 1; word <= 12; ++word) {
    ASSERT_EQ(file.FindKey(word, c), 0);
    EXPECT_EQ(c.word, word);
    EXPECT_EQ(c.index, 1);
    const auto first = std::find_if(forward.begin(), forward.end(),
                                    [word](const ConcordanceCursor& f) { return f.word == word; });
    EXPECT_EQ(c.entry, first->entry);
  }
}

// A word hyphenated at a line's end is one word of the concordance, its entry at the first
// part; not across a work's end.
TEST(ConcordanceFile, AHyphenatedWordIsOneEntryAtItsFirstPart) {
  TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  profile.SetAutoselectionLocation(dir.path().string());
  writer::CorpusSource parsed;
  ASSERT_TRUE(parsed.Parse("@group *LAT l Latin Texts\n@author LAT0448 l &1Caesar\n"
                           "@work 1 Bellum\n@levels line\n"
                           "1 gallia est omnis diui-\n2 sa in partes tres,quarum fi-\n"
                           "@work 2 Civile\n@levels line\n1 nis una\n",
                           "caesar.txt") &&
              parsed.Check())
      << parsed.error();
  writer::CorpusWriter corpus_writer;
  ASSERT_TRUE(corpus_writer.Write(parsed, dir.path())) << corpus_writer.error();
  ConcordanceWriter writer(IndexOrder::kLatin);
  ASSERT_TRUE(writer.ReadText(profile, corpus::kAutoSelect, "LAT0448")) << writer.error();
  ASSERT_TRUE(writer.Write("LAT0448", dir.path())) << writer.error();
  EXPECT_EQ(writer.words(), 11u);
  EXPECT_EQ(writer.entries(), 11u);

  // The letters at each entry's offset in the text, in the concordance's order.
  const std::string text = testing::ReadFile(dir / "LAT0448.TXT");
  ConcordanceFile file(profile, "LAT0448", corpus::kAutoSelect);
  ASSERT_EQ(file.Open(), kConcordanceUsable);
  ConcordanceCursor c;
  ASSERT_EQ(file.PositionAt(0, c), 0);
  std::vector<std::string> at_entries;
  do {
    std::string letters;
    for (auto i = static_cast<std::size_t>(c.text_offset);
         i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); ++i)
      letters += text[i];
    at_entries.push_back(letters);
  } while (file.Next(c) == 0);
  EXPECT_EQ(at_entries, (std::vector<std::string>{"diui", "est", "fi", "gallia", "in", "nis",
                                                  "omnis", "partes", "quarum", "tres", "una"}));
}

TEST(ConcordanceFile, EntryAfterTheLastOfABlockIsSixteenBytesIntoTheNext) {
  EXPECT_EQ(ConcordanceFile::StepEntry(8188 - 4), 8188);
  EXPECT_EQ(ConcordanceFile::StepEntry(8188), 8192 + 16);
  EXPECT_EQ(ConcordanceFile::StepEntry(2 * 8192 + 16), 2 * 8192 + 20);
}

TEST(ConcordanceFile, DamagedFilesAreRefused) {
  Author a(40);
  const std::string good = a.WriteConcordance();
  {
    ConcordanceFile missing(a.profile, "LAT9999", corpus::kAutoSelect);
    EXPECT_EQ(missing.Open(), kConcordanceNotFound);
  }
  const auto patched = [&good](std::size_t at, std::string_view bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  const std::size_t d = kConcordanceHeaderSize + kFirstTableRecord;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 4)},
      {"cut to half", good.substr(0, good.size() / 2)},
      {"every byte FF", std::string(good.size(), '\xFF')},
      {"every byte 0", std::string(good.size(), '\0')},
      {"check value changed", patched(28, "\x01")},
      {"first node before the tables' end", patched(4, std::string("\x10\x00\x00\x00", 4))},
      {"second table past the file", patched(36, std::string("\xFF\xFF\x00\x00", 4))},
      {"first node's count past the file", patched(d + 12, std::string("\xFF\xFF\xFF\x00", 4))},
  };
  for (const Case& c : cases) {
    a.dir.Write("LAT0448.MSO", c.bytes);
    ConcordanceFile file(a.profile, "LAT0448", corpus::kAutoSelect);
    EXPECT_EQ(file.Open(), kConcordanceDamaged) << c.what;
  }

  // A node whose next link leads back to itself: the walk ends with a status.
  std::string looping = good;
  const std::size_t next_field = d + 8;
  looping.replace(next_field, 4, std::string("\x54\x02\x00\x00", 4));  // 0x254 = D itself
  ASSERT_EQ(d, 0x254u);
  a.dir.Write("LAT0448.MSO", looping);
  ConcordanceFile file(a.profile, "LAT0448", corpus::kAutoSelect);
  ASSERT_EQ(file.Open(), kConcordanceDamaged);
}

// Caesar's texts and concordance lie together in one folder; the profile names that
// folder as one of the places below and every other place as an empty folder. The
// concordance is found wherever the author's own text files are.
TEST(ConcordanceFile, IsFoundWhereTheWorkingDirectoryAutoselectionOrTheAuthorsTextsAre) {
  Author a(40);
  a.WriteConcordance();
  TempDir empty;
  const std::string here = a.dir.path().string();
  const std::string none = empty.path().string();
  const struct {
    const char* what;
    std::string autoselection, hard_disk_phi5, cd_phi5;
    int kind;  // whose locations hold it
  } cases[] = {
      {"autoselection location", here, none, none, corpus::kWorkingDirectory},
      {"hard-disk PHI 5", none, here, none, corpus::kPhi5},
      {"CD PHI 5", none, none, here, corpus::kPhi5},
      {"nowhere", none, none, none, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    a.profile.SetAutoselectionLocation(c.autoselection);
    a.profile.SetHardDisk(config::Store::kPhi5, c.hard_disk_phi5);
    a.profile.SetCompactDisk(config::Store::kPhi5, c.cd_phi5);
    EXPECT_EQ(ConcordanceLocationKind(a.profile, "LAT0448", corpus::kPhi5), c.kind);
    ConcordanceFile file(a.profile, "LAT0448", corpus::kPhi5);
    EXPECT_EQ(file.Open(), c.kind < 0 ? kConcordanceNotFound : kConcordanceUsable);
  }
}

TEST(ConcordanceText, ServesTheConcordanceAsATextSource) {
  Author a(300);
  a.WriteConcordance();
  {
    ConcordanceText missing(a.profile, "LAT0474", corpus::kAutoSelect, true);
    EXPECT_EQ(missing.Open(), kConcordanceNotFound);
  }
  ConcordanceText text(a.profile, "LAT0448", corpus::kAutoSelect, true);
  ASSERT_EQ(text.Open(), kConcordanceUsable);

  text::LinePage page;
  page.SetCount(32);
  ASSERT_EQ(text.FillPage(0, 0, true, page), 0);
  EXPECT_EQ(page.SelectedLine(), 0);
  EXPECT_EQ(page.Position(0), text.TextStart() + 16);
  EXPECT_EQ(page.Text(0).substr(0, 6), "aliam ");  // the first word in Latin order
  for (int line = 1; line < 32; ++line) EXPECT_GT(page.Position(line), page.Position(line - 1));

  // Line by line to the end and back: every entry once.
  std::size_t seen = 1;
  std::int64_t position = page.Position(0);
  while ((position = text.NextLine(position)) != -1) ++seen;
  EXPECT_EQ(seen, a.entries);
  int flag = 0;
  EXPECT_EQ(text.PreviousLine(page.Position(0), 1, &flag), -1);
  EXPECT_EQ(flag, text::kPageAtStart);

  // The citation of the occurrence, and the page at the file's end ends with the last
  // entry.
  EXPECT_NE(text.CitationPrefix(page.Position(0)).find("line"), std::string::npos);
  ASSERT_EQ(text.FillPage(text.TextEnd(), 31, true, page), 0);
  EXPECT_EQ(page.SelectedLine(), 31);
  EXPECT_EQ(text.NextLine(page.Position(31)), -1);

  // Moving to a word, to a phrase, and to a word that is absent.
  struct Case {
    std::string_view typed;
    std::string_view starts;
  } cases[] = {{"omnis", "omnis"},
               {"Est  tres", "est tres"},
               {"tres gallia", "tres gallia"},
               {"tres quarum", "tres "}};  // absent: where the search in "tres" ended
  for (const Case& c : cases) {
    ASSERT_EQ(text.move_to(c.typed), 0);
    const std::string right =
        ConcordanceText::NormaliseTyped(text.BuildParts(text.cursor()).RightPart());
    EXPECT_EQ(right.substr(0, c.starts.size()), c.starts) << c.typed;
  }
  EXPECT_EQ(text.move_to("zzz"), 0);
}

}  // namespace
}  // namespace kelidon::wordindex
