/*
 * Splits a bracketed reference into key, letter prefix, author number, work number and position.
 * Parse resets the fields, finds the delimiters, and lets the place of the closing bracket decide
 * whether the dash and the dot count. A part that is missing keeps the -1 or empty text that Reset
 * gave it.
 */
#include "text/text_reference.h"
#include "ui/ascii_case.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kelidon::text {

namespace {

// The leading decimal digits as a number (0 when there are none), saturating.
template <typename Int>
Int LeadingNumber(std::string_view text) {
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at each digit keeps value * 10 well inside 64 bits however long the digit run is.
    // The cap on return then fits the target type: 40000 read as int16 gives 32767.
    value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<Int>(std::min<std::int64_t>(value, std::numeric_limits<Int>::max()));
}

}  // namespace

void TextReference::Reset() {
  prefix_.clear();
  key_.clear();
  for (std::string& t : texts) t.clear();
  author_number_ = -1;
  work_number_ = -1;
  second_work_number = -1;
  integers[0] = integers[1] = -1;
  position_ = -1;
  third_integer = -1;
}

void TextReference::Parse(std::string_view text) {
  Reset();
  const std::size_t open = text.find('[');
  if (text.empty() || open == std::string_view::npos) return;
  const std::size_t dash = text.find('-', open + 1);
  const std::size_t close = text.find(']', open + 1);
  const std::size_t dot = text.find('.', open + 1);
  if (close == std::string_view::npos) return;  // neither work nor position, no key

  const bool has_work = dash != std::string_view::npos && dash < close;
  const bool has_position = dot != std::string_view::npos && dot <= close + 1;

  const std::size_t key_end = has_work ? dash : close;
  key_ = std::string(text.substr(open + 1, key_end - open - 1));
  std::transform(key_.begin(), key_.end(), key_.begin(), ui::AsciiUpper);
  std::size_t letters = 0;
  while (letters < key_.size() && key_[letters] >= 'A' && key_[letters] <= 'Z') ++letters;
  prefix_ = key_.substr(0, letters);
  // A key with no digits after its letters gives author 0, not -1: "[ABC]" has prefix ABC and
  // author 0.
  author_number_ = LeadingNumber<std::int16_t>(std::string_view(key_).substr(letters));

  if (has_work) {
    const std::size_t end = has_position && dot > dash ? dot : close;
    work_number_ = LeadingNumber<std::int16_t>(text.substr(dash + 1, end - dash - 1));
  }
  if (has_position) {
    const std::string_view digits =
        dot + 1 <= close ? text.substr(dot + 1, close - dot - 1) : std::string_view();
    // LeadingNumber returns 0 when no digit leads, so this test keeps "abc" at -1 while "0" gives
    // position 0.
    if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9')
      position_ = LeadingNumber<std::int32_t>(digits);
  }
}

}  // namespace kelidon::text
