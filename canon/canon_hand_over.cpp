/*
 * Stores a list of names in a user's settings file as a count and numbered keys, replacing the
 * section written before.
 */
#include "canon/canon_hand_over.h"

#include <algorithm>

namespace kelidon::canon {

// The prefix takes five of the eight characters, so only the first three of the identifier count.
std::string HandOverFileName(std::string_view user_id) {
  return ("KELCN" + std::string(user_id)).substr(0, 8) + ".INI";
}

bool WriteHandOver(const config::ProfileFiles& files, std::string_view user_id,
                   const std::vector<std::string>& names) {
  const std::string file = HandOverFileName(user_id);
  std::vector<std::string> unique;
  for (const std::string& n : names)
    if (std::find(unique.begin(), unique.end(), n) == unique.end()) unique.push_back(n);
  // Keys of an earlier, longer hand-over must not survive.
  files.DeleteSection(kHandOverSection, file);
  std::vector<std::string> keys;
  // Counted after repeats are dropped, so it matches the keys: Homerus, Plato, Homerus gives 2,
  // with A0 and A1.
  const std::string count = std::to_string(unique.size());
  for (std::size_t i = 0; i < unique.size(); ++i) keys.push_back("A" + std::to_string(i));
  std::vector<config::ProfileFiles::Assignment> assignments = {
      {kHandOverSection, "AuthorCount", count}};
  for (std::size_t i = 0; i < unique.size(); ++i)
    assignments.push_back({kHandOverSection, keys[i], unique[i]});
  return files.WriteStrings(assignments, file);
}

}  // namespace kelidon::canon
