#pragma once
// Writes a corpus in the publishers' format from source text (sample/README.md gives the
// format) into a directory, for tests that need real files.

#include <filesystem>
#include <string_view>

namespace kelidon::testing {

// Fails the calling test (and returns false) when the source does not build.
bool WriteCorpus(const std::filesystem::path& directory, std::string_view source);

// Two Greek authors in a TLG group; Homer has one work of three lines.
inline constexpr std::string_view kSmallTlgSource =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0012 g &1Homerus\n"
    "@work 1 Ilias\n"
    "@levels book/line\n"
    "1.1 MH=NIN A)/EIDE QEA\\ *PHLHI+A/DEW *)AXILH=OS\n"
    "1.2 OU)LOME/NHN, H(\\ MURI/' *)AXAIOI=S A)/LGE' E)/QHKE,\n"
    "1.3 POLLA\\S D' I)FQI/MOUS YUXA\\S *)/AI+DI PRO/I+YEN\n"
    "@author TLG0059 g &1Plato\n"
    "@work 2 Apologia Socratis\n"
    "@levels Stephanus page/line\n"
    "17a.1 O(/TI ME\\N U(MEI=S, W)= A)/NDRES *)AQHNAI=OI, PEPO/NQATE\n";

}  // namespace kelidon::testing
