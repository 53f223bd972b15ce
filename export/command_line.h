#pragma once
// The configured word processor command ("WordProcessorPath") split into a program and its
// arguments, as a program starter without a shell needs them. Blanks and tabs separate
// words; a double-quoted run belongs to its word, quotes removed; everything else is
// literal: backslashes (Windows paths), "$", "*", ";", "|" and "&" mean nothing here.
//
//   C:\WINWORD\WINWORD.EXE               -> C:\WINWORD\WINWORD.EXE
//   "/opt/My Office/writer" --norestore  -> /opt/My Office/writer | --norestore
//   libreoffice --writer; rm -rf x       -> libreoffice | --writer; | rm | -rf | x
//   a"b c"d ""                           -> ab cd | (empty)
//
// An unclosed quote runs to the end of the line.

#include <string>
#include <string_view>
#include <vector>

namespace kelidon::exporting {

struct CommandLine {
  std::string program;  // empty when the line holds no word
  std::vector<std::string> arguments;
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

CommandLine SplitCommandLine(std::string_view line);

}  // namespace kelidon::exporting
