/*
 * Turns a corpus directory into word counts. CountCorpus reads the author table, keeps the entries
 * whose keys yield an author number, and hands the list to CountInTurn or CountInParallel. Both
 * paths read a text through CountAuthor, which touches no member of the builder, and pass its
 * Outcome to Record, which updates the shared totals on the calling thread. In parallel, the
 * workers share a mutex, a window of authors and two condition variables with the calling thread,
 * which does the merging.
 */
#include "wordindex/index_builder.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "config/profile_file.h"
#include "config/user_profile.h"
#include "corpus/author_table.h"

namespace kelidon::wordindex {

int IndexBuilder::AuthorNumberOfKey(std::string_view key) {
  // The loops below index up to key[6], so the length is checked first.
  if (key.size() != 7) return -1;
  for (std::size_t i = 0; i < 3; ++i)
    if (key[i] < 'A' || key[i] > 'Z') return -1;
  int n = 0;
  for (std::size_t i = 3; i < 7; ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
    // Digits build up from the left: "0012" gives 0, 0, 1, 12. Four digits cannot exceed 9999, so
    // the int does not overflow.
    n = n * 10 + (key[i] - '0');
  }
  return n;
}

int IndexBuilder::DefaultJobs() {
  // The standard lets this call return 0 when the number is not known.
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

IndexBuilder::Outcome IndexBuilder::CountAuthor(const config::UserProfile& profile, int kind,
                                                const Author& author, TextForms& reader,
                                                WordCounts& counts, const std::atomic<bool>* stop) {
  Outcome out;
  // The reader's byte total runs on over all the texts it reads, so this author's share is the
  // difference taken after Read.
  const std::uint64_t before = reader.text_bytes();
  try {
    out.read = reader.Read(
        profile, kind, author.key,
        [&](std::span<const std::string_view> forms, int work) {
          counts.AddPadded(forms.data(), forms.size(), author.number, work);
        },
        stop);
    if (!out.read) out.error = reader.error();
  } catch (const std::bad_alloc&) {
    // Forms delivered before memory ran out stay in `counts`; the caller learns of the failure
    // only from the Outcome.
    out.read = false;
    out.error = author.key + ".TXT: not enough memory to count its forms";
  }
  out.bytes = reader.text_bytes() - before;
  if (!out.read) return out;
  // Read also returns true when stopped, so the flag is asked again here. A stop that comes just
  // after the last block marks the author incomplete too.
  out.complete = !(stop && stop->load());  // a text stopped in mid-read is not complete
  if (reader.short_tail() != 0 || reader.damaged_blocks().any())
    out.partial = {author.key, reader.short_tail(), reader.damaged_blocks()};
  return out;
}

bool IndexBuilder::Record(Outcome& outcome) {
  // Bytes are added even for a text that failed or was stopped, while authors_ grows only for
  // complete ones.
  text_bytes_ += outcome.bytes;
  if (!outcome.read) {
    error_ = outcome.error;
    return false;
  }
  if (!outcome.partial.stem.empty()) partial_texts_.push_back(std::move(outcome.partial));
  if (outcome.complete) ++authors_;
  return true;
}

bool IndexBuilder::CountText(const config::UserProfile& profile, int kind, std::string_view stem,
                             int author_number, const std::atomic<bool>* stop) {
  Outcome outcome =
      CountAuthor(profile, kind, {std::string(stem), author_number}, reader_, counts_, stop);
  return Record(outcome);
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
  std::vector<Author> authors;
  for (int entry = 0; entry < table.entry_count(); ++entry) {
    std::string key = table.entry_key(entry);
    const int author = AuthorNumberOfKey(key);
    // Drops the -1 of keys that are no author's, and numbers above the limit.
    if (author >= 0 && author <= kMaxAuthorNumber) authors.push_back({std::move(key), author});
  }
  if (jobs_ > 1 && authors.size() > 1)
    return CountInParallel(profile, corpus::kAutoSelect, authors, progress, stop);
  return CountInTurn(profile, corpus::kAutoSelect, authors, progress, stop);
}

bool IndexBuilder::CountInTurn(const config::UserProfile& profile, int kind,
                               const std::vector<Author>& authors,
                               const std::function<void(std::string_view key)>& progress,
                               const std::atomic<bool>* stop) {
  for (const Author& author : authors) {
    // A stop is no failure: the loop ends and the result is still true.
    if (stop && stop->load()) break;
    if (progress) progress(author.key);
    if (!CountText(profile, kind, author.key, author.number, stop)) return false;
  }
  return true;
}

bool IndexBuilder::CountInParallel(const config::UserProfile& profile, int kind,
                                   const std::vector<Author>& authors,
                                   const std::function<void(std::string_view key)>& progress,
                                   const std::atomic<bool>* stop) {
  const std::size_t n = authors.size();
  const std::size_t workers = std::min(static_cast<std::size_t>(jobs_), n);
  // What the counted authors hold while they wait for their turn stays bounded.
  const std::size_t ahead = 2 * workers;
  std::mutex mutex;
  std::condition_variable counted;  // a worker finished an author
  std::condition_variable joined;   // an author joined the whole, or the run ends
  std::vector<std::unique_ptr<AuthorCount>> done(n);
  std::vector<char> ready(n, 0);  // done[i] is set, or null when it could not be made
  std::size_t next = 0, joins = 0;
  bool ending = false;

  const auto work = [&] {
    TextForms reader(order_);
    for (;;) {
      std::size_t i;
      {
        std::unique_lock lock(mutex);
        // The calling thread waits for author i while joins equals i, so that author is always
        // inside the window and the two sides cannot block each other.
        joined.wait(lock, [&] { return ending || next >= n || next < joins + ahead; });
        if (ending || next >= n) return;
        i = next++;
      }
      std::unique_ptr<AuthorCount> count;
      try {
        count = std::make_unique<AuthorCount>();
        // Runs without the lock: the reader and the counts belong to this worker alone.
        count->outcome = CountAuthor(profile, kind, authors[i], reader, count->counts, stop);
      } catch (const std::bad_alloc&) {
        // A null count, once marked ready, tells the calling thread that memory ran out for this
        // author.
        count.reset();
      }
      {
        std::lock_guard lock(mutex);
        done[i] = std::move(count);
        ready[i] = 1;
      }
      counted.notify_all();
    }
  };
  std::vector<std::thread> threads;
  // Must run before the locals the threads refer to go away. `ending` is set under the mutex so
  // that a worker about to sleep cannot miss it; a worker in mid-author finishes that author
  // first.
  const auto end_run = [&] {
    {
      std::lock_guard lock(mutex);
      ending = true;
    }
    joined.notify_all();
    for (std::thread& t : threads) t.join();
  };
  try {
    for (std::size_t w = 0; w < workers; ++w) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // The threads the system gave count; with none, the authors are counted here.
    if (threads.empty()) return CountInTurn(profile, kind, authors, progress, stop);
  }

  bool sound = true;
  try {
    for (std::size_t i = 0; i < n; ++i) {
      std::unique_ptr<AuthorCount> count;
      {
        std::unique_lock lock(mutex);
        counted.wait(lock, [&] { return ready[i] != 0; });
        count = std::move(done[i]);
      }
      if (stop && stop->load()) break;
      if (progress) progress(authors[i].key);
      // Asked again because `progress` may itself have set the flag.
      if (stop && stop->load()) break;
      if (!count) {
        error_ = authors[i].key + ".TXT: not enough memory to count its forms";
        sound = false;
        break;
      }
      if (!Record(count->outcome)) {
        sound = false;
        break;
      }
      // An author stopped in mid-text does not join (the run ends at it).
      if (!count->outcome.complete) break;
      // The first counts are taken over by a move, which spares a merge into an empty whole.
      if (counts_.form_count() == 0)
        counts_ = std::move(count->counts);
      else
        counts_.Merge(count->counts);
      // Freed before joins grows, so that a worker let in by the new place does not add to memory
      // still held here.
      count.reset();
      {
        std::lock_guard lock(mutex);
        ++joins;
      }
      joined.notify_all();
    }
  } catch (...) {
    // Destroying a thread that was not joined would terminate the program, so the workers are
    // ended before the exception goes on.
    end_run();
    throw;
  }
  end_run();
  return sound;
}

}  // namespace kelidon::wordindex
