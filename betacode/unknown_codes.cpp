/*
 * Add tallies each code met and lists the distinct ones, which Describe joins in that order.
 */
#include "betacode/unknown_codes.h"

namespace kelidon::betacode {

void UnknownCodes::Add(char sign, unsigned number) {
  // Comes before the duplicate check, so repeats count too.
  ++count_;
  for (std::size_t i = 0; i < listed_count_; ++i)
    if (listed_[i].sign == sign && listed_[i].number == number) return;
  // Repeats of listed codes returned above, so only an unlisted one sets more_.
  if (listed_count_ < kListed)
    listed_[listed_count_++] = {sign, number};
  else
    more_ = true;
}

std::string UnknownCodes::Describe() const {
  std::string out;
  for (std::size_t i = 0; i < listed_count_; ++i) {
    if (i != 0) out += ' ';
    out += listed_[i].sign;
    out += std::to_string(listed_[i].number);
  }
  if (more_) out += " ...";
  return out;
}

}  // namespace kelidon::betacode
