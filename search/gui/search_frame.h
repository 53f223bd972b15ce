#pragma once
// The window of a search document: an MDI child that owns the document and shows one of
// its three pages at a time (the authors, the search string, the results), its size
// fitted to the page shown. A new document starts on the author page, one opened from a
// .SCH file on the results page with the results it was saved with.

#include <QMdiSubWindow>
#include <QStackedWidget>
#include <filesystem>
#include <memory>
#include <string_view>

#include "search/search_doc.h"
#include "ui/gui/command_target.h"

class QMdiArea;

namespace kelidon::search {
class SearchHost;
}

namespace kelidon::search::gui {

class Cspec0view;
class Cspec1view;
class Csearch_view;
class Csearch_frame;

// The pages in one stack; the main window routes the document's commands (Save, Save As)
// to it while the window is active.
class SearchPages : public QStackedWidget, public ui::gui::CommandTarget {
  Q_OBJECT
 public:
  explicit SearchPages(Csearch_frame& frame) : frame_(frame) {}
  bool HandleCommand(int command) override;
  bool QueryCommand(int command, ui::gui::CommandState* state) override;
  void RepaintDocument() override;

 private:
  Csearch_frame& frame_;
};

class Csearch_frame : public QMdiSubWindow, public SearchPageFrame {
  Q_OBJECT
 public:
  // A new document on the author page, added to the area, shown and active.
  static Csearch_frame* New(SearchHost& host, QMdiArea* area);
  // The .SCH file on the results page; null when it cannot be read (a message box has
  // said why and no window is made).
  static Csearch_frame* Open(SearchHost& host, QMdiArea* area, const std::filesystem::path& path);
  // Asks for a .SCH file and opens it; null when cancelled or unreadable.
  static Csearch_frame* OpenWithDialog(SearchHost& host, QMdiArea* area);
  // "LOGOS.SCH", "x.sch": names that open a search window rather than a text.
  static bool IsSearchFileName(std::string_view name);
  ~Csearch_frame() override;

  void show_page(int page) override;
  // Gives the window the size of the page shown.
  void FitToPage();
  int current_page() const { return current_page_; }

  Csearch_doc& document() { return *document_; }
  SearchHost& host() { return host_; }
  Cspec0view* author_page() const { return author_page_; }
  Cspec1view* string_page() const { return string_page_; }
  Csearch_view* results_page() const { return results_page_; }
  const std::filesystem::path& path() const { return path_; }

  // Saves to the file the document came from or was last saved to, else asks for one.
  bool Save();
  // Asks for a file name and saves there.
  bool SaveAs();
  // Writes the document; a message box says why when it cannot.
  bool SaveTo(const std::filesystem::path& path);
  // True while the document's search runs.
  bool running() const;

 protected:
  // While the search runs the window stays until the run has stopped, then closes.
  void closeEvent(QCloseEvent* event) override;

 private:
  Csearch_frame(SearchHost& host, std::unique_ptr<Csearch_doc> document);
  static Csearch_frame* Show(Csearch_frame* frame, QMdiArea* area, int page);
  void UpdateTitle();
  void RunEnded();

  SearchHost& host_;
  std::unique_ptr<Csearch_doc> document_;
  SearchPages* pages_;
  Cspec0view* author_page_;
  Cspec1view* string_page_;
  Csearch_view* results_page_;
  int current_page_ = -1;
  std::filesystem::path path_;
  bool close_after_run_ = false;
};

}  // namespace kelidon::search::gui
