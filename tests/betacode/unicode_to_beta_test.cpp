#include "betacode/unicode_to_beta.h"

#include <gtest/gtest.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "betacode/beta_converter.h"
#include "betacode/greek_letter_combinations.h"
#include "betacode/utf8.h"

namespace kelidon::betacode {
namespace {

std::string Nfc(const std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string in(utf8.size() + 1, u'\0'), out(utf8.size() * 3 + 16, u'\0');
  int32_t n = 0;
  u_strFromUTF8(in.data(), static_cast<int32_t>(in.size()), &n, utf8.data(),
                static_cast<int32_t>(utf8.size()), &status);
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  n = unorm2_normalize(nfc, in.data(), n, out.data(), static_cast<int32_t>(out.size()), &status);
  std::string result(static_cast<std::size_t>(n) * 3 + 1, '\0');
  int32_t bytes = 0;
  u_strToUTF8(result.data(), static_cast<int32_t>(result.size()), &bytes, out.data(), n, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << utf8;
  result.resize(static_cast<std::size_t>(bytes));
  return result;
}

std::string Utf8(char32_t code) {
  std::string out;
  AppendUtf8(code, out);
  return out;
}

std::string Read(std::string_view beta, int alphabet) {
  BetaConverter conv;
  conv.SetStartAlphabet(alphabet);
  return conv.ConvertToUnicode(beta);
}

BetaFromUnicode ToBeta(std::string_view text, int alphabet) {
  return alphabet == kGreek ? GreekToBeta(text) : LatinToBeta(text);
}

// Written as expected, nothing missing, and read back as the text in NFC.
struct WriteCase {
  int alphabet;
  const char* text;
  const char* beta;
};

class UnicodeToBetaTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(UnicodeToBetaTest, WritesBetaCodeThatReadsBackAsTheText) {
  const WriteCase& c = GetParam();
  const BetaFromUnicode out = ToBeta(c.text, c.alphabet);
  EXPECT_EQ(out.beta, c.beta) << c.text;
  EXPECT_TRUE(out.missing.empty()) << c.text;
  EXPECT_EQ(Read(out.beta, c.alphabet), Nfc(c.text)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Greek, UnicodeToBetaTest,
    ::testing::Values(
        WriteCase{kGreek, "μῆνιν ἄειδε θεὰ", "MH=NIN A)/EIDE QEA\\"},
        // Breathing and accent, small and capital; a capital's marks stand before it.
        WriteCase{kGreek, "ἀ ἁ ἂ ἃ ἄ ἅ ἆ ἇ", "A) A( A)\\ A(\\ A)/ A(/ A)= A(="},
        WriteCase{kGreek, "Ἄνθρωπος Ἁ Ἂ Ὃ Ὧ Ἦ", "*)/ANQRWPOS *(A *)\\A *(\\O *(=W *)=H"},
        // Tonos and oxia forms alike.
        WriteCase{kGreek, "\u03AC \u1F71 \u03AD \u1F73 \u03CE \u1F7D", "A/ A/ E/ E/ W/ W/"},
        WriteCase{kGreek, "Ά Έ Ή Ί Ό Ύ Ώ", "*/A */E */H */I */O */U */W"},
        // Iota subscript, and on capitals the adscript: the mark after the letter.
        WriteCase{kGreek, "ᾳ ᾴ ᾲ ᾷ ῃ ῄ ῇ ῳ ῴ ῷ", "A| A/| A\\| A=| H| H/| H=| W| W/| W=|"},
        WriteCase{kGreek, "ᾀ ᾅ ᾂ ᾓ ᾦ ᾧ", "A)| A(/| A)\\| H(\\| W)=| W(=|"},
        WriteCase{kGreek, "ᾼ ῌ ῼ ᾈ ᾍ ᾯ", "*A| *H| *W| *)A| *(/A| *(=W|"},
        // Diaeresis alone and with accents, tonos and oxia forms.
        WriteCase{kGreek, "ϊ ϋ \u0390 \u1FD3 \u03B0 \u1FE3 ῒ ῗ ῢ ῧ Ϊ Ϋ",
                  "I+ U+ I/+ I/+ U/+ U/+ I\\+ I=+ U\\+ U=+ *I+ *U+"},
        WriteCase{kGreek, "ῥ ῤ Ῥ ῥήτωρ", "R( R) *(R R(H/TWR"},
        WriteCase{kGreek, "ᾯ ᾼ Ϊ ἑ͂ ὧδε", "*(=W| *A| *I+ E(= W(=DE"},
        WriteCase{kGreek, "ϝ Ϝ \u2126 \u1FBE", "V *V *W I"},
        // Sigma: plain S where its place gives the form, its number where it does not.
        WriteCase{kGreek, "λόγος λόγοσ ςα σ ς ϲ Σ Σσ", "LO/GOS LO/GOS1 S2A S1 S S3 *S *SS1"},
        WriteCase{kGreek, "ὅς, ὅσ. ὅς’ ὅσ’ ὅς- ὅσ-", "O(/S, O(/S1. O(/S2' O(/S' O(/S2- O(/S-"},
        WriteCase{kGreek, "ςςσ σσςα σa ς\n", "SSS1 SSS2A S&a $S\n"},
        WriteCase{kGreek, "ς5 σ5α ς1", "S`5 S`5A S`1"},
        // Marks left loose after composition join their letter.
        WriteCase{kGreek, "\u1F11\u0342 \u03B1\u0313\u0301 \u03B2\u0301 \u03B5\u0308 \u03BF\u0345",
                  "E(= A)/ B/ E+ O|"},
        WriteCase{kGreek, "\u0399\u0308\u0301 \u0395\u0345 \u03C1\u0313\u0301", "*/I+ *E| R)/"},
        WriteCase{kGreek, "α\u0323 ἄ\u0323 Β\u0323\u0323 \u0323 5\u0323", "A? A)/? *B?? ? 5?"},
        // Punctuation.
        WriteCase{kGreek, "τί; ναί· ἀλλ’ ἐγώ.", "TI/; NAI/: A)LL' E)GW/."},
        WriteCase{kGreek, "τί\u037E ναί\u0387", "TI/; NAI/:"},
        WriteCase{kGreek, "! ? : ' , - . ~", "%4 %1 %10 %18 , - . ~"},
        WriteCase{kGreek, "* / | = + % & †1", "%2 %3 %5 %6 %7 %8 %9 %`1"},
        WriteCase{kGreek, "(α) [β] <γ> {δ} 〚ε〛 [1]", "[1A]1 [B] [2G]2 [3D]3 [4E]4 [`1]"},
        WriteCase{kGreek, "“λόγος” ‘α’ «β» „γ ‚δ ‹ε", "\"LO/GOS\"2 \"3A' \"6B\"6 \"1G \"4D \"7E"},
        WriteCase{kGreek, "— ‡ § ¦ ‖ •", "_ %13 %14 %16 %17 %11"},
        // Numerals.
        WriteCase{kGreek, "α′ Ϟ Ϛ Ϡ 12 ′1 Ϟ1", "A# #1 #2 #5 12 #`1 #1`1"},
        // Latin letters, and Latin signs Greek lacks, after "&".
        WriteCase{kGreek, "Caesar καὶ Ἰούλιος", "&Caesar $KAI\\ *)IOU/LIOS"},
        WriteCase{kGreek, "(α) (a) é J j", "[1A]1 [1&a) e/ J j"},
        WriteCase{kGreek, "α\tβ\nγ\r", "A\tB\nG\r"}));

INSTANTIATE_TEST_SUITE_P(
    Latin, UnicodeToBetaTest,
    ::testing::Values(WriteCase{kLatin, "Gallia est omnis divisa", "Gallia est omnis divisa"},
                      WriteCase{kLatin, "é è ê ë É Ü ý ǘ", "e/ e\\ e= e+ E/ U+ y/ u/+"},
                      WriteCase{kLatin, "ạ ậ x\u0323", "a%1 a=%1 x%1"},
                      WriteCase{kLatin, "a! b? c: d; e' (f) [g] ’ ‘h",
                                "a! b? c: d; e' (f) [g] \"5 \"3h"},
                      WriteCase{kLatin, "* / | = + % & 1", "%2 %3 %5 %6 %7 %8 %9 1"},
                      // Greek after "$", and the raised dot, which only Greek has.
                      WriteCase{kLatin, "λόγος est ·", "$LO/GOS &est $:"}));

// Written, but read back as another character with the same Beta Code.
TEST(UnicodeToBetaTest, WritesCharactersThatShareACodeAsThatCode) {
  const struct {
    const char* text;
    const char* beta;
    const char* read;
    std::vector<char32_t> replaced;  // reported as written with a look-alike's code
  } cases[] = {
      {"ἀλλʼ", "A)LL'", "ἀλλ’", {0x02BC}},
      {"ἀλλ᾽", "A)LL'", "ἀλλ’", {0x1FBD}},
      {"α\u0374", "A#", "α′", {0x0374}},
      {"α\u02B9", "A#", "α′", {0x02B9}},
      {"ϛ ϟ ϡ ϛ", "#2 #1 #5 #2", "Ϛ Ϟ Ϡ Ϛ", {0x03DB, 0x03DF, 0x03E1}},
      {"Ϲ", "*S3", "Σ", {}},
      {"α“ ‘ «", "A\" \"3 \"6", "α” ’ »", {}},
      {"»α", "\"6A", "«α", {}},
  };
  for (const auto& c : cases) {
    const BetaFromUnicode out = GreekToBeta(c.text);
    EXPECT_EQ(out.beta, c.beta) << c.text;
    EXPECT_TRUE(out.missing.empty()) << c.text;
    EXPECT_EQ(out.replaced, c.replaced) << c.text;
    EXPECT_EQ(Read(out.beta, kGreek), c.read) << c.text;
  }
}

// Every letter with marks that BetaConverter gives as one character of the Greek or
// Greek Extended block is written, and all of them in one text read back as that text.
TEST(UnicodeToBetaTest, EveryPrecomposedGreekLetterReadsBack) {
  std::set<std::string> letters;
  for (const GreekLetterCombination& c : GreekLetterCombinations()) {
    const std::string text = Read(c.beta, kGreek);
    for (char32_t code = 0x0370; code <= 0x1FFF; ++code) {
      if (code == 0x0400) code = 0x1F00;
      if (text == Utf8(code)) letters.insert(text);
    }
  }
  for (const char* sigma : {"S", "S1", "S2", "S3", "*S"}) letters.insert(Read(sigma, kGreek));
  ASSERT_GT(letters.size(), 250u);
  std::string text;
  const char* separators[] = {"", " ", "", ", ", "", "σ", "ς", "·"};
  std::size_t i = 0;
  for (const std::string& letter : letters) {
    const BetaFromUnicode one = GreekToBeta(letter);
    EXPECT_TRUE(one.missing.empty()) << letter;
    EXPECT_EQ(Read(one.beta, kGreek), Nfc(letter)) << letter << " " << one.beta;
    text += letter;
    text += separators[i++ % std::size(separators)];
  }
  const BetaFromUnicode all = GreekToBeta(text);
  EXPECT_TRUE(all.missing.empty());
  EXPECT_EQ(Read(all.beta, kGreek), Nfc(text));
}

// Each character of the Greek blocks is written and read back as its NFC, or listed as
// missing, or is one of the few that share a code.
TEST(UnicodeToBetaTest, EveryGreekCharacterReadsBackOrIsMissing) {
  const std::set<char32_t> shared = {0x0374, 0x03DB, 0x03DF, 0x03E1, 0x03F9, 0x1FBD};
  int written = 0;
  for (char32_t code = 0x0370; code <= 0x1FFF; ++code) {
    if (code == 0x0400) code = 0x1F00;
    if (shared.count(code)) continue;
    const std::string text = Utf8(code);
    const BetaFromUnicode out = GreekToBeta(text);
    if (!out.missing.empty()) continue;
    ++written;
    EXPECT_EQ(Read(out.beta, kGreek), Nfc(text))
        << std::hex << static_cast<std::uint32_t>(code) << " " << out.beta;
  }
  EXPECT_GT(written, 280);
}

TEST(UnicodeToBetaTest, EveryLatinLetterWrittenReadsBack) {
  int written = 0;
  for (char32_t code = 0x20; code <= 0x1EFF; ++code) {
    if (code == 0x0250) code = 0x1E00;
    if (code == 0x00AB || code == 0x00BB) continue;  // « » take their form from the word after
    const std::string text = Utf8(code) + "a";
    const BetaFromUnicode out = LatinToBeta(text);
    if (!out.missing.empty()) continue;
    ++written;
    EXPECT_EQ(Read(out.beta, kLatin), Nfc(text))
        << std::hex << static_cast<std::uint32_t>(code) << " " << out.beta;
  }
  EXPECT_GT(written, 150);
}

// Texts drawn at random from characters Beta Code writes (letters with their marks,
// digits, signs and both alphabets): numbered codes, sigma's forms and the switches
// between alphabets meet in every order.
TEST(UnicodeToBetaTest, RandomTextsReadBack) {
  std::vector<std::string> pool;
  for (char32_t code :
       std::u32string(U"αάᾄἇσςϲΣὕϋΐῥΡΩᾯ0123456789 ,.;·’'!?:()[]<>{}*/|=+%&—†′ϞaeBXSséÜ\n"))
    pool.push_back(Utf8(code));
  std::mt19937 random(7);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const std::size_t length = random() % 12;
    for (std::size_t i = 0; i < length; ++i) text += pool[random() % pool.size()];
    for (const int alphabet : {kGreek, kLatin}) {
      const BetaFromUnicode out = ToBeta(text, alphabet);
      ASSERT_TRUE(out.missing.empty()) << text;
      ASSERT_EQ(Read(out.beta, alphabet), Nfc(text)) << text << " → " << out.beta;
    }
  }
}

// What Beta Code lacks is left out and listed once, in order; the rest is written.
TEST(UnicodeToBetaTest, ListsWhatBetaCodeCannotWriteOnce) {
  const struct {
    int alphabet;
    std::string text;
    const char* beta;
    std::u32string missing;
  } cases[] = {
      {kGreek, "α😀β 😀 שלום ש", "AB   ", U"\U0001F600\u05E9\u05DC\u05D5\u05DD"},
      {kLatin, "señor ça ñ", "senor ca n", U"\u0303\u0327"},
      {kGreek, "ᾱ ϑ ϕ", "A  ", U"\u0304\u03D1\u03D5"},
      // Marks a letter cannot carry, and marks on no letter.
      {kGreek, "α\u0308 ι\u0345 ά\u0300 σ\u0301 α\u0302", "A I A/ S1 A",
       U"\u0308\u0345\u0300\u0301\u0302"},
      {kGreek, "ς\u0313 σ\u0314 σ\u0308α σ\u0345", "S S1 SA S1", U"\u0313\u0314\u0308\u0345"},
      {kLatin, "a\u0313 a\u0345 a\u0342", "a a a", U"\u0313\u0345\u0342"},
      {kGreek, "\u0301α \u0313", "A ", U"\u0301\u0313"},
      {kGreek, "\u1FBF \u1FFD \u0385", "  ", U"\u1FBF\u1FFD\u0385"},
      // ASCII signs without a code, and controls.
      {kLatin, "\"#$@\\^_`", "", U"\"#$@\\^_`"},
      {kGreek, std::string("a\0b\x01", 4), "&ab", std::u32string(U"\0\x01", 2)},
  };
  for (const auto& c : cases) {
    const BetaFromUnicode out = ToBeta(c.text, c.alphabet);
    EXPECT_EQ(out.beta, c.beta) << c.text;
    EXPECT_EQ(std::u32string(out.missing.begin(), out.missing.end()), c.missing) << c.text;
  }
}

TEST(UnicodeToBetaTest, ListsManyMissingCharactersEachOnce) {
  std::string text;
  std::u32string expected;
  for (char32_t code = 0x4E00; code < 0x4E00 + 200; ++code) expected += code;
  for (int round = 0; round < 2; ++round)
    for (char32_t code : expected) text += "α" + Utf8(code);
  const BetaFromUnicode out = GreekToBeta(text);
  EXPECT_EQ(out.beta, std::string(400, 'A'));
  EXPECT_EQ(std::u32string(out.missing.begin(), out.missing.end()), expected);
}

// Malformed UTF-8 is listed as U+FFFD and passed over; what follows is read.
TEST(UnicodeToBetaTest, PassesOverMalformedUtf8) {
  const char* cases[] = {
      "\xFF",              // never in UTF-8
      "\x80",              // a continuation byte alone
      "\xCE",              // a lead byte without its continuation
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF0\x9F\x98",      // cut short
  };
  for (const char* bad : cases) {
    const BetaFromUnicode out = GreekToBeta(std::string("α") + bad + "β" + bad);
    EXPECT_EQ(out.beta, "AB") << bad;
    EXPECT_EQ(out.missing, std::vector<char32_t>{0xFFFD}) << bad;
  }
  const BetaFromUnicode cut = GreekToBeta("αβ\xCE");
  EXPECT_EQ(cut.beta, "AB");
  EXPECT_EQ(cut.missing, std::vector<char32_t>{0xFFFD});
}

TEST(UnicodeToBetaTest, WritesNothingForNoText) {
  const BetaFromUnicode out = GreekToBeta("");
  EXPECT_EQ(out.beta, "");
  EXPECT_TRUE(out.missing.empty());
}

}  // namespace
}  // namespace kelidon::betacode
