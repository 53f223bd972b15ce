// kelidon-cli: the command-line face of the engine.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  return kelidon::cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
