// A TEI XML edition: the streaming reader that turns it into cited lines, and, for an
// edition that reads, the whole import into a library (texts, word index, canon lists).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/fuzz_support.h"
#include "import/tei_import.h"
#include "writer/tei_edition.h"

using namespace kelidon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The file name gives the URN when the edition div gives none.
  static const std::filesystem::path file =
      fuzzing::ScratchDirectory() / "tlg0012.tlg001.perseus-grc2.xml";
  static const std::filesystem::path library = fuzzing::ScratchDirectory() / "library";
  fuzzing::WriteFile(file.filename().string(),
                     std::string_view(reinterpret_cast<const char*>(data), size));
  writer::TeiEdition edition;
  std::string error;
  if (!writer::ReadTeiEdition(file, edition, error)) return 0;
  importing::TeiImport import;
  (void)import.Run({file}, library);
  std::error_code ec;
  std::filesystem::remove_all(library, ec);
  return 0;
}
