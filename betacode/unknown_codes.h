#pragma once
// The numbered codes a conversion met that the tables have no character for, such as
// "#6", "%24" or "{1": each is converted into kUnknownCodeMark, so that the reader sees
// that something stood there, and counted here.
//
//   "A#6B #10 #6"  →  α U+FFFD β ␠ U+FFFD ␠ U+FFFD     count 3, Describe() "#6 #10"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelidon::betacode {

inline constexpr char32_t kUnknownCodeMark = 0xFFFD;  // the replacement character, �

class UnknownCodes {
 public:
  // Distinct codes kept for Describe(), in the order first met; a conversion allocates
  // nothing, so the rest are only counted.
  static constexpr std::size_t kListed = 16;

  // The code's sign ("#", "%", "{", "}") and the number read after it.
  void Add(char sign, unsigned number);
  void Clear() { *this = UnknownCodes{}; }

  std::uint64_t count() const { return count_; }
  // The distinct codes as written, blank-separated ("#6 #10 %24"), and "..." after them
  // when more were met than listed; empty when none.
  std::string Describe() const;

 private:
  struct Code {
    char sign;
    unsigned number;
  };
  std::array<Code, kListed> listed_{};
  std::size_t listed_count_ = 0;
  bool more_ = false;
  std::uint64_t count_ = 0;
};

}  // namespace kelidon::betacode
