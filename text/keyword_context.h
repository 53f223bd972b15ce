#pragma once
// A hit shown as keyword in context: the word the hit falls in, with up to n words of its
// work on either side, taken across line ends. Words are what blanks separate in the Beta
// Code, their punctuation kept; a word that a line ends by hyphenating ("A)NQRW-" then
// "PWN") is one word, its hyphen dropped, as the matcher reads it.
//
//   line 1.9  "*LHTOU=S KAI\ *DIO\S UI(O/S: O( GA\R BASILH=I+ XOLWQEI\S"
//   line 1.10 "NOU=SON A)NA\ STRATO\N W)=RSE KAKH/N, ..."
//   a hit in "STRATO\N" with 3 words → left "XOLWQEI\S NOU=SON A)NA\", match "STRATO\N",
//   right "W)=RSE KAKH/N, O)LE/KONTO"
//
// Context stops at the work's ends: the lines of another work (another number at level b)
// are not read into it. It stops too where a block's lines end at a damaged citation run:
// the text between the run and the next block is unknown, so the lines on either side of
// it are not each other's neighbours.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_file.h"

namespace kelidon::text {

struct KeywordInContext {
  std::string left;  // Beta Code, the words joined by one blank
  std::string match;
  std::string right;
};

// The contexts of the hits of one author, in any order. The lines of the blocks last read are
// kept, so that hits in corpus order decode each block once.
class KeywordContexts {
 public:
  explicit KeywordContexts(TextFile& file) : file_(file) {}

  // The context of the hit at byte `offset` of the text; false when the offset lies on no
  // line of a work (a block that is no text, a read that failed: the file's status says).
  bool At(std::int64_t offset, int words, KeywordInContext* out);

 private:
  struct DecodedBlock {
    std::int64_t block = -1;
    std::vector<unsigned char> bytes;
    std::vector<TextLine> lines;
    std::vector<int> works;  // each line's work number
    bool damaged = false;    // its lines end at a damaged run: what follows them is unknown
    std::string_view Text(std::size_t line) const;
  };

  // Block `block` and its lines, decoded once while hits stay near it; no lines when it
  // cannot be read.
  const DecodedBlock& Decoded(std::int64_t block);
  // The line before or after line `index` of block `*block` (the previous block's last,
  // the next block's first), moving the two; false past the text or into a line of a work
  // other than `work`.
  bool Step(std::int64_t* block, std::size_t* index, bool forward, int work);

  // A word of the context: its bytes in arena_.
  struct Piece {
    std::size_t at = 0;
    std::size_t size = 0;
  };
  // Appends the line to the arena and sets `words` to its blank-separated words.
  void AddWords(std::string_view line, std::vector<Piece>* words);
  bool Hyphenated(Piece word) const;
  // A word that a line ends by hyphenating, joined to its end on the next line.
  Piece Joined(Piece head, Piece tail);

  TextFile& file_;
  DecodedBlock decoded_[3];  // a hit's block and its neighbours
  // What one hit's context is made from, kept from hit to hit: a frequent word has
  // millions of hits.
  std::string arena_;  // the lines read, and the words joined
  std::vector<Piece> before_, ahead_, read_;
};

}  // namespace kelidon::text
