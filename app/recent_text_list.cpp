/*
 * Keeps a short list of text names, newest first, and turns it into menu items. ReadList fills the
 * entries from the INI file and Add changes them in memory only, so WriteList must follow for an
 * addition to last.
 */
#include "app/recent_text_list.h"

#include <algorithm>

namespace kelidon::app {

// A count of 0 becomes 1 and 20 becomes 8, so entry 0 exists and indexes below count_ stay inside
// the array.
RecentTextList::RecentTextList(config::ProfileFiles files, int base, std::string section_and_prefix,
                               int count, std::size_t max_length, std::string file)
    : files_(std::move(files)),
      base_(base),
      section_(std::move(section_and_prefix)),
      count_(std::clamp(count, 1, kEntries)),
      max_length_(std::clamp<std::size_t>(max_length, 1, kLargestMaxLength)),
      file_(std::move(file)) {}

void RecentTextList::ReadList(std::string_view key_prefix) {
  for (int i = 0; i < count_; ++i)
    entries_[static_cast<std::size_t>(i)] = files_.GetString(
        section_, std::string(key_prefix) + std::to_string(i), "", max_length_, file_);
}

void RecentTextList::WriteList(std::string_view key_prefix) const {
  std::vector<std::string> keys;
  std::vector<config::ProfileFiles::Assignment> assignments;
  // Room for count_ keys means the vector never reallocates in the loop, so references to its
  // strings stay valid.
  keys.reserve(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) {
    const std::string& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.empty()) continue;
    keys.push_back(std::string(key_prefix) + std::to_string(i));
    assignments.push_back({section_, keys.back(), entry});
  }
  if (!assignments.empty()) files_.WriteStrings(assignments, file_);
}

void RecentTextList::Add(std::string_view text) {
  const std::string_view head = text.substr(0, kSameTextPrefix);
  // Without a match the last entry goes, so the loop need not look at it. With A B C D and a count
  // of 4, adding C gives drop = 2, and the shift leaves C A B D.
  int drop = count_ - 1;
  for (int i = 0; i < count_ - 1; ++i) {
    const std::string& entry = entries_[static_cast<std::size_t>(i)];
    if (std::string_view(entry).substr(0, kSameTextPrefix) == head) {
      drop = i;
      break;
    }
  }
  for (int i = drop; i > 0; --i)
    entries_[static_cast<std::size_t>(i)] = std::move(entries_[static_cast<std::size_t>(i - 1)]);
  entries_[0] = std::string(text);
}

const std::string& RecentTextList::Entry(int index) const {
  static const std::string kNone;
  return index >= 0 && index < count_ ? entries_[static_cast<std::size_t>(index)] : kNone;
}

std::vector<RecentTextList::MenuItem> RecentTextList::UpdateMenu(std::string_view first_item_text) {
  // Once there are entries the first item shows one of them, so only the text from the first call
  // is kept.
  if (!first_item_known_) {
    first_item_text_ = first_item_text;
    first_item_known_ = true;
  }
  std::vector<MenuItem> items;
  if (entries_[0].empty()) {
    items.push_back({kFirstRecentTextCommand, first_item_text_, false});
    return items;
  }
  for (int i = 0; i < count_; ++i) {
    const std::string& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.empty()) continue;
    // The key is one digit: base 0 and i = 0 give "&1 ", while base 2 and i = 7 give "&0 ".
    std::string text = "&" + std::to_string((base_ + i + 1) % 10) + " ";
    for (char c : std::string_view(entry).substr(0, max_length_)) {
      text.push_back(c);
      if (c == '&') text.push_back('&');
    }
    // The command follows the entry's index, not its place in the menu, so skipped empty entries
    // do not shift it.
    items.push_back({kFirstRecentTextCommand + i, std::move(text), true});
  }
  return items;
}

}  // namespace kelidon::app
