/*
 * Encodes and decodes the byte format of search documents. The writer and the reader each number
 * classes and objects from one shared counter, and a tag means the same on both sides only because
 * both advance it at the same points: a new class takes a number first, then its object. All reads
 * pass through Take, which checks the bounds and makes the first failure permanent, so callers may
 * read several values and test Failed once.
 */
#include "search/archive.h"

namespace kelidon::search {

namespace {

// The highest index that fits in a tag; 0x7FFF itself announces the long form.
constexpr std::uint32_t kMaxShortIndex = 0x7FFE;
constexpr std::uint16_t kIndexMask = 0x7FFF;
constexpr char kUnmappedCharacter = '?';

}  // namespace

// ---- Writing. ----

void ArchiveWriter::WriteByte(std::uint8_t value) {
  bytes_.push_back(value);
}

// The low byte goes first: 300 is 0x012C and becomes 2C 01.
void ArchiveWriter::WriteUint16(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::WriteUint32(std::uint32_t value) {
  WriteUint16(static_cast<std::uint16_t>(value & 0xFFFF));
  WriteUint16(static_cast<std::uint16_t>(value >> 16));
}

// A length equal to a marker must move up to the next form. 254 is written as FE, but 255 as FF FF
// 00; 65534 and 65535 take the 32-bit form because 0xFFFE and 0xFFFF are markers there.
void ArchiveWriter::WriteString(std::string_view text) {
  const std::size_t n = text.size();
  if (n < kLongStringByte) {
    WriteByte(static_cast<std::uint8_t>(n));
  } else if (n < kWideString) {
    WriteByte(kLongStringByte);
    WriteUint16(static_cast<std::uint16_t>(n));
  } else {
    WriteByte(kLongStringByte);
    WriteUint16(kLongString32);
    WriteUint32(static_cast<std::uint32_t>(n));
  }
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ArchiveWriter::WriteCount(std::size_t count) {
  if (count < kLongCount) {
    WriteUint16(static_cast<std::uint16_t>(count));
  } else {
    WriteUint16(kLongCount);
    WriteUint32(static_cast<std::uint32_t>(count));
  }
}

// The schema is written only with the first object of a class; later calls do not use it. Two
// objects of one new class make the class 1 and the objects 2 and 3.
std::uint32_t ArchiveWriter::BeginObject(std::string_view class_name, std::uint16_t schema) {
  bool seen = false;
  for (const WrittenClass& c : classes_) {
    if (c.name == class_name) {
      WriteIndexTag(c.index, true);
      seen = true;
      break;
    }
  }
  if (!seen) {
    WriteUint16(kNewClassTag);
    WriteUint16(schema);
    WriteUint16(static_cast<std::uint16_t>(class_name.size()));
    bytes_.insert(bytes_.end(), class_name.begin(), class_name.end());
    classes_.push_back({std::string(class_name), next_index_++});
  }
  return next_index_++;
}

void ArchiveWriter::WriteObjectReference(std::uint32_t index) {
  WriteIndexTag(index, false);
}

void ArchiveWriter::WriteIndexTag(std::uint32_t index, bool is_class) {
  // Index 0x7FFF must take the long form: as an object it would equal the long-form marker, and
  // with the class bit it would become 0xFFFF, the new-class tag.
  if (index <= kMaxShortIndex) {
    WriteUint16(static_cast<std::uint16_t>(is_class ? kClassTag | index : index));
  } else {
    WriteUint16(kLongIndexTag);
    WriteUint32(is_class ? kLongClassBit | index : index);
  }
}

// ---- Reading. ----

bool ArchiveReader::Take(std::size_t n, const std::uint8_t** at) {
  // Compares by subtraction, since at_ never exceeds the size while at_ + n could wrap around.
  if (failed_ || bytes_.size() - at_ < n) {
    failed_ = true;
    return false;
  }
  *at = bytes_.data() + at_;
  at_ += n;
  return true;
}

std::uint8_t ArchiveReader::ReadByte() {
  const std::uint8_t* p = nullptr;
  return Take(1, &p) ? p[0] : 0;
}

std::uint16_t ArchiveReader::ReadUint16() {
  const std::uint8_t* p = nullptr;
  return Take(2, &p) ? static_cast<std::uint16_t>(p[0] | p[1] << 8) : 0;
}

std::uint32_t ArchiveReader::ReadUint32() {
  const std::uint8_t* p = nullptr;
  if (!Take(4, &p)) return 0;
  // Each byte is widened before the shift, so a top byte of 0x80 or more does not reach the sign
  // bit of an int.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool ArchiveReader::ReadLongLength(std::uint32_t* length, bool* wide) {
  // The caller has already read the first FF. The bytes FF FE FF 05 therefore arrive here as
  // 0xFFFE, set wide and give a length of 5.
  std::uint16_t n = ReadUint16();
  if (n == kWideString && !*wide) {
    // The 16-bit string carries a length prefix of its own.
    *wide = true;
    const std::uint8_t first = ReadByte();
    if (first != kLongStringByte) {
      *length = first;
      return !failed_;
    }
    n = ReadUint16();
  }
  *length = n == kLongString32 ? ReadUint32() : n;
  return !failed_;
}

std::string ArchiveReader::ReadString() {
  std::uint32_t length = ReadByte();
  bool wide = false;
  if (length == kLongStringByte && !ReadLongLength(&length, &wide)) return {};
  const std::size_t unit = wide ? 2 : 1;
  // Dividing what remains avoids overflow in length * unit. Five wide characters with 9 bytes left
  // fail, because 9 / 2 is 4.
  if (failed_ || length > Remaining() / unit) {
    failed_ = true;
    return {};
  }
  const std::uint8_t* p = nullptr;
  Take(length * unit, &p);
  if (!wide) return std::string(reinterpret_cast<const char*>(p), length);
  // Filled with "?" first; only characters whose high byte is 0 are then overwritten.
  std::string text(length, kUnmappedCharacter);
  for (std::size_t i = 0; i < length; ++i) {
    if (p[2 * i + 1] == 0) text[i] = static_cast<char>(p[2 * i]);
  }
  return text;
}

std::size_t ArchiveReader::ReadCount() {
  std::uint32_t count = ReadUint16();
  if (count == kLongCount) count = ReadUint32();
  // Three elements with 5 bytes left fail, because 5 / 2 is 2.
  if (failed_ || count > Remaining() / 2) {
    failed_ = true;
    return 0;
  }
  return count;
}

std::uint32_t ArchiveReader::ReadIndex(std::uint16_t tag, bool* is_class) {
  if (tag != kLongIndexTag) {
    *is_class = (tag & kClassTag) != 0;
    return tag & kIndexMask;
  }
  const std::uint32_t index = ReadUint32();
  *is_class = (index & kLongClassBit) != 0;
  return index & ~kLongClassBit;
}

ArchiveReader::ObjectTag ArchiveReader::ReadObjectTag() {
  ObjectTag tag;
  const std::uint16_t raw = ReadUint16();
  // An empty element and a failed read look alike here, so the caller has to ask Failed to tell
  // them apart.
  if (failed_ || raw == kEmptyTag) return tag;
  std::uint32_t class_slot = 0;
  if (raw == kNewClassTag) {
    const std::uint16_t schema = ReadUint16();
    const std::uint16_t length = ReadUint16();
    const std::uint8_t* name = nullptr;
    if (length > kMaxClassName || !Take(length, &name)) {
      failed_ = true;
      return tag;
    }
    class_slot = static_cast<std::uint32_t>(classes_.size());
    classes_.push_back({std::string(reinterpret_cast<const char*>(name), length), schema});
    map_.push_back({true, class_slot});
  } else {
    bool is_class = false;
    const std::uint32_t index = ReadIndex(raw, &is_class);
    // Index 0 stands for the empty element and is refused as a reference.
    if (failed_ || index == 0 || index >= map_.size() || map_[index].is_class != is_class) {
      failed_ = true;
      return tag;
    }
    class_slot = map_[index].class_slot;
    // A reference adds nothing to the map, while a known class falls through to the new object
    // below.
    if (!is_class) {
      tag.kind = ObjectTag::Kind::kReference;
      tag.class_name = classes_[class_slot].name;
      tag.schema = classes_[class_slot].schema;
      tag.index = index;
      return tag;
    }
  }
  tag.kind = ObjectTag::Kind::kNew;
  tag.class_name = classes_[class_slot].name;
  tag.schema = classes_[class_slot].schema;
  // The object gets its number before its fields are read, so objects nested in it get higher
  // ones, as in the writer.
  tag.index = static_cast<std::uint32_t>(map_.size());
  map_.push_back({false, class_slot});
  return tag;
}

}  // namespace kelidon::search
