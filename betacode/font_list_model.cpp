/*
 * Edits a working copy of the font list: two parallel vectors, file names and descriptions, in
 * which one index means the same font. Each edit checks the selection, changes both vectors alike,
 * moves the selection along with the entry and sets changed_. AddFont also checks and copies the
 * chosen file before it touches the vectors, so a refused or failed add leaves the list as it was.
 */
#include "betacode/font_list_model.h"

#include <algorithm>
#include <system_error>

#include "config/profile_file.h"

namespace kelidon::betacode {

namespace fs = std::filesystem;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         config::EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

FontListModel::FontListModel(const FontTable& table)
    : FontListModel(table.FontFileNames(), table.FontDescriptions(), table.files().directory()) {}

FontListModel::FontListModel(std::vector<std::string> file_names,
                             std::vector<std::string> descriptions, fs::path settings_dir)
    : file_names_(std::move(file_names)),
      descriptions_(std::move(descriptions)),
      settings_dir_(std::move(settings_dir)) {
  // Pads missing descriptions with empty ones, or drops surplus ones, so that an index valid for
  // file_names_ is valid here too.
  descriptions_.resize(file_names_.size());
}

void FontListModel::Select(int index) {
  selected_ = index >= 0 && index < Size() ? index : -1;
}

void FontListModel::Swap(int a, int b) {
  std::swap(file_names_[static_cast<std::size_t>(a)], file_names_[static_cast<std::size_t>(b)]);
  std::swap(descriptions_[static_cast<std::size_t>(a)], descriptions_[static_cast<std::size_t>(b)]);
  changed_ = true;
}

bool FontListModel::MoveUp() {
  if (!CanMoveUp()) return false;
  Swap(selected_, selected_ - 1);
  // Follows the moved entry: selection 3 becomes 2, then 1, where CanMoveUp stops it below the
  // first font.
  --selected_;
  return true;
}

bool FontListModel::MoveDown() {
  if (!CanMoveDown()) return false;
  Swap(selected_, selected_ + 1);
  ++selected_;
  return true;
}

bool FontListModel::Remove() {
  if (!CanRemove()) return false;
  file_names_.erase(file_names_.begin() + selected_);
  descriptions_.erase(descriptions_.begin() + selected_);
  // CanRemove asked for at least 1, so this stays at 0 or above and names an entry still present.
  --selected_;
  changed_ = true;
  return true;
}

int FontListModel::InsertionPlace() const {
  // Selections -1 and 0 give 1, which keeps the first font first; min lowers that to 0 for an
  // empty list, where inserting at 1 would be past the end.
  return selected_ <= 0 ? std::min(1, Size()) : selected_;
}

FontListModel::AddResult FontListModel::AddFont(
    const fs::path& file, const std::function<bool(const std::string&)>& confirm_replace) {
  // A bare name would otherwise be read from the settings directory.
  const fs::path source = file.has_parent_path() ? file : fs::path(".") / file;
  const config::ProfileFiles reader(settings_dir_);
  const std::string source_text = source.string();
  if (reader.GetString(kFontCharacteristics, "FaceName", "", kMaxFaceName + 1, source_text)
          .empty() ||
      reader.Keys(kCharMap, source_text).empty())
    return AddResult::kInvalidFile;

  const std::string name = file.filename().string();
  const auto listed = std::find(file_names_.begin(), file_names_.end(), name);
  if (listed != file_names_.end() &&
      !confirm_replace("Do you want to replace the existing font " +
                       descriptions_[static_cast<std::size_t>(listed - file_names_.begin())] +
                       " ?"))
    return AddResult::kNotReplaced;

  // Font files live in the settings directory; one already there is not copied.
  const std::string dir = settings_dir_.string();
  if (!StartsWithIgnoringCase(fs::absolute(source).string(),
                              fs::absolute(settings_dir_).string()) ||
      dir.empty()) {
    std::error_code ec;
    fs::copy_file(source, settings_dir_ / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return AddResult::kCopyFailed;
  }
  // Read by bare name, so from the copy in the settings directory; it has to follow the copying.
  const std::string description =
      reader.GetString(kFontCharacteristics, "Description", "", 256, name);
  if (listed != file_names_.end()) {
    // The iterator from the search is still valid, as nothing has changed file_names_ since.
    const int index = static_cast<int>(listed - file_names_.begin());
    descriptions_[static_cast<std::size_t>(index)] = description;
    selected_ = index;
    changed_ = true;
    return AddResult::kReplaced;
  }
  const int place = InsertionPlace();
  file_names_.insert(file_names_.begin() + place, name);
  descriptions_.insert(descriptions_.begin() + place, description);
  selected_ = place;
  changed_ = true;
  return AddResult::kAdded;
}

bool FontListModel::Commit(const FontTable& table) const {
  return !changed_ || table.WriteFontList(file_names_, descriptions_);
}

}  // namespace kelidon::betacode
