#include "corpus/typed_name.h"

#include <gtest/gtest.h>

namespace kelidon::corpus {
namespace {

TEST(TypedName, BeginsAWordOfAnyName) {
  const std::vector<std::string> vergil = AuthorNames("Maro, Publius Vergilius ", "LAT0690");
  const std::vector<std::string> homer = AuthorNames("Homerus", "TLG0012");
  const struct {
    const char* typed;
    bool vergil;
    bool homer;
  } cases[] = {
      {"verg", true, false},         {"MARO", true, false},
      {"0690", true, false},         {"LAT0690", true, false},
      {"lat", true, false},          {"publius vergilius", true, false},  // across the name's words
      {"  maro ", true, false},  // blanks around do not count
      {"hom", false, true},          {"0012", false, true},
      {"TLG0012", false, true},      {"", true, true},
      {"ergil", false, false},  // inside a word
      {"690", false, false},    // inside the number
      {"G0012", false, false},  // inside the key
      {"homerus tlg", false, false}, {"0", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypedNames(c.typed, vergil), c.vergil) << c.typed;
    EXPECT_EQ(TypedNames(c.typed, homer), c.homer) << c.typed;
  }
}

TEST(TypedName, NamesOfAuthorsAndWorks) {
  EXPECT_EQ(AuthorNames("Homerus", "TLG0012"),
            (std::vector<std::string>{"Homerus", "TLG0012", "0012"}));
  // A key without a number, or all number, adds nothing more.
  EXPECT_EQ(AuthorNames("Canon", "DOCCAN"), (std::vector<std::string>{"Canon", "DOCCAN"}));
  EXPECT_EQ(AuthorNames("X", "0012"), (std::vector<std::string>{"X", "0012"}));
  EXPECT_EQ(WorkNames("Ilias", 1), (std::vector<std::string>{"Ilias", "001", "1"}));
  EXPECT_EQ(WorkNames("Ilias", -1), (std::vector<std::string>{"Ilias"}));
  EXPECT_TRUE(TypedNames("respub", WorkNames("Respublica", 30)));
  EXPECT_TRUE(TypedNames("030", WorkNames("Respublica", 30)));
  EXPECT_FALSE(TypedNames("0030", WorkNames("Respublica", 30)));
}

TEST(TypedName, LettersBeyondAsciiAreWordLetters) {
  // "é" is two bytes of UTF-8: a word does not begin after them.
  const std::vector<std::string> names{"Théon", "Ælius Aristides"};
  EXPECT_TRUE(TypedNames("th", names));
  EXPECT_FALSE(TypedNames("on", names));
  EXPECT_TRUE(TypedNames("Æl", names));
  EXPECT_TRUE(TypedNames("aris", names));
}

}  // namespace
}  // namespace kelidon::corpus
