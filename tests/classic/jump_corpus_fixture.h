/*
 * Supplies the jump tests with their corpus as a single string that WrittenCorpus takes in. A line
 * with @author or @work begins an author or a work, @levels names the citation levels from the
 * highest down, and each remaining text line starts with its citation, one value per level with
 * dots between.
 */
#pragma once
// The corpus the jump tests read: Homer's Iliad (book/line, two books), Plato's Republic
// (Stephanus page/line) and an author whose works have 1 to 5 named levels.

#include <string>

#include "text/author_corpus_fixture.h"

namespace kelidon::classic::testing {

// The tests count on these exact lines: book 1 has three lines and book 2 has two, and TLG9999 has
// works of one to five levels in rising order.
inline std::string JumpCorpusSource() {
  return "@group *TLG g Thesaurus Linguae Graecae\n"
         "@author TLG0012 g &1Homerus\n"
         "@work 1 Ilias\n@levels book/line\n"
         "1.1 MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS\n"
         "1.2 OU)LOME/NHN, H(\\ MURI/' *)AXAIOI=S A)/LGE' E)/QHKE,\n"
         "1.3 POLLA\\S D' I)FQI/MOUS YUXA\\S *)/AI+DI PRO/I+YEN\n"
         "2.1 A)/LLOI ME/N R(A QEOI/ TE KAI\\ A)NE/RES I(PPOKORUSTAI\\\n"
         "2.2 EU(=DON PANNU/XIOI, *DI/A D' OU)K E)/XE NH/DUMOS U(/PNOS,\n"
         "@author TLG0059 g &1Plato\n"
         "@work 30 Respublica\n@levels Stephanus page/line\n"
         "327a.1 KATE/BHN XQE\\S EI)S *PEIRAIA= META\\ *GLAU/KWNOS\n"
         "327a.2 TOU= *)ARI/STWNOS PROSEUXO/MENO/S TE TH=| QEW=|\n"
         "327b.1 KALH\\ ME\\N OU)=N MOI KAI\\ H( TW=N E)PIXWRI/WN\n"
         "@author TLG9999 g &1Gradus\n"
         "@work 1 Una\n@levels line\n1 A\n2 B\n"
         "@work 2 Duae\n@levels book/line\n1.1 A\n1.2 B\n"
         "@work 3 Tres\n@levels book/chapter/section\n1.1.1 A\n1.1.2 B\n1.2.1 C\n"
         "@work 4 Quattuor\n@levels part/book/chapter/section\n1.1.1.1 A\n"
         "@work 5 Quinque\n@levels volume/part/book/chapter/section\n1.1.1.1.1 A\n";
}

}  // namespace kelidon::classic::testing
