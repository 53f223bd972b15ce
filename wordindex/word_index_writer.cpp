/*
 * Turns counted word forms into the five index files, first in memory and then on disk. Build
 * sorts the forms, cuts them to the limit and numbers the pairs they use; then one pass appends
 * each form's counts record and word-list entry together, so that the count index can note where a
 * block's first record begins. The bucket table follows when the blocks of each bucket are known.
 * Write calls Build and puts the results in place through temporary files. On failure error_ holds
 * the reason, and the strings filled by Build may hold only part of an index.
 */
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
    // The inner call gets exactly kMaxStep and so does not recurse further. A step of 10000
    // becomes FC FF 00 00 00 (step 8191, count 0) and then an entry of step 1809 with the real
    // count.
    AppendWorkEntry(kMaxStep, 0, out);
    step -= kMaxStep;
  }
  count = std::clamp<std::int64_t>(count, 0, kMaxCount);
  // Zero in the two low bits tells the reader that the count follows the head.
  const int in_head = count >= 1 && count <= 3 ? static_cast<int>(count) : 0;
  // A step of 31 is the largest that leaves bit 7 clear after the shift (7C); from 32 on, that bit
  // announces a second step byte. Step 40 with count 1 gives 81 28.
  if (step <= 31) {
    out += static_cast<char>((step << 2) | in_head);
  } else {
    out += static_cast<char>(0x80 | ((step >> 8) << 2) | in_head);
    out += static_cast<char>(step & 0xFF);
  }
  if (in_head != 0) return;
  if (count >= 1 && count <= 127) {
    out += static_cast<char>(count);
  } else {
    // A count of 0 also takes this long way, because a lone 00 is itself the mark for two count
    // bytes.
    out += '\0';
    AppendBigEndian(static_cast<std::uint64_t>(count), 2, out);
  }
}

bool WordIndexWriter::Build(const WordCounts& counts, WordIndexFiles& files) {
  files = WordIndexFiles{};
  error_.clear();
  forms_written_ = 0;
  occurrences_written_ = 0;
  // The span below looks into these sorted forms, so they have to live until Build returns.
  const WordCounts::SortedForms sorted = counts.Sorted(order_);
  std::span<const WordCounts::Form> forms = sorted.forms;
  // The cut comes before the pairs are gathered, so a work that occurs only in dropped forms gets
  // no pair number.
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
  // Tested before `seen` is sized from the highest value, so that a number out of range cannot ask
  // for an enormous table.
  if (highest > AuthorWork(kMaxAuthorNumber, kMaxWorkNumber)) {
    error_ = "an author or work number does not fit the author-work list";
    return false;
  }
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
    // Numbers count from 1 and indexes from 0, so `after` is already the index just past the
    // previous pair, and 0 starts at the front.
    std::size_t from = after, span = 1;
    // The jumps double until the value at the far end is no longer below v. For a pair at index 5
    // sought from 0, `from` goes to 1 and then 3, the span grows to 4, and the binary search
    // covers indexes 3 to 7.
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
  // Pads the open block with zeros to its full size, so that block n starts at n * 8192. It must
  // run only while a block is open, or it would append an empty one that no bucket counts.
  const auto close_block = [&] {
    list.resize(block_start + kWordBlockSize, '\0');
    block_start = list.size();
    block_open = false;
  };
  std::string entry, works;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const WordCounts::Form& f = forms[i];
    const bool last = i + 1 == forms.size();
    for (const char c : f.text) {
      // Such a byte would end the form early in DecodeWordBlock, and 0x01 would even pass for the
      // end of the index.
      if (static_cast<unsigned char>(c) < 0x03 || static_cast<unsigned char>(c) >= 0x80) {
        error_ = "the form '" + std::string(f.text) + "' holds a byte a word list cannot store";
        return false;
      }
    }
    if (f.text.empty() || f.text.size() > kMaxFormLength) {
      error_ = "a form is empty or longer than " + std::to_string(kMaxFormLength) + " bytes";
      return false;
    }

    // The counts record.
    works.clear();
    // Each record starts again from 0, so its first step is the pair number itself: pairs 3 and 7
    // give the steps 3 and 4.
    std::size_t previous = 0;
    for (const auto& [value, count] : f.works) {
      const std::size_t number = pair_number(value, previous);
      AppendWorkEntry(static_cast<std::int64_t>(number - previous), count, works);
      previous = number;
    }
    if (works.size() > kMaxWorkListLength) {
      error_ =
          "the form '" + std::string(f.text) + "' occurs in too many works for one counts record";
      return false;
    }
    // Taken before the record is appended, since the count index needs the offset of its first
    // byte.
    const std::size_t record = files.counts.size();
    files.counts += '\0';
    if (works.size() < 0x80) {
      files.counts += static_cast<char>(works.size());
    } else {
      files.counts += static_cast<char>(0x80 | (works.size() >> 8));
      files.counts += static_cast<char>(works.size() & 0xFF);
    }
    files.counts += works;

    // The word-list entry, in its bucket's blocks.
    entry.clear();
    AppendFrequency(f.total, entry);
    entry += f.text;
    // Added before the size test below, so the end byte counts towards the entry's length and
    // cannot fall outside the block.
    if (last) entry += static_cast<char>(kEndOfIndex);
    const int bucket = text::BucketOf(f.text, order_);
    // A change of bucket closes the block even when there is room, because the bucket table counts
    // whole blocks.
    if (block_open &&
        (bucket != block_bucket || list.size() + entry.size() > block_start + kWordBlockSize))
      close_block();
    if (!block_open) {
      // The bucket table stores this number in a single byte.
      if (++blocks_of_bucket[static_cast<std::size_t>(bucket)] > kMaxBlocksPerBucket) {
        error_ = "bucket " + std::to_string(bucket) + " needs more than " +
                 std::to_string(kMaxBlocksPerBucket) + " word-list blocks";
        return false;
      }
      block_open = true;
      block_bucket = bucket;
      // Written once per block, as it opens, so the count index has as many entries as the word
      // list has blocks.
      AppendBigEndian(record, 4, files.count_index);
    }
    list += entry;
    ++forms_written_;
    occurrences_written_ += f.total;
  }
  // There is at least one form, so the last block is still open here.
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
  WordIndexFiles files;
  if (!Build(counts, files)) return false;
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  const std::string p(prefix);
  const std::pair<const char*, const std::string*> outputs[] = {
      {"WLIST.INX", &files.word_list},
      {"WLINX.INX", &files.bucket_table},
      {"WCINX.INX", &files.count_index},
      {"WCNTS.INX", &files.counts},
      {"AWLST.INX", &files.author_work_list}};
  // Each file is written under a temporary name first and renamed only when all five
  // are complete, so that a failed or stopped run leaves an earlier index as it was.
  const auto temporary = [](const std::filesystem::path& path) {
    // The temporary file lies beside its target, so the rename stays within one directory.
    return std::filesystem::path(path.string() + std::string(kPartSuffix));
  };
  const auto remove_temporaries = [&] {
    for (const auto& output : outputs) {
      // A separate error code keeps `ec` intact for the message after a failed rename; a temporary
      // file that is already gone is no error.
      std::error_code ignored;
      std::filesystem::remove(temporary(directory / (p + output.first)), ignored);
    }
  };
  for (const auto& [suffix, bytes] : outputs) {
    const auto path = directory / (p + suffix);
    if (!WriteFile(temporary(path), *bytes)) {
      remove_temporaries();
      error_ = path.string() + ": cannot be written";
      return false;
    }
  }
  for (const auto& output : outputs) {
    const auto path = directory / (p + output.first);
    std::filesystem::rename(temporary(path), path, ec);
    if (ec) {
      remove_temporaries();
      error_ = path.string() + ": cannot be written (" + ec.message() + ")";
      return false;
    }
  }
  return true;
}

}  // namespace kelidon::wordindex
