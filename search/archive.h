#pragma once
// The framework archive in which search documents are stored: little-endian integers,
// length-prefixed strings, object arrays and tagged objects.
//
// Strings (the characters follow the prefix, no terminator):
//   "Homer"          05 48 6F 6D 65 72
//   300 characters   FF 2C 01 ...
//   70000 characters FF FF FF 70 11 01 00 ...
//   read only: FF FE FF, then a prefix as above counting 16-bit characters; a character
//   above 0xFF becomes '?'.
//
// Object arrays: the count, 2 bytes below 0xFFFF (03 00), else FF FF and 4 bytes; then
// each element as a tagged object.
//
// Object tags (2 bytes). One map counter per archive, starting at 1, numbers classes and
// objects together in the order they first appear:
//   00 00                            empty element
//   FF FF 00 00 07 00 "Cauthor" ...  a class not seen before: schema, name length, name,
//                                    then the object's fields (class 1, object 2)
//   01 80 ...                        a new object of class 1, its fields following
//   02 00                            object 2 again, nothing following
//   FF 7F 00 80 00 00                an index that does not fit below 0x7FFF: 4 bytes
//                                    follow (object 0x8000 here), the top bit set for a
//                                    class (FF 7F 00 80 00 80: a new object of class 0x8000)
//
// Reading is bounded: every count and length is checked against the bytes that remain
// before anything is allocated, and the first fault makes the reader fail for good (every
// later read gives 0 or empty), so that a loader may read on and check once.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelidon::search {

// Status codes of a load or a save.
inline constexpr int kArchiveOk = 0;
inline constexpr int kArchiveDamaged = 1;
inline constexpr int kArchiveFileError = 8;
inline constexpr int kArchiveNoMemory = 13;

// Tags and length markers of the archive.
inline constexpr std::uint16_t kEmptyTag = 0;
inline constexpr std::uint16_t kNewClassTag = 0xFFFF;
inline constexpr std::uint16_t kClassTag = 0x8000;
inline constexpr std::uint16_t kLongIndexTag = 0x7FFF;
inline constexpr std::uint32_t kLongClassBit = 0x80000000;
inline constexpr std::uint8_t kLongStringByte = 0xFF;
inline constexpr std::uint16_t kLongString32 = 0xFFFF;
inline constexpr std::uint16_t kWideString = 0xFFFE;
inline constexpr std::uint16_t kLongCount = 0xFFFF;
inline constexpr std::size_t kMaxClassName = 63;

class ArchiveWriter {
 public:
  void WriteByte(std::uint8_t value);
  void WriteUint16(std::uint16_t value);
  void WriteUint32(std::uint32_t value);
  void WriteInt16(std::int16_t value) { WriteUint16(static_cast<std::uint16_t>(value)); }
  void WriteInt32(std::int32_t value) { WriteUint32(static_cast<std::uint32_t>(value)); }
  void WriteString(std::string_view text);
  void WriteCount(std::size_t count);

  // The tag of a new object of the class (its name the first time, else its index), to be
  // followed by the object's fields. The object's map index.
  std::uint32_t BeginObject(std::string_view class_name, std::uint16_t schema = 0);
  void WriteEmptyObject() { WriteUint16(kEmptyTag); }
  // An object written before, by its map index.
  void WriteObjectReference(std::uint32_t index);

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  void WriteIndexTag(std::uint32_t index, bool is_class);

  struct WrittenClass {
    std::string name;
    std::uint32_t index;
  };
  std::vector<std::uint8_t> bytes_;
  std::vector<WrittenClass> classes_;
  std::uint32_t next_index_ = 1;
};

class ArchiveReader {
 public:
  struct ObjectTag {
    enum class Kind { kEmpty, kNew, kReference };
    Kind kind = Kind::kEmpty;
    std::string_view class_name;  // of the new or the referenced object
    std::uint16_t schema = 0;
    std::uint32_t index = 0;  // the object's map index
  };

  explicit ArchiveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - at_; }
  std::size_t Size() const { return bytes_.size(); }

  std::uint8_t ReadByte();
  std::uint16_t ReadUint16();
  std::uint32_t ReadUint32();
  std::int16_t ReadInt16() { return static_cast<std::int16_t>(ReadUint16()); }
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUint32()); }
  std::string ReadString();
  // The element count of an object array; 0 and failed when that many elements, two bytes
  // each at the least, do not fit in what remains.
  std::size_t ReadCount();
  // A failed reader gives an empty tag. A class name over 63 characters, a reference to
  // an index not yet seen, or a class index used as an object (and the reverse) fail it.
  ObjectTag ReadObjectTag();

 private:
  bool Take(std::size_t n, const std::uint8_t** at);
  // The length after a first 0xFF byte; false when the reader failed.
  bool ReadLongLength(std::uint32_t* length, bool* wide);
  std::uint32_t ReadIndex(std::uint16_t tag, bool* is_class);

  struct MapEntry {
    bool is_class;
    std::uint32_t class_slot;  // into classes_
  };
  struct ReadClass {
    std::string name;
    std::uint16_t schema;
  };
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
  std::vector<MapEntry> map_{MapEntry{false, 0}};  // index 0 is the empty element
  std::deque<ReadClass> classes_;                  // a deque, so that the names tags show stay put
};

}  // namespace kelidon::search
