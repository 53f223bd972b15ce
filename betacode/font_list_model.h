#pragma once
// The list of the Choose Fonts dialog: the font files and descriptions copied from the
// font table, the selection, and what each button may do.
//
//   entry 0 (font 1)  neither moved nor removed; nothing moves above it
//   Remove            every entry but the first
//   Move Up           entries from the third on
//   Move Down         entries other than the first and the last
//
// Changes stay in the model until Commit writes "Font Files" (only when something
// changed); the caller then reloads the font table.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "betacode/font_table.h"

namespace kelidon::betacode {

inline constexpr std::string_view kInvalidFontFileMessage =
    "The file selected is not a valid font description file.";
inline constexpr std::string_view kInvalidFontFileCaption = "File Error";
inline constexpr std::string_view kFontExistsCaption = "Font Already Exists";
inline constexpr std::string_view kCopyFailedMessage =
    "Could not copy font file to Windows directory.";
inline constexpr std::string_view kCopyFailedCaption = "Font File Error";

class FontListModel {
 public:
  enum class AddResult { kAdded, kReplaced, kInvalidFile, kNotReplaced, kCopyFailed };

  // Copies the list of a loaded table (empty lists when it has no converter).
  explicit FontListModel(const FontTable& table);
  FontListModel(std::vector<std::string> file_names, std::vector<std::string> descriptions,
                std::filesystem::path settings_dir);

  const std::vector<std::string>& file_names() const { return file_names_; }
  const std::vector<std::string>& descriptions() const { return descriptions_; }
  int selected() const { return selected_; }  // -1: none
  bool changed() const { return changed_; }

  void Select(int index);  // -1 or outside the list: none
  bool CanModify() const { return selected_ >= 0; }
  bool CanRemove() const { return selected_ >= 1; }
  bool CanMoveUp() const { return selected_ >= 2; }
  bool CanMoveDown() const { return selected_ >= 1 && selected_ + 1 < Size(); }

  bool MoveUp();
  bool MoveDown();
  // Removes the selected entry and selects the one before it.
  bool Remove();

  // Where Add Font inserts: the selected entry's place, or 1 when none or the first is
  // selected.
  int InsertionPlace() const;
  // Add Font with the file the user chose. `confirm_replace` is asked, with the listed
  // entry's question text "Do you want to replace the existing font <description> ?",
  // when a font of that file name is listed already. The file is copied into the
  // settings directory unless it lies there already.
  AddResult AddFont(const std::filesystem::path& file,
                    const std::function<bool(const std::string& question)>& confirm_replace);

  // OK: writes the list when it changed. True when nothing needed writing or it was written.
  bool Commit(const FontTable& table) const;

 private:
  int Size() const { return static_cast<int>(file_names_.size()); }
  void Swap(int a, int b);

  std::vector<std::string> file_names_;
  std::vector<std::string> descriptions_;
  std::filesystem::path settings_dir_;
  int selected_ = -1;
  bool changed_ = false;
};

}  // namespace kelidon::betacode
