/*
 * Builds an author's ID table as one byte string: AddWork queues the works and Write checks and
 * appends them in that order. An entry's length is known only once its body is written, so a zero
 * word holds its place and is patched afterwards. Everything gathers in a local string that is
 * moved to the caller's on success, so a failed Write leaves `out` as it was and gives its reason
 * in `error`.
 */
#include "text/id_table_writer.h"
#include "text/id_table_format.h"

#include <utility>

namespace kelidon::text {

namespace {

using namespace idt;

// Overwrites two bytes that must already exist, high byte first: 0x1234 becomes 12 34. Bits above
// the sixteenth are dropped, so callers have to check the range themselves.
void PutWord(std::string& out, std::size_t at, std::size_t value) {
  out[at] = static_cast<char>((value >> 8) & 0xFF);
  out[at + 1] = static_cast<char>(value & 0xFF);
}

void AppendWord(std::string& out, std::size_t value) {
  out.append(2, '\0');
  PutWord(out, out.size() - 2, value);
}

// Both checks come before the first push_back, so a refused text adds nothing to `out`. The 127
// limit also lets the size fit the single length byte.
bool AppendDescription(std::string& out, unsigned char code, unsigned char subtype,
                       const std::string& text, const char* what, std::string& error) {
  if (text.size() > IdTableWriter::kMaxDescription) {
    error = std::string(what) + " is longer than 127 characters";
    return false;
  }
  for (const char c : text) {
    if (c < ' ' || c > '~') {
      error = std::string(what) + " holds a byte outside blank..~";
      return false;
    }
  }
  out.push_back(static_cast<char>(code));
  out.push_back(static_cast<char>(subtype));
  out.push_back(static_cast<char>(text.size()));
  out += text;
  return true;
}

}  // namespace

IdTableWriter::IdTableWriter(std::string author_level, std::string author_name)
    : author_level_(std::move(author_level)), author_name_(std::move(author_name)) {}

void IdTableWriter::AddWork(IdTableWork work) {
  works_.push_back(std::move(work));
}

bool IdTableWriter::Write(std::string& out, std::string& error) const {
  if (!CitationEncoder::IsValidLevelText(author_level_)) {
    error = "the author's level a \"" + author_level_ + "\" cannot be written";
    return false;
  }
  if (works_.size() > kMaxWorks) {
    error = "more than 512 works";
    return false;
  }
  std::string table;
  table.push_back(static_cast<char>(kNewAuthor));
  AppendWord(table, 0);  // length, filled in at the end
  AppendWord(table, 0);  // first block
  table += CitationEncoder::SetLevelString(0, author_level_);
  if (!AppendDescription(table, kDescription, kAuthorName, author_name_, "the author's name",
                         error))
    return false;

  for (const IdTableWork& work : works_) {
    const std::string where = "work " + work.number + ": ";
    if (!CitationEncoder::IsValidLevelText(work.number)) {
      error = where + "the number cannot be written";
      return false;
    }
    if (work.blocks.empty()) {
      error = where + "no lines";
      return false;
    }
    const std::size_t start = table.size();
    table.push_back(static_cast<char>(kNewWork));
    AppendWord(table, 0);  // length, filled in below
    // Testing the two ends is enough, because the loop below refuses blocks that do not run on one
    // by one between them.
    if (work.blocks.front().block < 0 || work.blocks.back().block > 0xFFFF) {
      error = where + "its blocks lie beyond block 65535";
      return false;
    }
    AppendWord(table, static_cast<std::size_t>(work.blocks.front().block));
    table += CitationEncoder::SetLevelString(1, work.number);
    if (!AppendDescription(table, kDescription, kTitle, work.title, "the title", error)) {
      error = where + error;
      return false;
    }
    // Level description numbers run from 0 for z up to 4 for v.
    for (int i = 0; i < 5; ++i) {
      // An empty name gets no entry, and the others keep their numbers because these come from the
      // index: names at 3 and 4 alone are written as levels 1 and 0.
      if (work.level_names[i].empty()) continue;
      if (!AppendDescription(table, kLevelDescription, static_cast<unsigned char>(4 - i),
                             work.level_names[i], "a level name", error)) {
        error = where + error;
        return false;
      }
    }
    table.push_back(static_cast<char>(kNewSection));
    AppendWord(table, static_cast<std::size_t>(work.blocks.front().block));
    for (std::size_t i = 0; i < work.blocks.size(); ++i) {
      const IdTableWork::Block& block = work.blocks[i];
      // The section stores just its first block number, and each later block is implied by its
      // place. Blocks 3, 4, 6 fail at i = 2, where 5 is due.
      if (block.block != work.blocks.front().block + static_cast<std::int64_t>(i)) {
        error = where + "its blocks are not consecutive";
        return false;
      }
      if (!CitationEncoder::IsValidCitation(block.first) ||
          !CitationEncoder::IsValidCitation(block.last)) {
        error = where + "a citation cannot be written";
        return false;
      }
      table.push_back(static_cast<char>(kFirstOfBlock));
      table += CitationEncoder::LevelsAfresh(block.first);
      const bool last = i + 1 == work.blocks.size();
      // Code 10 tells a reader that another block follows, code 9 that the section ends. A work of
      // one block therefore has 8 and then 9, with no 10.
      table.push_back(static_cast<char>(last ? kLastOfSection : kLastOfBlock));
      table += CitationEncoder::LevelsAfresh(block.last);
    }
    // The length counts from the new-work code at `start` and has to fit the word patched below,
    // which would otherwise wrap silently.
    if (table.size() - start > 0xFFFF) {
      error = where + "its entry is longer than 65535 bytes";
      return false;
    }
    PutWord(table, start + 1, table.size() - start);
  }
  // Patched before the end code is added, so the length leaves that byte out. A size too big for
  // the word is refused just below, before the table reaches the caller.
  PutWord(table, 1, table.size());
  table.push_back(static_cast<char>(kEndOfTable));
  if (table.size() > kMaximumSize) {
    error = "the ID table would be longer than 65535 bytes";
    return false;
  }
  // Padding comes after the end code, so it lies outside the author's length.
  if (table.size() < kMinimumSize) table.resize(kMinimumSize, '\0');
  out = std::move(table);
  return true;
}

}  // namespace kelidon::text
