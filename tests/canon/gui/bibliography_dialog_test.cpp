#include "canon/gui/bibliography_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "support/gui/modal_script.h"
#include "tests/text/author_corpus_fixture.h"
#include "text/text_services.h"

namespace kelidon::canon::gui {
namespace {

using testing::gui::App;
using testing::gui::ModalScript;
using testing::gui::Ok;

// A canon with Homer (12) and his Iliad (1).
constexpr std::string_view kCanon =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author DOCCAN1 l TLG Canon, Bibliography Format\n"
    "@work 1 Canon of Greek Authors and Works\n"
    "@levels author/work/line\n"
    "12.a.1 HOMERUS Epic.\n"
    "12.a.2 (8 B.C.?)\n"
    "12.1.1 001 Ilias\n";

class NoServices : public text::TextServices {
 public:
  void AddRecentText(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
  void SetWaitCursor(bool) override {}
  std::string StringById(int) const override { return ""; }
  betacode::FontTable* Fonts() override { return nullptr; }
};

TEST(BibliographyDialog, ShowsTheEntriesAndNothingForAMissingCanon) {
  App();
  text::testing::WrittenCorpus canon{kCanon};
  NoServices services;
  struct Case {
    const char* name;
    bool canon_present;
    int work;
    const char* author_entry;
    const char* work_entry;
  } cases[] = {
      {"both entries", true, 1, "HOMERUS Epic.\n(8 B.C.?)", "001 Ilias"},
      {"a work the canon lacks", true, 2, "HOMERUS Epic.\n(8 B.C.?)", ""},
      {"no canon text", false, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canon.profile.SetHardDisk(config::Store::kTlgTexts,
                              (canon.dir.path() / (c.canon_present ? "" : "none")).string());
    ModalScript script({{"Kelidon 2002", Ok}});  // would answer a message; none is expected
    BibliographyDialog dialog(&canon.profile, &services, 12, c.work, nullptr);
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(dialog.windowTitle(), "TLG Canon, Bibliography Format");
    auto* author_edit = dialog.findChild<QPlainTextEdit*>("edit111");
    auto* work_edit = dialog.findChild<QPlainTextEdit*>("edit115");
    EXPECT_TRUE(author_edit->isReadOnly());
    EXPECT_TRUE(work_edit->isReadOnly());
    EXPECT_EQ(author_edit->toPlainText(), c.author_entry);
    EXPECT_EQ(work_edit->toPlainText(), c.work_entry);
    auto* close = dialog.findChild<QPushButton*>("button1");
    EXPECT_EQ(close->text(), "Close");
    EXPECT_TRUE(close->isDefault());
  }
}

}  // namespace
}  // namespace kelidon::canon::gui
