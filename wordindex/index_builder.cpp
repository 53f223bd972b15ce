#include "wordindex/index_builder.h"

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"

namespace kelidon::wordindex {

int IndexBuilder::AuthorNumberOfKey(std::string_view key) {
  if (key.size() != 7) return -1;
  for (std::size_t i = 0; i < 3; ++i)
    if (key[i] < 'A' || key[i] > 'Z') return -1;
  int n = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

bool IndexBuilder::CountText(const config::UserProfile& profile, int kind, std::string_view stem,
                             int author_number, const std::atomic<bool>* stop) {
  const bool read = reader_.Read(
      profile, kind, stem,
      [&](std::span<const std::string_view> forms, int work) {
        counts_.AddPadded(forms.data(), forms.size(), author_number, work);
      },
      stop);
  if (!read) {
    error_ = reader_.error();
    return false;
  }
  if (reader_.short_tail() != 0 || reader_.damaged_blocks().any())
    partial_texts_.push_back({std::string(stem), reader_.short_tail(), reader_.damaged_blocks()});
  if (!(stop && stop->load())) ++authors_;  // a text stopped in mid-read is not complete
  return true;
}

bool IndexBuilder::CountCorpus(const std::filesystem::path& directory,
                               const std::function<void(std::string_view key)>& progress,
                               const std::atomic<bool>* stop) {
  config::UserProfile profile{config::ProfileFiles(directory)};
  profile.SetAutoselectionLocation(directory.string());
  corpus::AuthorTable table(profile, corpus::kAutoSelect, /*open_now=*/true, /*verify=*/false);
  if (table.status() != corpus::kUsable) {
    error_ = (directory / "AUTHTAB.DIR").string() + ": cannot be read (status " +
             std::to_string(table.status()) + ")";
    return false;
  }
  table_damage_ = table.damage();
  table_path_ = table.file().path();
  for (int entry = 0; entry < table.entry_count(); ++entry) {
    if (stop && stop->load()) break;
    const std::string key = table.entry_key(entry);
    const int author = AuthorNumberOfKey(key);
    if (author < 0 || author > kMaxAuthorNumber) continue;
    if (progress) progress(key);
    if (!CountText(profile, corpus::kAutoSelect, key, author, stop)) return false;
  }
  return true;
}

}  // namespace kelidon::wordindex
