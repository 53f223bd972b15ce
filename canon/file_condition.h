#pragma once
// How a canon file came out of its reading, as the canon lists window tells the user.

namespace kelidon::canon {

enum class FileCondition {
  kUsable,
  kMissing,  // in neither TLG text location
  kDamaged,  // there, but too short, unreadable or without anything to list
};

}  // namespace kelidon::canon
