#include "wordindex/index_builder.h"

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"
#include "text/text_file.h"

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
  text::TextFile file(profile, std::string(stem) + ".TXT", kind);
  corpus::RecordFile& records = file.Records();
  if (file.Status() != corpus::kUsable) {
    error_ = std::string(stem) + ".TXT: not found";
    return false;
  }
  const std::int64_t size = records.size();
  if (size < 0) {
    error_ = std::string(stem) + ".TXT: cannot be read";
    return false;
  }
  text_bytes_ += static_cast<std::uint64_t>(size);
  const std::int64_t blocks = (size + 8191) / 8192;
  text::CitationState state;
  for (std::int64_t block = 0; block < blocks; ++block) {
    if (stop && stop->load()) return true;
    const int status = file.ForEachLine(block, state, [&](const text::TextLine& line) {
      const int work = state.NumberOf('b');
      if (work < 0 || work > kMaxWorkNumber) return true;
      const std::int64_t from = line.text - records.page_start();
      const std::int64_t to = line.end - records.page_start();
      if (from < 0 || to < from || to > static_cast<std::int64_t>(records.loaded())) return true;
      const std::string_view text(reinterpret_cast<const char*>(records.data()) + from,
                                  static_cast<std::size_t>(to - from));
      // The forms of the line are counted together (see WordCounts::AddAll); the
      // tokenizer's view of a form lasts only until the next, so they are copied out.
      line_forms_.clear();
      line_ends_.clear();
      tokenizer_.ForEachForm(text, [&](std::string_view form, std::size_t, std::size_t) {
        line_forms_.append(form);
        line_ends_.push_back(line_forms_.size());
      });
      views_.clear();
      std::size_t begin = 0;
      for (const std::size_t end : line_ends_) {
        views_.emplace_back(line_forms_.data() + begin, end - begin);
        begin = end;
      }
      counts_.AddAll(views_.data(), views_.size(), author_number, work);
      return true;
    });
    if (status != corpus::kUsable && block + 1 < blocks) {
      error_ = std::string(stem) + ".TXT: block " + std::to_string(block) + " cannot be read";
      return false;
    }
  }
  ++authors_;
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
