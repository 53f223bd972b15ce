// Where words begin and end, and where a line's words meet the next line's: the rules the
// matcher, the word forms and the keyword contexts share.

#include "text/word_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kelidon::text {
namespace {

TEST(WordBytes, AWordRunsToItsFirstSeparatorWithABracketsNumber) {
  struct Case {
    bool latin;
    std::string text;
    std::size_t from, end, start_before_end;
    bool letter;
  } cases[] = {
      // Punctuation parts words without a blank; capitals and marks are inside them.
      {false, "KAI,DE", 0, 3, 0, true},
      {false, "*K*A*T*A KAI", 0, 8, 0, true},
      {false, "*)IHSOU=S: KAI", 0, 9, 0, true},
      // A bracket's number is the bracket's; other digits part words.
      {false, "A)N[1QRW, KAI", 0, 8, 0, true},
      {false, "KO/S1MOS", 0, 4, 0, true},
      {false, "[1 KAI", 0, 2, 0, false},
      {false, " 12 KAI", 1, 1, 1, false},
      // In Latin the breathings are parentheses, and the accents are in the word.
      {true, "e/t (quae)", 0, 3, 0, true},
      {true, "(quae)", 0, 0, 0, false},
      {true, "ab)c", 0, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool letter = !c.letter;
    EXPECT_EQ(WordEnd(c.text, c.from, c.latin, &letter), c.end);
    EXPECT_EQ(letter, c.letter);
    EXPECT_EQ(WordStartBefore(c.text, c.end, c.latin), c.start_before_end);
  }
  EXPECT_EQ(WordStartBefore("KAI 12", 6, false), 6u) << "digits after a blank are no word";
  EXPECT_EQ(WordStartBefore("KAI A)N[12", 10, false), 4u);
}

TEST(WordBytes, EdgesOfALineSayWhereAHyphenJoinsWords) {
  constexpr std::size_t kNo = LineEdges::kNoHead;
  struct Case {
    std::string line;
    std::size_t lead_end, head_start;
    bool passes;
  } cases[] = {
      {"KAI A)NQRW-", 3, 4, false},   // A)NQRW goes on in the next line
      {"PWN E)/XEI", 3, kNo, false},  // PWN ends the word of the line before
      {"QRW/-", 4, 0, true},          // a word's middle: it passes the word on
      {"-", 0, kNo, true},            // a hyphen alone passes it on too
      {"", 0, kNo, true},             // and so does a line of no byte
      {"KAI -", 3, kNo, false},       // a hyphen after a blank joins nothing
      {"KAI [1-", 3, kNo, false},     // nor one after marks that hold no letter
      {"[1-", 2, kNo, true},          // which, alone on a line, pass a word on
      {"A)N[1-", 5, 0, true},         // a bracket's number before the hyphen
      {"A- ", 1, kNo, false},         // a hyphen that a blank follows ends no line
      {" PWN", 0, kNo, false},        // a line that begins with a blank has no lead
      {"*)AXI-", 5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const LineEdges edges = EdgesOfLine(c.line, false);
    EXPECT_EQ(edges.lead_end, c.lead_end);
    EXPECT_EQ(edges.head_start, c.head_start);
    EXPECT_EQ(edges.passes, c.passes);
  }
}

TEST(WordBytes, MasksOfSixteenBytesAtATimeClassAsTheTablesDo) {
  std::mt19937 random(9);
  for (const bool latin : {false, true}) {
    const WordBytes& bytes = WordBytesOf(latin);
    for (int round = 0; round < 500; ++round) {
      std::string text(random() % 150, ' ');
      for (char& c : text) c = static_cast<char>(random() % 256);
      for (std::size_t from = 0; from < text.size() + 64; from += 64) {
        const WordByteMasks masks = WordByteMasksAt(text, from, latin);
        for (std::size_t i = 0; i < 64; ++i) {
          const WordByte kind = from + i < text.size()
                                    ? bytes[static_cast<unsigned char>(text[from + i])]
                                    : WordByte::kSeparator;
          ASSERT_EQ((masks.in_word >> i) & 1, kind != WordByte::kSeparator ? 1u : 0u)
              << latin << " byte " << +static_cast<unsigned char>(text[from + i]);
          ASSERT_EQ((masks.letter >> i) & 1, kind == WordByte::kLetter ? 1u : 0u);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelidon::text
