#pragma once
// The string by which a text is opened: an author key, optionally a work number and a
// position, optionally a name and a title for the reader.
//
//   [TLG0012-001.123] Homerus: Ilias   prefix TLG, author 12, work 1, position 123
//   [lat0474-035]                      key LAT0474, author 474, work 35, no position
//   [TLG0012] x.y                      author 12, no work; the "." lies beyond the "]"
//   [TLG0012-001.abc]                  work 1, no position (not a number)

#include <cstdint>
#include <string>
#include <string_view>

namespace kelidon::text {

class TextReference {
 public:
  TextReference() = default;
  explicit TextReference(std::string_view text) { Parse(text); }

  void Reset();
  void Parse(std::string_view text);

  const std::string& Prefix() const { return prefix_; }
  const std::string& Key() const { return key_; }
  std::int16_t AuthorNumber() const { return author_number_; }
  std::int16_t WorkNumber() const { return work_number_; }  // -1: none
  std::int32_t Position() const { return position_; }       // -1: none

  // The further fields, filled by the windows that use a reference.
  std::string texts[4];
  std::int16_t second_work_number = -1;
  std::int32_t integers[2] = {-1, -1};
  std::int32_t third_integer = -1;
  std::string result_text;

 private:
  std::string prefix_;
  std::string key_;
  std::int16_t author_number_ = -1;
  std::int16_t work_number_ = -1;
  std::int32_t position_ = -1;
};

}  // namespace kelidon::text
