#include "betacode/pattern_parts.h"

namespace kelidon::betacode {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Parts as byte ranges of the pattern while they are made.
class PartList {
 public:
  explicit PartList(std::string_view pattern) : pattern_(pattern) {}

  void Term(std::size_t at, std::size_t length) { Add(PatternPart::Kind::kTerm, at, length); }
  // An operator or a distance: the blanks that end the term before it are its own.
  void Operator(std::size_t at, std::size_t length) {
    if (!ranges_.empty() && ranges_.back().kind == PatternPart::Kind::kTerm) {
      Range& term = ranges_.back();
      while (term.end > term.begin && pattern_[term.end - 1] == ' ') --term.end;
      if (term.end == term.begin) ranges_.pop_back();
      length += at - (ranges_.empty() ? 0 : ranges_.back().end);
      at = ranges_.empty() ? 0 : ranges_.back().end;
    }
    Sign(at, length);
  }
  void Sign(std::size_t at, std::size_t length) { Add(PatternPart::Kind::kSign, at, length); }

  std::vector<PatternPart> Parts() const {
    std::vector<PatternPart> parts;
    parts.reserve(ranges_.size());
    for (const Range& r : ranges_)
      parts.push_back({r.kind, pattern_.substr(r.begin, r.end - r.begin)});
    return parts;
  }

 private:
  struct Range {
    PatternPart::Kind kind;
    std::size_t begin, end;
  };
  void Add(PatternPart::Kind kind, std::size_t at, std::size_t length) {
    if (!ranges_.empty() && ranges_.back().kind == kind && ranges_.back().end == at)
      ranges_.back().end = at + length;
    else
      ranges_.push_back({kind, at, at + length});
  }

  std::string_view pattern_;
  std::vector<Range> ranges_;
};

}  // namespace

std::vector<PatternPart> SplitPattern(std::string_view pattern) {
  PartList parts(pattern);
  bool after_operator = false;  // blanks after an operator or a distance are not term text
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == ' ' && after_operator) {
      parts.Sign(i++, 1);
    } else if (c == '#' && IsDigit(next)) {
      std::size_t end = i + 1;
      while (end < pattern.size() && IsDigit(pattern[end])) ++end;
      parts.Operator(i, end - i);
      i = end;
      after_operator = true;
    } else if ((c == '&' && (next == '&' || next == '!' || next == '<')) ||
               (c == '|' && next == '|')) {
      parts.Operator(i, 2);
      i += 2;
      after_operator = true;
    } else if (c == '\\' && (next == '<' || next == '>')) {
      parts.Sign(i, 2);
      i += 2;
    } else {
      // A backslash before anything but "<" or ">" is a grave accent, read together with
      // the character after it, as the matcher reads them.
      const std::size_t length = c == '\\' && next != '\0' ? 2 : 1;
      parts.Term(i, length);
      i += length;
      after_operator = false;
    }
  }
  return parts.Parts();
}

}  // namespace kelidon::betacode
