// kelidon-cli: the command-line face of the engine.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // Records go out in large writes of the stream's own buffer, not one stdio call each.
  std::ios::sync_with_stdio(false);
  return kelidon::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
