/*
 * Checks the bytes that ArchiveWriter produces and what ArchiveReader makes of them, for strings,
 * counts and object tags. The expected bytes are written out by hand, so an error made alike in
 * writer and reader still shows. Numbers are stored low byte first, in a short form that gives way
 * to a longer one behind a marker value. The reader keeps a failed state: once a read fails,
 * results are empty or zero, and Failed() has to be asked to tell them from real empty values.
 * Writer and reader must number classes and objects in step, as references depend on it.
 */
#include "search/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelidon::search {
namespace {

using Bytes = std::vector<std::uint8_t>;

// n must not exceed the size of bytes; the caller asserts the total length first. The cast is
// there because iterator arithmetic takes a signed distance.
Bytes Prefix(const Bytes& bytes, std::size_t n) {
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

TEST(ArchiveStringTest, LengthFormsRoundTrip) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Lengths to 254 take one byte, then FF announces 16 bits, and FF FF FF announces 32 bits. 65534
  // already needs the longest form, since its 16-bit form would be FF FE FF, the mark of a wide
  // string. 70000 is 0x11170, stored as 70 11 01 00.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'a');
    // A different last character makes a string that is shifted or cut by one byte compare
    // unequal.
    if (!text.empty()) text.back() = 'z';
    ArchiveWriter out;
    out.WriteString(text);
    ASSERT_EQ(out.Bytes().size(), c.prefix.size() + c.length);
    EXPECT_EQ(Prefix(out.Bytes(), c.prefix.size()), c.prefix);
    ArchiveReader in(out.Bytes());
    EXPECT_EQ(in.ReadString(), text);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0u);
  }
}

TEST(ArchiveStringTest, WideCharactersBecomeBytes) {
  // "ab" and an alpha (U+03B1), which has no 8-bit form.
  const Bytes short_form = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0x00, 'b', 0x00, 0xB1, 0x03};
  // After the mark FF FE FF the length counts characters, not bytes: 3 stands for six bytes.
  ArchiveReader in(short_form);
  EXPECT_EQ(in.ReadString(), "ab?");
  EXPECT_FALSE(in.Failed());

  // 300 characters: the wide string's own prefix takes the 16-bit form.
  Bytes long_form = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
  // 0x2C 0x01 is 0x012C, or 300, and each character adds two bytes, so 600 bytes follow the
  // prefix.
  for (int i = 0; i < 300; ++i) long_form.insert(long_form.end(), {'q', 0x00});
  ArchiveReader long_in(long_form);
  EXPECT_EQ(long_in.ReadString(), std::string(300, 'q'));
  EXPECT_EQ(long_in.Remaining(), 0u);
}

TEST(ArchiveStringTest, LengthBeyondTheBytesFails) {
  // The wide case shows why the check has to be made in bytes: 2 characters would seem to fit in
  // the 3 bytes left, but they need 4.
  const Bytes cases[] = {
      {0x05, 'a', 'b'},                                 // 5 announced, 2 there
      {0xFF, 0x2C, 0x01, 'a'},                          // 300 announced
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},  // 2^31 - 1 announced
      {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'},         // 2 wide characters, 3 bytes
      {0xFF, 0x2C},                                     // the length itself cut
  };
  for (const Bytes& bytes : cases) {
    ArchiveReader in(bytes);
    EXPECT_EQ(in.ReadString(), "");
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(in.ReadUint32(), 0u);  // failed for good
  }
}

TEST(ArchiveCountTest, CountsAreCheckedAgainstTheBytesLeft) {
  ArchiveWriter out;
  out.WriteCount(3);
  // 0x10000 does not fit in 16 bits, so FF FF is written as a marker and the count follows in 32
  // bits.
  out.WriteCount(0x10000);
  EXPECT_EQ(out.Bytes(), (Bytes{0x03, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}));

  struct Case {
    Bytes bytes;
    std::size_t count;  // 0 with failed
    bool fails;
  };
  // A count is accepted only if two bytes are left for each element, so a damaged count is refused
  // before anyone reserves memory by it. The long form is accepted for a small count too, as in
  // the third case, where 1 element has its 2 bytes.
  const Case cases[] = {
      {{0x02, 0x00, 0, 0, 0, 0}, 2, false},
      {{0x02, 0x00, 0, 0, 0}, 0, true},  // two elements need four bytes
      {{0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0, 0}, 1, false},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}, 0, true},
      {{0xFF, 0xFF, 0x01}, 0, true},
  };
  for (const Case& c : cases) {
    ArchiveReader in(c.bytes);
    EXPECT_EQ(in.ReadCount(), c.count);
    EXPECT_EQ(in.Failed(), c.fails);
  }
}

TEST(ArchiveObjectTest, ClassesAndObjectsShareOneCounter) {
  ArchiveWriter out;
  // A new class takes a number and its object takes the next, so the results are 2 and 4. The
  // third call finds Ca known and uses up one number only, 5. References and empty objects use
  // none.
  EXPECT_EQ(out.BeginObject("Ca"), 2u);  // class 1
  EXPECT_EQ(out.BeginObject("Cb"), 4u);  // class 3
  EXPECT_EQ(out.BeginObject("Ca"), 5u);
  out.WriteObjectReference(4);
  out.WriteEmptyObject();
  const Bytes expected = {
      0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00, 'C', 'a',  // new class 1, object 2
      0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00, 'C', 'b',  // new class 3, object 4
      0x01, 0x80,                                    // class 1, object 5
      0x04, 0x00,                                    // object 4 again
      0x00, 0x00,                                    // empty
  };
  EXPECT_EQ(out.Bytes(), expected);

  using Kind = ArchiveReader::ObjectTag::Kind;
  struct Expected {
    Kind kind;
    std::string name;
    std::uint32_t index;
  };
  const Expected tags[] = {{Kind::kNew, "Ca", 2},
                           {Kind::kNew, "Cb", 4},
                           {Kind::kNew, "Ca", 5},
                           {Kind::kReference, "Cb", 4},
                           {Kind::kEmpty, "", 0}};
  ArchiveReader in(expected);
  // A reference comes back with the class name of the object it points to, so the reader has to
  // remember the class along with each index.
  for (const Expected& e : tags) {
    const ArchiveReader::ObjectTag tag = in.ReadObjectTag();
    EXPECT_EQ(tag.kind, e.kind);
    EXPECT_EQ(tag.class_name, e.name);
    EXPECT_EQ(tag.index, e.index);
  }
  EXPECT_FALSE(in.Failed());
}

TEST(ArchiveObjectTest, IndicesFromHex7FFFTakeTheLongForm) {
  ArchiveWriter out;
  out.BeginObject("Ca");  // class 1, object 2
  // Gives out the objects 3 to 0x7FFE, so that the next one is the first whose index no longer
  // fits the short form.
  for (std::uint32_t i = 3; i < 0x7FFF; ++i) out.BeginObject("Ca");
  const std::uint32_t last_short = out.BeginObject("Ca");        // 0x7FFF: no longer short
  const std::uint32_t new_class_object = out.BeginObject("Cb");  // class 0x8000
  const std::uint32_t long_class_object = out.BeginObject("Cb");
  out.WriteObjectReference(last_short);
  EXPECT_EQ(last_short, 0x7FFFu);
  EXPECT_EQ(new_class_object, 0x8001u);
  EXPECT_EQ(long_class_object, 0x8002u);
  // FF 7F, the short tag 0x7FFF, is reserved as the marker for a 32-bit tag, so object 0x7FFF
  // cannot use it for itself. In the long form the class bit moves to the top of the 32 bits:
  // class 0x8000 becomes 0x80008000, stored as 00 80 00 80.
  const Bytes tail = {
      0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00, 'C', 'b',  // class 0x8000 appears
      0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80,            // class 0x8000, long form
      0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00,            // object 0x7FFF, long form
  };
  const Bytes& bytes = out.Bytes();
  // Without this guard the subtraction below could point before the start of the bytes.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);

  ArchiveReader in(bytes);
  // The reader has to go through all the earlier tags, since it builds its numbering from them.
  // The assertion stops at the first wrong index instead of reporting thousands.
  for (std::uint32_t i = 2; i <= 0x7FFF; ++i) ASSERT_EQ(in.ReadObjectTag().index, i);
  EXPECT_EQ(in.ReadObjectTag().index, 0x8001u);
  const ArchiveReader::ObjectTag long_class = in.ReadObjectTag();
  EXPECT_EQ(long_class.class_name, "Cb");
  EXPECT_EQ(long_class.index, 0x8002u);
  const ArchiveReader::ObjectTag reference = in.ReadObjectTag();
  EXPECT_EQ(reference.kind, ArchiveReader::ObjectTag::Kind::kReference);
  EXPECT_EQ(reference.index, 0x7FFFu);
  EXPECT_FALSE(in.Failed());
}

TEST(ArchiveObjectTest, BadTagsFailTheReader) {
  // Every case built on this has the numbers 1 and 2 taken, 1 by a class and 2 by an object, so 3
  // is the first unknown index.
  const Bytes new_class = {0xFF, 0xFF, 0x00, 0x00, 0x02, 0x00, 'C', 'a'};  // class 1, object 2
  auto after_class = [&](Bytes more) {
    Bytes bytes = new_class;
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
  };
  // All 64 bytes of the name are present, so it is refused for its length and not because the data
  // ends.
  Bytes name_64 = {0xFF, 0xFF, 0x00, 0x00, 0x40, 0x00};
  name_64.resize(name_64.size() + 64, 'C');
  struct Case {
    const char* what;
    Bytes bytes;
    int good_tags;
  };
  const Case cases[] = {
      {"class name of 64 characters", name_64, 0},
      {"class name cut", {0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'C', 'a'}, 0},
      {"object not yet seen", {0x02, 0x00}, 0},
      {"class not yet seen", {0x01, 0x80}, 0},
      {"object 3 not yet seen", after_class({0x03, 0x00}), 1},
      {"class index used as an object", after_class({0x01, 0x00}), 1},
      {"object index used as a class", after_class({0x02, 0x80}), 1},
      {"long form of index 0", after_class({0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00}), 1},
      {"long form beyond the map", after_class({0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}), 1},
      {"long form cut", after_class({0xFF, 0x7F, 0x02}), 1},
      {"tag cut", {0xFF}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ArchiveReader in(c.bytes);
    // The valid tags are read first, and the check after them makes sure that it is the last tag
    // which fails.
    for (int i = 0; i < c.good_tags; ++i) in.ReadObjectTag();
    EXPECT_FALSE(in.Failed());
    // A failed read looks like an empty object, so a caller must ask Failed() before taking kEmpty
    // at its word.
    EXPECT_EQ(in.ReadObjectTag().kind, ArchiveReader::ObjectTag::Kind::kEmpty);
    EXPECT_TRUE(in.Failed());
  }
}

}  // namespace
}  // namespace kelidon::search
