#pragma once
// What a jump dialog reads from its text window: the work's citation levels with their
// names, the values at a position and at the work's first and last line, and the lookup
// of a citation given level by level. The browse window's source is its author
// (AuthorJumpSource), the classic window's its opened text (TextJumpSource).
//
// A selector is an ordinal 1 to 5 of the named levels among v, w, x, y, z (in that
// order), or a level letter: 'v'..'z', and 'n' for the values.

#include <cstdint>
#include <string>

namespace kelidon::classic {

// The values of a citation typed into the dialog; empty where not given.
struct JumpCitation {
  std::string n{}, v{}, w{}, x{}, y{}, z{};
  friend bool operator==(const JumpCitation&, const JumpCitation&) = default;
};

class JumpSource {
 public:
  virtual ~JumpSource() = default;

  // How many of v, w, x, y, z have a name in the work's ID-table entry (0 to 5).
  virtual int LevelCount() = 0;
  // "" for a level without a name.
  virtual std::string LevelName(int selector) = 0;
  virtual std::string StartValue(int selector) = 0;
  virtual std::string EndValue(int selector) = 0;
  // The value of the level at the line holding the position.
  virtual std::string ValueAt(int selector, std::int64_t position) = 0;
  // The offset of the citation in the current work, or -1.
  virtual std::int64_t FindCitation(const JumpCitation& citation) = 0;
};

}  // namespace kelidon::classic
