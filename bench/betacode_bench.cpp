// Beta Code conversion speed over the sample authors' lines: to plain Unicode text and
// to display text, each line into a fixed buffer as the text windows convert them.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "betacode/beta_converter.h"
#include "betacode/font_table.h"

namespace {

namespace fs = std::filesystem;
using kelidon::betacode::BetaConverter;

// Two levels up from bench/betacode_bench.cpp is the source root, so the samples are looked for in
// the tree this was compiled from.
const fs::path kSourceDir = fs::path(__FILE__).parent_path().parent_path();

// The text lines of a sample source: "CITATION TEXT" lines, without comments and "@" lines.
std::vector<std::string> SampleLines(const fs::path& file) {
  // A file that cannot be opened yields no lines, which the benchmarks report as an error.
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    // Everything after the first blank is text, so "1.1 MH=NIN A)/EIDE" gives "MH=NIN A)/EIDE"; a
    // line without a blank is dropped.
    const auto blank = line.find(' ');
    if (blank != std::string::npos) lines.push_back(line.substr(blank + 1));
  }
  return lines;
}

std::size_t TotalBytes(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const auto& l : lines) n += l.size();
  return n;
}

// Reading the file and setting up the converter come before the loop, so only the conversions are
// timed.
void ToUnicode(benchmark::State& state, const char* sample, int alphabet) {
  const auto lines = SampleLines(kSourceDir / "sample" / sample);
  if (lines.empty()) {
    state.SkipWithError("sample text not found");
    return;
  }
  BetaConverter conv;
  conv.SetStartAlphabet(alphabet);
  char buffer[BetaConverter::kOutputCapacity * 3];
  for (auto _ : state) {
    for (const std::string& line : lines) {
      // DoNotOptimize keeps the result alive and ClobberMemory makes the writes to the buffer
      // count as seen; otherwise the compiler could drop work whose output nobody reads.
      benchmark::DoNotOptimize(conv.ConvertToUnicode(line, buffer, sizeof buffer));
      benchmark::ClobberMemory();
    }
  }
  // One iteration converts the whole sample, and the rate counts Beta Code bytes read, not output
  // bytes written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(lines)));
}

void ToDisplayText(benchmark::State& state, const char* sample, int alphabet) {
  const auto lines = SampleLines(kSourceDir / "sample" / sample);
  kelidon::betacode::FontTable table{
      kelidon::config::ProfileFiles(kSourceDir / "betacode" / "data")};
  // The table must be loaded before its converter is used below; with no sample lines the load is
  // not even tried.
  if (lines.empty() || !table.Load()) {
    state.SkipWithError("sample text or default font files not found");
    return;
  }
  BetaConverter& conv = *table.converter();
  conv.SetStartAlphabet(alphabet);
  char buffer[BetaConverter::kOutputCapacity];
  for (auto _ : state) {
    for (const std::string& line : lines) {
      benchmark::DoNotOptimize(
          conv.Convert(line, buffer, sizeof buffer, kelidon::betacode::kDisplayText));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(lines)));
}

// The second argument names the case, as in "ToUnicode/homer_greek"; the rest are passed on as the
// sample and alphabet.
BENCHMARK_CAPTURE(ToUnicode, homer_greek, "tlg/TLG0012.txt", kelidon::betacode::kGreek);
BENCHMARK_CAPTURE(ToUnicode, latin, "phi5/LAT0448.txt", kelidon::betacode::kLatin);
BENCHMARK_CAPTURE(ToDisplayText, homer_greek, "tlg/TLG0012.txt", kelidon::betacode::kGreek);
BENCHMARK_CAPTURE(ToDisplayText, latin, "phi5/LAT0448.txt", kelidon::betacode::kLatin);

}  // namespace
