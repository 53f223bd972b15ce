#pragma once
// The program's texts by string-table id: message box texts and captions, status-bar
// prompts (a command's prompt has the command's number as its id) and titles.

#include <string>
#include <string_view>

namespace kelidon::ui {

enum StringId : int {
  kIdNeedThreeLetters = 102,
  kIdCaption = 104,  // "Kelidon 2002", the caption of every message box
  kIdNeedLetter = 105,
  kIdNoConversionTable = 106,
  kIdNoFontFiles = 108,
  kIdNoTlgWordIndex = 118,
  kIdFileError = 120,
  kIdCheckCdMounted = 123,
  kIdCheckUserFileInformation = 125,
  kIdMemoryError = 128,
  kIdNoWorkHasBeenSelected = 131,
  kIdWorksFileNotFound = 134,
  kIdNoAuthorTable = 143,
  kIdTitlePhi5 = 149,
  kIdTitlePhi6 = 152,
  kIdTitleTlg = 155,
  kIdNoAuthorSelected = 159,
  kIdWordIndexDamaged = 160,
  kIdListboxConsistency = 161,
  kIdWordNotLocated = 164,
  kIdNoWorkSelectedModeless = 171,
  kIdBetaCode = 180,
  kIdStandard = 183,
  kIdLocationNotFound = 187,
  kIdNoSearchText = 215,
  kIdEndOfTextNotFound = 217,
  kIdSearching = 224,
  kIdSearchComplete = 228,
  kIdSearchTerminated = 231,
  kIdSearchSuccessful = 235,
  kIdWordProcessorNotFound = 237,
  kIdMaximumSearchCount = 238,
  kIdNoSearchString = 240,
  kIdBytesSearched = 277,
  kIdOccurrence = 278,
  kIdFileNotFound = 279,
  kIdOutOfMemory = 280,
  kIdOccurrencesFound = 283,
  kIdNoWorkSelected = 284,
  kIdSearchingAuthor = 285,
  kIdSearchInterrupted = 286,
  kIdSearchAborted = 287,
  kIdSearchTime = 288,
  kIdSearchHaltedAtMaximum = 289,
  kIdRedoSearch = 290,
  kIdNoAuthorsSpecified = 291,
  kIdSearchFileDamaged = 295,
  kIdSearchFileUnreadable = 296,
  kIdSearchFileNotSaved = 297,
  kIdFirstHitsKept = 298,
  kIdNoCanonListsFile = 320,
  kIdCanonListsFileDamaged = 321,
  kIdNoCanonIndexFile = 322,
  kIdCanonIndexFileDamaged = 323,
  kIdSubListDamaged = 324,
  kIdNoCanonAuthorInTable = 325,
  kIdCanonHandOverNotWritten = 326,
  kIdNoGreekWordIndex = 341,
  kIdNoLatinWordIndex = 342,
  kIdVersionLine = 32826,
  kIdBuildLine = 32831,
  kIdReady = 57345,
};

// The text of the id; empty when the table has no such id.
std::string_view LoadString(int id);
bool HasString(int id);

}  // namespace kelidon::ui
