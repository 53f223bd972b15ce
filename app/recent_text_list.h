#pragma once
// The eight most recently opened texts, most recent first, kept in section "RecentTexts"
// of "KELIDON.INI" under the keys "RecentTexts0" to "RecentTexts7" and shown at the foot
// of the File menu. One list serves every user of an installation.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "config/profile_file.h"

namespace kelidon::app {

inline constexpr int kFirstRecentTextCommand = 49424;  // 49424..49431
inline constexpr std::string_view kRecentTextsSection = "RecentTexts";

class RecentTextList {
 public:
  static constexpr int kEntries = 8;
  static constexpr std::size_t kDefaultMaxLength = 64;
  static constexpr std::size_t kLargestMaxLength = 128;
  // Texts that agree in their first 13 characters ("[TLG0012-001]") are the same text.
  static constexpr std::size_t kSameTextPrefix = 13;

  struct MenuItem {
    int command;
    std::string text;
    bool enabled;
  };

  RecentTextList(config::ProfileFiles files, int base = 0,
                 std::string section_and_prefix = std::string(kRecentTextsSection),
                 int count = kEntries, std::size_t max_length = kDefaultMaxLength,
                 std::string file = "KELIDON.INI");

  void ReadList(std::string_view key_prefix);
  void WriteList(std::string_view key_prefix) const;
  void ReadList() { ReadList(section_); }
  void WriteList() const { WriteList(section_); }
  // Puts the text at the top; an entry for the same text (or else the last) is dropped.
  void Add(std::string_view text);
  const std::string& Entry(int index) const;
  int Count() const { return count_; }

  // The recent-text items of the File menu. `first_item_text` is the text the first
  // item has now (remembered the first time: "Recent File"). With no entries, one
  // disabled item with that text; otherwise "&1 " + entry ... "&8 " + entry, each entry
  // cut to the maximum length and its "&" doubled.
  std::vector<MenuItem> UpdateMenu(std::string_view first_item_text);

 private:
  config::ProfileFiles files_;
  int base_;
  std::string section_;
  int count_;
  std::size_t max_length_;
  std::string file_;
  std::array<std::string, kEntries> entries_;
  std::string first_item_text_;
  bool first_item_known_ = false;
};

}  // namespace kelidon::app
