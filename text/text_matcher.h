#pragma once
// The in-text matcher: a pattern of one or two terms compiled into byte-indexed state
// tables and run over raw Beta Code, 8192-byte block by block, one table lookup per
// byte and term.
//
// Pattern tokens (the pattern is upper-cased first, at most 255 characters):
//
//   LO/GOS          a term; "/" and "\" (acute, grave) stand for each other
//   \<LOGOS\>       anchors: word start, word end (the search mode gives every term its
//                   anchors first: 1 prefix = start, 2 suffix = end, 3 exact = both)
//   LOGOS&&QEOS     near          LOGOS&!QEOS   not near       LOGOS&<QEOS   followed by
//   LOGOS||QEOS     or            #50&&         distance 50 for the next operator (100)
//   [AEH] [^S] [A-E]  one of / none of / a range       ?   any significant character
//   |               a single bar is term text (the iota subscript)
//
// In the text, digits, Beta Code marks, punctuation and ID bytes inside a word pass
// unnoticed unless the pattern names them; a hyphen sends the scan to the next line
// (a word hyphenated at a line end); Latin mode treats I/J and U/V alike.
//
//   text  "...LO/-" 0x80 0x81 "GOS KAI\x80..."   pattern LOGOS   →  hit at the "L"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/hit_list.h"
#include "text/hit_sink.h"

namespace kelidon::text {

class TextMatcher {
 public:
  static constexpr int kMaxTerms = 2;
  static constexpr int kRows = 32;
  static constexpr std::size_t kMaxTermText = 95;
  static constexpr std::size_t kMaxPattern = 255;
  static constexpr int kDefaultDistance = 100;
  static constexpr std::size_t kTableSize = kMaxTerms * kRows * 256;  // 16384 bytes

  // Row actions.
  enum Action : unsigned char {
    kIgnore = 0,
    kMismatch = 1,
    kAdvance = 2,
    kMatchComplete = 3,
    kNoEffect = 4,
    kLineEndHyphen = 5,
  };
  enum Operator : int { kNoOperator = 0, kNear = 1, kOr = 2, kNotNear = 3, kFollowedBy = 4 };
  enum Anchor : int { kWordStart = 1, kWordEnd = 2 };
  // Status codes, ORed into the status as they occur.
  enum StatusCode : int {
    kNoTableMemory = 1,
    kTableNotLocked = 2,
    kNoTermList = 3,
    kBadLatinFlag = 4,
    kUnknownOperator = 5,
    kBadType = 6,
    kPatternTooLarge = 8,  // a third term, a term over 95 characters or 31 elements
  };

  // latin: 0 or 1 (I/J and U/V alike); any other value sets kBadLatinFlag.
  explicit TextMatcher(int latin);

  // Parses the pattern, gives every term the anchors of `mode` (0 any, 1 prefix,
  // 2 suffix, 3 exact word) and builds the tables. Returns the result list. A status
  // other than 0 afterwards means no tables were built: nothing will be found.
  HitList& Compile(std::string_view pattern, int mode, int type = 0);
  // Forgets the hits and the state carried between blocks, keeping the compiled tables:
  // one compiled pattern then scans text after text.
  void Restart();
  // Scans one block (its bytes up to the first 0 or 0xFE byte) whose first byte lies at
  // file offset `offset`; appends the hits to the term lists and combines the new ones
  // into the result list.
  void Scan(std::span<const unsigned char> block, std::int64_t offset);
  // Scans one block as above but hands every combined hit to the sink, in text order,
  // instead of to the lists, so that no list bounds them. The operators judge as above:
  // near, not near and followed by look at the second term's hits in this block and the
  // blocks before it. A compiled pattern is scanned with one form of Scan only.
  void Scan(std::span<const unsigned char> block, std::int64_t offset, HitSink& sink);

  // Where the term match that begins at `start` of one line's text ends: one past its
  // last pattern character and the diacritics written after it; `start` itself when no
  // term matches there. A word hyphenated at the line's end is matched to the line's end.
  //
  //   pattern AXAI (any)   text "KAI\\ A)XAIOI/"   start 5  →  10 ("A)XAI")
  std::size_t MatchEnd(std::string_view text, std::size_t start) const;

  int Status() const { return status_; }
  HitList& Results() { return results_; }
  int TermCount() const { return term_count_; }
  const std::string& TermText(int t) const { return terms_[Slot(t)].text; }
  int TermAnchors(int t) const { return terms_[Slot(t)].anchors; }
  const HitList* TermHits(int t) const { return terms_[Slot(t)].hits.get(); }
  int OperatorValue() const { return operator_; }
  int Distance() const { return distance_; }
  // The action of byte c in row k of term t (kMismatch outside the tables).
  int ActionAt(int t, int row, unsigned char c) const;

 private:
  struct Term {
    std::string text;
    int anchors = 0;
    int rows = 0;  // rows in use, the final row included
    std::unique_ptr<HitList> hits;
  };
  static std::size_t Slot(int t) { return static_cast<std::size_t>(t < 0 || t > 1 ? 0 : t); }

  void Parse(std::string_view pattern, int mode);
  bool BuildTables(int t);
  // Runs the tables over the block and calls term_hit(term, offset) for every term hit.
  template <typename TermHit>
  void ScanTerms(std::span<const unsigned char> block, std::int64_t offset, TermHit&& term_hit);
  void Combine();
  void CombineInto(HitSink& sink);
  unsigned char* Row(int t, int k) {
    return tables_.data() + static_cast<std::size_t>(t) * kRows * 256 +
           static_cast<std::size_t>(k) * 256;
  }

  int latin_ = 0;
  int type_ = 0;
  int status_ = 0;
  int term_count_ = 0;
  int operator_ = kNoOperator;
  int distance_ = kDefaultDistance;
  std::array<Term, kMaxTerms> terms_;
  std::vector<unsigned char> tables_;
  // While every term waits for a word, the scan skips bytes that cannot begin one: for a
  // term without the word-start anchor those its row 0 passes over, for one with it
  // those its row 1 does not advance on (the boundary before a word is found by looking
  // back from the word's first letter to the last byte that resets every such term).
  std::array<bool, 256> quiet_{};
  std::array<bool, 256> resetting_{};
  // The bytes that are not quiet, when there are at most four of them (a word's first
  // letter in both cases and the hyphen): the skip then compares 16 bytes at a time.
  std::array<unsigned char, 4> wake_bytes_{};
  int wake_count_ = 0;
  HitList results_;
  // The sink's path: the term hits of the block being scanned, and the last hit of the
  // second term in the blocks before it (-1 while there is none), which is all of them
  // that the near operators can still reach.
  std::array<std::vector<std::int64_t>, kMaxTerms> block_hits_;
  std::int64_t earlier_second_ = -1;
};

}  // namespace kelidon::text
