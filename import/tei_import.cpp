/*
 * Editions become corpora in three stages: each file is read and converted on its own, the results
 * are merged by language, author key and work number, and each language's corpus is written with
 * its word index. The converting threads share an atomic counter and fill separate slots, so the
 * report and the author keys are touched by the calling thread alone. The merge runs in sorted
 * file order, which makes key numbering and the choice between rival editions independent of
 * thread timing. Writing goes to a staging folder first, and renames into the output folder come
 * after both languages are done.
 */
#include "import/tei_import.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <system_error>
#include <thread>

#include "betacode/unicode_to_beta.h"
#include "canon/canon_writer.h"
#include "text/index_order.h"
#include "wordindex/index_builder.h"
#include "wordindex/word_index_writer.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"
#include "writer/tei_edition.h"

namespace kelidon::importing {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxDescription = 127;  // a title, a name or a level name
constexpr std::size_t kMaxLevelValue = 31;
constexpr std::string_view kMetadataFile = "__cts__.xml";  // a folder's catalogue, not a text
constexpr std::string_view kTemporaryPrefix = ".kelidon-import-";
// Counts the calling thread too, so at most 15 more are started.
constexpr unsigned kMaxWorkers = 16;

// The corpora an import writes, and what their word indexes and groups are called.
struct Corpus {
  bool greek;
  const char* folder;
  const char* tag;  // the author table's group
  const char* title;
  text::IndexOrder order;
  const char* index_prefix;
};
constexpr Corpus kCorpora[] = {
    {true, "tlg", "*TLG", "Open Greek Texts", text::IndexOrder::kGreek, "TLG"},
    {false, "phi5", "*LAT", "Open Latin Texts", text::IndexOrder::kLatin, "LAT"},
};

// Changes ASCII letters only; bytes of multi-byte characters pass through as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Printable ASCII only, single blanks, at most `limit` characters: what a line of text may
// hold, and (without "/", which parts level names) a title, a name or a level name.
std::string Printable(std::string_view text, std::size_t limit, bool description = true) {
  std::string out;
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and fall under the first test; where
    // it is unsigned, the second catches them. As a description, "a/ b" becomes "a b": the slash
    // turns into a blank, and the blank after it is dropped.
    if (c < ' ' || c > '~' || (description && c == '/')) c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > limit) out.resize(limit);
  return out;
}

// A citation value as a level text: its letters and digits ("1", "12a", "pr"), "0" when
// none are left.
std::string LevelValue(std::string_view value) {
  std::string out;
  for (char c : value)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
  if (out.size() > kMaxLevelValue) out.resize(kMaxLevelValue);
  // An empty level is never returned, so a line keeps one text for each level of its citation.
  return out.empty() ? "0" : out;
}

// Works stay in a map by number while editions are merged, which exposes a second edition of the
// same work and gives ascending order. They move into source.works just before the corpus is
// written.
struct Author {
  writer::SourceAuthor source;
  std::map<int, writer::SourceWork> works;
};

// One edition read and turned into the writer's work, ready to be placed under its author.
struct ConvertedEdition {
  std::string error;  // why the edition is skipped; "" when it is imported
  bool greek = false;
  std::string text_group;
  std::string author;  // Beta Code, printable
  writer::SourceWork work;
  std::map<char32_t, std::uint64_t> missing;
  std::map<char32_t, std::uint64_t> replaced;
};

// Runs for the author, the title and every line, including lines dropped afterwards, so the counts
// cover more than the text that is imported.
void Tally(const betacode::BetaFromUnicode& converted, ConvertedEdition& edition) {
  for (char32_t c : converted.missing) ++edition.missing[c];
  for (char32_t c : converted.replaced) ++edition.replaced[c];
}

// Runs on several threads at once and must keep to its own locals. Failure is told through `error`
// alone; the other fields may then be half filled.
ConvertedEdition Convert(const fs::path& file) {
  ConvertedEdition out;
  writer::TeiEdition edition;
  if (!writer::ReadTeiEdition(file, edition, out.error)) return out;
  const std::string language = Lower(edition.language);
  // Region or script suffixes are accepted, as in "grc-x", and so is "latin" through its first
  // three letters. "greek" has to match whole.
  out.greek = language.starts_with("grc") || language == "greek";
  if (!out.greek && !language.starts_with("lat")) {
    out.error = "the text is in \"" + edition.language + "\", neither Greek (grc) nor Latin (lat)";
    return out;
  }
  writer::SourceWork& work = out.work;
  work.number = WorkNumberOf(edition.work);
  if (work.number == 0) {
    out.error = "the work \"" + edition.work + "\" has no number from 1 to 999";
    return out;
  }
  out.text_group = edition.text_group;
  work.where = file.string();
  const betacode::BetaFromUnicode name = betacode::LatinToBeta(edition.author);
  Tally(name, out);
  // Two characters are held back for the "&1" that Run puts before the name: 125 + 2 = 127.
  out.author = Printable(name.beta, kMaxDescription - 2);
  const betacode::BetaFromUnicode title = betacode::LatinToBeta(edition.title);
  Tally(title, out);
  work.title = Printable(title.beta, kMaxDescription);
  // The URN's work part cannot be empty here, since a nonzero number needed at least one digit.
  if (work.title.empty()) work.title = edition.work;
  for (const std::string& level : edition.level_names) {
    const std::string level_name = Printable(level, kMaxDescription);
    // A nameless level gets a placeholder rather than being left out, because the lines below are
    // checked against the number of levels.
    work.level_names.push_back(level_name.empty() ? "level" : level_name);
  }
  work.lines.reserve(edition.lines.size());
  for (const writer::TeiLine& line : edition.lines) {
    const betacode::BetaFromUnicode text =
        out.greek ? betacode::GreekToBeta(line.text) : betacode::LatinToBeta(line.text);
    Tally(text, out);
    std::string beta = Printable(text.beta, std::string::npos, /*description=*/false);
    // Lines with nothing printable, or with a citation of another depth than the edition's levels,
    // are dropped without an entry in the report. The edition is refused only if no line remains.
    if (beta.empty() || line.citation.size() != work.level_names.size()) continue;
    writer::SourceLine source_line;
    source_line.levels.reserve(line.citation.size());
    for (const std::string& value : line.citation) source_line.levels.push_back(LevelValue(value));
    source_line.text = std::move(beta);
    work.lines.push_back(std::move(source_line));
  }
  if (work.lines.empty()) out.error = "no line of text";
  return out;
}

}  // namespace

std::string AuthorKeys::KeyFor(std::string_view text_group, bool greek) {
  const std::string group = Lower(text_group);
  const std::string_view own_prefix = greek ? "tlg" : "phi";
  // Seven characters with digits from the fourth on: "tlg0012" in Greek gives "TLG" + "0012".
  if (group.size() == 7 && group.starts_with(own_prefix) &&
      group.find_first_not_of("0123456789", 3) == std::string::npos) {
    return (greek ? "TLG" : "LAT") + group.substr(3);
  }
  // The language suffix keeps a group that has both Greek and Latin editions from sharing one
  // number. This suffixed id, such as "stoa0033a l", is also what own_numbers() lists.
  const std::string id = group + (greek ? " g" : " l");
  if (auto it = own_.find(id); it != own_.end()) return it->second;
  // A reference, so that the increment below advances the counter of this language.
  int& next = next_[greek ? 1 : 0];
  if (next > kLastOwnNumber) return {};
  char key[16];
  std::snprintf(key, sizeof key, "%s%04d", greek ? "TLG" : "LAT", next++);
  own_[id] = key;
  return key;
}

int WorkNumberOf(std::string_view work) {
  int number = 0;
  bool digits = false;
  for (char c : work) {
    if (c < '0' || c > '9') {
      if (digits) break;  // "tlg001a": the number is 1
      continue;
    }
    digits = true;
    number = number * 10 + (c - '0');
    // Leaving inside the loop keeps a long run of digits from overflowing: "tlg1000" goes 1, 10,
    // 100, 1000 and returns 0. Leading zeros do no harm, as "tlg001" goes 0, 0, 1.
    if (number > 999) return 0;
  }
  return number >= 1 && number <= 999 ? number : 0;
}

std::vector<fs::path> TeiImport::EditionFiles(const std::vector<fs::path>& paths) {
  std::vector<fs::path> files;
  for (const fs::path& path : paths) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
      fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
      // increment() sets ec afresh each round, so an error from is_regular_file() on one entry
      // does not end the walk. If the walk itself fails, files found before that stay in the list.
      for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() == ".xml" && file.filename() != kMetadataFile &&
            it->is_regular_file(ec))
          files.push_back(file);
      }
      if (ec) report_.skipped.push_back(path.string() + ": cannot be listed: " + ec.message());
    } else if (fs::exists(path, ec)) {
      // A file named directly is taken whatever its name or extension.
      files.push_back(path);
    } else {
      report_.skipped.push_back(path.string() + ": not found");
    }
  }
  // The order decides which edition of a work is imported, and sorting also brings equal paths
  // together for unique().
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

bool TeiImport::Run(const std::vector<fs::path>& paths, const fs::path& out_dir) {
  report_ = {};
  error_.clear();
  const std::vector<fs::path> files = EditionFiles(paths);
  // Reading and converting an edition needs nothing of the others: the files are shared
  // out among the cores, and the results are taken in file order below.
  std::vector<ConvertedEdition> converted(files.size());
  // fetch_add gives each index to one worker. The vector has its full size beforehand, so no slot
  // moves while others are being written.
  std::atomic<std::size_t> next{0};
  const auto work_through = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) converted[i] = Convert(files[i]);
  };
  // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound.
  const unsigned workers =
      std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, kMaxWorkers);
  {
    std::vector<std::jthread> threads;
    // Starts at 1 because the calling thread works as well: three files on eight cores start two
    // threads. The jthreads join at the end of this block, so every result is complete before the
    // merge.
    for (unsigned t = 1; t < std::min<std::size_t>(workers, files.size()); ++t)
      threads.emplace_back(work_through);
    work_through();
  }

  AuthorKeys keys;
  std::map<std::string, Author> authors[2];  // Latin, Greek; by key
  for (std::size_t i = 0; i < files.size(); ++i) {
    ConvertedEdition& edition = converted[i];
    const std::string file = files[i].string();
    // Counted before the error check, so skipped editions contribute their characters too.
    for (const auto& [c, count] : edition.missing) report_.missing[c] += count;
    for (const auto& [c, count] : edition.replaced) report_.replaced[c] += count;
    if (!edition.error.empty()) {
      report_.skipped.push_back(file + ": " + edition.error);
      continue;
    }
    const std::string key = keys.KeyFor(edition.text_group, edition.greek);
    if (key.empty()) {
      report_.skipped.push_back(file + ": the text group " + edition.text_group +
                                " needs an author number of its own, and all of " +
                                std::to_string(AuthorKeys::kFirstOwnNumber) + " to " +
                                std::to_string(AuthorKeys::kLastOwnNumber) + " are given out");
      continue;
    }
    Author& author = authors[edition.greek ? 1 : 0][key];
    // The first edition accepted for an author sets the name; names in later editions are not
    // compared.
    if (author.source.key.empty()) {
      author.source.key = key;
      author.source.language = edition.greek ? "g" : "l";
      author.source.name = "&1" + (edition.author.empty() ? key : edition.author);
      author.source.where = file;
    }
    const int number = edition.work.number;
    // The first file in order wins: in one folder, "tlg0012.tlg001.perseus-grc1.xml" is imported
    // and its "grc2" neighbour is only listed.
    if (auto it = author.works.find(number); it != author.works.end()) {
      report_.other_editions.push_back(file + ": another edition of " + key + " work " +
                                       std::to_string(number) + " (imported: " + it->second.where +
                                       ")");
      continue;
    }
    author.works.emplace(number, std::move(edition.work));
    ++(edition.greek ? report_.greek_editions : report_.latin_editions);
  }
  report_.own_numbers = keys.own_numbers();
  // Checked before anything in the output folder is touched.
  if (report_.greek_editions + report_.latin_editions == 0) {
    error_ = "no edition could be imported";
    return false;
  }

  std::error_code ec;
  fs::create_directories(out_dir, ec);
  const fs::path staging = out_dir / (std::string(kTemporaryPrefix) + "staging");
  // create_directories() also returns false for a folder that already exists, so one left by an
  // interrupted run has to go first.
  fs::remove_all(staging, ec);
  if (!fs::create_directories(staging, ec)) {
    error_ = staging.string() + ": cannot be created: " + ec.message();
    return false;
  }
  const auto fail = [&](std::string message) {
    error_ = std::move(message);
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return false;
  };
  std::vector<const Corpus*> written;
  for (const Corpus& corpus : kCorpora) {
    auto& group = authors[corpus.greek ? 1 : 0];
    // A language without editions in this import is not written, and its folder from an earlier
    // import stays.
    if (group.empty()) continue;
    writer::SourceGroup source_group{corpus.tag, corpus.greek ? "g" : "l", corpus.title, {}};
    for (auto& [key, author] : group) {
      // Only the works are moved out; the map keeps its numbers, which the canon lists below still
      // read.
      for (auto& [number, work] : author.works) author.source.works.push_back(std::move(work));
      source_group.authors.push_back(std::move(author.source));
    }
    writer::CorpusSource parsed;
    parsed.AddGroup(std::move(source_group));
    if (!parsed.Check("import"))
      return fail("the imported texts cannot be written: " + parsed.error());
    const fs::path dir = staging / corpus.folder;
    writer::CorpusWriter corpus_writer;
    if (!corpus_writer.Write(parsed, dir)) return fail(corpus_writer.error());
    // Counts the corpus just written to staging, so the writer has to finish first.
    wordindex::IndexBuilder builder(corpus.order);
    if (!builder.CountCorpus(dir)) return fail(builder.error());
    wordindex::WordIndexWriter index(corpus.order);
    if (!index.Write(builder.counts(), dir, corpus.index_prefix)) return fail(index.error());
    if (corpus.greek) {
      // One canon list of every imported author and its works, by number.
      std::string lists = "@group *LS0 Imported editions\n@list IMPORT Imported editions\n";
      lists += "@sublist Auctores\n";
      for (const auto& [key, author] : group) {
        // One line per author: "TLG0012" with works 1 and 2 gives "0012 1 2". Works above kMaxWork
        // stay in the corpus but are left out of the list.
        lists += key.substr(3);
        for (const auto& [number, work] : author.works)
          if (number <= canon::CanonWriter::kMaxWork) lists += " " + std::to_string(number);
        lists += "\n";
      }
      canon::CanonWriter canon_writer;
      if (!canon_writer.Parse(lists, "import") || !canon_writer.Write(dir))
        return fail("the canon lists cannot be written: " + canon_writer.error());
    }
    written.push_back(&corpus);
  }

  // Into place: a corpus of an earlier import is replaced only once the new one is whole.
  for (const Corpus* corpus : written) {
    const fs::path target = out_dir / corpus->folder;
    const fs::path old = out_dir / (std::string(kTemporaryPrefix) + corpus->folder + "-old");
    // A leftover folder here would block the rename that sets the present corpus aside.
    fs::remove_all(old, ec);
    if (fs::exists(target, ec)) {
      fs::rename(target, old, ec);
      if (ec) return fail(target.string() + ": cannot be replaced: " + ec.message());
    }
    fs::rename(staging / corpus->folder, target, ec);
    if (ec) {
      std::error_code ignored;
      // Puts the earlier corpus back. If there was none, this rename fails too, and its error is
      // ignored so that the first one is reported.
      fs::rename(old, target, ignored);
      return fail(target.string() + ": cannot be written: " + ec.message());
    }
    fs::remove_all(old, ec);
  }
  fs::remove_all(staging, ec);
  return true;
}

}  // namespace kelidon::importing
