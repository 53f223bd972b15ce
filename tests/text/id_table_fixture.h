#pragma once
// Hand-made ID tables and texts for the reader tests, built entry by entry, and a
// profile whose TLG texts live in a temporary directory.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "support/temp_dir.h"

namespace kelidon::text::testing {

// Bytes from small integers: B({0x81, 'a'}).
inline std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// ID bytes that set a level to a text with the escape and op 15: 0xEF 0x81 "12" 0xFF is
// level b := "12".
inline std::string SetLevel(int level, std::string_view text) {
  std::string s = B({0xEF, 0x80 | level});
  for (char c : text) s.push_back(static_cast<char>(c | 0x80));
  return s + B({0xFF});
}

class TableBuilder {
 public:
  TableBuilder& Raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
  }
  TableBuilder& Author(std::string_view key, std::string_view name) {
    bytes_ += B({1, 0, 0, 0, 0});
    bytes_ += SetLevel(0, key);
    return Description(0, name);
  }
  // A new work: the ID bytes that set level b, then the title (or the other way round).
  // Its entry length is filled in by the next Work() or End().
  TableBuilder& Work(int first_block, std::string_view number, std::string_view title,
                     bool title_first = false) {
    CloseWork();
    open_work_ = bytes_.size();
    bytes_ += B({2, 0, 0, first_block >> 8, first_block & 0xFF});
    if (title_first) Description(1, title);
    bytes_ += SetLevel(1, number);
    if (!title_first) Description(1, title);
    return *this;
  }
  TableBuilder& Description(int subtype, std::string_view text) {
    bytes_ += B({16, subtype, static_cast<int>(text.size())});
    bytes_ += text;
    return *this;
  }
  // Level 0 z, 1 y, 2 x, 3 w, 4 v.
  TableBuilder& LevelName(int level, std::string_view name) {
    bytes_ += B({17, level, static_cast<int>(name.size())});
    bytes_ += name;
    return *this;
  }
  TableBuilder& Section(int block) { return Raw(B({3, block >> 8, block & 0xFF})); }
  TableBuilder& FirstOfBlock(std::string_view ids) { return Raw(B({8}) + std::string(ids)); }
  TableBuilder& LastOfBlock(std::string_view ids) { return Raw(B({10}) + std::string(ids)); }
  TableBuilder& LastOfSection(std::string_view ids) { return Raw(B({9}) + std::string(ids)); }
  // The end entry; the file is padded with zeros to `size` (the reader's minimum).
  std::string End(std::size_t size = 2048) {
    CloseWork();
    std::string out = bytes_ + B({0});
    if (out.size() < size) out.resize(size, '\0');
    return out;
  }
  // Without an end entry, padded with bytes that are ignored codes.
  std::string Unended(std::size_t size = 2048, char filler = 0x20) {
    CloseWork();
    std::string out = bytes_;
    if (out.size() < size) out.resize(size, filler);
    return out;
  }
  std::size_t size() const { return bytes_.size(); }

 private:
  void CloseWork() {
    if (open_work_ == std::string::npos) return;
    const std::size_t length = bytes_.size() - open_work_;
    bytes_[open_work_ + 1] = static_cast<char>(length >> 8);
    bytes_[open_work_ + 2] = static_cast<char>(length & 0xFF);
    open_work_ = std::string::npos;
  }

  std::string bytes_;
  std::size_t open_work_ = std::string::npos;
};

// A profile whose TLG text locations name a fresh temporary directory.
struct CorpusDir {
  kelidon::testing::TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  static constexpr int kKind = corpus::kTlg;

  CorpusDir() { profile.SetHardDisk(config::Store::kTlgTexts, dir.path().string()); }
  void Write(std::string_view name, std::string_view bytes) const { dir.Write(name, bytes); }
};

}  // namespace kelidon::text::testing
