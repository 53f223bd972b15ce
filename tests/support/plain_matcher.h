#pragma once
// A plain reference for the matcher, written from the rules of a word and a pattern rather
// than from the matcher's tables: decode a text's lines, join the words a hyphen splits at a
// line's end, and try the pattern at every place of the joined text. Slow and simple; the
// differential test and the matcher's fuzz harness hold the matcher to it.
//
//   lines "KAI LO/-" | "GOS"   joined: | K A I ' ' L O / G O S |   (| a line's end)
//   pattern LOGOS (exact)      one hit, at the "L"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corpus/paged_file.h"
#include "text/text_file.h"
#include "text/text_matcher.h"
#include "text/word_bytes.h"
#include "ui/ascii_case.h"

namespace kelidon::testing {

class PlainMatcher {
 public:
  // The hits of `pattern` in `mode` in the text `bytes` (whole 8192-byte blocks, the last
  // perhaps shorter), in text order. The pattern is parsed by the matcher (its parser has
  // tests of its own); everything after the parse is done here.
  static std::vector<std::int64_t> Find(std::string_view pattern, int mode,
                                        std::span<const unsigned char> bytes, int latin) {
    text::TextMatcher parsed(latin);
    if (parsed.Compile(pattern, mode) != 0 || parsed.TermCount() == 0) return {};
    PlainMatcher plain(bytes, latin != 0);
    std::vector<std::int64_t> hits[2];
    for (int t = 0; t < parsed.TermCount(); ++t)
      hits[t] = plain.TermHits(parsed.TermText(t), parsed.TermAnchors(t));
    if (parsed.TermCount() < 2 || parsed.OperatorValue() == text::TextMatcher::kNoOperator)
      return hits[0];
    const std::int64_t n = parsed.Distance();
    std::vector<std::int64_t> out;
    if (parsed.OperatorValue() == text::TextMatcher::kOr) {
      std::merge(hits[0].begin(), hits[0].end(), hits[1].begin(), hits[1].end(),
                 std::back_inserter(out));
      return out;
    }
    for (const std::int64_t b : hits[0]) {
      const bool followed = parsed.OperatorValue() == text::TextMatcher::kFollowedBy;
      const bool found = std::any_of(hits[1].begin(), hits[1].end(), [&](std::int64_t d) {
        return (followed ? b < d : b - n < d) && d < b + n;
      });
      if (found != (parsed.OperatorValue() == text::TextMatcher::kNotNear)) out.push_back(b);
    }
    return out;
  }

 private:
  static constexpr unsigned char kLineEnd = 0x80;

  // One byte of the joined text: the byte, where it lies, and the hit's offset when a term's
  // first element takes it (a capital's letter is at its "*"); `start` is false for the
  // marks of a capital, read after its letter, where no attempt begins.
  struct Item {
    unsigned char c;
    std::int64_t at;
    bool start = true;
  };

  PlainMatcher(std::span<const unsigned char> bytes, bool latin) : latin_(latin) {
    items_.push_back({kLineEnd, 0});
    bool joining = false;
    std::int64_t hyphen_at = 0;
    text::CitationLevel author, work;  // of the line before
    for (std::size_t b = 0; b < bytes.size(); b += corpus::kBlockSize) {
      const auto block = bytes.subspan(b, std::min(corpus::kBlockSize, bytes.size() - b));
      text::CitationState state;
      bool first_in_block = true;
      const auto how = text::DecodeBlockLines(
          block, static_cast<std::int64_t>(b), state, [&](const text::TextLine& line) {
            std::string_view text(reinterpret_cast<const char*>(bytes.data()) + line.text,
                                  static_cast<std::size_t>(line.end - line.text));
            // A word hyphenated at the end of a work's last line ends there, at a dash: the
            // next line is of another work when its ID run sets the author or the work (a
            // block's first line sets them all: there their values tell).
            const bool other_work =
                first_in_block
                    ? !(state.Level(text::kLevelA) == author) ||
                          !(state.Level(text::kLevelB) == work)
                    : text::RunSetsWork(block, static_cast<std::size_t>(
                                                   line.start - static_cast<std::int64_t>(b)));
            first_in_block = false;
            if (joining && other_work) {
              items_.push_back({'-', hyphen_at});
              joining = false;
            }
            author = state.Level(text::kLevelA);
            work = state.Level(text::kLevelB);
            if (text.empty()) return true;  // an empty line neither ends nor joins a word
            if (!joining) items_.push_back({kLineEnd, line.start});
            joining = text.back() == '-';
            if (joining) {
              text.remove_suffix(1);
              hyphen_at = line.end - 1;
            }
            AddText(text, line.text);
            return true;
          });
      // Lines that end otherwise (the text's end, damage) have no next line: a hyphen at
      // their end is a dash.
      if (how != text::BlockLinesEnd::kBlockEnd && joining) {
        items_.push_back({'-', hyphen_at});
        joining = false;
      }
    }
    // A hyphen on the text's last line is a dash.
    if (joining) items_.push_back({'-', hyphen_at});
    items_.push_back({kLineEnd, static_cast<std::int64_t>(bytes.size())});
  }

  void AddText(std::string_view text, std::int64_t offset) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      const std::int64_t at = offset + static_cast<std::int64_t>(i);
      if (c == '*' && !latin_) {
        std::size_t letter = i + 1;
        while (letter < text.size() &&
               std::string_view(")(/\\=+|").find(text[letter]) != std::string_view::npos)
          ++letter;
        if (letter < text.size() && IsLetter(static_cast<unsigned char>(text[letter]))) {
          items_.push_back({c, at});
          items_.push_back({static_cast<unsigned char>(text[letter]), at});
          for (std::size_t m = i + 1; m < letter; ++m)
            items_.push_back({static_cast<unsigned char>(text[m]),
                              offset + static_cast<std::int64_t>(m), false});
          i = letter;
          continue;
        }
      }
      items_.push_back({c, at});
      // An edition's bracket takes the number after it.
      if (text::WordBytesOf(latin_)[c] == text::WordByte::kEditionMark)
        while (i + 1 < text.size() && IsDigit(static_cast<unsigned char>(text[i + 1]))) ++i;
    }
  }

  static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
  static bool IsLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
  bool Separates(unsigned char c) const { return text::SeparatesWords(c, latin_); }
  // Passed over inside a word when the element does not name it.
  bool InWordMark(unsigned char c) const {
    if (c >= 128) return false;
    const text::WordByte kind = text::WordBytesOf(latin_)[c];
    return kind != text::WordByte::kLetter && kind != text::WordByte::kSeparator;
  }
  bool BeforeWord(unsigned char c) const { return Separates(c) || (c >= '0' && c <= '9'); }

  using Element = std::bitset<256>;

  // The elements of a term: what each accepts.
  std::vector<Element> Elements(std::string_view term) const {
    std::vector<Element> out;
    const auto both = [](Element& e, unsigned char c) {
      e.set(c);
      e.set(static_cast<unsigned char>(ui::AsciiLower(static_cast<char>(c))));
      e.set(static_cast<unsigned char>(ui::AsciiUpper(static_cast<char>(c))));
    };
    // What "?" and a negated list take: any byte below 128 that is not passed over.
    const auto significant = [&](Element& e) {
      for (unsigned c = 1; c < 128; ++c)
        if (!InWordMark(static_cast<unsigned char>(c))) e.set(c);
    };
    for (std::size_t i = 0; i < term.size();) {
      Element e;
      const auto c = static_cast<unsigned char>(term[i]);
      if (c == '[' && term.find(']', i + 1) != std::string_view::npos) {
        const std::size_t close = term.find(']', i + 1);
        std::string_view list = term.substr(i + 1, close - i - 1);
        const bool negated = !list.empty() && list[0] == '^';
        if (negated) list.remove_prefix(1);
        Element listed;
        for (std::size_t k = 0; k < list.size(); ++k) {
          if (k + 2 < list.size() && list[k + 1] == '-') {
            const auto lo = std::min(list[k], list[k + 2]), hi = std::max(list[k], list[k + 2]);
            for (int x = static_cast<unsigned char>(lo); x <= static_cast<unsigned char>(hi); ++x)
              both(listed, static_cast<unsigned char>(x));
            k += 2;
          } else {
            both(listed, static_cast<unsigned char>(list[k]));
          }
        }
        if (negated) {
          significant(e);
          e &= ~listed;
        } else {
          e = listed;
        }
        i = close + 1;
      } else {
        if (c == '/' || c == '\\') {
          e.set('/');
          e.set('\\');
        } else if (c == '?') {
          significant(e);
        } else if (latin_ && (c == 'I' || c == 'J')) {
          for (unsigned char x : {'I', 'J', 'i', 'j'}) e.set(x);
        } else if (latin_ && (c == 'U' || c == 'V')) {
          for (unsigned char x : {'U', 'V', 'u', 'v'}) e.set(x);
        } else {
          both(e, c);
        }
        ++i;
      }
      out.push_back(e);
    }
    return out;
  }

  // Where the elements match from item `p` on: the item after the last one taken, or 0 for
  // none; `first` gets the item the first element took. With a word-end anchor, a last
  // element that names what ends a word takes it as the word's end (`*ended` true, the
  // item returned being that end).
  std::size_t MatchFrom(const std::vector<Element>& elements, std::size_t p, bool end_anchor,
                        std::size_t* first, bool* ended) const {
    *ended = false;
    for (std::size_t k = 0; k < elements.size(); ++k) {
      while (p < items_.size() && !elements[k].test(items_[p].c) && InWordMark(items_[p].c)) ++p;
      if (p >= items_.size() || !elements[k].test(items_[p].c)) return 0;
      if (k == 0) *first = p;
      if (end_anchor && k + 1 == elements.size() && Separates(items_[p].c)) {
        *ended = true;
        return p;
      }
      ++p;
    }
    return p;
  }

  std::vector<std::int64_t> TermHits(std::string_view term, int anchors) const {
    const std::vector<Element> elements = Elements(term);
    const bool start_anchor = anchors & text::TextMatcher::kWordStart;
    const bool end_anchor = anchors & text::TextMatcher::kWordEnd;
    std::vector<std::int64_t> hits;
    std::size_t p = 0;
    while (p < items_.size()) {
      // An attempt begins at a byte before a word (anchored) or at the first element's byte.
      if (!items_[p].start || (start_anchor && !BeforeWord(items_[p].c))) {
        ++p;
        continue;
      }
      std::size_t first = 0;
      bool ended = false;
      std::size_t after = MatchFrom(elements, start_anchor ? p + 1 : p, end_anchor, &first, &ended);
      if (after != 0 && ended) {
        hits.push_back(items_[first].at);
        // The end is read again for the next word, unless it was the whole of the match.
        p = !start_anchor && elements.size() == 1 ? after + 1 : after;
        continue;
      }
      if (after != 0) {
        // After the last element: marks passed over, then what completes the word.
        while (after < items_.size() && InWordMark(items_[after].c)) ++after;
        const bool complete = after < items_.size() && (!end_anchor || Separates(items_[after].c));
        if (complete) {
          hits.push_back(items_[first].at);
          p = after;  // the byte that completed the word may begin the next
          continue;
        }
      }
      ++p;
    }
    return hits;
  }

  bool latin_;
  std::vector<Item> items_;
};

}  // namespace kelidon::testing
