#pragma once
// The jump source of the classic text window: the work of its opened text document.

#include "classic/jump_source.h"

namespace kelidon::text {
class Cccattext;
}

namespace kelidon::classic {

class TextJumpSource : public JumpSource {
 public:
  explicit TextJumpSource(text::Cccattext& text) : text_(text) {}

  int LevelCount() override;
  std::string LevelName(int selector) override;
  std::string StartValue(int selector) override;
  std::string EndValue(int selector) override;
  std::string ValueAt(int selector, std::int64_t position) override;
  std::int64_t FindCitation(const JumpCitation& citation) override;

 private:
  text::Cccattext& text_;
};

}  // namespace kelidon::classic
