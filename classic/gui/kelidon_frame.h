#pragma once
// The MDI child window of a classic text window: it owns the document (the text a
// reference names) and shows the view.

#include <QMdiSubWindow>

#include <memory>
#include <string_view>

#include "classic/kelidon_doc.h"

class QMdiArea;

namespace kelidon::text {
class ToolHost;
}

namespace kelidon::exporting {
class ExportServices;
}

namespace kelidon::classic::gui {

class CKELIDONView;

class CKELIDONFrame : public QMdiSubWindow {
  Q_OBJECT

 public:
  // "Failed to open document.", the message of a reference that opens nothing.
  static constexpr const char* kOpenFailed = "Failed to open document.";

  // Opens the reference in a new window in the area, active and with the keyboard; null
  // when the document cannot be opened (a message box has said so).
  static CKELIDONFrame* Open(text::ToolHost& host, exporting::ExportServices* exports,
                             QMdiArea* area, std::string_view name);
  ~CKELIDONFrame() override;

  CKELIDONView* view() const { return view_; }
  CKELIDONDoc& document() { return *document_; }

 private:
  CKELIDONFrame(text::ToolHost& host, exporting::ExportServices* exports,
                std::unique_ptr<CKELIDONDoc> document);

  std::unique_ptr<CKELIDONDoc> document_;
  CKELIDONView* view_;
};

}  // namespace kelidon::classic::gui
