// TEI import over a synthetic set of editions (64 MB of XML by default; set KELIDON_BENCH_MB
// for another size): Greek verse and prose editions of many authors, read, converted to
// Beta Code and written as a corpus with its word index and canon lists. Reports the rate
// in MB of XML a second of wall-clock time (goal: at least 20).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "import/tei_import.h"

namespace {

using namespace kelidon;

constexpr int kWorksPerAuthor = 4;

// Greek words with their accents and breathings, as editions print them.
constexpr const char* kWords[] = {
    "μῆνιν",    "ἄειδε", "θεὰ",      "Πηληϊάδεω", "Ἀχιλῆος",  "οὐλομένην", "ἣ",        "μυρί᾽",
    "Ἀχαιοῖς",  "ἄλγε᾽", "ἔθηκε",    "πολλὰς",    "δ᾽",       "ἰφθίμους",  "ψυχὰς",    "Ἄϊδι",
    "προΐαψεν", "ἡρώων", "αὐτοὺς",   "δὲ",        "ἑλώρια",   "τεῦχε",     "κύνεσσιν", "καὶ",
    "ᾠδῇ",      "ῥήτωρ", "Ἡροδότου", "ἱστορίης",  "ἀπόδεξις", "ἥδε,",      "ὡς",       "μήτε."};

struct Editions {
  std::filesystem::path dir;
  std::filesystem::path out;
  std::uint64_t bytes = 0;

  Editions() {
    const char* mb = std::getenv("KELIDON_BENCH_MB");
    const std::uint64_t target = (mb ? std::strtoull(mb, nullptr, 10) : 64) << 20;
    dir = std::filesystem::temp_directory_path() / "kelidon-tei-bench";
    out = dir / "library";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::mt19937 random(19);
    const auto line = [&](int words) {
      std::string text;
      for (int w = 0; w < words; ++w) {
        if (w > 0) text += ' ';
        text += kWords[random() % std::size(kWords)];
      }
      return text;
    };
    for (int edition = 0; bytes < target; ++edition) {
      const int author = 1 + edition / kWorksPerAuthor;
      const int work = 1 + edition % kWorksPerAuthor;
      char group[16], name[64];
      std::snprintf(group, sizeof group, "tlg%04d", author);
      std::snprintf(name, sizeof name, "%s.tlg%03d.perseus-grc1", group, work);
      const bool verse = edition % 2 == 0;
      std::string xml =
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">"
          "<teiHeader><fileDesc><titleStmt><title>Opus</title><author>Auctor</author>"
          "</titleStmt></fileDesc></teiHeader><text><body><div type=\"edition\" "
          "n=\"urn:cts:greekLit:" +
          std::string(name) + "\" xml:lang=\"grc\">\n";
      for (int book = 1; book <= 24; ++book) {
        xml += "<div type=\"textpart\" subtype=\"book\" n=\"" + std::to_string(book) + "\">\n";
        for (int n = 1; n <= 40; ++n) {
          if (verse) {
            xml += "<l n=\"" + std::to_string(n) + "\">" + line(7) + "</l>\n";
          } else {
            xml += "<div type=\"textpart\" subtype=\"chapter\" n=\"" + std::to_string(n) +
                   "\"><p>" + line(40) + "<note>nota</note> " + line(20) + "</p></div>\n";
          }
        }
        xml += "</div>\n";
      }
      xml += "</div></body></text></TEI>\n";
      std::ofstream(dir / "data" / (std::string(name) + ".xml"), std::ios::binary) << xml;
      bytes += xml.size();
    }
  }
  ~Editions() { std::filesystem::remove_all(dir); }
};

void BM_ImportTei(benchmark::State& state) {
  static const Editions editions;
  for (auto _ : state) {
    importing::TeiImport import;
    if (!import.Run({editions.dir / "data"}, editions.out)) {
      state.SkipWithError(import.error().c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * editions.bytes));
  state.counters["MB_xml"] = static_cast<double>(editions.bytes) / (1 << 20);
}
BENCHMARK(BM_ImportTei)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
