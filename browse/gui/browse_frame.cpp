#include "browse/gui/browse_frame.h"

#include <QAction>
#include <QMdiArea>
#include <QTimer>

#include "browse/browse_host.h"
#include "browse/gui/browse_view.h"
#include "text/pending_position.h"
#include "ui/gui/document_window.h"

namespace kelidon::browse::gui {

Cbrowse_frame* Cbrowse_frame::Open(BrowseHost& controller, QMdiArea* area, std::string_view name) {
  auto document = std::make_unique<Cbrowse_doc>(controller);
  if (!document->OnOpenDocument(name)) return nullptr;
  auto* frame = new Cbrowse_frame(controller, std::move(document));
  frame->view_->TakePendingPosition(controller.TakePendingPosition());
  area->addSubWindow(frame);
  frame->show();
  // The new window is the one the user works in: active, with its menus and the keyboard.
  area->setActiveSubWindow(frame);
  frame->view_->setFocus(Qt::OtherFocusReason);
  // The view becomes ready once the frame is on screen (the window's first paint).
  QTimer::singleShot(0, frame->view_, [view = frame->view_] { view->SetReady(); });
  return frame;
}

Cbrowse_frame::Cbrowse_frame(BrowseHost& controller, std::unique_ptr<Cbrowse_doc> document)
    : document_(std::move(document)), view_(new Cbrowse_view(controller)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view_);
  setWindowTitle(QString::fromStdString(document_->AuthorName()));
  resize(760, 620);
  ui::gui::LeaveCtrlF4ToTheWindow(this);
  connect(view_, &Cbrowse_view::titleChanged, this, &QWidget::setWindowTitle);
  connect(view_, &Cbrowse_view::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
}

Cbrowse_frame::~Cbrowse_frame() {
  // The view lets go of the author before the document destroys it.
  delete view_;
  view_ = nullptr;
  document_->DeleteContents();
}

}  // namespace kelidon::browse::gui
