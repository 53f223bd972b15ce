/*
 * Opens a document by name and wraps it, with its view, in a window of the MDI area. Open reads
 * the document first and builds a window only on success, then shows and activates it before the
 * view starts its first work. The frame owns the document and the view refers to it, so the view
 * has to go first.
 */
#include "classic/gui/kelidon_frame.h"

#include <QMdiArea>
#include <QMessageBox>

#include <string>

#include "classic/gui/kelidon_view.h"
#include "text/cccattext.h"
#include "text/tool_host.h"
#include "ui/gui/document_window.h"
#include "ui/gui/qt_text.h"
#include "ui/string_table.h"

namespace kelidon::classic::gui {

CKELIDONFrame* CKELIDONFrame::Open(text::ToolHost& host, exporting::ExportServices* exports,
                                   QMdiArea* area, std::string_view name) {
  auto document = std::make_unique<CKELIDONDoc>();
  if (!host.profile() || !document->OnOpenDocument(*host.profile(), name)) {
    QString text = QString(kOpenFailed) + "\n\n" + ui::gui::FromUtf8(name);
    if (!document->Problem().empty()) text += "\n" + ui::gui::FromUtf8(document->Problem());
    QMessageBox::warning(area, ui::gui::FromUtf8(ui::LoadString(ui::kIdCaption)), text);
    return nullptr;
  }
  // Copied now because the document is moved into the frame on the next line.
  const std::string damaged = document->Problem();
  auto* frame = new CKELIDONFrame(host, exports, std::move(document));
  area->addSubWindow(frame);
  frame->show();
  area->setActiveSubWindow(frame);
  frame->view_->setFocus(Qt::OtherFocusReason);
  // Comes last because it may put up the work chooser or ask for the window to close.
  frame->view_->OnInitialUpdate();
  // The window shows what could be read; the status line says what could not.
  if (!damaged.empty()) host.SetStatusText(damaged);
  return frame;
}

CKELIDONFrame::CKELIDONFrame(text::ToolHost& host, exporting::ExportServices* exports,
                             std::unique_ptr<CKELIDONDoc> document)
    : document_(std::move(document)), view_(new CKELIDONView(host, exports, *document_)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view_);
  setWindowTitle(ui::gui::FromUtf8(document_->Title()));
  resize(760, 620);
  ui::gui::LeaveCtrlF4ToTheWindow(this);
  connect(view_, &CKELIDONView::titleChanged, this, &QWidget::setWindowTitle);
  // Queued, so the close runs later from the event loop and not inside the view method that asked
  // for it.
  connect(view_, &CKELIDONView::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
}

CKELIDONFrame::~CKELIDONFrame() {
  // The view and its dialogs let go of the text before the document destroys it.
  delete view_;
  view_ = nullptr;
}

}  // namespace kelidon::classic::gui
