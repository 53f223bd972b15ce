/*
 * Turns source text into corpus files for tests; text that fails to parse or check never reaches
 * the writer.
 */
#include "support/corpus_fixture.h"

#include <gtest/gtest.h>

#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"

namespace kelidon::testing {

bool WriteCorpus(const std::filesystem::path& directory, std::string_view source) {
  writer::CorpusSource parsed;
  if (!parsed.Parse(source, "fixture.txt") || !parsed.Check()) {
    // ADD_FAILURE marks the test as failed without ending it, so the caller also gets false.
    ADD_FAILURE() << "fixture source: " << parsed.error();
    return false;
  }
  writer::CorpusWriter writer;
  if (!writer.Write(parsed, directory)) {
    ADD_FAILURE() << "fixture corpus: " << writer.error();
    return false;
  }
  return true;
}

}  // namespace kelidon::testing
