/*
 * Answers questions about levels, values and citations by forwarding them to the author, selectors
 * and positions unchanged; since just a reference is held, the author must outlive this object and
 * its current state decides the answers.
 */
#include "classic/author_jump_source.h"

#include "text/cauthor.h"

namespace kelidon::classic {

int AuthorJumpSource::LevelCount() {
  return author_.LevelCount();
}

std::string AuthorJumpSource::LevelName(int selector) {
  return author_.LevelName(selector);
}

std::string AuthorJumpSource::StartValue(int selector) {
  return author_.WorkStartLevel(selector);
}

std::string AuthorJumpSource::EndValue(int selector) {
  return author_.WorkEndLevel(selector);
}

std::string AuthorJumpSource::ValueAt(int selector, std::int64_t position) {
  return author_.LevelValueAt(selector, position);
}

std::int64_t AuthorJumpSource::FindCitation(const JumpCitation& c) {
  return author_.FindCitation(c.n, c.v, c.w, c.x, c.y, c.z);
}

}  // namespace kelidon::classic
