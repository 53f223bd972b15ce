#include "export/gui/shared_printer.h"

#include <QPrinter>

namespace kelidon::exporting::gui {

QPrinter& SharedPrinter() {
  // Made on first use: the application must exist before a printer does.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

}  // namespace kelidon::exporting::gui
