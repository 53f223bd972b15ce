/*
 * Drives the work chooser in its two forms: a modal call that returns the index of the chosen
 * work, and a modeless window that reports through its commandPosted signal. The fixture builds a
 * two-author corpus from source text, and each test takes an author or a document from it. For the
 * modal form a ModalScript must be in place before ChooseWork is called, because the call returns
 * only after the script has answered the dialog. For the modeless form the command arrives once
 * queued events have run, so the tests call Deliver before they read what was posted.
 */
#include "export/gui/select_work_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

#include <vector>

#include "support/gui/modal_script.h"
#include "text/author_corpus_fixture.h"
#include "text/cauthor.h"
#include "text/cccattext.h"

namespace kelidon::exporting::gui {
namespace {

using kelidon::testing::gui::App;
using kelidon::testing::gui::Cancel;
using kelidon::testing::gui::ModalScript;
using kelidon::testing::gui::Ok;
using text::testing::WrittenCorpus;

// ModalScript steps are keyed by window caption, so these strings must match the captions exactly
// or a step never meets its window.
constexpr const char* kTitle = "Select Work";
constexpr const char* kMessageCaption = "Kelidon 2002";

// An author of three works, the second with a Greek title, and an author of one work.
constexpr const char* kSource =
    "@group *TLG g Thesaurus Linguae Graecae\n"
    "@author TLG0007 g &1Auctor\n"
    "@work 1 Vita\n@levels line\n1 A\n"
    "@work 2 De $LO/GW|&\n@levels line\n1 B\n"
    "@work 3 Tertia\n@levels line\n1 C\n"
    "@author TLG0012 g &1Homerus\n"
    "@work 1 Ilias\n@levels book/line\n1.1 MH=NIN\n";

// The second title after conversion from Beta code: in "De $LO/GW|&" the $ switches to Greek and
// the & back, L is λ, O/ is ό, G is γ and W| is ῳ.
const QString kGreekTitle = QString::fromUtf8("De \u03bb\u03cc\u03b3\u1ff3");

// Keeps row order, so a comparison with the result checks the order of the works as well as their
// titles.
QStringList Titles(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class SelectWorkDialogTest : public ::testing::Test {
 protected:
  // Qt needs an application object before the first widget, and this constructor runs ahead of
  // every test body.
  SelectWorkDialogTest() : corpus_(kSource) { App(); }

  // The author is handed a pointer to the fixture's own profile, so use it only while the fixture
  // lives.
  text::Cauthor Author(const char* stem) {
    return text::Cauthor("", stem, WrittenCorpus::kKind, 0, 0, 0, nullptr, &corpus_.profile);
  }
  void Deliver() { QCoreApplication::processEvents(); }

  WrittenCorpus corpus_;
};

// The result is a row index counted from zero: choosing the second row gives 1, although that work
// is numbered 2 in the source. The raw flag changes only how the Greek title is shown, not the
// index.
TEST_F(SelectWorkDialogTest, TheModalFormGivesTheChosenWorksIndex) {
  text::Cauthor author = Author("TLG0007");
  const struct {
    bool raw;
    QStringList titles;
  } cases[] = {
      {false, {"Vita", kGreekTitle, "Tertia"}},
      {true, {"Vita", "De $LO/GW|&", "Tertia"}},
  };
  for (const auto& c : cases) {
    QStringList shown;
    ModalScript script({{kTitle, [&](QWidget* d) {
                           auto* list = d->findChild<QListWidget*>("list172");
                           // The titles have to be read inside the script, while the dialog is
                           // open; ChooseWork itself hands back nothing but the index.
                           shown = Titles(list);
                           list->setCurrentRow(1);
                           Ok(d);
                         }}});
    EXPECT_EQ(SelectWorkDialog::ChooseWork(author, nullptr, c.raw), 1);
    EXPECT_EQ(shown, c.titles);
  }
}

// "ter" is typed in lower case and still selects "Tertia", the third row, so the expected index is
// 2.
TEST_F(SelectWorkDialogTest, TypingSelectsByTitleAndADoubleClickChooses) {
  text::Cauthor author = Author("TLG0007");
  ModalScript typed({{kTitle, [](QWidget* d) {
                        // As typed: the text and the signal of a user's edit.
                        auto* edit = d->findChild<QLineEdit*>("combo172");
                        edit->setText("ter");
                        // QLineEdit::setText does not emit textEdited, which Qt reserves for edits
                        // by the user, so the signal is emitted by hand.
                        emit edit->textEdited("ter");
                        Ok(d);
                      }}});
  EXPECT_EQ(SelectWorkDialog::ChooseWork(author, nullptr), 2);
  ModalScript clicked({{kTitle, [](QWidget* d) {
                          auto* list = d->findChild<QListWidget*>("list172");
                          list->setCurrentRow(0);
                          // No Ok follows, so the double click alone has to end the modal call
                          // with row 0.
                          emit list->itemDoubleClicked(list->item(0));
                        }}});
  EXPECT_EQ(SelectWorkDialog::ChooseWork(author, nullptr), 0);
}

TEST_F(SelectWorkDialogTest, TheModalFormStaysWithoutAChoiceUntilCancelled) {
  text::Cauthor author = Author("TLG0007");
  QString text;
  // Starts at a value the message box is not expected to have, so the check for Critical also
  // shows that the second step ran.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool stayed = false;
  // Carries the chooser from the first step to the second, which is passed only the message box.
  QWidget* select_work = nullptr;
  ModalScript script({{kTitle,
                       [&](QWidget* d) {
                         select_work = d;
                         // A text that begins no title leaves nothing selected.
                         QTest::keyClicks(d->findChild<QLineEdit*>("combo172"), "zz");
                         Ok(d);
                       }},
                      {kMessageCaption, [&](QWidget* box) {
                         text = qobject_cast<QMessageBox*>(box)->text();
                         icon = qobject_cast<QMessageBox*>(box)->icon();
                         Ok(box);
                         // Visibility is read after the message is dismissed but before the
                         // chooser is cancelled; in any other order it would not show that the
                         // chooser outlived the message.
                         stayed = select_work->isVisible();
                         Cancel(select_work);
                       }}});
  EXPECT_EQ(SelectWorkDialog::ChooseWork(author, nullptr), -1);
  EXPECT_EQ(text, "No work is selected.  Please choose a work, or choose cancel.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(stayed);
}

TEST_F(SelectWorkDialogTest, TheModelessFormPostsTheChoiceToItsOwner) {
  text::Cccattext document(corpus_.profile, "TLG", "TLG0007", 1);
  std::vector<std::int64_t> keys;
  // The modeless form identifies a work by its key rather than its row, so the keys are gathered
  // in listing order to compare with the selected item's data.
  document.ListWorks([&](std::string_view, std::int64_t key) { keys.push_back(key); });
  ASSERT_EQ(keys.size(), 3u);

  SelectWorkDialog dialog(nullptr, &document);
  std::vector<int> posted;
  QObject::connect(&dialog, &SelectWorkDialog::commandPosted,
                   [&](int command) { posted.push_back(command); });
  // The constructor fills the list without showing the window, and nothing is selected yet, which
  // the data value -1 reports.
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ItemCount(), 3);
  EXPECT_EQ(Titles(dialog.list()), (QStringList{"Vita", kGreekTitle, "Tertia"}));
  EXPECT_EQ(dialog.SelectedItemData(), -1);

  dialog.ShowChooser();
  ASSERT_TRUE(dialog.isVisible());
  dialog.SelectItem(2);
  EXPECT_EQ(dialog.SelectedItemData(), keys[2]);
  Ok(&dialog);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(posted.empty());  // posted, not sent
  Deliver();
  EXPECT_EQ(posted, std::vector<int>{32780});

  dialog.ShowChooser();
  Cancel(&dialog);
  Deliver();
  EXPECT_FALSE(dialog.isVisible());
  // The vector gathers commands over the whole test: 32780 came from Ok, and Cancel now adds
  // 32804.
  EXPECT_EQ(posted, (std::vector<int>{32780, 32804}));

  // Without a selection: message 171, and the dialog stays.
  dialog.ShowChooser();
  // Row 2 was selected earlier in this test, so the selection is cleared explicitly.
  dialog.SelectItem(-1);
  QString text;
  ModalScript script({{kMessageCaption, [&](QWidget* box) {
                         text = qobject_cast<QMessageBox*>(box)->text();
                         Ok(box);
                       }}});
  Ok(&dialog);
  Deliver();
  EXPECT_EQ(text, "No work is selected.  Please select one.");
  EXPECT_TRUE(dialog.isVisible());
  // The count is still 2 after Deliver, so the refused Ok posted nothing.
  EXPECT_EQ(posted.size(), 2u);

  // Another document refills the list.
  text::Cccattext homer(corpus_.profile, "TLG", "TLG0012", 1);
  dialog.SetDocument(&homer);
  EXPECT_EQ(Titles(dialog.list()), QStringList{"Ilias"});
}

// With one work there is nothing to choose: ShowChooser selects it and posts the same command as
// Ok, without showing the window. The command is still queued, so Deliver is needed here too.
TEST_F(SelectWorkDialogTest, AOneWorkTextIsChosenWithoutShowing) {
  text::Cccattext homer(corpus_.profile, "TLG", "TLG0012", 1);
  SelectWorkDialog dialog(nullptr, &homer);
  std::vector<int> posted;
  QObject::connect(&dialog, &SelectWorkDialog::commandPosted,
                   [&](int command) { posted.push_back(command); });
  dialog.ShowChooser();
  Deliver();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(posted, std::vector<int>{32780});
  EXPECT_EQ(dialog.SelectedItemData(), homer.WorkKey());
}

}  // namespace
}  // namespace kelidon::exporting::gui
