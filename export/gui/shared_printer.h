#pragma once
// The printer that File > Print Setup sets up: paper, orientation and margins chosen there
// hold for every window that prints afterwards, until the program ends.

class QPrinter;

namespace kelidon::exporting::gui {

QPrinter& SharedPrinter();

}  // namespace kelidon::exporting::gui
