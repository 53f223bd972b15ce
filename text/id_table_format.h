#pragma once
// The entry codes of an ID table (stem + ".IDT"), shared by its reader and its writer.
//
//   01 hi lo hi lo                 new author (entry length, first block)
//   10 00 len "&1Homerus"          description: author name
//   02 hi lo hi lo                 new work (entry length, first block)
//   EF 81 ... FF                   the citation that sets level b
//   10 01 len "Ilias"              description: title
//   11 n len "book"                level description of level n
//   03 ... 08/09/0A ...            sections: first and last citations of every block
//   00                             end of the table

namespace kelidon::text::idt {

enum Code : unsigned char {
  kEndOfTable = 0,
  kNewAuthor = 1,
  kNewWork = 2,
  kNewSection = 3,
  kEndOfTitle = 7,
  kFirstOfBlock = 8,
  kLastOfSection = 9,
  kLastOfBlock = 10,
  kSkipped11 = 11,
  kSkipped12 = 12,
  kSkipped13 = 13,
  kDescription = 16,
  kLevelDescription = 17,
  kCitation = 0xEF,
};

// Subtypes of a description entry.
enum Subtype : unsigned char { kAuthorName = 0, kTitle = 1 };

}  // namespace kelidon::text::idt
