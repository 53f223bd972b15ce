#pragma once
// A small corpus written by the corpus writer into a temporary directory, with a profile
// whose TLG locations name it, and a painter and a line writer that record what the
// pager asks of them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/user_profile.h"
#include "corpus/corpus_kind.h"
#include "writer/corpus_source.h"
#include "writer/corpus_writer.h"
#include "support/corpus_fixture.h"
#include "support/temp_dir.h"
#include "text/text_source.h"

namespace kelidon::text::testing {

struct WrittenCorpus {
  kelidon::testing::TempDir dir;
  config::UserProfile profile{config::ProfileFiles(dir.path())};
  static constexpr int kKind = corpus::kTlg;

  // `source` in the corpus writer's source format.
  explicit WrittenCorpus(std::string_view source) {
    profile.SetHardDisk(config::Store::kTlgTexts, dir.path().string());
    kelidon::testing::WriteCorpus(dir.path(), source);
  }
};

// "@work" with `count` lines "1.n" whose texts are "LINE n WORDS ..." padded to about
// `width` characters, so that the work fills several 8192-byte blocks.
inline std::string NumberedLines(int count, int width = 40) {
  std::string out;
  for (int n = 1; n <= count; ++n) {
    std::string text = "LINE " + std::to_string(n) + " ";
    while (text.size() < static_cast<std::size_t>(width)) text += "KAI ";
    out += "1." + std::to_string(n) + " " + text + "\n";
  }
  return out;
}

class RecordingWriter : public LineWriter {
 public:
  void WriteLine(std::string_view text, bool latin) override {
    lines.emplace_back(text);
    latin_flags.push_back(latin);
  }
  // A line with its margin citation is recorded "margin|text".
  void WriteLineWithMargin(std::string_view margin, std::string_view text, bool latin) override {
    WriteLine(std::string(margin) + "|" + std::string(text), latin);
  }
  void Finish() override { ++finished; }
  std::vector<std::string> lines;
  std::vector<bool> latin_flags;
  int finished = 0;
};

class RecordingPainter : public PagePainter {
 public:
  void ClearPage() override { log.push_back("clear"); }
  void DrawLine(int line, std::string_view text, bool in_selection, std::string_view) override {
    log.push_back("draw " + std::to_string(line) + (in_selection ? " *" : "") + " " +
                  std::string(text));
  }
  void EraseMarker(int line) override { log.push_back("erase " + std::to_string(line)); }
  void SetHighlight(int line, bool on) override {
    log.push_back("highlight " + std::to_string(line) + (on ? " on" : " off"));
  }
  void ScrollUp(int line, std::string_view text, bool, std::string_view) override {
    log.push_back("up " + std::to_string(line) + " " + std::string(text));
  }
  void ScrollDown(std::string_view text, bool, std::string_view) override {
    log.push_back("down " + std::string(text));
  }
  void MarkSelected(int line, int) override { marked = line; }
  void DrawStatus(std::string_view text) override { status = text; }
  void SetScrollPosition(std::int64_t p) override { scroll = p; }
  void SetFrameCaption(std::string_view text) override { caption = text; }
  void ClearHighlights() override { log.push_back("unhighlight"); }
  bool TwoColumn() const override { return false; }
  LineWriter* OpenWriter(int target) override {
    last_target = target;
    return has_writer ? &writer : nullptr;
  }

  std::vector<std::string> log;
  int marked = -1;
  std::string status;
  std::int64_t scroll = -1;
  std::string caption;
  bool has_writer = true;
  int last_target = -1;
  RecordingWriter writer;
};

}  // namespace kelidon::text::testing
