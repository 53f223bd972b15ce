#pragma once
// The plain-text source from which the corpus writer builds a corpus (sample/README.md
// describes it for authors of sources):
//
//   # a comment
//   @group *TLG g Thesaurus Linguae Graecae       tag, language, title
//   @author TLG0012 g &1Homerus                    key, language, name
//   @work 001 Ilias                                number, title
//   @levels book/line                              names of the lowest levels, top down
//   1.1 MH=NIN A)/EIDE QEA\ *PHLHI+A/DEW *)AXILH=OS
//   1.2 OU)LOME/NHN, H(\ MURI/' *)AXAIOI=S A)/LGE' E)/QHKE,
//
// Every line of text starts with its citation, one value per level joined by ".", then
// blanks, then the Beta Code. A file starts with @group; a group named again (in the same
// or another file) takes the authors that follow. A source directory is read file by file,
// every "*.txt" in it in name order.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelidon::writer {

struct SourceLine {
  std::vector<std::string> levels;  // top down, as many as the work has levels
  std::string text;
  std::string where;  // "FILE:LINE"
};

struct SourceWork {
  int number = 0;
  std::string title;
  std::vector<std::string> level_names;  // top down, 1 to 5
  std::vector<SourceLine> lines;
  std::string where;
};

struct SourceAuthor {
  std::string key;       // up to 8 of A-Z and 0-9, for example TLG0012
  std::string language;  // "g" Greek, "l" Latin ...
  std::string name;      // raw, with the display-name codes (&1 ...)
  std::vector<SourceWork> works;
  std::string where;
};

struct SourceGroup {
  std::string tag;  // "*" and three letters, for example "*TLG"
  std::string language;
  std::string title;
  std::vector<SourceAuthor> authors;
};

class CorpusSource {
 public:
  static constexpr std::size_t kMaxKey = 8;
  static constexpr std::size_t kMaxLevels = 5;
  static constexpr int kMaxWorkNumber = 999;
  // A source file is read whole into memory; the bound lies far above any one author's
  // text, which takes some tens of megabytes for the longest.
  static constexpr std::size_t kMaxSourceBytes = std::size_t{256} << 20;

  // Reads a source file, or every "*.txt" file of a source directory in name order. False
  // with error() set ("FILE:LINE: what is wrong") on the first fault.
  bool Read(const std::filesystem::path& source);
  // Parses the text of one file; `file_name` only names it in messages.
  bool Parse(std::string_view text, std::string_view file_name);
  // Takes a group built elsewhere (the TEI import) as Parse would have made it: its keys,
  // numbers, citations and texts already valid. Check is still the caller's.
  void AddGroup(SourceGroup group) { groups_.push_back(std::move(group)); }
  // Checks what only the whole source can tell: a group, authors with works, works with
  // lines. Read calls it; after Parse calls, the caller does.
  bool Check(std::string_view source_name = "source");

  const std::vector<SourceGroup>& groups() const { return groups_; }
  const std::string& error() const { return error_; }

  // Level a of an author: the digits that end the key ("0012" of TLG0012), else the key.
  static std::string AuthorLevel(std::string_view key);
  // Level b of a work: its number in three digits ("001").
  static std::string WorkLevel(int number);

 private:
  bool Fail(std::string_view where, std::string_view message);

  std::vector<SourceGroup> groups_;
  std::string error_;
};

}  // namespace kelidon::writer
