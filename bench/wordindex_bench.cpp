// Word index building and lookup over a synthetic Greek corpus (320 MB by default; set
// KELIDON_BENCH_MB for another size). Reports the build rate in wall-clock time (goal: at
// least 50 MB of text a second; run with --benchmark_repetitions=3 on a busy machine) and,
// for finds of random forms, the word-list blocks read beyond log2(blocks of the bucket)
// + 1 (goal: 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"
#include "wordindex/index_builder.h"
#include "wordindex/word_index.h"
#include "wordindex/word_index_writer.h"

namespace {

using namespace kelidon;

// The target size is shared out evenly: 320 MB makes 32 MB an author and 1.6 MB a work.
constexpr int kAuthors = 10;
constexpr int kWorksPerAuthor = 20;
constexpr int kVocabulary = 100000;

// Writes the whole corpus to a temporary folder on construction and removes it on destruction. The
// vocabulary stays in forms so that the finds can ask for words of the same stock the text was
// drawn from.
struct Corpus {
  std::filesystem::path dir;
  std::vector<std::string> forms;
  std::uint64_t bytes = 0;

  Corpus() {
    const char* mb = std::getenv("KELIDON_BENCH_MB");
    // The shift turns megabytes into bytes, so 320 becomes 335,544,320. A setting that is not a
    // number reads as 0 and gives works without lines.
    const std::uint64_t target = (mb ? std::strtoull(mb, nullptr, 10) : 320) << 20;
    dir = std::filesystem::temp_directory_path() / "kelidon-wordindex-bench";
    // Clears what a run that ended without its destructor may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The fixed seed gives the same vocabulary on every run; the picks made through
    // discrete_distribution may still differ between standard libraries.
    std::mt19937 random(12);
    static constexpr char kLetters[] = "ABGDEZHQIKLMNCOPRSTUFXYW";
    static constexpr const char* kMarks[] = {"", "", "/", "=", ")", "(", "\\"};
    for (int i = 0; i < kVocabulary; ++i) {
      std::string f;
      // Lengths run from 2 to 10 letters, so each form reaches k == 1 and gets its mark there; two
      // of the seven marks are empty, leaving about 2 in 7 forms bare.
      const int length = 2 + static_cast<int>(random() % 9);
      for (int k = 0; k < length; ++k) {
        f += kLetters[random() % 24];
        if (k == 1) f += kMarks[random() % 7];
      }
      forms.push_back(f);
    }
    // Zipf-like: a few forms are very common.
    std::vector<double> weights(forms.size());
    // Form 0 is drawn about twice as often as form 1 and ten times as often as form 9.
    for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = 1.0 / static_cast<double>(i + 1);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());

    std::vector<writer::SourceGroup> groups = {{"*TLG", "g", "Bench", {}}};
    const std::uint64_t per_author = target / kAuthors;
    for (int a = 1; a <= kAuthors; ++a) {
      writer::SourceAuthor author;
      char key[16];
      std::snprintf(key, sizeof key, "TLG%04d", a);
      author.key = key;
      author.language = "g";
      author.name = "&1Auctor " + std::to_string(a);
      std::uint64_t written = 0;
      for (int w = 1; w <= kWorksPerAuthor; ++w) {
        writer::SourceWork work;
        work.number = w;
        work.title = "Opus " + std::to_string(w);
        work.level_names = {"line"};
        // The limit is cumulative and written is not reset between works: at 32 MB an author, work
        // 1 stops at 1.6 MB and work 2 at 3.2 MB. A work that runs over by part of a line is thus
        // evened out by the next.
        for (int line = 1; written < per_author * static_cast<std::uint64_t>(w) / kWorksPerAuthor;
             ++line) {
          std::string text;
          while (text.size() < 60) text += forms[pick(random)] + " ";
          // An estimate that only steers the size; the exact count comes from txt.size() once the
          // file is made.
          written += text.size() + 2;
          work.lines.push_back({{std::to_string(line)}, text, ""});
        }
        author.works.push_back(std::move(work));
      }
      std::string idt, txt, error;
      // There is no benchmark state to report to during construction, so a failure ends the
      // program.
      if (!writer::CorpusWriter::AuthorFiles(author, idt, txt, error)) std::abort();
      std::ofstream(dir / (author.key + ".IDT"), std::ios::binary) << idt;
      std::ofstream(dir / (author.key + ".TXT"), std::ios::binary) << txt;
      bytes += txt.size();
      // The lines are on disk by now; dropping them keeps finished authors' text from piling up in
      // memory, and the author table is made from authors without works.
      author.works.clear();
      groups[0].authors.push_back(std::move(author));
    }
    std::string table, error;
    if (!writer::CorpusWriter::AuthorTable(groups, table, error)) std::abort();
    std::ofstream(dir / "AUTHTAB.DIR", std::ios::binary) << table;
  }
  ~Corpus() { std::filesystem::remove_all(dir); }
};

// Built on first use and shared, so both benchmarks work on the same folder. They call it before
// their timing loops, which keeps its cost out of the results.
Corpus& TheCorpus() {
  static Corpus corpus;
  return corpus;
}

// Times counting and writing together. The index goes into the corpus folder, where BM_Find looks
// for it.
void BM_BuildIndex(benchmark::State& state) {
  Corpus& c = TheCorpus();
  for (auto _ : state) {
    wordindex::IndexBuilder builder(text::IndexOrder::kGreek);
    if (!builder.CountCorpus(c.dir)) state.SkipWithError(builder.error().c_str());
    wordindex::WordIndexWriter writer(text::IndexOrder::kGreek);
    if (!writer.Write(builder.counts(), c.dir, "TLG")) state.SkipWithError(writer.error().c_str());
    state.counters["forms"] = static_cast<double>(writer.forms_written());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
// A single iteration, because one build already covers the whole corpus; wall-clock time also
// includes waiting for the disk.
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_Find(benchmark::State& state) {
  Corpus& c = TheCorpus();
  // The corpus folder is emptied when the corpus is built, so the index must come from
  // BM_BuildIndex in this same run; a filter that picks only BM_Find ends here.
  if (!std::filesystem::exists(c.dir / "TLGWLIST.INX")) {
    state.SkipWithError("run BM_BuildIndex first");
    return;
  }
  config::UserProfile profile{config::ProfileFiles(c.dir)};
  profile.SetHardDisk(config::Store::kTlgIndex, c.dir.string());
  wordindex::WordIndex index(profile, corpus::kTlgIndex);
  std::mt19937 random(7);
  double excess = 0;
  std::int64_t finds = 0;
  for (auto _ : state) {
    const std::string& form = c.forms[random() % c.forms.size()];
    // A fresh engine would hold no block; the cost of a find is the blocks it reads.
    index.position_at_block(1 << 30, false);  // forgets the loaded block
    // The counter keeps running, so the cost of a find is a difference; it is read after the reset
    // above so that the reset is not charged to the find.
    const std::int64_t before = index.block_reads();
    if (index.find(form) != 0) state.SkipWithError("find failed");
    const std::int64_t reads = index.block_reads() - before;
    const int blocks = index.bucket_blocks(
        text::BucketOf(text::NormaliseKey(form, text::IndexOrder::kGreek),
                            text::IndexOrder::kGreek));
    // A binary search over 8 blocks may read 3 + 1 = 4, and over 6 blocks 2 + 1 = 3. Taking at
    // least 1 block avoids the logarithm of 0.
    const double allowed = std::floor(std::log2(std::max(blocks, 1))) + 1;
    // Keeps the worst find, not an average; it starts at 0, so a result of 0 means no find went
    // over its limit.
    excess = std::max(excess, static_cast<double>(reads) - allowed);
    ++finds;
  }
  state.counters["finds"] = static_cast<double>(finds);
  state.counters["max_reads_over_goal"] = excess;
  state.counters["finds_per_s"] =
      benchmark::Counter(static_cast<double>(finds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Find);

}  // namespace
