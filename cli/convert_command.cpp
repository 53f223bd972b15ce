// convert: Beta Code to Unicode, display text, single-font text or RTF.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <string>

#include "betacode/beta_converter.h"
#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "cli/cli.h"
#include "cli/line_io.h"

namespace kelidon::cli {

namespace {

namespace fs = std::filesystem;
using betacode::FontTable;

// Display text and RTF are built in 1024-byte buffers; lines are converted in pieces
// that fit them (100 Beta Code bytes make at most 100 characters of 8 RTF bytes).
constexpr std::size_t kPieceBytes = 100;

// Pieces of a line cut after a blank, each with the alphabet in force at its start.
struct Piece {
  // A view into the line given to Pieces, so a piece must not outlive that line.
  std::string_view text;
  int alphabet;
};

// Cuts from the front, each time after the last blank among the first 100 bytes, or at exactly 100
// when there is none. A line of 130 bytes whose last such blank is at index 95 gives pieces of 96
// and 34 bytes. The blank stays with the piece before it, so the pieces joined give the line
// again. An empty line gives no pieces.
std::vector<Piece> Pieces(std::string_view line, int alphabet) {
  std::vector<Piece> pieces;
  while (!line.empty()) {
    std::size_t n = line.size();
    if (n > kPieceBytes) {
      const auto blank = line.substr(0, kPieceBytes).rfind(' ');
      n = blank == std::string_view::npos ? kPieceBytes : blank + 1;
    }
    pieces.push_back({line.substr(0, n), alphabet});
    // Pieces are converted separately, so the next one must be told which alphabet this one ends
    // in. Only the last switch counts; a piece without one passes its own alphabet on.
    const auto last_switch = line.substr(0, n).find_last_of("$&");
    if (last_switch != std::string_view::npos)
      alphabet = line[last_switch] == '$' ? betacode::kGreek : betacode::kLatin;
    line.remove_prefix(n);
  }
  return pieces;
}

enum class Output { kUnicode, kDisplay, kSingle, kRtf };

// Converts one line at a time by one of two routes: plain_ for Unicode, the font table for the
// other outputs. The table is borrowed and must outlive the converter. alphabet_ keeps the
// command's choice.
class Converter {
 public:
  Converter(Output output, int alphabet, FontTable* table)
      : output_(output), alphabet_(alphabet), table_(table) {}

  // Unicode text of a line appended to out, as a field: tabs become blanks.
  void AppendUnicodeField(std::string_view line, std::string& out) {
    plain_.SetStartAlphabet(alphabet_);
    // out may already hold earlier output, so the replacement below must start where this line's
    // text begins.
    const std::size_t from = out.size();
    plain_.AppendUnicode(line, out);
    if (line.find('\t') != std::string_view::npos || line.find('\r') != std::string_view::npos)
      std::replace_if(
          out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
          [](char c) { return c == '\t' || c == '\r'; }, ' ');
  }

  std::string Line(std::string_view line, bool first, bool last) {
    std::string out;
    const auto pieces = Pieces(line, alphabet_);
    // The second condition lets an empty line through once with an empty piece. In RTF that pass
    // still writes the line's paragraph break and, on the first or last line, the document's
    // opening or closing.
    for (std::size_t i = 0; i < pieces.size() || (i == 0 && pieces.empty()); ++i) {
      const Piece piece = pieces.empty() ? Piece{"", alphabet_} : pieces[i];
      const bool last_piece = i + 1 >= pieces.size();
      if (output_ == Output::kRtf) {
        const bool opens = first && i == 0;
        const bool closes = last && last_piece;
        // Set before each conversion, because the place of the piece in the document decides what
        // surrounds it. A text of one short line is a whole document; one line of two pieces gives
        // header and body, then body and closing; pieces in between are body alone.
        table_->SetOutputMode(opens
                                  ? (closes ? betacode::kRtfDocument : betacode::kRtfHeaderAndBody)
                                  : (closes ? betacode::kRtfBodyAndClosing : betacode::kRtfBody));
        // A line break of the text ends the paragraph inside the converter's group.
        const std::string text = std::string(piece.text) + (last_piece && !last ? "\n" : "");
        out += Convert(text, piece.alphabet, false);
        continue;
      }
      const std::string converted = Convert(piece.text, piece.alphabet, output_ == Output::kSingle);
      out += output_ == Output::kSingle ? table_->SingleFontToUnicode(converted, piece.alphabet)
                                        : table_->DescribeDisplayText(converted);
    }
    return out;
  }

  // The numbered codes the conversions so far have shown as the mark; none for raw text.
  const betacode::UnknownCodes* Unknown() const {
    // Each output counts its unknown codes in the converter it used. The table's converter may be
    // null, so callers must test the result.
    if (output_ == Output::kUnicode) return &plain_.unknown_codes();
    return table_->converter() ? &table_->converter()->unknown_codes() : nullptr;
  }

 private:
  std::string Convert(std::string_view text, int alphabet, bool single_font) {
    std::string out;
    if (alphabet == betacode::kGreek)
      table_->ConvertGreek(&out, text, single_font);
    else
      table_->ConvertLatin(&out, text, single_font);
    return out;
  }

  Output output_;
  int alphabet_;
  FontTable* table_;
  betacode::BetaConverter plain_;
};

int RunConvert(Context& context, Arguments& args) {
  // Flags and options have to be taken out before Positionals is called, which treats any option
  // left over as a usage error.
  const bool greek = args.TakeFlag("--greek");
  const bool latin = args.TakeFlag("--latin");
  if (greek && latin) throw UsageError{"convert takes --greek or --latin, not both"};
  const std::string output_name = args.TakeOption("--output").value_or("unicode");
  Output output;
  if (output_name == "unicode")
    output = Output::kUnicode;
  else if (output_name == "display")
    output = Output::kDisplay;
  else if (output_name == "single")
    output = Output::kSingle;
  else if (output_name == "rtf")
    output = Output::kRtf;
  else
    throw UsageError{"unknown output '" + output_name + "'"};
  const std::vector<std::string> texts = args.Positionals();

  FontTable table{config::ProfileFiles(context.settings_dir)};
  // Unicode and raw output never touch the font table, so they work even where no usable font
  // files exist.
  if (output != Output::kUnicode && !context.options.raw) {
    std::string error;
    const fs::path shipped = betacode::ShippedFontDirectory();
    // A failed install does not end the command by itself; whether the table then loads decides.
    if (!shipped.empty() && fs::is_directory(shipped))
      betacode::InstallDefaultFontFiles(shipped, context.settings_dir, &error);
    if (!table.Load()) {
      const auto& problems = table.load_problems();
      context.err << "kelidon-cli convert: "
                  << (problems.empty() ? std::string("the font table is not usable")
                                       : problems.front())
                  << " (settings directory " << context.settings_dir.string() << ")\n";
      return kExitFileProblem;
    }
  }
  Converter converter(output, latin ? betacode::kLatin : betacode::kGreek, &table);
  OutputBuffer out(context.out);
  bool first = true;
  // RTF is one document whose last line closes it, so each line waits for the next.
  std::string held;
  // Kept apart from held because an empty line is also a line to hold.
  bool holding = false;
  const auto convert = [&](std::string_view line, bool last) {
    if (context.options.raw) {
      out.text() += line;
    } else if (output == Output::kUnicode) {
      converter.AppendUnicodeField(line, out.text());
    } else {
      const std::string converted = converter.Line(line, first, last);
      // RTF bypasses Field, which would turn the line breaks in its markup into blanks.
      out.text() += output == Output::kRtf ? converted : Field(converted);
    }
    first = false;
    out.LineDone();
  };
  // Lines A, B, C as RTF: A is only held, B sends A out, C sends B out, and the call after the
  // input ends sends C out as the last. The other outputs need no such delay and go straight
  // through.
  const auto take = [&](std::string_view line) {
    if (output != Output::kRtf) return convert(line, false);
    if (holding) convert(held, false);
    // Copied, because the view may not stay valid once the next line is read.
    held.assign(line);
    holding = true;
  };
  // Standard input is read only when no TEXT is given.
  if (!texts.empty()) {
    for (const std::string& t : texts) take(t);
  } else {
    InputLines lines(*context.in.rdbuf());
    for (std::string_view line; lines.Next(&line);) take(line);
  }
  // With no input lines nothing is held, so RTF output is then empty rather than a document
  // without text.
  if (holding) convert(held, true);
  // Flushed before the report on unknown codes is written to the error stream.
  out.Flush();
  // Reported as import-tei reports what it leaves out; the text itself still converted.
  if (const betacode::UnknownCodes* unknown = converter.Unknown(); unknown && unknown->count() != 0)
    context.err << "unknown\t" << unknown->Describe() << '\t' << unknown->count() << '\n';
  // Unknown codes are reported but do not change the exit status.
  return kExitOk;
}

// Constructing this object registers the command; 90 is its place in the help listing.
const CommandRegistration kConvert{
    {90, "convert",
     "[--greek | --latin] [--output unicode | display | single | rtf] [TEXT ...]\n"
     "  each TEXT, or each line of standard input, converted from Beta Code (Greek unless\n"
     "  --latin); display and single show font switches as {fN}; rtf writes one document.\n"
     "  A numbered code without a character (#6, %24, {1) is shown as U+FFFD; standard\n"
     "  error then says which, and how many: unknown<TAB>#6 %24<TAB>3",
     "convert Beta Code to Unicode, display text or RTF", RunConvert}};

}  // namespace

}  // namespace kelidon::cli
