#include "classic/text_jump_source.h"

#include "text/cccattext.h"

namespace kelidon::classic {

int TextJumpSource::LevelCount() {
  return text_.NamedLevelCount();
}

// The document answers 'a' and 'b' with the author name and the title; a jump row
// never names those.
std::string TextJumpSource::LevelName(int selector) {
  return selector == 'a' || selector == 'b' ? std::string() : text_.LevelName(selector);
}

std::string TextJumpSource::StartValue(int selector) {
  return text_.StartLevel(selector);
}

std::string TextJumpSource::EndValue(int selector) {
  return text_.EndLevel(selector);
}

std::string TextJumpSource::ValueAt(int selector, std::int64_t position) {
  return text_.LineLevel(selector, position);
}

std::int64_t TextJumpSource::FindCitation(const JumpCitation& c) {
  return text_.GotoCitation(c.n, c.v, c.w, c.x, c.y, c.z);
}

}  // namespace kelidon::classic
