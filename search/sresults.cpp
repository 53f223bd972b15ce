/*
 * Keeps the results of one search in memory and mirrors each change to a data file and, while
 * live, to a listener. A run starts with begin_set and then adds an author, its works and their
 * hits in that order, because each level copies its identifier from the last entry of the level
 * above. load_set goes the other way, refilling the same vectors from the settings section and the
 * data file through the line parsers, and work_hit_offsets builds on it. The settings file name
 * and section together decide the data file's path, so both are set before any file is touched.
 */
#include "search/sresults.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "config/regular_file.h"

namespace kelidon::search {

namespace {

// Written out in full because the data file is opened in binary mode, where the stream does no
// line end translation.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kSectionPart = 4;
constexpr std::size_t kSettingsNameSkip = 3;  // "KEL"

// A decimal at the start of the text (an optional "-", then digits; what follows is not
// looked at). False without digits or when it does not fit.
template <typename Number>
bool LeadingDecimal(std::string_view text, Number* out) {
  // from_chars takes no leading blank or "+", and a "-" only for a signed type, so " 1" fails for
  // both kinds and "-5" fails for an unsigned offset. "12x" gives 12. The output stays untouched
  // on failure.
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) return false;
  *out = value;
  return true;
}

}  // namespace

std::string DataFileName(std::string_view settings_file, std::string_view section) {
  // Only the leaf is searched for the dot, so a dot in a folder name cannot cut the name short.
  const std::string leaf = std::filesystem::path(settings_file).filename().string();
  std::string name;
  const std::size_t dot = leaf.find('.');
  const std::size_t end = dot == std::string::npos ? leaf.size() : dot;
  // A stem of three characters or fewer adds nothing: KEL.INI with TLGSearchResults gives just
  // TLGS.txt.
  if (end > kSettingsNameSkip) name = leaf.substr(kSettingsNameSkip, end - kSettingsNameSkip);
  name += section.substr(0, kSectionPart);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  return name + ".txt";
}

// The two blanks after the colon are part of the format: ParseAuthorLine skips exactly that many.
std::string AuthorLine(const SrAuthor& a) {
  return a.identifier + ":  " + a.display_name;
}

std::string WorkLine(const SrWork& w) {
  return w.identifier + "," + std::to_string(w.number) + ": " + w.author_name + ", " + w.title;
}

std::string HitLine(const SrHit& h) {
  return h.identifier + "," + std::to_string(h.work_number) + ":" + std::to_string(h.offset);
}

// "A|TLG0012:  Homerus": the identifier between "|" and ":", the name from the third
// character after the ":".
bool ParseAuthorLine(std::string_view line, SrAuthor* out) {
  // In "A|TLG0012:  Homerus" the bar is at 1 and the colon at 9, so the identifier is the seven
  // characters from 2 and the name starts at 12.
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return false;
  const std::size_t colon = line.find(':', bar + 1);
  if (colon == std::string_view::npos) return false;
  out->identifier = std::string(line.substr(bar + 1, colon - bar - 1));
  // A line that ends before the name still counts as an author, with an empty name.
  out->display_name = colon + 3 < line.size() ? std::string(line.substr(colon + 3)) : "";
  return true;
}

// "W|TLG0012,1: Homerus, Ilias": the name runs from two characters after the ":" to the
// first "," from there, the title from two characters after that ",".
bool ParseWorkLine(std::string_view line, SrWork* out) {
  // In "W|TLG0012,1: Homerus, Ilias" the comma is at 9, the colon at 11, the name starts at 13,
  // its comma is at 20 and the title starts at 22. The output is filled only once every separator
  // and the number have been found.
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return false;
  const std::size_t comma = line.find(',', bar + 1);
  if (comma == std::string_view::npos) return false;
  const std::size_t colon = line.find(':', comma + 1);
  if (colon == std::string_view::npos) return false;
  int number = 0;
  if (!LeadingDecimal(line.substr(comma + 1, colon - comma - 1), &number)) return false;
  const std::size_t name_at = colon + 2;
  if (name_at > line.size()) return false;
  const std::size_t name_end = line.find(',', name_at);
  if (name_end == std::string_view::npos) return false;
  out->identifier = std::string(line.substr(bar + 1, comma - bar - 1));
  out->number = number;
  out->author_name = std::string(line.substr(name_at, name_end - name_at));
  out->title = name_end + 2 < line.size() ? std::string(line.substr(name_end + 2)) : "";
  return true;
}

// "R|TLG0012,1:1234".
bool ParseHitLine(std::string_view line, SrHit* out) {
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) return false;
  const std::size_t comma = line.find(',', bar + 1);
  if (comma == std::string_view::npos) return false;
  const std::size_t colon = line.find(':', comma + 1);
  if (colon == std::string_view::npos) return false;
  int number = 0;
  // Reading into 32 unsigned bits makes any offset above 4294967295 fail the line instead of
  // wrapping.
  std::uint32_t offset = 0;
  if (!LeadingDecimal(line.substr(comma + 1, colon - comma - 1), &number)) return false;
  if (!LeadingDecimal(line.substr(colon + 1), &offset)) return false;
  out->identifier = std::string(line.substr(bar + 1, comma - bar - 1));
  out->work_number = number;
  out->offset = offset;
  return true;
}

Csresults::Csresults(const config::ProfileFiles& files) : files_(files) {}

std::filesystem::path Csresults::data_file_path() const {
  // Beside the settings file: a bare name resolves into the settings folder.
  const std::filesystem::path settings(settings_file_);
  const std::filesystem::path name =
      settings.parent_path() / DataFileName(settings_file_, section_);
  return files_.Resolve(name.string());
}

// Ends the current set but keeps the listener and the hit-offset block. The live flag goes back to
// true, so begin_set has to store its own value afterwards.
void Csresults::Clear() {
  if (out_.is_open()) out_.close();
  // Drops the error flags that a failed open or write may have left on the stream.
  out_.clear();
  authors_.clear();
  works_.clear();
  hits_.clear();
  settings_file_.clear();
  section_.clear();
  string_.clear();
  mode_.clear();
  language_.clear();
  current_hit_ = -1;
  live_ = true;
}

void Csresults::Send(std::string_view key, std::string_view value) {
  if (live_ && listener_ != nullptr) listener_->Entry(section_, key, value);
}

void Csresults::WriteLine(char prefix, const std::string& line) {
  if (!out_.is_open()) return;
  out_ << prefix << '|' << line << kLineEnd;
  // Flushed line by line because load_set may read the same file back by its path while the run is
  // still writing.
  out_.flush();
}

void Csresults::begin_set(std::string_view settings_file, std::string_view section,
                          std::string_view string, std::string_view mode_text,
                          std::string_view language_text, bool live) {
  Clear();
  settings_file_ = settings_file;
  section_ = section;
  string_ = string;
  mode_ = mode_text;
  language_ = language_text;
  live_ = live;
  // The path comes from settings_file_ and section_, so the file can be opened only after both are
  // stored.
  out_.open(data_file_path(), std::ios::binary | std::ios::trunc);
  files_.WriteStrings({{section_, kSearchStringKey, string_},
                       {section_, kInfixModeKey, mode_},
                       {section_, kSearchLanguageKey, language_}},
                      settings_file_);
  Send(kSearchStringKey, string_);
  Send(kInfixModeKey, mode_);
  Send(kSearchLanguageKey, language_);
  Send(kAuthorCountKey, "0");
  Send(kWorkCountKey, "0");
  Send(kResultsCountKey, "0");
}

void Csresults::add_author(std::string_view identifier, std::string_view display_name) {
  // The identifier is cut here, before works and hits copy it, so the whole set carries the same
  // short form.
  authors_.push_back(
      SrAuthor{std::string(identifier.substr(0, kMaxResultIdentifier)), std::string(display_name)});
  const std::string line = AuthorLine(authors_.back());
  WriteLine('A', line);
  // Counted after the insertion, so keys start at 1: the first author sends AuthorCount=1 and then
  // A1.
  const std::string count = std::to_string(authors_.size());
  Send(kAuthorCountKey, count);
  Send("A" + count, line);
}

void Csresults::add_work(int number, std::string_view title) {
  SrWork work;
  work.number = number;
  work.title = title;
  if (!authors_.empty()) {
    work.identifier = authors_.back().identifier;
    const std::string& name = authors_.back().display_name;
    // A name of 20 characters stays whole; one of 21 becomes 17 plus "...", again 20. Only the
    // work's copy is shortened, the author entry keeps the full name.
    work.author_name =
        name.size() > kMaxWorkAuthorName ? name.substr(0, kShortWorkAuthorName) + "..." : name;
  }
  works_.push_back(std::move(work));
  const std::string line = WorkLine(works_.back());
  WriteLine('W', line);
  const std::string count = std::to_string(works_.size());
  Send(kWorkCountKey, count);
  Send("W" + count, line);
}

void Csresults::add_hit(std::int64_t offset) {
  SrHit hit;
  hit.offset = offset;
  // A hit added before any work keeps an empty identifier and work number 0.
  if (!works_.empty()) {
    hit.identifier = works_.back().identifier;
    hit.work_number = works_.back().number;
  }
  hits_.push_back(std::move(hit));
  const std::string line = HitLine(hits_.back());
  WriteLine('R', line);
  const std::string count = std::to_string(hits_.size());
  Send(kResultsCountKey, count);
  Send("R" + count, line);
}

int Csresults::load_set(std::string_view settings_file, std::string_view section) {
  // Clear would close the data file, so it runs only when the set changes. For the same set the
  // vectors are emptied below and refilled from disk while the stream stays open.
  if (settings_file != settings_file_ || section != section_) Clear();
  settings_file_ = settings_file;
  section_ = section;
  authors_.clear();
  works_.clear();
  hits_.clear();
  current_hit_ = -1;
  string_ = files_.GetString(section_, kSearchStringKey, "", kSearchSettingBuffer, settings_file_);
  mode_ = files_.GetString(section_, kInfixModeKey, "", kSearchSettingBuffer, settings_file_);
  language_ =
      files_.GetString(section_, kSearchLanguageKey, "", kSearchSettingBuffer, settings_file_);
  ReadDataFile();
  return hit_count();
}

void Csresults::ReadDataFile() {
  // The bytes past the bound are never read; a data file that cannot be read at all
  // leaves the set empty.
  std::string data;
  const config::FileProblem problem =
      config::ReadWholeFile(data_file_path(), kMaxDataFileBytes, data);
  // A file over the size bound is not treated as a failure: what was read of it is still parsed.
  if (problem.kind != config::FileProblem::kNone && problem.kind != config::FileProblem::kTooLarge)
    return;
  std::size_t read = 0;
  std::string line;
  line.reserve(kMaxDataLine);
  bool at_end = false;
  // The bound covers the three kinds together; skipped lines do not count towards it.
  while (!at_end && authors_.size() + works_.size() + hits_.size() < kMaxLoadedRecords) {
    // One line: its first 8192 characters are kept, the rest up to the line feed skipped.
    line.clear();
    for (;;) {
      // Running out of data ends the outer loop only after this line is handled, so a last line
      // without a line feed is still parsed.
      if (read == data.size()) {
        at_end = true;
        break;
      }
      const char c = data[read++];
      if (c == '\n') break;
      if (line.size() < kMaxDataLine) line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A bare CR LF stops the reading here, and so does the empty line found after the final line
    // feed.
    if (line.empty()) break;
    switch (line.front()) {
      case 'A':
        // Parsed into a temporary, so a malformed line leaves no half-filled record in the list.
        if (SrAuthor a; ParseAuthorLine(line, &a)) authors_.push_back(std::move(a));
        break;
      case 'W':
        if (SrWork w; ParseWorkLine(line, &w)) works_.push_back(std::move(w));
        break;
      case 'R':
        if (SrHit h; ParseHitLine(line, &h)) hits_.push_back(std::move(h));
        break;
      default:
        break;
    }
  }
}

std::string Csresults::author_line(int i) const {
  if (i < 0 || i >= author_count()) return "";
  return AuthorLine(authors_[i]);
}

std::string Csresults::work_line(int i) const {
  if (i < 0 || i >= work_count()) return "";
  return WorkLine(works_[i]);
}

std::string Csresults::hit_line(int i) {
  // An index out of range leaves the current hit as it was.
  if (i < 0 || i >= hit_count()) return "";
  current_hit_ = i;
  return HitLine(hits_[i]);
}

std::string Csresults::work_line_for(std::string_view key) const {
  const std::size_t comma = key.find(',');
  if (comma == std::string_view::npos) return "";
  int number = 0;
  // What follows the digits is ignored, so a whole hit line such as "TLG0012,1:1234" works as a
  // key too.
  if (!LeadingDecimal(key.substr(comma + 1), &number)) return "";
  const std::string_view identifier = key.substr(0, comma);
  for (const SrWork& w : works_)
    if (w.identifier == identifier && w.number == number) return WorkLine(w);
  return "";
}

std::string Csresults::current_hit_identifier() const {
  // The index needs no upper check: wherever hits_ is emptied, current_hit_ is set back to -1.
  return current_hit_ >= 0 ? hits_[current_hit_].identifier : "";
}

int Csresults::current_hit_work() const {
  return current_hit_ >= 0 ? hits_[current_hit_].work_number : -1;
}

std::int64_t Csresults::current_hit_offset() const {
  return current_hit_ >= 0 ? hits_[current_hit_].offset : -1;
}

int Csresults::work_hit_offsets(std::string_view settings_file, std::string_view section, int n) {
  // Loading also resets the current hit, even when the set is the one already held.
  load_set(settings_file, section);
  offsets_.fill(0);
  if (n < 1 || n > hit_count()) return 0;
  const int work = hits_[n - 1].work_number;
  std::size_t written = 0;
  // The run stops at the first hit with another work number: for hits of works 1, 1, 2, n=1 writes
  // two offsets and n=2 writes one.
  for (std::size_t i = n - 1;
       i < hits_.size() && written < kMaxWorkHitOffsets && hits_[i].work_number == work; ++i)
    offsets_[written++] = static_cast<std::uint32_t>(hits_[i].offset);
  // The bound of 4095 leaves room for this 0. A hit may itself lie at offset 0, so the returned
  // count is what tells the end for certain.
  offsets_[written] = 0;
  return static_cast<int>(written);
}

}  // namespace kelidon::search
