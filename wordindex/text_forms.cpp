#include "wordindex/text_forms.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "config/user_profile.h"
#include "corpus/record_file.h"
#include "text/text_file.h"
#include "wordindex/word_counts.h"

namespace kelidon::wordindex {

namespace {

constexpr std::int64_t kBlock = static_cast<std::int64_t>(corpus::kBlockSize);

// The end of a run of ID bytes that are all bare steps of the levels z to n (high nybble
// 8 to D, low nybble 0 to 7: "z := z + 1" 80, "v := 3" C3): such a run cannot change the
// work (level b) nor raise a flag, and most lines begin with one. `p` when the run holds
// any other byte (an operand, an escape to a further level, a flag).
std::size_t EndOfBareSteps(std::span<const unsigned char> bytes, std::size_t p) {
  std::size_t q = p;
  while (q < bytes.size() && bytes[q] >= 0x80 && bytes[q] < 0xE0 && (bytes[q] & 0x0F) < 8) ++q;
  return q == bytes.size() || !(bytes[q] & 0x80) ? q : p;
}

// Keeps a text open across its chunk reads, which would otherwise open and close it each.
class OpenWhileCounting {
 public:
  explicit OpenWhileCounting(corpus::LocatedFile& file) : file_(file) {
    opened_ = !file_.is_open() && file_.open_now();
  }
  ~OpenWhileCounting() {
    if (opened_) file_.close_now();
  }
  OpenWhileCounting(const OpenWhileCounting&) = delete;
  OpenWhileCounting& operator=(const OpenWhileCounting&) = delete;

 private:
  corpus::LocatedFile& file_;
  bool opened_ = false;
};

}  // namespace

bool TextForms::Read(const config::UserProfile& profile, int kind, std::string_view stem,
                     const Batch& batch, const std::atomic<bool>* stop) {
  short_tail_ = 0;
  damaged_blocks_ = {};
  lines_.Reset();
  text::TextFile file(profile, std::string(stem) + ".TXT", kind);
  corpus::RecordFile& records = file.Records();
  if (file.Status() != corpus::kUsable) {
    error_ = std::string(stem) + ".TXT: " +
             (file.Problem().kind != config::FileProblem::kNone ? file.Problem().Describe()
                                                                : "not found");
    return false;
  }
  const std::int64_t size = records.size();
  if (size < 0) {
    error_ = std::string(stem) + ".TXT: cannot be read";
    return false;
  }
  text_bytes_ += static_cast<std::uint64_t>(size);
  const OpenWhileCounting open(records.file());
  const std::int64_t blocks = (size + kBlock - 1) / kBlock;
  for (std::int64_t block = 0; block < blocks; ++block) {
    if (stop && stop->load()) {
      EndText(batch);
      return true;  // the author is not complete
    }
    // Blocks are read by chunks of eight; a block not whole in the file is not read.
    const std::int64_t start = block * kBlock;
    const auto holds_block = [&] {
      return records.status() == corpus::kUsable && start >= records.page_start() &&
             start + kBlock <= records.page_start() + static_cast<std::int64_t>(records.loaded());
    };
    if (!holds_block()) records.load(start, text::TextFile::kChunkSize);
    if (!holds_block()) {
      if (block + 1 == blocks) {  // a short last block holds no whole lines
        short_tail_ = size - start;
        break;
      }
      error_ = std::string(stem) + ".TXT: block " + std::to_string(block) + " cannot be read";
      EndText(batch);
      return false;
    }
    const std::size_t from = static_cast<std::size_t>(start - records.page_start());
    if (!ReadBlock(std::span(records.data() + from, corpus::kBlockSize), batch))
      damaged_blocks_.Note("block " + std::to_string(block) +
                           " holds a broken citation run; its lines after it are not counted");
  }
  EndText(batch);
  return true;
}

bool TextForms::ReadBlock(std::span<const unsigned char> block, const Batch& batch) {
  const std::size_t size = std::min(block.size(), corpus::kBlockSize);
  std::memcpy(block_.data(), block.data(), size);
  const std::span bytes(reinterpret_cast<const unsigned char*>(block_.data()), size);
  // The lines as TextFile reads them (see text_file.h), but the citation state hears only
  // the runs that may change the work: the index needs nothing else of a citation.
  state_.Clear();
  int work = state_.NumberOf('b');
  // The block's bytes are classed once for all its lines.
  lines_.Mark({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  const auto tell_held = [&](std::string_view form, int held_work, std::size_t) {
    AddJoined(form, held_work, work, batch);
  };
  bool damaged = false;
  std::size_t p = 0;
  while (p < bytes.size() && bytes[p] != 0) {
    if (!(bytes[p] & 0x80)) {
      // Text without ID bytes before it (damage): it belongs to no line.
      p = corpus::EndOfRecordText(bytes, p);
      continue;
    }
    std::size_t text_start = EndOfBareSteps(bytes, p);
    if (text_start == p) {
      const text::IdRun run = state_.Apply(bytes, p);
      if (run.AnyFlag()) {
        damaged = run.error;
        // The block's end is no line's end; the text's end and a broken run are: what
        // follows them is no neighbour of the lines before.
        if (run.end_of_text || run.error) lines_.Break(tell_held);
        break;
      }
      text_start = run.end;
      const int next = state_.NumberOf('b');
      // A word hyphenated at another work's end does not go on in this one.
      if (const int* held = lines_.held(); held && *held != next) lines_.Break(tell_held);
      if (next != work) Deliver(batch, work);
      work = next;
    }
    const std::size_t end = corpus::EndOfRecordText(bytes, text_start);
    if (work >= 0 && work <= kMaxWorkNumber) {
      const std::string_view line(reinterpret_cast<const char*>(bytes.data()) + text_start,
                                  end - text_start);
      // A form written as it stands is a view into the block, which lasts until the batch
      // is delivered; any other lasts only until the next, so it is copied out.
      const std::less_equal<const char*> not_after;
      lines_.Line(
          text_start, end, [&](std::size_t) { return work; },
          [&](std::string_view form, std::size_t, std::size_t) {
            if (not_after(line.data(), form.data()) &&
                not_after(form.data() + form.size(), line.data() + line.size())) {
              views_.push_back(form);
              return;
            }
            if (form.size() > forms_.size() - kSlack - forms_used_) Deliver(batch, work);
            char* to = forms_.data() + forms_used_;
            std::copy(form.begin(), form.end(), to);
            forms_used_ += form.size();
            views_.emplace_back(to, form.size());
          },
          tell_held);
    }
    p = end;
  }
  Deliver(batch, work);
  return !damaged;
}

void TextForms::AddJoined(std::string_view form, int form_work, int work, const Batch& batch) {
  // In the batch of the block's lines of `work`, or in one of its own when the word is
  // another work's (the last of the block before).
  if (form_work != work) Deliver(batch, work);
  if (form.size() > forms_.size() - kSlack - forms_used_) Deliver(batch, form_work);
  char* to = forms_.data() + forms_used_;
  std::copy(form.begin(), form.end(), to);
  forms_used_ += form.size();
  views_.emplace_back(to, form.size());
  if (form_work != work) Deliver(batch, form_work);
}

void TextForms::EndText(const Batch& batch) {
  lines_.Break([&](std::string_view form, int work, std::size_t) {
    AddJoined(form, work, work, batch);
    Deliver(batch, work);
  });
}

void TextForms::Deliver(const Batch& batch, int work) {
  if (!views_.empty()) batch(views_, work);
  views_.clear();
  forms_used_ = 0;
}

}  // namespace kelidon::wordindex
