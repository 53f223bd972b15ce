/*
 * Drives the modal offset dialog from a script that types text and presses buttons, then checks
 * both the answer of Ask and the number it stores.
 */
#include "browse/gui/go_to_offset_dialog.h"

#include <gtest/gtest.h>

#include "support/gui/modal_script.h"

namespace kelidon::browse::gui {
namespace {

using testing::gui::App;
using testing::gui::Cancel;
using testing::gui::ModalScript;
using testing::gui::Ok;
using testing::gui::Type;

constexpr const char* kTitle = "Go to Offset";

TEST(GoToOffsetDialog, OkGivesTheLeadingNumberAndBlanksCancel) {
  App();
  struct Case {
    const char* text;
    bool answered;
    std::int64_t offset;
  } cases[] = {{"  12ab ", true, 12}, {"16384", true, 16384}, {"   ", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The script is in place before Ask runs, because the dialog is answered from inside that
    // call.
    ModalScript script({{kTitle, [&c](QWidget* d) {
                           Type(d, "edit111", c.text);
                           Ok(d);
                         }}});
    std::int64_t offset = -1;
    EXPECT_EQ(GoToOffsetDialog::Ask(nullptr, &offset), c.answered);
    EXPECT_EQ(offset, c.offset);
  }
}

TEST(GoToOffsetDialog, TextWithoutANumberStaysForCorrecting) {
  App();
  QString left;
  ModalScript script({{kTitle, [&left](QWidget* d) {
                         Type(d, "edit111", "ab12");
                         Ok(d);
                         // A dialog that closed on Ok would give "" here and fail the comparison
                         // with "ab12"; Cancel then ends the dialog so that Ask can return.
                         left = d->isVisible() ? d->findChild<QLineEdit*>("edit111")->text() : "";
                         Cancel(d);
                       }}});
  std::int64_t offset = -1;
  EXPECT_FALSE(GoToOffsetDialog::Ask(nullptr, &offset));
  EXPECT_EQ(left, "ab12");
  EXPECT_EQ(offset, -1);
}

}  // namespace
}  // namespace kelidon::browse::gui
