// An author's text with its ID table (stem + ".TXT", stem + ".IDT"): locating works and
// citations, decoding the lines of blocks with the citation state, the citation at a
// position, its text, and line stepping through the records.
//
// Input: the packed ID table and text, then nothing else; positions are taken from the
// input's own bytes so that they reach every block the text has.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "corpus/corpus_kind.h"
#include "corpus/paged_file.h"
#include "fuzz/fuzz_support.h"
#include "text/citation_state.h"
#include "text/citation_target.h"
#include "text/id_table.h"
#include "text/text_file.h"

using namespace kelidon;

namespace {

constexpr int kMaxWorksTried = 4;
constexpr int kMaxBlocksWalked = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const config::UserProfile profile = fuzzing::ScratchProfile();
  const auto parts = fuzzing::SplitFiles(data, size, 2);
  fuzzing::WriteFiles({"TLG0001.IDT", "TLG0001.TXT"}, parts);
  const std::string_view text_bytes = parts.size() > 1 ? parts[1] : std::string_view();
  const std::int64_t text_size = static_cast<std::int64_t>(text_bytes.size());

  // The line decoder and the citation state over the text's bytes as they stand.
  text::CitationState state;
  const std::span<const unsigned char> bytes(
      reinterpret_cast<const unsigned char*>(text_bytes.data()), text_bytes.size());
  for (std::size_t block = 0; block * corpus::kBlockSize < bytes.size() && block < 2; ++block) {
    const auto piece =
        bytes.subspan(block * corpus::kBlockSize,
                      std::min(corpus::kBlockSize, bytes.size() - block * corpus::kBlockSize));
    (void)text::DecodeBlockLines(piece, static_cast<std::int64_t>(block * corpus::kBlockSize),
                                 state, [](const text::TextLine&) { return true; });
  }
  for (std::size_t at = 0; at < bytes.size() && at < 4096;) {
    const text::IdRun run = state.Apply(bytes, at);
    at = std::max(run.end, at) + 1;
  }
  for (char c : std::string_view("abnvwxyz\x10\x7f")) (void)state.Value(c), (void)state.NumberOf(c);

  text::IdTable table(profile, "TLG0001.IDT", corpus::kTlg);
  text::TextFile file(profile, "TLG0001.TXT", corpus::kTlg);
  const std::array<std::array<std::string_view, 6>, 3> targets = {{
      {"", "", "", "", "", "2"},
      {"", "", "", "", "1", "3"},
      {"", "2", "", "", "", "1a"},
  }};
  for (int i = 0; i < table.WorkCount() && i < kMaxWorksTried; ++i) {
    if (table.SelectWork(i) != 0) continue;
    if (file.LocateWork(table.WorkFirstBlock(i), table.LastBlock(), table.WorkNumber(i)) == 0) {
      for (char c : std::string_view("nvwxyz")) (void)file.StartLevel(c), (void)file.EndLevel(c);
      for (int form = 0; form <= 5; ++form) (void)file.CitationText(form, file.WorkStart(), table);
      (void)file.CitationText(4, file.WorkEnd(), table);
    }
    for (const auto& typed : targets) {
      text::CitationTarget target(typed);
      (void)file.LocateCitation(table, i, target);
    }
  }

  // Positions anywhere in the text (and just outside it), from the input's first bytes.
  const std::int64_t positions[] = {
      -1,
      0,
      text_size / 2,
      text_size - 1,
      text_size,
      size > 3 ? (data[0] | data[1] << 8 | data[2] << 16) % (text_size + 1) : 0};
  for (std::int64_t position : positions) {
    (void)file.StateAt(position, state);
    corpus::RecordFile& records = file.Records();
    std::int64_t at = records.record_start(position);
    for (int step = 0; step < 8 && at >= 0; ++step) {
      (void)records.key(at);
      (void)records.key_value(at);
      (void)records.text(at);
      at = records.next_record(at, true);
    }
    at = records.record_start(position);
    for (int step = 0; step < 8 && at >= 0; ++step) at = records.previous_record(at);
  }
  for (std::int64_t block = 0; block < kMaxBlocksWalked; ++block) {
    (void)file.ForEachLine(block, state, [&](const text::TextLine& line) {
      (void)text::TextFile::LevelPart(state, table);
      return line.end >= line.start;
    });
    text::CitationTarget target(targets[0]);
    (void)file.FindInBlock(static_cast<int>(block), 1, target);
  }
  return 0;
}
