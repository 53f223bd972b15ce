#pragma once
// Finding an author or a work in a list by what the user types: the typed text names an
// entry when it begins a word of any of the entry's names, case ignored. An author's names
// are its display name, its key and the key's number ("P. Vergilius Maro", "LAT0690",
// "0690"), so that "verg", "maro", "lat0690" and "0690" all find Vergil; a work's are its
// title and its number.
//
// A word begins where a letter or digit follows anything else, so "vergilius ma" finds
// "P. Vergilius Maro" and "0012" does not find "TLG0012" through the key, only through the
// number. Bytes of UTF-8 sequences count as letters. Blanks before and after the typed text
// do not count; an empty text names every entry.

#include <string>
#include <string_view>
#include <vector>

namespace kelidon::corpus {

bool TypedNames(std::string_view typed, const std::vector<std::string>& names);

std::vector<std::string> AuthorNames(std::string_view display_name, std::string_view key);
// `number` below 0 when the work's number is not known.
std::vector<std::string> WorkNames(std::string_view title, int number);

}  // namespace kelidon::corpus
