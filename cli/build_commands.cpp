// build-corpus: a corpus in the publishers' format from plain-text sources.

#include <iostream>

#include "cli/cli.h"
#include "corpus/corpus_source.h"
#include "corpus/corpus_writer.h"

namespace kelidon::cli {

namespace {

int RunBuildCorpus(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() != 2) throw UsageError{"build-corpus takes SOURCE and OUT"};
  corpus::CorpusSource source;
  if (!source.Read(positionals[0])) {
    context.err << "kelidon-cli build-corpus: " << source.error() << '\n';
    return kExitFileProblem;
  }
  corpus::CorpusWriter writer;
  if (!writer.Write(source, positionals[1])) {
    context.err << "kelidon-cli build-corpus: " << writer.error() << '\n';
    return kExitFileProblem;
  }
  for (const auto& author : writer.written())
    context.out << author.key << '\t' << author.works << '\t' << author.text_bytes << '\n';
  return kExitOk;
}

const CommandRegistration kBuildCorpus{
    {100, "build-corpus",
     "SOURCE OUT\n"
     "  SOURCE: a source file, or a directory whose *.txt files are read in name order\n"
     "  (format: sample/README.md); OUT: the directory that receives AUTHTAB.DIR and\n"
     "  KEY.IDT, KEY.TXT per author. Prints KEY, works and text bytes per author.",
     "write a corpus (author table, ID tables, texts) from plain-text sources", RunBuildCorpus}};

}  // namespace

}  // namespace kelidon::cli
