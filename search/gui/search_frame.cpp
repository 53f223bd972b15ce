/*
 * Builds an MDI child window around one search document and keeps its pages in step with it. New
 * and Open make the document, construct the window and pass it to Show, which adds it to the area
 * and sends the document to its first page. Page changes go through the document: the buttons call
 * its next_page and previous_page, and show_page does the switching. Save and Save As arrive at
 * the page stack and reach the window only while no search runs. A close during a run asks for a
 * stop, and RunEnded closes the window afterwards.
 */
#include "search/gui/search_frame.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMessageBox>
#include <QSizePolicy>
#include <QTimer>

#include "config/user_profile.h"
#include "search/archive.h"
#include "search/gui/search_view.h"
#include "search/gui/spec0view.h"
#include "search/gui/spec1view.h"
#include "search/search_host.h"
#include "ui/ascii_case.h"
#include "ui/commands.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::search::gui {
namespace {

using ui::gui::FromUtf8;

constexpr std::string_view kSearchFileSuffix = ".SCH";
const char* const kSearchFileFilter = "Search files (*.SCH *.sch)";

// Without a profile the folder is an empty string, which QFileDialog takes as the current
// directory.
QString StartFolder(SearchHost& host) {
  const config::UserProfile* profile = host.profile();
  return profile ? FromUtf8(profile->OutputFilesPath()) : QString();
}

void FileMessage(QWidget* parent, const std::filesystem::path& path, int string_id) {
  QMessageBox::warning(parent, FromUtf8(ui::LoadString(ui::kIdCaption)),
                       QString::fromStdString(path.filename().string()) + "\n\n" +
                           FromUtf8(ui::LoadString(string_id)));
}

}  // namespace

// ---- The pages' commands. ----

bool SearchPages::HandleCommand(int command) {
  // Both commands count as handled even when a run blocks the save, so true does not mean that a
  // file was written.
  switch (command) {
    case ui::ID_FILE_SAVE:
      if (!frame_.running()) frame_.Save();
      return true;
    case ui::ID_FILE_SAVE_AS:
      if (!frame_.running()) frame_.SaveAs();
      return true;
    default:
      return false;
  }
}

bool SearchPages::QueryCommand(int command, ui::gui::CommandState* state) {
  switch (command) {
    case ui::ID_FILE_SAVE:
    case ui::ID_FILE_SAVE_AS:
      // The authors are being filled by the run: they are saved once it has ended.
      state->enabled = !frame_.running();
      return true;
    default:
      return false;
  }
}

void SearchPages::RepaintDocument() {
  frame_.results_page()->RepaintDocument();
  update();
}

// ---- The window. ----

bool Csearch_frame::IsSearchFileName(std::string_view name) {
  // The length test comes first because the subtraction would wrap for a shorter name. For "x.sch"
  // the tail starts at 5 - 4 = 1 and matches whatever its case; ".SCH" alone matches too.
  return name.size() >= kSearchFileSuffix.size() &&
         ui::EqualsIgnoringCase(name.substr(name.size() - kSearchFileSuffix.size()),
                                kSearchFileSuffix);
}

Csearch_frame* Csearch_frame::New(SearchHost& host, QMdiArea* area) {
  auto document = std::make_unique<Csearch_doc>(host.text_services(), host.profile());
  return Show(new Csearch_frame(host, std::move(document)), area, kAuthorListPage);
}

Csearch_frame* Csearch_frame::Open(SearchHost& host, QMdiArea* area,
                                   const std::filesystem::path& path) {
  auto document = std::make_unique<Csearch_doc>(host.text_services(), host.profile());
  host.SetWaitCursor(true);
  // The file is loaded before any window exists, so a failure shows only the message box, and the
  // unique_ptr frees the document on return.
  const int status = document->LoadFile(path);
  host.SetWaitCursor(false);
  if (status != kArchiveOk) {
    // Damage and lack of memory have messages of their own; every other failing status is reported
    // as an unreadable file.
    const int reason = status == kArchiveDamaged    ? ui::kIdSearchFileDamaged
                       : status == kArchiveNoMemory ? ui::kIdOutOfMemory
                                                    : ui::kIdSearchFileUnreadable;
    FileMessage(area ? area->window() : nullptr, path, reason);
    return nullptr;
  }
  auto* frame = new Csearch_frame(host, std::move(document));
  // The constructor set the title while the path was still empty, so it is set again here. The
  // stored results go in before Show brings up the results page.
  frame->path_ = path;
  frame->UpdateTitle();
  frame->results_page_->ShowStoredResults();
  return Show(frame, area, kResultsPage);
}

Csearch_frame* Csearch_frame::OpenWithDialog(SearchHost& host, QMdiArea* area) {
  QFileDialog dialog(area ? area->window() : nullptr, "Open Search", StartFolder(host),
                     kSearchFileFilter);
  // This option decides which kind of dialog is used, so Qt wants it set before the other
  // properties.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
  return Open(host, area, dialog.selectedFiles().front().toStdString());
}

Csearch_frame* Csearch_frame::Show(Csearch_frame* frame, QMdiArea* area, int page) {
  // The area takes ownership of the window, so the pointer returned to callers is not theirs to
  // delete.
  area->addSubWindow(frame);
  frame->show();
  area->setActiveSubWindow(frame);
  // Shown, the window takes its page's size and the page its first activation.
  frame->document_->go_to_page(page);
  return frame;
}

Csearch_frame::Csearch_frame(SearchHost& host, std::unique_ptr<Csearch_doc> document)
    : host_(host), document_(std::move(document)) {
  setAttribute(Qt::WA_DeleteOnClose);
  pages_ = new SearchPages(*this);
  author_page_ = new Cspec0view(host, *document_);
  string_page_ = new Cspec1view(host, *document_);
  results_page_ = new Csearch_view(host, *document_);
  // The order of these calls fixes the stack indexes, and show_page passes the document's page
  // number straight to setCurrentIndex, so it must match the page constants.
  pages_->addWidget(author_page_);
  pages_->addWidget(string_page_);
  pages_->addWidget(results_page_);
  setWidget(pages_);
  document_->SetFrame(this);
  UpdateTitle();

  connect(author_page_, &Cspec0view::nextPage, this, [this] { document_->next_page(); });
  connect(string_page_, &Cspec1view::nextPage, this, [this] { document_->next_page(); });
  connect(string_page_, &Cspec1view::previousPage, this, [this] { document_->previous_page(); });
  connect(results_page_, &Csearch_view::previousPage, this, [this] { document_->previous_page(); });
  // Cancel and Close close the window once the click has been handled.
  connect(author_page_, &Cspec0view::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
  connect(string_page_, &Cspec1view::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
  connect(results_page_, &Csearch_view::closeRequested, this, &QWidget::close,
          Qt::QueuedConnection);
  connect(results_page_, &Csearch_view::runEnded, this, &Csearch_frame::RunEnded);
}

Csearch_frame::~Csearch_frame() {
  // The pages let go of the document's authors before the document deletes them.
  document_->SetFrame(nullptr);
  // As a member, document_ would be destroyed before the base class deletes the child widgets, and
  // the pages would be left with references to a dead document. The null pointer then makes
  // show_page and FitToPage return early.
  delete pages_;
  pages_ = nullptr;
}

void Csearch_frame::show_page(int page) {
  if (page < 0 || page >= kPageCount || !pages_) return;
  // Before the first call this is -1, so no page is left. Asking for the page already shown skips
  // Leave but still activates it again.
  const int left = current_page_;
  if (left == kAuthorListPage && page != kAuthorListPage) author_page_->Leave();
  if (left == kStringPage && page != kStringPage) string_page_->Leave();
  current_page_ = page;
  pages_->setCurrentIndex(page);
  // The keyboard goes to the page shown when the window is activated.
  pages_->setFocusProxy(pages_->currentWidget());
  FitToPage();
  switch (page) {
    case kAuthorListPage:
      author_page_->Activate();
      break;
    case kStringPage:
      string_page_->Activate();
      break;
    default:
      results_page_->Activate();
      break;
  }
  repaint();
}

void Csearch_frame::FitToPage() {
  if (!pages_) return;
  // Only the page shown counts towards the size the stack asks for.
  for (int i = 0; i < pages_->count(); ++i) {
    const bool shown = i == pages_->currentIndex();
    // A QStackedWidget's size hint is the largest of its pages' hints, but it leaves out a
    // direction whose policy is Ignored.
    pages_->widget(i)->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                     shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  }
  pages_->updateGeometry();
  if (!isMaximized()) resize(sizeHint());
}

void Csearch_frame::UpdateTitle() {
  setWindowTitle(path_.empty() ? QString("Search")
                               : "Search - " + QString::fromStdString(path_.filename().string()));
}

bool Csearch_frame::running() const {
  return results_page_ && results_page_->running();
}

bool Csearch_frame::Save() {
  if (path_.empty()) return SaveAs();
  return SaveTo(path_);
}

bool Csearch_frame::SaveAs() {
  QFileDialog dialog(this, "Save As", StartFolder(host_), kSearchFileFilter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("SCH");
  // The current file is offered as the name; a name typed without an extension gets the default
  // suffix.
  if (!path_.empty()) dialog.selectFile(QString::fromStdString(path_.string()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return SaveTo(dialog.selectedFiles().front().toStdString());
}

bool Csearch_frame::SaveTo(const std::filesystem::path& path) {
  host_.SetWaitCursor(true);
  const int status = document_->SaveFile(path);
  host_.SetWaitCursor(false);
  if (status != kArchiveOk) {
    FileMessage(this, path, ui::kIdSearchFileNotSaved);
    return false;
  }
  // The path changes only after a successful write, so a failed Save As leaves the window tied to
  // its earlier file.
  path_ = path;
  UpdateTitle();
  return true;
}

void Csearch_frame::closeEvent(QCloseEvent* event) {
  results_page_->SetClosing();
  if (running()) {
    // The run holds the document's authors: it stops first, and the window goes after.
    close_after_run_ = true;
    // Ignoring the event also keeps WA_DeleteOnClose from deleting the window, and with it the
    // document, under the run.
    results_page_->RequestStop();
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

void Csearch_frame::RunEnded() {
  // The zero timer lets the results page finish emitting runEnded before the close can delete it.
  // The second closeEvent must find running() false, or it would only ask for a stop again.
  if (close_after_run_) QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace kelidon::search::gui
