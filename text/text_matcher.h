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
// The matcher reads only the text of a block's lines, as the block walker finds them
// (block_lines.h): an ID operand 0xFE does not end a block. A line's end ends a word, as a
// blank does, and a block's end is a line's end, so a word, a hyphenation and an operator
// reach across block ends exactly as across line ends. What a word is comes from
// word_bytes.h: inside a word the marks that belong to it (diacritics, a capital's "*", the
// edition's brackets with their numbers) pass unnoticed unless the pattern names them, and
// anything else (a blank, punctuation, a digit) parts words. A hyphen that ends a line joins
// its word to the next line's first word, unless that line begins another work or none
// follows; Latin mode treats I/J and U/V alike; a pattern letter with its marks finds the
// capital whose marks stand before it (I)HSOU=S finds *)IHSOU=S); a "*" inside a word does
// not begin one (LOGOS exact does not find *K*A*T*A*L*O*G*O*S). Every place of the text is
// tried (ANAS is found in ANANAS). Blanks next to an operator or a distance are not part
// of a term.
//
// Every hit is the offset of its first letter (a capital's "*"), handed to the sink in text
// order, without a bound:
//
//   block  80 "KAI A)/NDRA" 80 "LO/-" | next block: EF 81 ... "GOS KAI/"
//   pattern LOGOS (any)   →  hit at the "L" of "LO/-", told while the next block is scanned
//   pattern KAI&&GOS      →  the first KAI, judged once the scan has passed it by 100 bytes

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/citation_state.h"
#include "text/hit_sink.h"
#include "text/letter_finder.h"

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
  // 2 suffix, 3 exact word) and builds the tables. Returns the status: other than 0 means
  // no tables were built, and nothing will be found.
  int Compile(std::string_view pattern, int mode, int type = 0);
  // Forgets the state carried between blocks and the hits not yet told, keeping the
  // compiled tables: one compiled pattern then scans text after text.
  void Restart();
  // Scans the lines of one block whose first byte lies at file offset `offset` and hands the
  // sink every hit that is now decided, in text order. A block that does not follow the one
  // scanned before is a new text: what was pending is told first (Finish).
  void Scan(std::span<const unsigned char> block, std::int64_t offset, HitSink& sink);
  // The text ends: tells the hits still pending (a near operator waiting for the bytes after
  // a hit) and forgets the state, as Restart does.
  void Finish(HitSink& sink);

  // Where the term match that begins at `start` of one line's text ends: one past its
  // last pattern character and the diacritics written after it; `start` itself when no
  // term matches there. A word hyphenated at the line's end is matched to the line's end.
  //
  //   pattern AXAI (any)   text "KAI\\ A)XAIOI/"   start 5  →  10 ("A)XAI")
  //   pattern I)HSOUS      text "*)IHSOU=S"         start 0  →  9
  std::size_t MatchEnd(std::string_view text, std::size_t start) const;

  int Status() const { return status_; }
  int TermCount() const { return term_count_; }
  const std::string& TermText(int t) const { return terms_[Slot(t)].text; }
  int TermAnchors(int t) const { return terms_[Slot(t)].anchors; }
  int OperatorValue() const { return operator_; }
  int Distance() const { return distance_; }
  // The action of byte c in row k of term t (kMismatch outside the tables).
  int ActionAt(int t, int row, unsigned char c) const;

 private:
  struct Term {
    std::string text;
    int anchors = 0;
    int rows = 0;  // rows in use, the final row included
  };
  // Where a term stands in the text being scanned.
  struct TermState {
    int row = 0;
    std::int64_t start = 0;   // the offset of the byte its first element took: the hit
    std::int64_t resume = 0;  // where the attempt in hand starts again if it fails
    bool joining = false;     // a hyphen ended the line inside the term's word
    // With `joining` at a block's end: the block's bytes from `resume` to the hyphen, which
    // lie at `tail_offset`.
    std::vector<unsigned char> tail;
    std::int64_t tail_offset = 0;
  };
  // The longest tail kept: more than a word of a line.
  static constexpr std::size_t kMaxKeptTail = 1024;
  static std::size_t Slot(int t) { return static_cast<std::size_t>(t < 0 || t > 1 ? 0 : t); }

  void Parse(std::string_view pattern, int mode);
  bool BuildTables(int t);
  // Scans the lines [first, end) of the block at `offset` for term t; `lines_go_on` says
  // whether the next block's lines follow these (a hyphen at their end then joins).
  void ScanTerm(int t, const unsigned char* data, std::size_t first, std::size_t end,
                std::int64_t offset, bool lines_go_on);
  // The same for every term.
  void ScanSpan(const unsigned char* data, std::size_t first, std::size_t end, std::int64_t offset,
                bool lines_go_on);
  // Where the second term's hits begin to matter to the first term's, for near, not near
  // and followed by, once the first term is scanned to `scanned_to`.
  std::int64_t SecondTermNeededFrom(std::int64_t scanned_to) const;
  void TermHit(int t, std::int64_t at);
  // A word term t holds over a hyphen at a line's end ends there: no next line of its work
  // follows (the text ends, another work begins).
  void EndJoinedWord(int t);
  // The lowest offset a hit of term t not yet found can have.
  std::int64_t Settled(int t) const;
  // Hands over the hits that the bytes scanned so far decide.
  void Combine(HitSink& sink, bool text_ended);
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
  // While a term waits for a word, its scan skips bytes that cannot begin one: for a term
  // without the word-start anchor those its row 0 passes over, for one with it those its
  // row 1 does not advance on (the boundary before a word is found by looking back from
  // the word's first letter to the last byte that resets the term). When at most four bytes
  // are not quiet (a word's first letter in both cases), the skip compares 16 bytes at a
  // time.
  //
  // Before that, the scan looks for the term's rarest letter (`rare`), which every hit holds:
  // an attempt that reaches it begins after the last byte before it that ends every attempt
  // in hand (`breaking`: a blank, punctuation, a letter no element takes), so the bytes up to
  // that one are passed over at once ("LOGOS" looks for its "G").
  struct TermSkip {
    std::array<bool, 256> quiet{};
    std::array<bool, 256> resetting{};
    std::array<unsigned char, 4> wake{};
    int wake_count = 0;
    LetterFinder rare;
    int rare_row = -1;  // the row of the element that takes it
    std::array<bool, 256> breaking{};
    std::array<bool, 256> fails_before_rare{};
    std::array<bool, 256> fails_after_rare{};
    std::array<bool, 256> passed_before_rare{};
  };
  void ChooseRareLetter(int t);
  // False when the rare letter at `at` is the letter of no hit of term t: the elements before
  // and after it do not stand around it. True where it cannot tell (a capital, a hyphen, a
  // line's end, a bracket's number), the scan then reads the word.
  bool RareLetterMayHit(int t, const unsigned char* data, std::size_t from, std::size_t end,
                        std::size_t at);
  std::array<TermSkip, kMaxTerms> skip_{};

  // The scan's state between blocks.
  std::array<TermState, kMaxTerms> state_{};
  std::int64_t next_offset_ = -1;  // where a block that follows the last one begins
  std::int64_t scanned_to_ = 0;    // the offset of the next byte to scan
  // The author and work (levels a and b) of a line.
  struct Work {
    CitationLevel author, work;
    friend bool operator==(const Work&, const Work&) = default;
  };
  // Of the block's first line, or of its last.
  static Work WorkOfLine(std::span<const unsigned char> block, std::int64_t offset, bool last);
  // With a word held over a hyphen at a block's end: the work of that block's last line,
  // which the next block's first line must have for the word to go on.
  std::optional<Work> joined_work_;
  // Term hits found and not yet told: the first term's wait for the second term's hits
  // within the distance, and either term's wait for the other's in "or".
  struct FoundHits {
    std::vector<std::int64_t> hits;
    std::size_t head = 0;  // the hits before it are told
    bool empty() const { return head == hits.size(); }
    std::size_t size() const { return hits.size(); }
    std::int64_t front() const { return hits[head]; }
    void push_back(std::int64_t at) { hits.push_back(at); }
    void pop_front() {
      if (++head == hits.size()) clear();
    }
    void resize(std::size_t n) { hits.resize(n); }
    void clear() {
      hits.clear();
      head = 0;
    }
  };
  std::array<FoundHits, kMaxTerms> found_;
};

}  // namespace kelidon::text
