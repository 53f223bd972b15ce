/*
 * Makes one pass over the characters, building a word at a time, then moves the first word into
 * the program and the rest into the arguments.
 */
#include "export/command_line.h"

namespace kelidon::exporting {

CommandLine SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a word has begun, possibly with an empty quoted run
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(std::move(word));
      // A moved-from string has no specified value, so it is emptied explicitly.
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  CommandLine out;
  // Without this return, begin() + 1 would run past an empty vector.
  if (words.empty()) return out;
  out.program = std::move(words.front());
  out.arguments.assign(std::make_move_iterator(words.begin() + 1),
                       std::make_move_iterator(words.end()));
  return out;
}

}  // namespace kelidon::exporting
