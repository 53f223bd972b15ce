#pragma once
// The authors chosen in the canon lists, handed to the Prepare Search dialog through the
// settings file "KELCN" + user identifier (cut to 8 characters) + ".INI":
//
//   [TLGCanonListsAuthors]
//   AuthorCount=2
//   A0=Homerus
//   A1=Plato

#include <string>
#include <string_view>
#include <vector>

#include "config/profile_file.h"

namespace kelidon::canon {

inline constexpr std::string_view kHandOverSection = "TLGCanonListsAuthors";
// The Controller message that then opens the Prepare Search dialog on the names.
inline constexpr int kSearchFromCanonMessage = 2060;

// "KELCNsys.INI" for "sys"; "KELCNabc.INI" for "abcdef".
std::string HandOverFileName(std::string_view user_id);

// Replaces the section with the names (in order, each once); false when the file could
// not be written.
bool WriteHandOver(const config::ProfileFiles& files, std::string_view user_id,
                   const std::vector<std::string>& names);

}  // namespace kelidon::canon
