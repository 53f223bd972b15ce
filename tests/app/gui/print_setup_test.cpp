// File > Print Setup: the paper chosen there is the paper a text window prints on.

#include <gtest/gtest.h>

#include <QDialog>
#include <QPrintPreviewWidget>
#include <QRadioButton>

#include "export/gui/shared_printer.h"
#include "support/gui/modal_script.h"
#include "support/gui/sample_library.h"

namespace kelidon::app::gui {
namespace {

using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::WaitFor;
using namespace kelidon::ui;

TEST(PrintSetup, TheOrientationChosenThereHoldsForThePrintPreview) {
  Library library;
  // The setup holds for the whole run: the next test prints on portrait paper again.
  struct Portrait {
    ~Portrait() { exporting::gui::SharedPrinter().setPageOrientation(QPageLayout::Portrait); }
  } portrait;
  ASSERT_NE(library.Open("[TLG0012-001] Homerus"), nullptr);
  ModalScript setup({{"Page Setup", [](QWidget* d) {
                        auto* landscape = d->findChild<QRadioButton*>("landscape");
                        ASSERT_NE(landscape, nullptr);
                        landscape->click();
                        qobject_cast<QDialog*>(d)->accept();
                      }}});
  library.Run(ID_FILE_PRINT_SETUP);
  ASSERT_EQ(setup.seen.size(), 1u);

  QPageLayout::Orientation shown = QPageLayout::Portrait;
  ModalScript preview({{"Print Preview", [&](QWidget* d) {
                          auto* widget = d->findChild<QPrintPreviewWidget*>();
                          ASSERT_NE(widget, nullptr);
                          WaitFor([&] { return widget->pageCount() > 0; });
                          shown = widget->orientation();
                          qobject_cast<QDialog*>(d)->reject();
                        }}});
  library.Run(ID_FILE_PRINT_PREVIEW);
  ASSERT_EQ(preview.seen.size(), 1u);
  EXPECT_EQ(shown, QPageLayout::Landscape);
}

}  // namespace
}  // namespace kelidon::app::gui
