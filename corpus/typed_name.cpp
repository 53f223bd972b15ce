/*
 * Decides whether typed text picks a list entry, by searching each of the entry's names for a word
 * that begins with it. AuthorNames() and WorkNames() build those names as copies, and TypedNames()
 * trims the typed text and tries them in turn until one matches.
 */
#include "corpus/typed_name.h"

#include <cstdio>

namespace kelidon::corpus {
namespace {

bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

// Folds ASCII letters alone; bytes of UTF-8 sequences must match exactly.
unsigned char Folded(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The caller ensures that at + typed.size() does not pass the end of name.
bool FoldedEqualAt(std::string_view name, std::size_t at, std::string_view typed) {
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (Folded(static_cast<unsigned char>(name[at + i])) !=
        Folded(static_cast<unsigned char>(typed[i])))
      return false;
  return true;
}

bool BeginsAWord(std::string_view typed, std::string_view name) {
  if (typed.size() > name.size()) return false;
  for (std::size_t at = 0; at + typed.size() <= name.size(); ++at) {
    // In "P. Vergilius Maro", "maro" matches at 13, after a blank; "ergil" fails at 4, because a
    // "V" stands before it.
    const bool word_start = at == 0 || !IsWordByte(static_cast<unsigned char>(name[at - 1]));
    if (word_start && FoldedEqualAt(name, at, typed)) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool TypedNames(std::string_view typed, const std::vector<std::string>& names) {
  typed = Trimmed(typed);
  if (typed.empty()) return true;
  for (const std::string& name : names)
    if (BeginsAWord(typed, name)) return true;
  return false;
}

std::vector<std::string> AuthorNames(std::string_view display_name, std::string_view key) {
  std::vector<std::string> names{std::string(display_name), std::string(key)};
  // The number is what follows the corpus prefix: "0012" of "TLG0012".
  std::size_t digits = 0;
  while (digits < key.size() && !(key[digits] >= '0' && key[digits] <= '9')) ++digits;
  // A key that starts with a digit is already its own number, and one without digits has none to
  // add.
  if (digits > 0 && digits < key.size()) names.emplace_back(key.substr(digits));
  return names;
}

std::vector<std::string> WorkNames(std::string_view title, int number) {
  std::vector<std::string> names{std::string(title)};
  if (number >= 0) {
    // Works are cited with three digits ("001") and spoken of without them ("1").
    char padded[16];
    // Number 12 gives "012" and "12", so either form finds the work. From 100 up the two are
    // equal, which does not change the result.
    std::snprintf(padded, sizeof padded, "%03d", number);
    names.emplace_back(padded);
    names.push_back(std::to_string(number));
  }
  return names;
}

}  // namespace kelidon::corpus
