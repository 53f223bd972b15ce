// Every way Kelidon searches finds the same hits in the same texts: kelidon-cli search, the
// search window's run, the Prepare Search dialog's stepped run, and a text window's find
// work by work (the classic window's find stepped hit after hit, the browse window's find
// of a whole work at once).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "browse/corpus_prefix.h"
#include "classic/kelidon_doc.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "corpus/corpus_kind.h"
#include "search/dialog_run.h"
#include "search/document_run.h"
#include "search/search_doc.h"
#include "search/sresults.h"
#include "support/cli_run.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/cauthor.h"
#include "text/cccattext.h"
#include "text/find_run.h"

namespace kelidon::search {
namespace {

namespace fs = std::filesystem;

enum Path { kCli, kSearchWindow, kPrepareSearch, kClassicFind, kBrowseFind, kPathCount };
constexpr const char* kPathNames[kPathCount] = {"kelidon-cli search", "search window run",
                                                "Prepare Search run", "classic window find",
                                                "browse window find"};
constexpr const char* kModeNames[] = {"any", "prefix", "suffix", "exact"};

// What a path found in one author: every hit counted, the first of them kept in text order.
struct Found {
  std::int64_t count = 0;
  std::vector<std::int64_t> offsets;
};

// One corpus on disk as the windows and the command line open it.
struct Library {
  fs::path dir;
  int kind;
  const char* name;  // the corpus name a text document opens by
  config::Store store;
};

class SearchPaths {
 public:
  explicit SearchPaths(const Library& library) : library_(library) {
    profile_.SetHardDisk(library.store, library.dir.string());
    profile_.SetCurrentCorpusKind(library.kind);
    table_ = std::make_unique<corpus::AuthorTable>(profile_, library.kind);
  }

  int AuthorCount() const { return table_->entry_count(); }
  std::string Key(int entry) const { return table_->entry_key(entry); }
  bool Latin(int entry) const { return table_->language_code(entry) != 'g'; }

  Found Search(Path path, int entry, const std::string& pattern, int mode) {
    switch (path) {
      case kCli:
        return Cli(entry, pattern, mode);
      case kSearchWindow:
        return SearchWindow(entry, pattern, mode);
      case kPrepareSearch:
        return PrepareSearch(entry, pattern, mode);
      case kClassicFind:
        return ClassicFind(entry, pattern, mode);
      case kBrowseFind:
        return BrowseFind(entry, pattern, mode);
      default:
        return {};
    }
  }

 private:
  // Every hit printed, one line each: KEY WORK OFFSET CITATION TEXT.
  Found Cli(int entry, const std::string& pattern, int mode) {
    const testing::CliOutcome run =
        testing::RunCli({"--settings-dir", cli_settings_.path().string(), "--corpus",
                         library_.dir.string(), "search", pattern, "--mode", kModeNames[mode],
                         "--authors", Key(entry), "--limit", "1000000"});
    EXPECT_EQ(run.status, 0) << run.err;
    Found found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string key, work, offset;
      std::getline(fields, key, '\t');
      std::getline(fields, work, '\t');
      std::getline(fields, offset, '\t');
      if (key != Key(entry)) continue;
      found.offsets.push_back(std::stoll(offset));
    }
    found.count = static_cast<std::int64_t>(found.offsets.size());
    return found;
  }

  // As the search window makes its document: the chosen author first, then the string.
  Found SearchWindow(int entry, const std::string& pattern, int mode) {
    Csearch_doc document(nullptr, &profile_);
    document.add_spec_author(table_->entry_name(entry), Key(entry), library_.kind,
                             Latin(entry) ? 1 : 0);
    document.set_spec(pattern, mode);
    const DocumentRunOutcome outcome = RunDocument(document, profile_, nullptr, 1);
    EXPECT_EQ(outcome.status, kRunCompleted);
    Found found{outcome.found, {}};
    for (const auto& author : document.Results())
      for (const text::Cresult& r : author->Results()) found.offsets.push_back(r.position);
    return found;
  }

  struct DialogView : DialogRunView {
    void SetLine(int, const std::string&) override {}
    void SetStatus(const std::string&) override {}
    int CapturedCountNow() override { return 1; }
    std::string DisplayNameAt(int) override { return "Auctor"; }
  };

  Found PrepareSearch(int entry, const std::string& pattern, int mode) {
    Csresults results(profile_.files());
    results.begin_set("KELSYS.INI", std::string(library_.name) + "SearchResults", pattern,
                      std::to_string(mode), Latin(entry) ? "l" : "g", false);
    DialogView view;
    DialogRun run(profile_, *table_, library_.name, results, view);
    run.Begin({{0, entry}}, pattern, mode);
    while (run.Armed() != DialogRun::kIdle) run.RunStep();
    EXPECT_TRUE(run.PassedOver().empty()) << run.PassedOver().front();
    Found found{run.HitCount(), {}};
    for (int i = 0; i < results.hit_count(); ++i) {
      results.hit_line(i);
      found.offsets.push_back(results.current_hit_offset());
    }
    return found;
  }

  // The author's work numbers, in ID-table order.
  std::vector<int> WorkNumbers(int entry) {
    text::Cccattext text(profile_, library_.name, Key(entry), 0);
    std::vector<std::int64_t> keys;
    text.ListWorks([&](std::string_view, std::int64_t key) { keys.push_back(key); });
    std::vector<int> numbers;
    for (const std::int64_t key : keys)
      if (text.SelectWorkAt(key)) numbers.push_back(text.WorkNumber());
    EXPECT_EQ(numbers.size(), keys.size()) << Key(entry);
    return numbers;
  }

  struct FindView : text::FindRunView {
    void SetLine(int, const std::string&) override {}
    void SetStatus(const std::string&) override {}
  };

  // Each work opened as the classic window opens its reference, found from its start and
  // then on from each hit, stepping as the "Searching..." dialog steps, to the work's end.
  Found ClassicFind(int entry, const std::string& pattern, int mode) {
    Found found;
    for (const int number : WorkNumbers(entry)) {
      char reference[32];
      std::snprintf(reference, sizeof reference, "[%s-%03d]", Key(entry).c_str(), number);
      classic::CKELIDONDoc document;
      EXPECT_TRUE(document.OnOpenDocument(profile_, reference)) << reference;
      if (!document.Text()) continue;
      text::Cccattext& text = *document.Text();
      FindView view;
      for (bool continuing = false;; continuing = true) {
        text::FindRun run(text, pattern, continuing, mode, view);
        text::FindRun::Result result = run.Open();
        while (result == text::FindRun::kStepping) result = run.Step();
        if (result != text::FindRun::kFound) break;
        found.offsets.push_back(text.CurrentHit());
      }
    }
    found.count = static_cast<std::int64_t>(found.offsets.size());
    return found;
  }

  // The author as the browse window opens it, each work selected and searched whole, with
  // the window's limit.
  Found BrowseFind(int entry, const std::string& pattern, int mode) {
    const browse::StemCorpus corpus = browse::CorpusOfStem(Key(entry));
    text::Cauthor author(table_->entry_name(entry), Key(entry), corpus.kind, 0, 0, corpus.script,
                         nullptr, &profile_);
    EXPECT_EQ(author.OpenText(32, true), 0);
    Found found;
    for (int work = 0; work < author.WorkCount(); ++work) {
      EXPECT_EQ(author.SelectWork(work, -1, -1), 0);
      author.ClearResults();
      found.count +=
          author.SearchCurrentWork(pattern, nullptr, 277, mode, 0, 0, text::Cauthor::kFindLimit);
      for (int n = 0; n < author.ResultCount(work); ++n)
        found.offsets.push_back(author.ResultPosition(work, n));
    }
    return found;
  }

  const Library& library_;
  kelidon::testing::TempDir settings_;
  kelidon::testing::TempDir cli_settings_;
  config::UserProfile profile_{config::ProfileFiles(settings_.path())};
  std::unique_ptr<corpus::AuthorTable> table_;
};

// What each path may keep of a text's hits, beyond which it counts them or says it stopped.
std::int64_t Kept(Path path, std::int64_t hits) {
  switch (path) {
    case kSearchWindow:
      return std::min<std::int64_t>(hits, kMaxDocumentHits);
    case kBrowseFind:
      return std::min<std::int64_t>(hits, text::Cauthor::kFindLimit);
    default:
      return hits;
  }
}

// Where two lists of hit offsets part: "" when they do not, else the index and both offsets
// there ("hit 3: 2041 against 2060", -1 for none).
std::string FirstDifference(const std::vector<std::int64_t>& got,
                            const std::vector<std::int64_t>& want) {
  const auto [g, w] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (g == got.end() && w == want.end()) return "";
  return "hit " + std::to_string(g - got.begin()) + ": " +
         std::to_string(g == got.end() ? -1 : *g) + " against " +
         std::to_string(w == want.end() ? -1 : *w);
}

struct Case {
  const char* pattern;
  int mode;
  std::int64_t hits;  // in the whole corpus
};

// Runs every path over every author of the library; each author's hits agree with the
// command line's, and the corpus holds the hits the case names.
void ExpectPathsAgree(const Library& library, const std::vector<Case>& cases) {
  SearchPaths paths(library);
  ASSERT_GT(paths.AuthorCount(), 0) << library.dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(library.name) + " " + c.pattern + " " + kModeNames[c.mode]);
    std::int64_t total = 0;
    for (int entry = 0; entry < paths.AuthorCount(); ++entry) {
      const Found reference = paths.Search(kCli, entry, c.pattern, c.mode);
      total += reference.count;
      for (int p = kSearchWindow; p < kPathCount; ++p) {
        const Path path = static_cast<Path>(p);
        const Found got = paths.Search(path, entry, c.pattern, c.mode);
        const std::int64_t kept = Kept(path, reference.count);
        EXPECT_EQ(got.count, path == kBrowseFind ? kept : reference.count)
            << kPathNames[p] << " in " << paths.Key(entry);
        const std::vector<std::int64_t> first(reference.offsets.begin(),
                                              reference.offsets.begin() + kept);
        EXPECT_EQ(FirstDifference(got.offsets, first), "")
            << kPathNames[p] << " in " << paths.Key(entry);
      }
    }
    EXPECT_EQ(total, c.hits);
  }
}

fs::path Sample() {
  return fs::path(KELIDON_SAMPLE_DIR);
}

TEST(SearchPathsAgree, OnTheSampleLibrary) {
  if (!fs::exists(Sample() / "tlg" / "AUTHTAB.DIR"))
    GTEST_SKIP() << "no sample library at " << KELIDON_SAMPLE_DIR;
  ExpectPathsAgree({Sample() / "tlg", corpus::kTlg, "TLG", config::Store::kTlgTexts},
                   {
                       {"KAI", 3, 95},
                       {"QEA", 3, 6},
                       {"DE&&KAI", 0, 64},
                       {"KAI&&DE", 0, 60},
                       {"QEA && MHNIN", 0, 1},
                       {"#20QEA&!MHNIN", 0, 10},
                       {"QEA||MHNIN", 0, 13},
                       {"A)XILLEU/S", 3, 6},
                       {"MHNIN", 1, 2},
                   });
  ExpectPathsAgree({Sample() / "phi5", corpus::kPhi5, "PHI5", config::Store::kPhi5},
                   {{"et", 3, 21}, {"que", 2, 36}});
  // Greek and Latin inscriptions side by side; the Latin ones hold V for U.
  ExpectPathsAgree({Sample() / "phi6", corpus::kPhi6, "PHI6 / 7", config::Store::kPhi6},
                   {{"KAI", 3, 5}, {"et", 3, 2}, {"que", 2, 3}, {"DIUI", 3, 1}});
}

// One work of 500 lines, each "GOS", ten KAI and "LO/-": 5000 KAI in one text, more than a
// text's hits were once held, and a LOGOS hyphenated across every line end (every block
// end among them); a short work with the accented and breathed forms.
std::string ManyHitsSource() {
  std::string source =
      "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n"
      "@work 1 Multa\n@levels book/line\n";
  for (int n = 1; n <= 500; ++n) {
    source += "1." + std::to_string(n) + " GOS";
    for (int k = 0; k < 10; ++k) source += " KAI";
    source += " LO/-\n";
  }
  source +=
      "@work 2 Pauca\n@levels line\n"
      "1 O( LO/GOS TE O( LO\\GOS, LOGOS.\n"
      "2 *)IHSOU=S TE I)HSOU=S TE I)HSOUS\n";
  return source;
}

TEST(SearchPathsAgree, OnAWorkOfMoreHitsThanATextOnceHeld) {
  kelidon::testing::TempDir dir;
  ASSERT_TRUE(kelidon::testing::WriteCorpus(dir.path(), ManyHitsSource()));
  ExpectPathsAgree({dir.path(), corpus::kTlg, "TLG", config::Store::kTlgTexts},
                   {
                       {"KAI", 3, 5000},
                       {"LOGOS", 0, 499 + 3},
                       {"I)HSOU=S", 0, 2},
                   });
}

}  // namespace
}  // namespace kelidon::search
