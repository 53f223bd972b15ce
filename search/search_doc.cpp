/*
 * Holds one search's request and outcome and turns both to and from the bytes of a .SCH file.
 * Authors to be searched sit in spec_ and authors with hits in results_; discard_results can hand
 * the second list back to the first for another run. Every way of saving goes through SaveBytes
 * and every way of loading ends in LoadBytes, so those two must read and write the same fields in
 * the same order. A load fills a separate LoadedDocument first and touches the document only when
 * nothing more can fail.
 */
#include "search/search_doc.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <istream>
#include <new>
#include <ostream>

namespace kelidon::search {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// Load checks the size limit after each piece of this size, so an oversized stream is given up at
// most one piece past the limit.
constexpr std::size_t kReadChunk = 64 * 1024;

std::uint32_t Now() {
  return static_cast<std::uint32_t>(std::time(nullptr));
}

// The saved fields of a document, loaded apart so that a failed load changes nothing.
struct LoadedDocument {
  std::string search_string;
  std::int32_t mode = 0;
  std::int32_t reserved = 0;
  std::int32_t completed = 0;
  std::uint32_t start_time = 0;
  std::uint32_t end_time = 0;
  std::int32_t detail_level = 0;
  // Owns the authors read so far, so a load that fails halfway frees them with this struct.
  AuthorArray results;
};

}  // namespace

// The clock is read once here, so both times start out exactly equal and elapsed_text gives
// "00:00:00" until a run sets them.
Csearch_doc::Csearch_doc(text::TextServices* owner, const config::UserProfile* settings)
    : Csearch_doc(owner, settings, Now()) {}

Csearch_doc::Csearch_doc(text::TextServices* owner, const config::UserProfile* settings,
                         std::uint32_t created)
    : owner_(owner), settings_(settings), start_time_(created), end_time_(created) {}

// ---- The chosen authors. ----

void Csearch_doc::set_spec(std::string_view search_string, int mode) {
  search_string_ = std::string(search_string);
  mode_ = mode;
  reserved_ = 0;
  completed_ = 0;
  search_pending_ = true;
}

int Csearch_doc::add_spec_author(std::string_view display_name, std::string_view file_stem,
                                 int corpus_kind, int latin) {
  if (spec_.size() >= kMaxAuthors) return -1;
  spec_.push_back(std::make_unique<text::Cauthor>(std::string(display_name), std::string(file_stem),
                                                  corpus_kind, 0, 0, latin, owner_, settings_));
  return static_cast<int>(spec_.size()) - 1;
}

int Csearch_doc::discard_results() {
  // Counted first, because both branches below remove the hits being counted.
  const int removed = TotalHits();
  if (!spec_.empty()) {
    results_.clear();
  } else {
    // The hits must go before the move, or the chosen authors would start the next search still
    // carrying old ones.
    for (auto& author : results_) author->ClearResults();
    spec_ = std::move(results_);
    // A moved-from container is only promised to be in some valid state; the clear makes it surely
    // empty.
    results_.clear();
  }
  // Sent last, so a view that reads the document inside Update sees both lists in their final
  // state.
  NotifyListeners(kResultsDiscarded, nullptr);
  return removed;
}

// ---- The authors. ----

bool Csearch_doc::SameAuthors() const {
  // Equal sizes also make the shared index into spec_ below valid.
  if (results_.size() != spec_.size()) return false;
  for (std::size_t i = 0; i < results_.size(); ++i) {
    if (results_[i]->Differs(spec_[i].get()) != 0) return false;
  }
  return true;
}

int Csearch_doc::TotalHits() const {
  int total = 0;
  for (const auto& author : results_) total += static_cast<int>(author->Results().size());
  return total;
}

int Csearch_doc::LatinFlag() const {
  if (!results_.empty()) return results_.front()->Script();
  if (!spec_.empty()) return spec_.front()->Script();
  return -1;
}

// ---- The last run. ----

std::string Csearch_doc::elapsed_text() const {
  // Both times are widened before the subtraction: in unsigned 32-bit arithmetic an end before the
  // start would wrap to a huge span instead of going negative and being raised to 0.
  const std::int64_t span = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(end_time_) - static_cast<std::int64_t>(start_time_));
  // A span of 90065 seconds leaves 3665 here, which prints as "01:01:05".
  const std::int64_t in_day = span % kSecondsPerDay;
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", static_cast<int>(in_day / 3600),
                static_cast<int>(in_day / 60 % 60), static_cast<int>(in_day % 60));
  return text.data();
}

// ---- Pages and views. ----

bool Csearch_doc::go_to_page(int page) {
  // next_page on the last page asks for 3 and previous_page on the first asks for -1; both rely on
  // being refused here.
  if (page < 0 || page >= kPageCount) return false;
  // The frame is called before current_page_ changes, so CurrentPage() still gives the old page
  // inside show_page. Without a frame the page changes all the same.
  if (frame_) frame_->show_page(page);
  current_page_ = page;
  return true;
}

void Csearch_doc::AddListener(SearchDocListener* listener) {
  // A view added twice is kept once, so it hears each update once and a single RemoveListener is
  // enough.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

// The list holds plain pointers it does not own, so a view must be removed before it is destroyed.
void Csearch_doc::RemoveListener(SearchDocListener* listener) {
  std::erase(listeners_, listener);
}

// Update must not add or remove listeners, since that would invalidate the iteration running here.
void Csearch_doc::NotifyListeners(int value, text::Cauthor* author) {
  for (SearchDocListener* listener : listeners_) listener->Update(value, author);
}

// ---- The .SCH file. ----

std::vector<std::uint8_t> Csearch_doc::SaveBytes() const {
  ArchiveWriter out;
  out.WriteString(search_string_);
  out.WriteInt32(mode_);
  out.WriteInt32(reserved_);
  out.WriteInt32(completed_);
  out.WriteUint32(start_time_);
  out.WriteUint32(end_time_);
  out.WriteInt32(detail_level_);
  out.WriteByte(results_.empty() ? 0 : 1);
  if (!results_.empty()) StoreAuthors(out, results_);
  return out.TakeBytes();
}

int Csearch_doc::Save(std::ostream& out) const {
  try {
    // The whole file is built in memory before the first write, so running out of memory leaves
    // the stream untouched.
    const std::vector<std::uint8_t> bytes = SaveBytes();
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes are pushed out now, so that a write error shows in the stream state tested
    // below.
    out.flush();
  } catch (const std::bad_alloc&) {
    return kArchiveNoMemory;
  }
  return out ? kArchiveOk : kArchiveFileError;
}

int Csearch_doc::SaveFile(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return kArchiveFileError;
  return Save(out);
}

int Csearch_doc::LoadBytes(std::span<const std::uint8_t> bytes) {
  // Load and LoadFile have their own limit, but callers can also pass bytes straight in.
  if (bytes.size() > kMaxDocumentBytes) return kArchiveDamaged;
  try {
    ArchiveReader in(bytes);
    LoadedDocument loaded;
    loaded.search_string = in.ReadString();
    loaded.mode = in.ReadInt32();
    loaded.reserved = in.ReadInt32();
    loaded.completed = in.ReadInt32();
    loaded.start_time = in.ReadUint32();
    loaded.end_time = in.ReadUint32();
    loaded.detail_level = in.ReadInt32();
    const bool results_present = in.ReadByte() != 0;
    // The reads above are not checked one by one; this single test covers them and comes before
    // the results flag is acted on.
    if (in.Failed()) return kArchiveDamaged;
    if (results_present) {
      AuthorLoader authors(in, owner_, settings_);
      if (authors.LoadAuthors(&loaded.results) != kArchiveOk) return kArchiveDamaged;
    }
    // From here on there are only moves, plain assignments and a clear, so the document cannot end
    // up half replaced.
    search_string_ = std::move(loaded.search_string);
    mode_ = loaded.mode;
    reserved_ = loaded.reserved;
    completed_ = loaded.completed;
    start_time_ = loaded.start_time;
    end_time_ = loaded.end_time;
    detail_level_ = loaded.detail_level;
    results_ = std::move(loaded.results);
    spec_.clear();
    search_pending_ = false;
  } catch (const std::bad_alloc&) {
    return kArchiveNoMemory;
  }
  return kArchiveOk;
}

int Csearch_doc::Load(std::istream& in) {
  std::vector<std::uint8_t> bytes;
  try {
    std::array<char, kReadChunk> chunk;
    // The last, short read sets the end and fail flags, but gcount still tells how many bytes it
    // brought; they are appended before the loop ends.
    while (in) {
      in.read(chunk.data(), chunk.size());
      const auto got = static_cast<std::size_t>(in.gcount());
      if (bytes.size() + got > kMaxDocumentBytes) return kArchiveDamaged;
      bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
    }
  } catch (const std::bad_alloc&) {
    return kArchiveNoMemory;
  }
  // Only bad() marks a real read error. Reading to the end sets the fail flag as well, so testing
  // that would reject complete streams.
  if (in.bad()) return kArchiveFileError;
  return LoadBytes(bytes);
}

int Csearch_doc::LoadFile(const std::filesystem::path& path, config::FileProblem* problem) {
  std::string bytes;
  config::FileProblem read;
  try {
    read = config::ReadWholeFile(path, kMaxDocumentBytes, bytes);
  } catch (const std::bad_alloc&) {
    return kArchiveNoMemory;
  }
  // Filled in on success too, but not when memory ran out above.
  if (problem) *problem = read;
  // Reported as damaged to agree with Load and LoadBytes, which give the same status for too many
  // bytes.
  if (read.kind == config::FileProblem::kTooLarge) return kArchiveDamaged;
  if (read.kind != config::FileProblem::kNone) return kArchiveFileError;
  return LoadBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

int Csearch_doc::Open(const std::filesystem::path& path) {
  const int status = LoadFile(path);
  if (status == kArchiveOk) go_to_page(kResultsPage);
  return status;
}

}  // namespace kelidon::search
