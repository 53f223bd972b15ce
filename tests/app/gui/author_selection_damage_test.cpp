// "Select Author or Library" on a copy of the sample's TLG whose author table has an entry
// whose key is no key: the authors that could be read are listed, and the status line says
// which file is damaged and what was passed over.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/gui/sample_library.h"
#include "support/temp_dir.h"

namespace kelidon::app::gui {
namespace {

using testing::gui::Library;
using testing::gui::WaitFor;

TEST(AuthorSelectionDamage, ADamagedTableListsWhatItReadAndSaysSoInTheStatusLine) {
  testing::TempDir corpus;
  std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
  const std::filesystem::path table = corpus.path() / "AUTHTAB.DIR";
  std::string bytes = testing::ReadFile(table);
  const std::size_t herodotus = bytes.find("TLG0016 ");
  ASSERT_NE(herodotus, std::string::npos);
  bytes.replace(herodotus, 3, "\x01\x02\x03");  // the key is no key
  std::ofstream(table, std::ios::binary | std::ios::trunc) << bytes;

  Library library(corpus.path());
  library.Run(ui::ID_FILE_OPEN);
  auto* dialog =
      dynamic_cast<AuthorSelectionDialog*>(library.controller->tool(app::Tool::kAuthorSelection));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitFor([&] { return dialog->list()->count() == 3; }));
  EXPECT_TRUE(dialog->list()->findItems("Herodotus", Qt::MatchExactly).isEmpty());
  const std::string status = library.frame.statusBar()->currentMessage().toStdString();
  EXPECT_NE(status.find("AUTHTAB.DIR is damaged: 1 passed over (first: an entry's key is not a "
                        "corpus key"),
            std::string::npos)
      << status;
}

}  // namespace
}  // namespace kelidon::app::gui
