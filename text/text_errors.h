#pragma once
// The failures that Cauthor raises to the windows: a corpus file that cannot be found or
// read (message 279) and memory that cannot be had (message 280).

#include <stdexcept>
#include <string>

namespace kelidon::text {

class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& what) : std::runtime_error(what) {}
};

class MemoryError : public std::runtime_error {
 public:
  explicit MemoryError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kelidon::text
