// convert: Beta Code to Unicode, display text, single-font text or RTF.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "betacode/beta_converter.h"
#include "betacode/default_font_files.h"
#include "betacode/font_table.h"
#include "cli/cli.h"

namespace kelidon::cli {

namespace {

namespace fs = std::filesystem;
using betacode::FontTable;

// Display text and RTF are built in 1024-byte buffers; lines are converted in pieces
// that fit them (100 Beta Code bytes make at most 100 characters of 8 RTF bytes).
constexpr std::size_t kPieceBytes = 100;

// Pieces of a line cut after a blank, each with the alphabet in force at its start.
struct Piece {
  std::string_view text;
  int alphabet;
};

std::vector<Piece> Pieces(std::string_view line, int alphabet) {
  std::vector<Piece> pieces;
  while (!line.empty()) {
    std::size_t n = line.size();
    if (n > kPieceBytes) {
      const auto blank = line.substr(0, kPieceBytes).rfind(' ');
      n = blank == std::string_view::npos ? kPieceBytes : blank + 1;
    }
    pieces.push_back({line.substr(0, n), alphabet});
    const auto last_switch = line.substr(0, n).find_last_of("$&");
    if (last_switch != std::string_view::npos)
      alphabet = line[last_switch] == '$' ? betacode::kGreek : betacode::kLatin;
    line.remove_prefix(n);
  }
  return pieces;
}

enum class Output { kUnicode, kDisplay, kSingle, kRtf };

class Converter {
 public:
  Converter(Output output, int alphabet, FontTable* table)
      : output_(output), alphabet_(alphabet), table_(table) {}

  std::string Line(std::string_view line, bool first, bool last) {
    if (output_ == Output::kUnicode) {
      plain_.SetStartAlphabet(alphabet_);
      return plain_.ConvertToUnicode(line);
    }
    std::string out;
    const auto pieces = Pieces(line, alphabet_);
    for (std::size_t i = 0; i < pieces.size() || (i == 0 && pieces.empty()); ++i) {
      const Piece piece = pieces.empty() ? Piece{"", alphabet_} : pieces[i];
      const bool last_piece = i + 1 >= pieces.size();
      if (output_ == Output::kRtf) {
        const bool opens = first && i == 0;
        const bool closes = last && last_piece;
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
  std::vector<std::string> texts = args.Positionals();
  const bool from_stdin = texts.empty();
  if (from_stdin)
    for (std::string line; std::getline(std::cin, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      texts.push_back(std::move(line));
    }

  if (context.options.raw) {
    for (const std::string& t : texts) context.out << t << '\n';
    return kExitOk;
  }

  FontTable table{config::ProfileFiles(context.settings_dir)};
  if (output != Output::kUnicode) {
    std::string error;
    const fs::path shipped = betacode::ShippedFontDirectory();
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
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string converted = converter.Line(texts[i], i == 0, i + 1 == texts.size());
    // RTF is one document; other outputs are one record a line.
    context.out << (output == Output::kRtf ? converted : Field(converted)) << '\n';
  }
  return kExitOk;
}

const CommandRegistration kConvert{
    {90, "convert",
     "[--greek | --latin] [--output unicode | display | single | rtf] [TEXT ...]\n"
     "  each TEXT, or each line of standard input, converted from Beta Code (Greek unless\n"
     "  --latin); display and single show font switches as {fN}; rtf writes one document",
     "convert Beta Code to Unicode, display text or RTF", RunConvert}};

}  // namespace

}  // namespace kelidon::cli
