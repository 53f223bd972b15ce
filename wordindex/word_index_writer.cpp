#include "wordindex/word_index_writer.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "wordindex/form_tokenizer.h"
#include "wordindex/word_index.h"

namespace kelidon::wordindex {

namespace {

constexpr std::size_t kMinimumAuthorWorkList = 128;

void AppendBigEndian(std::uint64_t value, int bytes, std::string& out) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();  // a full disk shows at the last flush
  // The stream's failure state persists, so this one test covers the open, the write and the
  // close.
  return !file.fail();
}

}  // namespace

// The groups come out lowest first and are then appended in reverse: 482 gives E2, then 83, and is
// stored as 83 E2. The loop runs at least once, so 0 still gets a byte (80), without which a
// reader could not see where the entry starts. Nine groups hold the 63 bits of the largest value.
void WordIndexWriter::AppendFrequency(std::int64_t value, std::string& out) {
  char groups[10];
  int n = 0;
  std::uint64_t v = static_cast<std::uint64_t>(std::max<std::int64_t>(value, 0));
  do {
    groups[n++] = static_cast<char>(0x80 | (v & 0x7F));
    v >>= 7;
  } while (v != 0 && n < 9);
  while (n > 0) out += groups[--n];
}

void WordIndexWriter::AppendWorkEntry(std::int64_t step, std::int64_t count, std::string& out) {
  while (step > kMaxStep) {
    AppendWorkEntry(kMaxStep, 0, out);
    step -= kMaxStep;
  }
  count = std::max<std::int64_t>(count, 0);
  for (;;) {
    // A count past what an entry holds goes on in entries of step 0: the same pair again.
    const std::int64_t here = std::min(count, kMaxCount);
    const int in_head = here >= 1 && here <= 3 ? static_cast<int>(here) : 0;
    if (step <= 31) {
      out += static_cast<char>((step << 2) | in_head);
    } else {
      out += static_cast<char>(0x80 | ((step >> 8) << 2) | in_head);
      out += static_cast<char>(step & 0xFF);
    }
    if (in_head == 0) {
      if (here >= 1 && here <= 127) {
        out += static_cast<char>(here);
      } else {
        out += '\0';
        AppendBigEndian(static_cast<std::uint64_t>(here), 2, out);
      }
    }
    count -= here;
    if (count == 0) return;
    step = 0;
  }
}

std::string WordIndexWriter::PrefixOr(std::string_view prefix) const {
  if (!prefix.empty()) return std::string(prefix);
  return order_ == text::IndexOrder::kGreek ? "TLG" : "LAT";
}

bool WordIndexWriter::Build(const WordCounts& counts, WordIndexFiles& files,
                            std::string_view prefix) {
  files = WordIndexFiles{};
  error_.clear();
  forms_written_ = 0;
  occurrences_written_ = 0;
  const std::string p = PrefixOr(prefix);
  const auto fail = [&](std::string_view file, std::string what) {
    error_ = p + std::string(file) + ": " + std::move(what);
    return false;
  };
  const WordCounts::SortedForms sorted = counts.Sorted(order_);
  std::span<const WordCounts::Form> forms = sorted.forms;
  if (form_limit_ != 0 && forms.size() > form_limit_) forms = forms.first(form_limit_);
  if (forms.empty()) {
    error_ = "no word forms to index";
    return false;
  }

  // The author-work list: every pair that a kept form occurs in, ascending. The pairs are
  // few (the works of the corpus) while their mentions are millions, so each is marked
  // once rather than all mentions sorted.
  std::uint32_t highest = 0;
  for (const auto& f : forms)
    for (const auto& w : f.works) highest = std::max(highest, w.work);
  if (highest > AuthorWork(kMaxAuthorNumber, kMaxWorkNumber))
    return fail("AWLST.INX", "author " + std::to_string(highest >> 10) +
                                 " does not fit the 14 bits of a pair's author number");
  std::vector<bool> seen(std::size_t{highest} + 1, false);
  std::vector<std::uint32_t> pairs;
  for (const auto& f : forms) {
    for (const auto& w : f.works) {
      if (seen[w.work]) continue;
      seen[w.work] = true;
      pairs.push_back(w.work);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  for (const std::uint32_t v : pairs) AppendBigEndian(v, 3, files.author_work_list);
  // The number (from 1) of a pair, sought after the number of the form's previous work:
  // a form's works ascend, and the next one is mostly near, so the search gallops.
  const auto pair_number = [&pairs](std::uint32_t v, std::size_t after) {
    std::size_t from = after, span = 1;
    while (from + span < pairs.size() && pairs[from + span] < v) {
      from += span;
      span *= 2;
    }
    const auto end =
        pairs.begin() + static_cast<std::ptrdiff_t>(std::min(from + span + 1, pairs.size()));
    return static_cast<std::size_t>(
               std::lower_bound(pairs.begin() + static_cast<std::ptrdiff_t>(from), end, v) -
               pairs.begin()) +
           1;
  };

  std::vector<int> blocks_of_bucket(kBucketTableSize, 0);
  std::string& list = files.word_list;
  std::size_t block_start = 0;
  bool block_open = false;
  int block_bucket = -1;
  const auto close_block = [&] {
    list.resize(block_start + kWordBlockSize, '\0');
    block_start = list.size();
    block_open = false;
  };
  // One entry of the form and its record, in their files: its work entries `works` and
  // their occurrences `frequency`.
  std::string entry;
  const auto write_entry = [&](const WordCounts::Form& f, const std::string& works,
                               std::int64_t frequency, bool index_end) {
    if (works.size() > kLengthFieldLimit)
      return fail("WCNTS.INX", "the form '" + std::string(f.text) + "' needs " +
                                   std::to_string(works.size()) +
                                   " bytes for one work, more than a record's length holds (" +
                                   std::to_string(kLengthFieldLimit) + ")");
    const std::size_t record = files.counts.size();
    files.counts += '\0';
    if (works.size() < 0x80) {
      files.counts += static_cast<char>(works.size());
    } else {
      files.counts += static_cast<char>(0x80 | (works.size() >> 8));
      files.counts += static_cast<char>(works.size() & 0xFF);
    }
    files.counts += works;

    entry.clear();
    AppendFrequency(frequency, entry);
    entry += f.text;
    if (index_end) entry += static_cast<char>(kEndOfIndex);
    const int bucket = text::BucketOf(f.text, order_);
    if (block_open &&
        (bucket != block_bucket || list.size() + entry.size() > block_start + kWordBlockSize))
      close_block();
    if (!block_open) {
      if (++blocks_of_bucket[static_cast<std::size_t>(bucket)] > kMaxBlocksPerBucket)
        return fail("WLINX.INX", "bucket " + std::to_string(bucket) + " needs more than the " +
                                     std::to_string(kMaxBlocksPerBucket) +
                                     " word-list blocks its byte counts");
      if (record > 0xFFFFFFFFu)
        return fail("WCINX.INX", "word-list block " + std::to_string(list.size() / kWordBlockSize) +
                                     "'s records begin at byte " + std::to_string(record) + " of " +
                                     p + "WCNTS.INX, past what its 4 bytes hold");
      block_open = true;
      block_bucket = bucket;
      AppendBigEndian(record, 4, files.count_index);
    }
    list += entry;
    return true;
  };

  std::string works, one;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const WordCounts::Form& f = forms[i];
    for (const char c : f.text) {
      if (static_cast<unsigned char>(c) < 0x03 || static_cast<unsigned char>(c) >= 0x80)
        return fail("WLIST.INX", "the form '" + std::string(f.text) +
                                     "' holds a byte that a word list's forms cannot (0x03 to "
                                     "0x7F)");
    }
    if (f.text.empty() || f.text.size() > kMaxFormLength)
      return fail("WLIST.INX",
                  "a form is empty or longer than " + std::to_string(kMaxFormLength) + " bytes");

    // The form's work entries, a record each time the next would take the work list past
    // the limit; each record's steps count from 0.
    works.clear();
    std::size_t previous = 0, base = 0;
    std::int64_t in_record = 0, before = 0;
    for (const auto& [value, count] : f.works) {
      const std::size_t number = pair_number(value, previous);
      previous = number;
      one.clear();
      AppendWorkEntry(static_cast<std::int64_t>(number - base), count, one);
      if (!works.empty() && works.size() + one.size() > work_list_limit_) {
        if (!write_entry(f, works, in_record, false)) return false;
        before += in_record;
        works.clear();
        in_record = 0;
        one.clear();
        AppendWorkEntry(static_cast<std::int64_t>(number), count, one);
      }
      works += one;
      in_record += count;
      base = number;
    }
    // The last record takes what the counts of its works leave of the form's exact total.
    if (!write_entry(f, works, f.total - before, i + 1 == forms.size())) return false;
    ++forms_written_;
    occurrences_written_ += f.total;
  }
  close_block();
  // The readers refuse an author-work list below 128 bytes and read counts by 8192-byte
  // pages: both are filled up with zeros (pair 0 of work 0, bytes after the last record).
  while (files.author_work_list.size() < kMinimumAuthorWorkList)
    AppendBigEndian(0, 3, files.author_work_list);
  if (files.counts.size() < kWordBlockSize) files.counts.resize(kWordBlockSize, '\0');
  for (const int n : blocks_of_bucket) files.bucket_table += static_cast<char>(n);
  return true;
}

bool WordIndexWriter::Write(const WordCounts& counts, const std::filesystem::path& directory,
                            std::string_view prefix) {
  namespace fs = std::filesystem;
  WordIndexFiles files;
  if (!Build(counts, files, prefix)) return false;
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) {
    error_ = directory.string() + ": cannot be made (" + ec.message() + ")";
    return false;
  }
  const std::string p = PrefixOr(prefix);
  const std::pair<const char*, const std::string*> outputs[] = {
      {"WLIST.INX", &files.word_list},
      {"WLINX.INX", &files.bucket_table},
      {"WCINX.INX", &files.count_index},
      {"WCNTS.INX", &files.counts},
      {"AWLST.INX", &files.author_work_list}};
  constexpr std::size_t kFiles = std::size(outputs);
  struct Output {
    fs::path path, temporary, set_aside;
    bool written = false;  // the temporary
    bool moved = false;    // the earlier file, to set_aside
    bool placed = false;   // the temporary, to path
  };
  std::vector<Output> out(kFiles);
  for (std::size_t i = 0; i < kFiles; ++i) {
    out[i].path = directory / (p + outputs[i].first);
    out[i].temporary = out[i].path.string() + std::string(kPartSuffix);
    out[i].set_aside = out[i].path.string() + std::string(kOldSuffix);
  }
  // What a failure leaves: the earlier files back at their names, none of the new ones.
  const auto undo = [&](std::string why) {
    for (std::size_t i = kFiles; i-- > 0;) {
      std::error_code ignored;
      if (out[i].placed) fs::remove(out[i].path, ignored);
      if (out[i].moved) fs::rename(out[i].set_aside, out[i].path, ignored);
      if (out[i].written && !out[i].placed) fs::remove(out[i].temporary, ignored);
    }
    error_ = std::move(why);
    return false;
  };

  // Every file is written under a temporary name first, so that a failed or stopped run
  // leaves an earlier index as it was.
  for (std::size_t i = 0; i < kFiles; ++i) {
    if (!WriteFile(out[i].temporary, *outputs[i].second))
      return undo(out[i].path.string() + ": cannot be written");
    out[i].written = true;
  }
  // A name held by anything but a file (or a link to one) cannot take the new one.
  for (const Output& o : out) {
    const fs::file_status status = fs::status(o.path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
      return undo(o.path.string() + ": is not a file; the index was not written");
  }
  // Each earlier file is set aside before its new one takes its name, and put back if a
  // later one cannot: the index is the earlier one or the new one, never a mix.
  for (Output& o : out) {
    if (fs::exists(fs::symlink_status(o.path, ec))) {
      fs::rename(o.path, o.set_aside, ec);
      if (ec)
        return undo(o.path.string() + ": cannot be set aside as " +
                    o.set_aside.filename().string() + " (" + ec.message() +
                    "); the earlier index is as it was");
      o.moved = true;
    }
    fs::rename(o.temporary, o.path, ec);
    if (ec)
      return undo(o.path.string() + ": cannot be written (" + ec.message() +
                  "); the earlier index is as it was");
    o.placed = true;
  }
  for (const Output& o : out) {
    std::error_code ignored;
    if (o.moved) fs::remove(o.set_aside, ignored);
  }
  return true;
}

}  // namespace kelidon::wordindex
