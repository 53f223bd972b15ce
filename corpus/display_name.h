#pragma once
// The display form of an author's stored name. The stored name is Beta Code with a few
// codes: "&1" opens the proper name, which is moved to the front; "[2" and "]2" are
// angle brackets; "+" and the digits after "[", "]" and "&" are dropped; "$" ends it.
//
//   "Aaa Bbb &1Ccc&"          -> "Ccc, Aaa Bbb "   (the blank before the mark stays)
//   "&1Homerus&"              -> "Homerus"
//   "Anonymi [2Epici]2"       -> "Anonymi <Epici>"
//
// Names longer than 253 characters are left as stored.

#include <string>
#include <string_view>

namespace kelidon::corpus {

inline constexpr std::size_t kMaxConvertedName = 253;

std::string AuthorDisplayName(std::string_view stored);

}  // namespace kelidon::corpus
