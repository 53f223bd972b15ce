#pragma once
// kelidon-cli run in-process: its exit status and what it wrote to each stream.

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace kelidon::testing {

struct CliOutcome {
  int status = 0;
  std::string out, err;
};

// `input` is what the run reads as its standard input.
inline CliOutcome RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  CliOutcome o;
  o.status = cli::Run(args, in, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

}  // namespace kelidon::testing
