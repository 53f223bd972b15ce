#pragma once
// Case folding of the ASCII letters only: Beta Code, file names and settings keys are
// ASCII, and a byte above 0x7F is never a letter to fold ("*a" stays "*a", "é" stays).

#include <string_view>

namespace kelidon::ui {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "authtab.DIR" equals "AUTHTAB.dir".
constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace kelidon::ui
