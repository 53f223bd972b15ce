// The sample library's two concordances offered in a browse window: Homer's, in the folder
// the autoselection location names, and Caesar's, beside his texts in the PHI 5 folder.

#include <gtest/gtest.h>

#include "support/gui/sample_library.h"
#include "text/cauthor.h"

namespace kelidon::wordindex::gui {
namespace {

using testing::gui::Library;

TEST(ConcordanceView, TheSamplesConcordancesAreOfferedAndOpen) {
  const struct {
    int corpus;  // the File menu's choice
    const char* reference;
  } cases[] = {
      {ui::ID_CD_TLG, "[TLG0012-001] Homerus"},
      {ui::ID_CD_PHI5, "[LAT0448-001] Caesar, Gaius Iulius"},
  };
  Library library;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    library.Run(c.corpus);
    browse::gui::Cbrowse_view* view = library.Open(c.reference);
    ASSERT_NE(view, nullptr);
    library.frame.UpdateCommandStates();
    EXPECT_TRUE(library.frame.action(ui::ID_CONCORDANCE_VIEW)->isEnabled());
    library.Run(ui::ID_CONCORDANCE_VIEW);
    EXPECT_TRUE(view->author()->ConcordanceActive());
    EXPECT_TRUE(view->painter()->TwoColumn());
    EXPECT_FALSE(view->painter()->RowText(0).empty());
  }
}

}  // namespace
}  // namespace kelidon::wordindex::gui
