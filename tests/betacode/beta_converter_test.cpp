#include "betacode/beta_converter.h"

#include <gtest/gtest.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <string>

#include "betacode/greek_letter_combinations.h"
#include "betacode/utf8.h"

namespace kelidon::betacode {
namespace {

std::u32string Codes(BetaConverter& conv, std::string_view beta) {
  char32_t codes[BetaConverter::kCodeCapacity];
  const std::size_t n = conv.ParseCodes(beta, codes, BetaConverter::kCodeCapacity);
  return std::u32string(codes, n);
}

std::string Utf8(std::u32string_view codes) {
  std::string out;
  for (char32_t c : codes) AppendUtf8(c, out);
  return out;
}

struct CodeCase {
  int alphabet;
  const char* beta;
  const char32_t* codes;
};

class BetaConverterStageOneTest : public ::testing::TestWithParam<CodeCase> {};

// Both sides are compared as UTF-8, so a failure prints readable letters instead of numbers.
TEST_P(BetaConverterStageOneTest, ParsesToCharacterCodes) {
  const CodeCase& c = GetParam();
  BetaConverter conv;
  conv.SetStartAlphabet(c.alphabet);
  EXPECT_EQ(Utf8(Codes(conv, c.beta)), Utf8(c.codes)) << c.beta;
}

INSTANTIATE_TEST_SUITE_P(
    BetaCodes, BetaConverterStageOneTest,
    ::testing::Values(
        // Final and medial sigma.
        CodeCase{kGreek, "A)/NQRWPOS", U"\u1F04\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03C2"},
        CodeCase{kGreek, "A)/NQRWPOS,", U"\u1F04\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03C2,"},
        CodeCase{kGreek, "A)/NQRWPOSA", U"\u1F04\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03C3\u03B1"},
        CodeCase{kGreek, "OS\nKAI", U"\u03BF\u03C2\n\u03BA\u03B1\u03B9"},
        CodeCase{kGreek, "OS- KAI", U"\u03BF\u03C3- \u03BA\u03B1\u03B9"},
        CodeCase{kGreek, "S1 S2A S3", U"\u03C3 \u03C2\u03B1 \u03F2"},
        // A capital takes its diacritics as the precomposed capital.
        CodeCase{kGreek, "*)/ANQRWPOS", U"\u1F0C\u03BD\u03B8\u03C1\u03C9\u03C0\u03BF\u03C2"},
        CodeCase{kGreek, "*(R *)=W|", U"\u1FEC \u1FAE"},
        CodeCase{kGreek, "*S *S1 *S3", U"\u03A3 \u03A3 \u03A3"},
        CodeCase{kGreek, "*A| *I+ */A", U"\u1FBC \u03AA \u0386"},
        // ... and keeps them as combining marks where Unicode has no such capital.
        CodeCase{kGreek, "*=A *\\B", U"\u0391\u0342 \u0392\u0300"},
        // Composition, holes and marks.
        CodeCase{kGreek, "A/| I+ A| A+", U"\u1FB4 \u03CA \u1FB3 \u1FB3"},
        CodeCase{kGreek, "I/+ U/+ A)/|", U"\u0390 \u03B0 \u1F84"},
        // Letters the tables lack: composed where Unicode has them, marks where not.
        CodeCase{kGreek, "A)\\| W(\\| H(/| I=+ U=+ U\\+ U)\\",
                 U"\u1F82 \u1FA3 \u1F95 \u1FD7 \u1FE7 \u1FE2 \u1F52"},
        CodeCase{kGreek, "E(=KE PRAU+\\S E= O|",
                 U"\u1F11\u0342\u03BA\u03B5 \u03C0\u03C1\u03B1\u1FE2\u03C2 \u03B5\u0342 "
                 U"\u03BF\u0345"},
        // Elision in Greek is the right single quotation mark; Latin keeps its apostrophe.
        CodeCase{kGreek, "D' A)P' &d'", U"\u03B4\u2019 \u1F00\u03C0\u2019 d'"},
        CodeCase{kGreek, "V *V J *J", U"\u03DD \u03DC j J"},
        // Alphabet switches.
        CodeCase{kGreek, "&CAESAR$ KAI", U"CAESAR \u03BA\u03B1\u03B9"},
        CodeCase{kLatin, "Caesar $KAI&", U"Caesar \u03BA\u03B1\u03B9"},
        // Punctuation by alphabet.
        CodeCase{kGreek, "A; A: A! %1 %4 ?", U"\u03B1; \u03B1\u00B7 \u03B1. ? ! \u0323"},
        CodeCase{kLatin, "a; a: a! %1 %4 ?", U"a; a: a! \u0323 . ?"},
        CodeCase{kLatin, "e/ a+ O= *e/ *E y/ c/", U"\u00E9 \u00E4 \u00D4 \u00C9 E \u00FD \u0107"},
        CodeCase{kLatin, "(a) [1b]1", U"(a) (b)"},
        // Quotation marks look ahead for a word.
        CodeCase{kGreek, "\"3A \"3 \"9 \"", U"\u2018\u03B1 \u2019  \u201D"},
        CodeCase{kGreek, "\"0*A A\"0", U"\u201C\u0391 \u03B1\u201D"},
        CodeCase{kGreek, "\"6A A\"6 \"7 \"8", U"\u00AB\u03B1 \u03B1\u00BB \u2039 \u201E"},
        // Numbered codes.
        CodeCase{kGreek, "[2]2[4]4[9]9", U"<>\u301A\u301B"}, CodeCase{kGreek, "^8|^3|", U"  "},
        CodeCase{kGreek, "@1@", U"     "},
        CodeCase{kGreek, "##1#2#5#9", U"\u2032\u03DE\u03DA\u03E0\uFFFD"},
        CodeCase{kGreek, "%%11%13%14%16%17%18%19%12%15%20",
                 U"\u2020\u2022\u2021\u00A7\u00A6\u2016'-\uFFFD\uFFFD\uFFFD"},
        CodeCase{kGreek, "{{1}}1<1>`_", U"{}\u2014"}, CodeCase{kGreek, "%2`1", U"*1"},
        // Diacritics before any letter wait for the next one; digits are emitted.
        CodeCase{kGreek, ")/A 12", U"\u1F04 12"},
        // A byte of 128 or more ends the text (the next line's ID bytes).
        CodeCase{kGreek, "AB\x80GD", U"\u03B1\u03B2"}));

TEST(BetaConverterTest, CodeBufferHoldsAtMost1023Codes) {
  BetaConverter conv;
  conv.SetStartAlphabet(kGreek);
  EXPECT_EQ(Codes(conv, std::string(3000, 'A')).size(), 1023u);
  EXPECT_EQ(Codes(conv, "^99999999999999").size(), 1023u);
  char32_t small[4];
  EXPECT_EQ(conv.ParseCodes("ABCDEF", small, 4), 3u);
  EXPECT_EQ(small[3], 0);
}

// A numbered code the tables have no character for ("#6", "%24") used to vanish:
// "A#6B" gave αβ on screen, in copies and in exports. It is the mark now, and counted.
TEST(BetaConverterTest, UnknownNumberedCodesNoLongerVanish) {
  const struct {
    int alphabet;
    const char* beta;
    const char32_t* codes;
    std::uint64_t count;
    const char* described;
  } cases[] = {
      {kGreek, "A#6B", U"\u03B1\uFFFD\u03B2", 1, "#6"},
      {kGreek, "#10 #22 %24 #1000", U"\uFFFD \uFFFD \uFFFD \uFFFD", 4, "#10 #22 %24 #1000"},
      // Numbered braces are markup, shown as nothing.
      {kGreek, "%12%15 {1A}1 }2", U"\uFFFD\uFFFD \u03B1 ", 2, "%12 %15"},
      // One code however its number is written; a sigma before it is final, as before
      // any code.
      {kGreek, "#6 #06 #6`1 OS#6", U"\uFFFD \uFFFD \uFFFD1 \u03BF\u03C2\uFFFD", 4, "#6"},
      {kLatin, "a#6b %24", U"a\uFFFDb \uFFFD", 2, "#6 %24"},
      {kGreek, "A#5B %19 {0 }", U"\u03B1\u03E0\u03B2 - { }", 0, ""},
  };
  for (const auto& c : cases) {
    BetaConverter conv;
    conv.SetStartAlphabet(c.alphabet);
    EXPECT_EQ(Utf8(Codes(conv, c.beta)), Utf8(c.codes)) << c.beta;
    EXPECT_EQ(conv.unknown_codes().count(), c.count) << c.beta;
    EXPECT_EQ(conv.unknown_codes().Describe(), c.described) << c.beta;
    EXPECT_EQ(conv.ConvertToUnicode(c.beta), Utf8(c.codes)) << c.beta;
    EXPECT_EQ(conv.unknown_codes().count(), 2 * c.count) << "counted until cleared";
    conv.ClearUnknownCodes();
    EXPECT_EQ(conv.unknown_codes().count(), 0u);
  }
}

// Every number after "#" and "%": the ones the tables know give their character, every
// other one exactly one mark. After a brace only 0 gives a character; the others are markup.
TEST(BetaConverterTest, EveryNumberedCodeGivesItsCharacterOrTheMark) {
  BetaConverter conv;
  for (const int alphabet : {kGreek, kLatin}) {
    conv.SetStartAlphabet(alphabet);
    for (const char sign : {'#', '%', '{', '}'}) {
      for (unsigned n = 0; n <= 40; ++n) {
        const bool brace = sign == '{' || sign == '}';
        const bool known = sign == '#'   ? n <= 5
                           : sign == '%' ? n <= 19 && n != 12 && n != 15
                                         : true;
        const std::string beta = std::string(1, sign) + std::to_string(n);
        conv.ClearUnknownCodes();
        const std::u32string codes = Codes(conv, beta);
        EXPECT_EQ(codes.find(kUnknownCodeMark) == std::u32string::npos, known) << beta;
        EXPECT_EQ(codes.size(), brace && n != 0 ? 0u : 1u) << beta;
        EXPECT_EQ(conv.unknown_codes().count(), known ? 0u : 1u) << beta;
      }
    }
  }
}

TEST(BetaConverterTest, UnknownCodesListAFewAndCountAll) {
  BetaConverter conv;
  conv.SetStartAlphabet(kGreek);
  std::string beta;
  for (int n = 100; n < 100 + 20; ++n) beta += "#" + std::to_string(n);
  (void)conv.ConvertToUnicode(beta + beta);
  EXPECT_EQ(conv.unknown_codes().count(), 40u);
  std::string listed;
  for (int n = 100; n < 100 + static_cast<int>(UnknownCodes::kListed); ++n)
    listed += (listed.empty() ? "#" : " #") + std::to_string(n);
  EXPECT_EQ(conv.unknown_codes().Describe(), listed + " ...");
}

// "LO/GOS)" used to give ς with a combining psili (λόγος̓). A small sigma carries no
// breathing and no mark: whatever follows it of these is dropped; its form stays.
TEST(BetaConverterTest, BreathingAfterFinalSigmaIsDropped) {
  const struct {
    int alphabet;
    const char* beta;
    const char* text;
  } cases[] = {
      {kGreek, "LO/GOS)", "λόγος"},
      {kGreek, "LO/GOS(", "λόγος"},
      {kGreek, "LO/GOS), KAI/", "λόγος, καί"},
      {kGreek, "LO/GOS+ LO/GOS|", "λόγος λόγος"},
      {kGreek, "LO/GOS)(|+", "λόγος"},
      {kGreek, "S)A S(|A", "σα σα"},
      {kGreek, "S1) S2( S3+ S3)", "σ ς ϲ ϲ"},
      {kGreek, ")S (S1 +S3", "ς σ ϲ"},               // waiting for the sigma before it came
      {kGreek, "LO/GOS)/ LO/GOS/)", "λόγοσ λόγοσ"},  // an accent is the sigma's form (S1)
      {kLatin, "s) s+", "s) s\u0308"},  // Latin has a parenthesis, and s with a diaeresis
  };
  for (const auto& c : cases) {
    BetaConverter conv;
    conv.SetStartAlphabet(c.alphabet);
    EXPECT_EQ(conv.ConvertToUnicode(c.beta), c.text) << c.beta;
    EXPECT_EQ(Utf8(Codes(conv, c.beta)), c.text) << c.beta;
  }
}

// A value out of range is not refused: the setting falls back to its default and a flag records
// it.
TEST(BetaConverterTest, BadSettingsFallBackAndRaiseFlags) {
  BetaConverter conv;
  conv.SetStartAlphabet(3);
  EXPECT_EQ(conv.start_alphabet(), kGreek);
  EXPECT_TRUE(conv.error_flags() & kBadStartAlphabet);
  conv.SetOutputMode(7);
  EXPECT_EQ(conv.output_mode(), kDisplayText);
  EXPECT_TRUE(conv.error_flags() & kBadOutputMode);
}

// ICU's NFC, taken in UTF-16 as ICU works.
std::u32string IcuNfc(const std::u32string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  UChar in[64];
  UChar out[64];
  int32_t in_length = 0;
  u_strFromUTF32(in, 64, &in_length, reinterpret_cast<const UChar32*>(text.data()),
                 static_cast<int32_t>(text.size()), &status);
  const int32_t n = unorm2_normalize(nfc, in, in_length, out, 64, &status);
  UChar32 back[64];
  int32_t back_length = 0;
  u_strToUTF32(back, 64, &back_length, out, n, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  return std::u32string(back, back + back_length);
}

// No letter becomes "¿": each comes out as ICU's NFC of the letter and its marks,
// precomposed wherever Unicode has the character.
TEST(BetaConverterTest, EveryGreekLetterWithItsMarksComesOutAsNfc) {
  BetaConverter conv;
  conv.SetStartAlphabet(kGreek);
  for (const auto& c : GreekLetterCombinations()) {
    const std::u32string codes = Codes(conv, c.beta);
    EXPECT_EQ(Utf8(codes), Utf8(IcuNfc(c.decomposed))) << c.beta;
    EXPECT_EQ(codes.find(U'\u00BF'), std::u32string::npos) << c.beta;
  }
}

struct PlainCase {
  int alphabet;
  const char* beta;
  const char* text;
};

class BetaPlainTextTest : public ::testing::TestWithParam<PlainCase> {};

// The form that returns a string and the one that fills a buffer have to give the same text.
TEST_P(BetaPlainTextTest, LeavesAsNfcWithPrecomposedCapitals) {
  const PlainCase& c = GetParam();
  BetaConverter conv;
  conv.SetStartAlphabet(c.alphabet);
  EXPECT_EQ(conv.ConvertToUnicode(c.beta), c.text) << c.beta;
  char buffer[BetaConverter::kOutputCapacity];
  const std::size_t n = conv.ConvertToUnicode(c.beta, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, n), c.text);
}

// The escapes tell apart characters that look alike: NFC writes omicron with an accent as U+03CC,
// not U+1F79. In "E/+" the accent is typed first but the diaeresis has to come out first. NFC
// would not reorder the two, as they have the same combining class, and iota composes to U+0390
// only in that order.
INSTANTIATE_TEST_SUITE_P(
    BetaCodes, BetaPlainTextTest,
    ::testing::Values(PlainCase{kGreek, "*)/ANQRWPOS", "Ἄνθρωπος"},
                      PlainCase{kGreek, "LO/GOS", "λ\u03CCγος"},
                      PlainCase{kGreek, "*(R *)=W *)=W| *=A *\\E", "Ῥ Ὦ ᾮ Α\u0342 Ὲ"},
                      PlainCase{kGreek, "TI/ E)STI; E/+", "τ\u03AF ἐστι; ε\u0308\u0301"},
                      PlainCase{kGreek, "I/+ A)/? A?", "\u0390 ἄ\u0323 α\u0323"},
                      PlainCase{kGreek, "*/A *\\B", "\u0386 Β\u0300"},
                      PlainCase{kLatin, "E%1 e/%1 a=%1", "\u1EB8 \u1EB9\u0301 \u1EAD"},
                      PlainCase{kLatin, "Gallia est omnis", "Gallia est omnis"}));

// Three letters take 6 of the 8 bytes. A fourth would fill the buffer and leave no room for the
// closing zero, which the next check relies on to find the end.
TEST(BetaPlainTextTest, BoundedFormStopsBeforeACharacterThatDoesNotFit) {
  BetaConverter conv;
  conv.SetStartAlphabet(kGreek);
  char buffer[8];
  EXPECT_EQ(conv.ConvertToUnicode("ABGDE", buffer, sizeof buffer), 6u);  // three 2-byte letters
  EXPECT_EQ(std::string(buffer), "αβγ");
}

// A converter with two small fonts: font 1 has the Latin letters a-c, ",", "{", "}" and
// the blank; font 2 has α and β at glyph bytes "a" and "b".
class BetaConverterOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char32_t c : U"abc,{} ")
      if (c != 0) conv.AddMapEntry(c, 1, c);
    conv.AddMapEntry(0x03B1, 2, 'a');
    conv.AddMapEntry(0x03B2, 2, 'b');
    conv.rtf_header() = "{\\rtf1{\\fonttbl";
  }
  std::string Convert(int alphabet, std::string_view beta, int mode, std::size_t capacity = 1024) {
    conv.SetStartAlphabet(alphabet);
    std::string out(capacity, '\xFF');
    const std::size_t n = conv.Convert(beta, out.data(), capacity, mode);
    EXPECT_EQ(out[n], '\0');
    return out.substr(0, n);
  }
  BetaConverter conv;
};

TEST_F(BetaConverterOutputTest, DisplayTextSwitchesFontsButNotForBlanks) {
  // Byte 1 followed by a font number switches fonts. Font 2 has no blank, yet the blank after "ab"
  // causes no switch; the comma does, and the next alpha switches back. The literals are split
  // because a hex escape would take the letters "ab" as further digits.
  EXPECT_EQ(Convert(kGreek, "AB ,A", kDisplayText),
            "\x01\x02"
            "ab \x01\x01,\x01\x02"
            "a");
  // Has to be read before the next conversion, whose gamma raises the flag.
  EXPECT_EQ(conv.error_flags() & kUnmappedCode, 0u);
  EXPECT_EQ(Convert(kGreek, "AGB", kDisplayText),
            "\x01\x02"
            "ab");  // no font has γ
  EXPECT_TRUE(conv.error_flags() & kUnmappedCode);
}

// Neither font has U+03F2, so the display text switches to font 1 and shows its "c".
TEST_F(BetaConverterOutputTest, LunateSigmaWithoutAFontIsDrawnAsC) {
  EXPECT_EQ(Convert(kGreek, "AS3", kDisplayText),
            "\x01\x02"
            "a\x01\x01"
            "c");
  EXPECT_EQ(Convert(kGreek, "AS3", kRtfBody), "}{\\f2 \\u945?");
}

// The mark of an unknown code has no font, yet no output drops it: display and
// single-font text write kMarkGlyph without a font switch, RTF the character.
TEST_F(BetaConverterOutputTest, UnknownCodeMarkIsWrittenInEveryOutput) {
  const struct {
    int alphabet;
    const char* beta;
    int mode;
    std::string out;
  } cases[] = {
      {kGreek, "A#6B", kDisplayText,
       "\x01\x02"
       "a\x1A"
       "b"},
      {kGreek, "#6A %24", kDisplayText,
       "\x1A\x01\x02"
       "a \x1A"},
      {kGreek, "A#6B &a", kSingleFont,
       "a\x1A"
       "b  "},
      {kLatin, "a%24", kSingleFont, "a\x1A"},
      {kGreek, "A#6B", kRtfBody, "}{\\f2 \\u945?\\u-3?\\u946?"},
      {kGreek, "#6A", kRtfDocument, "{\\rtf1{\\fonttbl}{\\f1 \\u-3?}{\\f2 \\u945?}}"},
  };
  for (const auto& c : cases) {
    conv.ClearErrors();
    EXPECT_EQ(Convert(c.alphabet, c.beta, c.mode), c.out) << c.beta << " mode " << c.mode;
    EXPECT_EQ(conv.error_flags() & kUnmappedCode, 0u) << c.beta;
  }
}

// Only the font of the start alphabet is used and no switch bytes are written. In "AB, &a" the
// comma, the blank and the Latin a each become a blank, while "&" itself puts out nothing.
TEST_F(BetaConverterOutputTest, SingleFontWritesOtherFontsAsBlanks) {
  EXPECT_EQ(Convert(kGreek, "AB, &a", kSingleFont), "ab   ");
  EXPECT_EQ(Convert(kLatin, "a, $A", kSingleFont), "a,  ");
}

// The modes differ in which ends they write. A body starts with the brace that closes the group
// before it and leaves its own last group open, so header and body, then bodies, then body and
// closing can be joined into one balanced document. Characters go out as decimal codes with "?"
// for readers without Unicode: alpha, U+03B1, is 945.
TEST_F(BetaConverterOutputTest, RtfEscapesAndWritesCharacters) {
  EXPECT_EQ(Convert(kLatin, "a{b}", kRtfDocument), "{\\rtf1{\\fonttbl}{\\f1 a\\{b\\}}}");
  EXPECT_EQ(Convert(kGreek, "AB &a\nb", kRtfBody),
            "}{\\f2 \\u945?\\u946? }{\\f1 a\n\\par}{}{\\f1 b");
  EXPECT_EQ(Convert(kLatin, "a", kRtfHeaderAndBody), "{\\rtf1{\\fonttbl}{\\f1 a");
  EXPECT_EQ(Convert(kLatin, "a", kRtfBodyAndClosing), "}{\\f1 a}}");
}

TEST_F(BetaConverterOutputTest, OutputStopsAtItsLimits) {
  const std::string many(2000, 'a');
  EXPECT_EQ(Convert(kLatin, many, kDisplayText).size(), 1023u);
  // Two bytes for the switch, one for the glyph and one for the closing zero make 4. With room for
  // only 3, nothing is written, not even a switch without a glyph.
  EXPECT_EQ(Convert(kLatin, many, kDisplayText, 4),
            "\x01\x01"
            "a");
  EXPECT_EQ(Convert(kLatin, "ab", kDisplayText, 3), "");  // the switch and a glyph need 3
  const std::string rtf = Convert(kLatin, many, kRtfDocument, 40);
  EXPECT_LE(rtf.size(), 39u);
  // Text stops early by at most the reserve, which keeps room for the closing braces, so even a
  // cut document ends balanced.
  EXPECT_GE(rtf.size(), 39u - BetaConverter::kRtfReserve);
  EXPECT_EQ(rtf.substr(rtf.size() - 2), "}}");
}

}  // namespace
}  // namespace kelidon::betacode
