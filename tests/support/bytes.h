#pragma once
// Hand-made file bytes for format tests: Bytes({0xEF, 0x81, 'a'}).

#include <string>
#include <vector>

namespace kelidon::testing {

inline std::string Bytes(std::vector<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(v));
  return out;
}

}  // namespace kelidon::testing
