/*
 * Checks the bytes CitationEncoder writes for a line's citation, either as the change from the
 * line before or afresh. In a level byte the high digit names the level, from 8 for z up to C for
 * v, with E as the escape to a level given in the next byte; the low digit is the operation. The
 * encoder remembers the last citation, so most cases encode a preceding line first and then
 * compare the bytes of the next. Byte strings are compared as hex text.
 */
#include "support/bytes.h"
#include "text/citation_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelidon::text {
namespace {

// A citation of author 0012, work 001 with the levels v..z given ("" for unused).
LineCitation Cite(std::string y, std::string z, std::string x = "", std::string w = "",
                  std::string v = "", std::string work = "001") {
  // The parameters begin with y and z, which nearly every case sets, but the levels are stored
  // from v to z.
  return {"0012",
          std::move(work),
          {std::move(v), std::move(w), std::move(x), std::move(y), std::move(z)}};
}

using testing::Bytes;

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: most of them have bit 7 set, and as a negative char they would
  // give a negative index into kDigits.
  for (const unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
    out.push_back(' ');
  }
  return out;
}

// Book 1 line 1 of work 001 written afresh: a and b as strings, then y and z explicitly.
const std::string kAfreshPrefix =
    Bytes({0xEF, 0x80, 0xB0, 0xB0, 0xB1, 0xB2, 0xFF, 0xEF, 0x81, 0xB0, 0xB0, 0xB1, 0xFF});

TEST(CitationEncoder, WritesEachOperationForAChangeFromThePreviousLine) {
  struct Case {
    const char* what;
    LineCitation previous, next;
    std::string expected;
  } cases[] = {
      {"increment", Cite("1", "5"), Cite("1", "6"), Bytes({0x80})},
      {"increment of the suffix", Cite("17a", "9"), Cite("17b", "1"), Bytes({0x90})},
      {"small number", Cite("1", "9"), Cite("1", "3"), Bytes({0x83})},
      {"7-bit number", Cite("1", "9"), Cite("1", "100"), Bytes({0x88, 0xE4})},
      {"14-bit number", Cite("1", "9"), Cite("1", "300"), Bytes({0x8B, 0x82, 0xAC})},
      {"number and character", Cite("1", "9"), Cite("1", "45b"), Bytes({0x89, 0xAD, 0xE2})},
      {"14-bit number and character", Cite("17a", "9"), Cite("327a", "1"),
       Bytes({0x9C, 0x82, 0xC7, 0xE1})},
      {"number and string", Cite("1", "9"), Cite("1", "12bis"),
       Bytes({0x8A, 0x8C, 0xE2, 0xE9, 0xF3, 0xFF})},
      {"14-bit number and string", Cite("1", "9"), Cite("1", "300bis"),
       Bytes({0x8D, 0x82, 0xAC, 0xE2, 0xE9, 0xF3, 0xFF})},
      {"character, number kept", Cite("1", "12"), Cite("1", "12a"), Bytes({0x8E, 0xE1})},
      {"string alone", Cite("1", "9"), Cite("1", "pr"), Bytes({0x8F, 0xF0, 0xF2, 0xFF})},
      {"leading zero keeps the text", Cite("1", "9"), Cite("1", "07"),
       Bytes({0x8F, 0xB0, 0xB7, 0xFF})},
      {"number too large for 14 bits", Cite("1", "9"), Cite("1", "16384"),
       Bytes({0x8F, 0xB1, 0xB6, 0xB3, 0xB8, 0xB4, 0xFF})},
      {"new book: line 1 comes with it", Cite("1", "611"), Cite("2", "1"), Bytes({0x90})},
      {"new book at another line", Cite("1", "611"), Cite("2", "5"), Bytes({0x90, 0x85})},
      {"v resets w..z to 1", Cite("3", "4", "2", "7", "1"), Cite("1", "1", "1", "1", "2"),
       Bytes({0xC0})},
      {"w and z change", Cite("1", "4", "1", "1", "1"), Cite("1", "2", "1", "2", "1"),
       Bytes({0xB0, 0x80})},
      {"same citation again restates z", Cite("1", "5"), Cite("1", "5"), Bytes({0x85})},
      {"next work: b steps, levels set afresh", Cite("1", "5"), Cite("1", "1", "", "", "", "002"),
       Bytes({0xE0, 0x81, 0x91})},
      {"next work by number", Cite("1", "5"), Cite("3", "2", "", "", "", "009"),
       Bytes({0xEF, 0x81, 0xB0, 0xB0, 0xB9, 0xFF, 0x93, 0x80})},
      {"a level falls out of use: b is restated", Cite("1", "5"), Cite("", "6"),
       Bytes({0xEF, 0x81, 0xB0, 0xB0, 0xB1, 0xFF, 0x86})},
  };
  for (const Case& c : cases) {
    // A new encoder for each case, so that the previous citation is its whole memory.
    CitationEncoder encoder;
    std::string first;
    // The previous line goes into a string of its own, which keeps its bytes out of the
    // comparison.
    ASSERT_TRUE(encoder.Encode(c.previous, true, first)) << c.what;
    std::string out;
    ASSERT_TRUE(encoder.Encode(c.next, false, out)) << c.what;
    EXPECT_EQ(Hex(out), Hex(c.expected)) << c.what;
  }
}

TEST(CitationEncoder, AfreshSetsAuthorWorkAndEveryUsedLevel) {
  struct Case {
    LineCitation citation;
    std::string levels;  // after a and b
  } cases[] = {
      {Cite("1", "1"), Bytes({0x91, 0x81})},
      {Cite("1", "150"), Bytes({0x91, 0x8B, 0x81, 0x96})},  // 150 = 1 x 128 + 22
      {Cite("327a", "1"), Bytes({0x9C, 0x82, 0xC7, 0xE1, 0x81})},
      {Cite("1", "1", "1", "1", "1"), Bytes({0xC1, 0xB1, 0xA1, 0x91, 0x81})},
  };
  for (const Case& c : cases) {
    CitationEncoder encoder;
    std::string out;
    // The previous line is the same: afresh must not lean on it.
    ASSERT_TRUE(encoder.Encode(c.citation, false, out));
    // Cleared so that the comparison sees only the bytes written afresh.
    out.clear();
    ASSERT_TRUE(encoder.Encode(c.citation, true, out));
    EXPECT_EQ(Hex(out), Hex(kAfreshPrefix + c.levels));
    // LevelsAfresh gives the same level bytes without a and b. Every used level is written even
    // where a higher one would already have set it to 1: five levels of 1 take five bytes.
    EXPECT_EQ(Hex(CitationEncoder::LevelsAfresh(c.citation)), Hex(c.levels));
  }
}

TEST(CitationEncoder, FirstLineOfANewEncoderStartsFromAnEmptyState) {
  CitationEncoder encoder;
  std::string out;
  // `afresh` is false here, yet the result is the full form. z is set with 0x81 and not stepped
  // with 0x80, since stepping an empty level gives 0 and not 1.
  ASSERT_TRUE(encoder.Encode(Cite("", "1"), false, out));
  // Nothing to lean on: a, b and z are all new.
  EXPECT_EQ(Hex(out), Hex(kAfreshPrefix + Bytes({0x81})));
}

TEST(CitationEncoder, SetLevelStringOpensWithTheIdTableCitationCode) {
  // 0xEF is the escape with the string operation, 0x80 plus the level number names the level, the
  // characters follow with bit 7 set, and 0xFF closes the string. Below, "12" is written as given
  // and is not padded to three digits.
  EXPECT_EQ(Hex(CitationEncoder::SetLevelString(0, "0012")),
            Hex(Bytes({0xEF, 0x80, 0xB0, 0xB0, 0xB1, 0xB2, 0xFF})));
  EXPECT_EQ(Hex(CitationEncoder::SetLevelString(1, "12")),
            Hex(Bytes({0xEF, 0x81, 0xB1, 0xB2, 0xFF})));
}

TEST(CitationEncoder, RefusesCitationsItCannotWrite) {
  // Each entry breaks one rule. 0x7F is refused because bit 7 would turn it into 0xFF, the byte
  // that closes a string.
  const LineCitation bad[] = {
      {"", "001", {"", "", "", "1", "1"}},                       // no author
      {"0012", "", {"", "", "", "1", "1"}},                      // no work
      {"0012", "001", {"", "", "", "1", ""}},                    // y without z
      {"0012", "001", {"", "", "", "1 a", "1"}},                 // blank inside a value
      {"0012", "001", {"", "", "", "\x7F", "1"}},                // would end a string early
      {"0012", "001", {"", "", "", std::string(32, '1'), "1"}},  // too long
  };
  for (const LineCitation& c : bad) {
    CitationEncoder encoder;
    std::string out = "x";
    EXPECT_FALSE(encoder.Encode(c, true, out));
    // A refused citation leaves `out` as it was, so a caller keeps what it had already collected
    // there.
    EXPECT_EQ(out, "x");
  }
}

}  // namespace
}  // namespace kelidon::text
