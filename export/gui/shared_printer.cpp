/*
 * Keeps one printer for the whole process and runs the print dialog or the preview on it, so that
 * settings made for one window carry over to the next.
 */
#include "export/gui/shared_printer.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kelidon::exporting::gui {

QPrinter& SharedPrinter() {
  // Made on first use: the application must exist before a printer does.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

void PrintOnSharedPrinter(QWidget* parent, bool preview,
                          const std::function<void(QPrinter&)>& print) {
  QPrinter& printer = SharedPrinter();
  if (preview) {
    QPrintPreviewDialog dialog(&printer, parent);
    // The reference to print stays valid, since exec returns before this function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, parent,
                     [&print](QPrinter* p) { print(*p); });
    dialog.exec();
    return;
  }
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() == QDialog::Accepted) print(printer);
}

}  // namespace kelidon::exporting::gui
