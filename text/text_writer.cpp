/*
 * Packs whole lines into 8192-byte blocks inside one growing byte string. AddLine encodes each
 * line with a copy of the encoder to learn its size, and closes the current block first when the
 * line does not fit. CloseBlock ends and pads a block; Finish does this a last time, after which
 * AddLine refuses lines.
 */
#include "text/text_writer.h"

namespace kelidon::text {

bool TextWriter::IsValidText(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < ' ' || c > '~') return false;
  return true;
}

TextWriter::Added TextWriter::AddLine(const LineCitation& citation, std::string_view text) {
  if (finished_) return {.error = "the text was already finished"};
  if (!IsValidText(text)) return {.error = "the text is empty or holds a byte outside blank..~"};
  if (!CitationEncoder::IsValidCitation(citation))
    return {.error = "the citation cannot be written"};
  CitationEncoder trial = encoder_;
  std::string ids;
  trial.Encode(citation, block_empty_, ids);
  // With 8000 bytes used, 8192 - 2 - 8000 = 190 remain for IDs and text together.
  const std::size_t room = kBlockSize - kBlockTail - (bytes_.size() - block_start_);
  if (ids.size() + text.size() > room) {
    if (block_empty_) return {.error = "the line is longer than a block holds"};
    CloseBlock(false);
    trial = encoder_;
    ids.clear();
    trial.Encode(citation, true, ids);
    if (ids.size() + text.size() > kBlockSize - kBlockTail)
      return {.error = "the line is longer than a block holds"};
  }
  encoder_ = trial;
  Added added{.block = static_cast<std::int64_t>(block_start_ / kBlockSize),
              .position = static_cast<std::int64_t>(bytes_.size())};
  bytes_ += ids;
  bytes_ += text;
  block_empty_ = false;
  return added;
}

void TextWriter::CloseBlock(bool end_of_text) {
  bytes_.push_back(static_cast<char>(kEndOfBlock));
  if (end_of_text) bytes_.push_back(static_cast<char>(kEndOfText));
  block_start_ += kBlockSize;
  // The two tail bytes AddLine keeps free ensure this only pads, never cuts.
  bytes_.resize(block_start_, '\0');
  block_empty_ = true;
}

const std::string& TextWriter::Finish() {
  if (!finished_) {
    CloseBlock(true);
    finished_ = true;
  }
  return bytes_;
}

}  // namespace kelidon::text
