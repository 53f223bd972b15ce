#include "ui/string_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kelidon::ui {
namespace {

#ifndef KELIDON_VERSION
#define KELIDON_VERSION "0"
#endif

// Sorted by id.
constexpr std::pair<int, std::string_view> kStrings[] = {
    {102, "You must enter a three-letter ID."},
    {104, "Kelidon 2002"},
    {105, "Please enter a letter.  "},
    {106, "Could not find conversion table:  "},
    {108, "Font initialization files not found.  Please rerun setup program."},
    {123, "Check to ensure that the proper CD-ROM is mounted.  "},
    {125, "If so, also check 'User File Information' (Options Menu) for correct file paths."},
    {143, "An author table could not be found."},
    {149, "PHI 5: Latin Texts and Bible Versions"},
    {152, "PHI 6 or 7: Inscriptions, Papyri, and Coptic Texts"},
    {155, "Thesaurus Linguae Graecae:  Greek Texts"},
    {159, "No author is selected.  Please select one."},
    {180, "Beta Code"},
    {183, "Standard"},
    {187, "That location could not be found."},
    {207, "Characters to search:"},
    {210, "searched so far."},
    {215, "No text for searching has been entered.  Please enter something, or choose CANCEL"},
    {221, "occurrence found."},
    {223, "occurrences found."},
    {224, "Searching:"},
    {226, "complete."},
    {228, "Search complete."},
    {231, "Search terminated before completion."},
    {237,
     "The word processor program could not be found at the specified location.  Check the User "
     "Preference settings under the Options menu."},
    {238, "Maximum search count exceeded.."},
    {277, "Bytes Searched"},
    {278, "Occurrence:"},
    {279,
     "The requested file cannot be found. (Is the proper CD-ROM mounted?  Is Autoselect checked on "
     "the File menu?  Have files once on the hard drive been moved or erased?)"},
    {280,
     "Text window cannot be opened due to memory allocation error. (Probable out-of-memory "
     "condition)"},
    {281,
     "The requested file cannot be found. (Is the proper CD-ROM mounted?  Is Autoselect checked on "
     "the File menu?  Have files once on the hard drive been moved or erased?)"},
    {282,
     "Text window cannot be opened due to memory allocation error. (Probable out-of-memory "
     "condition)"},
    {283, "Occurrences found:"},
    {285, "Searching:"},
    {286, "Search interrupted."},
    {290, "Delete existing results and redo search?"},
    {291,
     "No authors have been specified.  Please go back to the preceding screen and specify which "
     "authors to search"},
    {293, "Latin Word Index"},
    {294, "Greek Word Index"},
    {32826, "Desktop version for Linux, built with Qt 6"},
    {32831, "Build " KELIDON_VERSION},
    {32844, "Show Typeface"},
    {57345, "Ready"},
};

const std::pair<int, std::string_view>* Find(int id) {
  const auto* end = std::end(kStrings);
  const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                    [](const auto& entry, int key) { return entry.first < key; });
  return it != end && it->first == id ? it : nullptr;
}

}  // namespace

std::string_view LoadString(int id) {
  const auto* entry = Find(id);
  return entry ? entry->second : std::string_view();
}

bool HasString(int id) { return Find(id) != nullptr; }

}  // namespace kelidon::ui
