// decode-id: what a run of ID bytes does to an empty citation state.

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "text/citation_state.h"

namespace kelidon::cli {

namespace {

// Turns one argument of hex digits into bytes, applies them to a fresh citation state and prints
// what the state then holds. ParseHex checks the text digit by digit through HexDigit and throws
// UsageError on malformed input, so nothing is printed for it. RunDecodeId prints a tab-separated
// line for each level that is not empty, then one line of flags.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "EF81B1B2FF", "ef 81 b1" or "0xEF81": pairs of hex digits, blanks allowed between.
std::vector<unsigned char> ParseHex(std::string_view text) {
  // At most one prefix is dropped, and the error messages below quote the text without it.
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  std::vector<unsigned char> bytes;
  // Holds the first digit of an unfinished pair, or -1 between pairs.
  int high = -1;
  for (char c : text) {
    // A blank inside a pair falls through to HexDigit and is refused: "EF 81" passes, "E F"
    // throws.
    if (c == ' ' && high < 0) continue;
    const int d = HexDigit(c);
    if (d < 0) throw UsageError{"'" + std::string(text) + "' is not a run of hex byte pairs"};
    if (high < 0) {
      high = d;
    } else {
      // For "EF", 14 * 16 + 15 gives 239.
      bytes.push_back(static_cast<unsigned char>(high * 16 + d));
      high = -1;
    }
  }
  // "EF8" ends with 8 still waiting in high. An empty text gives an empty vector, not an error.
  if (high >= 0) throw UsageError{"'" + std::string(text) + "' has an odd number of hex digits"};
  return bytes;
}

int RunDecodeId(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 1) throw UsageError{"decode-id takes one HEX argument"};
  const std::vector<unsigned char> bytes = ParseHex(positionals[0]);

  text::CitationState state;
  const text::IdRun run = state.Apply(bytes);

  static constexpr char kNamed[] = "abcdnvwxyz";
  for (const char letter : std::string_view(kNamed)) {
    if (state.Level(text::CitationState::SlotOf(letter)).IsEmpty()) continue;
    context.out << letter << '\t' << Field(state.Value(letter)) << '\n';
  }
  // The unnamed slots 4..7 and the further levels, by number.
  for (int number = text::kLevelD + 1; number < text::kLevelZ; ++number) {
    const text::CitationLevel& level = state.Level(number);
    if (!level.IsEmpty()) context.out << number << '\t' << Field(level.Display()) << '\n';
  }
  for (const auto& [number, level] : state.FurtherLevels())
    if (!level.IsEmpty()) context.out << number << '\t' << Field(level.Display()) << '\n';

  std::string flags;
  const auto add = [&flags](bool raised, const char* name) {
    if (raised) flags += (flags.empty() ? "" : ",") + std::string(name);
  };
  add(run.end_of_block, "end-of-block");
  add(run.end_of_text, "end-of-text");
  add(run.error, "error");
  // Printed even when no flag is raised, with nothing after the tab. An error in the run shows
  // only here, since the exit status stays kExitOk.
  context.out << "flags\t" << flags << '\n';
  return kExitOk;
}

const CommandRegistration kDecodeId{
    {80, "decode-id", "HEX\n  HEX: ID bytes as hex pairs, for example EF81B1B2FF (level b := 12)",
     "apply ID bytes to an empty citation state and print every level set", RunDecodeId}};

}  // namespace

}  // namespace kelidon::cli
