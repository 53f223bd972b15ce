/*
 * Writes one work either as a TEI XML document or as tab-separated lines of text. ExportWork
 * selects the work, finds its blocks and hands each line that has text to a writer, together with
 * its citation values from the outermost level inwards. A writer needs Start first, then the lines
 * in text order, because Start sets the converter's alphabet and the TEI writer compares each
 * citation with the divisions still open. Each return from ExportWork follows a call of Finish, so
 * that an interrupted or damaged export also ends as closed XML.
 */
#include "export/work_export.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "corpus/paged_file.h"
#include "text/citation_state.h"
#include "text/id_table.h"
#include "text/text_file.h"

namespace kelidon::exporting {

namespace {

// The order matters: it is the order of a citation's parts, outermost first.
constexpr std::string_view kCitedLetters = "vwxyz";
constexpr std::string_view kLineLevel = "line";

// Text as XML character data or an attribute value: the five special characters as
// references, and control bytes (which XML 1.0 cannot hold) as blanks.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from being taken
        // for control bytes.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
}

std::string Escaped(std::string_view text) {
  std::string out;
  AppendEscaped(out, text);
  return out;
}

// A record field of plain text: TABs, line breaks and other control bytes as blanks.
void AppendField(std::string& out, std::string_view text) {
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Depth 0 gives one blank; after the callers' three, a top division stands one deeper than the
// edition's div.
std::string Indent(std::size_t depth) {
  return std::string(depth + 1, ' ');
}

}  // namespace

std::string CitedLevels(const text::IdTable& table, std::vector<std::string>* names) {
  std::string letters;
  for (char letter : kCitedLetters) {
    const std::string& name = table.LevelName(letter);
    if (name.empty()) continue;
    letters += letter;
    if (names) names->push_back(name);
  }
  if (letters.empty()) {
    // With no named level the line is the only one, so the result is never empty. Names are
    // appended to the caller's vector, which is not cleared first.
    letters = "z";
    if (names) names->emplace_back(kLineLevel);
  }
  return letters;
}

// Stem "TLG0012" with Greek work 1 gives urn:cts:greekLit:tlg0012.tlg001.kelidon-grc1. A stem of
// three characters or fewer is used whole, since there is nothing after a prefix to take.
std::string TeiWorkWriter::Urn(const ExportedWork& work) {
  // The import's keys: Greek "tlg" + the digits, Latin "phi" + the digits.
  const std::string digits = Lower(work.stem.size() > 3 ? work.stem.substr(3) : work.stem);
  const std::string group = (work.greek ? "tlg" : "phi") + digits;
  char number[8];
  // Pads to at least three digits; longer numbers are kept up to the seven characters that fit.
  std::snprintf(number, sizeof number, "%03d", work.number);
  return std::string("urn:cts:") + (work.greek ? "greekLit:" : "latinLit:") + group + "." +
         (work.greek ? "tlg" : "phi") + number + (work.greek ? ".kelidon-grc1" : ".kelidon-lat1");
}

std::string TeiWorkWriter::FileName(const ExportedWork& work) {
  const std::string urn = Urn(work);
  // Only the part after the last colon is used, as Windows does not allow colons in file names.
  return urn.substr(urn.rfind(':') + 1) + ".xml";
}

void TeiWorkWriter::Start(const ExportedWork& work) {
  open_.clear();
  converter_.SetStartAlphabet(betacode::kLatin);
  const std::string author = converter_.ConvertToUnicode(work.author);
  const std::string title = converter_.ConvertToUnicode(work.title);
  // Author and title were read as Latin; the lines that follow need the work's own alphabet, so
  // this switch must come after them.
  converter_.SetStartAlphabet(work.greek ? betacode::kGreek : betacode::kLatin);
  std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n"
      " <teiHeader>\n"
      "  <fileDesc>\n"
      "   <titleStmt>\n"
      "    <title type=\"main\">" +
      Escaped(title) +
      "</title>\n"
      "    <author>" +
      Escaped(author) +
      "</author>\n"
      "   </titleStmt>\n"
      "   <publicationStmt><p>Exported by Kelidon from " +
      Escaped(work.stem) + " work " + std::to_string(work.number) +
      ".</p></publicationStmt>\n"
      "   <sourceDesc><p>" +
      Escaped(work.stem) +
      ".TXT</p></sourceDesc>\n"
      "  </fileDesc>\n"
      "  <encodingDesc>\n"
      "   <refsDecl n=\"CTS\">\n";
  // Patterns are listed deepest level first; each names its level and how a reference of
  // that depth finds the element.
  const std::size_t levels = work.level_names.size();
  // The test lowers the unsigned counter before the body, so no levels means no pass. For levels
  // book and line, the first pattern is (\w+)\.(\w+) with a path ending in
  // div[@n='$1']/l[@n='$2'], the second is (\w+) with div[@n='$1'] alone.
  for (std::size_t depth = levels; depth-- > 0;) {
    std::string match = "(\\w+)";
    std::string path = "/tei:TEI/tei:text/tei:body/tei:div";
    for (std::size_t i = 0; i <= depth; ++i) {
      if (i) match += "\\.(\\w+)";
      // Must agree with the elements that Line writes: l for the deepest level, div for those
      // above.
      path += i + 1 == levels ? "/tei:l[@n='$" : "/tei:div[@n='$";
      path += std::to_string(i + 1) + "']";
    }
    head += "    <cRefPattern n=\"" + Escaped(work.level_names[depth]) + "\" matchPattern=\"" +
            match + "\" replacementPattern=\"#xpath(" + Escaped(path) + ")\"/>\n";
  }
  head +=
      "   </refsDecl>\n"
      "  </encodingDesc>\n"
      " </teiHeader>\n"
      " <text>\n"
      "  <body>\n"
      "   <div type=\"edition\" n=\"" +
      Urn(work) + "\" xml:lang=\"" + (work.greek ? "grc" : "lat") + "\">\n";
  out_ << head;
  level_names_ = work.level_names;
}

void TeiWorkWriter::Line(std::span<const std::string> citation, std::string_view beta) {
  line_.clear();
  // The last citation value numbers the line itself; the ones before it are its divisions.
  const std::size_t divisions = citation.empty() ? 0 : citation.size() - 1;
  // The divisions open stay open while their values hold; from the first that changes
  // down, they are closed and opened anew.
  std::size_t same = 0;
  while (same < open_.size() && same < divisions && open_[same] == citation[same]) ++same;
  // Innermost first, as XML nesting requires. From 1.2.9 to 1.3.1, same is 1: division 2 is
  // closed, 3 is opened and the line gets n="1". From 1.2 to 2.2 as divisions both are closed,
  // although the inner value is equal.
  for (std::size_t depth = open_.size(); depth-- > same;)
    line_ += "   " + Indent(depth) + "</div>\n";
  open_.resize(same);
  for (std::size_t depth = same; depth < divisions; ++depth) {
    line_ += "   " + Indent(depth) + "<div type=\"textpart\" subtype=\"";
    // A citation deeper than the list of names still gets a subtype.
    AppendEscaped(line_, depth < level_names_.size() ? level_names_[depth] : "part");
    line_ += "\" n=\"";
    AppendEscaped(line_, citation[depth]);
    line_ += "\">\n";
    open_.push_back(citation[depth]);
  }
  line_ += "   " + Indent(divisions) + "<l n=\"";
  if (!citation.empty()) AppendEscaped(line_, citation.back());
  line_ += "\">";
  // Escaped after conversion, because "&", "<" and ">" are themselves Beta Code signs and
  // references put in earlier would be converted as text.
  AppendEscaped(line_, converter_.ConvertToUnicode(beta));
  line_ += "</l>\n";
  out_ << line_;
}

void TeiWorkWriter::Finish(std::string_view stopped) {
  std::string tail;
  for (std::size_t depth = open_.size(); depth-- > 0;) tail += "   " + Indent(depth) + "</div>\n";
  open_.clear();
  // "--" cannot stand in a comment.
  if (!stopped.empty()) {
    std::string why;
    AppendField(why, stopped);
    // Each pass removes a hyphen, so the loop ends: "---" becomes "- -". The full stop added after
    // the reason keeps a last hyphen away from the closing "-->".
    for (std::size_t at; (at = why.find("--")) != std::string::npos;) why.replace(at, 2, "- ");
    tail += "    <!-- The export stopped here: " + why + ". The lines above are whole. -->\n";
  }
  tail +=
      "   </div>\n"
      "  </body>\n"
      " </text>\n"
      "</TEI>\n";
  // Flushed so that a failed write shows in the stream's state by the time Finish returns.
  out_ << tail << std::flush;
}

void CitedTextWriter::Start(const ExportedWork& work) {
  converter_.SetStartAlphabet(work.greek ? betacode::kGreek : betacode::kLatin);
  work_ = std::to_string(work.number) + ":";
}

void CitedTextWriter::Line(std::span<const std::string> citation, std::string_view beta) {
  // Work 1 with citation 2 and 15 gives "1:2.15", a TAB and the text. Every field goes through
  // AppendField, so a record has one TAB and one line break.
  line_ = work_;
  for (std::size_t i = 0; i < citation.size(); ++i) {
    if (i) line_ += '.';
    AppendField(line_, citation[i]);
  }
  line_ += '\t';
  if (beta_) {
    AppendField(line_, beta);
  } else {
    AppendField(line_, converter_.ConvertToUnicode(beta));
  }
  line_ += '\n';
  out_ << line_;
}

ExportResult ExportWork(text::IdTable& table, text::TextFile& file, int work_index,
                        const ExportedWork& work, WorkWriter& writer,
                        const std::function<bool(int done, int total)>& keep_going) {
  ExportResult result;
  // Must precede CitedLevels, as LevelName is asked for a letter only and not for a work.
  table.SelectWork(work_index);
  const std::string letters = CitedLevels(table, nullptr);
  writer.Start(work);
  // A work whose first or last block cannot be had is still read from the blocks the ID
  // table gives it, by its lines' work number, up to the first block that fails.
  const int first_block = table.WorkFirstBlock(work_index);
  const bool located = file.LocateWork(first_block, table.LastBlock(), work.number) == 0;
  // Kept until after the loop, so that a failure met in a block is reported in its place.
  const std::string locate_problem = located ? std::string() : file.LocateProblem();
  std::vector<std::string> citation(letters.size());
  // One state serves all blocks, so citation values can carry over from one block to the next.
  text::CitationState state;
  const int first = located ? file.FirstBlock() : std::max(first_block, 0);
  const int last = located ? file.LastBlock() : table.LastBlock();
  const std::int64_t work_start = located ? file.WorkStart() : 0;
  // Without a located work these bounds exclude nothing, and the work number alone decides which
  // lines belong.
  const std::int64_t work_end = located ? file.WorkEnd() : std::numeric_limits<std::int64_t>::max();
  bool seen = false;  // a line of the work
  for (int block = first; block <= last; ++block) {
    // Asked before each block with the number already done, starting at 0, so the total itself is
    // never passed. An empty function means no interruption.
    if (keep_going && !keep_going(block - first, last - first + 1)) {
      result.ending = ExportEnding::kInterrupted;
      writer.Finish("interrupted");
      return result;
    }
    bool past_end = false;
    text::BlockLinesEnd how = text::BlockLinesEnd::kBlockEnd;
    const int status = file.ForEachLine(
        block, state,
        [&](const text::TextLine& line) {
          const bool in_work = located || state.NumberOf('b') == work.number;
          // Another work's number ends the reading only once a line of this work was seen; before
          // that, the work has not been reached yet. A line that starts exactly at work_end is
          // still included.
          if (line.start > work_end || (seen && !in_work)) {
            past_end = true;
            return false;
          }
          if (line.start < work_start || !in_work) return true;
          seen = true;
          // A line without text counts as seen but is neither written nor counted.
          if (line.end <= line.text) return true;
          for (std::size_t i = 0; i < letters.size(); ++i) citation[i] = state.Value(letters[i]);
          writer.Line(citation, file.Records().text(line.text));
          ++result.lines;
          return true;
        },
        &how);
    // Lines already written from this block stay in the output and in the count.
    if (status != corpus::kUsable || how == text::BlockLinesEnd::kError) {
      result.ending = ExportEnding::kDamaged;
      result.problem =
          "block " + std::to_string(block) +
          (status != corpus::kUsable ? " cannot be read (status " + std::to_string(status) + ")"
                                     : " holds a damaged citation run");
      writer.Finish(result.problem);
      return result;
    }
    if (past_end) break;
  }
  // Even when every block could be read, a work that was not located is reported as damaged, since
  // its limits were not confirmed.
  if (!located) {
    result.ending = ExportEnding::kDamaged;
    result.problem = locate_problem;
  }
  // The problem is empty after a complete export, and the TEI writer then adds no comment about
  // stopping.
  writer.Finish(result.problem);
  return result;
}

}  // namespace kelidon::exporting
