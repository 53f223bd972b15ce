/*
 * Turns a plain-text description of canon lists into the binary files that CanonLists and
 * CanonIndex read. Parse builds a tree in groups_, attaching each line to the last parent read, so
 * the order of the lines matters. Write works from that tree and so needs Parse first: it has
 * CorpusWriter make the table of lists and IndexFile the bytes of each list's index. Both leave
 * the reason for a failure in error_.
 */
#include "canon/canon_writer.h"

#include <fstream>
#include <sstream>

#include "canon/canon_index.h"
#include "canon/canon_lists.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

namespace kelidon::canon {

namespace {

// Appends the low bytes of v, highest first: Word(out, 12, 2) adds 00 0C.
void Word(std::string& out, std::int64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void WorkByte(std::string& out, int work) {
  if (work <= 0x1F) {
    out += static_cast<char>(work);
  } else {
    // A work above 31 is stored as a sum of the first byte's five low bits and the whole second
    // byte. Work 40 becomes 40 28; work 286 has low = 31 and becomes 5F FF, the largest this form
    // can hold.
    const int low = work > 255 ? work - 255 : 0;
    out += static_cast<char>(0x40 | low);
    out += static_cast<char>(work - low);
  }
}

bool ParseNumber(std::string_view s, int& value) {
  // Five digits at most keep the value well within an int. Refusing an empty string is what
  // rejects a range such as "5-".
  if (s.empty() || s.size() > 5) return false;
  value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// Groups are added to those already held, and those read before a failure stay.
bool CanonWriter::Parse(std::string_view text, std::string_view file_name) {
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  const auto fail = [&](const std::string& why) {
    error_ = std::string(file_name) + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    std::string rest;
    std::getline(words, rest);
    if (const auto s = rest.find_first_not_of(' '); s != std::string::npos) rest.erase(0, s);
    if (first == "@group") {
      std::istringstream r(rest);
      SourceListGroup g;
      r >> g.tag;
      std::getline(r, g.title);
      if (!g.title.empty() && g.title[0] == ' ') g.title.erase(0, 1);
      if (g.tag.size() != 4 || g.tag[0] != '*' || g.tag.compare(1, 2, "LS") != 0)
        return fail("a list group's tag is * and LS and one character, for example *LS0");
      groups_.push_back(g);
    } else if (first == "@list") {
      if (groups_.empty()) return fail("@list before @group");
      std::istringstream r(rest);
      SourceList l;
      r >> l.key;
      std::getline(r, l.title);
      if (!l.title.empty() && l.title[0] == ' ') l.title.erase(0, 1);
      if (l.key.empty() || l.key.size() > 8) return fail("a list key is 1 to 8 characters");
      groups_.back().lists.push_back(l);
    } else if (first == "@sublist") {
      if (groups_.empty() || groups_.back().lists.empty()) return fail("@sublist before @list");
      if (rest.empty() || rest.size() > 127) return fail("a sub-list name is 1 to 127 characters");
      groups_.back().lists.back().sub_lists.push_back({rest, {}});
    } else {
      if (groups_.empty() || groups_.back().lists.empty() ||
          groups_.back().lists.back().sub_lists.empty())
        return fail("an author line before @sublist");
      SourceAuthorGroup a;
      // IndexFile marks the later author words of a sub-list with bit 15, so the number itself has
      // to fit the 15 bits below it.
      if (!ParseNumber(first, a.author) || a.author < 1 || a.author > 0x7FFF)
        return fail("'" + first + "' is not an author number");
      std::istringstream r(rest);
      std::string item;
      while (r >> item) {
        const auto dash = item.find('-');
        SourceItem it;
        // Without a dash, substr(0, npos) takes the whole item, and last stays equal to first.
        if (!ParseNumber(item.substr(0, dash), it.first)) return fail("bad work '" + item + "'");
        it.last = it.first;
        if (dash != std::string::npos && !ParseNumber(item.substr(dash + 1), it.last))
          return fail("bad work range '" + item + "'");
        if (it.first < 1 || it.last < it.first || it.last > kMaxWork)
          return fail("works run from 1 to " + std::to_string(kMaxWork) + ", ranges upwards");
        a.items.push_back(it);
      }
      groups_.back().lists.back().sub_lists.back().authors.push_back(a);
    }
  }
  return true;
}

std::string CanonWriter::IndexFile(const SourceList& list) {
  std::string directory, data;
  for (const SourceSubList& s : list.sub_lists) {
    // The offset is the length of the data so far, taken before this sub-list adds its own. It is
    // 0 for the first sub-list only.
    Word(directory, static_cast<std::int64_t>(data.size()), 4);
    directory += static_cast<char>(s.name.size());
    directory += s.name;
    for (std::size_t a = 0; a < s.authors.size(); ++a) {
      Word(data, s.authors[a].author | (a == 0 ? 0 : 0x8000), 2);
      // Ranges longer than 31 works become several items.
      std::vector<SourceItem> items;
      // Works 1-40 become 1-32 and 33-40, because the five bits of a range byte add at most 31.
      for (const SourceItem& it : s.authors[a].items)
        for (int from = it.first; from <= it.last; from += 32)
          items.push_back({from, std::min(it.last, from + 31)});
      for (std::size_t i = 0; i < items.size(); ++i) {
        WorkByte(data, items[i].first);
        // An item without a range byte closes its group, so a single work with others after it
        // gets 0x20, a range of +0. Author 42 with works 5-8 and 17, after another author, gives
        // 80 2A 05 23 11.
        if (i + 1 < items.size() || items[i].last != items[i].first)
          data += static_cast<char>(0x20 | (items[i].last - items[i].first));
      }
    }
    // Written even for a sub-list without authors, so that each later sub-list starts above 0; a 0
    // there would end the directory.
    Word(data, 0, 4);
  }
  Word(directory, 0, 4);
  std::string out;
  // D counts its own four bytes: one sub-list named "Epici" takes 10 bytes and the closing word 4,
  // so D is 18.
  Word(out, static_cast<std::int64_t>(4 + directory.size()), 4);
  out += directory + data;
  // CanonIndex reports a file of fewer than 4096 bytes as too short, so a small list is filled up
  // with zeros.
  if (out.size() < kCanonIndexMinimum) out.resize(kCanonIndexMinimum, '\0');
  return out;
}

bool CanonWriter::Write(const std::filesystem::path& directory) {
  std::vector<writer::SourceGroup> groups;
  for (const SourceListGroup& g : groups_) {
    writer::SourceGroup sg{g.tag, "l", g.title, {}};
    for (const SourceList& l : g.lists) sg.authors.push_back({l.key, "l", l.title, {}, ""});
    groups.push_back(sg);
  }
  std::string table;
  // The table is built before the disk is touched, so a source it refuses leaves no file behind.
  if (!writer::CorpusWriter::AuthorTable(groups, table, error_)) return false;
  std::error_code ec;
  // The error code is not looked at: without the directory, opening the first file fails and that
  // is reported.
  std::filesystem::create_directories(directory, ec);
  const auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream f(directory / name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) error_ = (directory / name).string() + ": cannot be written";
    return static_cast<bool>(f);
  };
  if (!write(std::string(kCanonListsName), table)) return false;
  for (const SourceListGroup& g : groups_)
    for (const SourceList& l : g.lists)
      if (!write(l.key + ".BIN", IndexFile(l))) return false;
  return true;
}

}  // namespace kelidon::canon
