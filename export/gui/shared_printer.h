#pragma once
// The printer that File > Print Setup sets up: paper, orientation and margins chosen there
// hold for every window that prints afterwards, until the program ends.

#include <functional>

class QPrinter;
class QWidget;

namespace kelidon::exporting::gui {

QPrinter& SharedPrinter();

// A text window's Print (the print dialog, then `print` on the printer chosen) or Print
// Preview (`print` draws the preview's pages).
void PrintOnSharedPrinter(QWidget* parent, bool preview,
                          const std::function<void(QPrinter&)>& print);

}  // namespace kelidon::exporting::gui
