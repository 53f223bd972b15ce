/*
 * Reads a corpus from line-based text files into a tree of groups, authors, works and lines, and
 * stops at the first fault. Read gathers the files and passes them one by one to Parse, which adds
 * to the shared groups_; after the last file Check looks for authors and works left incomplete.
 * Parse remembers the current group, author and work, and a directive or line of text attaches to
 * the innermost one it needs, so the order of lines carries the structure. Faults go through Fail,
 * which leaves the place and the reason in error_.
 */
#include "writer/corpus_source.h"

#include <algorithm>
#include <system_error>

#include "config/regular_file.h"
#include "text/citation_encoder.h"
#include "text/text_writer.h"

namespace kelidon::writer {

namespace {

constexpr std::size_t kMaxDescription = 127;  // a signed length byte in the tables

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, so that text must outlive it. Removing '\r' lets
// files with CR LF line ends read like those with LF alone.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The next blank-separated word of `rest`, which keeps what follows it.
std::string_view NextWord(std::string_view& rest) {
  // Leading blanks go first, so an empty word means that nothing was left. Blanks inside the
  // remainder stay, which keeps a title such as "Iliad and Odyssey" whole when it is the last
  // field.
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

// A byte from 0x80 up fails wherever the code is built: it is negative where char is signed and
// above '~' where it is not.
bool IsPrintable(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

bool IsKeyText(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

// A description text as the tables can hold it, or the reason it cannot be one.
const char* DescriptionFault(std::string_view s) {
  if (s.size() > kMaxDescription) return "is longer than 127 characters";
  if (!IsPrintable(s)) return "holds a TAB or a byte outside blank..~";
  return nullptr;
}

}  // namespace

// Gives the digits at the end of the key as text, leading zeros kept: TLG0012 becomes 0012. A key
// that does not end in a digit is returned whole.
std::string CorpusSource::AuthorLevel(std::string_view key) {
  std::size_t digits = key.size();
  while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
  return std::string(digits < key.size() ? key.substr(digits) : key);
}

// Fills up to three digits, so 7 becomes 007; a longer number is left as it is.
std::string CorpusSource::WorkLevel(int number) {
  std::string text = std::to_string(number);
  if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
  return text;
}

// Returns false in every case, so that a caller can report a fault and leave in one statement.
bool CorpusSource::Fail(std::string_view where, std::string_view message) {
  error_ = std::string(where) + ": " + std::string(message);
  return false;
}

bool CorpusSource::Parse(std::string_view text, std::string_view file_name) {
  // These point into vectors that may move their elements when they grow. Each push_back is
  // therefore followed by taking the new element's address and clearing the pointers to the levels
  // below. They start null on each call, so a file cannot go on with the author or work of the
  // file before it.
  SourceGroup* group = nullptr;
  SourceAuthor* author = nullptr;
  SourceWork* work = nullptr;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    // For a last line without a newline, eol is npos and substr takes all that is left.
    const std::string_view raw = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++line_number;
    // Besides serving the messages, this place is stored with authors, works and lines, so a later
    // check can name it.
    const std::string where = std::string(file_name) + ":" + std::to_string(line_number);
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest = line;
    const std::string_view head = NextWord(rest);
    // The line is not empty here, so `head` has a first character. Directives pass this test and
    // check for their own parent below.
    if (head.front() != '@' && group == nullptr)
      return Fail(where, "the file must start with @group");
    if (head == "@group") {
      const std::string_view tag = NextWord(rest);
      const std::string_view language = NextWord(rest);
      // The length is tested first, which makes the access to tag[0] and substr(1) valid.
      if (tag.size() != 4 || tag[0] != '*' || !IsKeyText(tag.substr(1)) || tag == "*END")
        return Fail(where, "a group tag is \"*\" and three capitals or digits (not *END)");
      if (language.empty()) return Fail(where, "@group needs TAG LANGUAGE TITLE");
      if (const char* fault = DescriptionFault(rest))
        return Fail(where, std::string("the title ") + fault);
      // A tag may come again, for example in another file, and then continues the earlier group,
      // provided that its language and title are the same.
      const auto same = std::find_if(groups_.begin(), groups_.end(),
                                     [&](const SourceGroup& g) { return g.tag == tag; });
      if (same == groups_.end()) {
        groups_.push_back({std::string(tag), std::string(language), std::string(rest), {}});
        group = &groups_.back();
      } else if (same->language != language || same->title != rest) {
        return Fail(where, "group " + std::string(tag) + " was named before with another " +
                               "language or title");
      } else {
        group = &*same;
      }
      // A group line ends the author and work before it, even when it names the same group again.
      author = nullptr;
      work = nullptr;
    } else if (head == "@author") {
      if (group == nullptr) return Fail(where, "@author before @group");
      const std::string_view key = NextWord(rest);
      const std::string_view language = NextWord(rest);
      if (key.size() > kMaxKey || !IsKeyText(key))
        return Fail(where, "an author key is 1 to 8 capitals and digits, for example TLG0012");
      if (language.empty() || rest.empty()) return Fail(where, "@author needs KEY LANGUAGE NAME");
      if (const char* fault = DescriptionFault(rest))
        return Fail(where, std::string("the name ") + fault);
      // Keys are unique across all groups and files read so far, not just within the current
      // group.
      for (const SourceGroup& g : groups_)
        for (const SourceAuthor& a : g.authors)
          if (a.key == key)
            return Fail(where, "author " + std::string(key) + " is already at " + a.where);
      group->authors.push_back(
          {std::string(key), std::string(language), std::string(rest), {}, where});
      author = &group->authors.back();
      work = nullptr;
    } else if (head == "@work") {
      if (author == nullptr) return Fail(where, "@work before @author");
      const std::string_view number = NextWord(rest);
      // At most three digits get through, so stoi below can neither throw nor overflow.
      if (number.empty() || number.size() > 3 ||
          number.find_first_not_of("0123456789") != std::string_view::npos || number == "0" ||
          number == "00" || number == "000")
        return Fail(where, "a work number is 1 to 999");
      if (rest.empty()) return Fail(where, "@work needs NUMBER TITLE");
      if (const char* fault = DescriptionFault(rest))
        return Fail(where, std::string("the title ") + fault);
      const int value = std::stoi(std::string(number));
      // Compared as numbers, so "7" and "007" are the same work.
      for (const SourceWork& w : author->works)
        if (w.number == value)
          return Fail(where, "work " + WorkLevel(value) + " is already at " + w.where);
      author->works.push_back({value, std::string(rest), {}, {}, where});
      work = &author->works.back();
    } else if (head == "@levels") {
      if (work == nullptr) return Fail(where, "@levels before @work");
      // The level count must be fixed before the first line, since the citation of each line is
      // checked against it.
      if (!work->level_names.empty() || !work->lines.empty())
        return Fail(where, "@levels comes once, before the work's first line");
      std::string_view names = rest;
      std::vector<std::string> parts;
      // Two slashes give three parts, and an empty part is kept. Even an empty `rest` gives one
      // part, so it has to be tested by itself after the loop.
      for (;;) {
        const std::size_t slash = names.find('/');
        parts.emplace_back(Trim(names.substr(0, slash)));
        if (slash == std::string_view::npos) break;
        names.remove_prefix(slash + 1);
      }
      if (rest.empty() || parts.size() > kMaxLevels)
        return Fail(where, "@levels names 1 to 5 levels, top down, joined by \"/\"");
      for (const std::string& name : parts)
        if (const char* fault = DescriptionFault(name))
          return Fail(where, std::string("a level name ") + fault);
      work->level_names = std::move(parts);
    } else if (head.front() == '@') {
      return Fail(where, "unknown directive " + std::string(head) +
                             " (known: @group, @author, @work, @levels)");
    } else {
      if (work == nullptr) return Fail(where, "a line of text before @work");
      if (work->level_names.empty()) return Fail(where, "a line of text before @levels");
      SourceLine source_line{{}, std::string(rest), where};
      std::string_view citation = head;
      // Splits at each dot: "1.23" gives the values 1 and 23, while "1..2" gives three with an
      // empty one in the middle. Values stay text and are not turned into numbers.
      for (;;) {
        const std::size_t dot = citation.find('.');
        source_line.levels.emplace_back(citation.substr(0, dot));
        if (dot == std::string_view::npos) break;
        citation.remove_prefix(dot + 1);
      }
      // Values and level names correspond by position, so their counts must agree.
      if (source_line.levels.size() != work->level_names.size())
        return Fail(where, "the citation " + std::string(head) + " has " +
                               std::to_string(source_line.levels.size()) +
                               " values; the work has " + std::to_string(work->level_names.size()) +
                               " levels");
      for (const std::string& value : source_line.levels)
        if (!text::CitationEncoder::IsValidLevelText(value))
          return Fail(where, "the citation " + std::string(head) +
                                 " has an empty value or one longer than 31 characters");
      if (rest.empty()) return Fail(where, "the line has a citation but no text");
      if (!text::TextWriter::IsValidText(rest))
        return Fail(where, "the text holds a TAB or a byte outside blank..~");
      // Stored only after every test has passed, so a rejected line does not reach the work.
      work->lines.push_back(std::move(source_line));
    }
  }
  return true;
}

// Finds what Parse cannot see line by line, because only the end of the input shows that something
// never came. The message names the line where the author or work began. A group without authors
// passes.
bool CorpusSource::Check(std::string_view source_name) {
  if (groups_.empty()) return Fail(source_name, "no @group");
  for (const SourceGroup& g : groups_) {
    for (const SourceAuthor& a : g.authors) {
      if (a.works.empty()) return Fail(a.where, "author " + a.key + " has no @work");
      for (const SourceWork& w : a.works) {
        if (w.level_names.empty())
          return Fail(w.where, "work " + WorkLevel(w.number) + " has no @levels");
        if (w.lines.empty()) return Fail(w.where, "work " + WorkLevel(w.number) + " has no lines");
      }
    }
  }
  return true;
}

bool CorpusSource::Read(const std::filesystem::path& source) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // A path that is no directory, or cannot be examined, is taken for a single file, and reading it
  // then reports the problem.
  if (std::filesystem::is_directory(source, ec)) {
    for (const auto& entry : std::filesystem::directory_iterator(source, ec))
      if (entry.is_regular_file(ec) && entry.path().extension() == ".txt")
        files.push_back(entry.path());
    if (ec) return Fail(source.string(), "cannot be listed: " + ec.message());
    if (files.empty()) return Fail(source.string(), "holds no *.txt source file");
    // A directory is listed in no particular order; sorting makes the order of groups and authors,
    // and the first fault reported, the same on each run.
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(source);
  }
  for (const auto& file : files) {
    std::string text;
    const config::FileProblem problem = config::ReadWholeFile(file, kMaxSourceBytes, text);
    if (problem.kind != config::FileProblem::kNone) return Fail(file.string(), problem.Describe());
    // Parse has already set error_ with the file and line, so nothing is added here.
    if (!Parse(text, file.string())) return false;
  }
  return Check(source.string());
}

}  // namespace kelidon::writer
