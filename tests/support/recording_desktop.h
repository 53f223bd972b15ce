#pragma once
// A Desktop that records what the engine asked of the window system and answers
// message boxes from a script.

#include <deque>
#include <string>
#include <vector>

#include "app/desktop.h"

namespace kelidon::testing {

class RecordingDesktop : public app::Desktop {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned type;
    bool owned;
  };

  std::vector<Box> boxes;
  std::deque<int> answers;  // buttons to press, in order; Cancel when exhausted
  std::vector<std::string> events;
  bool has_main_window = true;
  std::string status;
  std::string title;

  int MessageBox(std::string_view text, std::string_view caption, unsigned type,
                 bool owned) override {
    boxes.push_back({std::string(text), std::string(caption), type, owned});
    if (answers.empty()) return app::kButtonCancel;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  void SetWaitCursor(bool on) override { events.push_back(on ? "wait" : "arrow"); }
  void Beep() override { events.push_back("beep"); }
  bool HasMainWindow() const override { return has_main_window; }
  void SetMainTitle(std::string_view t) override { title = t; }
  void ShowMainWindow(app::MainWindowShow mode) override {
    events.push_back("show " + std::to_string(mode));
  }
  void FocusMainWindow() override { events.push_back("focus"); }
  void CloseMainWindow() override {
    events.push_back("close");
    has_main_window = false;
  }
  std::string rich_clipboard, plain_clipboard;
  std::string save_file;  // what the save dialog answers
  bool Put(std::string_view rich, std::string_view plain) override {
    rich_clipboard = rich;
    plain_clipboard = plain;
    return true;
  }
  std::string save_folder;  // where the save dialog was opened
  std::string ChooseSaveFile(bool, std::string_view folder) override {
    save_folder = folder;
    return save_file;
  }
  std::string StatusText() const override { return status; }
  void SetStatusText(std::string_view t) override { status = t; }
};

}  // namespace kelidon::testing
