// Export of one large work (64 MB of text by default; set KELIDON_BENCH_MB for another size),
// written by the corpus writer: Greek verse in books of lines, exported as TEI and as cited
// plain text into a file. Reports the rate in MB written a second of wall-clock time
// (goal: at least 50).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "export/work_export.h"
#include "text/id_table.h"
#include "text/text_file.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

namespace {

using namespace kelidon;

// Builds one random but repeatable work on disk, then times exporting it from there to a file.
// Work() creates the corpus on its first call and both benchmarks share it. Export() points a
// profile at that directory and, in each timed pass, opens the work's tables and text again, picks
// a writer and runs the export. The rate counts the bytes of the finished files.
constexpr const char* kWords[] = {
    "MH=NIN",  "A)/EIDE",    "QEA\\",     "*PHLHI+A/DEW", "*)AXILH=OS", "OU)LOME/NHN", "H(\\",
    "MURI/'",  "*)AXAIOI=S", "A)/LGE'",   "E)/QHKE",      "POLLA\\S",   "D'",          "I)FQI/MOUS",
    "YUXA\\S", "*)/AI+DI",   "PRO/I+YEN", "H(RW/WN",      "AU)TOU\\S",  "DE\\"};

struct LargeWork {
  std::filesystem::path dir;
  // Counts the verse alone, with the blanks between words but without citations or line ends, so
  // the source is somewhat larger than the target.
  std::uint64_t text_bytes = 0;

  LargeWork() {
    const char* mb = std::getenv("KELIDON_BENCH_MB");
    // Megabytes become bytes by the shift: 64 << 20 is 67108864. A value that is not a number
    // parses as 0, and the loop below then writes no lines.
    const std::uint64_t target = (mb ? std::strtoull(mb, nullptr, 10) : 64) << 20;
    dir = std::filesystem::temp_directory_path() / "kelidon-export-bench";
    // A run that ends through the exit below never reaches the destructor, so its directory can
    // still be here.
    std::filesystem::remove_all(dir);
    std::string source =
        "@group *TLG g Thesaurus Linguae Graecae\n@author TLG0001 g &1Auctor\n@work 1 Opus\n"
        "@levels book/line\n";
    // The fixed seed gives the same text in every run, which keeps rates comparable.
    std::mt19937 random(7);
    // The size is tested between books only, so the last book is always a full 1000 lines and can
    // overshoot the target.
    for (int book = 1; text_bytes < target; ++book) {
      for (int line = 1; line <= 1000; ++line) {
        std::string text;
        for (int w = 0; w < 8; ++w) {
          if (w) text += ' ';
          text += kWords[random() % std::size(kWords)];
        }
        text_bytes += text.size();
        source += std::to_string(book) + "." + std::to_string(line) + " " + text + "\n";
      }
    }
    writer::CorpusSource parsed;
    writer::CorpusWriter corpus_writer;
    if (!parsed.Parse(source, "bench.txt") || !parsed.Check() ||
        !corpus_writer.Write(parsed, dir / "tlg")) {
      std::fprintf(stderr, "the work cannot be written: %s%s\n", parsed.error().c_str(),
                   corpus_writer.error().c_str());
      std::exit(1);
    }
  }
  ~LargeWork() { std::filesystem::remove_all(dir); }
};

const LargeWork& Work() {
  static const LargeWork work;
  return work;
}

void Export(benchmark::State& state, bool tei) {
  // Fetched before the timed loop, so generating the corpus is not measured.
  const LargeWork& work = Work();
  config::UserProfile profile{config::ProfileFiles(work.dir)};
  profile.SetHardDisk(config::Store::kTlgTexts, (work.dir / "tlg").string());
  std::uint64_t written = 0;
  for (auto _ : state) {
    text::IdTable table(profile, "TLG0001.IDT", corpus::kTlg);
    text::TextFile file(profile, "TLG0001.TXT", corpus::kTlg);
    table.SelectWork(0);
    exporting::ExportedWork exported{"TLG0001", 1, true, table.RawAuthorName(), table.Title(), {}};
    exporting::CitedLevels(table, &exported.level_names);
    const std::filesystem::path path = work.dir / (tei ? "out.xml" : "out.txt");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::unique_ptr<exporting::WorkWriter> writer;
    if (tei) {
      writer = std::make_unique<exporting::TeiWorkWriter>(out);
    } else {
      writer = std::make_unique<exporting::CitedTextWriter>(out, false);
    }
    const auto result = exporting::ExportWork(table, file, 0, exported, *writer, {});
    // Closing flushes the stream inside the timed pass; without it file_size below could miss
    // buffered bytes.
    out.close();
    if (result.ending != exporting::ExportEnding::kDone) {
      state.SkipWithError(result.problem.c_str());
      return;
    }
    written += std::filesystem::file_size(path);
  }
  // kIsRate divides the total of all passes by the elapsed time: three files of 100 MB in 6
  // seconds give 50.
  state.counters["MB_written_per_s"] =
      benchmark::Counter(static_cast<double>(written) / (1 << 20), benchmark::Counter::kIsRate);
}

void BM_ExportTei(benchmark::State& state) {
  Export(state, true);
}
void BM_ExportText(benchmark::State& state) {
  Export(state, false);
}

BENCHMARK(BM_ExportTei)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
