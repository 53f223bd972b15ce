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

inline CliOutcome RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliOutcome o;
  o.status = cli::Run(args, out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

}  // namespace kelidon::testing
