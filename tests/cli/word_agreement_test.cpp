// Search, kwic, freq and the word index agree on what a word is. For every letter skeleton
// among the forms of a corpus (a form's letters alone; in Latin lower case, j as i and v as
// u), `search S --mode exact --count` finds as many words as freq counts forms with that
// skeleton, and as many as the word index built by build-index lists for them; kwic's
// matches are those hits, each a word of that skeleton. Tried on the sample library and on
// two small corpora written here that hold what tells word rules apart: hyphenations within
// a block and across a block's end, words at block ends, capitals with breathings,
// all-capitals words, punctuation without blanks, edition brackets inside words.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/cli_run.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/keyword_context.h"
#include "text/text_file.h"
#include "wordindex/form_tokenizer.h"
#include "wordindex/text_forms.h"

namespace kelidon::cli {
namespace {

using testing::RunCli;

std::string Skeleton(std::string_view form, bool latin) {
  std::string letters;
  for (const char c : form) {
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    if (!latin) {
      letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      continue;
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    letters += lower == 'j' ? 'i' : lower == 'v' ? 'u' : lower;
  }
  return letters;
}

std::vector<std::vector<std::string>> Records(const std::string& out) {
  std::vector<std::vector<std::string>> records;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    records.push_back(std::move(fields));
  }
  return records;
}

// How often the words of one skeleton are counted by each.
struct Counts {
  std::int64_t search = 0, freq = 0, index = 0;
  std::set<std::string> forms;
};

class WordAgreement : public ::testing::Test {
 protected:
  // The counts of every skeleton of the corpus in `dir`, one script throughout.
  std::map<std::string, Counts> CountCorpus(const std::filesystem::path& dir, bool latin) {
    const std::string s = settings_.path().string();
    const std::string corpus = dir.string();
    std::map<std::string, Counts> counts;

    const testing::CliOutcome freq =
        RunCli({"--settings-dir", s, "--corpus", corpus, "--raw", "freq"});
    EXPECT_EQ(freq.status, kExitOk) << freq.err;
    for (const auto& r : Records(freq.out)) {
      if (r.size() != 2) continue;
      Counts& c = counts[Skeleton(r[1], latin)];
      c.freq += std::stoll(r[0]);
      c.forms.insert(r[1]);
    }

    const std::filesystem::path index = index_dir_.path() / dir.filename();
    const testing::CliOutcome built =
        RunCli({"--settings-dir", s, "build-index", corpus, index.string(), "--order",
                latin ? "latin" : "greek"});
    EXPECT_EQ(built.status, kExitOk) << built.err;
    const testing::CliOutcome words =
        RunCli({"--settings-dir", s, "--corpus", index.string(), "--raw", "words", "--index",
                latin ? "latin" : "tlg", "--count", "100000000"});
    EXPECT_EQ(words.status, kExitOk) << words.err;
    for (const auto& r : Records(words.out)) {
      if (r.size() != 3) continue;
      Counts& c = counts[Skeleton(r[2], latin)];
      c.index += std::stoll(r[1]);
      c.forms.insert(r[2]);
    }

    for (auto& [skeleton, c] : counts) {
      if (skeleton.empty()) continue;
      const testing::CliOutcome found =
          RunCli({"--settings-dir", s, "--corpus", corpus, "search", skeleton, "--mode", "exact",
                  "--count", "--jobs", "1"});
      EXPECT_EQ(found.status, kExitOk) << skeleton << ": " << found.err;
      const auto r = Records(found.out);
      if (r.size() == 1 && r[0].size() == 2 && r[0][0] == "hits") c.search = std::stoll(r[0][1]);
    }
    return counts;
  }

  // Every skeleton is counted alike by all four.
  void ExpectAgreement(const std::string& name, const std::map<std::string, Counts>& counts) {
    ASSERT_GT(counts.size(), 10u) << name;
    for (const auto& [skeleton, c] : counts) {
      std::string forms;
      for (const std::string& f : c.forms) forms += " " + f;
      EXPECT_EQ(c.freq, c.index) << name << " " << skeleton << ": freq and the index," << forms;
      EXPECT_FALSE(skeleton.empty()) << name << ": a form of no letters:" << forms;
      EXPECT_EQ(c.search, c.freq) << name << " " << skeleton << ": search and freq," << forms;
    }
  }

  // kwic finds the search's hits, each match a word of the skeleton.
  void ExpectKwicMatches(const std::filesystem::path& dir, bool latin,
                         const std::map<std::string, Counts>& counts) {
    for (const auto& [skeleton, c] : counts) {
      if (skeleton.empty()) continue;
      const testing::CliOutcome kwic =
          RunCli({"--settings-dir", settings_.path().string(), "--corpus", dir.string(), "--raw",
                  "kwic", skeleton, "--mode", "exact", "--words", "1", "--jobs", "1"});
      EXPECT_EQ(kwic.status, kExitOk) << skeleton << ": " << kwic.err;
      const auto records = Records(kwic.out);
      EXPECT_EQ(static_cast<std::int64_t>(records.size()), c.search) << skeleton;
      for (const auto& r : records) {
        ASSERT_EQ(r.size(), 6u) << skeleton;
        EXPECT_EQ(Skeleton(r[4], latin), skeleton) << "kwic's match " << r[4] << " in " << r[2];
      }
    }
  }

  testing::TempDir settings_, index_dir_;
};

// The first words of line k of a work: a word of its own made from k.
std::string Numbered(int k) {
  std::string w;
  for (; k > 0; k /= 16) w += "BGDZQKLMNCPRTFXY"[k % 16];
  return w + "O";
}

// Greek: hyphenated words every line long enough for a block's end to part one; a
// hyphenation through a line that holds only its middle and one of a hyphen alone; a
// hyphenated word at a work's end; a work of plain lines whose words end blocks.
std::string GreekSource() {
  std::string s =
      "@group *TLG g Thesaurus Linguae Graecae\n"
      "@author TLG0001 g &1Testis\n"
      "@work 1 Prima\n"
      "@levels line\n"
      "1 *)IHSOU=S KAI\\ *K*A*T*A*L*O*G*O*S KAI,DE TE.KAI *)AXILLEU/S *(/HRH\n"
      "2 MURI/' A)LGE' E)/QHKE, D' A)NHR A)/NDRA[S] <E)>PI\\ QE[1O/]1S KAI*)AQHNA\n"
      "3 TOU= A)N-\n"
      "4 QRW/-\n"
      "5 -\n"
      "6 POU KAI\\ E)PEI-\n"
      "7 DH\\ DH/ LE/GEI DH\n"
      "8 KO/S1MOS KOSMOS A)NHR2\n";
  int n = 9;
  for (int k = 1; k <= 400; ++k, ++n)
    s += std::to_string(n) + " PWN " + Numbered(k) + " LO/GOS A)NQRW-\n";
  s += std::to_string(n) + " PWN TELOS-\n";
  s += "@work 2 Secunda\n@levels line\n1 ARXH KAI\\ TELOS\n";
  for (int k = 2; k <= 500; ++k) s += std::to_string(k) + " *)IHSOU=S " + Numbered(k) + " E)/XEI\n";
  return s;
}

// Latin: accents in words, I/J and U/V, brackets; hyphenated words every line past a
// block's end; a text that ends with a hyphen.
std::string LatinSource() {
  std::string s =
      "@group *LAT l Latin Texts\n"
      "@author LAT0001 l &1Testis\n"
      "@work 1 Prima\n"
      "@levels line\n"
      "1 Gallia e/st omnis diui-\n"
      "2 sa in partes tres,quarum unam incolunt\n"
      "3 Iulius IVLIVS Iuppiter Ivppiter quae[que] bel]1la arma<que> Et ET\n";
  int n = 4;
  for (int k = 1; k <= 400; ++k, ++n) s += std::to_string(n) + " que cano Troiae uirum-\n";
  s += std::to_string(n) + " que fi-\n";
  return s;
}

TEST_F(WordAgreement, SearchFreqTheIndexAndKwicAgreeOnTheSampleLibrary) {
  const std::filesystem::path sample(KELIDON_SAMPLE_DIR);
  if (!std::filesystem::exists(sample / "tlg" / "AUTHTAB.DIR"))
    GTEST_SKIP() << "no sample library at " << KELIDON_SAMPLE_DIR;
  for (const auto& [corpus, latin] : {std::pair{"tlg", false}, std::pair{"phi5", true}}) {
    const auto counts = CountCorpus(sample / corpus, latin);
    ExpectAgreement(corpus, counts);
    ExpectKwicMatches(sample / corpus, latin, counts);
  }
}

// freq and the word index counted a word hyphenated at a line's end as two forms, where
// search and kwic found one word; kwic parted words at blanks alone.
TEST_F(WordAgreement, AWordHyphenatedAtALineEndIsOneWordForEveryCounter) {
  testing::TempDir dir;
  for (const auto& [name, latin] : {std::pair{"greek", false}, std::pair{"latin", true}}) {
    SCOPED_TRACE(name);
    const std::filesystem::path corpus = dir.path() / name;
    ASSERT_TRUE(testing::WriteCorpus(corpus, latin ? LatinSource() : GreekSource()));
    const std::string key = latin ? "LAT0001.TXT" : "TLG0001.TXT";
    ASSERT_GT(std::filesystem::file_size(corpus / key), 8192u)
        << "a hyphenation across a block's end";
    const auto counts = CountCorpus(corpus, latin);
    ExpectAgreement(name, counts);
    ExpectKwicMatches(corpus, latin, counts);
  }
}

// Random lines of every kind of byte that words are told apart by, hyphens at many line
// ends: kwic's words, each read as a form, are the forms the word index counts, in order.
TEST(KwicWords, AreTheIndexFormsOfRandomLines) {
  std::mt19937 random(3);
  static const std::string kBytes = "AEKNOSWaekz)(/\\=+|'*?[]<>{}0123 ,.:;-\"%&$#@";
  for (const bool latin : {false, true}) {
    for (int round = 0; round < 40; ++round) {
      std::string source = latin ? "@group *LAT l Latin Texts\n@author LAT0001 l &1Testis\n"
                                 : "@group *TLG g Thesaurus Linguae Graecae\n"
                                   "@author TLG0001 g &1Testis\n";
      source += "@work 1 Prima\n@levels line\n";
      const int lines = 1 + static_cast<int>(random() % 30);
      for (int n = 1; n <= lines; ++n) {
        std::string text;
        for (std::size_t k = 1 + random() % 14; k > 0; --k)
          text += random() % 2 == 0 ? kBytes[random() % kBytes.size()] : "AEKNOSW"[random() % 7];
        if (random() % 2 == 0) text += '-';
        if (text[0] == ' ') text[0] = 'A';  // the writer takes leading blanks for the citation's
        source += std::to_string(n) + " " + text + "\n";
      }
      testing::TempDir dir;
      ASSERT_TRUE(testing::WriteCorpus(dir.path(), source));
      const std::string key = latin ? "LAT0001" : "TLG0001";
      config::UserProfile profile{config::ProfileFiles(dir.path())};
      profile.SetAutoselectionLocation(dir.path().string());
      const text::IndexOrder order = latin ? text::IndexOrder::kLatin : text::IndexOrder::kGreek;

      std::vector<std::string> forms;
      wordindex::TextForms reader(order);
      ASSERT_TRUE(reader.Read(profile, corpus::kAutoSelect, key,
                              [&](std::span<const std::string_view> batch, int) {
                                for (const std::string_view f : batch) forms.emplace_back(f);
                              }));

      text::TextFile file(profile, key + ".TXT", corpus::kAutoSelect);
      std::vector<unsigned char> bytes;
      std::vector<text::TextLine> text_lines;
      ASSERT_EQ(file.ReadBlock(0, bytes, text_lines), 0);
      ASSERT_FALSE(text_lines.empty());
      text::KeywordContexts contexts(file, latin);
      text::KeywordInContext in_context;
      ASSERT_TRUE(contexts.At(text_lines[0].text, 1000, &in_context));
      std::vector<std::string> kwic_forms;
      wordindex::FormTokenizer tokenizer(order);
      std::istringstream words(in_context.match + " " + in_context.right);
      for (std::string word; words >> word;) {
        int found = 0;
        tokenizer.ReadForms(word, 0, [&](std::string_view f, std::size_t, std::size_t) {
          kwic_forms.emplace_back(f);
          ++found;
        });
        EXPECT_EQ(found, 1) << "kwic's word " << word << " is no one form";
      }
      ASSERT_EQ(kwic_forms, forms) << source;
    }
  }
}

}  // namespace
}  // namespace kelidon::cli
