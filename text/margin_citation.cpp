#include "text/margin_citation.h"

#include <algorithm>
#include <cctype>

#include "text/citation_state.h"
#include "text/id_table.h"

namespace kelidon::text {

namespace {

constexpr std::string_view kLetters = "vwxyz";
// Names of a lowest level that counts lines of verse, compared case-blind.
constexpr std::array<std::string_view, 5> kVerseNames = {"line", "lines", "verse", "verses",
                                                         "versus"};

bool IsVerseName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kVerseNames.begin(), kVerseNames.end(), lower) != kVerseNames.end();
}

// "15" gives 15; anything but digits alone (a suffix "15a", an empty level) gives -1.
long WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

MarginCitation::MarginCitation(const std::array<std::string_view, 5>& names_v_to_z) {
  for (std::size_t i = names_v_to_z.size(); i-- > 0;) {
    if (names_v_to_z[i].empty()) continue;
    if (!lowest_) {
      lowest_ = kLetters[i];
      verse_ = IsVerseName(names_v_to_z[i]);
    } else {
      upper_ = kLetters[i];
      break;
    }
  }
}

MarginCitation MarginCitation::ForSelectedWork(const IdTable& table) {
  return MarginCitation({table.LevelName('v'), table.LevelName('w'), table.LevelName('x'),
                         table.LevelName('y'), table.LevelName('z')});
}

std::string MarginCitation::Text(const CitationState& line) const {
  if (!lowest_) return {};
  const std::string lowest = line.Value(lowest_);
  if (verse_ || !upper_) return lowest;
  const std::string upper = line.Value(upper_);
  if (upper.empty()) return lowest;
  return lowest.empty() ? upper : upper + "." + lowest;
}

std::string MarginCitation::Label(const CitationState& line, const CitationState* previous) const {
  if (!lowest_) return {};
  if (verse_) {
    const long number = WholeNumber(line.Value(lowest_));
    return number > 0 && number % kVerseStep == 0 ? line.Value(lowest_) : std::string();
  }
  // A line shows its citation when any level of it changed, so that a new chapter whose
  // section is again 1 is labelled too.
  if (previous && line.Compare(*previous, "nvwxyz") == 0) return {};
  return Text(line);
}

}  // namespace kelidon::text
