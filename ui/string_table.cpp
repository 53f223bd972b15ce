/*
 * Turns a numeric id into program text: captions, message box sentences, status-bar prompts and
 * menu hints. The texts sit in one constant array ordered by id, so a lookup is a binary search
 * with nothing to load or set up first. Ids of the Window menu's list of open windows are answered
 * ahead of the array with one shared prompt. An id found in neither place is no error: LoadString
 * gives an empty view and HasString gives false. The code keeps no changing state, and the views
 * it hands out point at string literals, so they stay valid for the whole run.
 */
#include "ui/string_table.h"

#include "ui/commands.h"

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
    {118,
     "No TLG word index was found in the TLG word index locations.  To build one from the TLG "
     "texts, run\n\n    kelidon-cli build-index TLG_TEXTS_FOLDER INDEX_FOLDER --order greek\n\n"
     "and enter INDEX_FOLDER as the HARD DISK location \"TLG #D/E Index\" in 'User File "
     "Information' (Options Menu)."},
    {120, "File error -- "},
    {123, "Check to ensure that the proper CD-ROM is mounted.  "},
    {125, "If so, also check 'User File Information' (Options Menu) for correct file paths."},
    {128, "Memory error -- Insufficent memory to allocate storage."},
    {131, "No work has been selected.  Please select one."},
    {134, "The file containing the works of the author you requested could not be found.  "},
    {143, "An author table could not be found."},
    {149, "PHI 5: Latin Texts and Bible Versions"},
    {152, "PHI 6 or 7: Inscriptions, Papyri, and Coptic Texts"},
    {155, "Thesaurus Linguae Graecae:  Greek Texts"},
    {159, "No author is selected.  Please select one."},
    {160, "The TLG word index files are damaged or incomplete."},
    {161,
     "Listbox consistency problem.  Please record the word along with the author and work, and "
     "report the problem."},
    {164,
     "Failure to locate word within work.  Please record the word along with the author and "
     "work, and report the problem"},
    {171, "No work is selected.  Please select one."},
    {180, "Beta Code"},
    {183, "Standard"},
    {187, "That location could not be found."},
    {207, "Characters to search:"},
    {210, "searched so far."},
    {215, "No text for searching has been entered.  Please enter something, or choose CANCEL"},
    {217, "The end of the text was reached and the search string was not found."},
    {221, "occurrence found."},
    {223, "occurrences found."},
    {224, "Searching:"},
    {226, "complete."},
    {228, "Search complete."},
    {231, "Search terminated before completion."},
    {235, "The search was successful."},
    {237,
     "The word processor program could not be found at the specified location.  Check the User "
     "Preference settings under the Options menu."},
    {238, "Maximum search count exceeded.."},
    {240, "No search string has been specified.  Please enter one."},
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
    {284, "No work is selected.  Please choose a work, or choose cancel."},
    {285, "Searching:"},
    {286, "Search interrupted."},
    {287, "Search aborted."},
    {288, "Search time:"},
    {289, "Search halted at maximum time."},
    {290, "Delete existing results and redo search?"},
    {291,
     "No authors have been specified.  Please go back to the preceding screen and specify which "
     "authors to search"},
    {293, "Latin Word Index"},
    {294, "Greek Word Index"},
    {295, "This search file is damaged and cannot be opened."},
    {296, "This search file cannot be read."},
    {297, "The search could not be saved to this file."},
    {298, "The search keeps its first 4000, as many hits as a search file holds."},
    {320, "The TLG Canon Lists File (LSTSCDCN.DIR) cannot be found."},
    {321, "The TLG Canon Lists File (LSTSCDCN.DIR) is damaged and cannot be read."},
    {322, "The specified Canon Index File cannot be found."},
    {323, "The specified Canon Index File is damaged and cannot be read."},
    {324, "A chosen sub-list is damaged:  only its entries before the damage are listed."},
    {325, "None of the chosen authors is in the TLG author table, so none can be searched."},
    {326,
     "The chosen authors could not be handed over to the search:  the settings folder cannot be "
     "written."},
    {341,
     "No Greek word index was found.  Kelidon looks for the files TLGWLIST.INX, TLGWLINX.INX, "
     "TLGWCINX.INX, TLGWCNTS.INX and TLGAWLST.INX in the TLG index locations of 'User File "
     "Information' (Options Menu).  To build them from the texts:  "
     "kelidon-cli build-index --order greek TLG_TEXT_FOLDER INDEX_FOLDER"},
    {342,
     "No Latin word index was found.  Kelidon looks for the files LATWLIST.INX, LATWLINX.INX, "
     "LATWCINX.INX, LATWCNTS.INX and LATAWLST.INX (or the sample's LSP files) in the folder "
     "Kelidon was started from and in the PHI 5 CD-ROM location of 'User File Information' "
     "(Options Menu).  To build "
     "them from the texts:  kelidon-cli build-index --order latin PHI5_TEXT_FOLDER "
     "INDEX_FOLDER"},
    {32768, "Establish data base text file locations"},
    {32769, "Set preferences for current user"},
    {32770, "Establish default file locations for new users"},
    {32771, "Establish default preferences for new users"},
    {32772, "Search texts using TLG Word Index.\nTLG Word Index"},
    {32773, "Packard Humanities Institute CD-ROM 5.  (Latin Texts, Bible versions)"},
    {32774, "Packard Humanities Institute CD-ROM 6  or 7 (Inscriptions, Papyri, Coptic Texts)"},
    {32775, "Select the Thesaurus Linguae Graecae CD-ROM"},
    {32776, "Use whatever CD ROM is in the CD ROM drive."},
    {32777, "Search within the current document.\nFind"},
    {32781, "Go to the end of this work.\nGo to End"},
    {32782, "Display formatted output.\nFormatted output"},
    {32784, "Display raw BETA code\nShow BETA code"},
    {32786, "Arrange windows as non-overlapping vertical tiles\nTile Vertically"},
    {32788, "Move to another location within this document.\nJump"},
    {32790, "Bring another text window to the top.\nCycle Windows"},
    {32795, "Close all open text windows.\nClose All"},
    {32796, "Find next occurrence of the same item\nFind next"},
    {32797, "Find previous occurrence of same word\nFind previous"},
    {32798, "Undo the last jump.\nUndo Last Jump"},
    {32801, "View results of a multi-document search.\nSearch Results"},
    {32803, "Copy selected text into the Windows Clipboard.\nCopy"},
    {32809, "Go to the beginning of the work.\nGo to Beginning"},
    {32815, "Bring word processor to the top, spawning it if necessary.\nWord Processor"},
    {32817, "Choose fonts used displaying Greek and Latin text"},
    {32819, "Write the selected text to a file.\nExport"},
    {32823,
     "Create a multi-document search specificiation using TLG Canon Lists\nView TLG Canon Lists"},
    {32826, "Desktop version for Linux, built with Qt 6"},
    {32829, "Show another work of this author.\nDifferent Work"},
    {32833, "Set up a multi-document search.\nMulti-Document Search"},
    {32837, "Open another browse window\nNew Author"},
    {32844, "Show Typeface"},
    {32848, "Return to the text without moving.\nText View"},
    {32849, "Show the concordance of this author.\nConcordance View"},
    {32851, "Return to the text at the selected occurrence.\nText View (Repositioned)"},
    {32853, "Move the concordance to another word.\nMove to Word"},
    {32856, "Show the TLG canon entry of this author and work.\nCanon Information"},
    {32858, "Explain Concordance View.\nExplain Concordance View"},
    {32862, "Search texts using Latin (PHI 5.3) Word Index.\nLatin (PHI 5.3) Word Index"},
    {32863, "Search texts using Greek (TLG-E) Word Index.\nGreek Word Index"},
    {32864, "Explain Latin Word Index...\nExplain Latin Word Index"},
    {32870, "Choose authors and a string for a new multi-document search.\nNew Search"},
    {32871, "Open a saved multi-document search.\nOpen Search"},
    {32880, "Show or hide the citations in the margin beside the text.\nCitations in Margin"},
    {32881, "Copy and export the margin citations with the lines.\nMargin Citations in Copies"},
    {32882, "Make the text of the text and word index windows larger.\nLarger Text"},
    {32883, "Make the text of the text and word index windows smaller.\nSmaller Text"},
    {32884,
     "Show the text of the text and word index windows at its normal size.\nNormal Text Size"},
    {49424, "Open this document"},
    {49425, "Open this document"},
    {49426, "Open this document"},
    {49427, "Open this document"},
    {49428, "Open this document"},
    {49429, "Open this document"},
    {49430, "Open this document"},
    {49431, "Open this document"},
    {57345, "Ready"},
    {57600, "Create a new document\nNew"},
    {57601, "Open an existing document\nOpen"},
    {57602, "Close the active document\nClose"},
    {57603, "Save the active document\nSave"},
    {57604, "Save the active document with a new name\nSave As"},
    {57606, "Change the printer and printing options\nPrint Setup"},
    {57607, "Print the active document\nPrint"},
    {57609, "Show how the page will print.\nPrint Preview"},
    {57635, "Cut the selection and put it on the Clipboard\nCut"},
    {57637, "Insert Clipboard contents\nPaste"},
    {57643, "Undo the last action\nUndo"},
    {57649, "Arrange icons at the bottom of the window\nArrange Icons"},
    {57650, "Arrange windows so they overlap\nCascade Windows"},
    {57651, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {57664, "Display program information, version number and copyright\nAbout"},
    {57665, "Quit the application\nExit"},
    {57681, "Switch back to the previous window pane\nPrevious Pane"},
    {59392, "Show or hide the toolbar\nToggle ToolBar"},
    {59393, "Show or hide the status bar\nToggle StatusBar"},
};

// Find looks ids up by halving: an id out of order would be missed.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

// Gives a pointer into the table itself, or nullptr when the id is not there; callers must test it
// before reading the text. For 103 the search stops at the entry 104, whose id differs, so the
// answer is nullptr; for 104 it stops at the same entry and returns it. The assertion above
// rejects falling ids but lets two equal ones pass: of two entries with the same id, the first
// would be found and the second never.
const std::pair<int, std::string_view>* Find(int id) {
  // One past the last entry. It bounds the search and is also what the search returns for an id
  // above the last one, 59393, so the same pointer serves in the miss test below.
  const auto* end = std::end(kStrings);
  // Finds the first entry whose id is not less than the one wanted. The comparison takes an entry
  // on the left and a bare number on the right, the order in which lower_bound calls it, so no
  // pair has to be made up just to search. It must order by id exactly as the assertion does, or
  // the halving would turn the wrong way.
  const auto* it = std::lower_bound(std::begin(kStrings), end, id,
                                    [](const auto& entry, int key) { return entry.first < key; });
  // The test against end has to come first: for an id such as 60000 the search returns end, which
  // must not be read. The second test is needed because lower_bound also stops at the next larger
  // id when the wanted one is missing, as it does for 119, where it stops at 120.
  return it != end && it->first == id ? it : nullptr;
}

// Every entry of the Window menu's list of open windows has the one prompt.
bool InWindowList(int id) {
  // Both bounds belong to the range, so the last id counts as a window too. The two constants are
  // shared with the menu tables, where the first one also stands as the placeholder for the whole
  // list; if the range grows, the prompt follows with no new table entries.
  return id >= ID_WINDOW_LIST_FIRST && id <= ID_WINDOW_LIST_LAST;
}

}  // namespace

// Returns the text exactly as the table holds it. Many command entries have two parts split by a
// newline, a long prompt and then a short name: 57607 gives "Print the active document", a newline
// and "Print". A caller that wants one part must cut it out itself, and cannot take every newline
// for that split, since the message 118 has newlines within its own text.
std::string_view LoadString(int id) {
  // Tested before the table, so an entry added to the table with an id in this range would never
  // be shown.
  if (InWindowList(id)) return "Activate this window";
  // Kept as a pointer so that one search serves both the test for a miss and the reading of the
  // text.
  const auto* entry = Find(id);
  // The view for a missing id has length 0 and a null data pointer, so go by its size and do not
  // pass its data on as a C string. A found text is a view of a literal: nothing is copied and the
  // caller has nothing to free.
  return entry ? entry->second : std::string_view();
}

// Answers from the same two sources as LoadString, so the two must be changed together: a new
// range of ids given a shared text there has to be accepted here as well. As no entry in the table
// has an empty text, true here also means that LoadString returns something to show.
bool HasString(int id) {
  // The range test settles window ids without a search; they need no entry in the table to count
  // as present.
  return InWindowList(id) || Find(id) != nullptr;
}

}  // namespace kelidon::ui
