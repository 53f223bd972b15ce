/*
 * Builds a concordance file from a text: every word with its offsets, grouped by word and sorted.
 * ReadText collects the occurrences, Build sorts them and lays out the file's bytes in memory, and
 * Write calls Build and stores the result. ReadText must therefore come first; it appends, so
 * successive calls add up. A step that fails returns false and leaves the reason in error_.
 */
#include "wordindex/concordance_writer.h"

#include <algorithm>
#include <fstream>

#include "config/user_profile.h"
#include "text/concordance_file.h"
#include "text/text_file.h"
#include "wordindex/form_tokenizer.h"

namespace kelidon::wordindex {

namespace {

constexpr std::size_t kBlock = corpus::kBlockSize;
// Counted after normalising. Occurrences alike this far are ordered by offset.
constexpr std::size_t kFollowingLength = 64;

// Stores the low 32 bits, lowest byte first, over bytes that must already exist: 300 becomes 2C 01
// 00 00, and -1 becomes four FF bytes.
void PutInt(std::string& bytes, std::size_t at, std::int64_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

// Keeps letters and single blanks. Other characters vanish without parting the word: "MH=NIN
// A)/EIDE" becomes "MHNIN AEIDE".
std::string ConcordanceWriter::Normalise(std::string_view text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      // A blank is written only once a letter follows, so none leads or trails.
      if (blank && !out.empty()) out += ' ';
      blank = false;
      out += c;
    } else if (c == ' ') {
      blank = true;
    }
  }
  return out;
}

bool ConcordanceWriter::ReadText(const config::UserProfile& profile, int kind,
                                 std::string_view stem) {
  text::TextFile file(profile, std::string(stem) + ".TXT", kind);
  corpus::RecordFile& records = file.Records();
  if (file.Status() != corpus::kUsable || records.size() < 0) {
    error_ = std::string(stem) + ".TXT: " +
             (file.Problem().kind != config::FileProblem::kNone ? file.Problem().Describe()
                                                                : "not found");
    return false;
  }
  // Every line's text with its offset and work, then the words with what follows them.
  struct Line {
    std::int64_t text;
    std::string bytes;
    int work;
    bool breaks_after;  // no line follows it as its neighbour: the text ends, or a broken run
  };
  std::vector<Line> lines;
  const auto block_size = static_cast<std::int64_t>(kBlock);
  // Rounded up, so a last block that is only partly filled is read too.
  const std::int64_t blocks = (records.size() + block_size - 1) / block_size;
  // Lives outside the loop because a citation carries on from one block into the next.
  text::CitationState state;
  for (std::int64_t block = 0; block < blocks; ++block) {
    text::BlockLinesEnd how = text::BlockLinesEnd::kBlockEnd;
    file.ForEachLine(
        block, state,
        [&](const text::TextLine& line) {
          if (const auto text = file.HeldText(line))
            lines.push_back({line.text, std::string(*text), state.NumberOf('b'), false});
          return true;
        },
        &how);
    // Marks the last line held so far, even if this block added none.
    if (how != text::BlockLinesEnd::kBlockEnd && !lines.empty()) lines.back().breaks_after = true;
  }
  // A word hyphenated at a line's end is one word with the next line's first, at the
  // offset of its first part.
  LineForms<std::int64_t> words(order_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].bytes;
    // A word's entry: its offset, and the normalised text after it (none where the lines
    // that follow are no neighbours).
    const auto add = [&](std::string_view form, std::int64_t offset, std::size_t end) {
      std::string following;
      if (end != std::string::npos) {
        following = text.substr(end);
        // The next line is needed because a word near the line's end has little text after it.
        if (i + 1 < lines.size()) following += " " + lines[i + 1].bytes;
      }
      occurrences_.push_back(
          {std::string(form), offset, Normalise(following).substr(0, kFollowingLength)});
    };
    const auto offset_of = [&](std::size_t start) {
      return lines[i].text + static_cast<std::int64_t>(start);
    };
    // Ends a pending hyphenated word before this line is read, so it is not joined across works or
    // a break.
    if (i > 0 && (lines[i].work != lines[i - 1].work || lines[i - 1].breaks_after))
      words.Break(add);
    words.Mark(text);
    words.Line(
        0, text.size(), offset_of,
        [&](std::string_view form, std::size_t start, std::size_t end) {
          add(form, offset_of(start), end);
        },
        add);
  }
  // The last line may leave a word pending; no text follows it.
  words.Break([&](std::string_view form, std::int64_t offset, std::size_t) {
    occurrences_.push_back({std::string(form), offset, ""});
  });
  return true;
}

bool ConcordanceWriter::Build(std::string_view stem, std::string& bytes) {
  if (occurrences_.empty()) {
    error_ = std::string(stem) + ": no words to write";
    return false;
  }
  const text::IndexOrder order = order_;
  std::sort(occurrences_.begin(), occurrences_.end(),
            [order](const Occurrence& a, const Occurrence& b) {
              if (const int c = text::CompareForms(a.form, b.form, order); c != 0) return c < 0;
              // CompareForms may call different spellings equal. Without this step their entries
              // could interleave, and the loop below would count one word several times.
              if (a.form != b.form) return a.form < b.form;
              if (const int c = text::CompareForms(a.following, b.following, order); c != 0)
                return c < 0;
              return a.offset < b.offset;
            });

  // Header and the first table (the stem and the number of words); no second table.
  const std::size_t first_node = text::kConcordanceHeaderSize + text::kFirstTableRecord;
  bytes.assign(first_node, '\0');
  // At most 31 bytes, so a zero byte always ends the stem before the word count at offset 32.
  bytes.replace(text::kConcordanceHeaderSize, std::min<std::size_t>(stem.size(), 31),
                stem.substr(0, 31));
  // Offsets 4 and 8 mean the same here as in open_block's headers: the block's first node, and the
  // node running into it.
  PutInt(bytes, 4, static_cast<std::int64_t>(first_node));
  PutInt(bytes, 8, -1);
  PutInt(bytes, 32, 1);
  PutInt(bytes, 36, 0);

  std::vector<std::size_t> nodes;
  std::int64_t in_progress = -1;  // the node whose entries are being written
  bool block_has_first = true;    // block 0's first node is D, in the file header
  const auto open_block = [&] {
    const std::size_t at = bytes.size();
    bytes.append(text::kBlockHeaderSize, '\0');
    PutInt(bytes, at + 4, -1);
    PutInt(bytes, at + 8, in_progress);
    block_has_first = false;
  };
  const auto new_node = [&](std::int32_t word) {
    if (bytes.size() % kBlock + text::kNodeSize > kBlock) {
      bytes.resize((bytes.size() / kBlock + 1) * kBlock, '\0');
      // Cleared before open_block copies it: the previous node is complete and does not run into
      // this block.
      in_progress = -1;
      open_block();
    }
    const std::size_t at = bytes.size();
    if (!block_has_first) PutInt(bytes, at / kBlock * kBlock + 4, static_cast<std::int64_t>(at));
    block_has_first = true;
    bytes.append(text::kNodeSize, '\0');
    PutInt(bytes, at, word);
    nodes.push_back(at);
    in_progress = static_cast<std::int64_t>(at);
  };

  words_ = 0;
  std::int64_t in_node = 0;
  for (std::size_t i = 0; i < occurrences_.size(); ++i) {
    const bool new_word = i == 0 || occurrences_[i].form != occurrences_[i - 1].form;
    if (new_word) ++words_;
    // A word with more than kMaxNodeEntries occurrences gets further nodes under the same number;
    // one too many gives a full node and a node of 1.
    if (new_word || in_node == kMaxNodeEntries) {
      if (!nodes.empty()) PutInt(bytes, nodes.back() + 12, in_node);
      new_node(static_cast<std::int32_t>(words_));
      in_node = 0;
    }
    // The current node's entries run on into a new block, whose header names that node.
    if (bytes.size() % kBlock == 0) open_block();
    const std::size_t at = bytes.size();
    bytes.append(4, '\0');
    PutInt(bytes, at, occurrences_[i].offset);
    ++in_node;
  }
  // The loop fills in a count only when the next node opens, so the last is still due.
  PutInt(bytes, nodes.back() + 12, in_node);
  // Links wait until all nodes have their places; -1 marks either end of the chain.
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    PutInt(bytes, nodes[n] + 4, n == 0 ? -1 : static_cast<std::int64_t>(nodes[n - 1]));
    PutInt(bytes, nodes[n] + 8,
           n + 1 == nodes.size() ? -1 : static_cast<std::int64_t>(nodes[n + 1]));
  }
  PutInt(bytes, text::kConcordanceHeaderSize + 32, static_cast<std::int64_t>(words_));
  // Taken once nothing more is appended, since the check value is derived from it.
  const auto size = static_cast<std::uint32_t>(bytes.size());
  PutInt(bytes, 24, size);
  PutInt(bytes, 28, size ^ static_cast<std::uint32_t>(first_node) ^ text::kConcordanceCheck);
  return true;
}

bool ConcordanceWriter::Write(std::string_view stem, const std::filesystem::path& directory) {
  std::string bytes;
  // Building first means a failure here leaves an existing file untouched.
  if (!Build(stem, bytes)) return false;
  std::error_code ec;
  // The error code is not examined: without the directory the file does not open, and the stream
  // test below reports it.
  std::filesystem::create_directories(directory, ec);
  const auto path = directory / (std::string(stem) + ".MSO");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    error_ = path.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace kelidon::wordindex
