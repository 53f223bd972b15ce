// The profile dialogs are wide enough for their texts: no label, button or grey hint is
// cut off when a dialog is shown at its own size.

#include "config/gui/profile_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <functional>
#include <memory>

#include "config/user_profile.h"
#include "support/gui/modal_script.h"
#include "support/temp_dir.h"

namespace kelidon::config::gui {
namespace {

using testing::gui::App;

// The width a line edit draws its text in: its contents less the text margins and the
// two pixels it keeps on either side.
int TextRoom(const QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const QRect contents = edit->style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                             .marginsRemoved(edit->textMargins());
  return contents.width() - 2 * 2;
}

TEST(ProfileDialogs, EveryTextFitsItsControl) {
  App();
  testing::TempDir dir;
  UserProfile profile{ProfileFiles(dir.path())};
  profile.SetWordProcessor(kNoWordProcessor);
  profile.SetWordProcessorPath("");  // the command field shows its hint
  const struct {
    const char* title;
    std::function<std::unique_ptr<QDialog>()> make;
  } dialogs[] = {
      {"Please Enter Your USER ID", [] { return std::make_unique<UserIdDialog>(nullptr); }},
      {"CD ROM Drive Letter", [] { return std::make_unique<CdLocationDialog>(nullptr); }},
      {"Data Base Text File Locations",
       [&] { return std::make_unique<LocationsDialog>(profile, nullptr); }},
      {"User Preferences", [&] { return std::make_unique<PreferencesDialog>(profile, nullptr); }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.title);
    std::unique_ptr<QDialog> dialog = d.make();
    EXPECT_EQ(dialog->windowTitle(), d.title);
    dialog->show();
    QApplication::processEvents();
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;
      EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
    }
    for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
      const QString hint = edit->placeholderText();
      if (hint.isEmpty() || !edit->text().isEmpty()) continue;
      EXPECT_LE(edit->fontMetrics().horizontalAdvance(hint), TextRoom(edit)) << hint.toStdString();
    }
  }
}

}  // namespace
}  // namespace kelidon::config::gui
