#pragma once
// The word forms of a line of Beta Code as a word index lists them.
//
// Greek (forms in upper case): letters and the diacritics ) ( / \ = + | belong to a
// word, and so does an apostrophe after letters (elision); the capital mark "*" is
// dropped and the diacritics written before a capital move behind its letter; "?" (a
// dot below) is dropped; everything else separates words.
//   "*)AXILH=OS, MURI/' A)LGE'"  ->  A)XILH=OS  MURI/'  A)LGE'
// Latin (forms in lower case): letters only.
//   "Gallia est omnis divisa"    ->  gallia  est  omnis  divisa

#include <cstddef>
#include <string>
#include <string_view>

#include "wordindex/index_order.h"

namespace kelidon::wordindex {

// Longer words are cut to this length: an entry must fit in a word-list block.
inline constexpr std::size_t kMaxFormLength = 200;

class FormTokenizer {
 public:
  explicit FormTokenizer(IndexOrder order) : order_(order) {
    form_.reserve(kMaxFormLength);  // no allocation per word
  }

  // Calls found(form, start, end) for every word of the text, with [start, end) the
  // word's bytes in the text (a capital's "*" included). The form's view lasts until the
  // next call of found.
  template <typename Found>
  void ForEachForm(std::string_view text, Found&& found) {
    form_.clear();
    pending_.clear();
    std::size_t start = 0, end = 0;
    bool capital = false;
    const auto flush = [&] {
      if (!form_.empty()) found(std::string_view(form_), start, end);
      form_.clear();
      pending_.clear();
      capital = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (order_ == IndexOrder::kLatin) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c >= 'a' && c <= 'z') {
          if (form_.empty()) start = i;
          if (form_.size() < kMaxFormLength) form_ += c;
          end = i + 1;
        } else {
          flush();
        }
        continue;
      }
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c >= 'A' && c <= 'Z') {
        if (form_.empty() && !capital) start = i;
        Append(c);
        for (const char d : pending_) Append(d);
        pending_.clear();
        capital = false;
        end = i + 1;
      } else if (c == '*') {
        if (!form_.empty()) flush();
        start = i;
        capital = true;
      } else if (IsDiacritic(c) || (c == '\'' && !form_.empty())) {
        if (capital) {
          pending_ += c;
        } else if (!form_.empty()) {
          Append(c);
          end = i + 1;
        }
      } else if (c != '?') {
        flush();
      }
    }
    flush();
  }

  static bool IsDiacritic(char c) {
    return c == ')' || c == '(' || c == '/' || c == '\\' || c == '=' || c == '+' || c == '|';
  }

 private:
  void Append(char c) {
    if (form_.size() < kMaxFormLength) form_ += c;
  }

  IndexOrder order_;
  std::string form_;
  std::string pending_;
};

}  // namespace kelidon::wordindex
