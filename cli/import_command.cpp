// kelidon-cli import-tei: open TEI editions as a Kelidon library.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "import/tei_import.h"

namespace kelidon::cli {

namespace {

// Turns TEI editions into a library by handing the input paths to one import run, then prints what
// that run recorded as tab-separated lines. Results go to standard output; inputs left out and the
// closing error go to standard error.
std::string CodePoint(char32_t c) {
  char text[16];
  // At least four hex digits, more when needed: 0x41 gives U+0041, 0x10FFFF gives U+10FFFF. Even
  // eight digits fit the 16 bytes.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

int RunImportTei(Context& context, Arguments& args) {
  const auto positionals = args.Positionals();
  if (positionals.size() < 2) throw UsageError{"import-tei takes OUT_DIR and at least one PATH"};
  // The count check above makes begin() + 1 valid; the first positional is the output folder, not
  // an input.
  std::vector<std::filesystem::path> paths(positionals.begin() + 1, positionals.end());
  importing::TeiImport import;
  const bool imported = import.Run(paths, positionals[0]);
  const importing::ImportReport& report = import.report();
  for (const std::string& line : report.skipped) context.err << "skipped\t" << line << '\n';
  for (const std::string& line : report.other_editions)
    context.err << "not imported\t" << line << '\n';
  for (const auto& [group, key] : report.own_numbers)
    context.out << "numbered\t" << group << '\t' << key << '\n';
  for (const auto& [c, count] : report.missing)
    context.out << "missing\t" << CodePoint(c) << '\t' << count << '\n';
  for (const auto& [c, count] : report.replaced)
    context.out << "replaced\t" << CodePoint(c) << '\t' << count << '\n';
  context.out << "greek editions\t" << report.greek_editions << '\n';
  context.out << "latin editions\t" << report.latin_editions << '\n';
  // Tested after the report is printed, so a failed import still tells what it skipped or
  // replaced.
  if (!imported) {
    context.err << "kelidon-cli import-tei: " << import.error() << '\n';
    return kExitFileProblem;
  }
  return kExitOk;
}

const CommandRegistration kImportTei{
    {160, "import-tei", "OUT_DIR PATH...",
     "turn TEI editions (files, or folders of *.xml) into a library: OUT_DIR/tlg and "
     "OUT_DIR/phi5 with their word indexes",
     RunImportTei}};

}  // namespace

}  // namespace kelidon::cli
