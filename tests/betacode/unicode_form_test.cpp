#include "betacode/unicode_form.h"

#include <gtest/gtest.h>

#include <string>

#include "betacode/beta_converter.h"
#include "betacode/utf8.h"

namespace kelidon::betacode {
namespace {

std::u32string Composed(const std::u32string& codes, std::size_t capacity = 0) {
  std::u32string out(capacity != 0 ? capacity : 3 * codes.size(), U'\0');
  out.resize(UnicodeForm::Compose(codes.data(), codes.size(), out.data(), out.size()));
  return out;
}

// Codes are whole code points: signs beyond U+FFFF pass through NFC as NFC has them,
// next to Greek that composes.
TEST(UnicodeFormTest, ComposesCodesBeyondTheBasicPlane) {
  const struct {
    std::u32string codes;
    std::u32string nfc;
  } cases[] = {
      {U"\U00010175\u03B1\u0301", U"\U00010175\u03AC"},        // a Greek acrophonic sign
      {U"\u03B1\U0001D242\u0301", U"\u03B1\U0001D242\u0301"},  // a mark of Greek music
      {U"\U0001D15E", U"\U0001D157\U0001D165"},                // kept apart by NFC
      {U"\u1F71\u0399\u0313", U"\u03AC\u1F38"},
  };
  for (const auto& c : cases) EXPECT_EQ(Composed(c.codes), c.nfc);
  char32_t parts[4];
  ASSERT_EQ(UnicodeForm::Decompose(0x1D15E, parts, 4), 2u);
  EXPECT_EQ(std::u32string(parts, 2), U"\U0001D157\U0001D165");
  EXPECT_EQ(UnicodeForm::Decompose(0x10175, parts, 4), 0u);
  EXPECT_EQ(UnicodeForm::Decompose(0x1F84, parts, 2), 0u);  // α ̓ ́ ͅ does not fit
}

// A long text goes through ICU in pieces, cut between letters, never inside one.
TEST(UnicodeFormTest, ComposesTextsLongerThanAPiece) {
  std::u32string codes, nfc;
  for (int i = 0; i < 1000; ++i) {
    codes += i % 3 == 0 ? U"\U00010175" : U"\u03B1\u0313\u0301";
    nfc += i % 3 == 0 ? U"\U00010175" : U"\u1F04";
  }
  EXPECT_EQ(Composed(codes), nfc);
  // A letter under more marks than a piece holds is composed piece by piece, and kept whole.
  const std::u32string marked = U"\u03B1" + std::u32string(2 * UnicodeForm::kPieceCodes, U'\u0323');
  EXPECT_EQ(Composed(marked).size(), marked.size());
  // A result that does not fit is the codes as they came, as far as they fit.
  EXPECT_EQ(Composed(U"\u03B1\u0301\u03B2\u03B3", 2), U"\u03B1\u0301");
}

TEST(UnicodeFormTest, CodesBeyondTheBasicPlaneAreFourBytesOfUtf8) {
  std::string out;
  AppendUtf8(0x10175, out);
  EXPECT_EQ(out, "\xF0\x90\x85\xB5");
  EXPECT_EQ(Utf8Length(0x10175), 4u);
  EXPECT_EQ(Utf8Length(0xFFFD), 3u);
  EXPECT_EQ(BetaConverter::CodesToPlainText({0x10175, 0x03B1, 0x0301}), "\xF0\x90\x85\xB5\xCE\xAC");
}

}  // namespace
}  // namespace kelidon::betacode
