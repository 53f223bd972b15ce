// A browse window on an author whose ID table is damaged shows what could be read, and the
// status line says which file is damaged and what was passed over.

#include <gtest/gtest.h>

#include <QStatusBar>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/gui/sample_library.h"
#include "support/temp_dir.h"

namespace kelidon::browse::gui {
namespace {

using testing::gui::Library;

TEST(BrowseDamage, AWorkLongerThanItsTableIsSaidInTheStatusLine) {
  testing::TempDir corpus;
  std::filesystem::copy(testing::gui::kSample / "tlg", corpus.path());
  const std::filesystem::path table = corpus.path() / "TLG0012.IDT";
  std::string bytes = testing::ReadFile(table);
  // The first new-work entry, after the author's name.
  const std::size_t iliad = bytes.find('\x02', bytes.find("Homerus"));
  ASSERT_NE(iliad, std::string::npos);
  bytes[iliad + 1] = '\x7f';  // its length now runs far past the table's end
  std::ofstream(table, std::ios::binary | std::ios::trunc) << bytes;

  Library library(corpus.path());
  ASSERT_NE(library.Open("[TLG0012-001]"), nullptr);
  const std::string status = library.frame.statusBar()->currentMessage().toStdString();
  EXPECT_NE(status.find("TLG0012.IDT is damaged: 2 passed over (first: a work entry runs past "
                        "the table's end"),
            std::string::npos)
      << status;
}

}  // namespace
}  // namespace kelidon::browse::gui
