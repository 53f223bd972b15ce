/*
 * Turns a parsed source into the bytes of an author table and of two files per author, then puts
 * them on disk. Write runs AuthorTable first and AuthorFiles for each author next, and holds all
 * results in memory. It touches the directory only when every build has succeeded, so a source
 * that cannot be built leaves no files behind. Reasons for failure travel up through the error
 * string, which Write keeps in error_.
 */
#include "writer/corpus_writer.h"

#include <fstream>
#include <system_error>
#include <utility>

#include "text/id_table_writer.h"
#include "text/text_writer.h"

namespace kelidon::writer {

namespace {

constexpr std::size_t kKeySize = 8;
constexpr char kEndTag[] = "*END";

// An empty language adds no field at all, not even the 0x83 byte.
void AppendLanguage(std::string& out, const std::string& language) {
  if (language.empty()) return;
  out.push_back(static_cast<char>(CorpusWriter::kLanguageField));
  out += language;
}

// Source levels are named top down and fill the lowest levels: two levels are y and z.
template <typename T>
void PlaceLevels(const std::vector<std::string>& top_down, T& v_to_z) {
  // With five places and two levels, first is 3, so the values land in places 3 and 4. The list
  // must not be longer than the places, or the unsigned subtraction wraps.
  const std::size_t first = v_to_z.size() - top_down.size();
  for (std::size_t i = 0; i < top_down.size(); ++i) v_to_z[first + i] = top_down[i];
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, so one check covers a failed open, a failed write and a failed final
  // flush.
  if (!out) {
    error = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace

bool CorpusWriter::AuthorTable(const std::vector<SourceGroup>& groups, std::string& out,
                               std::string& error) {
  std::string table;
  for (const SourceGroup& group : groups) {
    const std::size_t start = table.size();
    table += group.tag;
    table.append(4, '\0');  // length, filled in below
    table += group.title;
    AppendLanguage(table, group.language);
    table.push_back(static_cast<char>(kEndOfRecord));
    for (const SourceAuthor& author : group.authors) {
      std::string key = author.key;
      // Pads with blanks to the fixed eight bytes: "TLG0012" becomes "TLG0012 ". A longer key
      // would be cut here.
      key.resize(kKeySize, ' ');
      table += key;
      table += author.name;
      AppendLanguage(table, author.language);
      table.push_back(static_cast<char>(kEndOfRecord));
    }
    const std::size_t length = table.size() - start;
    if (length > kMaxGroupLength) {
      error = "the group " + group.tag + " would run " + std::to_string(length) +
              " bytes, more than the " + std::to_string(kMaxGroupLength) +
              " its length may give (its high byte must stay 0): split its " +
              std::to_string(group.authors.size()) + " authors into several groups";
      return false;
    }
    // High byte first, right after the tag, which must therefore be four bytes long: a group of 56
    // bytes gives 00 00 00 38.
    for (int i = 0; i < 4; ++i)
      table[start + 4 + i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
  }
  table += kEndTag;
  if (table.size() < kMinimumTableSize) table.resize(kMinimumTableSize, '\0');
  out = std::move(table);
  return true;
}

// One TextWriter serves all works of the author, so a work may begin in the block where the
// previous one ended.
bool CorpusWriter::AuthorFiles(const SourceAuthor& author, std::string& id_table, std::string& text,
                               std::string& error) {
  const std::string author_level = CorpusSource::AuthorLevel(author.key);
  text::TextWriter text_writer;
  text::IdTableWriter table_writer(author_level, author.name);
  for (const SourceWork& work : author.works) {
    text::IdTableWork entry;
    entry.number = CorpusSource::WorkLevel(work.number);
    entry.title = work.title;
    PlaceLevels(work.level_names, entry.level_names);
    for (const SourceLine& line : work.lines) {
      text::LineCitation citation{author_level, entry.number, {}};
      PlaceLevels(line.levels, citation.levels);
      const text::TextWriter::Added added = text_writer.AddLine(citation, line.text);
      if (added.error != nullptr) {
        error = line.where + ": " + added.error;
        return false;
      }
      // Consecutive lines in one block share an entry, and each further line moves its last
      // citation on. Lines in blocks 0, 0, 1 give two entries, the first citing lines one and two.
      if (entry.blocks.empty() || entry.blocks.back().block != added.block)
        entry.blocks.push_back({added.block, citation, citation});
      else
        entry.blocks.back().last = citation;
    }
    table_writer.AddWork(std::move(entry));
  }
  if (!table_writer.Write(id_table, error)) {
    error = author.where + ": " + author.key + ".IDT: " + error;
    return false;
  }
  text = text_writer.Finish();
  return true;
}

bool CorpusWriter::Write(const CorpusSource& source, const std::filesystem::path& directory) {
  written_.clear();
  std::string table;
  if (!AuthorTable(source.groups(), table, error_)) return false;
  struct Files {
    std::string key, id_table, text;
    std::size_t works;
  };
  std::vector<Files> files;
  for (const SourceGroup& group : source.groups()) {
    for (const SourceAuthor& author : group.authors) {
      Files f{author.key, {}, {}, author.works.size()};
      if (!AuthorFiles(author, f.id_table, f.text, error_)) return false;
      files.push_back(std::move(f));
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // The code is tested, not the return value, which is false for a directory that already exists.
  if (ec) {
    error_ = directory.string() + ": cannot be created: " + ec.message();
    return false;
  }
  if (!WriteFile(directory / "AUTHTAB.DIR", table, error_)) return false;
  for (const Files& f : files) {
    if (!WriteFile(directory / (f.key + ".IDT"), f.id_table, error_) ||
        !WriteFile(directory / (f.key + ".TXT"), f.text, error_))
      return false;
    // Reached only after both files are out, so written_ never lists an author with just one of
    // them.
    written_.push_back({f.key, f.works, f.text.size()});
  }
  return true;
}

}  // namespace kelidon::writer
