// File > Export from a browse window on the sample library.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>

#include "support/gui/sample_library.h"

namespace kelidon::exporting::gui {
namespace {

using testing::gui::Cbrowse_view;
using testing::gui::Key;
using testing::gui::Library;
using testing::gui::ModalScript;
using testing::gui::ShiftDown;

// The save dialog starts in the profile's output folder ("Output Files In"), whatever the
// program's current directory, so that a bare file name lands there.
TEST(ExportFile, TheSaveDialogStartsInTheOutputFolder) {
  Library library;
  const std::filesystem::path output = library.dir.path() / "out";
  std::filesystem::create_directories(output);
  library.controller->profile()->SetOutputFilesPath(output.string() + "/");
  ASSERT_NE(QDir::current().canonicalPath(),
            QDir(QString::fromStdString(output.string())).canonicalPath());

  Cbrowse_view* view = library.Open("[TLG0012-001] Homerus");
  ASSERT_NE(view, nullptr);
  Key(view, Qt::Key_Down);
  ShiftDown(view, 2);
  QString started_in;
  ModalScript script({{"Export", [&](QWidget* d) {
                         started_in = qobject_cast<QFileDialog*>(d)->directory().canonicalPath();
                         auto* name = d->findChild<QLineEdit*>("fileNameEdit");
                         ASSERT_NE(name, nullptr);
                         name->setText("iliad.rtf");
                         Key(name, Qt::Key_Return);
                       }}});
  library.Run(ui::ID_EXPORT);
  EXPECT_EQ(started_in, QDir(QString::fromStdString(output.string())).canonicalPath());
  EXPECT_TRUE(std::filesystem::exists(output / "iliad.rtf"));
}

}  // namespace
}  // namespace kelidon::exporting::gui
