#pragma once
// A hit shown as keyword in context: the word the hit falls in, with up to n words of its
// work on either side, taken across line ends. A word is what text/word_bytes.h says it is,
// as for the matcher and the word forms, and is shown as its Beta Code stands (a capital's
// "*", diacritics, edition brackets); what separates words (blanks, punctuation) is not
// shown, and words are joined by one blank. A word that a line ends by hyphenating
// ("A)NQRW-" then "PWN") is one word, its hyphen dropped, as the matcher reads it.
//
//   line 1.9  "*LHTOU=S KAI\ *DIO\S UI(O/S: O( GA\R BASILH=I+ XOLWQEI\S"
//   line 1.10 "NOU=SON A)NA\ STRATO\N W)=RSE KAKH/N, O)LE/KONTO DE\ LAOI/,"
//   a hit in "STRATO\N" with 3 words → left "XOLWQEI\S NOU=SON A)NA\", match "STRATO\N",
//   right "W)=RSE KAKH/N O)LE/KONTO"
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
#include "text/word_bytes.h"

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
  // `latin`: the author's script, whose word bytes apply.
  KeywordContexts(TextFile& file, bool latin) : file_(file), latin_(latin) {}

  // The context of the hit at byte `offset` of the text (on a line of no word, an empty
  // match between the words around it); false when the offset lies on no line of a work (a
  // block that is no text, a read that failed: the file's status says).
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

  struct Run {
    std::size_t start = 0;
    std::size_t end = 0;
  };
  // A line read for contexts, kept while hits stay near it: its bytes, copied out of its
  // block (reading a neighbour may decode another block in its place), its words as places
  // in it, and where its words meet its neighbours'.
  struct ContextLine {
    std::int64_t block = -1;
    std::size_t index = 0;
    std::string text;
    std::vector<Run> runs;
    LineEdges edges;
    std::uint64_t hit = 0;  // the last hit whose context read it
  };
  // A word of the context: its bytes (in a line's text, or joined in arena_), and where it
  // begins and ends (its first and last parts' lines, as indexes into the hit's lines in
  // text order, and its end there).
  struct Word {
    const std::string* bytes = nullptr;
    std::size_t at = 0;
    std::size_t size = 0;
    std::size_t first_line = 0;
    std::size_t line = 0;
    std::size_t end = 0;
  };
  // Line `index` of block `block` read, as an index into lines_, kept for this hit.
  std::size_t LineAt(std::int64_t block, std::size_t index);
  // Finds the words of a line's text.
  void Read(std::string_view text, ContextLine& line) const;
  // The words of the hit's lines, in text order, each hyphenated word joined.
  void JoinWords();

  TextFile& file_;
  bool latin_;
  DecodedBlock decoded_[3];  // a hit's block and its neighbours
  // What one hit's context is made from, kept from hit to hit: a frequent word has
  // millions of hits, most of them near the one before.
  std::vector<ContextLine> lines_;  // the lines read, those of the hit before among them
  std::uint64_t hit_ = 0;
  std::vector<std::size_t> before_, after_, order_;  // the hit's lines: indexes into lines_
  std::string arena_;                                // the words joined
  std::vector<Word> words_;
};

}  // namespace kelidon::text
