#pragma once
// Lines in from standard input and records out to standard output, a block at a time, for
// the commands that take or give many lines in one run (convert, word -).

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::cli {

// The lines of an input, read a block at a time so that memory stays flat whatever the
// input's size. A line longer than a block grows the buffer to hold it, up to the longest
// line the reader keeps; of a longer one only that many bytes are kept, and cut() tells
// its whole length. A "\r" before a line's end is dropped; a last line without "\n" is a
// line.
class InputLines {
 public:
  static constexpr std::size_t kAnyLength = std::numeric_limits<std::size_t>::max();

  explicit InputLines(std::streambuf& in, std::size_t longest_kept = kAnyLength)
      : in_(in), longest_kept_(longest_kept) {}

  bool Next(std::string_view* line) {
    cut_ = 0;
    for (;;) {
      const void* end =
          filled_ > start_ ? std::memchr(buffer_.data() + start_, '\n', filled_ - start_) : nullptr;
      const std::size_t stop =
          end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer_.data()) : filled_;
      if (stop < filled_ || (at_end_ && (start_ < filled_ || dropped_ > 0))) {
        std::size_t n = stop - start_;
        const std::size_t whole = n + dropped_;
        dropped_ = 0;
        if (whole > longest_kept_) {
          cut_ = whole;
          n = std::min(n, longest_kept_);
        } else if (n > 0 && buffer_[start_ + n - 1] == '\r') {
          --n;
        }
        *line = std::string_view(buffer_.data() + start_, n);
        start_ = stop < filled_ ? stop + 1 : filled_;
        return true;
      }
      if (at_end_) return false;
      if (filled_ - start_ > longest_kept_) {
        // The line runs on past what is kept: the rest of it is counted, not held.
        dropped_ += filled_ - start_ - longest_kept_;
        filled_ = start_ + longest_kept_;
      }
      Fill();
    }
  }

  // The whole length of the line Next gave last when it was longer than the longest kept
  // (the line then holds its first bytes), else 0.
  std::size_t cut() const { return cut_; }

 private:
  static constexpr std::size_t kBlock = 1 << 16;

  void Fill() {
    // Keep the unfinished line, moved to the front.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(start_),
              buffer_.begin() + static_cast<std::ptrdiff_t>(filled_), buffer_.begin());
    filled_ -= start_;
    start_ = 0;
    if (buffer_.size() < filled_ + kBlock) buffer_.resize(filled_ + kBlock);
    const std::streamsize got =
        in_.sgetn(buffer_.data() + filled_, static_cast<std::streamsize>(kBlock));
    if (got <= 0)
      at_end_ = true;
    else
      filled_ += static_cast<std::size_t>(got);
  }

  std::streambuf& in_;
  std::size_t longest_kept_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;
  std::size_t filled_ = 0;
  std::size_t dropped_ = 0;  // bytes of the unfinished line past the longest kept
  std::size_t cut_ = 0;
  bool at_end_ = false;
};

// Output gathered and written in large pieces.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::ostream& out) : out_(out) {}
  ~OutputBuffer() { Flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  std::string& text() { return text_; }
  void LineDone() {
    text_ += '\n';
    Written();
  }
  // Whole lines were added to text().
  void Written() {
    if (text_.size() >= kFlushBytes) Flush();
  }
  void Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t kFlushBytes = 1 << 16;
  std::ostream& out_;
  std::string text_;
};

}  // namespace kelidon::cli
