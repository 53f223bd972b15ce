#pragma once
// The MDI child window of a browse window: it owns the document (the author the text
// reference names) and shows the view, which it makes ready once it is on screen.

#include <QMdiSubWindow>
#include <memory>
#include <string_view>

#include "browse/browse_doc.h"

namespace kelidon::browse::gui {

class Cbrowse_view;

class Cbrowse_frame : public QMdiSubWindow {
  Q_OBJECT
 public:
  // Opens the reference; null when the document cannot be opened (the message has been
  // shown). The window is added to the MDI area and shown.
  static Cbrowse_frame* Open(BrowseHost& controller, class QMdiArea* area, std::string_view name);
  ~Cbrowse_frame() override;

  Cbrowse_view* view() const { return view_; }
  Cbrowse_doc& document() { return *document_; }

 private:
  Cbrowse_frame(BrowseHost& controller, std::unique_ptr<Cbrowse_doc> document);

  std::unique_ptr<Cbrowse_doc> document_;
  Cbrowse_view* view_;
};

}  // namespace kelidon::browse::gui
