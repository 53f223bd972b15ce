// build-corpus: a corpus in the publishers' format from plain-text sources, or a large
// synthetic one for benchmarks.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

namespace kelidon::cli {

namespace {

constexpr std::uintmax_t kSyntheticAuthorBytes = 1 << 20;  // about 1 MB of text an author
constexpr int kSyntheticWorks = 4;
constexpr std::size_t kSyntheticLineWidth = 60;
constexpr int kLinesPerBook = 500;
constexpr int kMaxSyntheticAuthors = 9999;  // keys TLG0001 .. TLG9999

// "300M", "2G", "65536": a size in bytes.
std::uintmax_t ParseSize(const std::string& text) {
  // Counts the leading digits; whatever follows them has to be a unit or nothing.
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // Without a digit std::stoull would throw its own exception instead of a UsageError, and twelve
  // digits at most stay within its range.
  if (digits == 0 || digits > 12) throw UsageError{"--synthetic takes a size such as 300M"};
  std::uintmax_t value = std::stoull(text.substr(0, digits));
  const std::string unit = text.substr(digits);
  // Units are powers of two: 300M gives 300 << 20, which is 314572800.
  if (unit == "K" || unit == "k")
    value <<= 10;
  else if (unit == "M" || unit == "m")
    value <<= 20;
  else if (unit == "G" || unit == "g")
    value <<= 30;
  else if (!unit.empty())
    throw UsageError{"--synthetic takes a size such as 300M"};
  return value;
}

// Binary mode keeps the bytes free of newline translation. A file that could not be opened also
// gives false, since the stream is then already in a failed state.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// Authors of generated text whose words are drawn from the source's vocabulary, ranked by
// frequency, with Zipf's curve (the word of rank r drawn in proportion to 1 / r); each
// author is written as soon as it is made, so memory stays at one author.
int RunSynthetic(Context& context, const std::string& size_text, const std::string& source_path,
                 const std::string& out) {
  // Parsed first, so a malformed size ends the command before the source is read or a directory
  // made.
  const std::uintmax_t size = ParseSize(size_text);
  writer::CorpusSource source;
  if (!source.Read(source_path)) {
    context.err << "kelidon-cli build-corpus: " << source.error() << '\n';
    return kExitFileProblem;
  }
  std::map<std::string, std::uint64_t> counts;
  for (const auto& group : source.groups())
    for (const auto& author : group.authors)
      for (const auto& work : author.works)
        for (const auto& line : work.lines) {
          std::size_t from = 0;
          while (from < line.text.size()) {
            // The last word has no blank after it, so the min ends it at the line's end. Two
            // blanks in a row give blank == from, and no empty word is counted.
            const std::size_t blank = std::min(line.text.find(' ', from), line.text.size());
            if (blank > from) ++counts[line.text.substr(from, blank - from)];
            from = blank + 1;
          }
        }
  // The drawing below indexes ranked, so it needs at least one word.
  if (counts.empty()) {
    context.err << "kelidon-cli build-corpus: " << source_path << " has no words\n";
    return kExitFileProblem;
  }
  std::vector<std::pair<std::string, std::uint64_t>> ranked(counts.begin(), counts.end());
  // The map hands the words over in byte order and the stable sort keeps that order among equal
  // counts, so the same source gives the same ranking.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<double> weights;
  // r counts from 0, so the weights run 1, 1/2, 1/3 and so on; the distribution scales them to a
  // sum of 1 itself.
  for (std::size_t r = 0; r < ranked.size(); ++r) weights.push_back(1.0 / double(r + 1));
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  // The fixed seed makes runs with the same source and size repeatable under one standard library;
  // how discrete_distribution uses the random numbers may differ between libraries.
  std::mt19937_64 random(20020101);

  const std::filesystem::path directory(out);
  std::error_code ec;
  // With an error code this does not throw. The code is not looked at here: a directory that is
  // not there shows up as the first WriteFile failing.
  std::filesystem::create_directories(directory, ec);
  // Rounds up, so one and a half times kSyntheticAuthorBytes gives two authors, and size 0 still
  // gives one.
  const int author_count = static_cast<int>(std::clamp<std::uintmax_t>(
      (size + kSyntheticAuthorBytes - 1) / kSyntheticAuthorBytes, 1, kMaxSyntheticAuthors));
  // For 300M this is 314572800 / 300 / 4 = 262144 bytes a work. Once the author count hits its
  // cap, the works grow instead. The lower bound gives each work at least one line even for size
  // 0.
  const std::uintmax_t per_work = std::max<std::uintmax_t>(
      size / static_cast<std::uintmax_t>(author_count) / kSyntheticWorks, kSyntheticLineWidth);

  writer::SourceGroup group{"*TLG", "g", "Synthetic corpus", {}};
  for (int a = 1; a <= author_count; ++a) {
    char key[16];
    std::snprintf(key, sizeof key, "TLG%04d", a);
    writer::SourceAuthor author{key, "g", "&1Synthetic " + std::to_string(a), {}, "synthetic"};
    for (int w = 1; w <= kSyntheticWorks; ++w) {
      writer::SourceWork work{w, "Opus " + std::to_string(w), {"book", "line"}, {}, "synthetic"};
      std::uintmax_t bytes = 0;
      for (int n = 0; bytes < per_work; ++n) {
        std::string text;
        // Whole words are added until the line reaches the width, so most lines run a little over
        // it. The loop ends because no counted word is empty.
        while (text.size() < kSyntheticLineWidth) {
          if (!text.empty()) text += ' ';
          text += ranked[pick(random)].first;
        }
        // Has to come before text is moved into the line below. The sum only steers when the work
        // ends; the size printed later is that of the finished text.
        bytes += text.size() + 2;
        work.lines.push_back(
            {{std::to_string(n / kLinesPerBook + 1), std::to_string(n % kLinesPerBook + 1)},
             std::move(text),
             "synthetic"});
      }
      author.works.push_back(std::move(work));
    }
    std::string table, text, error;
    // The chain stops at the first failure, so nothing is written for an author whose files could
    // not be made. If error is still empty, a write failed, and the message names the output
    // directory instead.
    if (!writer::CorpusWriter::AuthorFiles(author, table, text, error) ||
        !WriteFile(directory / (author.key + ".IDT"), table) ||
        !WriteFile(directory / (author.key + ".TXT"), text)) {
      context.err << "kelidon-cli build-corpus: " << (error.empty() ? out : error) << '\n';
      return kExitFileProblem;
    }
    context.out << author.key << '\t' << author.works.size() << '\t' << text.size() << '\n';
    author.works.clear();  // the table needs the authors only
    group.authors.push_back(std::move(author));
  }
  std::string table, error;
  // Written last, once the group holds the authors; a failure before this leaves the author files
  // made so far in place.
  if (!writer::CorpusWriter::AuthorTable({group}, table, error) ||
      !WriteFile(directory / "AUTHTAB.DIR", table)) {
    context.err << "kelidon-cli build-corpus: " << (error.empty() ? out : error) << '\n';
    return kExitFileProblem;
  }
  return kExitOk;
}

int RunBuildCorpus(Context& context, Arguments& args) {
  // Taken before the positionals, so that the option and its size do not count towards the two
  // that are required.
  const auto synthetic = args.TakeOption("--synthetic");
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"build-corpus takes SOURCE and OUT"};
  if (synthetic) return RunSynthetic(context, *synthetic, positionals[0], positionals[1]);
  writer::CorpusSource source;
  if (!source.Read(positionals[0])) {
    context.err << "kelidon-cli build-corpus: " << source.error() << '\n';
    return kExitFileProblem;
  }
  writer::CorpusWriter writer;
  if (!writer.Write(source, positionals[1])) {
    context.err << "kelidon-cli build-corpus: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  // Reached only after the whole corpus has been written, so a failed run prints no author rows.
  for (const auto& author : writer.written())
    context.out << author.key << '\t' << author.works << '\t' << author.text_bytes << '\n';
  return kExitOk;
}

const CommandRegistration kBuildCorpus{
    {100, "build-corpus",
     "SOURCE OUT [--synthetic SIZE]\n"
     "  SOURCE: a source file, or a directory whose *.txt files are read in name order\n"
     "  (format: sample/README.md); OUT: the directory that receives AUTHTAB.DIR and\n"
     "  KEY.IDT, KEY.TXT per author. Prints KEY, works and text bytes per author.\n"
     "  --synthetic SIZE (300M, 1G ...): instead, about SIZE bytes of generated Greek\n"
     "  authors (about 1 MB each) whose words are SOURCE's, drawn by Zipf's curve.",
     "write a corpus (author table, ID tables, texts) from plain-text sources", RunBuildCorpus}};

}  // namespace

}  // namespace kelidon::cli
