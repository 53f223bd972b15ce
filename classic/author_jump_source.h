#pragma once
// The jump source of the browse window: its author's current work.

#include "classic/jump_source.h"

namespace kelidon::text {
class Cauthor;
}

namespace kelidon::classic {

class AuthorJumpSource : public JumpSource {
 public:
  explicit AuthorJumpSource(text::Cauthor& author) : author_(author) {}

  int LevelCount() override;
  std::string LevelName(int selector) override;
  std::string StartValue(int selector) override;
  std::string EndValue(int selector) override;
  // A position of -1 is the author's selected line.
  std::string ValueAt(int selector, std::int64_t position) override;
  std::int64_t FindCitation(const JumpCitation& citation) override;

 private:
  text::Cauthor& author_;
};

}  // namespace kelidon::classic
