#include "canon/gui/bibliography_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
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

// What an edit shows: its text, or when it is empty the grey note in its place.
QString Shown(const QPlainTextEdit* edit) {
  return edit->toPlainText().isEmpty() ? edit->placeholderText() : edit->toPlainText();
}

// Whether nothing is drawn in the edit: every pixel of its page is the same.
bool Blank(QPlainTextEdit* edit) {
  const QImage page = edit->viewport()->grab().toImage();
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) != page.pixel(0, 0)) return false;
  return true;
}

// An entry the canon lacks leaves its edit empty, and the edit says so; a missing canon
// text is said in both. No message box comes up.
TEST(BibliographyDialog, ShowsTheEntriesAndSaysWhichTheCanonLacks) {
  App();
  text::testing::WrittenCorpus canon{kCanon};
  NoServices services;
  const QString kHomer = "HOMERUS Epic.\n(8 B.C.?)";
  const QString kNoAuthor = "The TLG canon holds no entry for this author.";
  const QString kNoWork = "The TLG canon holds no entry for this work.";
  const QString kNoCanon = "The TLG canon (DOCCAN1) could not be found with the TLG texts.";
  struct Case {
    const char* name;
    bool canon_present;
    int author;
    int work;
    QString author_shown;
    QString work_shown;
  } cases[] = {
      {"both entries", true, 12, 1, kHomer, "001 Ilias"},
      {"a work the canon lacks", true, 12, 2, kHomer, kNoWork},
      {"an author the canon lacks", true, 99, 1, kNoAuthor, kNoWork},
      {"no canon text", false, 12, 1, kNoCanon, kNoCanon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canon.profile.SetHardDisk(config::Store::kTlgTexts,
                              (canon.dir.path() / (c.canon_present ? "" : "none")).string());
    ModalScript script({{"Kelidon 2002", Ok}});  // would answer a message; none is expected
    BibliographyDialog dialog(&canon.profile, &services, c.author, c.work, nullptr);
    EXPECT_TRUE(script.seen.empty());
    EXPECT_EQ(dialog.windowTitle(), "TLG Canon, Bibliography Format");
    auto* author_edit = dialog.findChild<QPlainTextEdit*>("edit111");
    auto* work_edit = dialog.findChild<QPlainTextEdit*>("edit115");
    EXPECT_TRUE(author_edit->isReadOnly());
    EXPECT_TRUE(work_edit->isReadOnly());
    EXPECT_EQ(Shown(author_edit), c.author_shown);
    EXPECT_EQ(Shown(work_edit), c.work_shown);
    EXPECT_FALSE(Blank(author_edit));
    EXPECT_FALSE(Blank(work_edit));
    // The notes are no entries.
    EXPECT_EQ(dialog.AuthorEntry().isEmpty(), c.author_shown != kHomer);
    EXPECT_EQ(dialog.WorkEntry().isEmpty(), c.work_shown != "001 Ilias");
    auto* close = dialog.findChild<QPushButton*>("button1");
    EXPECT_EQ(close->text(), "Close");
    EXPECT_TRUE(close->isDefault());
  }
}

}  // namespace
}  // namespace kelidon::canon::gui
