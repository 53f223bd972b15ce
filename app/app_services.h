#pragma once
// The shared services every window takes from the one Controller: message boxes composed
// from string-table ids, the status bar, the wait cursor, the main window and the
// settings files.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/desktop.h"
#include "app/messages.h"
#include "app/recent_text_list.h"
#include "config/profile_file.h"
#include "export/clipboard_writer.h"
#include "export/export_writer.h"
#include "text/text_services.h"

namespace kelidon::betacode {
class FontTable;
}

namespace kelidon::app {

class AppServices : public text::TextServices, public exporting::ExportServices {
 public:
  // `desktop` may be null: then there is no main window and boxes answer Cancel.
  AppServices(Desktop* desktop, config::ProfileFiles files);
  virtual ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  virtual int HandleMessage(int message, std::intptr_t argument, std::intptr_t extra = 0) = 0;

  // Creates the font table and loads it from BETACONV.INI (kNoFontTable when that failed;
  // the table is then kept, unusable: conversions return their input), and reads the
  // recent texts.
  int LoadShared();
  betacode::FontTable* font_table() const { return font_table_.get(); }
  RecentTextList& recent_texts() { return recent_texts_; }

  // What authors and the export writer take from the application.
  void AddRecentText(std::string_view reference) override { recent_texts_.Add(reference); }
  std::string StringById(int id) const override;
  betacode::FontTable* Fonts() override { return font_table_.get(); }
  // The export save dialog, opened in OutputFolder.
  std::string ChooseExportFile(bool rich) override;
  // Where exports are saved: the profile's output folder; empty (the current directory)
  // here, without a profile.
  virtual std::string OutputFolder() const { return {}; }
  void ReportFileError(std::string_view path) override;
  int CopyToClipboard(std::string_view rich_text, std::string_view plain_text) override;
  // The clipboard text collected by windows, as rich text or as plain text.
  int CopyToClipboard(bool rich) { return clipboard_.put(clipboard_text_, rich); }

  // Caption = string of caption_id (empty for 0); text = string of text_id1, then for
  // each further non-zero id two blanks and its string. Returns the button pressed.
  int ShowMessage(unsigned type, int caption_id, int text_id1, int text_id2 = 0, int text_id3 = 0,
                  bool owned = true);
  // Text = string of text_id, two blanks, the number in decimal.
  int ShowMessageNumber(unsigned type, int caption_id, int text_id, std::int64_t number);
  // A text of its own: what a file's damage leaves unread, in the reader's words.
  int ShowMessageText(unsigned type, int caption_id, std::string_view text);
  // The string cut to buffer_size - 1 characters into `out`; false (and "") for an
  // unknown id.
  bool LoadStringLimited(int id, std::string* out, std::size_t buffer_size) const;

  void SetWaitCursor(bool on) override;
  int SetMainTitle(int string_id);
  int ShowMainWindow(MainWindowShow mode);
  int FocusMainWindow();
  void CloseMainWindow();
  void SetStatusText(std::string_view text) override;
  std::string StatusText() const override { return desktop_ ? desktop_->StatusText() : std::string(); }
  void AppendStatusText(std::string_view text);
  void PrependStatusText(std::string_view text);

  void SetClipboardText(std::string_view text) { clipboard_text_ = text; }
  void AppendClipboardText(std::string_view text) { clipboard_text_ += text; }
  const std::string& ClipboardText() const { return clipboard_text_; }

  const config::ProfileFiles& ProfileFiles() const { return files_; }
  Desktop* desktop() const { return desktop_; }

  // The text of the boxes: ids joined by two blanks, unknown and zero ids left out.
  static std::string ComposeMessage(int text_id1, int text_id2 = 0, int text_id3 = 0);

 private:
  Desktop* desktop_;
  config::ProfileFiles files_;
  std::unique_ptr<betacode::FontTable> font_table_;
  exporting::ClipboardWriter clipboard_;
  RecentTextList recent_texts_;
  bool recent_texts_read_ = false;  // never write back a list that was not read
  std::string clipboard_text_;
};

}  // namespace kelidon::app
