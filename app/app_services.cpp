/*
 * Turns requests from windows into calls on one borrowed Desktop pointer, looking up message texts
 * by string id on the way. Without a desktop, boxes answer Cancel, main window calls return
 * kNoMainWindow and status bar calls do nothing, so callers need no null test of their own.
 * LoadShared has to run before font_table() gives a table, and it also decides whether the
 * destructor writes the recent texts.
 */
#include "app/app_services.h"

#include "betacode/font_table.h"
#include "ui/string_table.h"

namespace kelidon::app {

// files_ is declared before recent_texts_, so it is copied from the parameter before the move
// empties that; swapping the two members would leave files_ with moved-from settings.
AppServices::AppServices(Desktop* desktop, config::ProfileFiles files)
    : desktop_(desktop), files_(files), clipboard_(desktop), recent_texts_(std::move(files)) {}

// The recent texts go back to KELIDON.INI when the program ends.
AppServices::~AppServices() {
  if (recent_texts_read_) recent_texts_.WriteList();
}

int AppServices::LoadShared() {
  recent_texts_.ReadList();
  recent_texts_read_ = true;
  // A second call destroys the previous table, so pointers taken from font_table() before it
  // dangle.
  font_table_ = std::make_unique<betacode::FontTable>(files_);
  return font_table_->Load() ? kDone : kNoFontTable;
}

std::string AppServices::StringById(int id) const { return std::string(ui::LoadString(id)); }

std::string AppServices::ChooseExportFile(bool rich) {
  // OutputFolder is virtual, so a derived class's folder is used here. An empty result also stands
  // for a cancelled dialog.
  return desktop_ ? desktop_->ChooseSaveFile(rich, OutputFolder()) : std::string();
}

void AppServices::ReportFileError(std::string_view path) {
  if (!desktop_) return;
  desktop_->MessageBox("The file " + std::string(path) + " cannot be written.",
                       ui::LoadString(ui::kIdCaption), kBoxOk | kIconExclamation,
                       desktop_->HasMainWindow());
}

int AppServices::CopyToClipboard(std::string_view rich_text, std::string_view plain_text) {
  return clipboard_.put(rich_text, plain_text);
}

std::string AppServices::ComposeMessage(int text_id1, int text_id2, int text_id3) {
  std::string text(ui::LoadString(text_id1));
  // A zero id adds no blanks either: ids (5, 0, 7) give string 5, two blanks, string 7.
  for (int id : {text_id2, text_id3}) {
    if (id == 0) continue;
    text += "  ";
    text += ui::LoadString(id);
  }
  return text;
}

int AppServices::ShowMessage(unsigned type, int caption_id, int text_id1, int text_id2,
                             int text_id3, bool owned) {
  // Cancel, not Retry, so a caller that loops while the answer is Retry ends when nobody can
  // answer.
  if (!desktop_) return kButtonCancel;
  const std::string_view caption = caption_id ? ui::LoadString(caption_id) : std::string_view();
  return desktop_->MessageBox(ComposeMessage(text_id1, text_id2, text_id3), caption, type,
                              owned && desktop_->HasMainWindow());
}

int AppServices::ShowMessageNumber(unsigned type, int caption_id, int text_id,
                                   std::int64_t number) {
  if (!desktop_) return kButtonCancel;
  const std::string_view caption = caption_id ? ui::LoadString(caption_id) : std::string_view();
  const std::string text = std::string(ui::LoadString(text_id)) + "  " + std::to_string(number);
  return desktop_->MessageBox(text, caption, type, desktop_->HasMainWindow());
}

int AppServices::ShowMessageText(unsigned type, int caption_id, std::string_view text) {
  if (!desktop_) return kButtonCancel;
  const std::string_view caption = caption_id ? ui::LoadString(caption_id) : std::string_view();
  return desktop_->MessageBox(text, caption, type, desktop_->HasMainWindow());
}

bool AppServices::LoadStringLimited(int id, std::string* out, std::size_t buffer_size) const {
  // The size counts a terminator: size 5 keeps 4 characters, "Search" becoming "Sear". Size 0 is
  // handled apart because 0 - 1 would wrap round and keep the whole string.
  const std::string_view s = ui::LoadString(id);
  *out = buffer_size == 0 ? std::string() : std::string(s.substr(0, buffer_size - 1));
  // Tells whether the id exists, not whether the text fitted; a cut string still gives true.
  return ui::HasString(id);
}

void AppServices::SetWaitCursor(bool on) {
  if (desktop_) desktop_->SetWaitCursor(on);
}

int AppServices::SetMainTitle(int string_id) {
  // The null test must come first, as the second test calls through the pointer.
  if (!desktop_ || !desktop_->HasMainWindow()) return kNoMainWindow;
  desktop_->SetMainTitle(ui::LoadString(string_id));
  return kDone;
}

int AppServices::ShowMainWindow(MainWindowShow mode) {
  if (!desktop_ || !desktop_->HasMainWindow()) return kNoMainWindow;
  desktop_->ShowMainWindow(mode);
  return kDone;
}

int AppServices::FocusMainWindow() {
  if (!desktop_ || !desktop_->HasMainWindow()) return kNoMainWindow;
  desktop_->FocusMainWindow();
  return kDone;
}

void AppServices::CloseMainWindow() {
  if (desktop_ && desktop_->HasMainWindow()) desktop_->CloseMainWindow();
}

void AppServices::SetStatusText(std::string_view text) {
  if (desktop_) desktop_->SetStatusText(text);
}

void AppServices::AppendStatusText(std::string_view text) {
  // The current text is read back from the desktop, and no blank is put between the parts; callers
  // supply their own.
  if (desktop_) desktop_->SetStatusText(desktop_->StatusText() + std::string(text));
}

void AppServices::PrependStatusText(std::string_view text) {
  if (desktop_) desktop_->SetStatusText(std::string(text) + desktop_->StatusText());
}

}  // namespace kelidon::app
