#include "corpus/display_name.h"

namespace kelidon::corpus {

namespace {

bool IsCodeDigit(char c) {
  return c >= '1' && c <= '9';
}

// "[" or "]", with the digits after it dropped; "[2" and "]2" are angle brackets.
std::size_t Bracket(std::string_view s, std::size_t i, std::string& out) {
  const char c = s[i];
  const bool angle = i + 1 < s.size() && s[i + 1] == '2';
  out.push_back(angle ? (c == '[' ? '<' : '>') : c);
  ++i;
  while (i < s.size() && IsCodeDigit(s[i])) ++i;
  return i;
}

}  // namespace

std::string AuthorDisplayName(std::string_view stored) {
  if (stored.size() > kMaxConvertedName) return std::string(stored);

  // Pass 1: the forename part, up to the mark "&1".
  std::string forename;
  std::size_t i = 0;
  while (i < stored.size()) {
    const char c = stored[i];
    const std::string_view rest = stored.substr(i + 1);
    if (c == '[' && (rest.starts_with("&1") || rest.starts_with("2&1"))) break;
    if (c == '+') {
      ++i;
    } else if (c == '[' || c == ']') {
      i = Bracket(stored, i, forename);
    } else if (c == '&') {
      if (rest.starts_with("1")) {
        i += 2;
        break;
      }
      ++i;
    } else {
      forename.push_back(c);
      ++i;
    }
  }

  // Pass 2: the main part, from there to the end or a "$".
  std::string main;
  while (i < stored.size() && stored[i] != '$') {
    const char c = stored[i];
    if (c == '+') {
      ++i;
    } else if (c == '[' || c == ']') {
      i = Bracket(stored, i, main);
    } else if (c == '&') {
      ++i;
      while (i < stored.size() && IsCodeDigit(stored[i])) ++i;
    } else {
      main.push_back(c);
      ++i;
    }
  }

  if (!main.empty() && !forename.empty()) main += ", ";
  return main + forename;
}

}  // namespace kelidon::corpus
