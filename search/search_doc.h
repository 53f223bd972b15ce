#pragma once
// The search document: its chosen authors, string and mode, the authors with the hits
// of its last run, and the page its window shows. It is kept as a .SCH file:
//
//   05 "LOGOS"           search string
//   00 00 00 00          mode
//   00 00 00 00          reserved, always 0
//   01 00 00 00          completed: the last run ended without a fault
//   start, end           times of the last run, 32-bit seconds since 1970
//   04 00 00 00          detail level of the last run
//   01                   results follow (00: none, and the file ends here)
//   ...                  the result authors as an object array (search/author_archive.h)
//
// The chosen authors, the page and the pending flag are not kept.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/regular_file.h"
#include "search/author_archive.h"
#include "text/cauthor.h"

namespace kelidon::config {
class UserProfile;
}

namespace kelidon::text {
class TextServices;
}

namespace kelidon::search {

// Update values the document sends its views.
inline constexpr int kResultsDiscarded = 0x10010;

// The pages of the search window.
inline constexpr int kAuthorListPage = 0;
inline constexpr int kStringPage = 1;
inline constexpr int kResultsPage = 2;
inline constexpr int kPageCount = 3;

// A .SCH file larger than this is refused as damaged without being read.
inline constexpr std::uintmax_t kMaxDocumentBytes = std::uintmax_t{64} << 20;

// What a view of the document implements to hear of its changes.
class SearchDocListener {
 public:
  virtual ~SearchDocListener() = default;
  // `author` is the author the update concerns, or null.
  virtual void Update(int value, text::Cauthor* author) = 0;
};

// The window that shows the document's pages.
class SearchPageFrame {
 public:
  virtual ~SearchPageFrame() = default;
  virtual void show_page(int page) = 0;
};

class Csearch_doc {
 public:
  // A new document: both times are the time of its creation, the author page is shown.
  Csearch_doc(text::TextServices* owner, const config::UserProfile* settings);
  Csearch_doc(text::TextServices* owner, const config::UserProfile* settings,
              std::uint32_t created);
  Csearch_doc(const Csearch_doc&) = delete;
  Csearch_doc& operator=(const Csearch_doc&) = delete;

  text::TextServices* Owner() const { return owner_; }
  const config::UserProfile* Settings() const { return settings_; }

  // ---- The chosen authors. ----
  // Stores the string (Beta Code, as the search-string page's field gives it: its Greek
  // keys type the letters Beta Code names, so χ is X and ξ is C, for Greek authors too) and
  // the mode, clears the reserved value and the completed flag and marks the search pending.
  void set_spec(std::string_view search_string, int mode);
  // Appends a new author to the chosen authors; its index, or -1 when it holds kMaxAuthors.
  int add_spec_author(std::string_view display_name, std::string_view file_stem, int corpus_kind,
                      int latin);
  void clear_spec() { spec_.clear(); }
  // With chosen authors the result authors are deleted; without them they lose their hits
  // and become the chosen authors, so that the same authors can be searched again. The
  // views hear kResultsDiscarded either way. The number of hits removed.
  int discard_results();

  const std::string& SearchString() const { return search_string_; }
  int Mode() const { return mode_; }
  std::int32_t Reserved() const { return reserved_; }
  bool SearchPending() const { return search_pending_; }
  void SetSearchPending(bool pending) { search_pending_ = pending; }

  // ---- The authors. ----
  AuthorArray& Results() { return results_; }
  const AuthorArray& Results() const { return results_; }
  AuthorArray& Spec() { return spec_; }
  const AuthorArray& Spec() const { return spec_; }
  int ResultAuthorCount() const { return static_cast<int>(results_.size()); }
  int SpecAuthorCount() const { return static_cast<int>(spec_.size()); }
  // True when results and chosen authors hold the same authors in the same order.
  bool SameAuthors() const;
  int TotalHits() const;
  // The script of the first author of the results, else of the chosen authors (0 Greek);
  // -1 when there is no author.
  int LatinFlag() const;

  // ---- The last run. ----
  // Every hit the last run found, the results keeping at most the first 4000 of them; -1
  // when unknown (a document read from a file holds its kept hits alone).
  std::int64_t HitsFound() const { return hits_found_; }
  void SetHitsFound(std::int64_t hits) { hits_found_ = hits; }
  bool Completed() const { return completed_ != 0; }
  void SetCompleted(bool completed) { completed_ = completed ? 1 : 0; }
  int DetailLevel() const { return detail_level_; }
  void SetDetailLevel(int detail) { detail_level_ = detail; }
  std::uint32_t StartTime() const { return start_time_; }
  std::uint32_t EndTime() const { return end_time_; }
  void SetStartTime(std::uint32_t seconds) { start_time_ = seconds; }
  void SetEndTime(std::uint32_t seconds) { end_time_ = seconds; }
  // End minus start as "%H:%M:%S", whole days dropped: "00:01:05". An end before the start
  // gives "00:00:00".
  std::string elapsed_text() const;

  // ---- Pages and views. ----
  int CurrentPage() const { return current_page_; }
  // 0 <= page < kPageCount: the frame shows it and it becomes the current page; true. Any
  // other page changes nothing; false.
  bool go_to_page(int page);
  bool next_page() { return go_to_page(current_page_ + 1); }
  bool previous_page() { return go_to_page(current_page_ - 1); }
  void SetFrame(SearchPageFrame* frame) { frame_ = frame; }
  void AddListener(SearchDocListener* listener);
  void RemoveListener(SearchDocListener* listener);
  void NotifyListeners(int value, text::Cauthor* author);

  // ---- The .SCH file. ----
  // kArchiveOk, or kArchiveFileError when the stream fails, kArchiveNoMemory.
  int Save(std::ostream& out) const;
  int SaveFile(const std::filesystem::path& path) const;
  std::vector<std::uint8_t> SaveBytes() const;
  // The file's fields and result authors replace the document's, and the chosen authors
  // and the pending flag are cleared, only when the whole file loads: kArchiveOk. Else
  // the document stays as it was and the result is kArchiveDamaged (also for a file over
  // kMaxDocumentBytes), kArchiveFileError or kArchiveNoMemory. LoadFile tells in `problem`
  // why a file gave kArchiveFileError: not found, not a regular file, cannot be read.
  int Load(std::istream& in);
  int LoadFile(const std::filesystem::path& path, config::FileProblem* problem = nullptr);
  int LoadBytes(std::span<const std::uint8_t> bytes);
  // Opening a .SCH file: LoadFile, then the results page on success.
  int Open(const std::filesystem::path& path);

 private:
  text::TextServices* owner_;
  const config::UserProfile* settings_;
  std::string search_string_;
  std::int32_t mode_ = 0;
  std::int32_t reserved_ = 0;
  std::int32_t completed_ = 0;
  int current_page_ = kAuthorListPage;
  std::uint32_t start_time_;
  std::int64_t hits_found_ = -1;
  std::uint32_t end_time_;
  bool search_pending_ = false;
  std::int32_t detail_level_ = 0;
  AuthorArray results_;
  AuthorArray spec_;
  SearchPageFrame* frame_ = nullptr;
  std::vector<SearchDocListener*> listeners_;
};

}  // namespace kelidon::search
