#pragma once
// UTF-8 encoding of the character codes (Unicode code points) the converter works with.

#include <cstddef>
#include <string>

namespace kelidon::betacode {

// Bytes that the code takes in UTF-8.
constexpr std::size_t Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Writes the code at out (which has room for Utf8Length(code) bytes); returns the end.
inline char* WriteUtf8(char32_t code, char* out) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

inline void AppendUtf8(char32_t code, std::string& out) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(WriteUtf8(code, bytes) - bytes));
}

}  // namespace kelidon::betacode
