/*
 * Fills the target from the six typed texts, where an empty text adds neither a level nor a
 * letter.
 */
#include "text/citation_target.h"

namespace kelidon::text {

CitationTarget::CitationTarget(const std::array<std::string_view, 6>& n_to_z) {
  static constexpr char kLetters[] = "nvwxyz";
  for (std::size_t i = 0; i < n_to_z.size(); ++i) {
    if (n_to_z[i].empty()) continue;
    target_.SetFromText(kLetters[i], n_to_z[i]);
    letters_.push_back(kLetters[i]);
  }
}

}  // namespace kelidon::text
